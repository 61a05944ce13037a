#include "ui/MainWindow.h"

#include "content/CardLayout.h"
#include "content/Program.h"
#include "content/WindowLayout.h"
#include "ui/AboutDialog.h"
#include "ui/CachedButton.h"
#include "ui/CachedTextLabel.h"
#include "ui/ControlNames.h"
#include "ui/DesignedFonts.h"
#include "ui/LetterButton.h"
#include "ui/LightPalette.h"
#include "ui/QtConversions.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QImage>
#include <QKeySequence>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>
#include <optional>

namespace lember {

namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// Installed on the application, it swallows the user's input to every window and control of the
// program, so that nothing of it is queued for later.
class InputSwallower final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return (watched->isWidgetType() || watched->isWindowType()) && isUserInput(event->type());
    }
};

// A colour for a label, or none for the desktop's window text colour.
std::optional<QColor> labelColour(TextColour colour) {
    if (colour == TextColour::WindowText) {
        return std::nullopt;
    }
    return qtColour(colourValue(colour));
}

// An auto-sized label without background: it takes the size of its text and lets whatever lies
// below show through around the glyphs. A large text is drawn once for each size and then
// repainted from that drawing (CachedTextLabel). It is not measured here: a widget never resized
// takes its size hint when it is first shown, so the texts of hidden cards cost nothing at start.
QLabel* createLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font,
                    TextColour colour, QPoint position) {
    auto* label = new CachedTextLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    if (const std::optional<QColor> ink = labelColour(colour)) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, *ink);
        label->setPalette(palette);
    }
    label->setText(text);
    label->move(position);
    return label;
}

QLabel* createLabel(QWidget* parent, const QString& name, const LabelLook& look, QPoint position) {
    return createLabel(parent, name, qtText(look.text), designedFont(look.font), look.colour,
                       position);
}

QLabel* createCardLabel(QWidget* card, const CardText& text) {
    return createLabel(card, controlName::cardText(text), qtText(text.text),
                       designedFont({kCardTextFamily, text.pixelHeight, true}), text.colour,
                       qtPoint(text.position));
}

// `button` named `name`, in `font`, at `geometry`.
QPushButton* setUpButton(QPushButton* button, const QString& name, const QFont& font,
                         QRect geometry) {
    button->setObjectName(name);
    button->setAccessibleName(button->text());
    button->setFont(font);
    button->setAutoDefault(false);
    button->setGeometry(geometry);
    return button;
}

PictureBox* createPicture(QWidget* parent, const QString& name, std::string_view resource,
                          Rect box) {
    auto* picture =
        new PictureBox(":/pictures/" + qtText(resource), QSize(box.width, box.height), parent);
    picture->setObjectName(name);
    picture->setGeometry(qtRect(box));
    return picture;
}

QFont scaledFont(QFont font, double factor) {
    font.setPixelSize(scaledFontHeight(font.pixelSize(), factor));
    return font;
}

} // namespace

