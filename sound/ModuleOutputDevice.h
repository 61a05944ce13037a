#pragma once

// An output device supplied by a sound module (SoundModule.h), which is loaded when the device is
// first opened. The player opens its device on its own thread, so loading the module and the
// libraries it needs costs the thread that asked for the player nothing.
//
// A module given by path is first checked (see ModuleFile.h), so that a file cut short, or a FIFO
// or a device under its name, is refused like one that cannot be loaded. When the module cannot be
// loaded, lacks the entry point or makes no device, that is said once, in one line with the
// module's path and the reason, to the message sink (standard error unless told otherwise), and no
// device opens: the player then goes on silent, timing its waits as if the
// sounds played. A module once loaded stays loaded for the rest of the process, since a device it
// made (or a thread blocked in it) may outlive this object.

#include "sound/OutputDevice.h"

#include <functional>
#include <memory>
#include <string>

namespace lember {

class ModuleOutputDevice final : public OutputDevice {
public:
    using MessageSink = std::function<void(const std::string& line)>;

    explicit ModuleOutputDevice(std::string modulePath, MessageSink messages = {});
    ~ModuleOutputDevice() override;
    ModuleOutputDevice(const ModuleOutputDevice&) = delete;
    ModuleOutputDevice& operator=(const ModuleOutputDevice&) = delete;

    // Loads the module the first time, then opens its device.
    std::optional<Description> open(Render render) override;
    void close() override;
    bool lost() override;
    Outcome<std::vector<float>, std::string> convert(const WaveClip& clip) override;
    void leaveThread() override;

private:
    // The module's device, or null with the reason told.
    std::unique_ptr<OutputDevice> load();

    std::string modulePath_;
    MessageSink messages_;
    bool loadTried_ = false;
    std::unique_ptr<OutputDevice> device_;
};

} // namespace lember
