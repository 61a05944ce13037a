#include "web/module/PageSession.h"

#include <utility>

namespace lember {

PageSession::PageSession(SecondsClock clock)
    : draw_(std::move(clock)), cues_(*this), trainer_(*this, cues_, draw_) {
    steps_.beginArray();
}

template <typename Event> std::string PageSession::answer(Event event) {
    if (!cuePlaying_) {
        event();
    }
    return steps();
}

std::string PageSession::steps() {
    steps_.endArray();
    std::string made = steps_.text();
    steps_ = JsonWriter();
    steps_.beginArray();
    return made;
}

std::string PageSession::letterPressed(LetterNumber n) {
    return answer([this, n] { trainer_.letterPressed(n); });
}

std::string PageSession::enterLearningMode() {
    return answer([this] { trainer_.enterLearningMode(); });
}

std::string PageSession::enterTestMode() {
    return answer([this] { trainer_.enterTestMode(); });
}

std::string PageSession::advanceTimerElapsed() {
    if (cuePlaying_) {
        tickWaiting_ = true;
        return steps();
    }
    trainer_.advanceTimerElapsed();
    return steps();
}

std::string PageSession::cueEnded() {
    if (!cuePlaying_) {
        return steps();
    }
    cuePlaying_ = false;
    if (tickWaiting_) {
        tickWaiting_ = false;
        trainer_.advanceTimerElapsed();
    }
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

void PageSession::play(const std::string& fileName, PlayMode mode) {
    const bool wait = mode == PlayMode::Synchronous;
    if (wait) {
        cuePlaying_ = true;
    }
    steps_.beginArray().value("sound").value(fileName).value(wait).endArray();
}

} // namespace lember
