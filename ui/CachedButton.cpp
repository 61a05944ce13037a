/*
 * Paints a push button from one of two kept images when its look matches, rendering a new image on
 * a miss. Otherwise it falls back to the style's ordinary paint. paintEvent checks cacheable(),
 * then whether the device transform can be repeated, then looks through drawings_, most recent
 * first. drewFromCache_ records which path the last paint took.
 */
#include "ui/CachedButton.h"

#include "ui/KeptDrawing.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <utility>

namespace lember {

bool CachedButton::cacheable() const {
    // Pixel ratio exactly 1 is required: at other ratios the style draws the bevel straight onto
    // the window.
    return keepsDrawings_ && icon().isNull() && menu() == nullptr && !size().isEmpty() &&
           devicePixelRatioF() == 1.0;
}

bool CachedButton::matches(const Drawing& drawing, const QStyleOptionButton& option,
                           const QTransform& device) const {
    // The current colour group is compared on its own, beside the palette's colours.
    return !drawing.image.isNull() && drawing.device == device && drawing.size == size() &&
           drawing.state == option.state && drawing.text == option.text && drawing.font == font() &&
           drawing.palette == option.palette &&
           drawing.palette.currentColorGroup() == option.palette.currentColorGroup();
}

// Draws the button as its own paint would: the style's push button, with the painter set up as a
// widget's painter is (its font, its foreground colour as the pen, its background).
QImage CachedButton::render(const QStyleOptionButton& option, const QTransform& device) const {
    return drawAtDevicePlace(size(), devicePixelRatioF(), device, [&](QPainter& painter) {
        painter.setFont(font());
        painter.setPen(QPen(palette().brush(foregroundRole()), 1));
        painter.setBackground(palette().brush(backgroundRole()));
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
    });
}

void CachedButton::paintEvent(QPaintEvent*) {
    drewFromCache_ = false;
    if (cacheable()) {
        QPainter painter(this);
        const QTransform device = painter.deviceTransform();
        if (isRepeatableTransform(device, devicePixelRatioF())) {
            QStyleOptionButton option;
            initPaintOption(&option);
            // If the newest drawing misses, the older one is moved to the front and tried.
            // Switching between looks A and B then swaps on each paint and still hits.
            if (!matches(drawings_[0], option, device)) {
                std::swap(drawings_[0], drawings_[1]);
            }
            if (!matches(drawings_[0], option, device)) {
                // On a double miss the older slot is overwritten, and the other drawing stays
                // second.
                drawings_[0] = {option.state, option.text,           size(), option.palette, font(),
                                device,       render(option, device)};
            }
            // A null image from render falls through to the plain paint.
            if (!drawings_[0].image.isNull()) {
                painter.drawImage(0, 0, drawings_[0].image);
                drewFromCache_ = true;
                return;
            }
        }
    }
    // As the push button paints itself, from this button's option.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initPaintOption(&option);
    painter.drawControl(QStyle::CE_PushButton, option);
}

} // namespace lember
