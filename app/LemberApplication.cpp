#include "LemberApplication.h"

#include "ABOUT.h"
#include "Assets.h"
#include "DesignedFonts.h"
#include "Unit7.h"

#include <QIcon>
#include <QMessageBox>

#ifdef LEMBER_HAVE_SDL_SOUND
#include "SdlSoundPlayer.h"
#endif

namespace lember {

namespace {

#ifndef LEMBER_HAVE_SDL_SOUND
class SilentPlayer final : public SoundPlayer {
public:
    void Play(const std::string&, PlayMode) override {}
};
#endif

std::unique_ptr<SoundPlayer> CreateSoundPlayer() {
#ifdef LEMBER_HAVE_SDL_SOUND
    return std::make_unique<SdlSoundPlayer>();
#else
    return std::make_unique<SilentPlayer>();
#endif
}

} // namespace

void ShowErrorBox(const QString& message) {
    QMessageBox::critical(nullptr, kApplicationTitle, message);
}

QString ExceptionMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return {};
    }
}

LemberApplication::LemberApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("lember");
    setDesktopFileName(LEMBER_APP_ID);
}

LemberApplication::~LemberApplication() {
    aboutBox_.reset();
    form7_.reset();
    player_.reset();
}

bool LemberApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Show(std::current_exception());
        return false;
    }
}

int LemberApplication::Run() {
    return RunGuarded([this] {
        CreateWindows();
        exec();
        return 0;
    });
}

int LemberApplication::RunGuarded(const std::function<int()>& steps) {
    try {
        return steps();
    } catch (...) {
        Show(std::current_exception());
        return 0;
    }
}

void LemberApplication::CreateWindows() {
    InitAssets();
    LoadProgramFonts(ProgramDataDirectory() + "/fonts");
    setWindowIcon(QIcon(":/icons/lember.png"));

    player_ = CreateSoundPlayer();
    form7_ = std::make_unique<TForm7>(*player_);
    aboutBox_ = std::make_unique<TAboutBox>();
    form7_->SetAboutBox(aboutBox_.get());
    form7_->show();
}

void LemberApplication::Show(std::exception_ptr error) const {
    if (display_) {
        display_(ExceptionMessage(error));
    }
}

} // namespace lember
