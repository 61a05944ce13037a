// The asset tests read pictures and fonts through Qt, which needs an application object; they
// need no screen, so they run on the offscreen platform unless told otherwise.

#include "assets/Assets.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    lember::initAssets();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
