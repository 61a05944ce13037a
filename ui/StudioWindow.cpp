/*
 * The voice studio: a window where a person keeps named voices on a shelf, records or imports a
 * sound for each letter of the open voice, edits the voice's card (speaker, place, date, licence)
 * and picks the voice the trainer speaks with. shelf_ holds the voices and their cards; studio_,
 * present only while a voice is open, holds that voice's rows, the chosen row and the take on
 * offer; recorder_ is made at first use from the host's microphone. The filling_ flag is set while
 * the window refills its lists itself, so their change signals do not reopen a voice or choose a
 * row. Before the open voice changes, a running take is stopped and an edited card is saved,
 * because both act on the voice studio_ still holds. host_ plays sounds and decodes files, and it
 * is told each time the trainer's voice or its sounds change.
 */
#include "ui/StudioWindow.h"

#include "content/StudioTexts.h"
#include "sound/PathText.h"
#include "sound/TakeRecorder.h"
#include "ui/ControlNames.h"
#include "ui/QtConversions.h"
#include "ui/TakeWaveform.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace lember {

namespace {

constexpr const StudioTexts& kTexts = kStudioTexts;
// How often the picture of a take being recorded grows.
constexpr int kRecordingTickMs = 50;

// Wraps a name in guillemets for the messages, as in «name».
QString inQuotes(const QString& text) {
    return QStringLiteral("«") + text + QStringLiteral("»");
}

QString inQuotes(std::string_view text) {
    return inQuotes(qtText(text));
}

// QString::toStdString gives UTF-8, the encoding the shelf, the settings and the text tables use.
std::string utf8(const QString& text) {
    return text.toStdString();
}

// A button named by its text for a screen reader, whose click calls `action` on the window.
QPushButton* createButton(StudioWindow* window, const char* name, std::string_view text,
                          void (StudioWindow::*action)()) {
    // Not auto-default, so Enter is left to the window's event filter, which reads it as "keep".
    auto* button = new QPushButton(qtText(text), window);
    button->setObjectName(name);
    button->setAccessibleName(qtText(text));
    button->setAutoDefault(false);
    // A null action leaves the button unconnected, for buttons the caller wires itself: the import
    // menu button and Close.
    if (action != nullptr) {
        QObject::connect(button, &QPushButton::clicked, window, action);
    }
    return button;
}

QLineEdit* createField(QWidget* parent, const char* name, std::string_view caption) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setAccessibleName(qtText(caption));
    // Typing stops at kMaxVoiceCardField characters; saveCard still checks each field with
    // voiceCardFieldFault before writing.
    field->setMaxLength(static_cast<int>(kMaxVoiceCardField));
    return field;
}

// A take's samples as the picture draws them: the first channel of each frame.
std::vector<float> firstChannel(const std::vector<float>& samples, int channels) {
    // With one channel, or a format reporting none, the samples are already one per frame.
    if (channels <= 1) {
        return samples;
    }
    std::vector<float> mono;
    mono.reserve(samples.size() / static_cast<std::size_t>(channels));
    // Steps one frame at a time. For example, stereo [L0, R0, L1, R1] with channels 2 gives [L0,
    // L1].
    for (std::size_t i = 0; i < samples.size(); i += static_cast<std::size_t>(channels)) {
        mono.push_back(samples[i]);
    }
    return mono;
}

// On failure, returns nullopt and sets `failure` to a sentence built from the text table, naming
// the file.
std::optional<std::vector<std::uint8_t>> readFile(const QString& path, QString& failure) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failure = qtText(kStudioTexts.fileNamed) + inQuotes(QFileInfo(path).fileName()) +
                  qtText(kStudioTexts.notOpened) + file.errorString() + QStringLiteral(".");
        return std::nullopt;
    }
    // A voice archive or a sound is never larger than what the readers take.
    constexpr qint64 kMaxBytes = 128 * 1024 * 1024;
    // The size is checked before anything is read, so an oversized file is never loaded.
    if (file.size() > kMaxBytes) {
        failure = qtText(kStudioTexts.fileNamed) + inQuotes(QFileInfo(path).fileName()) +
                  qtText(kStudioTexts.tooLarge);
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

} // namespace

