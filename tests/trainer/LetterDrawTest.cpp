/*
 * Tests LetterDraw: the generator's fixed output after a seed, the mapping from a clock second to
 * a letter, and the range of below. The clock is a lambda owned by the test, so each case sets the
 * second directly. A draw depends only on the clock second, which is why the seconds named in
 * RecordingDoubles.h always give their letters.
 */
#include "trainer/LetterDraw.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace lember {
namespace {

// Expected values were worked out by hand from the generator's definition, not by this code.
TEST(LetterDraw, GeneratorYieldsItsFixedSequenceAfterASeed) {
    struct Case {
        std::uint32_t seed;
        std::vector<std::uint32_t> values;
    };
    const Case cases[] = {
        {0, {346, 13854878, 1621890440}},
        {12345, {1220244142, 1374406965, 308141128, 1558318993}},
    };
    for (const Case& c : cases) {
        // The clock is not used here: seed sets the state that next steps from.
        LetterDraw draw([] { return 0u; });
        draw.seed(c.seed);
        for (const std::uint32_t expected : c.values) {
            EXPECT_EQ(draw.next(), expected) << "seed " << c.seed;
        }
    }
}

TEST(LetterDraw, DrawDependsOnTheClockSecondAlone) {
    struct Case {
        std::uint32_t seconds;
        LetterNumber letter;
    };
    // The table includes 0 and 0xFFFFFFFF, the two ends of the clock's range. The kSecondDrawing
    // constants in RecordingDoubles.h repeat rows of this table.
    const Case cases[] = {{0, 47},          {1, 50},          {2, 46},
                          {59, 26},         {60, 22},         {1700000000, 26},
                          {1800000000, 16}, {1800000080, 23}, {0xFFFFFFFF, 32}};
    for (const Case& c : cases) {
        std::uint32_t now = c.seconds;
        LetterDraw draw([&now] { return now; });
        EXPECT_EQ(draw.drawLetter(), c.letter) << c.seconds;
        // Whatever the generator did in between, the same second draws the same letter.
        draw.seed(99);
        draw.next();
        EXPECT_EQ(draw.drawLetter(), c.letter) << c.seconds;
    }
}

TEST(LetterDraw, EveryDrawIsALetterAndEveryLetterCanBeDrawn) {
    std::uint32_t now = 0;
    LetterDraw draw([&now] { return now; });
    std::set<LetterNumber> seen;
    // 20000 consecutive seconds must hit each of the 60 letters at least once.
    for (now = 0; now < 20000; ++now) {
        const LetterNumber n = draw.drawLetter();
        ASSERT_GE(n, 1) << now;
        ASSERT_LE(n, 60) << now;
        seen.insert(n);
    }
    EXPECT_EQ(seen.size(), 60u);
}

TEST(LetterDraw, BelowStaysInRangeAndIsZeroForNoRange) {
    LetterDraw draw([] { return 0u; });
    draw.seed(7);
    // Zero and every negative bound give 0 rather than failing.
    for (const std::int32_t m : {0, -1, -60, INT32_MIN}) {
        EXPECT_EQ(draw.below(m), 0) << m;
    }
    // A bound of 1 leaves only 0.
    EXPECT_EQ(draw.below(1), 0);
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t value = draw.below(60);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 60);
    }
}

TEST(LetterDraw, SystemClockCountsSecondsSince1970) {
    // 2024-01-01 00:00:00 UTC; the machine running the tests is later than that.
    EXPECT_GT(systemSeconds(), 1704067200u);
}

} // namespace
} // namespace lember
