// The recording studio as a teacher uses it: keys and clicks on the real window, a microphone
// that plays a prepared take, and the voice folders in a throw-away home.

#include "ui/StudioWindow.h"

#include "sound/SoundLookup.h"
#include "sound/TakeProcessing.h"
#include "sound/WaveWriter.h"
#include "sound/ZipArchive.h"
#include "tests/sound/FullDisk.h"
#include "tests/sound/TempFolder.h"
#include "tests/support/WindowTestSupport.h"
#include "ui/ControlNames.h"
#include "ui/TakeWaveform.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <thread>

using namespace lember;
using namespace lember::test;
namespace fs = std::filesystem;

namespace {

constexpr int kRate = 48000;

// Room noise, a letter of `seconds` at `amplitude`, room noise again.
WaveClip preparedTake(float amplitude, double seconds = 0.35) {
    // Half a second of room noise on each side of the letter: 0.5 × 48000 = 24000 samples, so the
    // default 0.35 s letter (16800 samples) gives a clip of 2 × 24000 + 16800 = 64800 samples.
    const auto room = static_cast<std::size_t>(0.5 * kRate);
    const auto letter = static_cast<std::size_t>(seconds * kRate);
    // Every sample starts at the 0.0004 floor, so with amplitude 0 the clip is nothing but that
    // floor, which is the "silent" data row below.
    WaveClip clip{kRate, 1, std::vector<float>(2 * room + letter, 0.0004f)};
    for (std::size_t i = room; i < room + letter; ++i) {
        // The sign flips every 40 samples, a square wave with an 80-sample period (600 Hz at
        // 48000). It is added on top of the floor, so amplitude 1.0 peaks at 1.0004.
        clip.samples[i] += (i / 40 % 2 == 0 ? amplitude : -amplitude);
    }
    return clip;
}

// A microphone that says the take it is given, in buffers of 10 ms from a thread of its own.
class PreparedMicrophone final : public InputDevice {
public:
    // The take is borrowed, not copied: the feeding thread reads `take_->samples` while it runs,
    // so the host's `take` must not be replaced or destroyed during a recording.
    PreparedMicrophone(std::vector<std::string> names, const WaveClip* take)
        : names_(std::move(names)), take_(take) {}
    // Joining here keeps the feeding thread from outliving the object; destroying a still-joinable
    // std::thread would end the program.
    ~PreparedMicrophone() override { join(); }

