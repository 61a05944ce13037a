// Writes the screenshots in docs/screenshots: the main window at start, in learning mode, asking a
// quiz question and with the answer revealed, plus the About box. Runs the real windows on Qt's
// offscreen platform with a fixed clock, so the same quiz letter comes up every time.
//   QT_QPA_PLATFORM=offscreen WindowScreenshots <output folder>
// Given a file name after the folder, it writes only the window in learning mode, fullscreen when
// the name starts with "fullscreen", into that file: the screen's size and the scale factor come
// from the environment (the offscreen platform's configuration file, QT_SCALE_FACTOR).
//   WindowScreenshots <output folder> fullscreen-learning-mode.png

#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/WindowTestSupport.h"
#include "ui/AboutDialog.h"
#include "ui/ControlNames.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <cstdio>

using namespace lember;
using namespace lember::test;

namespace {

constexpr std::uint32_t kQuizSecond = 1'765'000'000;

bool save(QWidget& window, const QDir& folder, const char* name) {
    const QString file = folder.filePath(name);
    const bool saved = window.grab().save(file);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(file));
    return saved;
}

LetterNumber shownCard(const MainWindow& window) {
    for (LetterNumber n = 1; n <= kLetterCount; ++n) {
        if (cardShown(window, n)) {
            return n;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: WindowScreenshots <output folder> [<file name>]\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    prepareProgramResources();

    RecordingSoundPlayer player;
    MainWindow window(player, [] { return kQuizSecond; });
    if (argc == 3) {
        const QByteArray name(argv[2]);
        if (name.startsWith("fullscreen")) {
            window.showFullScreen();
        } else {
            window.show();
        }
        if (!QTest::qWaitForWindowExposed(&window)) {
            return 1;
        }
        QApplication::processEvents();
        clickAsUser(window.findChild<QPushButton*>(controlName::learningModeButton));
        clickAsUser(window.findChild<QPushButton*>(controlName::letterButton(23)));
        return save(window, folder, name.constData()) ? 0 : 1;
    }
    window.show();
    QApplication::processEvents();
    bool saved = save(window, folder, "start.png");

    clickAsUser(window.findChild<QPushButton*>(controlName::learningModeButton));
    clickAsUser(window.findChild<QPushButton*>(controlName::letterButton(23)));
    saved &= save(window, folder, "learning-mode.png");

    clickAsUser(window.findChild<QPushButton*>(controlName::testModeButton));
    saved &= save(window, folder, "quiz-question.png");

    clickAsUser(window.findChild<QPushButton*>(controlName::letterButton(shownCard(window))));
    saved &= save(window, folder, "quiz-answer.png");

    AboutDialog about;
    about.show();
    QApplication::processEvents();
    saved &= save(about, folder, "about-box.png");
    return saved ? 0 : 1;
}
