#pragma once

// A view and a sound that write every call they receive into one shared log, so that a test can
// state the exact sequence of calls an operation makes.

#include "trainer/LetterDraw.h"
#include "trainer/SoundCues.h"
#include "trainer/Trainer.h"
#include "trainer/TrainerView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lember::test {

using CallLog = std::vector<std::string>;

class RecordingView final : public TrainerView {
public:
    explicit RecordingView(CallLog& log) : log_(log) {}

    void setCardVisible(LetterNumber n, bool visible) override;
    void setCardTextVisible(LetterNumber n, bool visible) override;
    void setScoreVisible(bool visible) override;
    void setErrorText(const std::string& text) override;
    void setRightText(const std::string& text) override;
    void setAdvanceTimer(bool enabled) override;

private:
    CallLog& log_;
};

class RecordingSound final : public SoundCues {
public:
    explicit RecordingSound(CallLog& log) : log_(log) {}

    void playLetterSound(LetterNumber n) override;
    void playRightCue() override;
    void playWrongCue() override;

private:
    CallLog& log_;
};

// A trainer wired to recording doubles and a clock the test sets.
struct TrainerRig {
    explicit TrainerRig(TrainerState initial = {})
        : draw([this] { return seconds; }), trainer(view, sound, draw, initial) {}

    // Takes the calls logged so far, leaving the log empty.
    CallLog takeCalls();

    std::uint32_t seconds = 0;
    CallLog log;
    RecordingView view{log};
    RecordingSound sound{log};
    LetterDraw draw;
    Trainer trainer;
};

// Clock seconds whose draw yields the named letter (computed independently of the code).
inline constexpr std::uint32_t kSecondDrawing23 = 1800000080;
inline constexpr std::uint32_t kSecondDrawing16 = 1800000000;
inline constexpr std::uint32_t kSecondDrawing47 = 0;
inline constexpr std::uint32_t kSecondDrawing50 = 1;

// The calls that hide every card, k = 1..60.
CallLog hideAllCalls();
// The calls that show card n alone with its texts (or without them, for a quiz card).
CallLog revealAloneCalls(LetterNumber n);
CallLog quizCardCalls(LetterNumber n);

CallLog concat(std::initializer_list<CallLog> parts);

} // namespace lember::test
