// Both windows keep the program's own light look on a desktop with a dark theme: they show the
// same pixels as on a light desktop, whether the dark theme was there at start or came while the
// program ran, and every card text stays readable on its picture, measured on the real window's
// pixels with the asset tests' contrast rule.

#include "content/CardLayout.h"
#include "content/WindowLayout.h"
#include "tests/support/Contrast.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/WindowTestSupport.h"
#include "ui/AboutDialog.h"
#include "ui/ControlNames.h"
#include "ui/MainWindow.h"
#include "ui/QtConversions.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <memory>

using namespace lember;
using namespace lember::test;

namespace {

constexpr std::uint32_t kSomeSecond = 1'765'000'000;

// A dark desktop theme: light text on dark grey.
QPalette darkDesktop() {
    QPalette dark(QColor(53, 53, 53));
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    return dark;
}

QImage grabOf(QWidget& window) {
    QCoreApplication::processEvents();
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Presses "Къ къ" and moves the pointer off the button, which would show it hovered.
void pressLetter23(MainWindow& window) {
    clickAsUser(findControl<QPushButton>(window, controlName::letterButton(23)));
    QTest::mouseMove(window.windowHandle(), QPoint(5, 200));
}

struct Shots {
    QImage start;
    QImage card;
    QImage about;
};

// The main window as it opens and after pressing "Къ къ", and the About box.
Shots takeShots(RecordingSoundPlayer& player) {
    Shots shots;
    MainWindow window(player, [] { return kSomeSecond; });
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return shots;
    }
    shots.start = grabOf(window);
    pressLetter23(window);
    shots.card = grabOf(window);
    AboutDialog about;
    about.show();
    shots.about = grabOf(about);
    return shots;
}

} // namespace

class DarkDesktopTest : public QObject {
    Q_OBJECT

private:
    RecordingSoundPlayer player_;
    QPalette desktop_;

private Q_SLOTS:
    void initTestCase() {
        prepareProgramResources();
        desktop_ = QApplication::palette();
    }
    void cleanup() { QApplication::setPalette(desktop_); }

    void sameLookAsOnALightDesktop() {
        const Shots light = takeShots(player_);
        QVERIFY(!light.start.isNull());

        QApplication::setPalette(darkDesktop());
        const Shots dark = takeShots(player_);
        QCOMPARE(dark.start, light.start);
        QCOMPARE(dark.card, light.card);
        QCOMPARE(dark.about, light.about);
    }

    // The theme turns dark while the windows are open.
    void sameLookWhenTheDesktopTurnsDark() {
        MainWindow window(player_, [] { return kSomeSecond; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        pressLetter23(window);
        AboutDialog about;
        about.show();
        const QImage lightCard = grabOf(window);
        const QImage lightAbout = grabOf(about);

        QApplication::setPalette(darkDesktop());
        QCOMPARE(grabOf(window), lightCard);
        QCOMPARE(grabOf(about), lightAbout);
        // The menus are windows of their own and keep the light look too.
        for (const char* menu : {controlName::fileMenu, controlName::helpMenu}) {
            const QPalette palette = findControl<QMenu>(window, menu)->palette();
            QCOMPARE(palette.color(QPalette::Window), QColor(239, 239, 239));
            QCOMPARE(palette.color(QPalette::WindowText), QColor(0, 0, 0));
        }
    }

    // Every text of every card, on a dark desktop: its ink on screen is its designed colour (the
    // letters' window-text colour is the program's black), and its contrast against the worst
    // pixel of the picture behind it, grabbed from the window with the card's texts hidden,
    // reaches the rule. Each card's lowest figure is printed.
    void cardTextsReadableOnADarkDesktop() {
        QApplication::setPalette(darkDesktop());
        MainWindow window(player_, [] { return kSomeSecond; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* client = window.centralWidget();
        for (LetterNumber n = 1; n <= kLetterCount; ++n) {
            clickAsUser(findControl<QPushButton>(window, controlName::letterButton(n)));
            const QImage withTexts = grabOf(*client);
            window.setCardTextVisible(n, false);
            const QImage behind = grabOf(*client);
            window.setCardTextVisible(n, true);

            const LetterCard* card = findCard(n);
            std::vector<const CardText*> texts{&card->word, &card->letter};
            for (const CardText& extra : card->extras) {
                texts.push_back(&extra);
            }
            double lowest = 21;
            double lowestNeeded = 0;
            for (const CardText* text : texts) {
                const auto* label = findControl<QLabel>(window, controlName::cardText(*text));
                const QRgb ink = label->palette().color(QPalette::WindowText).rgb();
                QCOMPARE(QColor(ink), qtColour(colourValue(text->colour)));
                const QRect area(label->mapTo(client, QPoint(0, 0)), label->size());
                bool inkOnScreen = false;
                for (int y = area.top(); y <= area.bottom() && !inkOnScreen; ++y) {
                    for (int x = area.left(); x <= area.right() && !inkOnScreen; ++x) {
                        inkOnScreen = withTexts.pixel(x, y) == ink;
                    }
                }
                QVERIFY2(inkOnScreen, qPrintable(label->objectName()));
                const double contrast = worstContrast(behind, area, ink);
                QVERIFY2(
                    contrast >= requiredContrast(ink),
                    qPrintable(QStringLiteral("%1: %2").arg(label->objectName()).arg(contrast)));
                if (contrast < lowest) {
                    lowest = contrast;
                    lowestNeeded = requiredContrast(ink);
                }
            }
            std::printf("card %2d: lowest text contrast %5.2f (needs %.1f)\n", n, lowest,
                        lowestNeeded);
        }
    }
};

QTEST_MAIN(DarkDesktopTest)
#include "DarkDesktopTest.moc"
