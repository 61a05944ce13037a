// The main window driven through its controls: clicks go through the window as a user's would,
// the advance timer is observed and its tick delivered by hand, and every check reads the controls'
// state or the pixels on screen.

#include "ui/MainWindow.h"

#include "assets/PixelPicture.h"
#include "content/CardLayout.h"
#include "content/DrawingScale.h"
#include "content/LetterCatalogue.h"
#include "content/WindowLayout.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/WindowTestSupport.h"
#include "ui/AboutDialog.h"
#include "ui/BevelPanel.h"
#include "ui/ControlNames.h"
#include "ui/PictureBox.h"
#include "ui/QtConversions.h"

#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointingDevice>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

using namespace lember;
using namespace lember::test;

namespace {

// Starting reading of the clock the window is given. init puts seconds_ back to it before each
// window is made, and tests move it forward by hand, as roadOfOneQuizQuestion does with +7.
constexpr std::uint32_t kSomeSecond = 1'765'000'000;

// The size is passed explicitly, so exactly text.size() bytes are read. A string_view need not end
// in a null, so its data pointer alone would not be enough.
QString text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Expected sound names come from soundFileName, the same function the catalogue uses, so a test
// never spells a letter's file name itself.
std::string letterFile(LetterNumber n) {
    return soundFileName(n);
}

// Scans every pixel of area, with bottom and right included, and stops at the first pixel close to
// colour. The area is in the image's own coordinates, so callers map widget positions onto the
// grabbed image first.
bool hasColourNear(const QImage& image, QRect area, QColor colour) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel must differ by less than 40. For navy (0,0,128), a pixel (20,10,150)
            // matches, since 20, 10 and 22 are each under 40. A pixel (0,0,80) does not match,
            // since its blue is 48 away.
            if (std::abs(pixel.red() - colour.red()) < 40 &&
                std::abs(pixel.green() - colour.green()) < 40 &&
                std::abs(pixel.blue() - colour.blue()) < 40) {
                return true;
            }
        }
    }
    // Also the result for an empty area, where neither loop runs.
    return false;
}

// Accepts a dialog as soon as it has been shown, from inside its modal loop.
class DialogCloser final : public QObject {
public:
    // The filter is installed at construction, so it is in place before the dialog's first Show
    // event.
    explicit DialogCloser(QDialog* dialog) : dialog_(dialog) { dialog->installEventFilter(this); }
    // Reacts only to Show. Returning false lets every event, Show included, go on to the dialog as
    // usual.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            sawShow = true;
            // The accept is posted rather than called here, so it runs from the dialog's modal
            // loop once that loop is spinning, not in the middle of showing. With dialog_ as the
            // context object, the call is dropped if the dialog is destroyed first.
            QTimer::singleShot(0, dialog_, [dialog = dialog_] { dialog->accept(); });
        }
        return false;
    }
    // Lets the test tell a dialog that really appeared from a chosen menu item that returned
    // without showing one.
    bool sawShow = false;

private:
    // Not owned: the dialog lives in the test slot that made the closer.
    QDialog* dialog_;
};

} // namespace

// Each test slot gets a new window from init, and cleanup destroys it, so no state carries over
// from one slot to the next.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // The clock the window reads through the lambda given in init. The lambda captures this, so a
    // change made here is seen at the window's next reading.
    std::uint32_t seconds_ = kSomeSecond;
    // Records the window's play requests instead of playing them. Declared before window_, so it
    // is built before the window and destroyed after it.
    RecordingSoundPlayer player_;
    // Reset in cleanup and made again in init for every test.
    std::unique_ptr<MainWindow> window_;

    // Looks a child up by object name anywhere under the window, whatever its parent.
    template <typename T> T* control(const QString& name) const {
        return findControl<T>(*window_, name);
    }
    // Letter n's card, made by the window if it was never shown.
    QWidget* card(LetterNumber n) const {
        // Asking the window for a card makes it if it does not exist yet. Every helper that goes
        // through card() therefore creates cards as a side effect.
        QWidget* panel = window_->card(n);
        // qFatal stops the whole process. QVERIFY cannot be used here, because it returns from the
        // enclosing function and this one must return a pointer.
        if (panel == nullptr || panel->objectName() != controlName::card(n)) {
            qFatal("no card %d", n);
        }
        return panel;
    }
    QPushButton* letterButton(LetterNumber n) const {
        return control<QPushButton>(controlName::letterButton(n));
    }
    QLabel* errorCount() const { return control<QLabel>(controlName::errorCount); }
    QLabel* rightCount() const { return control<QLabel>(controlName::rightCount); }
    // The four score texts: both counts and their captions.
    std::vector<QLabel*> scoreTexts() const {
        // The two counts come first and the two captions after. Callers only loop over all four.
        return {rightCount(), errorCount(), control<QLabel>(controlName::rightCaption),
                control<QLabel>(controlName::errorCaption)};
    }
    QLabel* cardText(LetterNumber n, const CardText& text) const {
        // The search stays under card n's panel, and calling card() also makes that panel if
        // needed.
        return findControl<QLabel>(*card(n), controlName::cardText(text));
    }
    // The advance timer is a named child of the window, found like any other control.
    QTimer* advanceTimer() const { return control<QTimer>(controlName::advanceTimer); }

    std::vector<LetterNumber> visibleCards() const {
        // Goes through card(), so calling this makes all kLetterCount cards.
        // cardsMadeWhenFirstShown avoids it for that reason.
        std::vector<LetterNumber> visible;
        for (LetterNumber n = 1; n <= kLetterCount; ++n) {
            // isVisible is true only when the card and all of its ancestors are shown.
            if (card(n)->isVisible()) {
                visible.push_back(n);
            }
        }
        return visible;
    }
    // The one visible card, or 0.
    LetterNumber shownCard() const {
        const std::vector<LetterNumber> visible = visibleCards();
        // Gives 0 for no visible card and for more than one. For example, {17} gives 17, while {}
        // and {5, 23} both give 0.
        return visible.size() == 1 ? visible.front() : 0;
    }
    // Every text of the card: the labels the card itself holds.
    std::vector<QLabel*> cardTexts(LetterNumber n) const {
        // findChildren searches recursively, so labels nested anywhere inside the card are
        // included.
        const QList<QLabel*> labels = card(n)->findChildren<QLabel*>();
        return {labels.begin(), labels.end()};
    }
    bool cardTextsShown(LetterNumber n) const {
        for (QLabel* text : cardTexts(n)) {
            // A card with no labels counts as shown, because the loop never runs.
            if (!text->isVisible()) {
                return false;
            }
        }
        return true;
    }
    bool cardTextsHidden(LetterNumber n) const {
        for (QLabel* text : cardTexts(n)) {
            // isHidden reads only the label's own hidden flag, not its ancestors'. Texts can
            // therefore be checked as hidden even while their card is shown, or before it is shown
            // at all.
            if (!text->isHidden()) {
                return false;
            }
        }
        return true;
    }
    // The tick, delivered as the timer itself delivers it.
    void tick() const { QMetaObject::invokeMethod(advanceTimer(), "timeout"); }
    // Any letter other than n: otherThan(23) is 1 and otherThan(1) is 2. The result is always a
    // wrong answer when n is the quiz target.
    LetterNumber otherThan(LetterNumber n) const { return n == 1 ? 2 : 1; }
    // Opens the menu by its title and clicks the item, both with the mouse; false when the menu
    // does not open.
    bool chooseFromMenu(const char* menuName, const char* itemName) const {
        auto* menu = control<QMenu>(menuName);
        QMenuBar* bar = window_->menuBar();
        // The title's centre in menu-bar coordinates is mapped into the window's, because the
        // click is aimed at the window as a whole, as a user's would be.
        const QPoint title = bar->actionGeometry(menu->menuAction()).center();
        clickAsUserAt(window_.get(), bar->mapTo(window_.get(), title));
        // The popup must be exposed before its item geometry is read and clicked. If it never
        // opens, the caller's QVERIFY fails instead of a click landing on nothing.
        if (!QTest::qWaitForWindowExposed(menu)) {
            return false;
        }
        const QPoint item = menu->actionGeometry(control<QAction>(itemName)).center();
        // For an item that opens a modal dialog, this click returns only after that dialog has
        // closed.
        clickAsUserAt(menu, item);
        return true;
    }

