// Started by the sound server test as a program of its own: plays each sound file named on a line
// of its standard input through the program's player, synchronously, and answers each line with
// "played" and the file's name once it has. Ends at the end of its input.

#include "sound/SdlSoundPlayer.h"

#include <cstdio>
#include <iostream>
#include <string>

int main() {
    lember::SdlSoundPlayer player(lember::SoundFolders{{"."}});
    std::string name;
    while (std::getline(std::cin, name)) {
        player.play(name, lember::PlayMode::Synchronous);
        std::printf("played %s\n", name.c_str());
        std::fflush(stdout);
    }
    return 0;
}
