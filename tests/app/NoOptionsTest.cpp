// The program takes no command-line options: the toolkit's own options given to it change nothing
// (neither the caption, nor the layout direction, nor the window's geometry, nor the platform),
// while the environment variables the toolkit reads still act. The test runs with
// QT_QPA_PLATFORM=offscreen and asks on the command line for another platform.

#include "app/LemberApplication.h"
#include "content/Program.h"
#include "content/WindowLayout.h"
#include "ui/MainWindow.h"

#include <QMenuBar>
#include <QTest>
#include <QWindow>
#include <array>

using namespace lember;

class NoOptionsTest : public QObject {
    Q_OBJECT

public:
    NoOptionsTest(LemberApplication& application, QString programPath)
        : app_(application), programPath_(std::move(programPath)) {}

private:
    LemberApplication& app_;
    QString programPath_;

private Q_SLOTS:
    void onlyTheProgramNameReachesTheToolkit() {
        QCOMPARE(QCoreApplication::arguments(), QStringList{programPath_});
    }

    void theEnvironmentStillChoosesThePlatform() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    }

    void toolkitOptionsDoNotActOnTheWindow() {
        app_.createWindows();
        MainWindow& window = *app_.mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QString::fromUtf8(program::kName));
        QCOMPARE(window.windowHandle()->title(), QString::fromUtf8(program::kName));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QCOMPARE(window.layoutDirection(), Qt::LeftToRight);
        QCOMPARE(window.centralWidget()->size(),
                 QSize(kMainClientSize.width, kMainClientSize.height));
        QCOMPARE(window.menuBar()->layoutDirection(), Qt::LeftToRight);
    }
};

int main(int, char** argv) {
    // What a user might type after the program's name: each of these would act if it reached the
    // toolkit.
    std::array<char*, 10> arguments{argv[0],
                                    const_cast<char*>("-reverse"),
                                    const_cast<char*>("-qwindowtitle"),
                                    const_cast<char*>("Другое"),
                                    const_cast<char*>("-qwindowgeometry"),
                                    const_cast<char*>("200x100+10+10"),
                                    const_cast<char*>("-platform"),
                                    const_cast<char*>("minimal"),
                                    const_cast<char*>("-style"),
                                    const_cast<char*>("Windows")};
    LemberApplication application(static_cast<int>(arguments.size()), arguments.data());
    NoOptionsTest test(application, QString::fromLocal8Bit(argv[0]));
    return QTest::qExec(&test);
}

#include "NoOptionsTest.moc"
