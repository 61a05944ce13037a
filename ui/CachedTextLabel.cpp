#include "ui/CachedTextLabel.h"

#include "ui/KeptDrawing.h"

#include <QPainter>
#include <utility>

namespace lember {

namespace {

// `palette` with every colour set explicitly, so that a label without a parent draws with it
// exactly and takes nothing from the application's palette.
QPalette explicitPalette(const QPalette& palette) {
    QPalette full = palette;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            full.setBrush(g, r, palette.brush(g, r));
        }
    }
    return full;
}

} // namespace

bool CachedTextLabel::cacheable() const {
    const QColor ink =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole());
    return !text().isEmpty() && !size().isEmpty() && ink.alpha() == 255 &&
           textFormat() == Qt::PlainText && frameShape() == QFrame::NoFrame &&
           font().pixelSize() * devicePixelRatioF() >= kOutlineTextPixels;
}

bool CachedTextLabel::matches(const Drawing& drawing, const QTransform& device) const {
    return !drawing.image.isNull() && drawing.device == device && drawing.size == size() &&
           drawing.ratio == devicePixelRatioF() && drawing.enabled == isEnabled() &&
           drawing.text == text() && drawing.font == font() && drawing.palette == palette();
}

// Draws the text the way this label would, through a label of the same text, font, palette and
// size that is never shown: a widget cannot be rendered from inside its own paint.
QImage CachedTextLabel::render(const QTransform& device) const {
    QLabel drawer;
    drawer.setTextFormat(textFormat());
    drawer.setAlignment(alignment());
    drawer.setIndent(indent());
    drawer.setMargin(margin());
    drawer.setWordWrap(wordWrap());
    drawer.setFont(font());
    drawer.setPalette(explicitPalette(palette()));
    drawer.setForegroundRole(foregroundRole());
    drawer.setEnabled(isEnabled());
    drawer.setText(text());
    drawer.resize(size());
    return drawAtDevicePlace(size(), devicePixelRatioF(), device, [&drawer](QPainter& painter) {
        drawer.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    });
}

void CachedTextLabel::paintEvent(QPaintEvent* event) {
    drewFromCache_ = false;
    if (cacheable()) {
        QPainter painter(this);
        const QTransform device = painter.deviceTransform();
        if (isRepeatableTransform(device, devicePixelRatioF())) {
            if (!matches(drawings_[0], device)) {
                std::swap(drawings_[0], drawings_[1]);
            }
            if (!matches(drawings_[0], device)) {
                drawings_[0] = {text(),    font(),        size(),
                                palette(), isEnabled(),   devicePixelRatioF(),
                                device,    render(device)};
            }
            if (!drawings_[0].image.isNull()) {
                painter.drawImage(0, 0, drawings_[0].image);
                drewFromCache_ = true;
                return;
            }
        }
    }
    QLabel::paintEvent(event);
}

void CachedTextLabel::hideEvent(QHideEvent* event) {
    drawings_ = {};
    QLabel::hideEvent(event);
}

} // namespace lember
