/*
 * Implements the recording doubles and the builders of expected calls that the trainer tests
 * compare with. Each double method appends one string to the log it shares with the other double,
 * so the log keeps the true order of view and sound calls. The builders produce the same strings,
 * with bools spelt true or false, so a test compares a whole sequence in one equality.
 */
#include "tests/trainer/RecordingDoubles.h"

namespace lember::test {

namespace {

// Spells a bool the way the expected strings do.
std::string flag(bool value) {
    return value ? "true" : "false";
}

} // namespace

void RecordingView::setCardVisible(LetterNumber n, bool visible) {
    log_.push_back("SetCardVisible(" + std::to_string(n) + "," + flag(visible) + ")");
}

void RecordingView::setCardTextVisible(LetterNumber n, bool visible) {
    log_.push_back("SetCardTextVisible(" + std::to_string(n) + "," + flag(visible) + ")");
}

void RecordingView::setScoreVisible(bool visible) {
    log_.push_back("SetScoreVisible(" + flag(visible) + ")");
}

void RecordingView::setErrorText(const std::string& text) {
    log_.push_back("SetErrorText(" + text + ")");
}

void RecordingView::setRightText(const std::string& text) {
    log_.push_back("SetRightText(" + text + ")");
}

void RecordingView::setAdvanceTimer(bool enabled) {
    log_.push_back("SetAdvanceTimer(" + flag(enabled) + ")");
}

void RecordingSound::playLetterSound(LetterNumber n) {
    log_.push_back("PlayLetterSound(" + std::to_string(n) + ")");
}

void RecordingSound::playRightCue() {
    log_.push_back("PlayRightCue()");
}

void RecordingSound::playWrongCue() {
    log_.push_back("PlayWrongCue()");
}

CallLog TrainerRig::takeCalls() {
    CallLog calls;
    calls.swap(log);
    // The swap leaves the rig's log empty. The doubles still refer to that same log, so later
    // calls keep being recorded.
    return calls;
}

CallLog hideAllCalls() {
    CallLog calls;
    // Cards 1 through 60 in ascending order. Only the card panels are hidden, never their texts.
    for (int k = 1; k <= 60; ++k) {
        calls.push_back("SetCardVisible(" + std::to_string(k) + ",false)");
    }
    return calls;
}

CallLog revealAloneCalls(LetterNumber n) {
    const std::string number = std::to_string(n);
    // Every card is hidden first, then card n and its text are shown; quizCardCalls differs only
    // in keeping the text hidden.
    return concat(
        {hideAllCalls(),
         {"SetCardVisible(" + number + ",true)", "SetCardTextVisible(" + number + ",true)"}});
}

CallLog quizCardCalls(LetterNumber n) {
    const std::string number = std::to_string(n);
    return concat(
        {hideAllCalls(),
         {"SetCardVisible(" + number + ",true)", "SetCardTextVisible(" + number + ",false)"}});
}

CallLog concat(std::initializer_list<CallLog> parts) {
    CallLog all;
    for (const CallLog& part : parts) {
        // Parts are appended in the order given, and empty parts add nothing.
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

} // namespace lember::test
