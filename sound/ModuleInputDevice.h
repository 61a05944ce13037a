#pragma once

// A microphone supplied by a sound module (SoundModule.h), the same module that supplies the
// output: it is loaded when the microphones are first listed or opened, so that a program that
// never records loads nothing for it. A module that cannot be loaded, lacks the microphone's entry
// point or makes no device lists no microphone and refuses to open with the reason, which is also
// said once to the message sink (standard error unless told otherwise).

#include "sound/InputDevice.h"

#include <functional>
#include <memory>
#include <string>

namespace lember {

class ModuleInputDevice final : public InputDevice {
public:
    using MessageSink = std::function<void(const std::string& line)>;

    explicit ModuleInputDevice(std::string modulePath, MessageSink messages = {});
    ~ModuleInputDevice() override;
    ModuleInputDevice(const ModuleInputDevice&) = delete;
    ModuleInputDevice& operator=(const ModuleInputDevice&) = delete;

    std::vector<std::string> microphones() override;
    Outcome<Description, std::string> open(const std::string& microphone, Capture capture) override;
    void close() override;

private:
    // The module's device, loaded the first time; null with the reason kept and told.
    InputDevice* device();

    std::string modulePath_;
    MessageSink messages_;
    bool loadTried_ = false;
    std::string loadFailure_;
    std::unique_ptr<InputDevice> device_;
};

} // namespace lember
