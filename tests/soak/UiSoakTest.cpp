// A long run of random real clicks on the main window: clicks at random points of the window's
// client area and inside random letter buttons, the two mode buttons, and the advance timer's
// tick whenever it runs. The whole window is repainted after every event. After each one the
// window must show what the clicks so far add up to: the counts, at most one card, a quiz card's
// texts hidden until it is answered, and only the 62 known sounds requested. Run under the
// sanitizer build it also shows that none of this leaks.

#include "content/LetterCatalogue.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/WindowTestSupport.h"
#include "trainer/SoundCues.h"
#include "ui/ControlNames.h"
#include "ui/MainWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <random>
#include <set>
#include <string>

using namespace lember;
using namespace lember::test;

namespace {

constexpr int kEvents = 4000;
constexpr std::uint32_t kSeed = 20261216;

// What the clicks so far should have left on the window.
struct Expected {
    bool testMode = false;
    int rights = 0;
    int errors = 0;
    bool scoreShown = true;
    bool cardTextsShown = true; // of the card that shows
    bool timerRunning = false;
    bool answered = false; // the target has had its one right answer
};

std::set<std::string> knownSounds() {
    std::set<std::string> names{std::string(kRightCueFile), std::string(kWrongCueFile)};
    for (LetterNumber n = 1; n <= kLetterCount; ++n) {
        names.insert(soundFileName(n));
    }
    return names;
}

} // namespace

class UiSoakTest : public QObject {
    Q_OBJECT

private:
    std::mt19937 random_{kSeed};
    RecordingSoundPlayer player_;
    std::unique_ptr<MainWindow> window_;
    Expected expected_;
    int rightAnswers_ = 0;
    int wrongAnswers_ = 0;
    int ticks_ = 0;

    template <typename T> T* control(const QString& name) const {
        return findControl<T>(*window_, name);
    }
    // The letter whose button has this name, or 0.
    static LetterNumber letterOf(const QString& name) {
        for (LetterNumber n = 1; n <= kLetterCount; ++n) {
            if (name == controlName::letterButton(n)) {
                return n;
            }
        }
        return 0;
    }
    QTimer* advanceTimer() const { return control<QTimer>(controlName::advanceTimer); }
    int count(const char* label) const { return control<QLabel>(label)->text().toInt(); }

    int below(int m) { return std::uniform_int_distribution<int>(0, m - 1)(random_); }

    LetterNumber shownCard() const {
        LetterNumber shown = 0;
        for (LetterNumber n = 1; n <= kLetterCount; ++n) {
            if (cardShown(*window_, n)) {
                if (shown != 0) {
                    return -1; // more than one
                }
                shown = n;
            }
        }
        return shown;
    }

    // A point inside `control`, in the coordinates of the window it belongs to.
    QPoint randomPointIn(QWidget* control) {
        const QPoint local(below(control->width()), below(control->height()));
        return control->mapTo(window_.get(), local);
    }

    // Clicks at `point` of the window and updates what is expected from whatever control a user's
    // click there would hit.
    void clickAt(QPoint point) {
        const LetterNumber target = shownCard();
        QWidget* hit = window_->childAt(point);
        while (hit != nullptr && qobject_cast<QPushButton*>(hit) == nullptr) {
            hit = hit->parentWidget();
        }
        clickAsUserAt(window_.get(), point);
        if (hit == nullptr) {
            return;
        }
        const QString name = hit->objectName();
        if (name == controlName::learningModeButton) {
            // The advance timer is left as it was: a pending tick still comes.
            expected_ = Expected{.scoreShown = false, .timerRunning = expected_.timerRunning};
        } else if (name == controlName::testModeButton) {
            expected_.testMode = true;
            expected_.scoreShown = true;
            expected_.cardTextsShown = false;
            expected_.answered = false;
        } else if (letterOf(name) != 0 && !expected_.testMode) {
            expected_.cardTextsShown = true;
        } else if (letterOf(name) != 0 && letterOf(name) == target) {
            // Pressing the answered target again counts nothing.
            if (!expected_.answered) {
                ++rightAnswers_;
                ++expected_.rights;
            }
            expected_.answered = true;
            expected_.cardTextsShown = true;
            expected_.timerRunning = true;
        } else if (letterOf(name) != 0) {
            ++wrongAnswers_;
            ++expected_.errors;
        }
    }

    void tick() {
        QMetaObject::invokeMethod(advanceTimer(), "timeout");
        ++ticks_;
        expected_.timerRunning = false;
        expected_.cardTextsShown = false;
        expected_.answered = false;
    }

    void randomEvent() {
        const int kind = below(100);
        if (advanceTimer()->isActive() && kind < 15) {
            tick();
        } else if (kind < 40) {
            clickAt(randomPointIn(window_->centralWidget()));
        } else if (kind < 50) {
            clickAt(randomPointIn(control<QWidget>(
                below(2) == 0 ? controlName::testModeButton : controlName::learningModeButton)));
        } else if (kind < 60 && shownCard() > 0) {
            // A learner who knows the letter: the button of the card on show.
            clickAt(randomPointIn(control<QWidget>(controlName::letterButton(shownCard()))));
        } else {
            const LetterNumber n = 1 + below(kLetterCount);
            clickAt(randomPointIn(control<QWidget>(controlName::letterButton(n))));
        }
        // Paint what the event changed before the next one comes.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    void checkWindow(int event) {
        const QByteArray where = QByteArray("after event ") + QByteArray::number(event);
        QVERIFY2(count(controlName::rightCount) == expected_.rights, where);
        QVERIFY2(count(controlName::errorCount) == expected_.errors, where);
        QVERIFY2(control<QLabel>(controlName::errorCount)->isVisible() == expected_.scoreShown,
                 where);
        QVERIFY2(advanceTimer()->isActive() == expected_.timerRunning, where);
        const LetterNumber shown = shownCard();
        QVERIFY2(shown >= 0, where + ": more than one card shows");
        if (shown > 0) {
            QLabel* word = control<QLabel>(controlName::cardText(findCard(shown)->word));
            QVERIFY2(word->isVisible() == expected_.cardTextsShown, where);
            QVERIFY2(window_->cardPicture(shown)->isDecoded(), where + ": card not painted");
        }
    }

private Q_SLOTS:
    void initTestCase() { prepareProgramResources(); }

    void randomClicksKeepTheWindowConsistent() {
        std::uint32_t seconds = 1'765'000'000;
        // A clock that moves with every draw, so that the quiz targets vary.
        window_ = std::make_unique<MainWindow>(player_, [&seconds] { return seconds += 7; });
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        checkWindow(-1);

        for (int event = 0; event < kEvents; ++event) {
            randomEvent();
            checkWindow(event);
            if (QTest::currentTestFailed()) {
                return;
            }
        }

        const std::set<std::string> known = knownSounds();
        for (const PlayRequest& request : player_.requests) {
            QVERIFY2(known.contains(request.fileName), request.fileName.c_str());
        }
        // The run went through every path, many times.
        qInfo("%d right answers, %d wrong answers, %d ticks", rightAnswers_, wrongAnswers_, ticks_);
        QVERIFY(rightAnswers_ > 100 && wrongAnswers_ > 100 && ticks_ > 100);
        window_.reset();
    }
};

QTEST_MAIN(UiSoakTest)
#include "UiSoakTest.moc"
