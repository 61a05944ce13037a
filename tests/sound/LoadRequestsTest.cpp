#include "sound/LoadRequests.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace lember {
namespace {

const SoundFolders kHere{{"/here"}};
const SoundFolders kThere{{"/there"}};

PinnedFolders here() {
    return PinnedFolders(kHere);
}

TEST(LoadRequests, ANewRequestTakesThePlaceOfTheOneWaiting) {
    LoadRequests requests;
    const std::uint64_t first = requests.post("1z1.wav", here());
    const std::uint64_t second =
        requests.post("1z2.wav", PinnedFolders(kThere), PlayMode::Synchronous);
    EXPECT_FALSE(requests.isLatest(first));
    EXPECT_TRUE(requests.isLatest(second));

    const std::optional<LoadRequest> taken = requests.take();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->number, second);
    EXPECT_EQ(taken->fileName, "1z2.wav");
    EXPECT_EQ(taken->folders.places(), kThere.places);
    EXPECT_EQ(taken->mode, PlayMode::Synchronous);
    // The first is gone: the next request is the next one taken.
    const std::uint64_t third = requests.post("1z3.wav", here());
    EXPECT_EQ(requests.take()->number, third);
}

TEST(LoadRequests, ARequestTakenGoesStaleWhenANewerOneComes) {
    LoadRequests requests;
    const std::uint64_t loading = requests.post("1z1.wav", here());
    ASSERT_EQ(requests.take()->number, loading);
    EXPECT_TRUE(requests.isLatest(loading));

    const std::uint64_t newer = requests.post("1z2.wav", here());
    EXPECT_FALSE(requests.isLatest(loading));
    EXPECT_EQ(requests.take()->number, newer);
}

TEST(LoadRequests, SupersedeOutdatesTheWaitingAndTheTakenRequest) {
    LoadRequests requests;
    const std::uint64_t loading = requests.post("1z1.wav", here());
    ASSERT_TRUE(requests.take());
    const std::uint64_t waiting = requests.post("1z2.wav", here());

    const std::uint64_t synchronous = requests.supersede();
    EXPECT_FALSE(requests.isLatest(loading));
    EXPECT_FALSE(requests.isLatest(waiting));
    EXPECT_TRUE(requests.isLatest(synchronous));

    // The waiting one was dropped, not merely outdated.
    const std::uint64_t next = requests.post("1z3.wav", here());
    EXPECT_EQ(requests.take()->number, next);
}

TEST(LoadRequests, StopEndsAWaitingTakeAndEveryLaterOne) {
    LoadRequests requests;
    std::future<std::optional<LoadRequest>> waiting =
        std::async(std::launch::async, [&] { return requests.take(); });
    // Gives the thread time to be waiting already; the outcome must be the same if it is not.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    requests.stop();
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(waiting.get());

    const std::uint64_t late = requests.post("1z1.wav", here());
    EXPECT_FALSE(requests.isLatest(late));
    EXPECT_FALSE(requests.take());
}

TEST(LoadRequests, StopDropsTheRequestStillWaiting) {
    LoadRequests requests;
    requests.post("1z1.wav", here());
    requests.stop();
    EXPECT_FALSE(requests.take());
}

} // namespace
} // namespace lember
