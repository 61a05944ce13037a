#include "app/LemberApplication.h"
#include "app/StartupEnvironment.h"

#include <memory>

int main(int argc, char** argv) {
    const lember::StartupEnvironment environment = lember::prepareStartupEnvironment();
    std::unique_ptr<lember::LemberApplication> application;
    lember::startToolkit(environment, [&] {
        application = std::make_unique<lember::LemberApplication>(argc, argv);
    });
    return application->run();
}
