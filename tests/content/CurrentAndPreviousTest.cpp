#include "content/CurrentAndPrevious.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>

namespace lember {
namespace {

// A resource made for one scale, that notes in a shared set while it lives.
class Resource {
public:
    Resource(char scale, std::set<char>& alive) : scale_(scale), alive_(&alive) {
        alive_->insert(scale_);
    }
    Resource(Resource&& other) noexcept
        : scale_(other.scale_), alive_(std::exchange(other.alive_, nullptr)) {}
    Resource& operator=(Resource&& other) noexcept {
        std::swap(scale_, other.scale_);
        std::swap(alive_, other.alive_);
        return *this;
    }
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;
    ~Resource() {
        if (alive_ != nullptr) {
            alive_->erase(scale_);
        }
    }
    char scale() const { return scale_; }

private:
    char scale_;
    std::set<char>* alive_;
};

struct KeepingCase {
    const char* asked;     // the scales asked for, in turn
    const char* made;      // the scales a resource was made for, in turn
    const char* kept;      // the scales whose resources live at the end
    std::size_t mostAlive; // the most resources alive while one was made
};

TEST(CurrentAndPrevious, KeepsTheCurrentAndThePreviousScalesResources) {
    const KeepingCase cases[] = {
        {"A", "A", "A", 0},
        {"AAA", "A", "A", 0},
        {"ABABAB", "AB", "AB", 1},
        {"ABC", "ABC", "BC", 1},
        {"ABCB", "ABC", "BC", 1},
        {"ABCA", "ABCA", "AC", 1},
        {"ABCDEFG", "ABCDEFG", "FG", 1},
    };
    for (const KeepingCase& c : cases) {
        std::set<char> alive;
        std::string made;
        std::size_t mostAlive = 0;
        CurrentAndPrevious<char, Resource> kept;
        for (const char* scale = c.asked; *scale != '\0'; ++scale) {
            const Resource& resource = kept.get(*scale, [&] {
                made += *scale;
                mostAlive = std::max(mostAlive, alive.size());
                return Resource(*scale, alive);
            });
            EXPECT_EQ(resource.scale(), *scale) << c.asked;
        }
        EXPECT_EQ(made, c.made) << c.asked;
        EXPECT_EQ(std::string(alive.begin(), alive.end()), c.kept) << c.asked;
        EXPECT_EQ(mostAlive, c.mostAlive) << c.asked;
    }
}

} // namespace
} // namespace lember
