#include "tools/picture-maker/Artwork.h"

#include <QFont>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>

namespace picturemaker {

namespace {

// Bounding rectangle of the pixels that are not fully transparent.
QRect visibleRect(const QImage& image) {
    int left = image.width();
    int right = -1;
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) > 8) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return {};
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage cropAndFit(const QImage& canvas, QSize box) {
    const QRect visible = visibleRect(canvas);
    if (visible.isEmpty()) {
        return {};
    }
    return canvas.copy(visible).scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage transparentCanvas(QSize size) {
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    return canvas;
}

} // namespace

QImage renderEmoji(const QString& sequence, QSize box) {
    // The font's bitmaps are 136 pixels high; drawing them near that size keeps them sharp.
    QImage canvas = transparentCanvas(QSize(400, 300));
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font(QStringLiteral("Noto Color Emoji"));
    font.setPixelSize(136);
    painter.setFont(font);
    painter.drawText(canvas.rect(), Qt::AlignCenter, sequence);
    painter.end();
    return cropAndFit(canvas, box);
}

QImage renderSvg(const QString& path, QSize box) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return {};
    }
    // Rendered large and scaled down, so edges are smooth like the emoji's.
    QSize size = renderer.defaultSize();
    size.scale(QSize(box.width() * 4, box.height() * 4), Qt::KeepAspectRatio);
    QImage canvas = transparentCanvas(size);
    QPainter painter(&canvas);
    renderer.render(&painter);
    painter.end();
    return cropAndFit(canvas, box);
}

QImage renderSvgCanvas(const QString& path, QSize size) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return {};
    }
    QImage canvas = transparentCanvas(size * 4);
    QPainter painter(&canvas);
    renderer.render(&painter);
    painter.end();
    return canvas.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage withStraightAlpha(const QImage& image) {
    const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage straight(premultiplied.size(), QImage::Format_ARGB32);
    for (int y = 0; y < premultiplied.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(straight.scanLine(y));
        for (int x = 0; x < premultiplied.width(); ++x) {
            const int alpha = qAlpha(in[x]);
            if (alpha == 0) {
                out[x] = 0;
                continue;
            }
            // Rounded to nearest: channel * 255 / alpha.
            auto divide = [alpha](int channel) {
                return std::min(255, (channel * 255 + alpha / 2) / alpha);
            };
            out[x] = qRgba(divide(qRed(in[x])), divide(qGreen(in[x])), divide(qBlue(in[x])), alpha);
        }
    }
    return straight;
}

} // namespace picturemaker
