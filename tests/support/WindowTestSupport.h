#pragma once

// What the window tests and benchmarks share: clicks that go through the window the way a user's
// do, so that a hidden, covered or blocked control cannot be hit, a control lookup that fails
// loudly, and the program's fonts and pictures loaded as the application loads them.

#include "content/LetterCatalogue.h"

#include <QPoint>
#include <QString>
#include <QWidget>

namespace lember::test {

// Clicks the centre of `control` through its top-level window.
void clickAsUser(QWidget* control);
// Clicks `point`, in the coordinates of the top-level `window`, through that window.
void clickAsUserAt(QWidget* window, QPoint point);

// The control of type T named `name` inside `window`. A missing control ends the test program at
// once, naming it, instead of failing later on a null pointer.
template <typename T> T* findControl(const QWidget& window, const QString& name) {
    T* control = window.findChild<T*>(name);
    if (control == nullptr) {
        qFatal("no control named %s", qPrintable(name));
    }
    return control;
}

// Whether letter n's card is on show in the main window `window`. A card the window has not made
// (it makes each as it first shows it) is not.
bool cardShown(const QWidget& window, LetterNumber n);

// Loads the program's fonts and pictures the way the application does at start.
void prepareProgramResources();

// Drops the one warning Qt's offscreen platform gives each time a window's size limits change (it
// has no window manager to tell), so that a benchmark's output is its figures; every other
// message goes on as before.
void silenceOffscreenSizeHintWarnings();

} // namespace lember::test
