#pragma once

// How the program fits together
//
// content/ holds the fixed data: LetterCatalogue (the 60 letters' captions, words and sound file
// names), CardLayout (where each card, its texts and each letter button stand) and WindowLayout
// (every other text, place, colour and font of this window and of the About dialog). trainer/
// holds Trainer, the state machine of learning and test mode, with LetterDraw (the clock-seeded
// quiz draw), TrainerView (what the trainer asks of the window) and SoundCues (the three sound
// requests, turned into wave file names by FileSoundCues over a SoundPlayer); TrainerSession
// holds all of these for one window, with the rule for input during the wrong-answer cue, and
// SoundSearchOrder names the folders a sound is looked for in. sound/ plays the wave files.
//
// MainWindow, below, is the main window. It builds its controls from the layout tables, naming
// each as ControlNames.h says, turns every user event into one TrainerSession call (a letter
// button into letterPressed, each mode button into modePressed with its mode, the advance
// timer's tick into advanceTimerElapsed, a close into close) and carries out the SessionHost
// calls on its controls.
// The controls stand on one drawing designed at 784 x 542 (the layout tables' coordinates). When
// the client area has another size (maximised, fullscreen, resized by hand) the window scales the
// drawing uniformly, centred, with bands of the window's background around it: every control's
// place and size, every font (re-rendered at the scaled size) and the pictures. The menu bar keeps
// the desktop's size. F11 and the file menu's "Во весь экран" switch fullscreen on and off, and
// Escape leaves it.
// Data flows one way: window events -> TrainerSession -> Trainer -> TrainerView calls back on
// this window, and SoundCues requests to the SoundPlayer. The trainer never reads the window.
// AboutDialog is the About dialog the menu opens. The application object in app/ creates the sound
// player and both windows and runs the event loop.

#include "content/CurrentAndPrevious.h"
#include "content/DrawingScale.h"
#include "content/LetterCatalogue.h"
#include "content/WindowLayout.h"
#include "trainer/LetterDraw.h"
#include "trainer/SoundCues.h"
#include "trainer/TrainerSession.h"
#include "ui/BevelPanel.h"
#include "ui/PictureBox.h"

#include <QAction>
#include <QFont>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace lember {

class AboutDialog;

class MainWindow final : public QMainWindow, public SessionHost {
    Q_OBJECT

public:
    // The window plays its sounds through `player` and draws quiz targets from `clock`; both
    // outlive the window.
    explicit MainWindow(SoundPlayer& player, SecondsClock clock = systemSeconds,
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    // The dialog "О программе" shows; none set means the menu item does nothing.
    void setAboutDialog(AboutDialog* dialog) { aboutDialog_ = dialog; }
    // What the file menu's studio entry does; none set means it does nothing. The studio is the
    // application's to make, when it is first opened.
    void setStudioOpener(std::function<void()> open) { openStudio_ = std::move(open); }

    void setCardVisible(LetterNumber n, bool visible) override;
    void setCardTextVisible(LetterNumber n, bool visible) override;
    void setScoreVisible(bool visible) override;
    void setErrorText(const std::string& text) override;
    void setRightText(const std::string& text) override;
    void setAdvanceTimer(bool enabled) override;
    // Repaints and takes a close and the timer's ticks, while the user's input is swallowed.
    void whileCuePlays() override;

    // The event handlers; every letter button shares one, told the button's number.
    void onLetterClicked(LetterNumber n);
    void onModeClicked(TrainerMode mode);
    void onAdvanceTimeout();
    void onExitTriggered();
    void onAboutTriggered();
    void onStudioTriggered();

    // Letter n's card panel and its picture, or nullptr outside 1..60. A card is made when it is
    // first shown; asking for it here makes it, hidden, if it has not been made yet.
    QWidget* card(LetterNumber n);
    const PictureBox* cardPicture(LetterNumber n);

    // Switches fullscreen on or off, keeping whether the window is maximised besides.
    void toggleFullScreen();
    // The scale the drawing is shown at: 1 at the designed client size.
    double drawingScale() const { return scale_.factor; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // The first time, fits the window and its frame into the screen's available area.
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Watches the client area's size, to scale the drawing to it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A control of the drawing as the tables design it: its parent's place in the drawing, its
    // own place relative to the parent (a label that sizes itself has an empty size) and its font.
    struct DesignedControl {
        QWidget* control;
        Point parentOrigin;
        Rect place;
        QFont font;
    };

    // The scaled fonts made at one scale, each with the designed font it was made from.
    struct CardControls {
        BevelPanel* panel = nullptr;
        PictureBox* picture = nullptr;
        std::vector<QLabel*> texts; // word, letter, extras
        // What the card holds, scaled when the card is shown: a hidden card waits.
        std::vector<DesignedControl> contents;
        double contentsScale = 1.0;
        // Whether the texts are shown, kept for a card not made yet as well.
        bool textsVisible = true;
    };

    void createTitle(QWidget* client);
    // Letter n's card, made now if it has not been; nullptr outside 1..60.
    CardControls* madeCard(LetterNumber n);
    void createCard(CardControls& card, LetterNumber n);
    void createLetterButton(QWidget* client, LetterNumber n);
    void createScorePanel(QWidget* client);
    void createMenu();

    void addDesigned(QWidget* control, Point parentOrigin, Rect place);
    // Fits the drawing to the client area: scales and centres it, or only centres it when the scale
    // stays the same.
    void fitDrawing();
    // Shows the drawing at `scale`, rescaling its controls when the factor changes.
    void setDrawingScale(const DrawingScale& scale);
    void applyScale();
    // `designed` at `factor`, shared by every control of that designed font.
    const QFont& scaledFontFor(const QFont& designed, double factor);
    // Brings a card's contents to the current scale, if they are not there yet.
    void scaleCardContents(CardControls& card);

    AboutDialog* aboutDialog_ = nullptr;
    std::function<void()> openStudio_;

    QWidget* drawing_ = nullptr; // the designed drawing, the parent of every control below
    std::vector<DesignedControl> designed_;
    // Each designed font and that font at the scale, for the current and the previous scale.
    CurrentAndPrevious<double, std::vector<std::pair<QFont, QFont>>> scaledFonts_;
    std::vector<BevelPanel*> panels_;
    QPalette letterButtonLook_;
    DrawingScale scale_{1.0, {0, 0}, kMainClientSize};
    bool fittedToScreen_ = false;
    QAction* fullScreenAction_ = nullptr;
    QAction* leaveFullScreenAction_ = nullptr;

    std::array<CardControls, kLetterCount> cards_{};
    // The lowest control that stands above the cards: a card made later is put under it.
    QWidget* firstAboveCards_ = nullptr;
    QLabel* errorCount_ = nullptr;
    QLabel* rightCount_ = nullptr;
    QLabel* rightCaption_ = nullptr;
    QLabel* errorCaption_ = nullptr;
    QTimer* advanceTimer_ = nullptr;

    // Swallows the user's input while the wrong-answer cue plays.
    QObject* inputSwallower_ = nullptr;
    // Last, so that it goes first: it takes its hook off the player while the window is whole.
    TrainerSession session_;
};

} // namespace lember
