#include "tools/picture-maker/Icons.h"

#include "tools/picture-maker/Artwork.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace picturemaker {

bool writeIcons(const QString& assetsDir, const QString& appId) {
    const QString svg = assetsDir + "/icons/hicolor/scalable/apps/" + appId + ".svg";
    bool written = true;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/icons/hicolor/%2x%2/apps").arg(assetsDir).arg(size);
        QDir().mkpath(dir);
        const QImage icon = withStraightAlpha(renderSvgCanvas(svg, QSize(size, size)));
        written = written && !icon.isNull() && icon.save(dir + "/" + appId + ".png");
        if (size == 32) {
            written = written && icon.save(assetsDir + "/icons/lember.png");
        }
    }

    // The About box shows the icon on its button-face panel; a bitmap has no transparency, so the
    // icon is laid on that colour.
    QImage about(120, 120, QImage::Format_RGB888);
    about.fill(QColor(240, 240, 240));
    QPainter painter(&about);
    painter.drawImage(0, 0, renderSvgCanvas(svg, QSize(120, 120)));
    painter.end();
    written = written && about.save(assetsDir + "/icons/about.bmp", "BMP");
    return written;
}

} // namespace picturemaker