private Q_SLOTS:
    // Runs once per process, before the first init.
    void initTestCase() { prepareProgramResources(); }

    void init() {
        // The clock and the recording are reset before the window is built. A sound requested
        // during construction would then still be recorded, which windowAtStart checks for.
        seconds_ = kSomeSecond;
        player_.requests.clear();
        window_ = std::make_unique<MainWindow>(player_, [this] { return seconds_; });
        window_->show();
        // Clicks, grabs and touch events need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    // Destroying the window also destroys its advance timer, so no tick from one test reaches the
    // next.
    void cleanup() { window_.reset(); }

    void windowAtStart() {
        QCOMPARE(window_->windowTitle(), QString("Лэмбэр"));
        // 784 by 542 is the designed client size. The fullscreen test expects the same size again
        // after leaving fullscreen.
        QCOMPARE(window_->centralWidget()->size(), QSize(784, 542));
        QCOMPARE(window_->menuBar()->objectName(), QString(controlName::menuBar));
        QVERIFY(visibleCards().empty());
        for (QLabel* score : scoreTexts()) {
            QVERIFY2(score->isVisible(), qPrintable(score->objectName()));
        }
        QCOMPARE(errorCount()->text(), QString("0"));
        QCOMPARE(rightCount()->text(), QString("0"));
        QCOMPARE(control<QLabel>(controlName::rightCaption)->text(), QString("Верных ответов:"));
        QCOMPARE(control<QLabel>(controlName::errorCaption)->text(), QString("Ошибок:"));
        QCOMPARE(control<QPushButton>(controlName::learningModeButton)->text(),
                 QString("РЕЖИМ ОБУЧЕНИЯ"));
        QCOMPARE(control<QPushButton>(controlName::testModeButton)->text(),
                 QString("РЕЖИМ ПРОВЕРКИ"));
        QVERIFY(!advanceTimer()->isActive());
        // A repeating one-second timer that starts inactive. The window stops it itself after a
        // tick, as roadOfOneQuizQuestion shows.
        QCOMPARE(advanceTimer()->interval(), 1000);
        QVERIFY(!advanceTimer()->isSingleShot());
        QVERIFY(player_.requests.empty());
    }

    // Every control named as designed: 61 panels, 136 labels and 62 pictures, each found by role.
    // A card is made when it is first shown; asked for, each is made here.
    void everyControlCarriesItsName() {
        // Cards are made only when first shown, so each is asked for here before any name is
        // looked up.
        for (LetterNumber n = 1; n <= kLetterCount; ++n) {
            card(n);
        }
        // Names are collected per role, and each is found with the type that role must have.
        QStringList panels{controlName::scorePanel};
        QStringList labels{controlName::rightCaption, controlName::rightCount,
                           controlName::errorCaption, controlName::errorCount};
        QStringList pictures{controlName::topPicture, controlName::bottomPicture};
        for (const char* word : controlName::titleWords) {
            labels.append(word);
        }
        for (LetterNumber n = 1; n <= kLetterCount; ++n) {
            const LetterCard* layout = findCard(n);
            panels.append(controlName::card(n));
            pictures.append(controlName::cardPicture(n));
            labels.append(controlName::cardText(layout->word));
            labels.append(controlName::cardText(layout->letter));
            for (const CardText& extra : layout->extras) {
                labels.append(controlName::cardText(extra));
            }
        }
        for (const QString& name : panels) {
            QVERIFY2(window_->findChild<BevelPanel*>(name), qPrintable(name));
        }
        for (const QString& name : labels) {
            QVERIFY2(window_->findChild<QLabel*>(name), qPrintable(name));
        }
        for (const QString& name : pictures) {
            QVERIFY2(window_->findChild<PictureBox*>(name), qPrintable(name));
        }
        // Counting a set rather than the list also proves no two controls share a name. For
        // panels, 61 is the score panel plus one panel per letter.
        QCOMPARE(QSet<QString>(panels.begin(), panels.end()).size(), 61);
        QCOMPARE(QSet<QString>(labels.begin(), labels.end()).size(), 136);
        QCOMPARE(QSet<QString>(pictures.begin(), pictures.end()).size(), 62);
        // The window's total label count equals the named ones, so no label exists without a name
        // once every card is made.
        QCOMPARE(window_->findChildren<QLabel*>().size(), 136);
        const QStringList menuItems = {controlName::fileMenu,         controlName::studioAction,
                                       controlName::fullScreenAction, controlName::exitAction,
                                       controlName::helpMenu,         controlName::aboutAction};
        for (const QString& name : menuItems) {
            // Menus and actions are different types, so each is found as a plain QObject.
            QVERIFY2(window_->findChild<QObject*>(name), qPrintable(name));
        }
        QCOMPARE(control<QMenu>(controlName::fileMenu)->title(), QString("Файл"));
        QCOMPARE(control<QAction>(controlName::studioAction)->text(),
                 QString("Записать свой голос…"));
        QCOMPARE(control<QAction>(controlName::exitAction)->text(), QString("Выход"));
        QCOMPARE(control<QMenu>(controlName::helpMenu)->title(), QString("Справка"));
        QCOMPARE(control<QAction>(controlName::aboutAction)->text(), QString("О программе"));
    }

    void lettersLaidOutAsDesigned() {
        for (const LetterEntry& entry : allLetters()) {
            const LetterNumber n = entry.number;
            QPushButton* button = letterButton(n);
            const Rect place = letterButtonRect(n);
            // The button's geometry must match the layout table exactly.
            QCOMPARE(button->geometry(), QRect(place.x, place.y, place.width, place.height));
            QCOMPARE(button->text(), text(entry.buttonCaption));
            // The caption is also the button's accessible name.
            QCOMPARE(button->accessibleName(), text(entry.buttonCaption));
            // Neither default nor auto-default.
            QVERIFY(!button->isDefault() && !button->autoDefault());

            const LetterCard* layout = findCard(n);
            const Rect panel = layout->panel;
            QCOMPARE(card(n)->geometry(), QRect(panel.x, panel.y, panel.width, panel.height));

            // Stacking, later on top: word, letter, picture, extras in order.
            const QObjectList stack = card(n)->children();
            // The card has exactly its three fixed children plus one per extra text, and nothing
            // else.
            QCOMPARE(stack.size(), static_cast<qsizetype>(3 + layout->extras.size()));
            QCOMPARE(stack[0]->objectName(), controlName::cardText(layout->word));
            QCOMPARE(stack[1]->objectName(), controlName::cardText(layout->letter));
            QCOMPARE(stack[2]->objectName(), controlName::cardPicture(n));
            for (std::size_t i = 0; i < layout->extras.size(); ++i) {
                QCOMPARE(stack[static_cast<qsizetype>(3 + i)]->objectName(),
                         controlName::cardText(layout->extras[i]));
            }
            QLabel* word = cardText(n, layout->word);
            QCOMPARE(word->text(), text(entry.wordText));
            QCOMPARE(word->pos(), QPoint(layout->word.position.x, layout->word.position.y));
            QCOMPARE(cardText(n, layout->letter)->text(), text(entry.letterText));
            const QWidget* picture = findControl<QWidget>(*card(n), controlName::cardPicture(n));
            // The picture box has the same place and size on every card.
            QCOMPARE(picture->geometry(), QRect(64, 13, 240, 180));
        }
    }

    // Every letter's caption is drawn in navy, the mode buttons' in the window's button text.
    void letterCaptionsInNavy() {
        const QColor navy(0, 0, 128);
        for (LetterNumber n = 1; n <= kLetterCount; ++n) {
            // grab renders the button alone, so only its own caption and face are searched.
            const QImage caption = letterButton(n)->grab().toImage();
            QVERIFY2(hasColourNear(caption, caption.rect(), navy), qPrintable(QString::number(n)));
        }
        for (const char* name : {controlName::learningModeButton, controlName::testModeButton}) {
            const QImage caption = control<QPushButton>(name)->grab().toImage();
            // The mode buttons must contain black but no navy, which tells their caption colour
            // apart from the letter buttons'.
            QVERIFY2(!hasColourNear(caption, caption.rect(), navy), name);
            QVERIFY2(hasColourNear(caption, caption.rect(), QColor(0, 0, 0)), name);
        }
    }

    // Resized by hand, the window shows its drawing scaled uniformly and centred, with bands of the
    // window's background around it: every control at its scaled place and size, every text
    // re-rendered at its scaled font size, clicks landing on the scaled buttons, the menu bar at
    // its own size. Back at the designed size every control and font is as it was.
    void resizingScalesTheDrawingCentred() {
        // Learning mode, then card 23, so one card's contents are scaled as they show during every
        // case below.
        clickAsUser(control<QPushButton>(controlName::learningModeButton));
        clickAsUser(letterButton(23)); // a card with two texts on show
        QWidget* client = window_->centralWidget();
        const int menuHeight = window_->menuBar()->height();
        // Snapshot of every widget under the client at scale 1. The list is kept, so before[i]
        // still belongs to controls[i] at the end.
        const QList<QWidget*> controls = client->findChildren<QWidget*>();
        std::vector<std::pair<QRect, QFont>> before;
        for (const QWidget* control : controls) {
            before.emplace_back(control->geometry(), control->font());
        }

        struct Case {
            QSize clientSize;
            QPoint band; // a point outside the drawing, or none
        };
        // The cases are: wider, with a band at the left; taller, with a band at the top; exactly
        // half the design; exactly double. A band of -1 means there is no point outside the
        // drawing to check.
        for (const Case& c : {Case{{1100, 600}, {20, 300}}, Case{{784, 800}, {400, 20}},
                              Case{{392, 271}, {-1, -1}}, Case{{1568, 1084}, {-1, -1}}}) {
            // The window's height includes the menu bar, which stays at its own height, so only
            // the client size is set by the case.
            window_->resize(c.clientSize.width(), c.clientSize.height() + menuHeight);
            QCoreApplication::processEvents();
            QCOMPARE(client->size(), c.clientSize);
            QCOMPARE(window_->menuBar()->height(), menuHeight);
            const DrawingScale scale =
                drawingScaleFor({c.clientSize.width(), c.clientSize.height()}, kMainClientSize);
            QCOMPARE(window_->drawingScale(), scale.factor);
            const auto expected = [&](Rect designed) {
                // The designed rect is scaled about the origin, then shifted by the centring
                // offset that drawingScaleFor chose.
                const Rect r = scaledRect(designed, {0, 0}, scale.factor);
                return QRect(r.x + scale.origin.x, r.y + scale.origin.y, r.width, r.height);
            };
            // Placement is measured relative to the client, because controls sit inside different
            // parents, such as buttons inside panels.
            const auto placed = [client](const QWidget* w) {
                return QRect(w->mapTo(client, QPoint(0, 0)), w->size());
            };

            for (LetterNumber n = 1; n <= kLetterCount; ++n) {
                QCOMPARE(placed(letterButton(n)), expected(letterButtonRect(n)));
                QCOMPARE(letterButton(n)->font().pixelSize(),
                         scaledFontHeight(kLetterButtonFont.pixelHeight, scale.factor));
                QCOMPARE(placed(card(n)), expected(findCard(n)->panel));
            }
            // A card's contents are scaled when it shows: those of the card on show are now.
            const auto pictureInPlace = [&](LetterNumber n) {
                const LetterCard& layout = *findCard(n);
                const Rect box = layout.pictureBox;
                // The picture box is laid out relative to its card, so the panel's corner is added
                // before scaling.
                return placed(findControl<QWidget>(*card(n), controlName::cardPicture(n))) ==
                       expected(
                           {layout.panel.x + box.x, layout.panel.y + box.y, box.width, box.height});
            };
            QVERIFY(pictureInPlace(23));
            const LetterCard& shown = *findCard(23);
            for (const CardText* designed : {&shown.word, &shown.letter}) {
                const QLabel* label = cardText(23, *designed);
                // Only the top-left is compared for labels. Their size follows the re-rendered
                // text's size hint rather than a scaled rect.
                QCOMPARE(placed(label).topLeft(),
                         expected({shown.panel.x + designed->position.x,
                                   shown.panel.y + designed->position.y, 0, 0})
                             .topLeft());
                QCOMPARE(label->font().pixelSize(),
                         scaledFontHeight(designed->pixelHeight, scale.factor));
                QCOMPARE(label->size(), label->sizeHint());
            }
            for (std::size_t i = 0; i < kTitleWords.size(); ++i) {
                const LabelLook& look = kTitleWords[i];
                const auto* word = control<QLabel>(controlName::titleWords[i]);
                QCOMPARE(placed(word).topLeft(),
                         expected({look.position.x, look.position.y, 0, 0}).topLeft());
                QCOMPARE(word->font().pixelSize(),
                         scaledFontHeight(look.font.pixelHeight, scale.factor));
                QCOMPARE(word->size(), word->sizeHint());
            }
            // The right-hand mode button sits inside the score panel's client area, so the panel's
            // place, its inside offset and the button's own place are added together.
            const ModeButtonLook& right = kScorePanel.modeButtons[1];
            const Rect mode = right.look.geometry;
            const Point inside = clientOrigin(kScorePanel.look);
            QCOMPARE(placed(control<QWidget>(controlName::modeButton(right.mode))),
                     expected({kScorePanel.panel.x + inside.x + mode.x,
                               kScorePanel.panel.y + inside.y + mode.y, mode.width, mode.height}));
            if (c.band.x() >= 0) {
                // The point lies outside the scaled drawing, so it must show the plain window
                // background.
                QCOMPARE(client->grab().toImage().pixelColor(c.band), QColor(239, 239, 239));
            }
            // Card 5 was last shown at another scale (or never): its texts take their new size
            // as it shows.
            clickAsUser(letterButton(5));
            QCOMPARE(visibleCards(), std::vector<LetterNumber>{5});
            for (QLabel* text : cardTexts(5)) {
                QCOMPARE(text->size(), text->sizeHint());
            }
            for (const CardText* designed : {&findCard(5)->word, &findCard(5)->letter}) {
                QCOMPARE(cardText(5, *designed)->font().pixelSize(),
                         scaledFontHeight(designed->pixelHeight, scale.factor));
            }
            QVERIFY(pictureInPlace(5));
            // Card 23 is shown again, so the next case starts with the same card on show.
            clickAsUser(letterButton(23));
            QCOMPARE(visibleCards(), std::vector<LetterNumber>{23});
        }

        window_->resize(kMainClientSize.width, kMainClientSize.height + menuHeight);
        QCoreApplication::processEvents();
        // Back at the designed size the scale is exactly 1.
        QCOMPARE(window_->drawingScale(), 1.0);
        // A hidden card's contents come back to their designed places when it is next shown, and
        // a label takes its size as it shows; everything on screen is as it was.
        clickAsUser(letterButton(5));
        for (qsizetype i = 0; i < controls.size(); ++i) {
            // Hidden controls are skipped, since only what is on screen must match the snapshot.
            if (!controls[i]->isVisible()) {
                continue;
            }
            const auto& [geometry, font] = before[static_cast<std::size_t>(i)];
            // For labels the position must match and the size must equal the size hint. For every
            // other control the whole geometry must match.
            if (qobject_cast<QLabel*>(controls[i]) != nullptr) {
                QCOMPARE(controls[i]->pos(), geometry.topLeft());
                QCOMPARE(controls[i]->size(), controls[i]->sizeHint());
            } else {
                QCOMPARE(controls[i]->geometry(), geometry);
            }
            QCOMPARE(controls[i]->font(), font);
        }
        // Card 5's word, made at another scale, is on show again at scale 1.
        QVERIFY(cardText(5, findCard(5)->word)->isVisible());
    }

    // F11 and the file menu's entry switch fullscreen on and off; Escape leaves it, and a window
    // maximised before is maximised again after.
    void fullScreenByKeyMenuAndEscape() {
        QAction* entry = control<QAction>(controlName::fullScreenAction);
        QCOMPARE(entry->text(), QString("Во весь экран"));
        QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F11));
        // The studio's entry comes first, then a separator, then this one.
        QCOMPARE(control<QMenu>(controlName::fileMenu)->actions().at(2), entry);
        QWindow* handle = window_->windowHandle();
        // A fullscreen window must fill this screen's geometry.
        const QSize screen = handle->screen()->geometry().size();
        const int menuHeight = window_->menuBar()->height();

        struct Step {
            const char* what;
            std::function<void()> act;
            bool fullScreen;
        };
        // Each step acts, then names the state that must follow. Escape when not fullscreen must
        // change nothing.
        const std::vector<Step> steps{
            {"Escape at start", [&] { QTest::keyClick(handle, Qt::Key_Escape); }, false},
            {"F11", [&] { QTest::keyClick(handle, Qt::Key_F11); }, true},
            {"F11 again", [&] { QTest::keyClick(handle, Qt::Key_F11); }, false},
            {"Escape when not fullscreen", [&] { QTest::keyClick(handle, Qt::Key_Escape); }, false},
            {"the menu entry",
             [&] { QVERIFY(chooseFromMenu(controlName::fileMenu, controlName::fullScreenAction)); },
             true},
            {"Escape", [&] { QTest::keyClick(handle, Qt::Key_Escape); }, false},
            {"the menu entry again",
             [&] { QVERIFY(chooseFromMenu(controlName::fileMenu, controlName::fullScreenAction)); },
             true},
            {"the menu entry to leave",
             [&] { QVERIFY(chooseFromMenu(controlName::fileMenu, controlName::fullScreenAction)); },
             false},
        };
        for (const Step& step : steps) {
            step.act();
            // QTRY_COMPARE keeps retrying until its timeout, because the window system applies
            // state changes asynchronously.
            QTRY_COMPARE(window_->isFullScreen(), step.fullScreen);
            // The menu entry's check mark follows the real state, whether the key, Escape or the
            // entry itself made the change.
            QVERIFY2(entry->isChecked() == step.fullScreen, step.what);
            if (step.fullScreen) {
                QTRY_COMPARE(window_->size(), screen);
                QCOMPARE(window_->menuBar()->height(), menuHeight);
                const QSize client = window_->centralWidget()->size();
                // In fullscreen the drawing scale is worked out from the client area that is left
                // below the menu bar.
                QCOMPARE(
                    window_->drawingScale(),
                    drawingScaleFor({client.width(), client.height()}, kMainClientSize).factor);
            } else {
                // On leaving fullscreen the client returns to its designed size, at scale 1.
                QTRY_COMPARE(window_->centralWidget()->size(), QSize(784, 542));
                QCOMPARE(window_->drawingScale(), 1.0);
            }
        }

        // A maximised window that goes fullscreen and leaves by Escape must be maximised again
        // afterwards.
        window_->showMaximized();
        QTRY_VERIFY(window_->isMaximized());
        QTest::keyClick(handle, Qt::Key_F11);
        QTRY_VERIFY(window_->isFullScreen());
        QTest::keyClick(handle, Qt::Key_Escape);
        QTRY_VERIFY(!window_->isFullScreen());
        QVERIFY(window_->isMaximized());
    }

    // A tap on a touch screen presses a letter button once, as a click does: in learning mode it
    // shows the card and speaks the letter once, in test mode it answers once.
    void tapPressesALetterOnce() {
        // Static, so one touch device is created for the process and reused if the test runs
        // again.
        static QPointingDevice* const touchScreen =
            QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
        const auto tap = [&](LetterNumber n) {
            QPushButton* button = letterButton(n);
            const QPoint centre = button->mapTo(window_.get(), button->rect().center());
            // A touch at the button's centre, in window coordinates, pressed and released at the
            // same point.
            QTest::touchEvent(window_->windowHandle(), touchScreen).press(0, centre);
            QTest::touchEvent(window_->windowHandle(), touchScreen).release(0, centre);
            // Lets the events that were sent reach the button before anything is checked.
            QCoreApplication::processEvents();
        };

        clickAsUser(control<QPushButton>(controlName::learningModeButton));
        player_.requests.clear();
        tap(17);
        QCOMPARE(visibleCards(), std::vector<LetterNumber>{17});
        // Exactly one request, the letter's own sound. A second request would mean the tap counted
        // twice.
        QCOMPARE(player_.requests,
                 (std::vector<PlayRequest>{{letterFile(17), PlayMode::Asynchronous}}));

        clickAsUser(control<QPushButton>(controlName::testModeButton));
        const LetterNumber target = shownCard();
        player_.requests.clear();
        tap(target);
        QCOMPARE(rightCount()->text(), QString("1"));
        QCOMPARE(errorCount()->text(), QString("0"));
        // A single right answer gives one right count and the same single request that a right
        // click makes in roadOfOneQuizQuestion.
        QCOMPARE(player_.requests,
                 (std::vector<PlayRequest>{{"1Error2.wav", PlayMode::Asynchronous}}));
    }

    void learningModeFromTheFirstClick() {
        clickAsUser(control<QPushButton>(controlName::learningModeButton));
        // Learning mode opens on card 1 with its texts shown.
        QCOMPARE(visibleCards(), std::vector<LetterNumber>{1});
        QVERIFY(cardTextsShown(1));
        for (QLabel* score : scoreTexts()) {
            // The score texts are hidden in learning mode.
            QVERIFY(score->isHidden());
        }
        QCOMPARE(player_.requests, (std::vector<PlayRequest>{{"1z1.wav", PlayMode::Asynchronous}}));

        clickAsUser(letterButton(23));
        QCOMPARE(visibleCards(), std::vector<LetterNumber>{23});
        QVERIFY(cardTextsShown(23));
        // Only the last request is checked, after the earlier one for card 1.
        QCOMPARE(player_.requests.back(), (PlayRequest{"1z23.wav", PlayMode::Asynchronous}));
    }

    void letterButtonsWorkBeforeAnyModeButton() {
        // With no mode chosen, a letter button acts as in learning mode.
        clickAsUser(letterButton(60));
        QCOMPARE(visibleCards(), std::vector<LetterNumber>{60});
        QVERIFY(cardTextsShown(60));
        QVERIFY(errorCount()->isVisible()); // the score stays as designed until a mode button
        QCOMPARE(player_.requests,
                 (std::vector<PlayRequest>{{"1z60.wav", PlayMode::Asynchronous}}));
    }

    // Test mode picks its first target by itself, so the test reads it back from the screen rather
    // than assuming a letter.
    void testModeFromTheFirstClick() {
        clickAsUser(control<QPushButton>(controlName::testModeButton));
        const LetterNumber target = shownCard();
        QVERIFY(isLetter(target));
        // The quiz card shows but keeps its texts hidden until it is answered.
        QVERIFY(cardTextsHidden(target));
        QCOMPARE(errorCount()->text(), QString("0"));
        QCOMPARE(rightCount()->text(), QString("0"));
        for (QLabel* score : scoreTexts()) {
            QVERIFY(score->isVisible());
        }
        // The only request is the target's sound.
        QCOMPARE(player_.requests,
                 (std::vector<PlayRequest>{{letterFile(target), PlayMode::Asynchronous}}));
    }

    // Mode button, quiz card, right press, the tick a second later and the next question.
    void roadOfOneQuizQuestion() {
        clickAsUser(control<QPushButton>(controlName::testModeButton));
        const LetterNumber target = shownCard();
        QVERIFY(isLetter(target));
        player_.requests.clear();

        // A right press reveals the card's texts, counts one right answer and starts the advance
        // timer.
        clickAsUser(letterButton(target));
        QCOMPARE(shownCard(), target);
        QVERIFY(cardTextsShown(target));
        QVERIFY(advanceTimer()->isActive());
        QCOMPARE(rightCount()->text(), QString("1"));
        QCOMPARE(player_.requests,
                 (std::vector<PlayRequest>{{"1Error2.wav", PlayMode::Asynchronous}}));
        player_.requests.clear();

        // The clock reads 7 seconds later by the time the tick arrives.
        seconds_ += 7;
        tick();
        // The timer repeats, so the window stops it itself after handling the tick.
        QVERIFY(!advanceTimer()->isActive());
        const LetterNumber next = shownCard();
        QVERIFY(isLetter(next));
        QVERIFY(cardTextsHidden(next));
        // The two requests come in order: the answered target again, then the next question's
        // letter.
        QCOMPARE(player_.requests, (std::vector<PlayRequest>{
                                       {letterFile(target), PlayMode::Asynchronous},
                                       {letterFile(next), PlayMode::Asynchronous},
                                   }));
    }

    void wrongPressCountsAnErrorAndSpeaksTheTargetAgain() {
        clickAsUser(control<QPushButton>(controlName::testModeButton));
        const LetterNumber target = shownCard();
        player_.requests.clear();

        // Any letter other than the target is a wrong answer.
        clickAsUser(letterButton(otherThan(target)));
        QCOMPARE(errorCount()->text(), QString("1"));
        QCOMPARE(rightCount()->text(), QString("0"));
        QCOMPARE(shownCard(), target);
        QVERIFY(cardTextsHidden(target));
        // A wrong press does not start the advance.
        QVERIFY(!advanceTimer()->isActive());
        // The error sound is requested synchronously, before the target is spoken again
        // asynchronously.
        QCOMPARE(player_.requests, (std::vector<PlayRequest>{
                                       {"1Error.wav", PlayMode::Synchronous},
                                       {letterFile(target), PlayMode::Asynchronous},
                                   }));
    }

    // Pressing the target again inside the second counts nothing more and leaves the running
    // interval.
    void repeatedRightPressKeepsTheRunningTimer() {
        clickAsUser(control<QPushButton>(controlName::testModeButton));
        const LetterNumber target = shownCard();
        clickAsUser(letterButton(target));
        // The id of the running timer, kept so later presses can be shown to leave it as it is.
        const int runningTimer = advanceTimer()->timerId();
        QVERIFY(runningTimer > 0);

        player_.requests.clear();
        clickAsUser(letterButton(target));
        QCOMPARE(rightCount()->text(), QString("1"));
        // A repeated right press asks for no sound at all.
        QVERIFY(player_.requests.empty());
        QCOMPARE(advanceTimer()->timerId(), runningTimer);

        clickAsUser(letterButton(otherThan(target)));
        // A wrong press while the card is revealed still counts an error.
        QCOMPARE(errorCount()->text(), QString("1"));
        QCOMPARE(shownCard(), target);
        QVERIFY(cardTextsShown(target)); // still revealed
        QCOMPARE(advanceTimer()->timerId(), runningTimer);
    }

    void countsGrowToTheRight() {
        clickAsUser(control<QPushButton>(controlName::testModeButton));
        const LetterNumber wrong = otherThan(shownCard());
        QLabel* errors = errorCount();
        const QRect oneDigit = errors->geometry();
        // The geometry of every other score-panel child is recorded first, so it can be checked
        // for shifts after the count widens.
        QWidget* panel = control<QWidget>(controlName::scorePanel);
        std::vector<QRect> others;
        for (QWidget* child : panel->findChildren<QWidget*>()) {
            if (child != errors) {
                others.push_back(child->geometry());
            }
        }
        // Ten wrong presses take the error count from one digit to two.
        for (int press = 0; press < 10; ++press) {
            clickAsUser(letterButton(wrong));
        }
        QCOMPARE(errors->text(), QString("10"));
        const QRect twoDigits = errors->geometry();
        // The left edge stays put while the width grows, so the label grows to the right.
        QCOMPARE(twoDigits.topLeft(), oneDigit.topLeft());
        QVERIFY(twoDigits.width() > oneDigit.width());

        // Five digits are set directly, beyond anything a few clicks would reach.
        window_->setErrorText("12345");
        QCOMPARE(errors->pos(), oneDigit.topLeft());
        QVERIFY(errors->width() > twoDigits.width());
        std::size_t i = 0;
        // findChildren returns the same order as before, so others[i] still lines up with each
        // child.
        for (QWidget* child : panel->findChildren<QWidget*>()) {
            if (child != errors) {
                QCOMPARE(child->geometry(), others[i++]);
            }
        }
    }

    void learningModeButtonZeroesTheCountsButLeavesTheTimer() {
        clickAsUser(control<QPushButton>(controlName::testModeButton));
        const LetterNumber target = shownCard();
        clickAsUser(letterButton(otherThan(target)));
        // The right press starts the advance timer before the mode is switched.
        clickAsUser(letterButton(target));
        QCOMPARE(errorCount()->text(), QString("1"));
        clickAsUser(control<QPushButton>(controlName::learningModeButton));
        QCOMPARE(errorCount()->text(), QString("0"));
        QCOMPARE(rightCount()->text(), QString("0"));
        QCOMPARE(shownCard(), 1);
        // Switching to learning mode resets the counts and shows card 1, but the timer keeps
        // running.
        QVERIFY(advanceTimer()->isActive());

        // The running interval still ends in a quiz card, and the next press is a learning one.
        tick();
        QVERIFY(cardTextsHidden(shownCard()));
        // After that tick, a letter press shows that card with its texts, as in learning mode.
        clickAsUser(letterButton(5));
        QCOMPARE(visibleCards(), std::vector<LetterNumber>{5});
        QVERIFY(cardTextsShown(5));
    }

    void quizCardShowsPictureButNoText() {
        seconds_ = kSomeSecond;
        clickAsUser(control<QPushButton>(controlName::testModeButton));
        const LetterNumber target = shownCard();
        QLabel* word = cardText(target, findCard(target)->word);
        // The area the word's label covers, in the window's coordinates, so it can be searched in
        // the window's grab.
        const QRect wordArea(word->mapTo(window_.get(), QPoint(0, 0)), word->size());
        const QColor purple(128, 0, 128);
        // While the texts are hidden, no purple appears where the word would be.
        QVERIFY(!hasColourNear(window_->grab().toImage(), wordArea, purple));

        clickAsUser(letterButton(target));
        // After the right press reveals the word, purple appears in the same area.
        QVERIFY(hasColourNear(window_->grab().toImage(), wordArea, purple));
    }

    void redSignShowsInsideTheWord() {
        clickAsUser(letterButton(54));
        // The first extra text of card 54.
        QLabel* sign = cardText(54, findCard(54)->extras[0]);
        const QRect signArea(sign->mapTo(window_.get(), QPoint(0, 0)), sign->size());
        // Red must appear inside the extra's own area.
        QVERIFY(hasColourNear(window_->grab().toImage(), signArea, QColor(255, 0, 0)));
    }

    // The first frame shows no card and none is made for it: a card is made as it first shows,
    // above the scenery and the title and under the letter buttons, with its texts as they were
    // last asked for.
    void cardsMadeWhenFirstShown() {
        // Uses findChild, so checking does not create cards the way card() would.
        const auto madeCards = [this] {
            std::vector<LetterNumber> made;
            for (LetterNumber n = 1; n <= kLetterCount; ++n) {
                if (window_->findChild<QWidget*>(controlName::card(n)) != nullptr) {
                    made.push_back(n);
                }
            }
            return made;
        };
        QVERIFY(madeCards().empty());
        // Before any card exists, only the title words and the four score texts are labels.
        QCOMPARE(window_->findChildren<QLabel*>().size(), 7); // the title and the score
        clickAsUser(letterButton(42));
        const auto* shown = window_->findChild<QWidget*>(controlName::card(42));
        QVERIFY(shown != nullptr && shown->isVisible());
        QCOMPARE(madeCards(), std::vector<LetterNumber>{42});
        // The card's siblings, in stacking order: a later index is drawn on top.
        const QObjectList stack = shown->parentWidget()->children();
        const auto at = [&](const QString& name) {
            return stack.indexOf(window_->findChild<QObject*>(name));
        };
        // The bottom picture must be a sibling. Otherwise indexOf would give -1, and the "below"
        // checks would pass without meaning anything.
        QVERIFY(at(controlName::bottomPicture) >= 0);
        for (const char* below : {controlName::topPicture, controlName::bottomPicture,
                                  controlName::titleWords[0], controlName::titleWords[2]}) {
            QVERIFY2(at(below) < stack.indexOf(shown), below);
        }
        QVERIFY(stack.indexOf(shown) < at(controlName::letterButton(1)));
        QVERIFY(stack.indexOf(shown) < at(controlName::scorePanel));

        clickAsUser(control<QPushButton>(controlName::testModeButton));
        const std::vector<LetterNumber> made = madeCards();
        // Test mode makes only its target's card, so with card 42 already made there are two.
        QCOMPARE(made.size(), std::size_t{2});
        // The target is whichever made card is not 42.
        const LetterNumber target = made[0] == 42 ? made[1] : made[0];
        const auto* quiz = window_->findChild<QWidget*>(controlName::card(target));
        QVERIFY(quiz->isVisible() && !shown->isVisible());
        QVERIFY(cardTextsHidden(target));

        // Texts hidden before their card was made are hidden once it is.
        const LetterNumber other = target == 7 ? 8 : 7;
        window_->setCardVisible(target, false);
        // The text is hidden before card other exists, and showing the card must keep it hidden.
        window_->setCardTextVisible(other, false);
        window_->setCardVisible(other, true);
        QVERIFY(cardTextsHidden(other));
    }

    void cardPictureDecodedWhenFirstShown() {
        for (LetterNumber n = 1; n <= kLetterCount; ++n) {
            // No picture is decoded before any card shows.
            QVERIFY(!window_->cardPicture(n)->isDecoded());
        }
        clickAsUser(letterButton(42));
        // grab forces a paint, and painting is what decodes the picture.
        window_->grab();
        for (LetterNumber n = 1; n <= kLetterCount; ++n) {
            // Only the shown card's picture is decoded. The others stay as they were.
            QCOMPARE(window_->cardPicture(n)->isDecoded(), n == 42);
        }
    }

    // Every card's picture is read and decoded once its card shows: a picture missing from the
    // program or unreadable fails here.
    void everyCardPictureLoads() {
        for (LetterNumber n = 1; n <= kLetterCount; ++n) {
            // Cards are shown one at a time, each painted by the grab below.
            clickAsUser(letterButton(n));
            window_->grab();
            QVERIFY2(window_->cardPicture(n)->isDecoded(), qPrintable(QString::number(n)));
            const QSize expected = qtSize(findCard(n)->pictureSize);
            // The decoded size must match the size the layout table gives for that card.
            QCOMPARE(window_->cardPicture(n)->picture().size(), expected);
        }
    }

    void unreadablePictureShowsNothing() {
        // A box on its own, given a resource path that does not exist.
        PictureBox box(":/pictures/no-such-card.jpg", QSize(40, 30), nullptr);
        box.resize(40, 30);
        box.grab();
        // After a paint the box still holds no decoded picture.
        QVERIFY(!box.isDecoded());
    }

    // The title words and the score texts, as the real window draws them, against the layout
    // tables: place, text, font and colour, and that colour on screen inside the label.
    void titleAndScoreDrawnAsTheLayoutSays() {
        struct Expected {
            const char* name;
            LabelLook look;
            QPoint origin; // of the label's parent's client area, on the window's client area
        };
        const Point inside = clientOrigin(kScorePanel.look);
        // The score labels are placed relative to the panel's client area: the panel's corner plus
        // its inside offset.
        const QPoint panel(kScorePanel.panel.x + inside.x, kScorePanel.panel.y + inside.y);
        std::vector<Expected> labels;
        for (std::size_t i = 0; i < kTitleWords.size(); ++i) {
            // Title words are placed directly on the client, so their origin is 0,0.
            labels.push_back({controlName::titleWords[i], kTitleWords[i], {0, 0}});
        }
        labels.push_back({controlName::rightCaption, kScorePanel.rightCaption, panel});
        labels.push_back({controlName::rightCount, kScorePanel.rightCount, panel});
        labels.push_back({controlName::errorCaption, kScorePanel.errorCaption, panel});
        labels.push_back({controlName::errorCount, kScorePanel.errorCount, panel});

        const QImage screen = window_->centralWidget()->grab().toImage();
        for (const Expected& expected : labels) {
            const QLabel* label = control<QLabel>(expected.name);
            const QPoint at = label->mapTo(window_->centralWidget(), QPoint(0, 0));
            // The label's place is its parent's client origin plus the layout position.
            QCOMPARE(at, expected.origin + qtPoint(expected.look.position));
            QCOMPARE(label->text(), text(expected.look.text));
            QCOMPARE(label->font().family(), text(expected.look.font.family));
            QCOMPARE(label->font().pixelSize(), expected.look.font.pixelHeight);
            QCOMPARE(label->font().bold(), expected.look.font.bold);
            const QColor ink = qtColour(colourValue(expected.look.colour));
            QCOMPARE(label->palette().color(QPalette::WindowText), ink);
            // The ink must show up on screen inside the label's own rectangle, as well as in its
            // palette.
            QVERIFY2(hasColourNear(screen, QRect(at, label->size()), ink), expected.name);
        }
        const QWidget* score = control<QWidget>(controlName::scorePanel);
        QCOMPARE(score->geometry(), qtRect(kScorePanel.panel));
        for (const ModeButtonLook& mode : kScorePanel.modeButtons) {
            const ButtonLook& look = mode.look;
            const QPushButton* button = control<QPushButton>(controlName::modeButton(mode.mode));
            QCOMPARE(button->text(), text(look.caption));
            QCOMPARE(button->geometry(),
                     QRect(qtPoint({look.geometry.x + inside.x, look.geometry.y + inside.y}),
                           QSize(look.geometry.width, look.geometry.height)));
            QCOMPARE(button->font().pixelSize(), look.font.pixelHeight);
        }
    }

    void cardPictureDrawnUnscaledAndClipped() {
        clickAsUser(letterButton(42));
        const QImage screen = window_->grab().toImage();
        const PictureBox* box = window_->cardPicture(42);
        QVERIFY(box->isDecoded());
        const QImage picture = box->picture();
        // The picture is 242 by 182, larger than its 240 by 180 box.
        QCOMPARE(picture.size(), QSize(242, 182));
        const QPoint origin = box->mapTo(window_.get(), QPoint(0, 0));
        // The top-left corner, the centre and the last pixel the box shows all match the picture
        // at one to one, so it is neither scaled nor shifted.
        for (const QPoint at : {QPoint(0, 0), QPoint(120, 90), QPoint(239, 179)}) {
            QCOMPARE(screen.pixelColor(origin + at), picture.pixelColor(at));
        }
        // Below the box is the card's background, not the picture's last rows.
        QCOMPARE(box->size(), QSize(240, 180));
    }

    // The scenery is drawn straight from its pixel pictures in the program's resources, unscaled,
    // where no card or button covers it: the top picture's first visible row and a point beside
    // the title, the bottom one at the corners of what the window shows of it.
    void sceneryDrawnUnscaledFromItsPixels() {
        const QImage screen = window_->centralWidget()->grab().toImage();
        struct Sample {
            const char* name;
            std::string_view resource;
            std::vector<QPoint> points; // in the picture
        };
        for (const Sample& sample : {Sample{controlName::topPicture,
                                            kTopPicture.resource,
                                            {QPoint(0, 1), QPoint(783, 1), QPoint(700, 40)}},
                                     Sample{controlName::bottomPicture,
                                            kBottomPicture.resource,
                                            {QPoint(0, 0), QPoint(783, 192)}}}) {
            const auto* box = control<PictureBox>(sample.name);
            QVERIFY2(box->isDecoded(), sample.name);
            // Loads the same resource through the pixel-picture path the window uses.
            const QImage pixels =
                pixelPictureResource(pixelTwin(":/pictures/" + qtText(sample.resource)));
            // The same pixel buffer, so the box draws the resource image as loaded rather than a
            // converted or rescaled copy.
            QCOMPARE(box->picture().constBits(), pixels.constBits());
            const QPoint origin = box->mapTo(window_->centralWidget(), QPoint(0, 0));
            for (const QPoint at : sample.points) {
                // Points in the picture are offset by the box's place on the client.
                QCOMPARE(screen.pixelColor(origin + at), pixels.pixelColor(at));
            }
        }
    }

    void aboutBoxOpenWhileTheAdvanceTimerRuns() {
        AboutDialog about;
        // The window uses this dialog until the test hands it back to nullptr at the end.
        window_->setAboutDialog(&about);
        clickAsUser(control<QPushButton>(controlName::testModeButton));
        const LetterNumber target = shownCard();
        clickAsUser(letterButton(target));
        QVERIFY(advanceTimer()->isActive());
        // The clock reads 3 seconds later when the tick arrives.
        seconds_ += 3;

        bool dialogWasUp = false;
        bool clickBlocked = false;
        bool quizMovedOn = false;
        // Queued before the dialog opens, so it runs from inside the dialog's modal loop after
        // trigger has started it.
        QTimer::singleShot(0, &about, [&] {
            dialogWasUp = about.isVisible() && about.isModal();
            const QString rightBefore = rightCount()->text();
            clickAsUser(letterButton(target));
            // The dialog is modal, so the click must not reach the letter button, and the right
            // count stays as it was.
            clickBlocked = rightCount()->text() == rightBefore;
            // The tick arrives through the event queue while the dialog's own loop runs.
            QMetaObject::invokeMethod(advanceTimer(), "timeout", Qt::QueuedConnection);
            // Set up after the tick was queued, so it checks the quiz once that tick has been
            // handled, then closes the dialog with its OK button.
            QTimer::singleShot(0, &about, [&] {
                const LetterNumber shown = shownCard();
                quizMovedOn =
                    !advanceTimer()->isActive() && isLetter(shown) && cardTextsHidden(shown);
                clickAsUser(about.findChild<QPushButton*>(controlName::okButton));
            });
        });
        // Blocks in the dialog's loop until the OK click above ends it.
        control<QAction>(controlName::aboutAction)->trigger();

        QVERIFY(dialogWasUp);
        QVERIFY(clickBlocked);
        QVERIFY(quizMovedOn);
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
        // about is a local and is destroyed at the end of this slot, while the window lives on
        // until cleanup.
        window_->setAboutDialog(nullptr);
    }

    // The menu opened with the mouse: "Справка", then "О программе" shows the About box modally;
    // "Файл", then "Выход" closes the window.
    void menuItemsChosenWithTheMouse() {
        AboutDialog about;
        window_->setAboutDialog(&about);
        // Accepts the dialog as soon as it shows, so the modal loop that chooseFromMenu waits in
        // comes to an end.
        DialogCloser closer(&about);
        QVERIFY(
            chooseFromMenu(controlName::helpMenu,
                           controlName::aboutAction)); // returns when the modal dialog has closed
        QVERIFY(closer.sawShow);
        QVERIFY(!about.isVisible());
        QVERIFY(window_->isVisible());

        QVERIFY(chooseFromMenu(controlName::fileMenu, controlName::exitAction));
        // Exit hides the window without destroying it. cleanup destroys it.
        QVERIFY(!window_->isVisible());
        // about is destroyed at the end of this slot, so the window must not keep pointing to it.
        window_->setAboutDialog(nullptr);
    }

    void closingDuringAQuizDropsThePendingTick() {
        clickAsUser(control<QPushButton>(controlName::testModeButton));
        // The right answer starts the advance timer.
        clickAsUser(letterButton(shownCard()));
        QVERIFY(advanceTimer()->isActive());
        player_.requests.clear();

        control<QAction>(controlName::exitAction)->trigger();
        QVERIFY(!window_->isVisible());
        // Closing stops the pending tick, so it can neither fire nor request a sound later.
        QVERIFY(!advanceTimer()->isActive());
        QVERIFY(player_.requests.empty());
    }
};

// Creates the application and runs each private slot in turn, with init before and cleanup after
// each one.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
