#pragma once

// The application object: it owns the sound player and the windows for the whole run (the studio
// only from when it is first opened), runs the start-up steps under one guard, and shows any
// exception that escapes an event handler in an error box, after which the event loop carries on.

#include <QApplication>
#include <QString>
#include <array>
#include <exception>
#include <functional>
#include <memory>

namespace lember {

class ClipPlayer;
class DeferredSoundPlayer;
class AboutDialog;
class MainWindow;
class StudioWindow;
class ProgramStudio;

// Shows an exception's message to the user. The default is an error box captioned with the
// program's name; tests put their own in.
using ExceptionDisplay = std::function<void(const QString& message)>;

void showErrorBox(const QString& message);

// The message of a caught exception: what() of a standard exception, empty for anything else.
QString exceptionMessage(const std::exception_ptr& error);

// The program takes no command-line options, and the toolkit's own (-reverse, -qwindowtitle,
// -platform, ...) must not act on it either: the application object is given the program's name
// alone. The toolkit keeps a reference to the count and the list for the application's whole
// life, so they live in this base, constructed before it.
class ProgramNameOnly {
protected:
    ProgramNameOnly(int argc, char** argv);

    int nameCount_;
    std::array<char*, 2> name_;
};

class LemberApplication final : private ProgramNameOnly, public QApplication {
public:
    // Of the arguments only the first, the program's name, reaches the toolkit; the rest are
    // ignored. Environment variables such as QT_QPA_PLATFORM still act.
    LemberApplication(int argc, char** argv);
    ~LemberApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    void setExceptionDisplay(ExceptionDisplay display) { display_ = std::move(display); }

    // The whole run: loads the program's fonts, creates the main window and then the hidden About
    // dialog, runs the event loop until the main window closes. Always returns 0.
    int run();
    // Runs `steps` and returns their result; an exception escaping them is shown and gives 0.
    int runGuarded(const std::function<int()>& steps);
    // Creates the sound player and both windows; the main window is shown.
    void createWindows();

    MainWindow* mainWindow() const { return mainWindow_.get(); }
    AboutDialog* aboutDialog() const { return aboutDialog_; }
    // The recording studio, made when the file menu first opens it; null until then.
    StudioWindow* studioWindow() const { return studioWindow_; }
    // Opens the studio, making it the first time, and brings it to the front.
    void openStudio();
    // The sound player the trainer speaks through, once it is open; null before.
    ClipPlayer* clipPlayer() const { return clipPlayer_; }
    // Whether the sound player has been opened yet: it is at the learner's first move, key or
    // press (or the first sound), not before, so that a window no one uses holds no sound device.
    bool soundDeviceOpen() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(const std::exception_ptr& error) const;

    friend class ProgramStudio;

    ExceptionDisplay display_ = showErrorBox;
    std::unique_ptr<DeferredSoundPlayer> player_;
    ClipPlayer* clipPlayer_ = nullptr; // the player inside player_, once open
    std::unique_ptr<ProgramStudio> studio_;
    StudioWindow* studioWindow_ = nullptr; // the main window's child, destroyed with it
    std::unique_ptr<MainWindow> mainWindow_;
    AboutDialog* aboutDialog_ = nullptr; // the main window's child, destroyed with it
};

} // namespace lember
