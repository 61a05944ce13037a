#include "tests/trainer/RecordingDoubles.h"

namespace lember::testing {

namespace {

std::string Flag(bool value) {
    return value ? "true" : "false";
}

} // namespace

void RecordingView::SetCardVisible(LetterNumber n, bool visible) {
    log_.push_back("SetCardVisible(" + std::to_string(n) + "," + Flag(visible) + ")");
}

void RecordingView::SetCardTextVisible(LetterNumber n, bool visible) {
    log_.push_back("SetCardTextVisible(" + std::to_string(n) + "," + Flag(visible) + ")");
}

void RecordingView::SetScoreVisible(bool visible) {
    log_.push_back("SetScoreVisible(" + Flag(visible) + ")");
}

void RecordingView::SetErrorText(const std::string& text) {
    log_.push_back("SetErrorText(" + text + ")");
}

void RecordingView::SetRightText(const std::string& text) {
    log_.push_back("SetRightText(" + text + ")");
}

void RecordingView::SetAdvanceTimer(bool enabled) {
    log_.push_back("SetAdvanceTimer(" + Flag(enabled) + ")");
}

void RecordingSound::PlayLetterSound(LetterNumber n) {
    log_.push_back("PlayLetterSound(" + std::to_string(n) + ")");
}

void RecordingSound::PlayRightCue() {
    log_.push_back("PlayRightCue()");
}

void RecordingSound::PlayWrongCue() {
    log_.push_back("PlayWrongCue()");
}

CallLog TrainerRig::TakeCalls() {
    CallLog calls;
    calls.swap(log);
    return calls;
}

CallLog HideAllCalls() {
    CallLog calls;
    for (int k = 1; k <= 60; ++k) {
        calls.push_back("SetCardVisible(" + std::to_string(k) + ",false)");
    }
    return calls;
}

CallLog RevealAloneCalls(LetterNumber n) {
    const std::string number = std::to_string(n);
    return Concat(
        {HideAllCalls(),
         {"SetCardVisible(" + number + ",true)", "SetCardTextVisible(" + number + ",true)"}});
}

CallLog QuizCardCalls(LetterNumber n) {
    const std::string number = std::to_string(n);
    return Concat(
        {HideAllCalls(),
         {"SetCardVisible(" + number + ",true)", "SetCardTextVisible(" + number + ",false)"}});
}

CallLog Concat(std::initializer_list<CallLog> parts) {
    CallLog all;
    for (const CallLog& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

} // namespace lember::testing