MainWindow::MainWindow(SoundPlayer& player, SecondsClock clock, QWidget* parent)
    : QMainWindow(parent), session_(*this, player, std::move(clock)) {
    setObjectName(controlName::mainWindow);
    setWindowTitle(program::kName);
    setFont(designedFont(kMainWindowFont));
    setPalette(lightPalette());

    auto* client = new QWidget(this);
    client->setObjectName(controlName::mainClient);
    // The window's background is the button-face colour. Setting it as the window colour, rather
    // than switching the background role, keeps the labels' text in the window-text role.
    QPalette face = client->palette();
    face.setBrush(QPalette::Window, face.button());
    client->setPalette(face);
    client->setAutoFillBackground(true);
    setCentralWidget(client);
    // The drawing clips the pictures that reach past its edges, so the bands stay plain.
    drawing_ = new QWidget(client);
    drawing_->setObjectName(controlName::mainDrawing);
    drawing_->setGeometry(0, 0, kMainClientSize.width, kMainClientSize.height);
    client->installEventFilter(this);

    // Every letter button paints with this one palette: the window's, with their caption colour.
    letterButtonLook_ = palette();
    letterButtonLook_.setColor(QPalette::ButtonText,
                               qtColour(colourValue(kLetterButtonTextColour)));

    // Creation order is stacking order: pictures and title first, then the letter buttons and the
    // score panel above them. The cards stand between the two; each is made when it is first
    // shown (or asked for, see card()), since the first frame shows none of them.
    createTitle(drawing_);
    for (LetterNumber n = 1; n <= kLetterCount; ++n) {
        createLetterButton(drawing_, n);
    }
    createScorePanel(drawing_);

    advanceTimer_ = new QTimer(this);
    advanceTimer_->setObjectName(controlName::advanceTimer);
    advanceTimer_->setInterval(kAdvanceIntervalMs);
    // A coarse timer may fire up to 5% early; the advance is a whole second.
    advanceTimer_->setTimerType(Qt::PreciseTimer);
    connect(advanceTimer_, &QTimer::timeout, this, &MainWindow::onAdvanceTimeout);

    createMenu();

    inputSwallower_ = new InputSwallower(this);

    const int menuHeight = menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height();
    resize(kMainClientSize.width, kMainClientSize.height + menuHeight);
}

// On a screen too small for the designed size (640 x 480, say) the window opens inside the
// screen's available area instead, frame and all, its drawing scaled down as a resized window's
// is. The frame is known once the window exists, which is by its first show.
void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    const QScreen* shownOn = screen();
    if (fittedToScreen_ || shownOn == nullptr || isFullScreen() || isMaximized()) {
        return;
    }
    fittedToScreen_ = true;
    const QRect available = shownOn->availableGeometry();
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    const QSize room = available.size().shrunkBy(frame);
    if (width() <= room.width() && height() <= room.height()) {
        return;
    }
    resize(size().boundedTo(room));
    move(available.topLeft());
}

MainWindow::~MainWindow() = default;

void MainWindow::addDesigned(QWidget* control, Point parentOrigin, Rect place) {
    designed_.push_back({control, parentOrigin, place, control->font()});
}

void MainWindow::createTitle(QWidget* client) {
    addDesigned(
        createPicture(client, controlName::topPicture, kTopPicture.resource, kTopPicture.box),
        {0, 0}, kTopPicture.box);
    for (std::size_t i = 0; i < kTitleWords.size(); ++i) {
        const LabelLook& word = kTitleWords[i];
        addDesigned(createLabel(client, controlName::titleWords[i], word, qtPoint(word.position)),
                    {0, 0}, {word.position.x, word.position.y, 0, 0});
    }
    addDesigned(createPicture(client, controlName::bottomPicture, kBottomPicture.resource,
                              kBottomPicture.box),
                {0, 0}, kBottomPicture.box);
}

MainWindow::CardControls* MainWindow::madeCard(LetterNumber n) {
    if (!isLetter(n)) {
        return nullptr;
    }
    CardControls& card = cards_[static_cast<std::size_t>(n - 1)];
    if (card.panel == nullptr) {
        createCard(card, n);
    }
    return &card;
}

// A card made after start takes the drawing's current scale at once, as every panel did at the
// last rescale; its contents take it when it is shown.
void MainWindow::createCard(CardControls& card, LetterNumber n) {
    const LetterCard* layout = findCard(n);
    card.panel = new BevelPanel(kCardPanelLook, drawing_);
    card.panel->setObjectName(controlName::card(n));
    card.panel->hide();
    card.panel->stackUnder(firstAboveCards_);
    const DesignedControl designed{card.panel, {0, 0}, layout->panel, card.panel->font()};
    designed_.push_back(designed);
    panels_.push_back(card.panel);
    card.panel->setGeometry(
        qtRect(scaledRect(designed.place, designed.parentOrigin, scale_.factor)));
    if (scale_.factor != 1.0) {
        card.panel->setFont(scaledFontFor(designed.font, scale_.factor));
        card.panel->setScale(scale_.factor);
    }

    const Point inCard{layout->panel.x, layout->panel.y};
    const auto text = [&](const CardText& designed) {
        QLabel* label = createCardLabel(card.panel, designed);
        card.texts.push_back(label);
        card.contents.push_back(
            {label, inCard, {designed.position.x, designed.position.y, 0, 0}, label->font()});
    };
    text(layout->word);
    text(layout->letter);
    card.picture = createPicture(card.panel, controlName::cardPicture(n), pictureFileName(n),
                                 layout->pictureBox);
    card.contents.push_back({card.picture, inCard, layout->pictureBox, card.picture->font()});
    for (const CardText& extra : layout->extras) {
        text(extra);
    }
    if (!card.textsVisible) {
        for (QLabel* label : card.texts) {
            label->hide();
        }
    }
}

