#include "web/module/PageSession.h"

#include <gtest/gtest.h>
#include <string>

namespace lember {
namespace {

// Seconds at which the clock-seeded draw picks letter 23 and letter 16.
constexpr std::uint32_t kSecondDrawing23 = 1800000080;
constexpr std::uint32_t kSecondDrawing16 = 1800000000;

std::string hideAllCards() {
    std::string steps;
    for (int n = 1; n <= kLetterCount; ++n) {
        steps += "[\"card\"," + std::to_string(n) + ",false],";
    }
    return steps;
}

struct SessionRig {
    std::uint32_t seconds = kSecondDrawing23;
    PageSession session{[this] { return seconds; }};
};

TEST(PageSession, ALearningPressShowsItsCardAndAsksForItsSound) {
    SessionRig rig;
    EXPECT_EQ(rig.session.letterPressed(5),
              "[" + hideAllCards() +
                  R"(["card",5,true],["cardText",5,true],["sound","1z5.wav",false]])");
    EXPECT_FALSE(rig.session.cuePlaying());
}

TEST(PageSession, ANumberOutsideTheAlphabetDoesNothing) {
    SessionRig rig;
    for (const LetterNumber n : {0, 61, -1}) {
        EXPECT_EQ(rig.session.letterPressed(n), "[]") << n;
    }
}

// The wrong cue is played to its end before anything else: the target's sound follows it in the
// same answer, and until the page reports the cue over, what the learner does is dropped.
TEST(PageSession, InputIsDroppedWhileTheWrongCuePlays) {
    SessionRig rig;
    rig.session.enterTestMode();
    EXPECT_EQ(rig.session.letterPressed(24),
              R"([["sound","1Error.wav",true],["errors","1"],["sound","1z23.wav",false]])");
    ASSERT_TRUE(rig.session.cuePlaying());

    EXPECT_EQ(rig.session.letterPressed(23), "[]");
    EXPECT_EQ(rig.session.letterPressed(1), "[]");
    EXPECT_EQ(rig.session.enterLearningMode(), "[]");
    EXPECT_EQ(rig.session.enterTestMode(), "[]");
    EXPECT_EQ(rig.session.state().errorCount, 1);
    EXPECT_EQ(rig.session.state().rightCount, 0);
    EXPECT_EQ(rig.session.state().mode, TrainerMode::Test);

    EXPECT_EQ(rig.session.cueEnded(), "[]");
    EXPECT_FALSE(rig.session.cuePlaying());
    EXPECT_EQ(rig.session.letterPressed(23),
              R"([["card",23,true],["cardText",23,true],["timer",true],)"
              R"(["sound","1Error2.wav",false],["rights","1"]])");
}

// The advance tick that falls due while the cue plays comes as soon as it is over.
TEST(PageSession, TheTickDueDuringTheCueComesWhenItIsOver) {
    SessionRig rig;
    rig.session.enterTestMode();
    rig.session.letterPressed(23); // right: the timer runs
    rig.session.letterPressed(1);  // wrong: the cue plays
    rig.seconds = kSecondDrawing16;
    EXPECT_EQ(rig.session.advanceTimerElapsed(), "[]");
    EXPECT_EQ(rig.session.state().targetLetter, 23);

    const std::string afterCue = rig.session.cueEnded();
    EXPECT_EQ(afterCue,
              R"([["sound","1z23.wav",false],["timer",false],)" + hideAllCards() +
                  R"(["card",16,true],["cardText",16,false],["sound","1z16.wav",false]])");
    EXPECT_EQ(rig.session.state().targetLetter, 16);
    EXPECT_EQ(rig.session.cueEnded(), "[]");
}

TEST(PageSession, EnteringLearningModeResetsTheCountsAndShowsTheFirstCard) {
    SessionRig rig;
    const std::string steps = rig.session.enterLearningMode();
    const std::string resets = R"([["errors","0"],["rights","0"],["score",false],)";
    EXPECT_EQ(steps.substr(0, resets.size()), resets);
    EXPECT_NE(steps.find(R"(["card",1,true],["cardText",1,true],["sound","1z1.wav",false]])"),
              std::string::npos);
}

} // namespace
} // namespace lember
