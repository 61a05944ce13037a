#include "ui/MainWindow.h"

#include "content/CardLayout.h"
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
std::optional<QColor> LabelColour(TextColour colour) {
    if (colour == TextColour::WindowText) {
        return std::nullopt;
    }
    const Rgb rgb = ColourValue(colour);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Numbered(const char* kind, int number) {
    return QString("%1%2").arg(kind).arg(number);
}

// An auto-sized label without background: it takes the size of its text and lets whatever lies
// below show through around the glyphs. It is not measured here: a widget never resized takes its
// size hint when it is first shown, so the texts of hidden cards cost nothing at start.
QLabel* CreateLabel(QWidget* parent, int number, const QString& text, const QFont& font,
                    std::optional<QColor> colour, QPoint position) {
    auto* label = new QLabel(parent);
    label->setObjectName(Numbered("Label", number));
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

QLabel* CreateCardLabel(QWidget* card, const CardText& text) {
    return CreateLabel(card, text.labelNumber, Utf8(text.text),
                       DesignedFont(kTimesNewRoman, text.pixelHeight, true),
                       LabelColour(text.colour), {text.position.x, text.position.y});
}

QPushButton* CreateButton(QWidget* parent, const QString& name, const QString& caption,
                          const QFont& font, QRect geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAccessibleName(caption);
    button->setFont(font);
    button->setAutoDefault(false);
    button->setGeometry(geometry);
    return button;
}

QRect ToQRect(Rect r) {
    return {r.x, r.y, r.width, r.height};
}

} // namespace

MainWindow::MainWindow(SoundPlayer& player, SecondsClock clock, QWidget* parent)
    : QMainWindow(parent), draw_(std::move(clock)), cues_(player), trainer_(*this, cues_, draw_) {
    setWindowTitle(kMainWindowCaption);
    setFont(DesignedFont(kTahoma, kWindowTextPixelHeight, false));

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
    CreateTitle(client);
    for (LetterNumber n = 1; n <= kLetterCount; ++n) {
        CreateCard(client, n);
    }
    for (LetterNumber n = 1; n <= kLetterCount; ++n) {
        CreateLetterButton(client, n);
    }
    CreateScorePanel(client);

    advanceTimer_ = new QTimer(this);
    advanceTimer_->setObjectName("Timer1");
    advanceTimer_->setInterval(kAdvanceIntervalMs);
    // A coarse timer may fire up to 5% early; the advance is a whole second.
    advanceTimer_->setTimerType(Qt::PreciseTimer);
    connect(advanceTimer_, &QTimer::timeout, this, &MainWindow::onAdvanceTimeout);

    CreateMenu();

    const int menuHeight = menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height();
    resize(kMainClientSize.width(), kMainClientSize.height() + menuHeight);
}

MainWindow::~MainWindow() = default;

void MainWindow::CreateTitle(QWidget* client) {
    auto* top = new PictureBox(":/pictures/top.jpg", client);
    top->setObjectName("Image62");
    top->setGeometry(0, -1, 800, 351);

    const auto titleWord = [client](int number, const char* text, TextColour colour,
                                    int pixelHeight, QPoint position) {
        CreateLabel(client, number, text, DesignedFont(kTimesNewRoman, pixelHeight, true),
                    LabelColour(colour), position);
    };
    titleWord(123, "Адыгэбзэ ", TextColour::Purple, 64, {17, 46});
    titleWord(124, "лэмбэр", TextColour::Fuchsia, 48, {158, 134});
    titleWord(125, "пэщlэдзэ", TextColour::Maroon, 24, {271, 117});

    auto* bottom = new PictureBox(":/pictures/bottom.jpg", client);
    bottom->setObjectName("Image61");
    bottom->setGeometry(0, 349, 800, 194);
}

void MainWindow::CreateCard(QWidget* client, LetterNumber n) {
    const LetterCard* layout = FindCard(n);
    if (layout == nullptr) {
        return;
    }
    CardControls& card = cards_[static_cast<std::size_t>(n - 1)];
    card.panel = new BevelPanel(PanelLook{}, client);
    card.panel->setObjectName(Numbered("Panel", n));
    card.panel->setGeometry(ToQRect(layout->panel));
    card.panel->hide();

    card.texts.push_back(CreateCardLabel(card.panel, layout->word));
    card.texts.push_back(CreateCardLabel(card.panel, layout->letter));

    card.picture = new PictureBox(
        QString(":/pictures/%1").arg(QString::fromStdString(PictureFileName(n))), card.panel);
    card.picture->setObjectName(Numbered("Image", n));
    card.picture->setGeometry(ToQRect(layout->pictureBox));

    for (const CardText& extra : layout->extras) {
        card.texts.push_back(CreateCardLabel(card.panel, extra));
    }
}

void MainWindow::CreateLetterButton(QWidget* client, LetterNumber n) {
    const LetterEntry* entry = FindLetter(n);
    if (entry == nullptr) {
        return;
    }
    QPushButton* button =
        CreateButton(client, Numbered("BitBtn", n), Utf8(entry->ButtonCaption),
                     DesignedFont(Utf8(kCardFontFamily), kButtonTextPixelHeight, true),
                     ToQRect(LetterButtonRect(n)));
    const Rgb navy = ColourValue(kButtonTextColour);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(navy.red, navy.green, navy.blue));
    button->setPalette(palette);
    connect(button, &QPushButton::clicked, this, [this, n] { onLetterClicked(n); });
}

