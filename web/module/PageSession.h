#pragma once

// The trainer as the page drives it. The page forwards each user event as one call and gets back,
// as JSON, the ordered list of what to do: the trainer's view calls and its sound requests.
//
// A browser cannot block on a sound, so the wrong-answer cue, which the desktop plays
// synchronously, is played by the page to its end while the session holds input back: until the
// page reports the cue over, presses and mode changes are dropped (as the desktop swallows what
// the user does meanwhile) and the advance timer's tick is kept and delivered when it is over.
//
// Every answer is an array of steps, each an array whose first element names it:
//   ["card", n, visible]        card n's panel shown or hidden
//   ["cardText", n, visible]    every text of card n shown or hidden
//   ["score", visible]          both counts and their captions
//   ["errors", "text"], ["rights", "text"]
//   ["timer", running]          the one-second advance timer started or stopped
//   ["sound", "file.wav", wait] play the file; wait true: to its end, then report it over

#include "trainer/LetterDraw.h"
#include "trainer/SoundCues.h"
#include "trainer/Trainer.h"
#include "trainer/TrainerView.h"
#include "web/module/JsonWriter.h"

#include <string>

namespace lember {

class PageSession final : private TrainerView, private SoundPlayer {
public:
    explicit PageSession(SecondsClock clock = systemSeconds);

    std::string letterPressed(LetterNumber n);
    std::string enterLearningMode();
    std::string enterTestMode();
    std::string advanceTimerElapsed();
    // The page has played the synchronous cue to its end (or could not play it).
    std::string cueEnded();

    bool cuePlaying() const { return cuePlaying_; }
    const TrainerState& state() const { return trainer_.state(); }

private:
    void setCardVisible(LetterNumber n, bool visible) override;
    void setCardTextVisible(LetterNumber n, bool visible) override;
    void setScoreVisible(bool visible) override;
    void setErrorText(const std::string& text) override;
    void setRightText(const std::string& text) override;
    void setAdvanceTimer(bool enabled) override;
    void play(const std::string& fileName, PlayMode mode) override;

    // Runs one trainer event unless a cue holds input back, and returns the steps it made.
    template <typename Event> std::string answer(Event event);
    std::string steps();

    LetterDraw draw_;
    FileSoundCues cues_;
    Trainer trainer_;
    JsonWriter steps_;
    bool cuePlaying_ = false;
    bool tickWaiting_ = false;
};

} // namespace lember
