#pragma once

// The recording studio on Windows: the Win32 face of RecordingStudio (sound/RecordingStudio.h),
// the same controls as the Qt studio, with standard controls whose texts name them for a screen
// reader. The 62 sounds in a list with where each comes from; the chosen one's letter large, its
// model, record and stop, the take's waveform and level, listen, keep (which moves on) and again;
// the done count, the take's warnings and one line for what the last action said. Above them the
// voices: new, rename, remove, speak with this voice, export to a .zip, import from a .zip or a
// folder; below them one sound from a file.
//
// It is made when the person first opens it from the main window's menu, so that the trainer's
// start makes none of it, and is hidden rather than destroyed when closed. Space records and
// stops, Enter keeps the take and goes on, the arrows move through the sounds, wherever the
// focus is in the window (a text field aside).

#include "sound/ClipPlayer.h"
#include "sound/RecordingStudio.h"
#include "sound/TakeRecorder.h"
#include "sound/UserFolders.h"
#include "sound/VoiceShelf.h"
#include "win32/DesignedFonts.h"
#include "win32/Handles.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace lember::win32 {

class StudioWindow {
public:
    // Plays models and takes through `player` and makes it speak with the voice chosen here; finds
    // the program's own sounds in `ownSounds` and the voices and settings where `user` says. The
    // window is created hidden, owned by `owner`.
    StudioWindow(HINSTANCE instance, HWND owner, DesignedFonts& fonts, ClipPlayer& player,
                 std::filesystem::path ownSounds, UserFolders user,
                 std::unique_ptr<InputDevice> microphone);
    ~StudioWindow();
    StudioWindow(const StudioWindow&) = delete;
    StudioWindow& operator=(const StudioWindow&) = delete;

    HWND handle() const { return window_.get(); }
    void show();
    // Carries out the studio's keys for a message the message loop took; true when it was one of
    // them and needs no further dispatch.
    bool translateKey(MSG& message);

private:
    template <typename Owner>
    friend LRESULT CALLBACK ownedWindowProcedure(HWND, UINT, WPARAM, LPARAM);
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    void onCommand(int id, int notification);
    void onTimer();
    void onDrawWave(const DRAWITEMSTRUCT& item);

    void chooseVoice(const std::optional<std::string>& voice);
    void newVoice();
    void renameVoice();
    void removeVoice();
    void speakWithVoice();
    void exportVoice();
    void importVoice();
    void importSound();
    void playModel();
    void recordOrStop();
    void stopRecording();
    void listen();
    void keep();
    void again();
    void moveTo(std::size_t row);

    // Brings every control up to date with the studio.
    void refresh();
    void refreshVoices();
    void refreshSounds();
    void refreshTake();
    void say(const std::string& sentence);

    HINSTANCE instance_;
    HWND owner_;
    DesignedFonts& fonts_;
    ClipPlayer& player_;
    std::filesystem::path ownSounds_;
    UserFolders user_;
    VoiceShelf shelf_;
    TakeRecorder recorder_;
    std::optional<RecordingStudio> studio_;
    // The take being recorded, as far as it has come, for its waveform.
    std::vector<float> live_;
    int liveChannels_ = 1;

    UniqueWindow window_;
    HFONT font_ = nullptr;
    UniqueFont letterFont_;
    struct Controls {
        HWND sounds, voices, speak, newVoice, rename, remove, exportVoice, importVoice;
        HWND card, letter, done, message, microphones, model, record, listen, keep, again;
        HWND wave, level, warnings, importSound, close;
    } controls_{};
};

} // namespace lember::win32
