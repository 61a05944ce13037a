#include "ui/MainWindow.h"

#include "content/CardLayout.h"
#include "content/Program.h"
#include "ui/AboutDialog.h"
#include "ui/DesignedFonts.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <optional>

namespace lember {

namespace {

constexpr int kWindowTextPixelHeight = 11;

constexpr int kScoreButtonPixelHeight = 11;
constexpr int kScoreCaptionPixelHeight = 13;
constexpr int kScoreCountPixelHeight = 16;

// A colour for a label, or none for the desktop's window text colour.
std::optional<QColor> labelColour(TextColour colour) {
    if (colour == TextColour::WindowText) {
        return std::nullopt;
    }
    const Rgb rgb = colourValue(colour);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QString utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString numbered(const char* kind, int number) {
    return QString("%1%2").arg(kind).arg(number);
}

// An auto-sized label without background: it takes the size of its text and lets whatever lies
// below show through around the glyphs. It is not measured here: a widget never resized takes its
// size hint when it is first shown, so the texts of hidden cards cost nothing at start.
QLabel* createLabel(QWidget* parent, int number, const QString& text, const QFont& font,
                    std::optional<QColor> colour, QPoint position) {
    auto* label = new QLabel(parent);
    label->setObjectName(numbered("Label", number));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    if (colour) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, *colour);
        label->setPalette(palette);
    }
    label->setText(text);
    label->move(position);
    return label;
}

QLabel* createCardLabel(QWidget* card, const CardText& text) {
    return createLabel(card, text.labelNumber, utf8(text.text),
                       designedFont(kTimesNewRoman, text.pixelHeight, true),
                       labelColour(text.colour), {text.position.x, text.position.y});
}

QPushButton* createButton(QWidget* parent, const QString& name, const QString& caption,
                          const QFont& font, QRect geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAccessibleName(caption);
    button->setFont(font);
    button->setAutoDefault(false);
    button->setGeometry(geometry);
    return button;
}

QRect toQRect(Rect r) {
    return {r.x, r.y, r.width, r.height};
}

} // namespace

MainWindow::MainWindow(SoundPlayer& player, SecondsClock clock, QWidget* parent)
    : QMainWindow(parent), draw_(std::move(clock)), cues_(player), trainer_(*this, cues_, draw_) {
    setWindowTitle(program::kName);
    setFont(designedFont(kTahoma, kWindowTextPixelHeight, false));

    auto* client = new QWidget(this);
    client->setObjectName("Form7Client");
    // The window's background is the button-face colour. Setting it as the window colour, rather
    // than switching the background role, keeps the labels' text in the window-text role.
    QPalette face = client->palette();
    face.setBrush(QPalette::Window, face.button());
    client->setPalette(face);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    // Creation order is stacking order: pictures and title first, then the cards, the letter
    // buttons and the score panel above them.
    createTitle(client);
    for (LetterNumber n = 1; n <= kLetterCount; ++n) {
        createCard(client, n);
    }
    for (LetterNumber n = 1; n <= kLetterCount; ++n) {
        createLetterButton(client, n);
    }
    createScorePanel(client);

    advanceTimer_ = new QTimer(this);
    advanceTimer_->setObjectName("Timer1");
    advanceTimer_->setInterval(kAdvanceIntervalMs);
    // A coarse timer may fire up to 5% early; the advance is a whole second.
    advanceTimer_->setTimerType(Qt::PreciseTimer);
    connect(advanceTimer_, &QTimer::timeout, this, &MainWindow::onAdvanceTimeout);

    createMenu();

    const int menuHeight = menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height();
    resize(kMainClientSize.width(), kMainClientSize.height() + menuHeight);
}

MainWindow::~MainWindow() = default;

void MainWindow::createTitle(QWidget* client) {
    auto* top = new PictureBox(":/pictures/top.jpg", client);
    top->setObjectName("Image62");
    top->setGeometry(0, -1, 800, 351);

    const auto titleWord = [client](int number, const char* text, TextColour colour,
                                    int pixelHeight, QPoint position) {
        createLabel(client, number, text, designedFont(kTimesNewRoman, pixelHeight, true),
                    labelColour(colour), position);
    };
    titleWord(123, "Адыгэбзэ ", TextColour::Purple, 64, {17, 46});
    titleWord(124, "лэмбэр", TextColour::Fuchsia, 48, {158, 134});
    titleWord(125, "пэщlэдзэ", TextColour::Maroon, 24, {271, 117});

    auto* bottom = new PictureBox(":/pictures/bottom.jpg", client);
    bottom->setObjectName("Image61");
    bottom->setGeometry(0, 349, 800, 194);
}

void MainWindow::createCard(QWidget* client, LetterNumber n) {
    const LetterCard* layout = findCard(n);
    if (layout == nullptr) {
        return;
    }
    CardControls& card = cards_[static_cast<std::size_t>(n - 1)];
    card.panel = new BevelPanel(PanelLook{}, client);
    card.panel->setObjectName(numbered("Panel", n));
    card.panel->setGeometry(toQRect(layout->panel));
    card.panel->hide();

    card.texts.push_back(createCardLabel(card.panel, layout->word));
    card.texts.push_back(createCardLabel(card.panel, layout->letter));

    card.picture = new PictureBox(
        QString(":/pictures/%1").arg(QString::fromStdString(pictureFileName(n))), card.panel);
    card.picture->setObjectName(numbered("Image", n));
    card.picture->setGeometry(toQRect(layout->pictureBox));

    for (const CardText& extra : layout->extras) {
        card.texts.push_back(createCardLabel(card.panel, extra));
    }
}

