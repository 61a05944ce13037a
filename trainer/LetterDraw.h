#pragma once

// The quiz target's draw: a linear congruential generator re-seeded from the clock on every draw,
// so the letter depends on the current second alone.

#include "content/LetterCatalogue.h"

#include <cstdint>
#include <functional>

namespace lember {

// Calendar seconds since 1970-01-01 00:00:00 UTC, taken as 32-bit unsigned.
using SecondsClock = std::function<std::uint32_t()>;

std::uint32_t systemSeconds();

class LetterDraw {
public:
    explicit LetterDraw(SecondsClock clock = systemSeconds) : clock_(std::move(clock)) {}

    // Seeds from the clock and returns a letter in 1..60.
    LetterNumber drawLetter();

    void seed(std::uint32_t seed);
    // The next 31-bit non-negative value.
    std::uint32_t next();
    // A value in 0..m-1, or 0 when m is not positive.
    std::int32_t below(std::int32_t m);

private:
    SecondsClock clock_;
    std::uint64_t state_ = 0; // high half H, low half L
};

} // namespace lember
