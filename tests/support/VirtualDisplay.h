#pragma once

// An Xvfb server of our own for the programs a test or benchmark drives, so that nothing else draws
// on it. It picks a free display number itself and is ended when this object goes.

#include <string>
#include <sys/types.h>

namespace lember::test {

class VirtualDisplay {
public:
    // Starts Xvfb and waits until it accepts clients; throws std::runtime_error when it does not.
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", for DISPLAY.
    const std::string& name() const { return name_; }

private:
    pid_t server_ = -1;
    std::string name_;
};

} // namespace lember::test
