#pragma once

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QSize>
#include <QString>
#include <QTransform>
#include <array>

namespace lember {

// A label that keeps its drawing of a large text and repaints from it. From 64 device pixels on
// (kOutlineTextPixels) the toolkit does not keep glyphs but fills each glyph's outline again at
// every paint, which on a fullscreen window costs milliseconds per label. The text is drawn once,
// as a plain label draws it, onto a transparent picture at the paint's own device place
// (KeptDrawing.h) and is then copied over whatever lies below: for an opaque ink, filling an
// outline onto a transparent picture and laying that over the background gives the same pixels
// as filling it onto the background. Smaller texts, and an ink that is not opaque, are drawn as a
// plain label draws them.
//
// The drawings for the last two looks (text, font, size, palette, enabled, pixel ratio, place on
// the device) are kept, so that switching between two sizes of the window, and back, draws
// nothing anew; a hidden label lets them go.
class CachedTextLabel final : public QLabel {
public:
    using QLabel::QLabel;

    static constexpr int kOutlineTextPixels = 64;

    // Whether the label's last paint was copied from a drawing it keeps.
    bool drewFromCache() const { return drewFromCache_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Drawing {
        QString text;
        QFont font;
        QSize size;
        QPalette palette;
        bool enabled = true;
        qreal ratio = 0;
        QTransform device;
        QImage image;
    };

    // Whether this look of the label is one to keep a drawing of.
    bool cacheable() const;
    bool matches(const Drawing& drawing, const QTransform& device) const;
    QImage render(const QTransform& device) const;

    // The most recent first.
    std::array<Drawing, 2> drawings_;
    bool drewFromCache_ = false;
};

} // namespace lember
