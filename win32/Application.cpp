#include "win32/Application.h"

#include "sound/UserFolders.h"
#include "sound/WaveInDevice.h"
#include "sound/WaveOutSoundPlayer.h"
#include "trainer/DeferredSoundPlayer.h"
#include "win32/AboutDialog.h"
#include "win32/DataFolder.h"
#include "win32/DesignedFonts.h"
#include "win32/ErrorBox.h"
#include "win32/Handles.h"
#include "win32/MainWindow.h"
#include "win32/NewerFunctions.h"
#include "win32/Pictures.h"
#include "win32/StudioWindow.h"

#include <commctrl.h>

namespace lember::win32 {

namespace {

int runMessageLoop(MainWindow& mainWindow, const std::unique_ptr<StudioWindow>& studio) {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (studio && studio->translateKey(message)) {
            continue;
        }
        if (mainWindow.translateShortcut(message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

} // namespace

int Application::run(int showCommand) {
    return guarded<int>(nullptr, 0, [&] {
        const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);

        // Owned here in the order they are needed; the windows go before what they draw and
        // play with.
        DesignedFonts fonts(programFontFolder());
        Pictures pictures(instance_);
        // The sounds are looked for in the working directory first, then in the chosen voice,
        // then beside the executable.
        // The player and its output device come once the first frame is out (or for the first
        // sound), since the frame needs neither: opening the device loads the system's audio
        // libraries, which would otherwise compete with the window's own start.
        ClipPlayer* clipPlayer = nullptr; // the real player, once it is open
        DeferredSoundPlayer player([&clipPlayer] {
            auto opened = std::make_unique<WaveOutSoundPlayer>(
                soundFoldersWithVoice(programSoundFolder(), userFolders()));
            clipPlayer = opened.get();
            return opened;
        });
        MainWindow mainWindow(instance_, player, fonts, pictures);
        AboutDialog aboutDialog(instance_, fonts, pictures);
        aboutDialog.setUserFolders(userFolders());
        mainWindow.setAboutDialog(&aboutDialog);
        // The studio is made when first opened, and plays through the trainer's own player.
        std::unique_ptr<StudioWindow> studio;
        mainWindow.setStudioOpener([&] {
            if (!studio) {
                player.open();
                studio = std::make_unique<StudioWindow>(
                    instance_, mainWindow.handle(), fonts, *clipPlayer, programSoundFolder(),
                    userFolders(), std::make_unique<WaveInDevice>());
            }
            studio->show();
        });
        mainWindow.show(showCommand); // paints the first frame before it returns
        // For whoever reads the debug output: which of the newer functions this system gave.
        OutputDebugStringW(newerFunctions().description().c_str());
        player.open();
        const int exitCode = runMessageLoop(mainWindow, studio);
        studio.reset(); // before the player it plays through
        return exitCode;
    });
}

} // namespace lember::win32
