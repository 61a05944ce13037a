/*
 * Window-level helpers for tests. Clicks are sent to the top-level QWindow, so Qt delivers them to
 * whatever widget lies at that point, just as with a real mouse. A message handler filters out one
 * warning and passes every other message to the handler that was installed before it.
 */
#include "tests/support/WindowTestSupport.h"

#include "assets/Assets.h"
#include "assets/DataFolder.h"
#include "ui/ControlNames.h"
#include "ui/DesignedFonts.h"

#include <QTest>
#include <QWindow>

namespace lember::test {
namespace {

// The handler Qt had before; every message that is not dropped goes on to it.
QtMessageHandler previousMessageHandler = nullptr;

void dropSizeHintWarning(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    // Only this exact warning text is dropped; every other warning, and every other type of
    // message, goes through.
    if (type == QtWarningMsg &&
        message == QLatin1String("This plugin does not support propagateSizeHints()")) {
        return;
    }
    previousMessageHandler(type, context, message);
}

} // namespace

void clickAsUser(QWidget* control) {
    QWidget* window = control->window();
    // mapTo turns the control's centre into the window's coordinates, the space that clickAsUserAt
    // expects.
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

void silenceOffscreenSizeHintWarnings() {
    previousMessageHandler = qInstallMessageHandler(dropSizeHintWarning);
}

} // namespace lember::test
