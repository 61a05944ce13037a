// The program's own look under the style the desktop sets: the test runs once under each style
// Debian offers Qt 6 programs (QT_STYLE_OVERRIDE, as a desktop's settings or platform theme set
// it). Every push button of the main window and the About box, as drawn on screen, has a light
// face, and its caption's designed colour reaches the contrast rule against that face.

#include "app/LemberApplication.h"
#include "tests/support/Contrast.h"
#include "tests/support/WindowTestSupport.h"
#include "ui/AboutDialog.h"
#include "ui/MainWindow.h"

#include <QImage>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <cstdio>

using namespace lember;
using namespace lember::test;

namespace {

// The least mean grey of a face, of 255: the program's faces are 239, its dark-desktop failure
// was 55.
constexpr double kLightFace = 200;

// The mean colour of a button's face: a band across its upper part, inside its frame and above
// its caption.
QRgb faceOf(const QImage& shot, QRect button) {
    const QRect band(button.left() + 4, button.top() + 3, button.width() - 8,
                     std::max(1, button.height() / 5));
    double red = 0;
    double green = 0;
    double blue = 0;
    int count = 0;
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            red += qRed(p);
            green += qGreen(p);
            blue += qBlue(p);
            ++count;
        }
    }
    count = std::max(count, 1);
    return qRgb(static_cast<int>(red / count), static_cast<int>(green / count),
                static_cast<int>(blue / count));
}

// Checks every visible push button of `window`; prints the darkest face and the lowest contrast.
void checkButtons(QWidget& window) {
    QCoreApplication::processEvents();
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), window.size() * window.devicePixelRatioF());
    double darkest = 255;
    double lowest = 21;
    int checked = 0;
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(&window) || button->text().isEmpty()) {
            continue;
        }
        const QRect place(button->mapTo(&window, QPoint(0, 0)), button->size());
        const QRgb face = faceOf(shot, place);
        const double grey = (qRed(face) + qGreen(face) + qBlue(face)) / 3.0;
        const QRgb ink = button->palette().color(QPalette::ButtonText).rgb();
        const double contrast = contrastRatio(ink, face);
        const QString name = QStringLiteral("%1 \"%2\"").arg(button->objectName(), button->text());
        QVERIFY2(grey >= kLightFace, qPrintable(QStringLiteral("%1: face %2").arg(name).arg(grey)));
        QVERIFY2(contrast >= requiredContrast(ink),
                 qPrintable(QStringLiteral("%1: caption contrast %2").arg(name).arg(contrast)));
        darkest = std::min(darkest, grey);
        lowest = std::min(lowest, contrast);
        ++checked;
    }
    QVERIFY(checked > 0);
    std::printf("%s under %s: %d buttons, darkest face %.0f, lowest caption contrast %.2f\n",
                qPrintable(window.objectName()),
                qPrintable(qEnvironmentVariable("QT_STYLE_OVERRIDE")), checked, darkest, lowest);
}

} // namespace

class DesktopStyleTest : public QObject {
    Q_OBJECT

public:
    explicit DesktopStyleTest(LemberApplication& application) : app_(application) {}

private:
    LemberApplication& app_;

private Q_SLOTS:
    // A style that is not installed would leave Qt's default in its place, unseen.
    void theDesktopsStyleIsThere() {
        const QString style = qEnvironmentVariable("QT_STYLE_OVERRIDE");
        QVERIFY2(QStyleFactory::keys().contains(style, Qt::CaseInsensitive),
                 qPrintable(style + " is not installed"));
    }

    void mainWindowButtonsKeepTheirLook() {
        app_.createWindows();
        MainWindow& window = *app_.mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        checkButtons(window);
    }

    void aboutBoxButtonKeepsItsLook() {
        AboutDialog about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        checkButtons(about);
    }
};

int main(int argc, char** argv) {
    LemberApplication application(argc, argv);
    DesktopStyleTest test(application);
    return QTest::qExec(&test, argc, argv);
}

#include "DesktopStyleTest.moc"
