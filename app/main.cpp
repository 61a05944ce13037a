#include "app/LemberApplication.h"

int main(int argc, char** argv) {
    lember::LemberApplication application(argc, argv);
    return application.run();
}
