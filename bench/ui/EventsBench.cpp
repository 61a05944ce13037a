// What each user event costs the real main window, from the click (or the timer's tick) until
// the window has repainted what the event changed: a letter press in learning mode (a card seen
// before, and the first show of each card, which decodes its picture), a right and a wrong answer
// in test mode, entering each mode, and the advance timer's tick. Clicks go through the window
// as a user's do. Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
//
// Each event is measured twice: with a silent player, which shows the window's own cost, and
// with the program's SDL player (on whatever device SDL opens), which adds the sound request. The
// wrong answer's cue plays synchronously by design, so with the SDL player that event lasts as
// long as the cue. The counter paints_per_event tells how many widgets each event repainted, and
// shows that the repaint is part of the figure.

#include "assets/Assets.h"
#include "content/LetterCatalogue.h"
#include "sound/SdlSoundPlayer.h"
#include "trainer/SoundCues.h"
#include "ui/DesignedFonts.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace lember {
namespace {

class SilentPlayer final : public SoundPlayer {
public:
    void Play(const std::string&, PlayMode) override {}
};

enum PlayerKind : int { kSilent = 0, kSdl = 1 };

SoundPlayer& Player(benchmark::State& state) {
    static SilentPlayer silent;
    static SdlSoundPlayer sdl;
    if (state.range(0) == kSdl) {
        state.SetLabel("SDL " + sdl.Device().Driver);
        return sdl;
    }
    state.SetLabel("silent");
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
        Settle();
    }

    void Click(const QString& controlName) {
        auto* control = form_.findChild<QWidget*>(controlName);
        const QPoint centre = control->mapTo(&form_, control->rect().center());
        QTest::mouseClick(form_.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
    }
    void ClickLetter(LetterNumber n) { Click(QString("BitBtn%1").arg(n)); }
    void Tick() { QMetaObject::invokeMethod(form_.findChild<QTimer*>("Timer1"), "timeout"); }
    bool TimerRunning() const { return form_.findChild<QTimer*>("Timer1")->isActive(); }

    // Delivers what the event posted, the repaint included.
    static void Settle() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    LetterNumber ShownCard() const {
        for (LetterNumber n = 1; n <= kLetterCount; ++n) {
            if (form_.findChild<QWidget*>(QString("Panel%1").arg(n))->isVisible()) {
                return n;
            }
        }
        return 0;
    }

    // A letter other than the quiz target on show.
    LetterNumber WrongLetter() const { return ShownCard() == 1 ? 2 : 1; }

    // Shows every card once, so that later presses find their pictures decoded.
    void ShowEveryCard() {
        for (LetterNumber n = 1; n <= kLetterCount; ++n) {
            ClickLetter(n);
            Settle();
        }
    }

private:
    std::uint32_t seconds_ = 1'765'000'000;
    MainWindow form_;
};

void ReportPaints(benchmark::State& state, const PaintCounter& counter) {
    state.counters["paints_per_event"] =
        benchmark::Counter(double(counter.paints), benchmark::Counter::kAvgIterations);
}

void LearningPress(benchmark::State& state) {
    Window window(Player(state));
    window.Click("Button61");
    window.ShowEveryCard();
    PaintCounter counter;
    LetterNumber n = 1;
    for (auto _ : state) {
        window.ClickLetter(n);
        Window::Settle();
        n = n % kLetterCount + 1;
    }
    ReportPaints(state, counter);
}

// Each card's first press: the picture is decoded when the card is first painted.
void LearningPressFirstShow(benchmark::State& state) {
    Window window(Player(state));
    window.Click("Button61");
    Window::Settle();
    PaintCounter counter;
    LetterNumber n = 2;
    for (auto _ : state) {
        window.ClickLetter(n++);
        Window::Settle();
    }
    ReportPaints(state, counter);
}

void TestPressRight(benchmark::State& state) {
    Window window(Player(state));
    window.ShowEveryCard();
    window.Click("Button60");
    Window::Settle();
    PaintCounter counter;
    for (auto _ : state) {
        state.PauseTiming();
        const long paintsBefore = counter.paints;
        if (window.TimerRunning()) {
            window.Tick(); // on to a new, unanswered target
            Window::Settle();
        }
        const LetterNumber target = window.ShownCard();
        counter.paints = paintsBefore;
        state.ResumeTiming();
        window.ClickLetter(target);
        Window::Settle();
    }
    ReportPaints(state, counter);
}

void TestPressWrong(benchmark::State& state) {
    Window window(Player(state));
    window.ShowEveryCard();
    window.Click("Button60");
    Window::Settle();
    PaintCounter counter;
    const LetterNumber wrong = window.WrongLetter();
    for (auto _ : state) {
        window.ClickLetter(wrong);
        Window::Settle();
    }
    ReportPaints(state, counter);
}

void EnterMode(benchmark::State& state, const char* button) {
    Window window(Player(state));
    window.ShowEveryCard();
    PaintCounter counter;
    for (auto _ : state) {
        window.Click(button);
        Window::Settle();
    }
    ReportPaints(state, counter);
}

void EnterLearningMode(benchmark::State& state) {
    EnterMode(state, "Button61");
}

void EnterTestMode(benchmark::State& state) {
    EnterMode(state, "Button60");
}

// The tick after a right answer: the answered letter is spoken, the next target drawn and shown.
void TimerTick(benchmark::State& state) {
    Window window(Player(state));
    window.ShowEveryCard();
    window.Click("Button60");
    Window::Settle();
    PaintCounter counter;
    for (auto _ : state) {
        state.PauseTiming();
        const long paintsBefore = counter.paints;
        window.ClickLetter(window.ShownCard());
        Window::Settle();
        counter.paints = paintsBefore;
        state.ResumeTiming();
        window.Tick();
        Window::Settle();
    }
    ReportPaints(state, counter);
}

void BothPlayers(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("sdl")->Arg(kSilent)->Arg(kSdl)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(LearningPress)->Apply(BothPlayers);
BENCHMARK(LearningPressFirstShow)->Apply(BothPlayers)->Iterations(kLetterCount - 1);
BENCHMARK(TestPressRight)->Apply(BothPlayers);
BENCHMARK(TestPressWrong)->Arg(kSilent)->ArgName("sdl")->Unit(benchmark::kMicrosecond);
BENCHMARK(TestPressWrong)->Arg(kSdl)->ArgName("sdl")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(EnterLearningMode)->Apply(BothPlayers);
BENCHMARK(EnterTestMode)->Apply(BothPlayers);
BENCHMARK(TimerTick)->Apply(BothPlayers);

} // namespace
} // namespace lember

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    lember::InitAssets();
    lember::LoadProgramFonts(lember::ProgramDataDirectory() + "/fonts");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
