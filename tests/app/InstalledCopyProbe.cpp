// Started from an installed copy's bin/ folder, with a working directory that holds no sounds:
// runs the application's own start-up and checks that the windows' fonts and every sound file
// were found in the copy's own data folder, and that the copy's sound module gives a device.
// Prints what is missing; exits 1 if anything is.

#include "app/LemberApplication.h"
#include "assets/DataFolder.h"
#include "content/LetterCatalogue.h"
#include "content/SoundFiles.h"
#include "sound/ModuleOutputDevice.h"
#include "sound/SoundLookup.h"
#include "sound/WaveFile.h"
#include "ui/ControlNames.h"
#include "ui/DesignedFonts.h"
#include "ui/MainWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <cstdio>
#include <filesystem>

using namespace lember;

namespace {

int failures = 0;

void expect(bool ok, const QString& what) {
    if (!ok) {
        ++failures;
        std::fprintf(stderr, "missing: %s\n", qPrintable(what));
    }
}

void expectFamily(const MainWindow& window, const QString& label, const char* family) {
    const auto* text = window.findChild<QLabel*>(label);
    const QString resolved = text ? QFontInfo(text->font()).family() : QString();
    expect(resolved == family, QString("%1 in %2 (got %3)").arg(QString(family), label, resolved));
}

void expectSoundInDataFolder(const std::string& name) {
    const std::filesystem::path folder =
        std::filesystem::canonical(programSoundFolder().toStdString());
    // The folders the program looks in: the working directory, then its own sound folder.
    const SoundFolders folders{{".", programSoundFolder().toStdString()}};
    const auto found = readSoundFile(name, PinnedFolders(folders), kMaxWaveFileBytes);
    const bool inFolder =
        found && found->bytes && std::filesystem::canonical(found->place) == folder;
    expect(inFolder, QString::fromStdString("sound " + name));
}

} // namespace

int main(int argc, char** argv) {
    LemberApplication application(argc, argv);
    const QString dataFolder = programDataFolder();
    expect(QFileInfo(dataFolder).isDir(), "data folder " + dataFolder);
    expect(!QFileInfo::exists(QDir::current().filePath("1z1.wav")),
           "a working directory without sounds");

    application.createWindows();
    MainWindow& window = *application.mainWindow();
    window.card(1); // made when first shown, and here to read its word
    expectFamily(window, controlName::cardText(findCard(1)->word),
                 kSerifFontFamily);                                     // a card's word
    expectFamily(window, controlName::rightCaption, kSansFontFamily);   // a score caption
    expectFamily(window, controlName::titleWords[0], kSerifFontFamily); // the title

    for (const std::string& name : soundFileNames()) {
        expectSoundInDataFolder(name);
    }

    // The test runs SDL on its silent driver.
    ModuleOutputDevice device(programSoundModule().toStdString(), [](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
    });
    const auto opened = device.open([](float*, OutputDevice::Frames) {});
    expect(opened && opened->driver == "dummy", "sound device from " + programSoundModule());
    if (opened) {
        device.close();
    }
    return failures == 0 ? 0 : 1;
}
