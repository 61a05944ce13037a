// Started by the sound tests as a program of its own, in the environment a case needs: makes the
// program's player, makes one synchronous request shortly after, and ends. Prints how long the
// request took, then "closing" just before the player closes, so that the test can time the exit.

#include "sound/SdlSoundPlayer.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

int main() {
    using Clock = std::chrono::steady_clock;
    auto player = std::make_unique<lember::SdlSoundPlayer>(lember::SoundFolders{{"."}});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const Clock::time_point asked = Clock::now();
    player->play("1Error.wav", lember::PlayMode::Synchronous);
    std::printf("request %.3f\nclosing\n",
                std::chrono::duration<double>(Clock::now() - asked).count());
    std::fflush(stdout);
    player.reset();
    return 0;
}