void MainWindow::createLetterButton(QWidget* client, LetterNumber n) {
    const LetterEntry* entry = findLetter(n);
    if (entry == nullptr) {
        return;
    }
    QPushButton* button =
        createButton(client, numbered("BitBtn", n), utf8(entry->buttonCaption),
                     designedFont(utf8(kCardFontFamily), kButtonTextPixelHeight, true),
                     toQRect(letterButtonRect(n)));
    const Rgb navy = colourValue(kButtonTextColour);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(navy.red, navy.green, navy.blue));
    button->setPalette(palette);
    connect(button, &QPushButton::clicked, this, [this, n] { onLetterClicked(n); });
}

void MainWindow::createScorePanel(QWidget* client) {
    auto* panel = new BevelPanel(PanelLook{.outer = Bevel::Raised,
                                           .inner = Bevel::None,
                                           .bevelWidth = 3,
                                           .borderWidth = 3,
                                           .clientEdge = true,
                                           .filled = false},
                                 client);
    panel->setObjectName("Panel61");
    panel->setGeometry(17, 259, 360, 84);

    const QFont buttonFont = designedFont(kTahoma, kScoreButtonPixelHeight, true);
    const auto at = [panel](int x, int y) { return panel->clientPoint({x, y}); };
    QPushButton* learning = createButton(panel, "Button61", "РЕЖИМ ОБУЧЕНИЯ", buttonFont,
                                         QRect(at(10, 15), QSize(160, 25)));
    connect(learning, &QPushButton::clicked, this, &MainWindow::onLearningModeClicked);
    QPushButton* test = createButton(panel, "Button60", "РЕЖИМ ПРОВЕРКИ", buttonFont,
                                     QRect(at(184, 15), QSize(160, 25)));
    connect(test, &QPushButton::clicked, this, &MainWindow::onTestModeClicked);

    const QFont captionFont = designedFont(kTahoma, kScoreCaptionPixelHeight, true);
    const QFont countFont = designedFont(kTahoma, kScoreCountPixelHeight, true);
    scoreCaptions_[0] = createLabel(panel, 135, "Верных ответов:", captionFont,
                                    labelColour(TextColour::Purple), at(42, 49));
    rightCount_ = createLabel(panel, 2, "0", countFont, labelColour(TextColour::Blue), at(176, 46));
    scoreCaptions_[1] = createLabel(panel, 136, "Ошибок:", captionFont,
                                    labelColour(TextColour::Purple), at(220, 49));
    errorCount_ = createLabel(panel, 1, "0", countFont, labelColour(TextColour::Red), at(298, 46));
}

void MainWindow::createMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");

    QMenu* file = bar->addMenu("Файл");
    file->setObjectName("N1");
    QAction* exit = file->addAction("Выход");
    exit->setObjectName("N2");
    connect(exit, &QAction::triggered, this, &MainWindow::onExitTriggered);

    QMenu* help = bar->addMenu("Справка");
    help->setObjectName("N3");
    QAction* about = help->addAction("О программе");
    about->setObjectName("N4");
    connect(about, &QAction::triggered, this, &MainWindow::onAboutTriggered);
}

void MainWindow::setCardVisible(LetterNumber n, bool visible) {
    if (isLetter(n)) {
        cards_[static_cast<std::size_t>(n - 1)].panel->setVisible(visible);
    }
}

void MainWindow::setCardTextVisible(LetterNumber n, bool visible) {
    if (!isLetter(n)) {
        return;
    }
    for (QLabel* text : cards_[static_cast<std::size_t>(n - 1)].texts) {
        text->setVisible(visible);
    }
}

void MainWindow::setScoreVisible(bool visible) {
    for (QLabel* label : {rightCount_, errorCount_, scoreCaptions_[0], scoreCaptions_[1]}) {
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
    trainer_.letterPressed(n);
}

void MainWindow::onTestModeClicked() {
    trainer_.enterTestMode();
}

void MainWindow::onLearningModeClicked() {
    trainer_.enterLearningMode();
}

void MainWindow::onAdvanceTimeout() {
    trainer_.advanceTimerElapsed();
}

void MainWindow::onExitTriggered() {
    close();
}

void MainWindow::onAboutTriggered() {
    if (aboutDialog_ != nullptr) {
        aboutDialog_->exec();
    }
}

const PictureBox* MainWindow::cardPicture(LetterNumber n) const {
    return isLetter(n) ? cards_[static_cast<std::size_t>(n - 1)].picture : nullptr;
}

// A closed window takes no more ticks: a quiz's pending advance is dropped with it.
void MainWindow::closeEvent(QCloseEvent* event) {
    advanceTimer_->stop();
    QMainWindow::closeEvent(event);
}

} // namespace lember