    std::vector<std::string> microphones() override { return names_; }
    // Each open resets the published state and starts a fresh feeding thread. Callers see the
    // description at once, while samples arrive later from the other thread.
    Outcome<Description, std::string> open(const std::string& microphone,
                                           Capture capture) override {
        opened = microphone;
        fed = 0;
        stopping_ = false;
        // `capture` is moved into the thread, which hands the take over in buffers of 480 frames
        // (kRate / 100). The default 64800-sample take is exactly 135 buffers; a take not
        // divisible by 480 ends with one shorter buffer.
        thread_ = std::thread([this, capture = std::move(capture)] {
            const std::size_t buffer = kRate / 100;
            const std::vector<float>& samples = take_->samples;
            // `stopping_` is checked before each buffer, so close or the destructor ends feeding
            // early, mid-take.
            for (std::size_t at = 0; at < samples.size() && !stopping_; at += buffer) {
                const std::size_t frames = std::min(buffer, samples.size() - at);
                capture(samples.data() + at, OutputDevice::Frames{frames});
                // `fed` grows only after `capture` returns, so once it equals the take's frame
                // count, every buffer has been delivered.
                fed += frames;
                // 200 µs between buffers instead of 10 ms, so a take reaches the window much
                // faster than real time.
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        // An empty name means the default microphone, reported as the first name. `names_` is
        // never empty here, because the host makes no microphone without names.
        return Description{microphone.empty() ? names_.front() : microphone, kRate, 1};
    }
    // Closing stops and joins the thread, so nothing calls `capture` after close returns.
    void close() override { join(); }

    // Atomic because the feeding thread writes it while the test thread polls it in QTRY_COMPARE.
    std::atomic<std::size_t> fed{0};
    // Written by open on the caller's thread, and read by the test only after recording.
    std::string opened;

private:
    void join() {
        // Set before joining, so a thread still feeding leaves its loop at the next buffer rather
        // than finishing the take.
        stopping_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    std::vector<std::string> names_;
    const WaveClip* take_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// A host that records what the window asks of it (model sounds, played takes, voice changes)
// instead of playing anything, and hands out prepared microphones.
class TestHost final : public StudioHost {
public:
    void playOwnSound(const std::string& fileName) override { models.push_back(fileName); }
    void playTake(const WaveClip& take) override { takes.push_back(take); }
    void chosenVoiceChanged() override { ++voiceChanges; }
    // With no names it returns nullptr, which drives the window's no-microphone path.
    std::unique_ptr<InputDevice> makeMicrophone() override {
        if (microphoneNames.empty()) {
            return nullptr;
        }
        auto microphone = std::make_unique<PreparedMicrophone>(microphoneNames, &take);
        // Keeps a raw pointer to the latest microphone so tests can wait on its `fed` count and
        // read `opened`. The unique_ptr, and so the object, goes to the window.
        this->microphone = microphone.get();
        return microphone;
    }

    // The default take: amplitude 0.1 and 0.35 s, which recordKeepAndMoveOnByKeys checks yields no
    // warnings.
    WaveClip take = preparedTake(0.1f);
    // A single name by default; theMicrophoneChoiceShowsOnlyWhereThereIsOne sets two.
    std::vector<std::string> microphoneNames{"Встроенный микрофон"};
    PreparedMicrophone* microphone = nullptr;
    std::vector<std::string> models;
    std::vector<WaveClip> takes;
    int voiceChanges = 0;
};

// Reads the whole file. A missing file leaves the stream failed and gives an empty vector.
std::vector<std::uint8_t> fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Snapshots a folder tree as relative path to contents, with folders mapped to empty bytes so an
// empty folder still shows. std::map keeps keys sorted, so two snapshots compare equal regardless
// of directory order.
std::map<std::string, std::vector<std::uint8_t>> folderFiles(const fs::path& folder) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    // Throws if the folder does not exist, so callers snapshot only folders the test has already
    // made.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        files[fs::relative(entry.path(), folder).string()] =
            entry.is_regular_file() ? fileBytes(entry.path()) : std::vector<std::uint8_t>{};
    }
    return files;
}

// Once the next modal dialog is up, `act` answers it as a person would.
template <typename Dialog = QWidget> void whenModal(std::function<void(QWidget*)> act) {
    // Parented to qApp, the timer lives past this call. It must be armed before the click that
    // opens the dialog, because that click does not return until the dialog closes; the polling
    // runs inside the dialog's own event loop.
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act)] {
        // Waiting for a dialog of its own kind, an answer queued behind another one's is not
        // given to that one, whichever of the two polls the event loop serves first.
        if (QWidget* dialog = QApplication::activeModalWidget();
            dialog != nullptr && qobject_cast<Dialog*>(dialog) != nullptr) {
            // Stopped and scheduled for deletion before `act` runs, so a later timeout cannot
            // answer the same dialog twice while `act` processes events.
            poll->stop();
            poll->deleteLater();
            act(dialog);
        }
    });
    poll->start();
}

// Types `text`, Cyrillic letters included, into `field` key by key.
void typeInto(QWidget* field, const QString& text) {
    for (const QChar letter : text) {
        // Key_unknown with the character as the event's text delivers letters that have no Qt::Key
        // of their own, such as Cyrillic ones.
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(letter), Qt::NoModifier);
    }
}

