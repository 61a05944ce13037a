/*
 * Draws a control offscreen at the very device transform of the paint it stands for, then keeps
 * only the control's part. isRepeatableTransform admits only a scale equal to the pixel ratio with
 * a whole, non-negative pixel move, the one case drawAtDevicePlace can rebuild on its canvas.
 */
#include "ui/KeptDrawing.h"

#include <algorithm>
#include <cmath>

namespace lember {

bool isRepeatableTransform(const QTransform& device, qreal ratio) {
    // A move of 12 passes; 12.5 or -3 does not.
    const auto whole = [](qreal value) { return value >= 0 && value == std::floor(value); };
    return device.type() <= QTransform::TxScale && device.m11() == ratio && device.m22() == ratio &&
           whole(device.dx()) && whole(device.dy());
}

QImage drawAtDevicePlace(QSize size, qreal ratio, const QTransform& device,
                         const std::function<void(QPainter&)>& draw) {
    if (size.isEmpty() || !isRepeatableTransform(device, ratio)) {
        return {};
    }
    const QPoint place(int(device.dx()), int(device.dy()));
    const QRect part(place, size * ratio);
    // Only the rows of the control's part are ever touched, so the rest costs no memory.
    QImage canvas(part.right() + 1, part.bottom() + 1, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull()) {
        return {};
    }
    for (int y = part.top(); y <= part.bottom(); ++y) {
        std::fill_n(reinterpret_cast<QRgb*>(canvas.scanLine(y)) + part.left(), part.width(), 0U);
    }
    canvas.setDevicePixelRatio(ratio);
    QPainter painter(&canvas);
    painter.translate(place.x() / ratio, place.y() / ratio);
    // Dividing by the ratio and scaling back must give the device transform exactly; otherwise
    // nothing is kept.
    if (painter.deviceTransform() != device) {
        return {};
    }
    painter.setClipRect(QRect(QPoint(0, 0), size));
    draw(painter);
    painter.end();
    QImage kept = canvas.copy(part);
    kept.setDevicePixelRatio(ratio);
    return kept;
}

} // namespace lember
