#pragma once

// The recording studio: a window of its own, made when the file menu first opens it, that draws
// RecordingStudio (sound/RecordingStudio.h) for the voice chosen in it and forwards the person's
// clicks and keys to it. The list of the 62 sounds with where each comes from, the chosen letter
// large, its model, recording and the take as a picture with its level and warnings, listening,
// keeping and trying again; above them the voices on the shelf and the chosen voice's card, with
// what can be done with a voice. Space records and stops, Enter keeps and goes on, the arrows
// move. Every sentence the sound core gives (a refused file, a full disk, no microphone) is shown
// in the window's message line.
//
// The window plays nothing and reaches no microphone itself: the host does both, and hears when
// the trainer's voice has changed.

#include "sound/InputDevice.h"
#include "sound/RecordingStudio.h"
#include "sound/SoundFileImport.h"
#include "sound/UserFolders.h"
#include "sound/VoiceShelf.h"

#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace lember {

class TakeRecorder;
class TakeWaveform;

class StudioHost {
public:
    virtual ~StudioHost() = default;
    // The program's own sound of that name, as a model to say after.
    virtual void playOwnSound(const std::string& fileName) = 0;
    // A take not yet kept.
    virtual void playTake(const WaveClip& take) = 0;
    // The settings file now names another voice, or the chosen voice's sounds changed: the
    // trainer's next sound is looked for accordingly.
    virtual void chosenVoiceChanged() = 0;
    // The microphone's device, made when the studio first records; null when the system has no
    // capture service.
    virtual std::unique_ptr<InputDevice> makeMicrophone() = 0;
    // What reads the files phones make, where the platform has it; null for wave files alone.
    virtual SoundDecoder* soundDecoder() { return nullptr; }
};

class StudioWindow final : public QWidget {
    Q_OBJECT

public:
    // Voices live in folders.voices, the chosen one is named in folders.settings.
    StudioWindow(StudioHost& host, UserFolders folders, QWidget* parent = nullptr);
    ~StudioWindow() override;

    // The voice being recorded; empty when the shelf has none.
    QString voice() const;
    // The studio's state, for what the window shows; nothing without a voice.
    const RecordingStudio* studio() const { return studio_ ? &*studio_ : nullptr; }
    bool recording() const;

    // The actions behind the controls, each as a click or key gives it.
    void onRecordClicked();
    void onKeepClicked();
    void onAgainClicked();
    void onListenClicked();
    void onModelClicked();
    void onNewVoiceClicked();
    void onRenameVoiceClicked();
    void onRemoveVoiceClicked();
    void onSpeakWithVoiceClicked();
    void onExportClicked();
    void onImportArchiveClicked();
    void onImportFolderClicked();
    void onImportSoundClicked();
    // The file the import's dialog chose, offered as a take for the chosen sound.
    void offerSoundFile(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createShortcuts();
    // Fills the voice list from the shelf and opens `voice` (else the first).
    void fillVoices(const std::optional<std::string>& voice);
    void openVoice(const std::string& voice);
    void showRows();
    void showChosen();
    void showOffer();
    void showCard();
    void saveCard();
    void say(const QString& sentence);
    // A chosen file's bytes, or nothing with the reason said.
    std::optional<std::vector<std::uint8_t>> readOrSay(const QString& path);
    void sayFailure(const Failure& failure);
    // Asks for a name; nothing when the person cancels.
    std::optional<std::string> askName(const QString& question, const QString& suggestion);
    bool chosenIsThisVoice() const;
    // The recorder, made on the first recording; tells whether a microphone is there.
    TakeRecorder& recorder();
    void showMicrophones();
    void stopRecording();
    void onRecordingTick();
    // What importing from `source` (an archive's or a folder's name) gave, said the same way
    // for both.
    void finishImport(const Outcome<VoiceImport, std::string>& imported, const QString& source);

    StudioHost& host_;
    UserFolders folders_;
    VoiceShelf shelf_;
    std::optional<RecordingStudio> studio_;
    std::unique_ptr<TakeRecorder> recorder_;
    bool microphonesShown_ = false;

    QComboBox* voices_ = nullptr;
    QPushButton* renameVoice_ = nullptr;
    QPushButton* removeVoice_ = nullptr;
    QPushButton* speakWithVoice_ = nullptr;
    QPushButton* exportVoice_ = nullptr;
    QLineEdit* speaker_ = nullptr;
    QLineEdit* place_ = nullptr;
    QLineEdit* date_ = nullptr;
    QLineEdit* licence_ = nullptr;
    QListWidget* sounds_ = nullptr;
    QLabel* letter_ = nullptr;
    QLabel* microphoneCaption_ = nullptr;
    QComboBox* microphones_ = nullptr;
    QLabel* noMicrophone_ = nullptr;
    QPushButton* model_ = nullptr;
    QPushButton* record_ = nullptr;
    QPushButton* listen_ = nullptr;
    QPushButton* keep_ = nullptr;
    QPushButton* again_ = nullptr;
    QPushButton* importSound_ = nullptr;
    TakeWaveform* waveform_ = nullptr;
    QLabel* warnings_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* done_ = nullptr;
    QTimer* recordingTick_ = nullptr;
    bool filling_ = false; // while the lists are refilled, their signals change nothing
};

// The About box's line for the voice the settings file chooses: its name and its speaker; empty
// when the program speaks with its own sounds.
QString voiceInUseText(const UserFolders& folders);

} // namespace lember
