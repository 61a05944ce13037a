// What each user event costs the real main window, from the click (or the timer's tick) until
// the window has repainted what the event changed: a letter press in learning mode (a card seen
// before, and the first show of each card, which decodes its picture), a right and a wrong answer
// in test mode, entering each mode, and the advance timer's tick. Clicks go through the window
// as a user's do. Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise. Last,
// opening the recording studio for the first time: made, shown and painted, with a voice of
// the 62 sounds on its shelf.
//
// Each event is measured twice: with a silent player, which shows the window's own cost, and
// with the program's SDL player (on whatever device SDL opens), which adds the sound request. The
// wrong answer's cue plays synchronously by design, so with the SDL player that event lasts as
// long as the cue. The counter paints_per_event tells how many widgets each event repainted, and
// shows that the repaint is part of the figure.

#include "assets/DataFolder.h"
#include "content/LetterCatalogue.h"
#include "sound/SdlSoundPlayer.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/WindowTestSupport.h"
#include "trainer/SoundCues.h"
#include "ui/ControlNames.h"
#include "ui/MainWindow.h"
#include "ui/StudioWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace lember {
namespace {

enum PlayerKind : int { kSilent = 0, kSdl = 1 };

SoundPlayer& player(benchmark::State& state) {
    // Records and plays nothing; cleared when a benchmark takes it, so it never grows far.
    static test::RecordingSoundPlayer silent;
    // The program's own two sound folders.
    static SdlSoundPlayer sdl(SoundFolders{{".", programSoundFolder().toStdString()}});
    if (state.range(0) == kSdl) {
        state.SetLabel("SDL " + sdl.device().driver);
        return sdl;
    }
    state.SetLabel("silent");
    silent.requests.clear();
    return silent;
}

// Counts paint events anywhere in the application.
class PaintCounter final : public QObject {
public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    long paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// The main window, shown, with a clock that moves on every draw so that quiz targets vary.
class Window {
public:
    explicit Window(SoundPlayer& player) : form_(player, [this] { return seconds_ += 7; }) {
        form_.show();
        if (!QTest::qWaitForWindowExposed(&form_)) {
            qFatal("the main window is not exposed");
        }
        settle();
    }

    void click(const QString& controlName) {
        test::clickAsUser(form_.findChild<QWidget*>(controlName));
    }
    void clickLetter(LetterNumber n) { click(controlName::letterButton(n)); }
    void tick() {
        QMetaObject::invokeMethod(form_.findChild<QTimer*>(controlName::advanceTimer), "timeout");
    }
    bool timerRunning() const {
        return form_.findChild<QTimer*>(controlName::advanceTimer)->isActive();
    }

    // Delivers what the event posted, the repaint included.
    static void settle() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    LetterNumber shownCard() const {
        for (LetterNumber n = 1; n <= kLetterCount; ++n) {
            if (test::cardShown(form_, n)) {
                return n;
            }
        }
        return 0;
    }

    // A letter other than the quiz target on show.
    LetterNumber wrongLetter() const { return shownCard() == 1 ? 2 : 1; }

