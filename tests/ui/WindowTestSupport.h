#pragma once

// What the window tests share: a sound player that records what it is asked to play, and a click
// that goes through the window the way a user's does, so that a hidden, covered or blocked control
// cannot be hit.

#include "trainer/SoundCues.h"

#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <string>
#include <vector>

namespace lember {

struct PlayRequest {
    std::string fileName;
    PlayMode mode;
    friend bool operator==(const PlayRequest&, const PlayRequest&) = default;
};

class RecordingPlayer final : public SoundPlayer {
public:
    void play(const std::string& fileName, PlayMode mode) override {
        requests.push_back({fileName, mode});
    }
    std::vector<PlayRequest> requests;
};

// Clicks the centre of `control` through its top-level window.
inline void clickAsUser(QWidget* control) {
    QWidget* window = control->window();
    const QPoint centre = control->mapTo(window, control->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
}

// The control of type T named `name` inside `window`. A missing control ends the test program at
// once, naming it, instead of failing later on a null pointer.
template <typename T> T* findControl(const QWidget& window, const QString& name) {
    T* control = window.findChild<T*>(name);
    if (control == nullptr) {
        qFatal("no control named %s", qPrintable(name));
    }
    return control;
}

// Loads the program's fonts and pictures the way the application does at start.
void prepareProgramResources();

} // namespace lember
