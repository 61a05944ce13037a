#include "tests/trainer/RecordingDoubles.h"

#include <climits>
#include <gtest/gtest.h>

namespace lember::testing {
namespace {

std::string Sound(LetterNumber n) {
    return "PlayLetterSound(" + std::to_string(n) + ")";
}

TEST(LearningMode, PressShowsThatCardAloneWithItsTextsAndPlaysItsSound) {
    for (const LetterNumber n : {1, 2, 16, 53, 60}) {
        TrainerRig rig;
        rig.trainer.LetterPressed(n);
        EXPECT_EQ(rig.TakeCalls(), Concat({RevealAloneCalls(n), {Sound(n)}})) << n;
        EXPECT_EQ(rig.trainer.State().Mode, TrainerMode::Learning);
        EXPECT_EQ(rig.trainer.State().TargetLetter, 0);
    }
}

TEST(LearningMode, PressingTheSameLetterAgainShowsAndPlaysItAgain) {
    TrainerRig rig;
    rig.trainer.LetterPressed(7);
    const CallLog first = rig.TakeCalls();
    rig.trainer.LetterPressed(7);
    EXPECT_EQ(rig.TakeCalls(), first);
}

TEST(LearningMode, NumbersOutsideTheAlphabetDoNothingInEitherMode) {
    for (const TrainerMode mode : {TrainerMode::Learning, TrainerMode::Test}) {
        const TrainerState start{mode, 3, 4, 23};
        TrainerRig rig(start);
        for (const LetterNumber n : {0, -1, 61, INT_MAX, INT_MIN}) {
            rig.trainer.LetterPressed(n);
            rig.trainer.RevealCard(n);
            rig.trainer.ShowQuizCard(n);
        }
        EXPECT_TRUE(rig.TakeCalls().empty());
        EXPECT_EQ(rig.trainer.State().ErrorCount, 3);
        EXPECT_EQ(rig.trainer.State().RightCount, 4);
    }
}

TEST(LearningMode, EnteringResetsCountsHidesScoreAndActsAsAPressOfLetter1) {
    // From test mode with counts, and from learning mode itself: the same calls either way.
    for (const TrainerState start : {TrainerState{TrainerMode::Test, 5, 9, 23}, TrainerState{}}) {
        TrainerRig rig(start);
        rig.trainer.EnterLearningMode();
        EXPECT_EQ(rig.TakeCalls(),
                  Concat({{"SetErrorText(0)", "SetRightText(0)", "SetScoreVisible(false)"},
                          RevealAloneCalls(1),
                          {Sound(1)}}));
        EXPECT_EQ(rig.trainer.State().Mode, TrainerMode::Learning);
        EXPECT_EQ(rig.trainer.State().ErrorCount, 0);
        EXPECT_EQ(rig.trainer.State().RightCount, 0);
        // The target is kept, and the timer is left alone (no SetAdvanceTimer call above).
        EXPECT_EQ(rig.trainer.State().TargetLetter, start.TargetLetter);
    }
}

TEST(LearningMode, RevealingACardTheQuizHidTheTextsOfShowsThemAgain) {
    TrainerRig rig;
    rig.trainer.ShowQuizCard(5);
    rig.TakeCalls();
    rig.trainer.LetterPressed(5);
    const CallLog calls = rig.TakeCalls();
    EXPECT_EQ(calls, Concat({RevealAloneCalls(5), {Sound(5)}}));
}

TEST(CardOperations, HideAllTouchesOnlyPanelsAndRevealDoesNotHideOthers) {
    TrainerRig rig;
    rig.trainer.HideAllCards();
    EXPECT_EQ(rig.TakeCalls(), HideAllCalls());
    rig.trainer.RevealCard(12);
    EXPECT_EQ(rig.TakeCalls(), (CallLog{"SetCardVisible(12,true)", "SetCardTextVisible(12,true)"}));
}

} // namespace
} // namespace lember::testing
