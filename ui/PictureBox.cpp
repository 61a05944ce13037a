#include "ui/PictureBox.h"

#include "assets/PixelPicture.h"
#include "content/LetterCatalogue.h"

#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace lember {

namespace {

QImage loadPicture(const QString& path) {
    // A picture that also comes as pixels is drawn from those, in place, with nothing to decode.
    QImage pixels = pixelPictureResource(pixelTwin(path));
    if (!pixels.isNull()) {
        return pixels;
    }
    // Named by its suffix, the format needs no probing of every image plugin.
    const QByteArray format = QFileInfo(path).suffix().toLatin1();
    return QImage(path, format.constData());
}

} // namespace

PictureBox::PictureBox(QString resourcePath, QSize designedSize, QWidget* parent)
    : QWidget(parent), resourcePath_(std::move(resourcePath)), designedSize_(designedSize) {}

double PictureBox::effectiveScale() const {
    if (designedSize_.isEmpty()) {
        return devicePixelRatioF();
    }
    const double boxScale = std::min(double(width()) / designedSize_.width(),
                                     double(height()) / designedSize_.height());
    return boxScale * devicePixelRatioF();
}

// The 1x picture is set aside while the double one is held, as the box needs it again as soon as
// it is back at its designed size; the double one is let go then, since its scaled copy is kept
// and that is all a return to the same larger size draws from.
void PictureBox::holdPicture(int scale) {
    if (scale == loadedScale_) {
        return;
    }
    if (scale == 1 && !setAside_.isNull()) {
        picture_ = std::exchange(setAside_, QImage());
        loadedScale_ = 1;
        return;
    }
    if (loadedScale_ == 1) {
        setAside_ = std::move(picture_);
    }
    loadedScale_ = scale;
    picture_ = {};
    if (scale == 2) {
        const std::string name = doubleSizeFileName(resourcePath_.toStdString());
        picture_ = loadPicture(QString::fromStdString(name));
        // Drawn at its 1x size in the widget's units, so it fills the same place.
        picture_.setDevicePixelRatio(2);
    }
    if (picture_.isNull()) {
        picture_ = loadPicture(resourcePath_);
    }
}

void PictureBox::paintEvent(QPaintEvent*) {
    const int wanted = effectiveScale() > 1 ? 2 : 1;
    const qreal ratio = devicePixelRatioF();
    const bool atDesignedSize = size() == designedSize_ || designedSize_.isEmpty();
    // Scaled once for each size of the box, at the screen's pixel density: scaling the scenery
    // on every paint would cost a frame's time on a large screen. A kept copy needs no source.
    const bool copyKept = !atDesignedSize && !scaled_.isNull() && scaledFor_ == size() &&
                          scaledRatio_ == ratio && scaledFromScale_ == wanted;
    if (!copyKept) {
        holdPicture(wanted);
        if (picture_.isNull()) {
            return;
        }
    }
    QPainter painter(this);
    if (atDesignedSize) {
        painter.drawImage(0, 0, picture_);
        return;
    }
    if (!copyKept) {
        // An opaque picture that covers the whole box scales to an opaque copy, which is then
        // copied to the screen rather than blended pixel by pixel, and needs no clearing first.
        // At a fractional pixel ratio the box's last device column or row may lie outside the
        // scaled picture, so that copy keeps its transparency.
        const QSizeF pictureSize = picture_.deviceIndependentSize();
        const bool opaque = !picture_.hasAlphaChannel() && ratio == std::floor(ratio) &&
                            pictureSize.width() >= designedSize_.width() &&
                            pictureSize.height() >= designedSize_.height();
        scaled_ = QImage(size() * ratio,
                         opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        scaled_.setDevicePixelRatio(ratio);
        if (!opaque) {
            scaled_.fill(Qt::transparent);
        }
        QPainter scaling(&scaled_);
        scaling.setRenderHint(QPainter::SmoothPixmapTransform);
        scaling.scale(double(width()) / designedSize_.width(),
                      double(height()) / designedSize_.height());
        scaling.drawImage(0, 0, picture_);
        scaling.end();
        scaledFor_ = size();
        scaledRatio_ = ratio;
        scaledFromScale_ = wanted;
    }
    painter.drawImage(0, 0, scaled_);
}

} // namespace lember
