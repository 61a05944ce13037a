/*
 * Turns SVG artwork into transparent images. EmojiArtwork reads three JSON files of an icon
 * package into hash tables, and svg() builds a standalone SVG document for a code point sequence
 * by looking up its icon name, body and view box. renderSvg and renderSvgDocument both go through
 * renderFitted, which renders at four times the box, crops to the visible pixels and scales down
 * with the aspect kept. renderSvgCanvas renders the whole canvas and scales it to the exact size
 * without cropping. withStraightAlpha un-premultiplies a finished image with integer rounding
 * before it is saved.
 */
#include "tools/picture-maker/Artwork.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>
#include <algorithm>

namespace picturemaker {

namespace {

// Bounding rectangle of the pixels that are not fully transparent.
QRect visibleRect(const QImage& image) {
    // The bounds start inverted so that the first visible pixel sets all four edges; if right is
    // still -1 afterwards, nothing was visible.
    int left = image.width();
    int right = -1;
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Alpha of 8 or less counts as invisible, so faint antialiasing haze does not widen
            // the crop.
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
    // A QRect built from two points includes both corners: visible pixels from x 3 to x 7 give a
    // width of 5.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage cropAndFit(const QImage& canvas, QSize box) {
    const QRect visible = visibleRect(canvas);
    // A fully transparent canvas gives a null image, which callers treat as unreadable artwork.
    if (visible.isEmpty()) {
        return {};
    }
    // For example, a visible area of 400 x 200 fitted into 156 x 138 becomes 156 x 78.
    return canvas.copy(visible).scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage transparentCanvas(QSize size) {
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    return canvas;
}

QImage renderFitted(QSvgRenderer& renderer, QSize box) {
    if (!renderer.isValid()) {
        return {};
    }
    // Rendered large and scaled down, so edges are smooth.
    QSize size = renderer.defaultSize();
    // For example, a 16 x 16 default size and a 156 x 138 box give a target of 624 x 552, which
    // becomes 552 x 552 with the aspect kept.
    size.scale(QSize(box.width() * 4, box.height() * 4), Qt::KeepAspectRatio);
    QImage canvas = transparentCanvas(size);
    QPainter painter(&canvas);
    renderer.render(&painter);
    // The painter is ended before the canvas is read, so all drawing is finished first.
    painter.end();
    return cropAndFit(canvas, box);
}

// `error` is only assigned on failure and is left alone on success, so the constructor can pass
// one string to all three reads and check it once; the last failing file's message is the one
// kept.
QJsonObject readJsonObject(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = path + QStringLiteral(": ") + file.errorString();
        return {};
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    if (!document.isObject()) {
        error = path + QStringLiteral(": not a JSON object (") + parse.errorString() + ')';
        return {};
    }
    return document.object();
}

} // namespace

EmojiArtwork::EmojiArtwork(const QString& folder) {
    const QJsonObject package = readJsonObject(folder + "/package.json", error_);
    const QJsonObject chars = readJsonObject(folder + "/chars.json", error_);
    const QJsonObject icons = readJsonObject(folder + "/icons.json", error_);
    if (!error_.isEmpty()) {
        return;
    }
    version_ = package.value(QLatin1String("version")).toString();
    // The set's size defaults to 16 x 16 when icons.json has no width or height.
    defaultViewBox_ = QSize(icons.value(QLatin1String("width")).toInt(16),
                            icons.value(QLatin1String("height")).toInt(16));
    for (auto it = chars.begin(); it != chars.end(); ++it) {
        names_.insert(it.key(), it.value().toString());
    }
    const QJsonObject entries = icons.value(QLatin1String("icons")).toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const QJsonObject icon = it.value().toObject();
        bodies_.insert(it.key(), icon.value(QLatin1String("body")).toString());
        // Only icons with their own width or height get an entry; if one of the pair is missing,
        // it takes the set's default.
        if (icon.contains(QLatin1String("width")) || icon.contains(QLatin1String("height"))) {
            viewBoxes_.insert(
                it.key(),
                QSize(icon.value(QLatin1String("width")).toInt(defaultViewBox_.width()),
                      icon.value(QLatin1String("height")).toInt(defaultViewBox_.height())));
        }
    }
    // Files that parse but lack the expected content are still rejected here.
    if (version_.isEmpty() || names_.isEmpty() || bodies_.isEmpty()) {
        error_ = folder + QStringLiteral(": not the @iconify-json/noto package");
    }
}

QByteArray EmojiArtwork::svg(const QString& sequence) const {
    QStringList points;
    // toUcs4 joins surrogate pairs, so each code point becomes one lowercase, unpadded hex number
    // such as "1f413".
    for (char32_t point : sequence.toUcs4()) {
        points << QString::number(uint(point), 16);
    }
    QString key = points.join(QLatin1Char('-'));
    // The lookup is retried only when the full key misses and its last part is fe0f: "2702-fe0f"
    // falls back to "2702".
    if (!names_.contains(key) && points.size() > 1 && points.last() == QLatin1String("fe0f")) {
        points.removeLast();
        key = points.join(QLatin1Char('-'));
    }
    const QString name = names_.value(key);
    const auto body = bodies_.constFind(name);
    // An unknown sequence gives an empty name; a name without a body also yields an empty
    // document, which the renderers report as a null image.
    if (name.isEmpty() || body == bodies_.constEnd()) {
        return {};
    }
    const QSize box = viewBoxes_.value(name, defaultViewBox_);
    // Width and height equal the view box, so the renderer's defaultSize is in the icon's own
    // units and renderFitted's aspect matches the icon.
    return QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %1 %2" )"
                          R"(width="%1" height="%2">%3</svg>)")
        .arg(box.width())
        .arg(box.height())
        .arg(*body)
        .toUtf8();
}

QImage renderSvg(const QString& path, QSize box) {
    QSvgRenderer renderer(path);
    return renderFitted(renderer, box);
}

QImage renderSvgDocument(const QByteArray& document, QSize box) {
    QSvgRenderer renderer(document);
    return renderFitted(renderer, box);
}

QImage renderSvgCanvas(const QString& path, QSize size) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return {};
    }
    // The canvas is kept whole and scaled with the aspect ignored, so the result is exactly `size`
    // even when the drawing's own proportions differ.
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
            // Fully transparent pixels become zero in every channel, so their hidden colour cannot
            // vary between machines.
            if (alpha == 0) {
                out[x] = 0;
                continue;
            }
            // Rounded to nearest: channel * 255 / alpha.
            auto divide = [alpha](int channel) {
                // For a premultiplied channel of 100 and alpha 128: (25500 + 64) / 128 = 199. The
                // min caps any channel that exceeds its alpha at 255.
                return std::min(255, (channel * 255 + alpha / 2) / alpha);
            };
            out[x] = qRgba(divide(qRed(in[x])), divide(qGreen(in[x])), divide(qBlue(in[x])), alpha);
        }
    }
    return straight;
}

} // namespace picturemaker