// shelf_ is built from folders_.voices after folders_ has been moved in, so folders_ must be
// declared before shelf_ in the class.
StudioWindow::StudioWindow(StudioHost& host, UserFolders folders, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(host), folders_(std::move(folders)),
      shelf_(folders_.voices) {
    setObjectName(controlName::studioWindow);
    setWindowTitle(qtText(kTexts.caption));
    // The controls come first: createShortcuts filters only the children that exist when it runs,
    // and fillVoices fills the lists made here.
    createControls();
    createShortcuts();
    fillVoices(readChosenVoice(folders_.settings));
}

StudioWindow::~StudioWindow() = default;

void StudioWindow::createControls() {
    auto* voiceCaption = new QLabel(qtText(kTexts.voice), this);
    voices_ = new QComboBox(this);
    voices_->setObjectName(controlName::studioVoices);
    voices_->setAccessibleName(qtText(kTexts.voice));
    voiceCaption->setBuddy(voices_);
    voices_->setMinimumContentsLength(16);
    // Opens the picked voice, but not while the window refills the list itself, and not for the
    // empty text a cleared list reports.
    connect(voices_, &QComboBox::currentTextChanged, this, [this](const QString& voice) {
        if (!filling_ && !voice.isEmpty()) {
            openVoice(utf8(voice));
        }
    });
    auto* newVoice = createButton(this, controlName::studioNewVoice, kTexts.newVoice,
                                  &StudioWindow::onNewVoiceClicked);
    renameVoice_ = createButton(this, controlName::studioRenameVoice, kTexts.renameVoice,
                                &StudioWindow::onRenameVoiceClicked);
    removeVoice_ = createButton(this, controlName::studioRemoveVoice, kTexts.removeVoice,
                                &StudioWindow::onRemoveVoiceClicked);
    speakWithVoice_ = createButton(this, controlName::studioSpeakWithVoice, kTexts.speakWithVoice,
                                   &StudioWindow::onSpeakWithVoiceClicked);
    speakWithVoice_->setCheckable(true);
    exportVoice_ = createButton(this, controlName::studioExportVoice, kTexts.exportVoice,
                                &StudioWindow::onExportClicked);
    // This button opens a menu instead of acting. Its two entries lead to archive import and
    // folder import.
    auto* importVoice =
        createButton(this, controlName::studioImportVoice, kTexts.importVoice, nullptr);
    auto* importMenu = new QMenu(importVoice);
    QAction* fromArchive = importMenu->addAction(qtText(kTexts.fromArchive));
    fromArchive->setObjectName(controlName::studioImportArchive);
    QAction* fromFolder = importMenu->addAction(qtText(kTexts.fromFolder));
    fromFolder->setObjectName(controlName::studioImportFolder);
    importVoice->setMenu(importMenu);
    connect(fromArchive, &QAction::triggered, this, &StudioWindow::onImportArchiveClicked);
    connect(fromFolder, &QAction::triggered, this, &StudioWindow::onImportFolderClicked);

    auto* voiceRow = new QHBoxLayout;
    voiceRow->addWidget(voiceCaption);
    voiceRow->addWidget(voices_, 1);
    for (QWidget* button : std::initializer_list<QWidget*>{
             newVoice, renameVoice_, removeVoice_, speakWithVoice_, exportVoice_, importVoice}) {
        voiceRow->addWidget(button);
    }

    speaker_ = createField(this, controlName::studioSpeaker, kTexts.speaker);
    place_ = createField(this, controlName::studioPlace, kTexts.place);
    date_ = createField(this, controlName::studioDate, kTexts.date);
    licence_ = createField(this, controlName::studioLicence, kTexts.licence);
    auto* card = new QFormLayout;
    card->addRow(qtText(kTexts.speaker), speaker_);
    card->addRow(qtText(kTexts.place), place_);
    card->addRow(qtText(kTexts.date), date_);
    card->addRow(qtText(kTexts.licence), licence_);
    // Fires when a field loses focus or Enter is pressed in it. saveCard writes only when a field
    // was really modified.
    for (QLineEdit* field : {speaker_, place_, date_, licence_}) {
        connect(field, &QLineEdit::editingFinished, this, &StudioWindow::saveCard);
    }

    sounds_ = new QListWidget(this);
    sounds_->setObjectName(controlName::studioSounds);
    sounds_->setAccessibleName(qtText(kTexts.sounds));
    sounds_->setMinimumWidth(220);
    // Stops any running take first, so it is offered while the old row is still chosen, then shows
    // the newly chosen row.
    connect(sounds_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling_ && studio_ && row >= 0) {
            stopRecording();
            studio_->choose(static_cast<std::size_t>(row));
            showChosen();
        }
    });

    letter_ = new QLabel(this);
    letter_->setObjectName(controlName::studioLetter);
    letter_->setAlignment(Qt::AlignCenter);
    QFont large = letter_->font();
    large.setPixelSize(72);
    large.setBold(true);
    letter_->setFont(large);
    letter_->setMinimumHeight(110);

    microphoneCaption_ = new QLabel(qtText(kTexts.microphone), this);
    microphones_ = new QComboBox(this);
    microphones_->setObjectName(controlName::studioMicrophones);
    microphones_->setAccessibleName(qtText(kTexts.microphone));
    microphoneCaption_->setBuddy(microphones_);
    // Index 0 is the system default and -1 comes from a cleared list; both pass an empty name.
    // Refilling under filling_ selects nothing.
    connect(microphones_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && recorder_) {
            // The first entry is the system's default.
            recorder_->chooseMicrophone(index <= 0 ? std::string()
                                                   : utf8(microphones_->itemText(index)));
        }
    });
    noMicrophone_ = new QLabel(qtText(kTexts.noMicrophone), this);
    noMicrophone_->setObjectName(controlName::studioNoMicrophone);
    noMicrophone_->setWordWrap(true);
    auto* microphoneRow = new QHBoxLayout;
    microphoneRow->addWidget(microphoneCaption_);
    microphoneRow->addWidget(microphones_, 1);
    // The microphone row and the notice stay hidden until showMicrophones finds a choice or a
    // start fails.
    microphoneCaption_->hide();
    microphones_->hide();
    noMicrophone_->hide();

    model_ =
        createButton(this, controlName::studioModel, kTexts.model, &StudioWindow::onModelClicked);
    record_ = createButton(this, controlName::studioRecord, kTexts.record,
                           &StudioWindow::onRecordClicked);
    listen_ = createButton(this, controlName::studioListen, kTexts.listen,
                           &StudioWindow::onListenClicked);
    keep_ = createButton(this, controlName::studioKeep, kTexts.keep, &StudioWindow::onKeepClicked);
    again_ =
        createButton(this, controlName::studioAgain, kTexts.again, &StudioWindow::onAgainClicked);
    importSound_ = createButton(this, controlName::studioImportSound, kTexts.importSound,
                                &StudioWindow::onImportSoundClicked);
    auto* takeRow = new QHBoxLayout;
    for (QPushButton* button : {model_, record_, listen_, keep_, again_, importSound_}) {
        takeRow->addWidget(button);
    }

    waveform_ = new TakeWaveform(this);
    waveform_->setObjectName(controlName::studioWaveform);
    waveform_->setAccessibleName(qtText(kTexts.level));
    warnings_ = new QLabel(this);
    warnings_->setObjectName(controlName::studioWarnings);
    warnings_->setWordWrap(true);
    // Warnings about a take are shown in dark red.
    QPalette red = warnings_->palette();
    red.setColor(QPalette::WindowText, QColor(0x99, 0, 0));
    warnings_->setPalette(red);
    message_ = new QLabel(this);
    message_->setObjectName(controlName::studioMessage);
    message_->setWordWrap(true);
    // Plain text, so file names and refusals shown here are never taken as markup.
    message_->setTextFormat(Qt::PlainText);
    done_ = new QLabel(this);
    done_->setObjectName(controlName::studioDone);
    auto* close = createButton(this, controlName::studioClose, kTexts.close, nullptr);
    // QWidget::close goes through closeEvent, so a running take is stopped and the card is saved.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(done_, 1);
    bottomRow->addWidget(close);

    auto* chosen = new QVBoxLayout;
    chosen->addWidget(letter_);
    chosen->addLayout(microphoneRow);
    chosen->addWidget(noMicrophone_);
    chosen->addLayout(takeRow);
    chosen->addWidget(waveform_);
    chosen->addWidget(warnings_);
    chosen->addStretch(1);
    chosen->addLayout(card);

    auto* middle = new QHBoxLayout;
    middle->addWidget(sounds_);
    middle->addLayout(chosen, 1);

    auto* whole = new QVBoxLayout(this);
    whole->addLayout(voiceRow);
    whole->addLayout(middle, 1);
    whole->addWidget(message_);
    whole->addLayout(bottomRow);

    // While a take is being recorded, this timer redraws its picture every kRecordingTickMs.
    // onRecordClicked starts it and stopRecording stops it.
    recordingTick_ = new QTimer(this);
    recordingTick_->setInterval(kRecordingTickMs);
    connect(recordingTick_, &QTimer::timeout, this, &StudioWindow::onRecordingTick);
}

