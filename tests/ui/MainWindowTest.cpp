// The main window driven through its controls: clicks go through the window as a user's would,
// the advance timer is observed and its tick delivered by hand, and every check reads the controls'
// state or the pixels on screen.

#include "ui/MainWindow.h"

#include "content/CardLayout.h"
#include "content/LetterCatalogue.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/AboutDialog.h"

#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace lember;

namespace {

constexpr std::uint32_t kSomeSecond = 1'765'000'000;

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string LetterFile(LetterNumber n) {
    return SoundFileName(n);
}

bool HasColourNear(const QImage& image, QRect area, QColor colour) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 40 &&
                std::abs(pixel.green() - colour.green()) < 40 &&
                std::abs(pixel.blue() - colour.blue()) < 40) {
                return true;
            }
        }
    }
    return false;
}

// Accepts a dialog as soon as it has been shown, from inside its modal loop.
class DialogCloser final : public QObject {
public:
    explicit DialogCloser(QDialog* dialog) : dialog_(dialog) { dialog->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            sawShow = true;
            QTimer::singleShot(0, dialog_, [dialog = dialog_] { dialog->accept(); });
        }
        return false;
    }
    bool sawShow = false;

private:
    QDialog* dialog_;
};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    std::uint32_t seconds_ = kSomeSecond;
    RecordingPlayer player_;
    std::unique_ptr<MainWindow> window_;

    template <typename T> T* Control(const QString& name) const {
        return FindControl<T>(*window_, name);
    }
    QWidget* Card(LetterNumber n) const { return Control<QWidget>(QString("Panel%1").arg(n)); }
    QPushButton* LetterButton(LetterNumber n) const {
        return Control<QPushButton>(QString("BitBtn%1").arg(n));
    }
    QLabel* Label(int number) const { return Control<QLabel>(QString("Label%1").arg(number)); }
    QTimer* AdvanceTimer() const { return Control<QTimer>("Timer1"); }

    std::vector<LetterNumber> VisibleCards() const {
        std::vector<LetterNumber> visible;
        for (LetterNumber n = 1; n <= kLetterCount; ++n) {
            if (Card(n)->isVisible()) {
                visible.push_back(n);
            }
        }
        return visible;
    }
    // The one visible card, or 0.
    LetterNumber ShownCard() const {
        const std::vector<LetterNumber> visible = VisibleCards();
        return visible.size() == 1 ? visible.front() : 0;
    }
    // Every text of the card: the labels the card itself holds.
    std::vector<QLabel*> CardTexts(LetterNumber n) const {
        const QList<QLabel*> labels = Card(n)->findChildren<QLabel*>();
        return {labels.begin(), labels.end()};
    }
    bool CardTextsShown(LetterNumber n) const {
        for (QLabel* text : CardTexts(n)) {
            if (!text->isVisible()) {
                return false;
            }
        }
        return true;
    }
    bool CardTextsHidden(LetterNumber n) const {
        for (QLabel* text : CardTexts(n)) {
            if (!text->isHidden()) {
                return false;
            }
        }
        return true;
    }
    // The tick, delivered as the timer itself delivers it.
    void Tick() const { QMetaObject::invokeMethod(AdvanceTimer(), "timeout"); }
    LetterNumber OtherThan(LetterNumber n) const { return n == 1 ? 2 : 1; }

