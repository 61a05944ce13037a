/*
 * Windows entry point: builds the Application and returns its run's exit code, passing the
 * system's show command.
 */
#include "win32/Application.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    lember::win32::Application application(instance);
    return application.run(showCommand);
}
