/*
 * Wraps a microphone made by a sound module, and loads that module only when the microphones are
 * first listed or one is first opened; both paths go through device(). device() tries the load
 * once, guarded by loadTried_. It keeps either the made device or, on failure, a reason that
 * open() hands back on every later call. close() touches only an already made device, so it never
 * starts a load.
 */
#include "sound/ModuleInputDevice.h"

#include "sound/ModuleFile.h"

#include <cstdio>

namespace lember {

ModuleInputDevice::ModuleInputDevice(std::string modulePath, MessageSink messages)
    : modulePath_(std::move(modulePath)), messages_(std::move(messages)) {
    // An empty sink would throw when called, so it is replaced by one printing each line to
    // standard error.
    if (!messages_) {
        messages_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    }
}

ModuleInputDevice::~ModuleInputDevice() = default;

InputDevice* ModuleInputDevice::device() {
    if (loadTried_) {
        return device_.get();
    }
    // Set before loading, so a failed load is neither retried nor reported again.
    loadTried_ = true;
    auto entry = loadModuleEntry(modulePath_, kInputDeviceMaker);
    if (entry) {
        // POSIX guarantees that a function's address from dlsym converts back to its type.
        const auto make = reinterpret_cast<InputDeviceMaker>(*entry);
        device_.reset(make());
        if (device_ == nullptr) {
            loadFailure_ = "made no microphone";
        }
    } else {
        loadFailure_ = entry.refusal();
    }
    if (device_ == nullptr) {
        // The stored reason reads like "sound module m.so: made no microphone"; only the told line
        // gets "; recording nothing" added.
        loadFailure_ = "sound module " + modulePath_ + ": " + loadFailure_;
        messages_(loadFailure_ + "; recording nothing");
    }
    return device_.get();
}

std::vector<std::string> ModuleInputDevice::microphones() {
    InputDevice* loaded = device();
    // With no device, there is an empty list rather than a refusal.
    return loaded != nullptr ? loaded->microphones() : std::vector<std::string>{};
}

Outcome<InputDevice::Description, std::string>
ModuleInputDevice::open(const std::string& microphone, Capture capture) {
    InputDevice* loaded = device();
    if (loaded == nullptr) {
        return loadFailure_;
    }
    return loaded->open(microphone, std::move(capture));
}

void ModuleInputDevice::close() {
    if (device_ != nullptr) {
        device_->close();
    }
}

} // namespace lember
