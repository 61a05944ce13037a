#include "sound/LoadRequests.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace lember {
namespace {

const SoundFolders kHere{{"/here"}};
const SoundFolders kThere{{"/there"}};

TEST(LoadRequests, ANewRequestTakesThePlaceOfTheOneWaiting) {
    LoadRequests requests;
    const std::uint64_t first = requests.Post("1z1.wav", kHere);
    const std::uint64_t second = requests.Post("1z2.wav", kThere);
    EXPECT_FALSE(requests.IsLatest(first));
    EXPECT_TRUE(requests.IsLatest(second));

    const std::optional<LoadRequest> taken = requests.Take();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->Number, second);
    EXPECT_EQ(taken->FileName, "1z2.wav");
    EXPECT_EQ(taken->Folders.Places, kThere.Places);
    // The first is gone: the next request is the next one taken.
    const std::uint64_t third = requests.Post("1z3.wav", kHere);
    EXPECT_EQ(requests.Take()->Number, third);
}

TEST(LoadRequests, ARequestTakenGoesStaleWhenANewerOneComes) {
    LoadRequests requests;
    const std::uint64_t loading = requests.Post("1z1.wav", kHere);
    ASSERT_EQ(requests.Take()->Number, loading);
    EXPECT_TRUE(requests.IsLatest(loading));

    const std::uint64_t newer = requests.Post("1z2.wav", kHere);
    EXPECT_FALSE(requests.IsLatest(loading));
    EXPECT_EQ(requests.Take()->Number, newer);
}

TEST(LoadRequests, SupersedeOutdatesTheWaitingAndTheTakenRequest) {
    LoadRequests requests;
    const std::uint64_t loading = requests.Post("1z1.wav", kHere);
    ASSERT_TRUE(requests.Take());
    const std::uint64_t waiting = requests.Post("1z2.wav", kHere);

    const std::uint64_t synchronous = requests.Supersede();
    EXPECT_FALSE(requests.IsLatest(loading));
    EXPECT_FALSE(requests.IsLatest(waiting));
    EXPECT_TRUE(requests.IsLatest(synchronous));

    // The waiting one was dropped, not merely outdated.
    const std::uint64_t next = requests.Post("1z3.wav", kHere);
    EXPECT_EQ(requests.Take()->Number, next);
}

TEST(LoadRequests, StopEndsAWaitingTakeAndEveryLaterOne) {
    LoadRequests requests;
    std::future<std::optional<LoadRequest>> waiting =
        std::async(std::launch::async, [&] { return requests.Take(); });
    // Gives the thread time to be waiting already; the outcome must be the same if it is not.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    requests.Stop();
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(waiting.get());

    const std::uint64_t late = requests.Post("1z1.wav", kHere);
    EXPECT_FALSE(requests.IsLatest(late));
    EXPECT_FALSE(requests.Take());
}

TEST(LoadRequests, StopDropsTheRequestStillWaiting) {
    LoadRequests requests;
    requests.Post("1z1.wav", kHere);
    requests.Stop();
    EXPECT_FALSE(requests.Take());
}

} // namespace
} // namespace lember
