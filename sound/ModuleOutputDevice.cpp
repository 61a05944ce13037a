#include "sound/ModuleOutputDevice.h"

#include "sound/ModuleFile.h"
#include "sound/SoundModule.h"

#include <cstdio>
#include <dlfcn.h>
#include <optional>

namespace lember {

ModuleOutputDevice::ModuleOutputDevice(std::string modulePath, MessageSink messages)
    : modulePath_(std::move(modulePath)), messages_(std::move(messages)) {
    if (!messages_) {
        messages_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    }
}

ModuleOutputDevice::~ModuleOutputDevice() = default;

std::unique_ptr<OutputDevice> ModuleOutputDevice::load() {
    const auto refuse = [this](const std::string& reason) {
        messages_("sound module " + modulePath_ + ": " + reason + "; playing no sound");
        return nullptr;
    };
    // A bare name is the loader's to find among the system's libraries; a path is checked first,
    // so that a damaged file is refused here rather than met inside the loader.
    std::optional<ModuleFile> file;
    if (modulePath_.find('/') != std::string::npos) {
        file.emplace(modulePath_);
        if (file->reason()) {
            return refuse(*file->reason());
        }
    }
    // Never closed: see the header. RTLD_LOCAL keeps the module's libraries out of the way of
    // anything loaded later.
    void* module =
        dlopen(file ? file->loadName().c_str() : modulePath_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* error = dlerror();
        return refuse(error != nullptr ? error : "cannot be loaded");
    }
    void* entry = dlsym(module, kOutputDeviceMaker);
    if (entry == nullptr) {
        return refuse(std::string("has no ") + kOutputDeviceMaker);
    }
    // POSIX guarantees that a function's address from dlsym converts back to its type.
    const auto make = reinterpret_cast<OutputDeviceMaker>(entry);
    OutputDevice* device = make();
    if (device == nullptr) {
        return refuse("made no output device");
    }
    return std::unique_ptr<OutputDevice>(device);
}

std::optional<OutputDevice::Description> ModuleOutputDevice::open(Render render) {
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

Outcome<std::vector<float>, std::string> ModuleOutputDevice::convert(const WaveClip& clip) {
    if (device_ == nullptr) {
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