    // Shows every card once, so that later presses find their pictures decoded.
    void showEveryCard() {
        for (LetterNumber n = 1; n <= kLetterCount; ++n) {
            clickLetter(n);
            settle();
        }
    }

private:
    std::uint32_t seconds_ = 1'765'000'000;
    MainWindow form_;
};

void reportPaints(benchmark::State& state, const PaintCounter& counter) {
    state.counters["paints_per_event"] =
        benchmark::Counter(double(counter.paints), benchmark::Counter::kAvgIterations);
}

void learningPress(benchmark::State& state) {
    Window window(player(state));
    window.click(controlName::learningModeButton);
    window.showEveryCard();
    PaintCounter counter;
    LetterNumber n = 1;
    for (auto _ : state) {
        window.clickLetter(n);
        Window::settle();
        n = n % kLetterCount + 1;
    }
    reportPaints(state, counter);
}

// Each card's first press: the picture is decoded when the card is first painted.
void learningPressFirstShow(benchmark::State& state) {
    Window window(player(state));
    window.click(controlName::learningModeButton);
    Window::settle();
    PaintCounter counter;
    LetterNumber n = 2;
    for (auto _ : state) {
        window.clickLetter(n++);
        Window::settle();
    }
    reportPaints(state, counter);
}

void testPressRight(benchmark::State& state) {
    Window window(player(state));
    window.showEveryCard();
    window.click(controlName::testModeButton);
    Window::settle();
    PaintCounter counter;
    for (auto _ : state) {
        state.PauseTiming();
        const long paintsBefore = counter.paints;
        if (window.timerRunning()) {
            window.tick(); // on to a new, unanswered target
            Window::settle();
        }
        const LetterNumber target = window.shownCard();
        counter.paints = paintsBefore;
        state.ResumeTiming();
        window.clickLetter(target);
        Window::settle();
    }
    reportPaints(state, counter);
}

void testPressWrong(benchmark::State& state) {
    Window window(player(state));
    window.showEveryCard();
    window.click(controlName::testModeButton);
    Window::settle();
    PaintCounter counter;
    const LetterNumber wrong = window.wrongLetter();
    for (auto _ : state) {
        window.clickLetter(wrong);
        Window::settle();
    }
    reportPaints(state, counter);
}

void enterMode(benchmark::State& state, const char* button) {
    Window window(player(state));
    window.showEveryCard();
    PaintCounter counter;
    for (auto _ : state) {
        window.click(button);
        Window::settle();
    }
    reportPaints(state, counter);
}

void enterLearningMode(benchmark::State& state) {
    enterMode(state, controlName::learningModeButton);
}

void enterTestMode(benchmark::State& state) {
    enterMode(state, controlName::testModeButton);
}

// The tick after a right answer: the answered letter is spoken, the next target drawn and shown.
void timerTick(benchmark::State& state) {
    Window window(player(state));
    window.showEveryCard();
    window.click(controlName::testModeButton);
    Window::settle();
    PaintCounter counter;
    for (auto _ : state) {
        state.PauseTiming();
        const long paintsBefore = counter.paints;
        window.clickLetter(window.shownCard());
        Window::settle();
        counter.paints = paintsBefore;
        state.ResumeTiming();
        window.tick();
        Window::settle();
    }
    reportPaints(state, counter);
}

void bothPlayers(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("sdl")->Arg(kSilent)->Arg(kSdl)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(learningPress)->Apply(bothPlayers);
BENCHMARK(learningPressFirstShow)->Apply(bothPlayers)->Iterations(kLetterCount - 1);
BENCHMARK(testPressRight)->Apply(bothPlayers);
BENCHMARK(testPressWrong)->Arg(kSilent)->ArgName("sdl")->Unit(benchmark::kMicrosecond);
BENCHMARK(testPressWrong)->Arg(kSdl)->ArgName("sdl")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(enterLearningMode)->Apply(bothPlayers);
BENCHMARK(enterTestMode)->Apply(bothPlayers);
BENCHMARK(timerTick)->Apply(bothPlayers);

// The studio asks nothing of the program while it opens.
class SilentStudioHost final : public StudioHost {
public:
    void playOwnSound(const std::string&) override {}
    void playTake(const WaveClip&) override {}
    void chosenVoiceChanged() override {}
    std::unique_ptr<InputDevice> makeMicrophone() override { return nullptr; }
};

void openStudio(benchmark::State& state) {
    const QTemporaryDir home;
    const UserFolders folders{(home.path() + "/voices").toStdString(),
                              (home.path() + "/settings").toStdString()};
    VoiceShelf shelf(folders.voices);
    shelf.create("Голос", {});
    const WaveClip take{22050, 1, std::vector<float>(11025, 0.1f)};
    for (const std::string& name : soundFileNames()) {
        shelf.keep("Голос", name, take, SoundSource::Recorded);
    }
    SilentStudioHost host;
    PaintCounter counter;
    for (auto _ : state) {
        StudioWindow studio(host, folders);
        studio.show();
        Window::settle();
        state.PauseTiming();
        studio.hide();
        Window::settle();
        state.ResumeTiming();
    }
    reportPaints(state, counter);
}
BENCHMARK(openStudio)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lember

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    lember::test::silenceOffscreenSizeHintWarnings();
    lember::test::prepareProgramResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