// Types `text` into the dialog's text field and presses Enter.
void typeAndEnter(QWidget* dialog, const QString& text) {
    // Takes the first line edit among the dialog's children.
    auto* edit = dialog->findChild<QLineEdit*>();
    // QVERIFY failing here only returns from this helper. The test then finds the failure when it
    // resumes.
    QVERIFY(edit != nullptr);
    // Selecting first makes the typed text replace any name the dialog proposes instead of being
    // appended to it.
    edit->selectAll();
    typeInto(edit, text);
    // Return accepts the dialog, as a person finishing the name would.
    QTest::keyClick(edit, Qt::Key_Return);
}

// The file dialog's choice, made as its own "open" or "save" button would. The file is typed into
// the dialog's name field, as a person would: a choice made through the dialog's folder view would
// wait for that view to have read the folder.
void answerFileDialog(const fs::path& path) {
    whenModal<QFileDialog>([path](QWidget* dialog) {
        // The name field is looked up by object name; a dialog without such a child fails the
        // QVERIFY below.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name != nullptr);
        name->setText(QString::fromStdString(path.string()));
        // Accepting directly after setting the text skips the folder view, which is the wait the
        // comment above avoids.
        static_cast<QDialog*>(dialog)->accept();
    });
}

// Waits for a QInputDialog specifically, so it can be queued together with answerFileDialog and
// each answer still reaches its own dialog.
void answerName(const QString& name) {
    whenModal<QInputDialog>([name](QWidget* dialog) { typeAndEnter(dialog, name); });
}

} // namespace

