#include "tests/trainer/RecordingDoubles.h"

#include <gtest/gtest.h>
#include <limits>

namespace lember::testing {
namespace {

std::string Sound(LetterNumber n) {
    return "PlayLetterSound(" + std::to_string(n) + ")";
}

CallLog RightAnswerCalls(LetterNumber n, int rightCount) {
    const std::string number = std::to_string(n);
    return {"SetCardVisible(" + number + ",true)", "SetCardTextVisible(" + number + ",true)",
            "SetAdvanceTimer(true)", "PlayRightCue()",
            "SetRightText(" + std::to_string(rightCount) + ")"};
}

CallLog WrongAnswerCalls(LetterNumber target, int errorCount) {
    return {"PlayWrongCue()", "SetErrorText(" + std::to_string(errorCount) + ")", Sound(target)};
}

TEST(TestMode, EnteringShowsScoreAndAQuizCardAndSpeaksTheTarget) {
    TrainerRig rig;
    rig.seconds = kSecondDrawing23;
    rig.trainer.EnterTestMode();
    EXPECT_EQ(rig.TakeCalls(), Concat({{"SetScoreVisible(true)"}, QuizCardCalls(23), {Sound(23)}}));
    EXPECT_EQ(rig.trainer.State().Mode, TrainerMode::Test);
    EXPECT_EQ(rig.trainer.State().TargetLetter, 23);
    EXPECT_EQ(rig.trainer.State().ErrorCount, 0);
    EXPECT_EQ(rig.trainer.State().RightCount, 0);
}

// The road of one quiz question: test mode, the right press, the tick one second later.
TEST(TestMode, RoadOfOneQuizQuestion) {
    TrainerRig rig;
    rig.seconds = kSecondDrawing23;
    rig.trainer.EnterTestMode();
    rig.TakeCalls();

    rig.trainer.LetterPressed(23);
    EXPECT_EQ(rig.TakeCalls(), RightAnswerCalls(23, 1));
    EXPECT_EQ(rig.trainer.State().RightCount, 1);

    rig.seconds = kSecondDrawing16;
    rig.trainer.AdvanceTimerElapsed();
    EXPECT_EQ(rig.TakeCalls(),
              Concat({{Sound(23), "SetAdvanceTimer(false)"}, QuizCardCalls(16), {Sound(16)}}));
    EXPECT_EQ(rig.trainer.State().TargetLetter, 16);
}

TEST(TestMode, WrongPressCountsAfterTheCueAndSpeaksTheTargetAgain) {
    TrainerRig rig;
    rig.seconds = kSecondDrawing23;
    rig.trainer.EnterTestMode();
    rig.TakeCalls();
    rig.trainer.LetterPressed(24);
    rig.trainer.LetterPressed(1);
    EXPECT_EQ(rig.TakeCalls(), Concat({WrongAnswerCalls(23, 1), WrongAnswerCalls(23, 2)}));
    EXPECT_EQ(rig.trainer.State().ErrorCount, 2);
    EXPECT_EQ(rig.trainer.State().TargetLetter, 23);
}

TEST(TestMode, TwoRightPressesCountTwiceWithoutRestartingTheTimer) {
    TrainerRig rig;
    rig.seconds = kSecondDrawing23;
    rig.trainer.EnterTestMode();
    rig.TakeCalls();
    rig.trainer.LetterPressed(23);
    rig.trainer.LetterPressed(23);
    // The second press asks for the running timer again, which the view leaves untouched.
    EXPECT_EQ(rig.TakeCalls(), Concat({RightAnswerCalls(23, 1), RightAnswerCalls(23, 2)}));
}

TEST(TestMode, WrongPressWhileTheAnswerIsRevealedSpeaksTheOldTarget) {
    TrainerRig rig;
    rig.seconds = kSecondDrawing23;
    rig.trainer.EnterTestMode();
    rig.trainer.LetterPressed(23);
    rig.TakeCalls();
    rig.trainer.LetterPressed(40);
    EXPECT_EQ(rig.TakeCalls(), WrongAnswerCalls(23, 1));
}

TEST(TestMode, CountsKeepGrowingAcrossTestModeAndOnlyLearningModeZeroesThem) {
    TrainerRig rig;
    rig.seconds = kSecondDrawing23;
    rig.trainer.EnterTestMode();
    rig.trainer.LetterPressed(23);
    rig.trainer.LetterPressed(2);
    rig.trainer.EnterTestMode();
    rig.trainer.LetterPressed(23);
    EXPECT_EQ(rig.trainer.State().RightCount, 2);
    EXPECT_EQ(rig.trainer.State().ErrorCount, 1);
    rig.trainer.EnterLearningMode();
    EXPECT_EQ(rig.trainer.State().RightCount, 0);
    EXPECT_EQ(rig.trainer.State().ErrorCount, 0);
}

TEST(TestMode, SameSecondDrawsTheSameLetterAgain) {
    TrainerRig rig;
    rig.seconds = kSecondDrawing47;
    rig.trainer.EnterTestMode();
    const CallLog first = rig.TakeCalls();
    rig.trainer.EnterTestMode();
    EXPECT_EQ(rig.TakeCalls(), first);
    EXPECT_EQ(rig.trainer.State().TargetLetter, 47);
}

TEST(TestMode, NewTargetMayEqualTheOneJustAnswered) {
    TrainerRig rig;
    rig.seconds = kSecondDrawing23;
    rig.trainer.EnterTestMode();
    rig.trainer.LetterPressed(23);
    rig.TakeCalls();
    rig.trainer.AdvanceTimerElapsed();
    EXPECT_EQ(rig.TakeCalls(),
              Concat({{Sound(23), "SetAdvanceTimer(false)"}, QuizCardCalls(23), {Sound(23)}}));
}

TEST(TestMode, TestModeButtonWhileTheTimerRunsDrawsAtOnceAndTheTickDrawsAgain) {
    TrainerRig rig;
    rig.seconds = kSecondDrawing23;
    rig.trainer.EnterTestMode();
    rig.trainer.LetterPressed(23);
    rig.seconds = kSecondDrawing47;
    rig.trainer.EnterTestMode();
    EXPECT_EQ(rig.trainer.State().TargetLetter, 47);
    rig.TakeCalls();
    rig.seconds = kSecondDrawing50;
    rig.trainer.AdvanceTimerElapsed();
    EXPECT_EQ(rig.TakeCalls(),
              Concat({{Sound(47), "SetAdvanceTimer(false)"}, QuizCardCalls(50), {Sound(50)}}));
}

// Learning mode leaves a running timer alone; its tick still draws and shows a quiz card, and the
// next press follows the learning rule again.
TEST(TestMode, TickAfterReturningToLearningModeStillDrawsThenPressesAreLearning) {
    TrainerRig rig;
    rig.seconds = kSecondDrawing23;
    rig.trainer.EnterTestMode();
    rig.trainer.LetterPressed(23);
    rig.trainer.EnterLearningMode();
    rig.TakeCalls();
    rig.seconds = kSecondDrawing16;
    rig.trainer.AdvanceTimerElapsed();
    EXPECT_EQ(rig.TakeCalls(),
              Concat({{Sound(23), "SetAdvanceTimer(false)"}, QuizCardCalls(16), {Sound(16)}}));
    EXPECT_EQ(rig.trainer.State().Mode, TrainerMode::Learning);
    rig.trainer.LetterPressed(16);
    EXPECT_EQ(rig.TakeCalls(), Concat({RevealAloneCalls(16), {Sound(16)}}));
    EXPECT_EQ(rig.trainer.State().RightCount, 0);
}

TEST(TestMode, TickBeforeAnyDrawSpeaksNothingForTheMissingTarget) {
    TrainerRig rig;
    rig.seconds = kSecondDrawing50;
    rig.trainer.AdvanceTimerElapsed();
    EXPECT_EQ(rig.TakeCalls(),
              Concat({{"SetAdvanceTimer(false)"}, QuizCardCalls(50), {Sound(50)}}));
}

TEST(TestMode, AnyNonZeroModeCountsAsTestMode) {
    TrainerRig rig(TrainerState{static_cast<TrainerMode>(7), 0, 0, 9});
    rig.trainer.LetterPressed(9);
    EXPECT_EQ(rig.TakeCalls(), RightAnswerCalls(9, 1));
}

TEST(TestMode, CountsStopAtTheirLargestValueInsteadOfTurningNegative) {
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    TrainerRig rig(TrainerState{TrainerMode::Test, kMost, kMost, 9});
    rig.trainer.LetterPressed(9);
    rig.trainer.LetterPressed(8);
    EXPECT_EQ(rig.TakeCalls(), Concat({RightAnswerCalls(9, kMost), WrongAnswerCalls(9, kMost)}));
}

} // namespace
} // namespace lember::testing