void MainWindow::createLetterButton(QWidget* client, LetterNumber n) {
    const LetterEntry* entry = findLetter(n);
    if (entry == nullptr) {
        return;
    }
    QPushButton* button = setUpButton(
        new LetterButton(qtText(entry->buttonCaption), letterButtonLook_, client),
        controlName::letterButton(n), designedFont(kLetterButtonFont), qtRect(letterButtonRect(n)));
    addDesigned(button, {0, 0}, letterButtonRect(n));
    connect(button, &QPushButton::clicked, this, [this, n] { onLetterClicked(n); });
    if (firstAboveCards_ == nullptr) {
        firstAboveCards_ = button;
    }
}

void MainWindow::createScorePanel(QWidget* client) {
    const ScorePanelLayout& layout = kScorePanel;
    auto* panel = new BevelPanel(layout.look, client);
    panel->setObjectName(controlName::scorePanel);
    panel->setGeometry(qtRect(layout.panel));
    addDesigned(panel, {0, 0}, layout.panel);
    panels_.push_back(panel);
    const Point inPanel{layout.panel.x, layout.panel.y};

    for (const ModeButtonLook& mode : layout.modeButtons) {
        const ButtonLook& look = mode.look;
        const QRect geometry(panel->clientPoint(qtPoint({look.geometry.x, look.geometry.y})),
                             QSize(look.geometry.width, look.geometry.height));
        QPushButton* created =
            setUpButton(new CachedButton(qtText(look.caption), panel),
                        controlName::modeButton(mode.mode), designedFont(look.font), geometry);
        addDesigned(created, inPanel,
                    {geometry.x(), geometry.y(), geometry.width(), geometry.height()});
        connect(created, &QPushButton::clicked, this,
                [this, entered = mode.mode] { onModeClicked(entered); });
    }

    const auto label = [this, panel, inPanel](const char* name, const LabelLook& look) {
        const QPoint at = panel->clientPoint(qtPoint(look.position));
        QLabel* created = createLabel(panel, name, look, at);
        addDesigned(created, inPanel, {at.x(), at.y(), 0, 0});
        return created;
    };
    rightCaption_ = label(controlName::rightCaption, layout.rightCaption);
    rightCount_ = label(controlName::rightCount, layout.rightCount);
    errorCaption_ = label(controlName::errorCaption, layout.errorCaption);
    errorCount_ = label(controlName::errorCount, layout.errorCount);
}

