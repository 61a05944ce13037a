// The SDL sound module: the SDL output device behind the module entry point of SoundModule.h, and
// the SDL microphone behind that of InputDevice.h. The program loads it when its sound is first
// needed, so SDL and the libraries it brings are not part of the program's start.

#include "sound/SdlInputDevice.h"
#include "sound/SdlOutputDevice.h"
#include "sound/SoundModule.h"

#include <new>
#include <type_traits>

extern "C" __attribute__((visibility("default"))) lember::OutputDevice* lemberMakeOutputDeviceV1() {
    // Nothing may be thrown across the C boundary.
    return new (std::nothrow) lember::SdlOutputDevice();
}

// The entry point has the type the loader expects.
static_assert(std::is_same_v<decltype(&lemberMakeOutputDeviceV1), lember::OutputDeviceMaker>);

extern "C" __attribute__((visibility("default"))) lember::InputDevice* lemberMakeInputDeviceV1() {
    return new (std::nothrow) lember::SdlInputDevice();
}

static_assert(std::is_same_v<decltype(&lemberMakeInputDeviceV1), lember::InputDeviceMaker>);
