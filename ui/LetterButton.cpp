#include "ui/LetterButton.h"

#include <QStyleOptionButton>

namespace lember {

LetterButton::LetterButton(const QString& caption, const QPalette& look, QWidget* parent)
    : CachedButton(caption, parent), look_(look) {}

// As the push button paints itself, with the shared palette in place of the button's own.
void LetterButton::initPaintOption(QStyleOptionButton* option) const {
    initStyleOption(option);
    option->palette = look_;
}

} // namespace lember