// Space and Enter act wherever the focus is but in a text field, which keeps them for typing,
// and before a focused button would take Space as its own click; the arrows move through the
// sounds, except in the lists, which move themselves.
void StudioWindow::createShortcuts() {
    // Each child existing at this point gets the filter. A control made afterwards would get no
    // shortcuts.
    for (QWidget* control : findChildren<QWidget*>()) {
        control->installEventFilter(this);
    }
}

bool StudioWindow::eventFilter(QObject* watched, QEvent* event) {
    // Text fields keep every key for typing.
    if (event->type() != QEvent::KeyPress || qobject_cast<QLineEdit*>(watched) != nullptr) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Any modifier other than the keypad one lets the key through, so Ctrl+Space or Shift+arrows
    // keep their usual meaning, while keypad Enter still counts as Enter.
    if (key->modifiers() & ~Qt::KeypadModifier) {
        return QWidget::eventFilter(watched, event);
    }
    const bool inList = qobject_cast<QListWidget*>(watched) != nullptr ||
                        qobject_cast<QComboBox*>(watched) != nullptr;
    // Returning true swallows the key, so a focused button does not also take Space or Enter as
    // its own click.
    switch (key->key()) {
    case Qt::Key_Space:
        onRecordClicked();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        onKeepClicked();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Left:
        // In a list or combo box the arrows move that control; with no voice open there are no
        // rows to move through.
        if (inList || !studio_) {
            break;
        }
        {
            const bool forward = key->key() == Qt::Key_Down || key->key() == Qt::Key_Right;
            // The row is clamped to the list. Up at row 0 gives -1, which becomes 0; Down at the
            // last of 60 rows gives 60, which becomes 59. Setting the row fires currentRowChanged,
            // which chooses it.
            const int row = sounds_->currentRow() + (forward ? 1 : -1);
            sounds_->setCurrentRow(std::clamp(row, 0, sounds_->count() - 1));
        }
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void StudioWindow::showEvent(QShowEvent* event) {
    // The focus goes to the sound list, so the arrows and Space work as soon as the window shows.
    sounds_->setFocus();
    QWidget::showEvent(event);
}

void StudioWindow::closeEvent(QCloseEvent* event) {
    // A take still being recorded is ended and offered, and card edits are written, before the
    // window closes.
    stopRecording();
    saveCard();
    QWidget::closeEvent(event);
}

QString StudioWindow::voice() const {
    // Empty while no voice is open.
    return studio_ ? qtText(studio_->voice()) : QString();
}

// Refills the voice list, then opens `voice` if the shelf has it, and the first name otherwise
// (for example, after a removal passes nullopt). With an empty shelf, everything is cleared.
void StudioWindow::fillVoices(const std::optional<std::string>& voice) {
    stopRecording();
    const std::vector<std::string> names = shelf_.voices();
    // Adding items would fire currentTextChanged; filling_ stops that from opening every voice in
    // turn.
    filling_ = true;
    voices_->clear();
    for (const std::string& name : names) {
        voices_->addItem(qtText(name));
    }
    filling_ = false;
    if (names.empty()) {
        // With no voice, showChosen disables the voice's controls and says so, and showCard blanks
        // the fields.
        studio_.reset();
        sounds_->clear();
        showChosen();
        showCard();
        return;
    }
    const bool known = voice && shelf_.has(*voice);
    openVoice(known ? *voice : names.front());
}

void StudioWindow::openVoice(const std::string& voice) {
    // Stopping and saving come before emplace, while studio_ is still the old voice, so its take
    // and card edits go to that voice.
    stopRecording();
    saveCard();
    studio_.emplace(shelf_, voice);
    // Setting the combo box's text would fire its change signal and reopen the voice; filling_
    // stops that.
    filling_ = true;
    voices_->setCurrentText(qtText(voice));
    filling_ = false;
    // Rows come before showChosen, which selects the chosen row in the refilled list.
    showRows();
    showCard();
    showChosen();
}

void StudioWindow::showRows() {
    filling_ = true;
    sounds_->clear();
    if (studio_) {
        for (const RecordingStudio::Row& row : studio_->rows()) {
            // Each row reads as the letter's caption, a dash, and where its sound comes from.
            sounds_->addItem(qtText(row.caption) + QStringLiteral(" — ") +
                             QString::fromStdString(soundSourceText(row.source)));
        }
        // Set under filling_, so this selection does not call choose again.
        sounds_->setCurrentRow(static_cast<int>(studio_->chosen()));
    }
    filling_ = false;
}

void StudioWindow::showChosen() {
    const bool hasVoice = studio_.has_value();
    // These controls need an open voice. Listen, keep and again also need a take on offer, so
    // showOffer sets them.
    for (QWidget* control : std::initializer_list<QWidget*>{
             renameVoice_, removeVoice_, speakWithVoice_, exportVoice_, speaker_, place_, date_,
             licence_, model_, record_, importSound_}) {
        control->setEnabled(hasVoice);
    }
    // The toggle follows the settings file, not the button's own last state.
    speakWithVoice_->setChecked(chosenIsThisVoice());
    if (!hasVoice) {
        letter_->clear();
        done_->clear();
        say(qtText(kTexts.noVoice));
        showOffer();
        return;
    }
    const RecordingStudio::Row& row = studio_->rows()[studio_->chosen()];
    letter_->setText(qtText(row.caption));
    letter_->setAccessibleName(qtText(row.caption));
    // The list is reselected only when it differs from the studio's choice, and then under
    // filling_ so choose is not re-entered.
    if (sounds_->currentRow() != static_cast<int>(studio_->chosen())) {
        filling_ = true;
        sounds_->setCurrentRow(static_cast<int>(studio_->chosen()));
        filling_ = false;
    }
    done_->setText(QString::fromStdString(doneText(studio_->done())));
    showOffer();
}

// The record button reads Stop while recording. Listen, keep and again work only on an offered
// take when nothing is being recorded.
void StudioWindow::showOffer() {
    const bool taking = recording();
    record_->setText(qtText(taking ? kTexts.stop : kTexts.record));
    record_->setAccessibleName(record_->text());
    const auto* offer = studio_ && studio_->offered() ? &*studio_->offered() : nullptr;
    for (QPushButton* button : {listen_, keep_, again_}) {
        button->setEnabled(offer != nullptr && !taking);
    }
    // While recording, the picture belongs to onRecordingTick, so it is left alone.
    if (taking) {
        return;
    }
    if (offer == nullptr) {
        waveform_->clear();
        warnings_->clear();
        return;
    }
    const ProcessedTake& take = offer->take;
    // Shows the take's samples with its level, and its warnings one per line.
    waveform_->setSamples(take.clip.samples, QString::fromStdString(levelText(take.levelDb)));
    QStringList warnings;
    for (TakeWarning warning : take.warnings) {
        warnings << QString::fromStdString(takeWarningText(warning));
    }
    warnings_->setText(warnings.join(QLatin1Char('\n')));
}

void StudioWindow::showCard() {
    // With no voice open, or a card that cannot be read, the fields show an empty card; a read
    // refusal is also shown as the message.
    VoiceCard card;
    if (studio_) {
        const auto read = shelf_.card(studio_->voice());
        if (read) {
            card = *read;
        } else {
            say(QString::fromStdString(read.refusal()));
        }
    }
    speaker_->setText(qtText(card.speaker));
    place_->setText(qtText(card.place));
    date_->setText(qtText(card.date));
    licence_->setText(qtText(card.licence));
    // Marked unmodified, so saveCard writes only the person's later edits, not the text set here.
    for (QLineEdit* field : {speaker_, place_, date_, licence_}) {
        field->setModified(false);
    }
}

// Only what the person changed is written: the card of a voice from elsewhere that cannot be
// read is not replaced by an empty one.
void StudioWindow::saveCard() {
    if (!studio_) {
        return;
    }
    const bool changed = speaker_->isModified() || place_->isModified() || date_->isModified() ||
                         licence_->isModified();
    if (!changed) {
        return;
    }
    // Starts from the card as read, so only these four fields are replaced in what is written.
    const auto read = shelf_.card(studio_->voice());
    VoiceCard card = read ? *read : VoiceCard{};
    card.speaker = utf8(speaker_->text());
    card.place = utf8(place_->text());
    card.date = utf8(date_->text());
    card.licence = utf8(licence_->text());
    // Flags are cleared before each check. The first faulty field stops the save with nothing
    // written, and it is not retried until that field is edited again.
    for (QLineEdit* field : {speaker_, place_, date_, licence_}) {
        field->setModified(false);
        if (auto fault = voiceCardFieldFault(utf8(field->text()))) {
            sayFailure(fault);
            return;
        }
    }
    sayFailure(shelf_.setCard(studio_->voice(), card));
}

void StudioWindow::say(const QString& sentence) {
    message_->setText(sentence);
}

// An empty Failure means success and leaves the message as it was.
void StudioWindow::sayFailure(const Failure& failure) {
    if (failure) {
        say(QString::fromStdString(*failure));
    }
}

// Reads the settings on each call, so it always reflects the file as it now stands.
bool StudioWindow::chosenIsThisVoice() const {
    return studio_ && readChosenVoice(folders_.settings) == studio_->voice();
}

std::optional<std::string> StudioWindow::askName(const QString& question,
                                                 const QString& suggestion) {
    // The answer is trimmed. For example, "  Ann " becomes "Ann". A cancel or a blank answer gives
    // nullopt.
    bool ok = false;
    const QString name = QInputDialog::getText(this, qtText(kTexts.caption), question,
                                               QLineEdit::Normal, suggestion, &ok)
                             .trimmed();
    if (!ok || name.isEmpty()) {
        return std::nullopt;
    }
    return utf8(name);
}

void StudioWindow::onNewVoiceClicked() {
    const auto name = askName(qtText(kTexts.newVoiceQuestion), {});
    if (!name) {
        return;
    }
    // A new voice starts with an empty card. On success it is opened through fillVoices.
    if (Failure failure = shelf_.create(*name, VoiceCard{})) {
        sayFailure(failure);
        return;
    }
    say({});
    fillVoices(*name);
}

void StudioWindow::onRenameVoiceClicked() {
    if (!studio_) {
        return;
    }
    const std::string from = studio_->voice();
    const auto to = askName(qtText(kTexts.renameQuestion), qtText(from));
    // Keeping the old name, or cancelling, changes nothing.
    if (!to || *to == from) {
        return;
    }
    // The card is saved under the old name before the voice is renamed.
    saveCard();
    // Read before the rename; afterwards, the name in the settings would no longer match any
    // voice.
    const bool wasChosen = chosenIsThisVoice();
    if (Failure failure = shelf_.rename(from, *to)) {
        sayFailure(failure);
        return;
    }
    say({});
    // The trainer keeps speaking with the voice under its new name.
    if (wasChosen) {
        sayFailure(writeChosenVoice(folders_.settings, *to));
        host_.chosenVoiceChanged();
    }
    fillVoices(*to);
}

void StudioWindow::onRemoveVoiceClicked() {
    if (!studio_) {
        return;
    }
    const std::string voice = studio_->voice();
    // No is the default answer, so Enter alone does not remove a voice.
    const auto answer = QMessageBox::question(this, qtText(kTexts.caption),
                                              qtText(kTexts.removeQuestion) + inQuotes(voice),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) {
        return;
    }
    // Read before the removal, for the same reason as in renaming.
    const bool wasChosen = chosenIsThisVoice();
    if (Failure failure = shelf_.remove(voice)) {
        sayFailure(failure);
        return;
    }
    say({});
    if (wasChosen) {
        sayFailure(writeChosenVoice(folders_.settings, std::nullopt));
        host_.chosenVoiceChanged();
    }
    // Reset before refilling, so openVoice's stopRecording and saveCard find no voice and write
    // nothing for the removed one.
    studio_.reset();
    fillVoices(std::nullopt);
}

// Pressed while it is down, it gives the program its own sounds back.
void StudioWindow::onSpeakWithVoiceClicked() {
    if (!studio_) {
        return;
    }
    // Toggles: if this voice is chosen, the choice is cleared; if not, this voice becomes the
    // choice.
    const bool choose = !chosenIsThisVoice();
    const std::optional<std::string> voice =
        choose ? std::optional<std::string>(studio_->voice()) : std::nullopt;
    if (Failure failure = writeChosenVoice(folders_.settings, voice)) {
        sayFailure(failure);
    } else {
        say(choose ? qtText(kTexts.speaking) + inQuotes(studio_->voice()) + QStringLiteral(".")
                   : QString());
        host_.chosenVoiceChanged();
    }
    // Read back from the settings, so after a failed write the button still matches the file.
    speakWithVoice_->setChecked(chosenIsThisVoice());
}

void StudioWindow::onExportClicked() {
    if (!studio_) {
        return;
    }
    saveCard();
    // The suggested file name is the voice's name with ".zip".
    const QString path = QFileDialog::getSaveFileName(this, qtText(kTexts.exportVoice),
                                                      voice() + QStringLiteral(".zip"),
                                                      qtText(kTexts.archiveFilter));
    if (path.isEmpty()) {
        return;
    }
    if (Failure failure = shelf_.exportTo(studio_->voice(), pathFromText(utf8(path)))) {
        sayFailure(failure);
        return;
    }
    say(qtText(kTexts.exported) + path);
}

// Reads the file; on failure, shows the reason and returns nullopt.
std::optional<std::vector<std::uint8_t>> StudioWindow::readOrSay(const QString& path) {
    QString failure;
    auto bytes = readFile(path, failure);
    if (!bytes) {
        say(failure);
    }
    return bytes;
}

void StudioWindow::onImportArchiveClicked() {
    const QString path = QFileDialog::getOpenFileName(this, qtText(kTexts.importVoice), {},
                                                      qtText(kTexts.archiveFilter));
    if (path.isEmpty()) {
        return;
    }
    // The archive is read before the name is asked for, so an unreadable file fails before any
    // prompt.
    const auto bytes = readOrSay(path);
    if (!bytes) {
        return;
    }
    const auto name =
        askName(qtText(kTexts.importNameQuestion), QFileInfo(path).completeBaseName());
    if (!name) {
        return;
    }
    finishImport(shelf_.importArchive(*bytes, *name), QFileInfo(path).fileName());
}

void StudioWindow::onImportFolderClicked() {
    const QString path = QFileDialog::getExistingDirectory(this, qtText(kTexts.importVoice));
    if (path.isEmpty()) {
        return;
    }
    const auto name = askName(qtText(kTexts.importNameQuestion), QFileInfo(path).fileName());
    if (!name) {
        return;
    }
    finishImport(shelf_.importFolder(pathFromText(utf8(path)), *name), QFileInfo(path).fileName());
}

void StudioWindow::finishImport(const Outcome<VoiceImport, std::string>& imported,
                                const QString& source) {
    // On a refusal, no voice is opened and the refusal is shown.
    if (!imported) {
        // The refusal names the file inside that was wrong; the person needs the pack's name too.
        say(inQuotes(source) + QStringLiteral(": ") + QString::fromStdString(imported.refusal()));
        return;
    }
    // Opening the voice first lets the import message below replace any message openVoice set.
    fillVoices(imported->voice);
    say(qtText(kTexts.importedAs) + inQuotes(imported->voice) + QStringLiteral(": ") +
        QString::number(imported->sounds) + qtText(kTexts.doneAfter) + QStringLiteral("."));
}

void StudioWindow::onImportSoundClicked() {
    if (!studio_) {
        return;
    }
    // Any running take ends before the dialog, so the file's sound is not offered beside a take
    // still being recorded.
    stopRecording();
    // The filter's name from the text table, with the files phones make besides wave files.
    const QString filter = qtText(kTexts.soundFilter).section(QStringLiteral(" ("), 0, 0) +
                           QStringLiteral(" (*.wav *.flac *.ogg *.opus *.mp3 *.m4a *.aac *.amr "
                                          "*.aiff *.aif)");
    const QString path = QFileDialog::getOpenFileName(this, qtText(kTexts.importSound), {}, filter);
    if (!path.isEmpty()) {
        offerSoundFile(path);
    }
}

void StudioWindow::offerSoundFile(const QString& path) {
    if (!studio_) {
        return;
    }
    const auto bytes = readOrSay(path);
    if (!bytes) {
        return;
    }
    if (Failure refused =
            studio_->offerFile(utf8(QFileInfo(path).fileName()), *bytes, host_.soundDecoder())) {
        sayFailure(refused);
        return;
    }
    say({});
    showOffer();
}

void StudioWindow::onModelClicked() {
    if (studio_) {
        // Plays the program's own sound for the chosen letter, as a model to copy.
        host_.playOwnSound(studio_->rows()[studio_->chosen()].fileName);
    }
}

void StudioWindow::onListenClicked() {
    if (studio_ && studio_->offered() && !recording()) {
        // Plays the offered take as processed, not the raw recording.
        host_.playTake(studio_->offered()->take.clip);
    }
}

void StudioWindow::onKeepClicked() {
    if (!studio_ || !studio_->offered() || recording()) {
        return;
    }
    // A refused keep leaves the take on offer and shows why.
    if (Failure failure = studio_->keep()) {
        sayFailure(failure);
        return;
    }
    say({});
    // Rows are redrawn because the kept row's source text has changed.
    showRows();
    showChosen();
    // The trainer hears the new sound from its next press when it speaks with this voice.
    if (chosenIsThisVoice()) {
        host_.chosenVoiceChanged();
    }
}

void StudioWindow::onAgainClicked() {
    if (studio_ && !recording()) {
        studio_->again();
        showOffer();
    }
}

TakeRecorder& StudioWindow::recorder() {
    // Made at first use, so no microphone is opened until a recording starts.
    if (!recorder_) {
        recorder_ = std::make_unique<TakeRecorder>(host_.makeMicrophone());
    }
    return *recorder_;
}

bool StudioWindow::recording() const {
    return recorder_ && recorder_->recording();
}

// The choice appears only where there is one to make.
void StudioWindow::showMicrophones() {
    // The list is filled once per window; a microphone connected later is not listed.
    if (microphonesShown_) {
        return;
    }
    microphonesShown_ = true;
    const std::vector<std::string> names = recorder().microphones();
    filling_ = true;
    microphones_->clear();
    for (const std::string& name : names) {
        microphones_->addItem(qtText(name));
    }
    filling_ = false;
    // Shown only when there is more than one entry. A single entry needs no choice.
    const bool choice = names.size() > 1;
    microphoneCaption_->setVisible(choice);
    microphones_->setVisible(choice);
}

void StudioWindow::onRecordClicked() {
    if (!studio_) {
        return;
    }
    if (recording()) {
        stopRecording();
        return;
    }
    showMicrophones();
    // Discards any take still on offer before the new one starts.
    studio_->again();
    if (Failure failure = recorder().start()) {
        noMicrophone_->setText(QString::fromStdString(*failure));
        noMicrophone_->show();
        // After a failed start, Record stays disabled until showChosen enables it again, for
        // example when another row or voice is chosen.
        record_->setEnabled(false);
        showOffer();
        return;
    }
    noMicrophone_->hide();
    say({});
    waveform_->clear();
    warnings_->clear();
    // From here the tick redraws the growing take and notices when the recorder stops by itself.
    recordingTick_->start();
    showOffer();
}

// The take goes on offer as soon as it ends: by the person's stop, or by itself at the cap.
void StudioWindow::stopRecording() {
    // Goes on while the tick still runs, to catch a recorder that stopped by itself at its cap. A
    // take with no frames is not offered.
    if (!recorder_ || (!recorder_->recording() && !recordingTick_->isActive())) {
        return;
    }
    recordingTick_->stop();
    const WaveClip take = recorder_->stop();
    if (studio_ && take.frames() > 0) {
        studio_->offer(take);
    }
    showOffer();
}

void StudioWindow::onRecordingTick() {
    if (!recorder_) {
        return;
    }
    // The recorder stopped on its own, so the take is ended and offered here.
    if (!recorder_->recording()) {
        stopRecording();
        return;
    }
    // At least one channel, so firstChannel always steps forward.
    const int channels = std::max(1, recorder_->format().channels);
    const TakeRecorder::Meter meter = recorder_->meter();
    // Turns the meter into decibels. A level of 0.5 gives 20·log10(0.5) ≈ -6.0 dB; a level of 0
    // gives kSilenceDb, so log10 is never called on zero.
    const double level = meter.level > 0 ? 20 * std::log10(meter.level) : kSilenceDb;
    // The whole take so far is redrawn on each tick.
    waveform_->setSamples(firstChannel(recorder_->samplesFrom(0), channels),
                          QString::fromStdString(levelText(level)));
}

// The text naming the voice the trainer speaks with. It is empty unless the settings name a voice,
// the voices path is not empty and the shelf has that voice.
QString voiceInUseText(const UserFolders& folders) {
    const std::optional<std::string> voice = readChosenVoice(folders.settings);
    const VoiceShelf shelf(folders.voices);
    if (!voice || folders.voices.empty() || !shelf.has(*voice)) {
        return {};
    }
    QString text = qtText(kTexts.aboutVoice) + inQuotes(*voice);
    const auto card = shelf.card(*voice);
    // The speaker is added only when the card can be read and names one.
    if (card && !card->speaker.empty()) {
        text += qtText(kTexts.aboutSpeaker) + qtText(card->speaker);
    }
    return text;
}

} // namespace lember
