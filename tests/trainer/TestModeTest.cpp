/*
 * Tests test mode through TrainerRig: entering it, right and wrong presses, the advance tick and
 * the counts. The rig's clock second decides each drawn letter, so each test sets it to a constant
 * from RecordingDoubles.h before anything draws. A right press reveals the target and starts the
 * advance timer. The tick speaks the current target, stops the timer and draws a new quiz card.
 * The two helpers below give the exact call sequence for each kind of answer.
 */
#include "tests/trainer/RecordingDoubles.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace lember::test {
namespace {

std::string sound(LetterNumber n) {
    return "PlayLetterSound(" + std::to_string(n) + ")";
}

// A right answer reveals only the target card with its text, without hiding the others. It then
// starts the timer, plays the right cue and shows the new right count. It does not speak the
// letter.
CallLog rightAnswerCalls(LetterNumber n, int rightCount) {
    const std::string number = std::to_string(n);
    return {"SetCardVisible(" + number + ",true)", "SetCardTextVisible(" + number + ",true)",
            "SetAdvanceTimer(true)", "PlayRightCue()",
            "SetRightText(" + std::to_string(rightCount) + ")"};
}

// The cue comes first, then the new error count, then the target is spoken again.
CallLog wrongAnswerCalls(LetterNumber target, int errorCount) {
    return {"PlayWrongCue()", "SetErrorText(" + std::to_string(errorCount) + ")", sound(target)};
}

TEST(TestMode, EnteringShowsScoreAndAQuizCardAndSpeaksTheTarget) {
    TrainerRig rig;
    rig.seconds = kSecondDrawing23;
    rig.trainer.enterTestMode();
    // Entering shows the score but sets no count texts. The drawn letter's card is shown without
    // its text and then spoken.
    EXPECT_EQ(rig.takeCalls(), concat({{"SetScoreVisible(true)"}, quizCardCalls(23), {sound(23)}}));
    EXPECT_EQ(rig.trainer.state().mode, TrainerMode::Test);
    EXPECT_EQ(rig.trainer.state().targetLetter, 23);
    EXPECT_EQ(rig.trainer.state().errorCount, 0);
    EXPECT_EQ(rig.trainer.state().rightCount, 0);
}

// The road of one quiz question: test mode, the right press, the tick one second later.
TEST(TestMode, RoadOfOneQuizQuestion) {
    TrainerRig rig;
    rig.seconds = kSecondDrawing23;
    rig.trainer.enterTestMode();
    rig.takeCalls();

    rig.trainer.letterPressed(23);
    EXPECT_EQ(rig.takeCalls(), rightAnswerCalls(23, 1));
    EXPECT_EQ(rig.trainer.state().rightCount, 1);

    rig.seconds = kSecondDrawing16;
    // The tick first speaks the answered target 23 and stops the timer, then draws 16 from the new
    // second.
    rig.trainer.advanceTimerElapsed();
    EXPECT_EQ(rig.takeCalls(),
              concat({{sound(23), "SetAdvanceTimer(false)"}, quizCardCalls(16), {sound(16)}}));
    EXPECT_EQ(rig.trainer.state().targetLetter, 16);
}

TEST(TestMode, WrongPressCountsAfterTheCueAndSpeaksTheTargetAgain) {
    TrainerRig rig;
    rig.seconds = kSecondDrawing23;
    rig.trainer.enterTestMode();
    rig.takeCalls();
    rig.trainer.letterPressed(24);
    rig.trainer.letterPressed(1);
    // Each wrong press is counted separately, and the target does not change.
    EXPECT_EQ(rig.takeCalls(), concat({wrongAnswerCalls(23, 1), wrongAnswerCalls(23, 2)}));
    EXPECT_EQ(rig.trainer.state().errorCount, 2);
    EXPECT_EQ(rig.trainer.state().targetLetter, 23);
}

// One question counts one right answer: once the target has been answered, pressing it again
// until the next question is drawn counts nothing and plays nothing, while a wrong press still
// counts. A new question, from the tick or from the test-mode button, can be answered again.
TEST(TestMode, TheAnsweredTargetCountsOnceUntilTheNextQuestion) {
    enum class Step { Right, Wrong, Tick, TestButton };
    struct Case {
        const char* name;
        std::vector<Step> after; // what follows the first right press of 23
        CallLog calls;           // the calls those steps make
        int rightCount;
        int errorCount;
    };
    // With the clock still at kSecondDrawing23, a tick or the test-mode button draws 23 again. The
    // same press then counts once more, giving a right count of 2 in those cases.
    const std::vector<Case> cases{
        {"pressed three more times", {Step::Right, Step::Right, Step::Right}, {}, 1, 0},
        {"a wrong press between",
         {Step::Right, Step::Wrong, Step::Right},
         wrongAnswerCalls(23, 1),
         1,
         1},
        {"the tick draws the next question",
         {Step::Right, Step::Tick, Step::Right, Step::Right},
         concat({{sound(23), "SetAdvanceTimer(false)"},
                 quizCardCalls(23),
                 {sound(23)},
                 rightAnswerCalls(23, 2)}),
         2,
         0},
        {"the test-mode button draws the next question",
         {Step::TestButton, Step::Right, Step::Right},
         concat(
             {{"SetScoreVisible(true)"}, quizCardCalls(23), {sound(23)}, rightAnswerCalls(23, 2)}),
         2,
         0},
    };
    // Every case starts from a fresh rig and one counted right press of 23, whose calls are
    // checked and taken before the steps run.
    for (const Case& c : cases) {
        TrainerRig rig;
        rig.seconds = kSecondDrawing23;
        rig.trainer.enterTestMode();
        rig.takeCalls();
        rig.trainer.letterPressed(23);
        EXPECT_EQ(rig.takeCalls(), rightAnswerCalls(23, 1)) << c.name;
        for (const Step step : c.after) {
            switch (step) {
            case Step::Right:
                rig.trainer.letterPressed(23);
                break;
            case Step::Wrong:
                rig.trainer.letterPressed(40);
                break;
            case Step::Tick:
                rig.trainer.advanceTimerElapsed();
                break;
            // Entering test mode again neither stops the running timer nor rewrites the count
            // texts, as this case's expected calls show.
            case Step::TestButton:
                rig.trainer.enterTestMode();
                break;
            }
        }
        EXPECT_EQ(rig.takeCalls(), c.calls) << c.name;
        EXPECT_EQ(rig.trainer.state().rightCount, c.rightCount) << c.name;
        EXPECT_EQ(rig.trainer.state().errorCount, c.errorCount) << c.name;
    }
}

TEST(TestMode, WrongPressWhileTheAnswerIsRevealedSpeaksTheOldTarget) {
    TrainerRig rig;
    rig.seconds = kSecondDrawing23;
    rig.trainer.enterTestMode();
    rig.trainer.letterPressed(23);
    rig.takeCalls();
    // Letter 23 is still revealed and the timer is running. The wrong press speaks 23 because it
    // is still the current target.
    rig.trainer.letterPressed(40);
    EXPECT_EQ(rig.takeCalls(), wrongAnswerCalls(23, 1));
}

TEST(TestMode, CountsKeepGrowingAcrossTestModeAndOnlyLearningModeZeroesThem) {
    TrainerRig rig;
    rig.seconds = kSecondDrawing23;
    rig.trainer.enterTestMode();
    rig.trainer.letterPressed(23);
    rig.trainer.letterPressed(2);
    rig.trainer.enterTestMode();
    rig.trainer.letterPressed(23);
    // Entering test mode kept the counts: the second right press makes 2, and the wrong press of 2
    // stays counted.
    EXPECT_EQ(rig.trainer.state().rightCount, 2);
    EXPECT_EQ(rig.trainer.state().errorCount, 1);
    rig.trainer.enterLearningMode();
    EXPECT_EQ(rig.trainer.state().rightCount, 0);
    EXPECT_EQ(rig.trainer.state().errorCount, 0);
}

TEST(TestMode, SameSecondDrawsTheSameLetterAgain) {
    TrainerRig rig;
    rig.seconds = kSecondDrawing47;
    rig.trainer.enterTestMode();
    const CallLog first = rig.takeCalls();
    // The clock has not moved, so the second entry draws 47 again and repeats exactly the same
    // calls.
    rig.trainer.enterTestMode();
    EXPECT_EQ(rig.takeCalls(), first);
    EXPECT_EQ(rig.trainer.state().targetLetter, 47);
}

TEST(TestMode, NewTargetMayEqualTheOneJustAnswered) {
    TrainerRig rig;
    rig.seconds = kSecondDrawing23;
    rig.trainer.enterTestMode();
    rig.trainer.letterPressed(23);
    rig.takeCalls();
    // The second still draws 23, so the next question repeats the answered letter.
    rig.trainer.advanceTimerElapsed();
    EXPECT_EQ(rig.takeCalls(),
              concat({{sound(23), "SetAdvanceTimer(false)"}, quizCardCalls(23), {sound(23)}}));
}

TEST(TestMode, TestModeButtonWhileTheTimerRunsDrawsAtOnceAndTheTickDrawsAgain) {
    TrainerRig rig;
    rig.seconds = kSecondDrawing23;
    rig.trainer.enterTestMode();
    rig.trainer.letterPressed(23);
    rig.seconds = kSecondDrawing47;
    // The new letter is drawn at once, even though the advance timer is still running.
    rig.trainer.enterTestMode();
    EXPECT_EQ(rig.trainer.state().targetLetter, 47);
    rig.takeCalls();
    rig.seconds = kSecondDrawing50;
    rig.trainer.advanceTimerElapsed();
    // The tick speaks the current target 47, not the answered 23, and then draws 50.
    EXPECT_EQ(rig.takeCalls(),
              concat({{sound(47), "SetAdvanceTimer(false)"}, quizCardCalls(50), {sound(50)}}));
}

// Learning mode leaves a running timer alone; its tick still draws and shows a quiz card, and the
// next press follows the learning rule again.
TEST(TestMode, TickAfterReturningToLearningModeStillDrawsThenPressesAreLearning) {
    TrainerRig rig;
    rig.seconds = kSecondDrawing23;
    rig.trainer.enterTestMode();
    rig.trainer.letterPressed(23);
    rig.trainer.enterLearningMode();
    rig.takeCalls();
    rig.seconds = kSecondDrawing16;
    // Entering learning mode made no timer call, so this tick still arrives and draws.
    rig.trainer.advanceTimerElapsed();
    EXPECT_EQ(rig.takeCalls(),
              concat({{sound(23), "SetAdvanceTimer(false)"}, quizCardCalls(16), {sound(16)}}));
    EXPECT_EQ(rig.trainer.state().mode, TrainerMode::Learning);
    rig.trainer.letterPressed(16);
    // The mode is still Learning, so pressing the quiz card's letter reveals it as a learning
    // press instead of counting an answer.
    EXPECT_EQ(rig.takeCalls(), concat({revealAloneCalls(16), {sound(16)}}));
    EXPECT_EQ(rig.trainer.state().rightCount, 0);
}

TEST(TestMode, TickBeforeAnyDrawSpeaksNothingForTheMissingTarget) {
    TrainerRig rig;
    rig.seconds = kSecondDrawing50;
    rig.trainer.advanceTimerElapsed();
    // The default target is 0, so no letter sound comes before the timer stop.
    EXPECT_EQ(rig.takeCalls(),
              concat({{"SetAdvanceTimer(false)"}, quizCardCalls(50), {sound(50)}}));
}

TEST(TestMode, AnyNonZeroModeCountsAsTestMode) {
    // Mode 7 matches neither enumerator. The target is 9, with both counts at 0.
    TrainerRig rig(TrainerState{static_cast<TrainerMode>(7), 0, 0, 9});
    rig.trainer.letterPressed(9);
    EXPECT_EQ(rig.takeCalls(), rightAnswerCalls(9, 1));
}

TEST(TestMode, CountsStopAtTheirLargestValueInsteadOfTurningNegative) {
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    TrainerRig rig(TrainerState{TrainerMode::Test, kMost, kMost, 9});
    rig.trainer.letterPressed(9);
    rig.trainer.letterPressed(8);
    // At the maximum, each count stays at 2147483647 and its text shows that value.
    EXPECT_EQ(rig.takeCalls(), concat({rightAnswerCalls(9, kMost), wrongAnswerCalls(9, kMost)}));
}

} // namespace
} // namespace lember::test
