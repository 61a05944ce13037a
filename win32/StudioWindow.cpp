/*
 * Runs the studio window, where a voice is recorded sound by sound: a list of the chosen voice's
 * sounds, a drop-down of the voices on the shelf, buttons to manage voices, and controls to
 * record, hear, keep or redo a take. The constructor builds the window and its controls, then
 * picks a voice; chooseVoice replaces studio_ for that voice, and refresh rebuilds the voice,
 * sound and take controls from studio_, shelf_ and recorder_. A recording runs a 50 ms timer whose
 * ticks copy fresh samples into live_ and repaint the wave. Stopping kills the timer and offers
 * the take to studio_, where keep or again settle it. Renaming, removing or choosing the voice
 * spoken with also rewrites the settings and the player's sound folders.
 */
#include "win32/StudioWindow.h"

#include "content/StudioTexts.h"
#include "sound/AtomicFile.h"
#include "sound/SoundFileImport.h"
#include "sound/WideText.h"
#include "sound/ZipArchive.h"
#include "win32/Dpi.h"
#include "win32/ErrorBox.h"
#include "win32/OwnedWindow.h"
#include "win32/Painting.h"
#include "win32/StudioDialogs.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace lember::win32 {

namespace {

namespace fs = std::filesystem;

// Registered by the constructor and used to create the window under the same name.
constexpr wchar_t kWindowClass[] = L"LemberStudioWindow";
// No sizing border and no maximize box, so the client stays at the size the constructor sets.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// Design units at 96 DPI; the constructor scales them to the window's DPI and adds the frame
// around them.
constexpr Size kClientSize{800, 560};
// WM_TIMER messages with any other id are ignored by dispatch.
constexpr UINT_PTR kMeterTimerId = 1;
// Twenty reads of the meter and the live wave each second.
constexpr UINT kMeterIntervalMs = 50;
constexpr FontLook kControlFont{kTahoma, 13, false};
constexpr FontLook kLetterFont{kTahoma, 80, true};
// An archive is read whole before it is looked at; one larger than all it may unpack to is no
// voice.
constexpr std::size_t kMaxArchiveBytes = ZipLimits{}.maxTotalBytes;

// Ids run up from 100 in this order, so kWaveId is 116; static labels that need no id are created
// with -1.
enum ControlId : int {
    kSoundsId = 100,
    kVoicesId,
    kSpeakId,
    kNewVoiceId,
    kRenameId,
    kRemoveId,
    kExportId,
    kImportVoiceId,
    kMicrophonesId,
    kModelId,
    kRecordId,
    kListenId,
    kKeepId,
    kAgainId,
    kImportSoundId,
    kCloseId,
    kWaveId,
};

std::wstring controlText(HWND control) {
    // One extra character leaves room for the terminating null that GetWindowTextW writes.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    // Cut to the count actually copied, so no trailing nulls spoil the comparison in setText.
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Sets a control's text only when it changes, so that a timer's refresh does not flicker.
void setText(HWND control, const std::string& text) {
    const std::wstring wide = wideText(text);
    if (controlText(control) != wide) {
        SetWindowTextW(control, wide.c_str());
    }
}

std::string inQuotes(std::string_view text) {
    // Wraps a name in guillemets for the sentences shown in the message line.
    return "«" + std::string(text) + "»";
}

bool isTextField(HWND control) {
    wchar_t type[16] = {};
    // A class name longer than the buffer is cut short and so matches neither spelling.
    GetClassNameW(control, type, static_cast<int>(std::size(type)));
    return std::wstring_view(type) == L"Edit" || std::wstring_view(type) == L"EDIT";
}

bool isDropDown(HWND control) {
    wchar_t type[16] = {};
    GetClassNameW(control, type, static_cast<int>(std::size(type)));
    return std::wstring_view(type) == L"ComboBox" || std::wstring_view(type) == L"COMBOBOX";
}

} // namespace

// Order matters: the window must exist before its DPI is known, and the controls must exist before
// chooseVoice fills them.
StudioWindow::StudioWindow(HINSTANCE instance, HWND owner, DesignedFonts& fonts, ClipPlayer& player,
                           fs::path ownSounds, UserFolders user,
                           std::unique_ptr<InputDevice> microphone)
    : instance_(instance), owner_(owner), fonts_(fonts), player_(player),
      ownSounds_(std::move(ownSounds)), user_(std::move(user)), shelf_(user_.voices),
      recorder_(std::move(microphone)) {
    registerWindowClass(instance_, kWindowClass, &ownedWindowProcedure<StudioWindow>);
    // Created at 100 by 100 pixels and resized below once the window's DPI is known.
    HWND created =
        CreateWindowExW(0, kWindowClass, wideText(kStudioTexts.caption).c_str(), kWindowStyle,
                        CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, owner_, nullptr, instance_, this);
    if (created == nullptr) {
        throwLastError("CreateWindowExW(studio)");
    }
    const Dpi dpi = windowDpi(created);
    // The scaled client size plus the frame of this style gives the outer size to set.
    const SIZE frame = frameSize({dpi.px(kClientSize.width), dpi.px(kClientSize.height)},
                                 kWindowStyle, false, 0, dpi);
    SetWindowPos(created, nullptr, 0, 0, frame.cx, frame.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    createControls();
    // A chosen voice that is missing from the settings or gone from the shelf falls back to the
    // shelf's first voice; an empty shelf gives none, and chooseVoice then shows the noVoice
    // sentence.
    std::optional<std::string> chosen = readChosenVoice(user_.settings);
    if (!chosen || !shelf_.has(*chosen)) {
        const auto voices = shelf_.voices();
        chosen = voices.empty() ? std::nullopt : std::optional(voices.front());
    }
    chooseVoice(chosen);
}

// A take still running is stopped here, and the clip that stop returns is dropped.
StudioWindow::~StudioWindow() {
    if (recorder_.recording()) {
        recorder_.stop();
    }
}

void StudioWindow::show() {
    ShowWindow(window_.get(), SW_SHOW);
    SetForegroundWindow(window_.get());
    // Focus starts on the sound list, where the arrow keys move through the sounds.
    SetFocus(controls_.sounds);
}

void StudioWindow::createControls() {
    const Scale scale = windowDpi(window_.get()).scale();
    font_ = fonts_.font(kControlFont, scale);
    letterFont_ = fonts_.create(kLetterFont, scale);
    // Scales a design rectangle to pixels, gives list boxes a sunken edge, throws when creation
    // fails, and sets the given font or else the shared one.
    const auto make = [&](const wchar_t* type, std::string_view text, DWORD style, Rect area,
                          int id = -1, HFONT font = nullptr) {
        const RECT at = scale.rect(area);
        HWND control =
            CreateWindowExW(std::wstring_view(type) == L"LISTBOX" ? WS_EX_CLIENTEDGE : 0, type,
                            wideText(text).c_str(), WS_CHILD | WS_VISIBLE | style, at.left, at.top,
                            at.right - at.left, at.bottom - at.top, window_.get(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
        if (control == nullptr) {
            throwLastError("CreateWindowExW(studio control)");
        }
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font : font_), FALSE);
        return control;
    };
    const auto button = [&](std::string_view text, Rect area, int id) {
        // Every button is a tab stop, so IsDialogMessageW in translateKey can move between them.
        return make(L"BUTTON", text, WS_TABSTOP | BS_PUSHBUTTON, area, id);
    };
    const StudioTexts& t = kStudioTexts;
    // Each list and choice follows its label, which a screen reader takes as its name.
    make(L"STATIC", t.sounds, 0, {10, 8, 230, 16});
    controls_.sounds =
        make(L"LISTBOX", "", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY, {10, 26, 230, 524}, kSoundsId);
    make(L"STATIC", t.voice, 0, {250, 12, 55, 16});
    controls_.voices = make(L"COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                            {310, 8, 250, 240}, kVoicesId);
    controls_.speak = button(t.speakWithVoice, {570, 8, 220, 26}, kSpeakId);
    controls_.newVoice = button(t.newVoice, {250, 40, 130, 26}, kNewVoiceId);
    controls_.rename = button(t.renameVoice, {385, 40, 130, 26}, kRenameId);
    controls_.remove = button(t.removeVoice, {520, 40, 130, 26}, kRemoveId);
    controls_.exportVoice = button(t.exportVoice, {250, 70, 190, 26}, kExportId);
    controls_.importVoice = button(t.importVoice, {445, 70, 190, 26}, kImportVoiceId);
    // SS_NOPREFIX shows an ampersand in a name as itself rather than as an underline mark.
    controls_.card = make(L"STATIC", "", SS_NOPREFIX, {250, 102, 540, 16});
    controls_.letter =
        make(L"STATIC", "", SS_CENTER | SS_NOPREFIX, {250, 124, 200, 130}, -1, letterFont_.get());
    controls_.done = make(L"STATIC", "", SS_NOPREFIX, {460, 130, 330, 20});
    controls_.message = make(L"STATIC", "", SS_NOPREFIX, {460, 156, 330, 98});
    make(L"STATIC", t.microphone, 0, {250, 266, 80, 16});
    controls_.microphones = make(L"COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                                 {335, 262, 455, 200}, kMicrophonesId);
    controls_.model = button(t.model, {250, 296, 100, 28}, kModelId);
    controls_.record = button(t.record, {355, 296, 100, 28}, kRecordId);
    controls_.listen = button(t.listen, {460, 296, 110, 28}, kListenId);
    controls_.keep = button(t.keep, {575, 296, 105, 28}, kKeepId);
    controls_.again = button(t.again, {685, 296, 105, 28}, kAgainId);
    // Drawn by the window; its text names it.
    controls_.wave = make(L"STATIC", t.level, SS_OWNERDRAW, {250, 332, 540, 110}, kWaveId);
    controls_.level = make(L"STATIC", "", SS_NOPREFIX, {250, 446, 540, 16});
    controls_.warnings = make(L"STATIC", "", SS_NOPREFIX, {250, 466, 540, 52});
    controls_.importSound = button(t.importSound, {250, 524, 180, 26}, kImportSoundId);
    controls_.close = button(t.close, {690, 524, 100, 26}, kCloseId);

    // onCommand treats the first entry as the system's default microphone.
    const std::vector<std::string> microphones = recorder_.microphones();
    for (const std::string& name : microphones) {
        SendMessageW(controls_.microphones, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(wideText(name).c_str()));
    }
    // With no microphone the drop-down is disabled, and refreshVoices then keeps the record button
    // disabled too.
    if (microphones.empty()) {
        EnableWindow(controls_.microphones, FALSE);
        say(std::string(kStudioTexts.noMicrophone));
    } else {
        SendMessageW(controls_.microphones, CB_SETCURSEL, 0, 0);
    }
}

LRESULT StudioWindow::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // The low word carries the control id and the high word the notification code.
        onCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_TIMER:
        if (wParam == kMeterTimerId) {
            onTimer();
        }
        return 0;
    case WM_DRAWITEM:
        if (wParam == kWaveId) {
            // Only the wave control is drawn here; FALSE leaves any other owner-drawn item
            // undrawn.
            onDrawWave(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        return FALSE;
    case WM_CTLCOLORSTATIC:
        // Labels on the window's own ground.
        return DefWindowProcW(window_.get(), message, wParam, lParam);
    case WM_CLOSE:
        // Stopping first offers the running take to the studio before the window goes away.
        if (recorder_.recording()) {
            stopRecording();
        }
        // Closing only hides the window, so the studio, its recorder and the chosen voice live on
        // until the next show.
        ShowWindow(window_.get(), SW_HIDE);
        return 0;
    default:
        return DefWindowProcW(window_.get(), message, wParam, lParam);
    }
}

// Returns true when it has handled the message itself, or when IsDialogMessageW has. Only messages
// for this window or one of its children are considered.
bool StudioWindow::translateKey(MSG& message) {
    HWND window = window_.get();
    if (window == nullptr || (message.hwnd != window && !IsChild(window, message.hwnd))) {
        return false;
    }
    // In a text field every key keeps its usual meaning.
    if (message.message == WM_KEYDOWN && !isTextField(message.hwnd)) {
        const bool dropDown = isDropDown(message.hwnd);
        switch (message.wParam) {
        case VK_SPACE:
            recordOrStop();
            return true;
        case VK_RETURN:
            keep();
            return true;
        // Up from row 0 stays at row 0, and moveTo refuses Down past the last row; in a drop-down
        // the arrows still change its choice.
        case VK_UP:
        case VK_LEFT:
            if (!dropDown && studio_) {
                moveTo(studio_->chosen() > 0 ? studio_->chosen() - 1 : 0);
                return true;
            }
            break;
        case VK_DOWN:
        case VK_RIGHT:
            if (!dropDown && studio_) {
                moveTo(studio_->chosen() + 1);
                return true;
            }
            break;
        default:
            break;
        }
    }
    // Space and Enter never reach a button as its own press: the keys above are the studio's.
    if ((message.message == WM_KEYUP || message.message == WM_CHAR) &&
        (message.wParam == VK_SPACE || message.wParam == VK_RETURN || message.wParam == L' ' ||
         message.wParam == L'\r') &&
        !isTextField(message.hwnd)) {
        return true;
    }
    // What remains, such as Tab between controls, goes to the dialog handling.
    return IsDialogMessageW(window, &message) != 0;
}

void StudioWindow::onCommand(int id, int notification) {
    switch (id) {
    case kSoundsId:
        if (notification == LBN_SELCHANGE) {
            // LB_GETCURSEL gives -1 when no row is selected, which is ignored.
            const LRESULT row = SendMessageW(controls_.sounds, LB_GETCURSEL, 0, 0);
            if (row >= 0) {
                moveTo(static_cast<std::size_t>(row));
            }
        }
        break;
    case kVoicesId:
        if (notification == CBN_SELCHANGE) {
            const LRESULT index = SendMessageW(controls_.voices, CB_GETCURSEL, 0, 0);
            // Indexes the shelf's list directly because refreshVoices adds the voices in that same
            // order, and this drop-down is not sorted.
            const auto voices = shelf_.voices();
            if (index >= 0 && static_cast<std::size_t>(index) < voices.size()) {
                chooseVoice(voices[static_cast<std::size_t>(index)]);
            }
        }
        break;
    case kMicrophonesId:
        if (notification == CBN_SELCHANGE) {
            const LRESULT index = SendMessageW(controls_.microphones, CB_GETCURSEL, 0, 0);
            const auto microphones = recorder_.microphones();
            if (index >= 0 && static_cast<std::size_t>(index) < microphones.size()) {
                // The first is the system's default.
                recorder_.chooseMicrophone(
                    index == 0 ? std::string() : microphones[static_cast<std::size_t>(index)]);
            }
        }
        break;
    case kSpeakId:
        speakWithVoice();
        break;
    case kNewVoiceId:
        newVoice();
        break;
    case kRenameId:
        renameVoice();
        break;
    case kRemoveId:
        removeVoice();
        break;
    case kExportId:
        exportVoice();
        break;
    case kImportVoiceId:
        importVoice();
        break;
    case kModelId:
        playModel();
        break;
    case kRecordId:
        recordOrStop();
        break;
    case kListenId:
        listen();
        break;
    case kKeepId:
        keep();
        break;
    case kAgainId:
        again();
        break;
    case kImportSoundId:
        importSound();
        break;
    case kCloseId:
        // Goes through WM_CLOSE, so the Close button and the caption's close box take the same
        // path.
        SendMessageW(window_.get(), WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

// A running take is stopped and offered to the old studio before studio_ is replaced; a voice that
// is missing or unknown leaves no studio and shows the noVoice sentence.
void StudioWindow::chooseVoice(const std::optional<std::string>& voice) {
    if (recorder_.recording()) {
        stopRecording();
    }
    if (voice && shelf_.has(*voice)) {
        studio_.emplace(shelf_, *voice);
    } else {
        studio_.reset();
        say(std::string(kStudioTexts.noVoice));
    }
    refresh();
}

void StudioWindow::newVoice() {
    const StudioTexts& t = kStudioTexts;
    // The five fields come back in the same order: the name, then the card's speaker, place, date
    // and licence, which the indices below follow.
    auto answers = askTexts(
        window_.get(), instance_, font_, t.newVoice,
        {{t.newVoiceQuestion, {}}, {t.speaker, {}}, {t.place, {}}, {t.date, {}}, {t.licence, {}}});
    if (!answers) {
        return;
    }
    const VoiceCard card{(*answers)[1], (*answers)[2], (*answers)[3], (*answers)[4], {}};
    // When the shelf refuses the voice, its reason is shown and the current voice stays chosen.
    if (Failure failure = shelf_.create((*answers)[0], card)) {
        say(*failure);
        return;
    }
    say({});
    chooseVoice((*answers)[0]);
}

void StudioWindow::renameVoice() {
    if (!studio_) {
        return;
    }
    const std::string from = studio_->voice();
    auto answers = askTexts(window_.get(), instance_, font_, kStudioTexts.renameVoice,
                            {{kStudioTexts.renameQuestion, from}});
    // Cancelling or leaving the name unchanged does nothing.
    if (!answers || (*answers)[0] == from) {
        return;
    }
    const std::string& to = (*answers)[0];
    if (Failure failure = shelf_.rename(from, to)) {
        say(*failure);
        return;
    }
    // The trainer follows its voice under the new name.
    if (readChosenVoice(user_.settings) == from) {
        // A failed write is shown, but the rename stands and the player's folders are rebuilt all
        // the same.
        if (auto failure = writeChosenVoice(user_.settings, to)) {
            say(*failure);
        }
        player_.setFolders(soundFoldersWithVoice(ownSounds_, user_));
    }
    chooseVoice(to);
}

void StudioWindow::removeVoice() {
    if (!studio_) {
        return;
    }
    const std::string voice = studio_->voice();
    // The question names the voice in guillemets; any answer but yes leaves the voice in place.
    if (!askYesNo(window_.get(), kStudioTexts.removeVoice,
                  std::string(kStudioTexts.removeQuestion) + inQuotes(voice))) {
        return;
    }
    if (Failure failure = shelf_.remove(voice)) {
        say(*failure);
        return;
    }
    // A voice that is gone is no longer spoken with: the program's own sounds come back.
    if (readChosenVoice(user_.settings) == voice) {
        if (auto failure = writeChosenVoice(user_.settings, std::nullopt)) {
            say(*failure);
        }
        player_.setFolders(soundFoldersWithVoice(ownSounds_, user_));
    }
    const auto voices = shelf_.voices();
    // After removal the shelf's first remaining voice is chosen, or none if the shelf is empty.
    chooseVoice(voices.empty() ? std::nullopt : std::optional(voices.front()));
}

void StudioWindow::speakWithVoice() {
    if (!studio_) {
        return;
    }
    // The setting is written before the player's folders are rebuilt from it; if the write fails
    // the player keeps its old folders.
    if (auto failure = writeChosenVoice(user_.settings, studio_->voice())) {
        say(*failure);
        return;
    }
    player_.setFolders(soundFoldersWithVoice(ownSounds_, user_));
    say(std::string(kStudioTexts.speaking) + inQuotes(studio_->voice()));
    // Only the voice controls are rebuilt, so the card gains its speak-with-voice prefix.
    refreshVoices();
}

void StudioWindow::exportVoice() {
    if (!studio_) {
        return;
    }
    const auto archive =
        askFileToSave(window_.get(), kStudioTexts.exportVoice, kStudioTexts.archiveFilter, L"*.zip",
                      wideText(studio_->voice() + ".zip"));
    if (!archive) {
        return;
    }
    if (Failure failure = shelf_.exportTo(studio_->voice(), *archive)) {
        say(*failure);
        return;
    }
    say(std::string(kStudioTexts.exported) + utf8Text(archive->wstring()));
}

// A .zip is read as an archive; any other file chosen stands for the folder it lies in, so that
// one dialog takes both.
void StudioWindow::importVoice() {
    const auto chosen = askFileToOpen(window_.get(), kStudioTexts.importVoice,
                                      kStudioTexts.archiveFilter, L"*.zip;*.wav;*.txt");
    if (!chosen) {
        return;
    }
    std::wstring extension = chosen->extension().wstring();
    // Lowercased so that .ZIP counts as an archive too.
    std::transform(extension.begin(), extension.end(), extension.begin(), towlower);
    const bool archive = extension == L".zip";
    // Example: Voice.ZIP suggests the name Voice; rec\mine\a.wav suggests mine, and the folder
    // rec\mine is imported.
    const fs::path suggested = archive ? chosen->stem() : chosen->parent_path().filename();
    auto answers = askTexts(window_.get(), instance_, font_, kStudioTexts.importVoice,
                            {{kStudioTexts.importNameQuestion, utf8Text(suggested.wstring())}});
    if (!answers) {
        return;
    }
    const std::string& voice = (*answers)[0];
    // Starts as a refusal with empty text; both branches below overwrite it.
    Outcome<VoiceImport, std::string> imported = std::string();
    if (archive) {
        // A file that cannot be read, or is larger than the cap, gets the same not-read sentence.
        const auto bytes = readFileWhole(*chosen, kMaxArchiveBytes);
        if (!bytes) {
            say(std::string(kStudioTexts.archiveNamed) +
                inQuotes(utf8Text(chosen->filename().wstring())) +
                std::string(kStudioTexts.notRead));
            return;
        }
        imported = shelf_.importArchive(*bytes, voice);
    } else {
        imported = shelf_.importFolder(chosen->parent_path(), voice);
    }
    if (!imported) {
        say(imported.refusal());
        return;
    }
    say(std::string(kStudioTexts.importedAs) + inQuotes(imported->voice) + ": " +
        std::to_string(imported->sounds) + std::string(kStudioTexts.doneAfter));
    // Chooses the name the shelf reports for the imported voice.
    chooseVoice(imported->voice);
}

void StudioWindow::importSound() {
    if (!studio_) {
        return;
    }
    // The formats phones write are listed too: one that no decoder here reads is refused with a
    // sentence naming its format, rather than hidden.
    const auto chosen =
        askFileToOpen(window_.get(), kStudioTexts.importSound, kStudioTexts.soundFilter,
                      L"*.wav;*.mp3;*.m4a;*.aac;*.flac;*.ogg;*.opus;*.amr");
    if (!chosen) {
        return;
    }
    const std::string name = utf8Text(chosen->filename().wstring());
    // Capped at kMaxImportBytes; an unreadable file or one over the cap is refused by name.
    const auto bytes = readFileWhole(*chosen, kMaxImportBytes);
    if (!bytes) {
        say(std::string(kStudioTexts.fileNamed) + inQuotes(name) +
            std::string(kStudioTexts.notRead));
        return;
    }
    if (Failure failure = studio_->offerFile(name, *bytes)) {
        say(*failure);
        return;
    }
    say({});
    // An accepted file becomes the offered take, so it is shown and then played at once, like a
    // fresh recording.
    refreshTake();
    listen();
}

void StudioWindow::playModel() {
    if (studio_) {
        // The model is played only from the program's own sounds, never from the voice being
        // recorded.
        player_.playFrom(studio_->rows()[studio_->chosen()].fileName, SoundFolders{{ownSounds_}});
    }
}

void StudioWindow::recordOrStop() {
    if (!studio_) {
        return;
    }
    if (recorder_.recording()) {
        stopRecording();
        return;
    }
    // Any earlier offered take is dropped before a new one starts.
    studio_->again();
    if (Failure failure = recorder_.start()) {
        say(*failure);
        // After a failed start the take controls still refresh, since the earlier take is already
        // gone.
        refreshTake();
        return;
    }
    say({});
    live_.clear();
    // At least one channel, so the divisions in onTimer and onDrawWave never divide by zero.
    liveChannels_ = std::max(1, recorder_.format().channels);
    SetTimer(window_.get(), kMeterTimerId, kMeterIntervalMs, nullptr);
    refreshTake();
}

void StudioWindow::stopRecording() {
    // The timer goes first, so no tick reads the recorder after it stops.
    KillTimer(window_.get(), kMeterTimerId);
    const WaveClip take = recorder_.stop();
    live_.clear();
    // An empty take is not offered, and nothing is played back.
    if (studio_ && !take.samples.empty()) {
        studio_->offer(take);
        listen(); // heard back at once
    }
    refreshTake();
}

void StudioWindow::onTimer() {
    // Asks for samples from the frame count already held. Example: stereo with 4800 floats in
    // live_ asks from frame 2400.
    const std::vector<float> fresh =
        recorder_.samplesFrom(live_.size() / static_cast<std::size_t>(liveChannels_));
    live_.insert(live_.end(), fresh.begin(), fresh.end());
    // A recorder that has stopped on its own, such as a take at its longest, is settled here like
    // a press of Stop.
    if (!recorder_.recording()) {
        stopRecording(); // the take reached its longest
        return;
    }
    const TakeRecorder::Meter meter = recorder_.meter();
    // Example: a level of 0.1 gives -20 dB; a level of zero, which has no logarithm, shows as
    // kSilenceDb.
    const double db = meter.level > 0 ? 20.0 * std::log10(meter.level) : kSilenceDb;
    // While recording, only this tick writes the level line; refreshTake leaves it alone.
    setText(controls_.level, levelText(db));
    InvalidateRect(controls_.wave, nullptr, FALSE);
}

void StudioWindow::listen() {
    if (studio_ && studio_->offered()) {
        // Plays the processed clip of the offered take.
        player_.playClip(studio_->offered()->take.clip);
    }
}

void StudioWindow::keep() {
    // Nothing is kept while a take is still recording.
    if (!studio_ || recorder_.recording()) {
        return;
    }
    if (Failure failure = studio_->keep()) {
        say(*failure);
        return;
    }
    say({});
    refresh();
}

void StudioWindow::again() {
    if (studio_ && !recorder_.recording()) {
        studio_->again();
        refreshTake();
    }
}

void StudioWindow::moveTo(std::size_t row) {
    // Out-of-range rows are ignored, and the sound cannot change during a recording.
    if (!studio_ || row >= studio_->rows().size() || recorder_.recording()) {
        return;
    }
    studio_->choose(row);
    refresh();
}

void StudioWindow::refresh() {
    refreshVoices();
    refreshSounds();
    refreshTake();
}

void StudioWindow::refreshVoices() {
    const auto voices = shelf_.voices();
    const std::optional<std::string> speaking = readChosenVoice(user_.settings);
    // The list is rebuilt from the shelf each time, and the current voice is selected as it is
    // added.
    SendMessageW(controls_.voices, CB_RESETCONTENT, 0, 0);
    for (std::size_t i = 0; i < voices.size(); ++i) {
        SendMessageW(controls_.voices, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(wideText(voices[i]).c_str()));
        if (studio_ && voices[i] == studio_->voice()) {
            SendMessageW(controls_.voices, CB_SETCURSEL, i, 0);
        }
    }
    const BOOL hasVoice = studio_ ? TRUE : FALSE;
    for (HWND control : {controls_.speak, controls_.rename, controls_.remove, controls_.exportVoice,
                         controls_.importSound, controls_.model}) {
        EnableWindow(control, hasVoice);
    }
    // Recording needs both a voice and an enabled microphone drop-down.
    EnableWindow(controls_.record,
                 hasVoice && IsWindowEnabled(controls_.microphones) ? TRUE : FALSE);
    std::string card;
    if (studio_) {
        if (auto read = shelf_.card(studio_->voice())) {
            const StudioTexts& t = kStudioTexts;
            // Only filled fields are shown, separated by three spaces. Example: with only speaker
            // and date filled, the card reads the speaker label and value, three spaces, then the
            // date label and value.
            for (const auto& [label, value] :
                 {std::pair{t.speaker, read->speaker}, std::pair{t.place, read->place},
                  std::pair{t.date, read->date}, std::pair{t.licence, read->licence}}) {
                if (!value.empty()) {
                    if (!card.empty()) {
                        card += "   ";
                    }
                    card.append(label).append(" ").append(value);
                }
            }
        } else {
            // A card the shelf cannot read shows its reason instead.
            card = read.refusal();
        }
        if (speaking == studio_->voice()) {
            card = std::string(kStudioTexts.speakWithVoice) + ".   " + card;
        }
    }
    setText(controls_.card, card);
}

void StudioWindow::refreshSounds() {
    // Redrawing is held off while the list is emptied and refilled, then turned back on and the
    // list repainted once.
    SendMessageW(controls_.sounds, WM_SETREDRAW, FALSE, 0);
    SendMessageW(controls_.sounds, LB_RESETCONTENT, 0, 0);
    if (studio_) {
        for (const RecordingStudio::Row& row : studio_->rows()) {
            // Each line is the sound's caption, a dash, and where its recording comes from.
            const std::string line = row.caption + " — " + soundSourceText(row.source);
            SendMessageW(controls_.sounds, LB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(wideText(line).c_str()));
        }
        // The selection follows studio_, and the large letter shows the chosen row's caption.
        SendMessageW(controls_.sounds, LB_SETCURSEL, studio_->chosen(), 0);
        setText(controls_.letter, studio_->rows()[studio_->chosen()].caption);
        setText(controls_.done, doneText(studio_->done()));
    } else {
        setText(controls_.letter, "");
        setText(controls_.done, "");
    }
    SendMessageW(controls_.sounds, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(controls_.sounds, nullptr, TRUE);
}

void StudioWindow::refreshTake() {
    const bool recording = recorder_.recording();
    const bool offered = studio_ && studio_->offered();
    // The record button reads Stop while a take is recording.
    setText(controls_.record, std::string(recording ? kStudioTexts.stop : kStudioTexts.record));
    // Listen, keep and again need an offered take, and none works during a recording.
    EnableWindow(controls_.listen, offered && !recording ? TRUE : FALSE);
    EnableWindow(controls_.keep, offered && !recording ? TRUE : FALSE);
    EnableWindow(controls_.again, offered && !recording ? TRUE : FALSE);
    std::string level;
    std::string warnings;
    if (offered) {
        const ProcessedTake& take = studio_->offered()->take;
        // Measured level, then the level after gain. Example: -24 dB with a 6 dB gain shows -24
        // and then -18.
        level = levelText(take.levelDb) + std::string(kStudioTexts.levelled) +
                decibelsText(take.levelDb + take.gainDb);
        for (TakeWarning warning : take.warnings) {
            if (!warnings.empty()) {
                warnings += ' ';
            }
            warnings += takeWarningText(warning);
        }
    }
    if (!recording) {
        setText(controls_.level, level);
    }
    setText(controls_.warnings, warnings);
    InvalidateRect(controls_.wave, nullptr, FALSE);
}

void StudioWindow::say(const std::string& sentence) {
    setText(controls_.message, sentence);
}

// The take as a waveform: for each column of pixels, the lowest and the highest sample it
// covers, in the program's blue on white; the live take while it is being recorded.
void StudioWindow::onDrawWave(const DRAWITEMSTRUCT& item) {
    // Drawn off screen and then copied, so the 50 ms repaints do not flicker.
    const RECT area = item.rcItem;
    drawBuffered(item.hDC, area, [&](HDC dc) {
        fillArea(dc, area, {255, 255, 255});
        const float* samples = nullptr;
        std::size_t count = 0;
        // Stays one when there is nothing to draw, so the frame count below is zero and no column
        // is drawn.
        std::size_t channels = 1;
        if (recorder_.recording()) {
            samples = live_.data();
            count = live_.size();
            channels = static_cast<std::size_t>(liveChannels_);
        } else if (studio_ && studio_->offered()) {
            const WaveClip& clip = studio_->offered()->take.clip;
            samples = clip.samples.data();
            count = clip.samples.size();
            channels = static_cast<std::size_t>(std::max(1, clip.channels));
        }
        const int width = area.right - area.left;
        const int middle = (area.top + area.bottom) / 2;
        // One pixel less than half the height keeps a full-scale sample inside the frame.
        const int half = (area.bottom - area.top) / 2 - 1;
        SetDCPenColor(dc, RGB(0, 0, 160));
        HGDIOBJ old = SelectObject(dc, GetStockObject(DC_PEN));
        // Only the first channel of each frame is drawn.
        const std::size_t frames = count / channels;
        for (int x = 0; x < width && frames > 0; ++x) {
            // Column x covers frames from frames*x/width up to frames*(x+1)/width, but always at
            // least one. Example: 48000 frames over 540 pixels gives column 0 frames 0 to 87; 100
            // frames over 540 pixels repeats each frame over several columns.
            const std::size_t from = frames * static_cast<std::size_t>(x) / width;
            const std::size_t to =
                std::max(from + 1, frames * static_cast<std::size_t>(x + 1) / width);
            // Starting both at zero makes every column's line cross the middle.
            float low = 0;
            float high = 0;
            for (std::size_t f = from; f < to && f < frames; ++f) {
                low = std::min(low, samples[f * channels]);
                high = std::max(high, samples[f * channels]);
            }
            // Drawn from the highest point down to the lowest, one pixel further, since LineTo
            // leaves out its last pixel.
            MoveToEx(dc, area.left + x, middle - static_cast<int>(high * half), nullptr);
            LineTo(dc, area.left + x, middle - static_cast<int>(low * half) + 1);
        }
        // The old pen goes back into the device context before the frame is drawn.
        SelectObject(dc, old);
        FrameRect(dc, &area, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    });
}

} // namespace lember::win32
