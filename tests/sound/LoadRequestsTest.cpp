/*
 * Checks LoadRequests as one slot rather than a queue. Each post returns a new number and replaces
 * any request still waiting, and take hands over that request or reports a wake, a stop or
 * nothing. Blocking takes run on a second thread through std::async with a bounded wait, so a take
 * that never returns fails the test instead of hanging it.
 */
#include "sound/LoadRequests.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace lember {
namespace {

// Two distinct folder sets let a taken request show which post's folders it carries.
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

    const std::optional<LoadRequest> taken = requests.take().request;
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->number, second);
    EXPECT_EQ(taken->fileName, "1z2.wav");
    // The folders are the second post's, not the first's merged in.
    EXPECT_EQ(taken->folders.places(), kThere.places);
    EXPECT_EQ(taken->mode, PlayMode::Synchronous);
    // The first is gone: the next request is the next one taken.
    const std::uint64_t third = requests.post("1z3.wav", here());
    // Had the first been queued behind the second instead of dropped, this take would return it.
    EXPECT_EQ(requests.take().request->number, third);
}

TEST(LoadRequests, ARequestTakenGoesStaleWhenANewerOneComes) {
    LoadRequests requests;
    const std::uint64_t loading = requests.post("1z1.wav", here());
    ASSERT_EQ(requests.take().request->number, loading);
    EXPECT_TRUE(requests.isLatest(loading));

    const std::uint64_t newer = requests.post("1z2.wav", here());
    EXPECT_FALSE(requests.isLatest(loading));
    EXPECT_EQ(requests.take().request->number, newer);
}

TEST(LoadRequests, SupersedeOutdatesTheWaitingAndTheTakenRequest) {
    LoadRequests requests;
    const std::uint64_t loading = requests.post("1z1.wav", here());
    ASSERT_TRUE(requests.take().request);
    const std::uint64_t waiting = requests.post("1z2.wav", here());

    // The returned number comes with nothing to take, yet it outdates both the request being
    // loaded and the one waiting.
    const std::uint64_t synchronous = requests.supersede();
    EXPECT_FALSE(requests.isLatest(loading));
    EXPECT_FALSE(requests.isLatest(waiting));
    EXPECT_TRUE(requests.isLatest(synchronous));

    // The waiting one was dropped, not merely outdated.
    const std::uint64_t next = requests.post("1z3.wav", here());
    EXPECT_EQ(requests.take().request->number, next);
}

TEST(LoadRequests, StopEndsAWaitingTakeAndEveryLaterOne) {
    LoadRequests requests;
    std::future<LoadRequests::Taken> waiting =
        std::async(std::launch::async, [&] { return requests.take(); });
    // Gives the thread time to be waiting already; the outcome must be the same if it is not.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    requests.stop();
    // Ten seconds bounds the wait, so a stop that fails to wake the take ends the test instead of
    // hanging it.
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(waiting.get().stopped);

    // After stop a post still returns a number, but it is never the latest and no take ever hands
    // it out.
    const std::uint64_t late = requests.post("1z1.wav", here());
    EXPECT_FALSE(requests.isLatest(late));
    EXPECT_TRUE(requests.take().stopped);
}

TEST(LoadRequests, StopDropsTheRequestStillWaiting) {
    LoadRequests requests;
    requests.post("1z1.wav", here());
    requests.stop();
    const LoadRequests::Taken taken = requests.take();
    EXPECT_TRUE(taken.stopped);
    EXPECT_FALSE(taken.request);
}

TEST(LoadRequests, AWakeEndsAWaitingTakeOnceAndGivesWayToARequest) {
    LoadRequests requests;
    std::future<LoadRequests::Taken> waiting =
        std::async(std::launch::async, [&] { return requests.take(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    requests.wake();
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const LoadRequests::Taken woken = waiting.get();
    EXPECT_TRUE(woken.woken);
    EXPECT_FALSE(woken.request);

    requests.wake();
    requests.wake(); // a second before the first is taken wakes no second time
    EXPECT_TRUE(requests.take().woken);
    const auto soon = LoadRequests::Clock::now() + std::chrono::milliseconds(20);
    // With a deadline and nothing to give, take returns an empty result once the deadline has
    // passed, as the next check confirms.
    const LoadRequests::Taken idle = requests.take(soon);
    EXPECT_FALSE(idle.woken || idle.stopped || idle.request);
    EXPECT_GE(LoadRequests::Clock::now(), soon);

    requests.wake();
    const std::uint64_t asked = requests.post("1z1.wav", here());
    const LoadRequests::Taken taken = requests.take();
    ASSERT_TRUE(taken.request);
    EXPECT_EQ(taken.request->number, asked);
    // A take that returns at once without a wake shows that the wake set before the post was used
    // up by the take that returned the request.
    EXPECT_FALSE(requests.take(LoadRequests::Clock::now()).woken);
}

} // namespace
} // namespace lember
