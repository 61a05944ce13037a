#include "LemberApplication.h"

#include "ABOUT.h"
#include "Assets.h"
#include "DeferredSoundPlayer.h"
#include "DesignedFonts.h"
#include "SdlSoundPlayer.h"
#include "Unit7.h"

#include <QIcon>
#include <QMessageBox>
#include <QTimer>

namespace lember {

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

    // The windows go before the player they play through.
    aboutBox_.reset();
    form7_.reset();
    player_.reset();
    player_ =
        std::make_unique<DeferredSoundPlayer>([] { return std::make_unique<SdlSoundPlayer>(); });
    form7_ = std::make_unique<TForm7>(*player_);
    // A dialog of the main window: it stays above it and takes no taskbar entry of its own. The
    // application still owns it and destroys it before the main window.
    aboutBox_ = std::make_unique<TAboutBox>(form7_.get());
    form7_->SetAboutBox(aboutBox_.get());
    form7_->centralWidget()->installEventFilter(this);
    form7_->show();
}

bool LemberApplication::SoundDeviceOpen() const {
    return player_ != nullptr && player_->IsOpen();
}

// The window's first paint: what that frame does not need, the sound device and the windows' icon,
// comes as soon as the frame is out.
bool LemberApplication::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && form7_ && watched == form7_->centralWidget()) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            setWindowIcon(QIcon(":/icons/lember.png"));
            if (player_) {
                player_->Open();
            }
        });
    }
    return QApplication::eventFilter(watched, event);
}

void LemberApplication::Show(std::exception_ptr error) const {
    if (display_) {
        display_(ExceptionMessage(error));
    }
}

} // namespace lember
