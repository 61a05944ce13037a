#pragma once

// The object names of the two windows' controls: each constant is named for the control's role,
// its value is the name the window's design gives that control. Tests and benchmarks find controls
// by these names, so they are written here and nowhere else; screen readers do not see them (they
// go by a control's text and accessible name). A name is unique within its window only: "Label1"
// is the error count here and the contact line in the About dialog, and "Label2" the right count
// and the supervisor's line.

#include "content/CardLayout.h"
#include "content/TrainerMode.h"

#include <QString>

namespace lember::controlName {

// The main window and what it holds outside the cards.
inline constexpr char mainWindow[] = "Form7";
inline constexpr char mainClient[] = "Form7Client";
// The designed drawing inside the client area, which holds every control below.
inline constexpr char mainDrawing[] = "Form7Drawing";
inline constexpr char topPicture[] = "Image62";
inline constexpr char bottomPicture[] = "Image61";
inline constexpr const char* titleWords[] = {"Label123", "Label124", "Label125"};
inline constexpr char scorePanel[] = "Panel61";
inline constexpr char learningModeButton[] = "Button61";
inline constexpr char testModeButton[] = "Button60";
inline constexpr const char* modeButton(TrainerMode mode) {
    return mode == TrainerMode::Learning ? learningModeButton : testModeButton;
}
inline constexpr char rightCaption[] = "Label135";
inline constexpr char rightCount[] = "Label2";
inline constexpr char errorCaption[] = "Label136";
inline constexpr char errorCount[] = "Label1";
inline constexpr char advanceTimer[] = "Timer1";
inline constexpr char menuBar[] = "MainMenu1";
inline constexpr char fileMenu[] = "N1";
inline constexpr char exitAction[] = "N2";
inline constexpr char fullScreenAction[] = "FullScreen";
inline constexpr char leaveFullScreenAction[] = "LeaveFullScreen";
inline constexpr char helpMenu[] = "N3";
inline constexpr char aboutAction[] = "N4";

// Letter n's card panel, its picture and its button.
inline QString card(LetterNumber n) {
    return QStringLiteral("Panel%1").arg(n);
}
inline QString cardPicture(LetterNumber n) {
    return QStringLiteral("Image%1").arg(n);
}
inline QString letterButton(LetterNumber n) {
    return QStringLiteral("BitBtn%1").arg(n);
}
// A text on a card: its word, its letter or one of its extras.
inline QString cardText(const CardText& text) {
    return QStringLiteral("Label%1").arg(text.labelNumber);
}

// The About dialog.
inline constexpr char aboutDialog[] = "AboutBox";
inline constexpr char aboutPanel[] = "Panel1";
inline constexpr char programIcon[] = "ProgramIcon";
inline constexpr char productName[] = "ProductName";
inline constexpr char version[] = "Version";
inline constexpr char purpose[] = "Label3";
inline constexpr char supervisor[] = "Label2";
inline constexpr char firstAuthor[] = "Comments";
inline constexpr char secondAuthor[] = "Label4";
inline constexpr char contact[] = "Label1";
inline constexpr char okButton[] = "OKButton";
inline constexpr char aboutVoice[] = "VoiceInUse";

// The main window's menu entry that opens the studio, and the studio's own controls.
inline constexpr char studioAction[] = "Studio";
inline constexpr char studioWindow[] = "StudioWindow";
inline constexpr char studioVoices[] = "Voices";
inline constexpr char studioNewVoice[] = "NewVoice";
inline constexpr char studioRenameVoice[] = "RenameVoice";
inline constexpr char studioRemoveVoice[] = "RemoveVoice";
inline constexpr char studioSpeakWithVoice[] = "SpeakWithVoice";
inline constexpr char studioExportVoice[] = "ExportVoice";
inline constexpr char studioImportVoice[] = "ImportVoice";
inline constexpr char studioImportArchive[] = "ImportArchive";
inline constexpr char studioImportFolder[] = "ImportFolder";
inline constexpr char studioSpeaker[] = "Speaker";
inline constexpr char studioPlace[] = "Place";
inline constexpr char studioDate[] = "Date";
inline constexpr char studioLicence[] = "Licence";
inline constexpr char studioSounds[] = "Sounds";
inline constexpr char studioLetter[] = "ChosenLetter";
inline constexpr char studioMicrophones[] = "Microphones";
inline constexpr char studioNoMicrophone[] = "NoMicrophone";
inline constexpr char studioModel[] = "Model";
inline constexpr char studioRecord[] = "Record";
inline constexpr char studioListen[] = "Listen";
inline constexpr char studioKeep[] = "Keep";
inline constexpr char studioAgain[] = "Again";
inline constexpr char studioImportSound[] = "ImportSound";
inline constexpr char studioWaveform[] = "Waveform";
inline constexpr char studioWarnings[] = "Warnings";
inline constexpr char studioMessage[] = "Message";
inline constexpr char studioDone[] = "Done";
inline constexpr char studioClose[] = "Close";

} // namespace lember::controlName
