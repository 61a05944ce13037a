#include "PictureBox.h"

#include <QPainter>
#include <utility>

namespace lember {

PictureBox::PictureBox(QString resourcePath, QWidget* parent)
    : QWidget(parent), resourcePath_(std::move(resourcePath)) {}

void PictureBox::paintEvent(QPaintEvent*) {
    if (!decoded_) {
        picture_.load(resourcePath_);
        decoded_ = true;
    }
    if (!picture_.isNull()) {
        QPainter painter(this);
        painter.drawPixmap(0, 0, picture_);
    }
}

} // namespace lember
