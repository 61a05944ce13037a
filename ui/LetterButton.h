#pragma once

#include "ui/CachedButton.h"

#include <QPalette>

namespace lember {

// A letter button: a push button painted with a palette handed to it, the same palette object for
// every letter button. The style caches the pictures of the button faces it draws under a key
// made of the palette's identity, the size and the state, and a palette set on each button would
// be a palette of its own, so the 60 faces would be drawn one by one; painted with one shared
// palette they take one face from the cache. Like every button of the window it keeps its
// drawings (CachedButton).
class LetterButton final : public CachedButton {
public:
    LetterButton(const QString& caption, const QPalette& look, QWidget* parent);

protected:
    void initPaintOption(QStyleOptionButton* option) const override;

private:
    QPalette look_;
};

} // namespace lember
