/*
 * Loads an output device from a sound module on the first open() and forwards every later call to
 * it. Only open() calls load(), and loadTried_ keeps that to one attempt, so a failing module is
 * reported once and every later open returns nothing. While device_ is null, close and leaveThread
 * do nothing, lost() is false and convert refuses. No reason is kept here: load() only tells the
 * sink.
 */
#include "sound/ModuleOutputDevice.h"

#include "sound/ModuleFile.h"
#include "sound/SoundModule.h"

#include <cstdio>

namespace lember {

ModuleOutputDevice::ModuleOutputDevice(std::string modulePath, MessageSink messages)
    : modulePath_(std::move(modulePath)), messages_(std::move(messages)) {
    if (!messages_) {
        messages_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    }
}

ModuleOutputDevice::~ModuleOutputDevice() = default;

std::unique_ptr<OutputDevice> ModuleOutputDevice::load() {
    // Tells one line such as "sound module m.so: made no output device; playing no sound", then
    // yields null, which load returns as an empty pointer.
    const auto refuse = [this](const std::string& reason) {
        messages_("sound module " + modulePath_ + ": " + reason + "; playing no sound");
        return nullptr;
    };
    auto entry = loadModuleEntry(modulePath_, kOutputDeviceMaker);
    if (!entry) {
        return refuse(entry.refusal());
    }
    // POSIX guarantees that a function's address from dlsym converts back to its type.
    const auto make = reinterpret_cast<OutputDeviceMaker>(*entry);
    OutputDevice* device = make();
    if (device == nullptr) {
        return refuse("made no output device");
    }
    // Ownership passes to device_; the device is deleted through OutputDevice's virtual
    // destructor.
    return std::unique_ptr<OutputDevice>(device);
}

std::optional<OutputDevice::Description> ModuleOutputDevice::open(Render render) {
    // A separate flag is needed because a null device_ means either not yet tried or failed.
    if (!loadTried_) {
        loadTried_ = true;
        device_ = load();
    }
    if (device_ == nullptr) {
        return std::nullopt;
    }
    return device_->open(std::move(render));
}

void ModuleOutputDevice::close() {
    if (device_ != nullptr) {
        device_->close();
    }
}

bool ModuleOutputDevice::lost() {
    // A device that never loaded is never reported lost.
    return device_ != nullptr && device_->lost();
}

Outcome<std::vector<float>, std::string> ModuleOutputDevice::convert(const WaveClip& clip) {
    if (device_ == nullptr) {
        // Reached when convert comes before a successful load, or after a failed one.
        return std::string("no output device");
    }
    return device_->convert(clip);
}

void ModuleOutputDevice::leaveThread() {
    if (device_ != nullptr) {
        device_->leaveThread();
    }
}

} // namespace lember
