// Started from an installed copy's bin/ folder, with a working directory that holds no sounds:
// runs the application's own start-up and checks that the windows' fonts and every sound file
// were found in the copy's own data folder. Prints what is missing; exits 1 if anything is.

#include "app/LemberApplication.h"
#include "content/LetterCatalogue.h"
#include "sound/SoundLookup.h"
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

void Expect(bool ok, const QString& what) {
    if (!ok) {
        ++failures;
        std::fprintf(stderr, "missing: %s\n", qPrintable(what));
    }
}

void ExpectFamily(const MainWindow& window, const char* label, const char* family) {
    const auto* text = window.findChild<QLabel*>(label);
    const QString resolved = text ? QFontInfo(text->font()).family() : QString();
    Expect(resolved == family, QString("%1 in %2 (got %3)").arg(family, label, resolved));
}

void ExpectSoundInDataFolder(const std::string& name) {
    const std::filesystem::path folder =
        std::filesystem::canonical((ProgramDataDirectory() + "/sounds").toStdString());
    const auto found = FindSoundFile(name, DefaultSoundFolders());
    const bool inFolder = found && std::filesystem::canonical(*found).parent_path() == folder;
    Expect(inFolder, QString::fromStdString("sound " + name));
}

} // namespace

int main(int argc, char** argv) {
    LemberApplication application(argc, argv);
    const QString dataFolder = ProgramDataDirectory();
    Expect(QFileInfo(dataFolder).isDir(), "data folder " + dataFolder);
    Expect(!QFileInfo::exists(QDir::current().filePath("1z1.wav")),
           "a working directory without sounds");

    application.CreateWindows();
    const MainWindow& window = *application.mainWindow();
    ExpectFamily(window, "Label3", kSerifFontFamily);   // a card's word
    ExpectFamily(window, "Label135", kSansFontFamily);  // a score caption
    ExpectFamily(window, "Label123", kSerifFontFamily); // the title

    for (LetterNumber n = 1; n <= kLetterCount; ++n) {
        ExpectSoundInDataFolder(SoundFileName(n));
    }
    ExpectSoundInDataFolder(std::string(kRightCueFile));
    ExpectSoundInDataFolder(std::string(kWrongCueFile));
    return failures == 0 ? 0 : 1;
}
