// The application object: exceptions escaping an event handler or the start-up are shown and never
// end the program abnormally, and a whole run ends with 0 when the main window closes.

#include "app/LemberApplication.h"
#include "content/WindowLayout.h"
#include "sound/ClipPlayer.h"
#include "sound/TakeProcessing.h"
#include "sound/UserFolders.h"
#include "sound/WaveWriter.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/WindowTestSupport.h"
#include "trainer/DeferredSoundPlayer.h"
#include "ui/AboutDialog.h"
#include "ui/ControlNames.h"
#include "ui/MainWindow.h"
#include "ui/PictureBox.h"
#include "ui/QtConversions.h"
#include "ui/StudioWindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

using namespace lember;
using namespace lember::test;

namespace {

const QEvent::Type kThrowingEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class ThrowingObject final : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() == kThrowingEvent) {
            throw std::runtime_error("Ошибка в обработчике");
        }
        return QObject::event(event);
    }
};

} // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

public:
    explicit ApplicationTest(LemberApplication& application) : app_(application) {}

private:
    LemberApplication& app_;
    QStringList shown_;

private Q_SLOTS:
    void init() {
        shown_.clear();
        app_.setExceptionDisplay([this](const QString& message) { shown_.append(message); });
    }
    void cleanup() { app_.setExceptionDisplay(showErrorBox); }

    void exceptionInAnEventHandlerIsShownAndTheLoopGoesOn() {
        ThrowingObject thrower;
        bool laterEventHandled = false;
        QTimer::singleShot(0, &thrower, [&] {
            QCoreApplication::postEvent(&thrower, new QEvent(kThrowingEvent));
            QTimer::singleShot(0, &thrower, [&] {
                laterEventHandled = true;
                QCoreApplication::quit();
            });
        });
        QCOMPARE(app_.exec(), 0);
        QCOMPARE(shown_, QStringList{"Ошибка в обработчике"});
        QVERIFY(laterEventHandled);
    }

    void anythingButAStandardExceptionShowsAnEmptyMessage() {
        QTimer::singleShot(0, &app_, [] { throw 42; });
        QTimer::singleShot(0, &app_, [] { QCoreApplication::quit(); });
        QCOMPARE(app_.exec(), 0);
        QCOMPARE(shown_, QStringList{QString()});
    }

    void exceptionDuringStartUpIsShownAndEndsWithZero() {
        const int result = app_.runGuarded([]() -> int { throw std::runtime_error("Нет памяти"); });
        QCOMPARE(result, 0);
        QCOMPARE(shown_, QStringList{"Нет памяти"});
    }

    // What assistive technology reads out for pressing a button is the text table's word, the
    // same as on Windows, not the toolkit's own English one.
    void aButtonsPressActionIsNamedFromTheTextTable() {
        QPushButton button(QStringLiteral("Къ къ"));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
        QVERIFY(accessible != nullptr && accessible->actionInterface() != nullptr);
        QAccessibleActionInterface* actions = accessible->actionInterface();
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        QCOMPARE(actions->localizedActionName(QAccessibleActionInterface::pressAction()),
                 qtText(kPressActionName));
    }
    void errorBoxIsCaptionedWithTheTitle() {
        QString caption;
        QString text;
        QTimer::singleShot(0, &app_, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            caption = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        showErrorBox("Сообщение");
        QCOMPARE(caption, QString("Лэмбэр"));
        QCOMPARE(text, QString("Сообщение"));
    }

    void wholeRunEndsWithZeroWhenTheWindowCloses() {
        bool mainWindowShown = false;
        bool aboutBoxHidden = false;
        QString caption;
        QTimer::singleShot(0, &app_, [&] {
            mainWindowShown = app_.mainWindow() != nullptr && app_.mainWindow()->isVisible();
            aboutBoxHidden = app_.aboutDialog() != nullptr && !app_.aboutDialog()->isVisible();
            caption = app_.mainWindow() ? app_.mainWindow()->windowTitle() : QString();
            if (app_.mainWindow() != nullptr) {
                app_.mainWindow()->findChild<QAction*>(controlName::exitAction)->trigger();
            }
        });
        QCOMPARE(app_.run(), 0);
        QVERIFY(mainWindowShown);
        QVERIFY(aboutBoxHidden);
        QCOMPARE(caption, QString("Лэмбэр"));
        QVERIFY(shown_.isEmpty());
    }

    void deferredPlayerOpensOnceAtTheLatestForTheFirstSound() {
        int opened = 0;
        RecordingSoundPlayer* opens = nullptr;
        DeferredSoundPlayer player([&] {
            ++opened;
            auto recording = std::make_unique<RecordingSoundPlayer>();
            opens = recording.get();
            return recording;
        });
        QVERIFY(!player.isOpen());
        player.play("1z1.wav", PlayMode::Asynchronous);
        player.open();
        player.play("1Error.wav", PlayMode::Synchronous);
        QCOMPARE(opened, 1);
        QCOMPARE(opens->requests,
                 (std::vector<PlayRequest>{{"1z1.wav", PlayMode::Asynchronous},
                                           {"1Error.wav", PlayMode::Synchronous}}));

        DeferredSoundPlayer unopenable([] { return std::unique_ptr<SoundPlayer>(); });
        unopenable.play("1z1.wav", PlayMode::Asynchronous); // no player, no sound, no crash
        QVERIFY(!unopenable.isOpen());
    }

    void deferredPlayerHandsTheWaitHookToThePlayerItOpens() {
        RecordingSoundPlayer* real = nullptr;
        DeferredSoundPlayer player([&] {
            auto opened = std::make_unique<RecordingSoundPlayer>();
            real = opened.get();
            return opened;
        });
        int asked = 0;
        player.setWaitHook([&] { return ++asked < 0; });
        player.open();
        QVERIFY(real != nullptr && real->waitHook);
        QVERIFY(!real->waitHook());
        QCOMPARE(asked, 1);
        // Set again once the player is open, it reaches that player too.
        player.setWaitHook({});
        QVERIFY(!real->waitHook);
    }

    // Once the program is idle after its first frame, nothing has been drawn ahead for
    // fullscreen: the pictures hold the scaled copies they were first drawn from. The icon comes
    // after the first frame, and the sound device only with the learner's first move.
    void iconComesAfterTheFirstFrameTheSoundDeviceWithTheFirstMoveAndNothingIsDrawnAhead() {
        QApplication::setWindowIcon(QIcon());
        app_.createWindows();
        QVERIFY(!app_.soundDeviceOpen());
        QVERIFY(QApplication::windowIcon().isNull());
        QVERIFY(QTest::qWaitForWindowExposed(app_.mainWindow()));
        // PictureBox has no meta-object of its own, so findChildren<PictureBox*> would match
        // every widget; the pictures are told apart by their C++ type instead.
        std::vector<const PictureBox*> pictures;
        for (const QWidget* child : app_.mainWindow()->findChildren<QWidget*>()) {
            if (const auto* picture = dynamic_cast<const PictureBox*>(child)) {
                pictures.push_back(picture);
            }
        }
        QVERIFY(!pictures.empty());
        std::vector<QSize> drawnFrom;
        drawnFrom.reserve(pictures.size());
        for (const PictureBox* picture : pictures) {
            drawnFrom.push_back(picture->scaledCopySize());
        }
        QTRY_VERIFY(!QApplication::windowIcon().isNull());
        QTest::qWait(1000);
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            QVERIFY2(pictures[i]->scaledCopySize() == drawnFrom[i],
                     qPrintable(pictures[i]->objectName()));
        }
        QCOMPARE(app_.mainWindow()->drawingScale(), 1.0);
        QVERIFY(!app_.soundDeviceOpen());
        QTest::mouseMove(app_.mainWindow()->windowHandle(), QPoint(200, 200));
        QVERIFY(app_.soundDeviceOpen());
        app_.mainWindow()->close();
    }

    // The studio is made when the file menu first opens it. Choosing a voice there makes the
    // trainer's next press look in it first: the bytes the player reads for "Къ къ" are the
    // take kept for it, and the About box names the voice and its speaker.
    void theStudioComesWhenOpenedAndItsVoiceIsHeardAtOnce() {
        const QTemporaryDir home;
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        const UserFolders folders = userFolders();
        VoiceShelf shelf(folders.voices);
        QVERIFY(!shelf.create("Мадина", {"Мадина Хажуева", "Нальчик", "", "", {}}));
        WaveClip take{22050, 1, std::vector<float>(22050, 0.0005f)};
        for (std::size_t i = 8000; i < 14000; ++i) {
            take.samples[i] += i / 30 % 2 == 0 ? 0.1f : -0.1f;
        }
        const WaveClip kept = processTake(take).clip;
        QVERIFY(!shelf.keep("Мадина", "1z23.wav", kept, SoundSource::Recorded));

        app_.createWindows();
        MainWindow* window = app_.mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(app_.studioWindow() == nullptr);
        // The learner's first move opens the player.
        QTest::mouseMove(window->windowHandle(), QPoint(240, 170));
        QTRY_VERIFY(app_.soundDeviceOpen());
        const auto heardFor = [this](const char* name) {
            const auto found =
                readSoundFile(name, PinnedFolders(app_.clipPlayer()->folders()), kMaxWaveFileBytes);
            return found && found->bytes ? *found->bytes : std::vector<std::uint8_t>{};
        };
        QVERIFY(heardFor("1z23.wav") != encodeWave16(kept));

        window->findChild<QAction*>(controlName::studioAction)->trigger();
        StudioWindow* studio = app_.studioWindow();
        QVERIFY(studio != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(studio));
        QCOMPARE(studio->voice(), QString("Мадина"));
        clickAsUser(studio->findChild<QWidget*>(controlName::studioSpeakWithVoice));
        QCOMPARE(heardFor("1z23.wav"), encodeWave16(kept));
        QCOMPARE(readChosenVoice(folders.settings), std::optional<std::string>("Мадина"));
        clickAsUser(window->findChild<QPushButton*>(controlName::letterButton(23)));

        app_.aboutDialog()->show();
        const auto* line = app_.aboutDialog()->findChild<QLabel*>(controlName::aboutVoice);
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), QString("Голос: «Мадина», говорит Мадина Хажуева"));
        app_.aboutDialog()->hide();

        // Opened again, it is the same window.
        window->findChild<QAction*>(controlName::studioAction)->trigger();
        QCOMPARE(app_.studioWindow(), studio);
        window->close();
        qputenv("XDG_DATA_HOME", dataHome);
        qputenv("XDG_CONFIG_HOME", configHome);
    }

    // A take recorded through the program's own microphone device, SDL's disk driver reading a
    // prepared take with room noise around it: Space records, Space stops, Enter keeps it as
    // "Къ къ", and the player then reads for that letter the take trimmed and levelled as the
    // same input is by itself. SDL takes its driver once per process, so this runs alone, with
    // the disk driver (ctest's app.StudioRecordsThroughTheMicrophone).
    void theStudioRecordsThroughTheMicrophone() {
        if (qgetenv("SDL_AUDIODRIVER") != "disk") {
            QSKIP("runs alone, with SDL_AUDIODRIVER=disk");
        }
        const QTemporaryDir home;
        constexpr int kRate = 48000;
        std::vector<float> prepared(static_cast<std::size_t>(1.3 * kRate), 0.0005f);
        for (std::size_t i = kRate / 2; i < kRate / 2 + kRate * 3 / 10; ++i) {
            prepared[i] += i / 40 % 2 == 0 ? 0.1f : -0.1f;
        }
        QFile input(home.filePath("microphone.raw"));
        QVERIFY(input.open(QIODevice::WriteOnly));
        input.write(reinterpret_cast<const char*>(prepared.data()),
                    static_cast<qint64>(prepared.size() * sizeof(float)));
        input.close();
        qputenv("SDL_DISKAUDIOFILEIN", input.fileName().toLocal8Bit());
        qputenv("SDL_DISKAUDIOFILE", home.filePath("speakers.raw").toLocal8Bit());
        qputenv("SDL_DISKAUDIODELAY", "1");
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        const UserFolders folders = userFolders();
        VoiceShelf shelf(folders.voices);
        QVERIFY(!shelf.create("Мадина", {}));
        QVERIFY(!writeChosenVoice(folders.settings, "Мадина"));

        app_.createWindows();
        QVERIFY(QTest::qWaitForWindowExposed(app_.mainWindow()));
        app_.openStudio();
        StudioWindow* studio = app_.studioWindow();
        QVERIFY(QTest::qWaitForWindowActive(studio));
        studio->findChild<QListWidget*>(controlName::studioSounds)->setCurrentRow(22);
        QTest::keyClick(studio->windowHandle(), Qt::Key_Space);
        QVERIFY(studio->recording());
        // The whole file and a little of the silence after it.
        QTest::qWait(1000);
        QTest::keyClick(studio->windowHandle(), Qt::Key_Space);
        QVERIFY(!studio->recording());
        QTest::keyClick(studio->windowHandle(), Qt::Key_Return);

        const auto found = readSoundFile("1z23.wav", PinnedFolders(app_.clipPlayer()->folders()),
                                         kMaxWaveFileBytes);
        QVERIFY(found && found->bytes);
        QCOMPARE(found->place, shelf.voiceFolder("Мадина"));
        const WaveReading heard = parseWave(*found->bytes);
        QVERIFY(heard);
        const ProcessedTake expected = processTake(WaveClip{kRate, 1, prepared});
        // The silence the driver gives after the file shifts the take's mean by a hair.
        QCOMPARE(heard->frames(), expected.clip.frames());
        for (std::size_t i = 0; i < expected.clip.samples.size(); ++i) {
            QVERIFY2(std::abs(heard->samples[i] - expected.clip.samples[i]) < 0.002f,
                     qPrintable(QString::number(i)));
        }
        clickAsUser(app_.mainWindow()->findChild<QPushButton*>(controlName::letterButton(23)));
        app_.mainWindow()->close();
    }

    // The right answer's timer is running when the window closes; the run ends at once.
    void closingDuringAQuizEndsTheRun() {
        bool timerWasRunning = false;
        QTimer::singleShot(0, &app_, [&] {
            MainWindow* window = app_.mainWindow();
            clickAsUser(window->findChild<QPushButton*>(controlName::testModeButton));
            for (LetterNumber n = 1; n <= kLetterCount; ++n) {
                if (cardShown(*window, n)) {
                    clickAsUser(window->findChild<QPushButton*>(controlName::letterButton(n)));
                    break;
                }
            }
            timerWasRunning = window->findChild<QTimer*>(controlName::advanceTimer)->isActive();
            window->close();
        });
        QCOMPARE(app_.run(), 0);
        QVERIFY(timerWasRunning);
        QVERIFY(!app_.mainWindow()->findChild<QTimer*>(controlName::advanceTimer)->isActive());
        QVERIFY(shown_.isEmpty());
    }
};

int main(int argc, char** argv) {
    LemberApplication application(argc, argv);
    ApplicationTest test(application);
    return QTest::qExec(&test, argc, argv);
}

#include "ApplicationTest.moc"