private Q_SLOTS:
    void initTestCase() { PrepareProgramResources(); }

    void init() {
        seconds_ = kSomeSecond;
        player_.requests.clear();
        window_ = std::make_unique<MainWindow>(player_, [this] { return seconds_; });
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup() { window_.reset(); }

    void windowAtStart() {
        QCOMPARE(window_->windowTitle(), QString("Лэмбэр"));
        QCOMPARE(window_->centralWidget()->size(), QSize(784, 542));
        QCOMPARE(window_->menuBar()->objectName(), QString("MainMenu1"));
        QVERIFY(VisibleCards().empty());
        for (int number : {1, 2, 135, 136}) {
            QVERIFY2(Label(number)->isVisible(), qPrintable(QString::number(number)));
        }
        QCOMPARE(Label(1)->text(), QString("0"));
        QCOMPARE(Label(2)->text(), QString("0"));
        QCOMPARE(Label(135)->text(), QString("Верных ответов:"));
        QCOMPARE(Label(136)->text(), QString("Ошибок:"));
        QCOMPARE(Control<QPushButton>("Button61")->text(), QString("РЕЖИМ ОБУЧЕНИЯ"));
        QCOMPARE(Control<QPushButton>("Button60")->text(), QString("РЕЖИМ ПРОВЕРКИ"));
        QVERIFY(!AdvanceTimer()->isActive());
        QCOMPARE(AdvanceTimer()->interval(), 1000);
        QVERIFY(!AdvanceTimer()->isSingleShot());
        QVERIFY(player_.requests.empty());
    }

    void everyControlCarriesItsName() {
        for (int n = 1; n <= 61; ++n) {
            QVERIFY2(window_->findChild<QWidget*>(QString("Panel%1").arg(n)),
                     qPrintable(QString::number(n)));
        }
        for (int n = 1; n <= 136; ++n) {
            QVERIFY2(window_->findChild<QLabel*>(QString("Label%1").arg(n)),
                     qPrintable(QString::number(n)));
        }
        for (int n = 1; n <= 62; ++n) {
            QVERIFY2(window_->findChild<QWidget*>(QString("Image%1").arg(n)),
                     qPrintable(QString::number(n)));
        }
        const QStringList menuItems = {"N1", "N2", "N3", "N4"};
        for (const QString& name : menuItems) {
            QVERIFY2(window_->findChild<QObject*>(name), qPrintable(name));
        }
        QCOMPARE(Control<QMenu>("N1")->title(), QString("Файл"));
        QCOMPARE(Control<QAction>("N2")->text(), QString("Выход"));
        QCOMPARE(Control<QMenu>("N3")->title(), QString("Справка"));
        QCOMPARE(Control<QAction>("N4")->text(), QString("О программе"));
    }

    void lettersLaidOutAsDesigned() {
        for (const LetterEntry& entry : AllLetters()) {
            const LetterNumber n = entry.Number;
            QPushButton* button = LetterButton(n);
            const Rect place = LetterButtonRect(n);
            QCOMPARE(button->geometry(), QRect(place.x, place.y, place.width, place.height));
            QCOMPARE(button->text(), Text(entry.ButtonCaption));
            QCOMPARE(button->accessibleName(), Text(entry.ButtonCaption));
            QVERIFY(!button->isDefault() && !button->autoDefault());

            const LetterCard* card = FindCard(n);
            const Rect panel = card->panel;
            QCOMPARE(Card(n)->geometry(), QRect(panel.x, panel.y, panel.width, panel.height));

            // Stacking, later on top: word, letter, picture, extras in order.
            const QObjectList stack = Card(n)->children();
            QCOMPARE(stack.size(), static_cast<qsizetype>(3 + card->extras.size()));
            QCOMPARE(stack[0]->objectName(), QString("Label%1").arg(2 * n + 1));
            QCOMPARE(stack[1]->objectName(), QString("Label%1").arg(2 * n + 2));
            QCOMPARE(stack[2]->objectName(), QString("Image%1").arg(n));
            for (std::size_t i = 0; i < card->extras.size(); ++i) {
                QCOMPARE(stack[static_cast<qsizetype>(3 + i)]->objectName(),
                         QString("Label%1").arg(card->extras[i].labelNumber));
            }
            QLabel* word = Label(2 * n + 1);
            QCOMPARE(word->text(), Text(entry.WordText));
            QCOMPARE(word->pos(), QPoint(card->word.position.x, card->word.position.y));
            QCOMPARE(Label(2 * n + 2)->text(), Text(entry.LetterText));
            const QWidget* picture = Control<QWidget>(QString("Image%1").arg(n));
            QCOMPARE(picture->geometry(), QRect(64, 13, 240, 180));
        }
    }

    // The window is sizeable, but nothing inside it moves or scales.
    void resizingMovesNothing() {
        QList<QWidget*> controls = window_->centralWidget()->findChildren<QWidget*>();
        std::vector<QRect> before;
        for (QWidget* control : controls) {
            before.push_back(control->geometry());
        }
        for (const QSize size : {QSize(1100, 800), QSize(400, 300)}) {
            window_->resize(size);
            QCoreApplication::processEvents();
            for (qsizetype i = 0; i < controls.size(); ++i) {
                QCOMPARE(controls[i]->geometry(), before[static_cast<std::size_t>(i)]);
            }
        }
    }

    void learningModeFromTheFirstClick() {
        ClickAsUser(Control<QPushButton>("Button61"));
        QCOMPARE(VisibleCards(), std::vector<LetterNumber>{1});
        QVERIFY(CardTextsShown(1));
        for (int number : {1, 2, 135, 136}) {
            QVERIFY(Label(number)->isHidden());
        }
        QCOMPARE(player_.requests, (std::vector<PlayRequest>{{"1z1.wav", PlayMode::Asynchronous}}));

        ClickAsUser(LetterButton(23));
        QCOMPARE(VisibleCards(), std::vector<LetterNumber>{23});
        QVERIFY(CardTextsShown(23));
        QCOMPARE(player_.requests.back(), (PlayRequest{"1z23.wav", PlayMode::Asynchronous}));
    }

    void letterButtonsWorkBeforeAnyModeButton() {
        ClickAsUser(LetterButton(60));
        QCOMPARE(VisibleCards(), std::vector<LetterNumber>{60});
        QVERIFY(CardTextsShown(60));
        QVERIFY(Label(1)->isVisible()); // the score stays as designed until a mode button
        QCOMPARE(player_.requests,
                 (std::vector<PlayRequest>{{"1z60.wav", PlayMode::Asynchronous}}));
    }

    void testModeFromTheFirstClick() {
        ClickAsUser(Control<QPushButton>("Button60"));
        const LetterNumber target = ShownCard();
        QVERIFY(IsLetter(target));
        QVERIFY(CardTextsHidden(target));
        QCOMPARE(Label(1)->text(), QString("0"));
        QCOMPARE(Label(2)->text(), QString("0"));
        for (int number : {1, 2, 135, 136}) {
            QVERIFY(Label(number)->isVisible());
        }
        QCOMPARE(player_.requests,
                 (std::vector<PlayRequest>{{LetterFile(target), PlayMode::Asynchronous}}));
    }

    // Mode button, quiz card, right press, the tick a second later and the next question.
    void roadOfOneQuizQuestion() {
        ClickAsUser(Control<QPushButton>("Button60"));
        const LetterNumber target = ShownCard();
        QVERIFY(IsLetter(target));
        player_.requests.clear();

        ClickAsUser(LetterButton(target));
        QCOMPARE(ShownCard(), target);
        QVERIFY(CardTextsShown(target));
        QVERIFY(AdvanceTimer()->isActive());
        QCOMPARE(Label(2)->text(), QString("1"));
        QCOMPARE(player_.requests,
                 (std::vector<PlayRequest>{{"1Error2.wav", PlayMode::Asynchronous}}));
        player_.requests.clear();

        seconds_ += 7;
        Tick();
        QVERIFY(!AdvanceTimer()->isActive());
        const LetterNumber next = ShownCard();
        QVERIFY(IsLetter(next));
        QVERIFY(CardTextsHidden(next));
        QCOMPARE(player_.requests, (std::vector<PlayRequest>{
                                       {LetterFile(target), PlayMode::Asynchronous},
                                       {LetterFile(next), PlayMode::Asynchronous},
                                   }));
    }

    void wrongPressCountsAnErrorAndSpeaksTheTargetAgain() {
        ClickAsUser(Control<QPushButton>("Button60"));
        const LetterNumber target = ShownCard();
        player_.requests.clear();

        ClickAsUser(LetterButton(OtherThan(target)));
        QCOMPARE(Label(1)->text(), QString("1"));
        QCOMPARE(Label(2)->text(), QString("0"));
        QCOMPARE(ShownCard(), target);
        QVERIFY(CardTextsHidden(target));
        QVERIFY(!AdvanceTimer()->isActive());
        QCOMPARE(player_.requests, (std::vector<PlayRequest>{
                                       {"1Error.wav", PlayMode::Synchronous},
                                       {LetterFile(target), PlayMode::Asynchronous},
                                   }));
    }

    // Pressing the target twice inside the second counts twice and leaves the running interval.
    void repeatedRightPressKeepsTheRunningTimer() {
        ClickAsUser(Control<QPushButton>("Button60"));
        const LetterNumber target = ShownCard();
        ClickAsUser(LetterButton(target));
        const int runningTimer = AdvanceTimer()->timerId();
        QVERIFY(runningTimer > 0);

        ClickAsUser(LetterButton(target));
        QCOMPARE(Label(2)->text(), QString("2"));
        QCOMPARE(AdvanceTimer()->timerId(), runningTimer);

        ClickAsUser(LetterButton(OtherThan(target)));
        QCOMPARE(Label(1)->text(), QString("1"));
        QCOMPARE(ShownCard(), target);
        QVERIFY(CardTextsShown(target)); // still revealed
        QCOMPARE(AdvanceTimer()->timerId(), runningTimer);
    }

    void countsGrowToTheRight() {
        ClickAsUser(Control<QPushButton>("Button60"));
        const LetterNumber wrong = OtherThan(ShownCard());
        QLabel* errors = Label(1);
        const QRect oneDigit = errors->geometry();
        QWidget* panel = Control<QWidget>("Panel61");
        std::vector<QRect> others;
        for (QWidget* child : panel->findChildren<QWidget*>()) {
            if (child != errors) {
                others.push_back(child->geometry());
            }
        }
        for (int press = 0; press < 10; ++press) {
            ClickAsUser(LetterButton(wrong));
        }
        QCOMPARE(errors->text(), QString("10"));
        const QRect twoDigits = errors->geometry();
        QCOMPARE(twoDigits.topLeft(), oneDigit.topLeft());
        QVERIFY(twoDigits.width() > oneDigit.width());

        window_->SetErrorText("12345");
        QCOMPARE(errors->pos(), oneDigit.topLeft());
        QVERIFY(errors->width() > twoDigits.width());
        std::size_t i = 0;
        for (QWidget* child : panel->findChildren<QWidget*>()) {
            if (child != errors) {
                QCOMPARE(child->geometry(), others[i++]);
            }
        }
    }

    void learningModeButtonZeroesTheCountsButLeavesTheTimer() {
        ClickAsUser(Control<QPushButton>("Button60"));
        const LetterNumber target = ShownCard();
        ClickAsUser(LetterButton(OtherThan(target)));
        ClickAsUser(LetterButton(target));
        QCOMPARE(Label(1)->text(), QString("1"));
        ClickAsUser(Control<QPushButton>("Button61"));
        QCOMPARE(Label(1)->text(), QString("0"));
        QCOMPARE(Label(2)->text(), QString("0"));
        QCOMPARE(ShownCard(), 1);
        QVERIFY(AdvanceTimer()->isActive());

        // The running interval still ends in a quiz card, and the next press is a learning one.
        Tick();
        QVERIFY(CardTextsHidden(ShownCard()));
        ClickAsUser(LetterButton(5));
        QCOMPARE(VisibleCards(), std::vector<LetterNumber>{5});
        QVERIFY(CardTextsShown(5));
    }

    void quizCardShowsPictureButNoText() {
        seconds_ = kSomeSecond;
        ClickAsUser(Control<QPushButton>("Button60"));
        const LetterNumber target = ShownCard();
        QLabel* word = Label(2 * target + 1);
        const QRect wordArea(word->mapTo(window_.get(), QPoint(0, 0)), word->size());
        const QColor purple(128, 0, 128);
        QVERIFY(!HasColourNear(window_->grab().toImage(), wordArea, purple));

        ClickAsUser(LetterButton(target));
        QVERIFY(HasColourNear(window_->grab().toImage(), wordArea, purple));
    }

    void redSignShowsInsideTheWord() {
        ClickAsUser(LetterButton(54));
        QLabel* sign = Label(130);
        const QRect signArea(sign->mapTo(window_.get(), QPoint(0, 0)), sign->size());
        QVERIFY(HasColourNear(window_->grab().toImage(), signArea, QColor(255, 0, 0)));
    }

    void cardPictureDecodedWhenFirstShown() {
        for (LetterNumber n = 1; n <= kLetterCount; ++n) {
            QVERIFY(!window_->CardPicture(n)->IsDecoded());
        }
        ClickAsUser(LetterButton(42));
        window_->grab();
        for (LetterNumber n = 1; n <= kLetterCount; ++n) {
            QCOMPARE(window_->CardPicture(n)->IsDecoded(), n == 42);
        }
    }

    void cardPictureDrawnUnscaledAndClipped() {
        ClickAsUser(LetterButton(42));
        const QImage screen = window_->grab().toImage();
        const PictureBox* box = window_->CardPicture(42);
        if (box->Picture().isNull()) {
            QSKIP("card pictures are not built into this copy");
        }
        const QImage picture = box->Picture().toImage();
        QCOMPARE(picture.size(), QSize(242, 182));
        const QPoint origin = box->mapTo(window_.get(), QPoint(0, 0));
        for (const QPoint at : {QPoint(0, 0), QPoint(120, 90), QPoint(239, 179)}) {
            QCOMPARE(screen.pixelColor(origin + at), picture.pixelColor(at));
        }
        // Below the box is the card's background, not the picture's last rows.
        QCOMPARE(box->size(), QSize(240, 180));
    }

    void aboutBoxOpenWhileTheAdvanceTimerRuns() {
        AboutDialog about;
        window_->setAboutDialog(&about);
        ClickAsUser(Control<QPushButton>("Button60"));
        const LetterNumber target = ShownCard();
        ClickAsUser(LetterButton(target));
        QVERIFY(AdvanceTimer()->isActive());
        seconds_ += 3;

        bool dialogWasUp = false;
        bool clickBlocked = false;
        bool quizMovedOn = false;
        QTimer::singleShot(0, &about, [&] {
            dialogWasUp = about.isVisible() && about.isModal();
            const QString rightBefore = Label(2)->text();
            ClickAsUser(LetterButton(target));
            clickBlocked = Label(2)->text() == rightBefore;
            // The tick arrives through the event queue while the dialog's own loop runs.
            QMetaObject::invokeMethod(AdvanceTimer(), "timeout", Qt::QueuedConnection);
            QTimer::singleShot(0, &about, [&] {
                const LetterNumber shown = ShownCard();
                quizMovedOn =
                    !AdvanceTimer()->isActive() && IsLetter(shown) && CardTextsHidden(shown);
                ClickAsUser(about.findChild<QPushButton*>("OKButton"));
            });
        });
        Control<QAction>("N4")->trigger();

        QVERIFY(dialogWasUp);
        QVERIFY(clickBlocked);
        QVERIFY(quizMovedOn);
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
        window_->setAboutDialog(nullptr);
    }

    // The menu opened with the mouse: "Справка", then "О программе" shows the About box modally;
    // "Файл", then "Выход" closes the window.
    void menuItemsChosenWithTheMouse() {
        AboutDialog about;
        window_->setAboutDialog(&about);
        const auto choose = [this](const char* menuName, const char* itemName) {
            auto* menu = Control<QMenu>(menuName);
            QMenuBar* bar = window_->menuBar();
            const QPoint title = bar->actionGeometry(menu->menuAction()).center();
            QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              bar->mapTo(window_.get(), title));
            if (!QTest::qWaitForWindowExposed(menu)) {
                return false;
            }
            const QPoint item = menu->actionGeometry(Control<QAction>(itemName)).center();
            QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier, item);
            return true;
        };

        DialogCloser closer(&about);
        QVERIFY(choose("N3", "N4")); // returns when the modal dialog has closed
        QVERIFY(closer.sawShow);
        QVERIFY(!about.isVisible());
        QVERIFY(window_->isVisible());

        QVERIFY(choose("N1", "N2"));
        QVERIFY(!window_->isVisible());
        window_->setAboutDialog(nullptr);
    }

    void closingDuringAQuizDropsThePendingTick() {
        ClickAsUser(Control<QPushButton>("Button60"));
        ClickAsUser(LetterButton(ShownCard()));
        QVERIFY(AdvanceTimer()->isActive());
        player_.requests.clear();

        Control<QAction>("N2")->trigger();
        QVERIFY(!window_->isVisible());
        QVERIFY(!AdvanceTimer()->isActive());
        QVERIFY(player_.requests.empty());
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