void MainWindow::CreateScorePanel(QWidget* client) {
    auto* panel = new BevelPanel(PanelLook{.outer = Bevel::Raised,
                                           .inner = Bevel::None,
                                           .bevelWidth = 3,
                                           .borderWidth = 3,
                                           .clientEdge = true,
                                           .filled = false},
                                 client);
    panel->setObjectName("Panel61");
    panel->setGeometry(17, 259, 360, 84);

    const QFont buttonFont = DesignedFont(kTahoma, kScoreButtonPixelHeight, true);
    const auto at = [panel](int x, int y) { return panel->ClientPoint({x, y}); };
    QPushButton* learning = CreateButton(panel, "Button61", "РЕЖИМ ОБУЧЕНИЯ", buttonFont,
                                         QRect(at(10, 15), QSize(160, 25)));
    connect(learning, &QPushButton::clicked, this, &MainWindow::onLearningModeClicked);
    QPushButton* test = CreateButton(panel, "Button60", "РЕЖИМ ПРОВЕРКИ", buttonFont,
                                     QRect(at(184, 15), QSize(160, 25)));
    connect(test, &QPushButton::clicked, this, &MainWindow::onTestModeClicked);

    const QFont captionFont = DesignedFont(kTahoma, kScoreCaptionPixelHeight, true);
    const QFont countFont = DesignedFont(kTahoma, kScoreCountPixelHeight, true);
    scoreCaptions_[0] = CreateLabel(panel, 135, "Верных ответов:", captionFont,
                                    LabelColour(TextColour::Purple), at(42, 49));
    rightCount_ = CreateLabel(panel, 2, "0", countFont, LabelColour(TextColour::Blue), at(176, 46));
    scoreCaptions_[1] = CreateLabel(panel, 136, "Ошибок:", captionFont,
                                    LabelColour(TextColour::Purple), at(220, 49));
    errorCount_ = CreateLabel(panel, 1, "0", countFont, LabelColour(TextColour::Red), at(298, 46));
}

void MainWindow::CreateMenu() {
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

void MainWindow::SetCardVisible(LetterNumber n, bool visible) {
    if (IsLetter(n)) {
        cards_[static_cast<std::size_t>(n - 1)].panel->setVisible(visible);
    }
}

void MainWindow::SetCardTextVisible(LetterNumber n, bool visible) {
    if (!IsLetter(n)) {
        return;
    }
    for (QLabel* text : cards_[static_cast<std::size_t>(n - 1)].texts) {
        text->setVisible(visible);
    }
}

void MainWindow::SetScoreVisible(bool visible) {
    for (QLabel* label : {rightCount_, errorCount_, scoreCaptions_[0], scoreCaptions_[1]}) {
        label->setVisible(visible);
    }
}

// The counts keep their left edge and grow to the right as the number gets longer.
void MainWindow::SetErrorText(const std::string& text) {
    errorCount_->setText(QString::fromStdString(text));
    errorCount_->adjustSize();
}

void MainWindow::SetRightText(const std::string& text) {
    rightCount_->setText(QString::fromStdString(text));
    rightCount_->adjustSize();
}

void MainWindow::SetAdvanceTimer(bool enabled) {
    if (!enabled) {
        advanceTimer_->stop();
    } else if (!advanceTimer_->isActive()) {
        advanceTimer_->start();
    }
}

void MainWindow::onLetterClicked(LetterNumber n) {
    trainer_.LetterPressed(n);
}

void MainWindow::onTestModeClicked() {
    trainer_.EnterTestMode();
}

void MainWindow::onLearningModeClicked() {
    trainer_.EnterLearningMode();
}

void MainWindow::onAdvanceTimeout() {
    trainer_.AdvanceTimerElapsed();
}

void MainWindow::onExitTriggered() {
    close();
}

void MainWindow::onAboutTriggered() {
    if (aboutDialog_ != nullptr) {
        aboutDialog_->exec();
    }
}

const PictureBox* MainWindow::CardPicture(LetterNumber n) const {
    return IsLetter(n) ? cards_[static_cast<std::size_t>(n - 1)].picture : nullptr;
}

// A closed window takes no more ticks: a quiz's pending advance is dropped with it.
void MainWindow::closeEvent(QCloseEvent* event) {
    advanceTimer_->stop();
    QMainWindow::closeEvent(event);
}

} // namespace lember
