/*
 * Draws a quiz letter by re-seeding a 64-bit linear congruential state from the clock's seconds
 * and taking one step, so every draw within the same second gives the same letter.
 */
#include "trainer/LetterDraw.h"

#include <chrono>

namespace lember {

namespace {

constexpr std::uint32_t kSeedMultiplier = 0x015A4E35;            // 22695477
constexpr std::uint64_t kStepMultiplier = 0x0000015A00004E35ULL; // high 346, low 20021

} // namespace

std::uint32_t systemSeconds() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count());
}

LetterNumber LetterDraw::drawLetter() {
    seed(clock_());
    return below(kLetterCount) + 1;
}

void LetterDraw::seed(std::uint32_t seed) {
    // Unsigned arithmetic wraps, which is the mod 2^32 the step needs; H starts at zero.
    const std::uint32_t low = seed * kSeedMultiplier + 1u;
    state_ = low;
}

std::uint32_t LetterDraw::next() {
    // The 64-bit product wraps mod 2^64, so both halves advance together.
    state_ = state_ * kStepMultiplier + 1u;
    // The result is bits 32 to 62 of the new state.
    return static_cast<std::uint32_t>(state_ >> 32) & 0x7FFFFFFFu;
}

std::int32_t LetterDraw::below(std::int32_t m) {
    if (m <= 0) {
        return 0;
    }
    // For drawLetter, m is 60, giving 0..59, which becomes 1..60 there.
    return static_cast<std::int32_t>(next() % static_cast<std::uint32_t>(m));
}

} // namespace lember
