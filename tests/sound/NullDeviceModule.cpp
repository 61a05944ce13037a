// A sound module whose entry point makes no device, for the tests of the loader.

#include "sound/SoundModule.h"

extern "C" __attribute__((visibility("default"))) lember::OutputDevice* lemberMakeOutputDeviceV1() {
    return nullptr;
}
