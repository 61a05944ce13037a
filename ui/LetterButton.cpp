#include "ui/LetterButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace lember {

LetterButton::LetterButton(const QString& caption, const QPalette& look, QWidget* parent)
    : QPushButton(caption, parent), look_(look) {}

// As the push button paints itself, with the shared palette in place of the button's own.
void LetterButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.palette = look_;
    painter.drawControl(QStyle::CE_PushButton, option);
}

} // namespace lember
