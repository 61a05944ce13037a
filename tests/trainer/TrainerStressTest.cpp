// A long run of random events through the trainer, checking after each one what must always
// hold: the counts match the answers given since the last learning mode (at most one right answer
// a question), exactly one card shows, a quiz card keeps its texts hidden until it is answered,
// and no number outside 1..60 ever reaches the window or the sound.

#include "trainer/LetterDraw.h"
#include "trainer/SoundCues.h"
#include "trainer/Trainer.h"
#include "trainer/TrainerView.h"

#include <array>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace lember {
namespace {

// The window as the trainer leaves it, and every out-of-range call it received.
class ModelView final : public TrainerView, public SoundCues {
public:
    void setCardVisible(LetterNumber n, bool visible) override {
        if (check(n)) {
            cardVisible[static_cast<std::size_t>(n)] = visible;
        }
    }
    void setCardTextVisible(LetterNumber n, bool visible) override {
        if (check(n)) {
            textVisible[static_cast<std::size_t>(n)] = visible;
        }
    }
    void setScoreVisible(bool visible) override { scoreVisible = visible; }
    void setErrorText(const std::string& text) override { errorText = text; }
    void setRightText(const std::string& text) override { rightText = text; }
    void setAdvanceTimer(bool enabled) override { timerRunning = enabled; }
    void playLetterSound(LetterNumber n) override { check(n); }
    void playRightCue() override {}
    void playWrongCue() override {}

    int visibleCards() const {
        int count = 0;
        for (LetterNumber n = 1; n <= kLetterCount; ++n) {
            count += cardVisible[static_cast<std::size_t>(n)] ? 1 : 0;
        }
        return count;
    }
    LetterNumber visibleCard() const {
        for (LetterNumber n = 1; n <= kLetterCount; ++n) {
            if (cardVisible[static_cast<std::size_t>(n)]) {
                return n;
            }
        }
        return 0;
    }

    std::array<bool, kLetterCount + 1> cardVisible{};
    std::array<bool, kLetterCount + 1> textVisible{};
    bool scoreVisible = true;
    bool timerRunning = false;
    std::string errorText = "0";
    std::string rightText = "0";
    int outOfRangeCalls = 0;

private:
    bool check(LetterNumber n) {
        if (!isLetter(n)) {
            ++outOfRangeCalls;
            return false;
        }
        return true;
    }
};

TEST(TrainerStress, InvariantsHoldThroughOneHundredThousandRandomEvents) {
    std::mt19937 random(20261216);
    std::uint32_t seconds = 1800000000;
    ModelView window;
    LetterDraw draw([&seconds] { return seconds; });
    Trainer trainer(window, window, draw);

    int rightSinceLearning = 0;
    int wrongSinceLearning = 0;
    bool anyCardShown = false;
    bool asking = false;   // a quiz card is up and not yet answered
    bool answered = false; // the current target has had its one right answer

    for (int event = 0; event < 100000; ++event) {
        seconds += std::uniform_int_distribution<std::uint32_t>(0, 2)(random);
        const int kind = std::uniform_int_distribution<int>(0, 99)(random);
        if (kind < 80) {
            const LetterNumber n = std::uniform_int_distribution<LetterNumber>(0, 61)(random);
            const bool testMode = trainer.state().mode != TrainerMode::Learning;
            const bool right = testMode && n == trainer.state().targetLetter;
            trainer.letterPressed(n);
            if (testMode && isLetter(n)) {
                if (!right) {
                    ++wrongSinceLearning;
                } else if (!answered) {
                    ++rightSinceLearning;
                }
                answered = answered || right;
                asking = asking && !right;
            } else if (isLetter(n)) {
                asking = false;
            }
            anyCardShown = anyCardShown || isLetter(n);
        } else if (kind < 87) {
            trainer.enterLearningMode();
            rightSinceLearning = wrongSinceLearning = 0;
            anyCardShown = true;
            asking = false;
        } else if (kind < 94) {
            trainer.enterTestMode();
            anyCardShown = true;
            asking = true;
            answered = false;
        } else if (window.timerRunning) {
            trainer.advanceTimerElapsed();
            asking = true;
            answered = false;
        }

        const TrainerState& state = trainer.state();
        ASSERT_EQ(state.rightCount, rightSinceLearning) << "event " << event;
        ASSERT_EQ(state.errorCount, wrongSinceLearning) << "event " << event;
        ASSERT_EQ(window.rightText, std::to_string(rightSinceLearning)) << "event " << event;
        ASSERT_EQ(window.errorText, std::to_string(wrongSinceLearning)) << "event " << event;
        ASSERT_EQ(window.visibleCards(), anyCardShown ? 1 : 0) << "event " << event;
        if (asking) {
            ASSERT_EQ(window.visibleCard(), state.targetLetter) << "event " << event;
            ASSERT_FALSE(window.textVisible[static_cast<std::size_t>(state.targetLetter)])
                << "event " << event;
        } else if (anyCardShown) {
            ASSERT_TRUE(window.textVisible[static_cast<std::size_t>(window.visibleCard())])
                << "event " << event;
        }
        ASSERT_EQ(window.outOfRangeCalls, 0) << "event " << event;
    }
}

} // namespace
} // namespace lember
