#include "tools/picture-maker/Icons.h"

#include "content/WindowLayout.h"
#include "tools/picture-maker/Artwork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <string_view>
#include <utility>

namespace picturemaker {

namespace {

// The picture on the right-hand page: the card drawing of чын (spinning top), the word of the
// letter on the left-hand page.
constexpr const char* kPictureDrawing = "spinning-top";

// The drawing's elements and its view box, or an empty string if the file is not an SVG drawing
// of our own (one <svg> root with a four-number viewBox).
struct Drawing {
    QString body;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

Drawing readDrawing(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression root(QStringLiteral(
        R"re(<svg\b[^>]*\bviewBox="([-\d.]+) ([-\d.]+) ([\d.]+) ([\d.]+)"[^>]*>)re"));
    const QRegularExpressionMatch match = root.match(text);
    const qsizetype end = text.lastIndexOf(QStringLiteral("</svg>"));
    if (!match.hasMatch() || end < match.capturedEnd()) {
        return {};
    }
    Drawing drawing;
    drawing.body = text.mid(match.capturedEnd(), end - match.capturedEnd()).trimmed();
    drawing.x = match.captured(1).toDouble();
    drawing.y = match.captured(2).toDouble();
    drawing.width = match.captured(3).toDouble();
    drawing.height = match.captured(4).toDouble();
    return drawing.width > 0 && drawing.height > 0 ? drawing : Drawing{};
}

// The scalable icon: the open book of the alphabet, the letter Ч on its left-hand page and the
// spinning top (чын) on its right-hand one. The letter is drawn as strokes, not set in a font, so
// it looks the same on every desktop. Empty if the picture's drawing cannot be read.
QString iconSvg(const QString& artworkDir) {
    const Drawing picture =
        readDrawing(artworkDir + QLatin1Char('/') + QString::fromUtf8(kPictureDrawing) + ".svg");
    if (picture.body.isEmpty()) {
        return {};
    }
    // The picture fits a square of 96 units centred on the right-hand page.
    const double side = 96;
    const double scale = side / std::max(picture.width, picture.height);
    const double left = 181 - picture.width * scale / 2 - picture.x * scale;
    const double top = 130 - picture.height * scale / 2 - picture.y * scale;

    QStringList lines;
    lines
        << QStringLiteral(
               R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 256 256" width="256" height="256">)svg")
        << QStringLiteral(
               R"svg(  <!-- Made by tools/make-pictures.sh; do not edit by hand. -->)svg")
        // The cover, then the two pages curving up from the spine.
        << QStringLiteral(
               R"svg(  <path d="M12 60 C12 50 20 44 30 44 H226 C236 44 244 50 244 60 V214 C244 224 236 230 226 230 H30 C20 230 12 224 12 214 Z" fill="#7b1f86"/>)svg")
        << QStringLiteral(
               R"svg(  <path d="M24 48 C58 34 100 36 126 54 V212 C100 196 58 194 24 206 Z" fill="#fffaf0"/>)svg")
        << QStringLiteral(
               R"svg(  <path d="M130 54 C156 36 198 34 232 48 V206 C198 194 156 196 130 212 Z" fill="#fff3dc"/>)svg")
        << QStringLiteral(R"svg(  <path d="M126 54 H130 V214 H126 Z" fill="#d8c8a8"/>)svg")
        // Ч as the cards set it, with serifs: a short left stem meeting the bar at a square
        // corner, the bar meeting the full right stem, a serif across the top of each stem and
        // the foot of the right one. Without serifs, or with a rounded corner, it reads as a "4".
        << QStringLiteral(
               R"svg(  <path d="M46 70 V130 H104 M104 70 V190" fill="none" stroke="#800000" stroke-width="24" stroke-linejoin="miter"/>)svg")
        << QStringLiteral(
               R"svg(  <path d="M28 64 H64 M86 64 H122 M86 196 H122" fill="none" stroke="#800000" stroke-width="12"/>)svg")
        << QStringLiteral(R"svg(  <g transform="translate(%1 %2) scale(%3)">)svg")
               .arg(left, 0, 'f', 2)
               .arg(top, 0, 'f', 2)
               .arg(scale, 0, 'f', 4)
        << QStringLiteral("    ") + picture.body << QStringLiteral("  </g>")
        << QStringLiteral("</svg>");
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool writeText(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

bool writeIcons(const QString& assetsDir, const QString& appId) {
    const QString svgDir = assetsDir + "/icons/hicolor/scalable/apps";
    const QString svg = svgDir + "/" + appId + ".svg";
    const QString text = iconSvg(assetsDir + "/artwork");
    QDir().mkpath(svgDir);
    if (text.isEmpty() || !writeText(svg, text)) {
        return false;
    }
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
    // icon is laid on that colour. The double-size copy is read only by the Qt windows, so it is
    // a PNG (8 KB, where a bitmap would take 170 KB). The layout names both files.
    const std::string_view single = lember::kAboutLayout.icon.resource;
    const std::string_view doubled = lember::kAboutLayout.iconAt2x;
    for (const auto& [side, name] : {std::pair(120, single), std::pair(240, doubled)}) {
        QImage about(side, side, QImage::Format_RGB888);
        about.fill(QColor(240, 240, 240));
        QPainter painter(&about);
        painter.drawImage(0, 0, renderSvgCanvas(svg, QSize(side, side)));
        painter.end();
        const QString file = QString::fromUtf8(name.data(), qsizetype(name.size()));
        const QByteArray format = QFileInfo(file).suffix().toUpper().toLatin1();
        written = written && about.save(assetsDir + "/icons/" + file, format.constData());
    }
    return written;
}

} // namespace picturemaker
