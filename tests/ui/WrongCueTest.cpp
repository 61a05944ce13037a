// The wrong-answer cue blocks the window while it plays. Presses made meanwhile must be dropped,
// not replayed one cue after another once it ends; a close made meanwhile ends the cue at once and
// closes the window; the advance tick that falls due meanwhile waits for the press's handler; and a
// single wrong press still hears its cue to the end. The player here waits for its synchronous cue
// the way the real one does: it asks the window's wait hook every few milliseconds. The rule is the
// session's (tests/trainer); this shows the window goes through it with real clicks.

#include "tests/support/WaitingSoundPlayer.h"
#include "tests/support/WindowTestSupport.h"
#include "ui/ControlNames.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

using namespace lember;
using namespace lember::test;

namespace {

constexpr std::uint32_t kSomeSecond = 1'765'000'000;

// A user's click that arrives while the event loop is busy: it is delivered through the window,
// as the user's is, once the loop next runs.
void queueClick(QWidget* control) {
    QTimer::singleShot(0, control, [control] { clickAsUser(control); });
}

} // namespace

class WrongCueTest : public QObject {
    Q_OBJECT

private:
    std::uint32_t seconds_ = kSomeSecond;
    WaitingSoundPlayer player_;
    std::unique_ptr<MainWindow> window_;

    QPushButton* letterButton(LetterNumber n) const {
        return findControl<QPushButton>(*window_, controlName::letterButton(n));
    }
    QLabel* errorCount() const { return findControl<QLabel>(*window_, controlName::errorCount); }
    QTimer* advanceTimer() const {
        return findControl<QTimer>(*window_, controlName::advanceTimer);
    }
    LetterNumber shownCard() const {
        for (LetterNumber n = 1; n <= kLetterCount; ++n) {
            if (cardShown(*window_, n)) {
                return n;
            }
        }
        return 0;
    }
    // Enters test mode and returns a letter other than the target.
    LetterNumber startQuiz() {
        clickAsUser(findControl<QPushButton>(*window_, controlName::testModeButton));
        const LetterNumber target = shownCard();
        player_.requests.clear();
        return target == 1 ? 2 : 1;
    }

private Q_SLOTS:
    void initTestCase() { prepareProgramResources(); }

    void init() {
        seconds_ = kSomeSecond;
        player_ = WaitingSoundPlayer();
        window_ = std::make_unique<MainWindow>(player_, [this] { return seconds_; });
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup() {
        window_.reset();
        QVERIFY(!player_.keepWaiting); // the window takes its hook with it
    }

    void oneWrongPressHearsItsCueToTheEnd() {
        const LetterNumber wrong = startQuiz();
        clickAsUser(letterButton(wrong));
        QCOMPARE(player_.synchronousRequests(), 1);
        QCOMPARE(player_.cuesHeardToTheEnd, 1);
        QCOMPARE(player_.cuesCut, 0);
        QCOMPARE(errorCount()->text(), QString("1"));
    }

    // Forty quick presses while the cue plays, on the wrong letter, the target and a mode button:
    // none of them is handled, during the cue or after it.
    void pressesDuringTheCueAreDropped() {
        const LetterNumber wrong = startQuiz();
        bool burstMade = false;
        player_.whileWaiting = [&] {
            if (burstMade) {
                return;
            }
            burstMade = true;
            for (int press = 0; press < 20; ++press) {
                queueClick(letterButton(wrong));
                queueClick(letterButton(shownCard()));
            }
            queueClick(findControl<QPushButton>(*window_, controlName::learningModeButton));
        };
        clickAsUser(letterButton(wrong));
        QTest::qWait(50); // whatever was still queued
        QCOMPARE(player_.synchronousRequests(), 1);
        QCOMPARE(player_.cuesHeardToTheEnd, 1);
        QCOMPARE(errorCount()->text(), QString("1"));
        QCOMPARE(findControl<QLabel>(*window_, controlName::rightCount)->text(), QString("0"));
        QVERIFY(errorCount()->isVisible()); // still test mode

        // Once the cue is over, presses count again.
        player_.whileWaiting = nullptr;
        clickAsUser(letterButton(wrong));
        QCOMPARE(errorCount()->text(), QString("2"));
    }

    // The frame's close box during a 20 s cue: the cue ends at once, the window closes and, being
    // the last one, ends the event loop and with it the program.
    void closeDuringTheCueEndsItAndClosesTheWindow() {
        const LetterNumber wrong = startQuiz();
        player_.cueLength = std::chrono::seconds(20);
        player_.whileWaiting = [&] {
            QCoreApplication::postEvent(window_->windowHandle(), new QCloseEvent);
        };
        // The press comes from inside the event loop, as in the program, and the loop must end.
        QTimer::singleShot(0, letterButton(wrong),
                           [this, wrong] { clickAsUser(letterButton(wrong)); });
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(player_.cuesCut, 1);
        QCOMPARE(player_.cuesHeardToTheEnd, 0);
        QVERIFY(!window_->isVisible());
        QVERIFY(!advanceTimer()->isActive());
    }

    // The advance tick that falls due while the cue of a wrong press after a right answer plays
    // runs after that press has been handled, never inside it: the press speaks the answered
    // letter again, then the tick speaks it and the next target.
    void tickDuringTheCueWaitsForThePress() {
        startQuiz();
        const LetterNumber target = shownCard();
        clickAsUser(letterButton(target));
        QVERIFY(advanceTimer()->isActive());
        // A second whose draw is another letter, so that the order of the requests shows.
        std::uint32_t later = kSomeSecond + 1;
        LetterDraw draw([&later] { return later; });
        while (draw.drawLetter() == target) {
            ++later;
        }
        const LetterNumber next = draw.drawLetter();
        player_.requests.clear();
        player_.whileWaiting = [&] {
            seconds_ = later;
            QMetaObject::invokeMethod(advanceTimer(), "timeout", Qt::QueuedConnection);
        };
        clickAsUser(letterButton(target == 1 ? 2 : 1));
        QCoreApplication::processEvents();
        QCOMPARE(player_.requests, (std::vector<PlayRequest>{
                                       {"1Error.wav", PlayMode::Synchronous},
                                       {soundFileName(target), PlayMode::Asynchronous},
                                       {soundFileName(target), PlayMode::Asynchronous},
                                       {soundFileName(next), PlayMode::Asynchronous},
                                   }));
        QCOMPARE(shownCard(), next);
        QVERIFY(!advanceTimer()->isActive());
        QCOMPARE(errorCount()->text(), QString("1"));
    }
};

QTEST_MAIN(WrongCueTest)
#include "WrongCueTest.moc"
