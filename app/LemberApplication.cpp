#include "app/LemberApplication.h"

#include "assets/Assets.h"
#include "assets/DataFolder.h"
#include "content/Program.h"
#include "sound/ClipPlayer.h"
#include "sound/ModuleInputDevice.h"
#include "sound/ModuleOutputDevice.h"
#include "sound/SndfileDecoder.h"
#include "sound/UserFolders.h"
#include "trainer/DeferredSoundPlayer.h"
#include "ui/AboutDialog.h"
#include "ui/DesignedFonts.h"
#include "ui/LazyIconStyle.h"
#include "ui/MainWindow.h"
#include "ui/StudioWindow.h"
#include "ui/ToolkitTexts.h"

#include <QIcon>
#include <QMessageBox>
#include <QTimer>

namespace lember {

// What the studio asks of the program: the trainer's player for its model and its takes, the
// trainer's search order renewed when the voice changes, and the sound module's microphone.
class ProgramStudio final : public StudioHost {
public:
    explicit ProgramStudio(LemberApplication& application) : application_(application) {}

    void playOwnSound(const std::string& fileName) override {
        if (ClipPlayer* player = openPlayer()) {
            player->playFrom(fileName, SoundFolders{{programSoundFolder().toStdString()}});
        }
    }
    void playTake(const WaveClip& take) override {
        if (ClipPlayer* player = openPlayer()) {
            player->playClip(take);
        }
    }
    // A player not yet open reads the settings when it opens.
    void chosenVoiceChanged() override {
        if (ClipPlayer* player = application_.clipPlayer_) {
            player->setFolders(programSoundFolders());
        }
    }
    // From the same sound module as the output, loaded at the first recording.
    std::unique_ptr<InputDevice> makeMicrophone() override {
        return std::make_unique<ModuleInputDevice>(programSoundModule().toStdString());
    }
    SoundDecoder* soundDecoder() override { return &decoder_; }

    static SoundFolders programSoundFolders() {
        return soundFoldersWithVoice(programSoundFolder().toStdString(), userFolders());
    }

private:
    ClipPlayer* openPlayer() {
        if (application_.player_) {
            application_.player_->open();
        }
        return application_.clipPlayer_;
    }

    LemberApplication& application_;
    SndfileDecoder decoder_;
};

void showErrorBox(const QString& message) {
    QMessageBox::critical(nullptr, program::kName, message);
}

QString exceptionMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return {};
    }
}

ProgramNameOnly::ProgramNameOnly(int argc, char** argv)
    : nameCount_(argc > 0 && argv != nullptr && argv[0] != nullptr ? 1 : 0), name_{nameCount_ > 0
                                                                                       ? argv[0]
                                                                                       : nullptr,
                                                                                   nullptr} {}

LemberApplication::LemberApplication(int argc, char** argv)
    : ProgramNameOnly(argc, argv), QApplication(nameCount_, name_.data()) {
    setApplicationName(program::kExecutable);
    setDesktopFileName(program::kId);
    // The program's own look, whatever style the desktop asks for (QT_STYLE_OVERRIDE, a platform
    // theme): Fusion draws every control from the program's palette alone, where a desktop's
    // style may draw in colours of its own (Adwaita-Dark's buttons are dark grey on any palette,
    // under the program's navy captions). Built into Qt, it also loads no style plugin at start.
    // LazyIconStyle keeps the image plugins off the way to the first frame.
    setStyle(new LazyIconStyle(QStringLiteral("Fusion")));
    installTranslator(new ToolkitTexts(this));
}

LemberApplication::~LemberApplication() {
    mainWindow_.reset();
    studio_.reset();
    player_.reset();
}

namespace {

// What the learner does before asking for a sound; the toolkit's own events are left out.
bool isLearnerInput(const QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
    case QEvent::Wheel:
        return event.spontaneous();
    default:
        return false;
    }
}

} // namespace

bool LemberApplication::notify(QObject* receiver, QEvent* event) {
    // A click is heard at its release and a pointer moves before it presses, so a device opened
    // at the first of these is ready before the first sound is asked for.
    if (player_ && isLearnerInput(*event)) {
        player_->expectSound();
    }
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        show(std::current_exception());
        return false;
    }
}

int LemberApplication::run() {
    return runGuarded([this] {
        createWindows();
        exec();
        return 0;
    });
}

int LemberApplication::runGuarded(const std::function<int()>& steps) {
    try {
        return steps();
    } catch (...) {
        show(std::current_exception());
        return 0;
    }
}

void LemberApplication::createWindows() {
    initAssets();
    loadProgramFonts(programFontFolder());

    // The windows go before the player they play through.
    aboutDialog_ = nullptr;
    studioWindow_ = nullptr;
    mainWindow_.reset();
    clipPlayer_ = nullptr;
    player_.reset();
    // The device comes from the sound module, which the player's thread loads as it opens it.
    // The sounds are looked for in the working directory, then in the chosen voice, then in the
    // program's own folder; the settings that choose the voice are read only then.
    player_ = std::make_unique<DeferredSoundPlayer>([this] {
        auto player = std::make_unique<ClipPlayer>(
            std::make_unique<ModuleOutputDevice>(programSoundModule().toStdString()),
            ProgramStudio::programSoundFolders());
        clipPlayer_ = player.get();
        return player;
    });
    mainWindow_ = std::make_unique<MainWindow>(*player_);
    // A dialog of the main window: it stays above it, takes no taskbar entry of its own and is
    // destroyed with it.
    aboutDialog_ = new AboutDialog(mainWindow_.get());
    mainWindow_->setAboutDialog(aboutDialog_);
    aboutDialog_->setVoiceInUse([] { return voiceInUseText(userFolders()); });
    mainWindow_->setStudioOpener([this] { openStudio(); });
    mainWindow_->centralWidget()->installEventFilter(this);
    mainWindow_->show();
}

void LemberApplication::openStudio() {
    if (!mainWindow_) {
        return;
    }
    if (studioWindow_ == nullptr) {
        if (!studio_) {
            studio_ = std::make_unique<ProgramStudio>(*this);
        }
        studioWindow_ = new StudioWindow(*studio_, userFolders(), mainWindow_.get());
    }
    studioWindow_->show();
    studioWindow_->raise();
    studioWindow_->activateWindow();
}

bool LemberApplication::soundDeviceOpen() const {
    return player_ != nullptr && player_->isOpen();
}

// The window's first paint: the windows' icon, which that frame does not need, comes as soon as the
// frame is out. Nothing is drawn ahead for fullscreen: its first entry draws everything at the new
// size in well under a tenth of a second, and a drawing kept for it would cost every user its
// memory for the whole run.
bool LemberApplication::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && mainWindow_ && watched == mainWindow_->centralWidget()) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, [] { setWindowIcon(QIcon(":/icons/lember.png")); });
    }
    return QApplication::eventFilter(watched, event);
}

void LemberApplication::show(const std::exception_ptr& error) const {
    if (display_) {
        display_(exceptionMessage(error));
    }
}

} // namespace lember
