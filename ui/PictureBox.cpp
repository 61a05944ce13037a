#include "ui/PictureBox.h"

#include <QFileInfo>
#include <QPainter>
#include <utility>

namespace lember {

PictureBox::PictureBox(QString resourcePath, QWidget* parent)
    : QWidget(parent), resourcePath_(std::move(resourcePath)) {}

void PictureBox::paintEvent(QPaintEvent*) {
    if (!loadTried_) {
        // Named by its suffix, the format needs no probing of every image plugin.
        const QByteArray format = QFileInfo(resourcePath_).suffix().toLatin1();
        picture_.load(resourcePath_, format.constData());
        loadTried_ = true;
    }
    if (!picture_.isNull()) {
        QPainter painter(this);
        painter.drawPixmap(0, 0, picture_);
    }
}

} // namespace lember
