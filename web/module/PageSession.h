#pragma once

// The trainer session as the page hosts it. The page forwards each user event as one call and
// gets back, as JSON, the ordered list of what to do: the trainer's view calls and its sound
// requests. Every rule, the wrong-answer cue's included, is the shared session's
// (trainer/TrainerSession.h); this class only writes down what the session asks of its window.
//
// A browser cannot block on a sound, so the page plays the wrong-answer cue to its end and then
// reports it over (cueEnded): the session's cue ends when reported, not when its request returns.
//
// Every answer is an array of steps, each an array whose first element names it:
//   ["card", n, visible]        card n's panel shown or hidden
//   ["cardText", n, visible]    every text of card n shown or hidden
//   ["score", visible]          both counts and their captions
//   ["errors", "text"], ["rights", "text"]
//   ["timer", running]          the one-second advance timer started or stopped
//   ["sound", "file.wav", wait] play the file; wait true: to its end, then report it over

#include "trainer/SoundCues.h"
#include "trainer/TrainerSession.h"
#include "web/module/JsonWriter.h"

#include <string>

namespace lember {

class PageSession final : private SessionHost, private SoundPlayer {
public:
    explicit PageSession(SecondsClock clock = systemSeconds);

    std::string letterPressed(LetterNumber n);
    std::string enterLearningMode();
    std::string enterTestMode();
    std::string advanceTimerElapsed();
    // The page has played the synchronous cue to its end (or could not play it).
    std::string cueEnded();

    bool cuePlaying() const { return session_.busy(); }
    const TrainerState& state() const { return session_.state(); }

private:
    void setCardVisible(LetterNumber n, bool visible) override;
    void setCardTextVisible(LetterNumber n, bool visible) override;
    void setScoreVisible(bool visible) override;
    void setErrorText(const std::string& text) override;
    void setRightText(const std::string& text) override;
    void setAdvanceTimer(bool enabled) override;
    // The page's player never waits, so the session never asks for this.
    void whileCuePlays() override {}
    void play(const std::string& fileName, PlayMode mode) override;

    // The steps written since the last answer.
    std::string steps();

    JsonWriter steps_;
    TrainerSession session_;
};

} // namespace lember
