// Writes the screenshots in docs/screenshots: the main window at start, in learning mode, asking a
// quiz question and with the answer revealed, plus the About box. Runs the real windows on Qt's
// offscreen platform with a fixed clock, so the same quiz letter comes up every time.
//   QT_QPA_PLATFORM=offscreen WindowScreenshots <output folder>
// Given a file name after the folder, it writes only the window in learning mode, fullscreen when
// the name starts with "fullscreen", into that file: the screen's size and the scale factor come
// from the environment (the offscreen platform's configuration file, QT_SCALE_FACTOR).
//   WindowScreenshots <output folder> fullscreen-learning-mode.png
// Named studio.png, it writes the recording studio instead: a voice with a few sounds kept, and
// a take of letter 23 on offer.
//   WindowScreenshots <output folder> studio.png

#include "sound/WaveWriter.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/WindowTestSupport.h"
#include "ui/AboutDialog.h"
#include "ui/ControlNames.h"
#include "ui/MainWindow.h"
#include "ui/StudioWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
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

class SilentStudioHost final : public StudioHost {
public:
    void playOwnSound(const std::string& /*fileName*/) override {}
    void playTake(const WaveClip& /*take*/) override {}
    void chosenVoiceChanged() override {}
    std::unique_ptr<InputDevice> makeMicrophone() override { return nullptr; }
};

// A letter said between two stretches of room noise, rising and falling.
WaveClip sampleTake(double seconds) {
    constexpr int kRate = 22050;
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    WaveClip take{kRate, 1, std::vector<float>(frames, 0.0005f)};
    for (std::size_t i = frames / 4; i < frames * 3 / 4; ++i) {
        const double t = static_cast<double>(i - frames / 4) / static_cast<double>(frames / 2);
        const double envelope = std::sin(t * 3.14159265);
        take.samples[i] += static_cast<float>(0.3 * envelope * std::sin(i * 0.07) *
                                              (0.6 + 0.4 * std::sin(i * 0.0031)));
    }
    return take;
}

bool saveStudio(const QDir& folder) {
    const QTemporaryDir home;
    const UserFolders folders{(home.path() + "/voices").toStdString(),
                              (home.path() + "/settings").toStdString()};
    VoiceShelf shelf(folders.voices);
    shelf.create("Бабушка Фатимат", {"Фатимат Кушхова", "Баксан", "2026", "CC BY 4.0", {}});
    const auto& names = soundFileNames();
    for (std::size_t i = 0; i < 22; ++i) {
        shelf.keep("Бабушка Фатимат", names[i], processTake(sampleTake(0.8)).clip,
                   i == 5 ? SoundSource::Imported : SoundSource::Recorded);
    }
    writeChosenVoice(folders.settings, "Бабушка Фатимат");
    SilentStudioHost host;
    StudioWindow studio(host, folders);
    studio.resize(900, 620);
    studio.show();
    if (!QTest::qWaitForWindowExposed(&studio)) {
        return false;
    }
    studio.findChild<QListWidget*>(controlName::studioSounds)->setCurrentRow(22);
    const QString take = home.filePath("take.wav");
    QFile file(take);
    const std::vector<std::uint8_t> bytes = encodeWave16(sampleTake(1.2));
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    file.close();
    studio.offerSoundFile(take);
    QApplication::processEvents();
    return save(studio, folder, "studio.png");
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
    if (argc == 3 && QByteArray(argv[2]) == "studio.png") {
        return saveStudio(folder) ? 0 : 1;
    }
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
