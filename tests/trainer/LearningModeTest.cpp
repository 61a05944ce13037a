/*
 * Tests learning mode and the card operations through TrainerRig, comparing the exact logged calls
 * with the expected sequences the helpers build. A press in learning mode shows that card alone
 * with its texts and plays its sound. Numbers outside 1..60 do nothing at any entry point.
 * Entering learning mode zeroes both counts, hides the score and then behaves as a press of letter
 * 1.
 */
#include "tests/trainer/RecordingDoubles.h"

#include <climits>
#include <gtest/gtest.h>

namespace lember::test {
namespace {

// Builds the exact string RecordingSound logs for a letter sound.
std::string sound(LetterNumber n) {
    return "PlayLetterSound(" + std::to_string(n) + ")";
}

TEST(LearningMode, PressShowsThatCardAloneWithItsTextsAndPlaysItsSound) {
    // Covers both ends of the alphabet, 1 and 60, and values between them.
    for (const LetterNumber n : {1, 2, 16, 53, 60}) {
        TrainerRig rig;
        rig.trainer.letterPressed(n);
        EXPECT_EQ(rig.takeCalls(), concat({revealAloneCalls(n), {sound(n)}})) << n;
        EXPECT_EQ(rig.trainer.state().mode, TrainerMode::Learning);
        // A learning press draws nothing, so the default target of 0 stays.
        EXPECT_EQ(rig.trainer.state().targetLetter, 0);
    }
}

TEST(LearningMode, PressingTheSameLetterAgainShowsAndPlaysItAgain) {
    TrainerRig rig;
    rig.trainer.letterPressed(7);
    const CallLog first = rig.takeCalls();
    rig.trainer.letterPressed(7);
    EXPECT_EQ(rig.takeCalls(), first);
}

TEST(LearningMode, NumbersOutsideTheAlphabetDoNothingInEitherMode) {
    for (const TrainerMode mode : {TrainerMode::Learning, TrainerMode::Test}) {
        // The fields run in this order: mode, error count, right count, target letter, as the
        // checks below confirm.
        const TrainerState start{mode, 3, 4, 23};
        TrainerRig rig(start);
        for (const LetterNumber n : {0, -1, 61, INT_MAX, INT_MIN}) {
            rig.trainer.letterPressed(n);
            // All three entry points are tried with each bad number. In test mode a counted wrong
            // press would show up as a changed error count and logged cues.
            rig.trainer.revealCard(n);
            rig.trainer.showQuizCard(n);
        }
        EXPECT_TRUE(rig.takeCalls().empty());
        EXPECT_EQ(rig.trainer.state().errorCount, 3);
        EXPECT_EQ(rig.trainer.state().rightCount, 4);
    }
}

TEST(LearningMode, EnteringResetsCountsHidesScoreAndActsAsAPressOfLetter1) {
    // From test mode with counts, and from learning mode itself: the same calls either way.
    for (const TrainerState start : {TrainerState{TrainerMode::Test, 5, 9, 23}, TrainerState{}}) {
        TrainerRig rig(start);
        rig.trainer.enterLearningMode();
        EXPECT_EQ(rig.takeCalls(),
                  concat({{"SetErrorText(0)", "SetRightText(0)", "SetScoreVisible(false)"},
                          revealAloneCalls(1),
                          {sound(1)}}));
        EXPECT_EQ(rig.trainer.state().mode, TrainerMode::Learning);
        EXPECT_EQ(rig.trainer.state().errorCount, 0);
        EXPECT_EQ(rig.trainer.state().rightCount, 0);
        // The target is kept, and the timer is left alone (no SetAdvanceTimer call above).
        EXPECT_EQ(rig.trainer.state().targetLetter, start.targetLetter);
    }
}

TEST(LearningMode, RevealingACardTheQuizHidTheTextsOfShowsThemAgain) {
    TrainerRig rig;
    rig.trainer.showQuizCard(5);
    rig.takeCalls();
    // The quiz card left its text hidden; this press turns the text back on as part of the full
    // reveal sequence.
    rig.trainer.letterPressed(5);
    const CallLog calls = rig.takeCalls();
    EXPECT_EQ(calls, concat({revealAloneCalls(5), {sound(5)}}));
}

TEST(CardOperations, HideAllTouchesOnlyPanelsAndRevealDoesNotHideOthers) {
    TrainerRig rig;
    rig.trainer.hideAllCards();
    // Hiding makes only SetCardVisible calls; the texts are left as they were.
    EXPECT_EQ(rig.takeCalls(), hideAllCalls());
    // Only this card and its text are turned on. Cards already hidden get no further calls.
    rig.trainer.revealCard(12);
    EXPECT_EQ(rig.takeCalls(), (CallLog{"SetCardVisible(12,true)", "SetCardTextVisible(12,true)"}));
}

} // namespace
} // namespace lember::test
