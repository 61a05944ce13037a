/*
 * Adapts the shared TrainerSession to the page by acting as both its host and its sound player.
 * Each host callback appends one step array to steps_. Each public event method forwards the event
 * to the session and then drains those steps as one JSON string. Between calls steps_ always holds
 * an open outer array; steps() closes it, takes the text and opens a new one.
 */
#include "web/module/PageSession.h"

#include <utility>

namespace lember {

// CueEnd::Reported makes the session wait for cueEnded() rather than take the return of a play
// request as the cue's end. The outer array is opened here so the first event's steps land inside
// it.
PageSession::PageSession(SecondsClock clock)
    : session_(*this, *this, std::move(clock), CueEnd::Reported) {
    steps_.beginArray();
}

std::string PageSession::steps() {
    steps_.endArray();
    std::string made = steps_.text();
    // A new writer resets both the text and the comma flag, so the next answer's first step has no
    // leading comma.
    steps_ = JsonWriter();
    steps_.beginArray();
    return made;
}

std::string PageSession::letterPressed(LetterNumber n) {
    session_.letterPressed(n);
    return steps();
}

std::string PageSession::enterLearningMode() {
    session_.modePressed(TrainerMode::Learning);
    return steps();
}

std::string PageSession::enterTestMode() {
    session_.modePressed(TrainerMode::Test);
    return steps();
}

std::string PageSession::advanceTimerElapsed() {
    session_.advanceTimerElapsed();
    return steps();
}

std::string PageSession::cueEnded() {
    session_.cueEnded();
    return steps();
}

void PageSession::setCardVisible(LetterNumber n, bool visible) {
    steps_.beginArray().value("card").value(n).value(visible).endArray();
}

void PageSession::setCardTextVisible(LetterNumber n, bool visible) {
    steps_.beginArray().value("cardText").value(n).value(visible).endArray();
}

void PageSession::setScoreVisible(bool visible) {
    steps_.beginArray().value("score").value(visible).endArray();
}

void PageSession::setErrorText(const std::string& text) {
    steps_.beginArray().value("errors").value(text).endArray();
}

void PageSession::setRightText(const std::string& text) {
    steps_.beginArray().value("rights").value(text).endArray();
}

void PageSession::setAdvanceTimer(bool enabled) {
    steps_.beginArray().value("timer").value(enabled).endArray();
}

// The third element is true only for synchronous play, which tells the page to report the cue over
// when it ends.
void PageSession::play(const std::string& fileName, PlayMode mode) {
    steps_.beginArray()
        .value("sound")
        .value(fileName)
        .value(mode == PlayMode::Synchronous)
        .endArray();
}

} // namespace lember