void MainWindow::createMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(controlName::menuBar);

    // The menus are windows of their own, which take the desktop's palette unless given one.
    QMenu* file = bar->addMenu(qtText(kMenuTexts.file));
    file->setPalette(palette());
    file->setObjectName(controlName::fileMenu);
    QAction* studio = file->addAction(qtText(kMenuTexts.studio));
    studio->setObjectName(controlName::studioAction);
    connect(studio, &QAction::triggered, this, &MainWindow::onStudioTriggered);
    file->addSeparator();
    fullScreenAction_ = file->addAction(qtText(kMenuTexts.fullScreen));
    fullScreenAction_->setObjectName(controlName::fullScreenAction);
    fullScreenAction_->setCheckable(true);
    fullScreenAction_->setShortcut(QKeySequence(Qt::Key_F11));
    connect(fullScreenAction_, &QAction::triggered, this, &MainWindow::toggleFullScreen);
    file->addSeparator();
    QAction* exit = file->addAction(qtText(kMenuTexts.exit));
    exit->setObjectName(controlName::exitAction);
    connect(exit, &QAction::triggered, this, &MainWindow::onExitTriggered);

    QMenu* help = bar->addMenu(qtText(kMenuTexts.help));
    help->setPalette(palette());
    help->setObjectName(controlName::helpMenu);
    QAction* about = help->addAction(qtText(kMenuTexts.about));
    about->setObjectName(controlName::aboutAction);
    connect(about, &QAction::triggered, this, &MainWindow::onAboutTriggered);

    // Escape leaves fullscreen; in any other state it is left to the controls.
    leaveFullScreenAction_ = new QAction(this);
    leaveFullScreenAction_->setObjectName(controlName::leaveFullScreenAction);
    leaveFullScreenAction_->setShortcut(QKeySequence(Qt::Key_Escape));
    leaveFullScreenAction_->setEnabled(false);
    addAction(leaveFullScreenAction_);
    connect(leaveFullScreenAction_, &QAction::triggered, this, &MainWindow::toggleFullScreen);
}

void MainWindow::toggleFullScreen() {
    setWindowState(windowState() ^ Qt::WindowFullScreen);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        const bool fullScreen = isFullScreen();
        fullScreenAction_->setChecked(fullScreen);
        leaveFullScreenAction_->setEnabled(fullScreen);
    }
    QMainWindow::changeEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        fitDrawing();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::fitDrawing() {
    const QSize area = centralWidget()->size();
    setDrawingScale(drawingScaleFor({area.width(), area.height()}, kMainClientSize));
}

void MainWindow::setDrawingScale(const DrawingScale& scale) {
    const bool rescale = scale.factor != scale_.factor;
    scale_ = scale;
    drawing_->setGeometry(scale_.origin.x, scale_.origin.y, scale_.size.width, scale_.size.height);
    if (rescale) {
        applyScale();
    }
}

namespace {

// Every control takes its designed place and font at `factor`. A label that sizes itself takes
// its new text size now if it has been shown before (it is polished then, and a label shown again
// keeps the size it had); a label never shown takes it when it is first shown.
template <typename Controls, typename FontFor>
void scaleControls(const Controls& controls, double factor, FontFor fontFor) {
    for (const auto& designed : controls) {
        QWidget* control = designed.control;
        const Rect place = scaledRect(designed.place, designed.parentOrigin, factor);
        control->setFont(fontFor(designed.font, factor));
        if (designed.place.width == 0 && designed.place.height == 0) {
            control->move(place.x, place.y);
            if (control->isVisible() || control->testAttribute(Qt::WA_Resized) ||
                control->testAttribute(Qt::WA_WState_Polished)) {
                control->adjustSize();
            }
        } else {
            control->setGeometry(qtRect(place));
        }
    }
}

} // namespace

// Controls of one designed font share one scaled font, and the fonts of the previous scale are
// kept: a font the control already has is not set again, and switching back and forth between
// two sizes (fullscreen and back) finds the fonts and the glyphs drawn in them still loaded.
const QFont& MainWindow::scaledFontFor(const QFont& designed, double factor) {
    if (factor == 1.0) {
        return designed;
    }
    std::vector<std::pair<QFont, QFont>>& fonts =
        scaledFonts_.get(factor, [] { return std::vector<std::pair<QFont, QFont>>{}; });
    for (const auto& [from, to] : fonts) {
        if (from == designed) {
            return to;
        }
    }
    fonts.emplace_back(designed, scaledFont(designed, factor));
    return fonts.back().second;
}

