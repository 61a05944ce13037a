// Plays one wave file with the system's own PlaySoundA and waits for its end: a player known to
// play a file as it is, so that a test can tell a fault of its recording path from one of the
// program. Exits with 0 when the sound played, 1 when the system refused it, 2 on a wrong call.

#include <windows.h>
// The multimedia declarations need the types of windows.h before them.
#include <mmsystem.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    return PlaySoundA(argv[1], nullptr, SND_FILENAME | SND_SYNC | SND_NODEFAULT) ? 0 : 1;
}
