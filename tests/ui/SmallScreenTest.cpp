// The main window on a 640 x 480 screen (the offscreen platform's configuration file gives it),
// smaller than the window's designed size: it opens inside the screen's available area, its
// drawing scaled down to fit, and every letter button lies on the screen and presses its letter.

#include "content/DrawingScale.h"
#include "content/WindowLayout.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/WindowTestSupport.h"
#include "ui/ControlNames.h"
#include "ui/MainWindow.h"

#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace lember;
using namespace lember::test;

class SmallScreenTest : public QObject {
    Q_OBJECT

private:
    RecordingSoundPlayer player_;

private Q_SLOTS:
    void initTestCase() { prepareProgramResources(); }

    void opensInsideTheScreenScaledDown() {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(available.size(), QSize(640, 480));
        MainWindow window(player_, [] { return 1'765'000'000U; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(available.contains(window.frameGeometry()),
                 qPrintable(QStringLiteral("%1 x %2")
                                .arg(window.frameGeometry().width())
                                .arg(window.frameGeometry().height())));
        QVERIFY2(window.drawingScale() < 1.0, qPrintable(QString::number(window.drawingScale())));

        clickAsUser(findControl<QPushButton>(window, controlName::learningModeButton));
        for (LetterNumber n = 1; n <= kLetterCount; ++n) {
            auto* button = findControl<QPushButton>(window, controlName::letterButton(n));
            const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
            QVERIFY2(available.contains(onScreen), qPrintable(button->objectName()));
            clickAsUser(button);
            QVERIFY2(window.card(n)->isVisible(), qPrintable(button->objectName()));
        }
    }
};

QTEST_MAIN(SmallScreenTest)
#include "SmallScreenTest.moc"
