// What scaling the main window's drawing costs, from the change of size until the window has
// repainted: entering fullscreen on a 1920 x 1080 screen (F11, through the window handle), leaving
// it again, and resizing the window by hand between the designed size and one that fills the
// screen; and the first entry into fullscreen, everything drawn at the new size for the first
// time. Each is measured on a fresh window (the cards' texts not yet sized, so they are not
// re-laid) and after every card has been shown once (every text re-laid at the new size). The
// target is one frame at 60 Hz, 16 ms; the first entry's is 100 ms.
//
// Unless QT_QPA_PLATFORM says otherwise, it runs on Qt's offscreen platform with one 1920 x 1080
// screen, from a configuration file written for the run.

#include "content/LetterCatalogue.h"
#include "content/WindowLayout.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/WindowTestSupport.h"
#include "ui/ControlNames.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string_view>
#include <vector>

namespace lember {
namespace {

enum Cards : int { kFresh = 0, kEveryCardSeen = 1 };

// Counts the paints of the window's client area, to show the repaint is part of each figure.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* watched) { watched->installEventFilter(this); }
    long paints = 0;
    double cpu = 0;

    // Handles events until the client area has been painted once more than `before`; false when
    // it is not within a second.
    bool waitForPaint(long before) const {
        QElapsedTimer waited;
        waited.start();
        QCoreApplication::sendPostedEvents();
        while (paints == before && waited.elapsed() < 1000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
        }
        return paints > before;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

class Window {
public:
    explicit Window(Cards cards) : form_(player_, [] { return 1'765'000'000U; }) {
        form_.show();
        if (!QTest::qWaitForWindowExposed(&form_)) {
            qFatal("the main window is not exposed");
        }
        test::clickAsUser(form_.findChild<QWidget*>(controlName::learningModeButton));
        if (cards == kEveryCardSeen) {
            for (LetterNumber n = 1; n <= kLetterCount; ++n) {
                test::clickAsUser(form_.findChild<QWidget*>(controlName::letterButton(n)));
                settle();
            }
        }
        settle();
        menuHeight_ = form_.menuBar()->height();
    }

    MainWindow& form() { return form_; }
    int menuHeight() const { return menuHeight_; }

    // Delivers what the change posted, the repaint included.
    static void settle() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    void pressF11() { QTest::keyClick(form_.windowHandle(), Qt::Key_F11); }

private:
    test::RecordingSoundPlayer player_;
    MainWindow form_;
    int menuHeight_ = 0;
};

using Clock = std::chrono::steady_clock;

// The process's CPU time so far: on a machine shared with other work it shows what a change costs
// apart from the waiting for a processor.
double cpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

void report(benchmark::State& state, long paints, double cpu, double scale) {
    state.counters["paints_per_change"] =
        benchmark::Counter(double(paints), benchmark::Counter::kAvgIterations);
    state.counters["cpu_ms_per_change"] =
        benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["scale"] = scale;
    state.SetLabel(state.range(0) == kFresh ? "fresh window" : "every card seen");
}

// One F11 into fullscreen, until the fullscreen window has repainted.
struct Entry {
    bool done = false; // fullscreen and repainted
    Clock::duration wall{};
    double cpuMs = 0;
    long paints = 0;
};

Entry timeEntry(Window& window, const PaintCounter& counter) {
    Entry entry;
    const long before = counter.paints;
    const double cpuStart = cpuMilliseconds();
    const Clock::time_point start = Clock::now();
    window.pressF11();
    const bool painted = counter.waitForPaint(before);
    entry.wall = Clock::now() - start;
    entry.cpuMs = cpuMilliseconds() - cpuStart;
    entry.done = painted && window.form().isFullScreen();
    entry.paints = counter.paints - before;
    return entry;
}

// F11 on the designed window, until the fullscreen window has repainted; leaving is untimed.
void enterFullScreen(benchmark::State& state) {
    Window window(static_cast<Cards>(state.range(0)));
    PaintCounter counter(window.form().centralWidget());
    double scale = 1;
    long paints = 0;
    double cpu = 0;
    for (auto _ : state) {
        const Entry entry = timeEntry(window, counter);
        cpu += entry.cpuMs;
        if (!entry.done) {
            state.SkipWithError("the window did not go fullscreen and repaint");
            break;
        }
        paints += entry.paints;
        scale = window.form().drawingScale();
        state.SetIterationTime(std::chrono::duration<double>(entry.wall).count());
        const long restoring = counter.paints;
        window.pressF11();
        counter.waitForPaint(restoring);
        Window::settle();
    }
    report(state, paints, cpu, scale);
}

// F11 on a window that has never been scaled, until the fullscreen window has repainted: what a
// first entry costs. Each change has a window of its own; Qt's process-wide caches (glyphs, fonts)
// stay warm from one window to the next, as they would after the first in a real run. Every text
// and picture is drawn at the new size for the first time.
void firstEntryIntoFullScreen(benchmark::State& state) {
    double scale = 1;
    long paints = 0;
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<Window>(static_cast<Cards>(state.range(0)));
        PaintCounter counter(window->form().centralWidget());
        state.ResumeTiming();
        const Entry entry = timeEntry(*window, counter);
        cpu += entry.cpuMs;
        if (!entry.done) {
            state.SkipWithError("the window did not go fullscreen and repaint");
            break;
        }
        paints += entry.paints;
        scale = window->form().drawingScale();
        state.SetIterationTime(std::chrono::duration<double>(entry.wall).count());
        state.PauseTiming();
        window.reset();
        Window::settle();
        state.ResumeTiming();
    }
    report(state, paints, cpu, scale);
}

// F11 on the fullscreen window, until the designed window has repainted.
void leaveFullScreen(benchmark::State& state) {
    Window window(static_cast<Cards>(state.range(0)));
    PaintCounter counter(window.form().centralWidget());
    long paints = 0;
    double cpu = 0;
    for (auto _ : state) {
        const long entering = counter.paints;
        window.pressF11();
        counter.waitForPaint(entering);
        Window::settle();
        const long before = counter.paints;
        const double cpuStart = cpuMilliseconds();
        const Clock::time_point start = Clock::now();
        window.pressF11();
        const bool painted = counter.waitForPaint(before);
        cpu += cpuMilliseconds() - cpuStart;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!painted || window.form().isFullScreen()) {
            state.SkipWithError("the window did not leave fullscreen and repaint");
            break;
        }
        paints += counter.paints - before;
    }
    report(state, paints, cpu, window.form().drawingScale());
}

// A resize by hand from the designed size to the whole screen, until repainted.
void resizeToScreen(benchmark::State& state) {
    Window window(static_cast<Cards>(state.range(0)));
    PaintCounter counter(window.form().centralWidget());
    const QSize screen = window.form().screen()->geometry().size();
    const QSize designed(kMainClientSize.width, kMainClientSize.height + window.menuHeight());
    double scale = 1;
    long paints = 0;
    double cpu = 0;
    for (auto _ : state) {
        const long before = counter.paints;
        const double cpuStart = cpuMilliseconds();
        const Clock::time_point start = Clock::now();
        window.form().resize(screen);
        const bool painted = counter.waitForPaint(before);
        cpu += cpuMilliseconds() - cpuStart;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!painted) {
            state.SkipWithError("the window did not repaint");
            break;
        }
        paints += counter.paints - before;
        scale = window.form().drawingScale();
        const long restoring = counter.paints;
        window.form().resize(designed);
        counter.waitForPaint(restoring);
        Window::settle();
    }
    report(state, paints, cpu, scale);
}

void bothWindows(benchmark::internal::Benchmark* b) {
    b->Arg(kFresh)
        ->Arg(kEveryCardSeen)
        ->ArgName("cards")
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK(enterFullScreen)->Apply(bothWindows);
BENCHMARK(firstEntryIntoFullScreen)->Apply(bothWindows);
BENCHMARK(leaveFullScreen)->Apply(bothWindows);
BENCHMARK(resizeToScreen)->Apply(bothWindows);

// The process's very first F11, with nothing of the larger size drawn before in the process: no
// glyphs, no scaled pictures. This is what the user's first F11 costs. Printed as one line of
// wall and CPU milliseconds.
int measureFirstEntryOfTheProcess() {
    Window window(kFresh);
    PaintCounter counter(window.form().centralWidget());
    const Entry entry = timeEntry(window, counter);
    if (!entry.done) {
        std::fprintf(stderr, "the window did not go fullscreen and repaint\n");
        return 1;
    }
    std::printf("%.2f %.2f\n", std::chrono::duration<double, std::milli>(entry.wall).count(),
                entry.cpuMs);
    return 0;
}

// Starts this program `starts` times to measure one first entry each, and prints their spread.
void printFirstEntriesOfFreshProcesses(const QString& self, int starts) {
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < starts; ++i) {
        QProcess process;
        process.start(self, {QStringLiteral("--first-entry-of-the-process")});
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            std::printf("the first entry of a fresh process failed\n");
            return;
        }
        const QList<QByteArray> figures = process.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() == 2) {
            wall.push_back(figures[0].toDouble());
            cpu.push_back(figures[1].toDouble());
        }
    }
    if (wall.empty()) {
        return;
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("The first F11 of a fresh process, %zu processes: %.1f ms median (%.1f, %.1f), CPU "
                "%.1f ms median; target 100 ms: %s\n",
                wall.size(), wall[wall.size() / 2], wall.front(), wall.back(), cpu[cpu.size() / 2],
                wall[wall.size() / 2] <= 100 ? "met" : "MISSED");
}

} // namespace
} // namespace lember

int main(int argc, char** argv) {
    const bool firstEntryOnly =
        argc > 1 && std::string_view(argv[1]) == "--first-entry-of-the-process";
    QTemporaryFile screens;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        if (!screens.open()) {
            std::fprintf(stderr, "cannot write the screen configuration\n");
            return 1;
        }
        screens.write(R"({"screens": [{"name": "projector", "x": 0, "y": 0, "width": 1920,)"
                      R"( "height": 1080, "dpi": 96, "dpr": 1}]})");
        screens.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    }
    QApplication application(argc, argv);
    lember::test::silenceOffscreenSizeHintWarnings();
    lember::test::prepareProgramResources();
    if (firstEntryOnly) {
        return lember::measureFirstEntryOfTheProcess();
    }
    std::printf("screen %dx%d\n", QGuiApplication::primaryScreen()->geometry().width(),
                QGuiApplication::primaryScreen()->geometry().height());
    lember::printFirstEntriesOfFreshProcesses(QCoreApplication::applicationFilePath(), 5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
