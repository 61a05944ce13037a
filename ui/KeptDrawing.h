#pragma once

#include <QImage>
#include <QPainter>
#include <QSize>
#include <QTransform>
#include <functional>

namespace lember {

// A control's drawing made once and copied to the screen at its later paints.
//
// Where a glyph's outline or a caption lands on the device depends, in its last bit, on the
// device coordinates it is drawn at, so a drawing made at another place is not always the same
// to the pixel. The drawing is therefore made at the very device transform of the paint it
// stands for: on a transparent picture as large as the device up to the control's far corner, of
// which only the control's part is cleared, drawn and kept.
//
// Returns the control's part (`size` in the control's units, at pixel ratio `ratio`), or a null
// picture when the paint's transform is not a plain move to whole device pixels at that ratio,
// which the caller then draws straight instead.
QImage drawAtDevicePlace(QSize size, qreal ratio, const QTransform& device,
                         const std::function<void(QPainter&)>& draw);

// Whether a painter's device transform is one drawAtDevicePlace can repeat.
bool isRepeatableTransform(const QTransform& device, qreal ratio);

} // namespace lember
