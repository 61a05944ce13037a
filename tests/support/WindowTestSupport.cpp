#include "tests/support/WindowTestSupport.h"

#include "assets/Assets.h"
#include "assets/DataFolder.h"
#include "ui/ControlNames.h"
#include "ui/DesignedFonts.h"

#include <QTest>
#include <QWindow>

namespace lember::test {

void clickAsUser(QWidget* control) {
    QWidget* window = control->window();
    clickAsUserAt(window, control->mapTo(window, control->rect().center()));
}

void clickAsUserAt(QWidget* window, QPoint point) {
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
}

bool cardShown(const QWidget& window, LetterNumber n) {
    const auto* card = window.findChild<QWidget*>(controlName::card(n));
    return card != nullptr && card->isVisible();
}

void prepareProgramResources() {
    initAssets();
    loadProgramFonts(programFontFolder());
}

} // namespace lember::test