// The controls outside the cards, the card panels and the shown card's contents take the new
// scale now; a hidden card's contents take it when the card is next shown, so a resize costs
// what is on screen.
void MainWindow::applyScale() {
    const auto fontFor = [this](const QFont& designed, double factor) -> const QFont& {
        return scaledFontFor(designed, factor);
    };
    scaleControls(designed_, scale_.factor, fontFor);
    // Scaled, a button's paint costs enough to keep its drawing; at the designed size it does not.
    for (CachedButton* button : drawing_->findChildren<CachedButton*>()) {
        button->setKeepsDrawings(scale_.factor != 1.0);
    }
    for (BevelPanel* panel : panels_) {
        panel->setScale(scale_.factor);
    }
    for (CardControls& card : cards_) {
        if (card.panel != nullptr && !card.panel->isHidden()) {
            scaleCardContents(card);
        }
    }
}

void MainWindow::scaleCardContents(CardControls& card) {
    if (card.contentsScale != scale_.factor) {
        scaleControls(card.contents, scale_.factor,
                      [this](const QFont& designed, double factor) -> const QFont& {
                          return scaledFontFor(designed, factor);
                      });
        card.contentsScale = scale_.factor;
    }
}

// A card never made is hidden: hiding it makes nothing.
void MainWindow::setCardVisible(LetterNumber n, bool visible) {
    if (!isLetter(n)) {
        return;
    }
    if (visible) {
        CardControls& card = *madeCard(n);
        scaleCardContents(card);
        card.panel->show();
    } else if (QWidget* panel = cards_[static_cast<std::size_t>(n - 1)].panel) {
        panel->hide();
    }
}

// A card not made yet keeps the request for when it is.
void MainWindow::setCardTextVisible(LetterNumber n, bool visible) {
    if (!isLetter(n)) {
        return;
    }
    CardControls& card = cards_[static_cast<std::size_t>(n - 1)];
    card.textsVisible = visible;
    for (QLabel* text : card.texts) {
        text->setVisible(visible);
    }
}

void MainWindow::setScoreVisible(bool visible) {
    for (QLabel* label : {rightCaption_, rightCount_, errorCaption_, errorCount_}) {
        label->setVisible(visible);
    }
}

// The counts keep their left edge and grow to the right as the number gets longer.
void MainWindow::setErrorText(const std::string& text) {
    errorCount_->setText(QString::fromStdString(text));
    errorCount_->adjustSize();
}

void MainWindow::setRightText(const std::string& text) {
    rightCount_->setText(QString::fromStdString(text));
    rightCount_->adjustSize();
}

void MainWindow::setAdvanceTimer(bool enabled) {
    if (!enabled) {
        advanceTimer_->stop();
    } else if (!advanceTimer_->isActive()) {
        advanceTimer_->start();
    }
}

void MainWindow::onLetterClicked(LetterNumber n) {
    session_.letterPressed(n);
}

void MainWindow::onModeClicked(TrainerMode mode) {
    session_.modePressed(mode);
}

void MainWindow::onAdvanceTimeout() {
    session_.advanceTimerElapsed();
}

void MainWindow::onExitTriggered() {
    close();
}

void MainWindow::onAboutTriggered() {
    if (aboutDialog_ != nullptr) {
        aboutDialog_->exec();
    }
}

void MainWindow::onStudioTriggered() {
    if (openStudio_) {
        openStudio_();
    }
}

QWidget* MainWindow::card(LetterNumber n) {
    CardControls* card = madeCard(n);
    return card != nullptr ? card->panel : nullptr;
}

const PictureBox* MainWindow::cardPicture(LetterNumber n) {
    CardControls* card = madeCard(n);
    return card != nullptr ? card->picture : nullptr;
}

// While the wrong-answer cue plays the window goes on being drawn and can be closed, but what the
// user presses, clicks or types meanwhile is swallowed rather than queued: otherwise every press
// would play the whole cue again once this one ended.
void MainWindow::whileCuePlays() {
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(inputSwallower_);
    QCoreApplication::processEvents();
    application->removeEventFilter(inputSwallower_);
}

// A closed window takes no more ticks: a quiz's pending advance is dropped with it, and a cue that
// is playing stops.
void MainWindow::closeEvent(QCloseEvent* event) {
    session_.close();
    QMainWindow::closeEvent(event);
}

} // namespace lember