// init gives every test function a fresh temporary home, host and window, and cleanup tears them
// down, so no test sees another's voices or settings.
class StudioWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempFolder> home_;
    // Voices and settings both live under the temporary home and vanish with it.
    UserFolders folders_;
    std::unique_ptr<TestHost> host_;
    // cleanup resets the window first, because the window holds references to the host and the
    // folders and owns the microphone the host points at.
    std::unique_ptr<StudioWindow> window_;

    template <typename T> T* control(const char* name) const {
        return findControl<T>(*window_, name);
    }
    QString message() const { return control<QLabel>(controlName::studioMessage)->text(); }
    QString warnings() const { return control<QLabel>(controlName::studioWarnings)->text(); }
    // Built through VoiceShelf, so the test follows the shelf's own mapping from voice name to
    // folder.
    fs::path voiceFile(const std::string& voice, const std::string& file) const {
        return VoiceShelf(folders_.voices).voiceFolder(voice) / file;
    }

    // Waits until the window is active, because the key presses that follow go through the window
    // handle and would be lost otherwise.
    void open() {
        window_ = std::make_unique<StudioWindow>(*host_, folders_);
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
    // A key as the system delivers it, through the window's shortcuts first.
    void press(Qt::Key key) { QTest::keyClick(window_->windowHandle(), key); }
    // Looks the control up by its object name, then clicks it the way a user would.
    void click(const char* name) { clickAsUser(control<QWidget>(name)); }

    // The answer is queued before the click because the click blocks inside the modal name dialog
    // until it is answered.
    void newVoice(const QString& name) {
        answerName(name);
        click(controlName::studioNewVoice);
        QCOMPARE(window_->voice(), name);
    }
    // Space, the whole prepared take, Space.
    void recordTake() {
        // The first Space starts recording. The waits then see the microphone made and every frame
        // of the take fed, and the second Space stops it.
        press(Qt::Key_Space);
        QTRY_VERIFY(host_->microphone != nullptr);
        // For the default take this is 64800 frames, i.e. 135 buffers.
        QTRY_COMPARE(host_->microphone->fed.load(), host_->take.frames());
        press(Qt::Key_Space);
        // Stopping is expected to happen synchronously with the second Space.
        QVERIFY(!window_->recording());
    }

private Q_SLOTS:
    void initTestCase() { prepareProgramResources(); }

    void init() {
        // A fresh temporary folder each time; `folders_` is rebuilt from it below.
        home_ = std::make_unique<TempFolder>();
        folders_ = {home_->path() / "voices", home_->path() / "settings"};
        host_ = std::make_unique<TestHost>();
        open();
    }

    void cleanup() {
        // Destroyed in dependency order: the window, then the host it refers to, then the home
        // holding the folders.
        window_.reset();
        host_.reset();
        home_.reset();
    }

    // Before any voice exists, only "New voice" is enabled, and merely opening the studio creates
    // neither the voices folder nor the settings.
    void withoutAVoiceOnlyANewOneCanBeMade() {
        QCOMPARE(message(), QString("Чтобы записывать, создайте голос: «Новый голос…»."));
        for (const char* name : {controlName::studioRecord, controlName::studioKeep,
                                 controlName::studioModel, controlName::studioExportVoice}) {
            QVERIFY2(!control<QWidget>(name)->isEnabled(), name);
        }
        QVERIFY(control<QWidget>(controlName::studioNewVoice)->isEnabled());
        // This is the same path as `folders_.voices`.
        QVERIFY(!fs::exists(home_->path() / "voices"));
        QVERIFY(!fs::exists(folders_.settings));
    }

    // Every button's accessible name must equal its visible text, and every line edit must have
    // one.
    void everyControlIsNamedByItsText() {
        newVoice("Мадина");
        for (auto* button : window_->findChildren<QPushButton*>()) {
            QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName()));
            QCOMPARE(button->accessibleName(), button->text());
        }
        for (auto* field : window_->findChildren<QLineEdit*>()) {
            QVERIFY2(!field->accessibleName().isEmpty(), qPrintable(field->objectName()));
        }
        QCOMPARE(control<QWidget>(controlName::studioSounds)->accessibleName(), QString("Звуки"));
        QCOMPARE(control<QWidget>(controlName::studioWaveform)->accessibleName(),
                 QString("Запись"));
    }

    // Letter 23 recorded from a take with room noise around it: what is kept is that take
    // trimmed and levelled, and the list, the count and the choice move on.
    void recordKeepAndMoveOnByKeys() {
        newVoice("Мадина");
        auto* sounds = control<QListWidget>(controlName::studioSounds);
        // There are 62 sounds; rows are 0-based, so row 22 is letter 23 and row 61 is the last
        // sound.
        QCOMPARE(sounds->count(), 62);
        QCOMPARE(sounds->item(22)->text(), QString("Къ къ — звук программы"));
        QCOMPARE(sounds->item(61)->text(), QString("Неверный ответ — звук программы"));
        // With focus on the list, 22 Down presses move from row 0 to row 22.
        sounds->setFocus();
        for (int i = 0; i < 22; ++i) {
            press(Qt::Key_Down);
        }
        QCOMPARE(control<QLabel>(controlName::studioLetter)->text(), QString("Къ къ"));
        click(controlName::studioModel);
        // The model for letter 23 is played by file name `1z23.wav`, the same pattern kept takes
        // use.
        QCOMPARE(host_->models, std::vector<std::string>{"1z23.wav"});

        recordTake();
        // Computed with the same processTake the window uses, so the comparisons below prove the
        // window keeps the processed take, not the raw one.
        const ProcessedTake expected = processTake(host_->take);
        QVERIFY(expected.warnings.empty());
        QCOMPARE(warnings(), QString());
        const auto* waveform = control<TakeWaveform>(controlName::studioWaveform);
        QVERIFY(!waveform->columns().empty());
        // The waveform shows columns and a level line once a take exists.
        QVERIFY(waveform->level().startsWith("Запись: "));
        click(controlName::studioListen);
        QCOMPARE(host_->takes.size(), 1u);
        // "Listen" plays the processed clip, not the microphone's raw samples.
        QCOMPARE(host_->takes[0].samples, expected.clip.samples);

        // Return keeps the take. It is written as 16-bit wave data, the row is marked recorded,
        // the count rises, the selection advances to row 23, and Keep disables until the next
        // take.
        press(Qt::Key_Return);
        QCOMPARE(fileBytes(voiceFile("Мадина", "1z23.wav")), encodeWave16(expected.clip));
        QCOMPARE(sounds->item(22)->text(), QString("Къ къ — записан"));
        QCOMPARE(control<QLabel>(controlName::studioDone)->text(), QString("Готово: 1 из 62"));
        QCOMPARE(sounds->currentRow(), 23);
        QVERIFY(!control<QWidget>(controlName::studioKeep)->isEnabled());
        // Up still steers the list after keeping, moving back to row 22.
        press(Qt::Key_Up);
        QCOMPARE(sounds->currentRow(), 22);
    }

    // "Again" drops the take: nothing is written.
    void againDropsTheTake() {
        newVoice("Мадина");
        recordTake();
        // "Again" clears both the take and its waveform.
        click(controlName::studioAgain);
        QVERIFY(!control<QWidget>(controlName::studioKeep)->isEnabled());
        QVERIFY(control<TakeWaveform>(controlName::studioWaveform)->columns().empty());
        // Return with no take writes nothing; row 0 is current, hence `1z1.wav`.
        press(Qt::Key_Return);
        QVERIFY(!fs::exists(voiceFile("Мадина", "1z1.wav")));
    }

    // The three rows work as follows: amplitude 1.0 pushes peaks past 1.0, amplitude 0 leaves only
    // the room floor, and 5 s makes the letter alone 240000 samples. The warning is passed as an
    // int and cast back.
    void aTakeThatCannotBeUsedAsItIsSaysWhy_data() {
        QTest::addColumn<float>("amplitude");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("warning");
        QTest::newRow("clipped") << 1.0f << 0.35 << int(TakeWarning::Clipped);
        QTest::newRow("silent") << 0.0f << 0.35 << int(TakeWarning::TooQuiet);
        QTest::newRow("too long") << 0.1f << 5.0 << int(TakeWarning::TooLong);
    }
    void aTakeThatCannotBeUsedAsItIsSaysWhy() {
        QFETCH(float, amplitude);
        QFETCH(double, seconds);
        QFETCH(int, warning);
        // Replaced before newVoice and recording, so no microphone is reading the old take.
        host_->take = preparedTake(amplitude, seconds);
        newVoice("Мадина");
        recordTake();
        const QString expected =
            QString::fromStdString(takeWarningText(static_cast<TakeWarning>(warning)));
        // Checked with `contains` because the warnings label may hold more than this one sentence.
        QVERIFY2(warnings().contains(expected), qPrintable(warnings()));
        // Warned, not refused: the person decides.
        QVERIFY(control<QWidget>(controlName::studioKeep)->isEnabled());
    }

    void noMicrophoneIsASentenceAndImportingStillWorks() {
        // With no names, makeMicrophone returns nullptr.
        host_->microphoneNames.clear();
        newVoice("Мадина");
        press(Qt::Key_Space);
        auto* sentence = control<QLabel>(controlName::studioNoMicrophone);
        QVERIFY(sentence->isVisible());
        QVERIFY2(sentence->text().startsWith("Микрофон не найден"), qPrintable(sentence->text()));
        QVERIFY(!window_->recording());

        const fs::path file = home_->path() / "къ.wav";
        TempFolder::write(file, encodeWave16(preparedTake(0.1f)));
        answerFileDialog(file);
        click(controlName::studioImportSound);
        // QTRY because the import may finish after the click returns.
        QTRY_VERIFY(control<QWidget>(controlName::studioKeep)->isEnabled());
        click(controlName::studioKeep);
        // The imported file goes through the same processing as a recorded take before it is kept.
        QCOMPARE(fileBytes(voiceFile("Мадина", "1z1.wav")),
                 encodeWave16(processTake(preparedTake(0.1f)).clip));
        // Row 0 is current, so letter 1 is the one marked as loaded.
        QCOMPARE(
            control<QListWidget>(controlName::studioSounds)->item(0)->text().endsWith("загружен"),
            true);
    }

    void theMicrophoneChoiceShowsOnlyWhereThereIsOne() {
        host_->microphoneNames = {"Встроенный микрофон", "USB-гарнитура"};
        newVoice("Мадина");
        // Hidden before any recording, even with two microphones available.
        QVERIFY(!control<QWidget>(controlName::studioMicrophones)->isVisible());
        recordTake();
        auto* choice = control<QComboBox>(controlName::studioMicrophones);
        QVERIFY(choice->isVisible());
        choice->setCurrentIndex(1);
        // recordTake's waits read host_->microphone, which still holds the first microphone with
        // its full count. Resetting `fed` stops those waits from passing before the second take is
        // fed.
        host_->microphone->fed = 0;
        recordTake();
        // The second recording opened the microphone picked in the combo box.
        QCOMPARE(host_->microphone->opened, std::string("USB-гарнитура"));
    }

    // Speaking with the voice writes the settings file and tells the trainer; the player's own
    // lookup then finds the kept take in the voice before the program's sounds.
    void speakWithThisVoiceIsRememberedAndHeard() {
        newVoice("Мадина");
        recordTake();
        press(Qt::Key_Return);
        click(controlName::studioSpeakWithVoice);
        QCOMPARE(host_->voiceChanges, 1);
        // The settings file now names the voice.
        QCOMPARE(readChosenVoice(folders_.settings), std::optional<std::string>("Мадина"));
        const fs::path own = home_->make("own");
        // A competing `1z1.wav` at amplitude 0.5 in another folder. The lookup returning the kept
        // take shows the voice is searched before that folder.
        TempFolder::write(own / "1z1.wav", encodeWave16(preparedTake(0.5f)));
        const SoundFolders search = soundFoldersWithVoice(own, folders_);
        const auto found = readSoundFile("1z1.wav", PinnedFolders(search), kMaxWaveFileBytes);
        QVERIFY(found && found->bytes);
        QCOMPARE(*found->bytes, encodeWave16(processTake(host_->take).clip));

        // A take kept into the voice in use is news for the trainer too.
        recordTake();
        press(Qt::Key_Return);
        // Keeping into the voice in use raises the count from 1 to 2.
        QCOMPARE(host_->voiceChanges, 2);

        // Opened again, the studio shows the same voice, chosen.
        window_.reset();
        open();
        QCOMPARE(window_->voice(), QString("Мадина"));
        // The button is checkable, and its checked state is read back from the settings.
        QVERIFY(control<QPushButton>(controlName::studioSpeakWithVoice)->isChecked());
        QCOMPARE(voiceInUseText(folders_), QString("Голос: «Мадина»"));
        click(controlName::studioSpeakWithVoice);
        // Clicking the checked button again clears the chosen voice from the settings.
        QCOMPARE(readChosenVoice(folders_.settings), std::nullopt);
        QCOMPARE(voiceInUseText(folders_), QString());
    }

    void theCardIsKeptAndNamedInTheAboutLine() {
        newVoice("Мадина");
        auto* speaker = control<QLineEdit>(controlName::studioSpeaker);
        // Clicking the place field next moves focus away from the speaker field before Return is
        // pressed there.
        clickAsUser(speaker);
        typeInto(speaker, "Мадина Хажуева");
        auto* place = control<QLineEdit>(controlName::studioPlace);
        clickAsUser(place);
        typeInto(place, "Нальчик");
        QTest::keyClick(place, Qt::Key_Return);
        const auto card = VoiceShelf(folders_.voices).card("Мадина");
        QVERIFY(card);
        QCOMPARE(card->speaker, std::string("Мадина Хажуева"));
        QCOMPARE(card->place, std::string("Нальчик"));
        // Written directly to settings to check that the about line appends the speaker from the
        // card.
        writeChosenVoice(folders_.settings, "Мадина");
        QCOMPARE(voiceInUseText(folders_), QString("Голос: «Мадина», говорит Мадина Хажуева"));
    }

    void renameAndRemoveKeepTheChoiceTrue() {
        newVoice("Мадина");
        // The voice is chosen first, so the rename must carry the choice over to the new name.
        click(controlName::studioSpeakWithVoice);
        answerName("Бабушка");
        click(controlName::studioRenameVoice);
        QCOMPARE(window_->voice(), QString("Бабушка"));
        QCOMPARE(readChosenVoice(folders_.settings), std::optional<std::string>("Бабушка"));
        // The card file moves with the voice into the renamed folder.
        QVERIFY(fs::exists(voiceFile("Бабушка", "voice.txt")));

        // Uses the default QWidget filter, answering whatever modal comes next; the cast checks it
        // is a message box, then Yes is pressed.
        whenModal([](QWidget* box) {
            auto* question = qobject_cast<QMessageBox*>(box);
            QVERIFY(question != nullptr);
            clickAsUser(question->button(QMessageBox::Yes));
        });
        click(controlName::studioRemoveVoice);
        QCOMPARE(window_->voice(), QString());
        QVERIFY(!fs::exists(VoiceShelf(folders_.voices).voiceFolder("Бабушка")));
        // Removing the chosen voice also clears the choice in settings.
        QCOMPARE(readChosenVoice(folders_.settings), std::nullopt);
    }

    // What one machine exports, another imports under its own name, file for file.
    void exportAndImportUnderAnotherName() {
        newVoice("Мадина");
        // Rows 0 and 1 are kept, i.e. `1z1.wav` and `1z2.wav`.
        recordTake();
        press(Qt::Key_Return);
        recordTake();
        press(Qt::Key_Return);
        const fs::path archive = home_->path() / "Мадина.zip";
        answerFileDialog(archive);
        click(controlName::studioExportVoice);
        // QTRY because the archive may be written after the click returns.
        QTRY_VERIFY(fs::exists(archive));
        QVERIFY2(message().contains("Мадина.zip"), qPrintable(message()));

        // Both answers are queued at once; each waits for its own dialog class, the file first and
        // then the name.
        answerFileDialog(archive);
        answerName("Голос из архива");
        // The import action is triggered from the button's menu without opening the menu.
        control<QPushButton>(controlName::studioImportVoice)
            ->menu()
            ->findChild<QAction*>(controlName::studioImportArchive)
            ->trigger();
        QCOMPARE(window_->voice(), QString("Голос из архива"));
        const VoiceShelf shelf(folders_.voices);
        // The imported folder matches the exported one path for path and byte for byte, voice.txt
        // included.
        QCOMPARE(folderFiles(shelf.voiceFolder("Голос из архива")),
                 folderFiles(shelf.voiceFolder("Мадина")));
        // The count now describes the imported voice, which holds two kept takes.
        QCOMPARE(control<QLabel>(controlName::studioDone)->text(), QString("Готово: 2 из 62"));
    }

    // A pack from elsewhere that is wrong in any way is refused with a sentence naming the
    // file, and nothing on the shelf changes.
    void hostilePacksAreRefusedByName_data() {
        QTest::addColumn<QString>("pack");
        QTest::addColumn<QString>("named");
        QTest::newRow("1z1.wav that is no wave") << "not a wave"
                                                 << "1z1.wav";
        QTest::newRow("truncated archive") << "truncated"
                                           << "«чужой.zip»";
        QTest::newRow("a name given twice") << "twice"
                                            << "1z2.wav";
        QTest::newRow("a symbolic link") << "link"
                                         << "1z3.wav";
        QTest::newRow("a megabyte voice.txt") << "large card"
                                              << "voice.txt";
    }
    void hostilePacksAreRefusedByName() {
        QFETCH(QString, pack);
        QFETCH(QString, named);
        newVoice("Мадина");
        recordTake();
        press(Qt::Key_Return);
        // The snapshot includes the kept `1z1.wav` that the link case points at.
        const auto before = folderFiles(folders_.voices);

        const std::vector<std::uint8_t> wave = encodeWave16(preparedTake(0.1f));
        const fs::path given = home_->make("given");
        const fs::path archive = home_->path() / "чужой.zip";
        bool isFolder = false;
        if (pack == "not a wave") {
            // The entry holds only a six-byte start of a header.
            TempFolder::write(archive, writeZip({{"1z1.wav", {'R', 'I', 'F', 'F', 0, 0}}}));
        } else if (pack == "truncated") {
            std::vector<std::uint8_t> bytes = writeZip({{"1z1.wav", wave}, {"1z2.wav", wave}});
            // Half the archive's bytes are cut off, leaving an incomplete zip.
            bytes.resize(bytes.size() / 2);
            TempFolder::write(archive, bytes);
        } else if (pack == "twice") {
            // The same entry name appears twice in one archive.
            TempFolder::write(archive, writeZip({{"1z2.wav", wave}, {"1z2.wav", wave}}));
        } else if (pack == "link") {
            isFolder = true;
            TempFolder::write(given / "1z1.wav", wave);
            // A link inside the given folder to a file outside it, namely the current voice's kept
            // take.
            fs::create_symlink(voiceFile("Мадина", "1z1.wav"), given / "1z3.wav");
        } else {
            isFolder = true;
            TempFolder::write(given / "1z1.wav", wave);
            // A 1 MiB card made entirely of 'a'.
            TempFolder::write(given / "voice.txt", std::string(1024 * 1024, 'a'));
        }
        // Folder packs are chosen by folder path and imported through the folder action; the
        // others go through the archive action.
        answerFileDialog(isFolder ? given : archive);
        answerName("Чужой");
        control<QPushButton>(controlName::studioImportVoice)
            ->menu()
            ->findChild<QAction*>(isFolder ? controlName::studioImportFolder
                                           : controlName::studioImportArchive)
            ->trigger();
        QVERIFY2(message().contains(named), qPrintable(message()));
        QCOMPARE(window_->voice(), QString("Мадина"));
        // A refused pack leaves the current voice and every file on the shelf exactly as they
        // were.
        QCOMPARE(folderFiles(folders_.voices), before);
    }

    void aDiskThatFillsWhileExportingLosesNothing() {
        newVoice("Мадина");
        recordTake();
        press(Qt::Key_Return);
        const auto before = folderFiles(folders_.voices);
        const fs::path archive = home_->path() / "Мадина.zip";
        {
            // The export happens while this FullDisk object exists; the braces end it before the
            // checks.
            const FullDisk full(100);
            answerFileDialog(archive);
            click(controlName::studioExportVoice);
            // Waits for the export to report, since it may finish after the click returns.
            QTRY_VERIFY(!message().isEmpty());
        }
        QVERIFY2(message().contains("Мадина.zip"), qPrintable(message()));
        // No partial archive is left behind.
        QVERIFY2(!fs::exists(archive), qPrintable(message()));
        QCOMPARE(folderFiles(folders_.voices), before);
    }

    void aSoundFileThatIsNoWaveIsRefusedByName() {
        newVoice("Мадина");
        const fs::path file = home_->path() / "запись.wav";
        // A text file with a `.wav` name, which is not a wave.
        TempFolder::write(file, std::string("ID3 not a wave at all"));
        answerFileDialog(file);
        click(controlName::studioImportSound);
        QTRY_VERIFY(!message().isEmpty());
        QVERIFY2(message().contains("«запись.wav»"), qPrintable(message()));
        // A refused import offers no take to keep.
        QVERIFY(!control<QWidget>(controlName::studioKeep)->isEnabled());
    }
};

// QTEST_MAIN builds the application and runs the private slots. The moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(StudioWindowTest)
#include "StudioWindowTest.moc"
