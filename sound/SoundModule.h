#pragma once

// A sound module: a shared library, loaded while the program runs, that supplies the output
// device. Its one export is a C function that makes the device. The function's name carries the
// version of the OutputDevice interface, so a module built against another version is not found
// rather than called wrongly. The program and the module are built together and share the C++
// runtime; the device is destroyed through its virtual destructor, and the module stays loaded
// until the process ends.

#include "sound/OutputDevice.h"

namespace lember {

// The name under which a module exports its device maker (an OutputDeviceMaker).
inline constexpr const char* kOutputDeviceMaker = "lemberMakeOutputDeviceV1";

// Makes a new device, owned by the caller; null when it cannot.
using OutputDeviceMaker = OutputDevice* (*)();

} // namespace lember
