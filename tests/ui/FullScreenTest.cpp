// The main window fullscreen on a 1920 x 1080 screen (the offscreen platform's configuration file
// gives it): the scaled drawing, scaled back down, looks like the drawing at the designed size
// with every control and picture in its place; a click where the layout tables put a letter
// button, scaled, presses that letter; the About box and the window icon stay as they are; on a
// second, smaller screen fullscreen fills that screen.

#include "content/CardLayout.h"
#include "content/DrawingScale.h"
#include "content/WindowLayout.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/WindowTestSupport.h"
#include "ui/AboutDialog.h"
#include "ui/ControlNames.h"
#include "ui/MainWindow.h"
#include "ui/PictureBox.h"
#include "ui/QtConversions.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace lember;
using namespace lember::test;

namespace {

constexpr std::uint32_t kSomeSecond = 1'765'000'000;
const QSize kScreen(1920, 1080);

// Two drawings are compared at a quarter of their size, each pixel the mean of 4 x 4: the texts'
// anti-aliasing and hinting, which differ between font sizes, average out, while a control or a
// picture out of its place by a few pixels still shows.
constexpr int kCoarse = 4;

// The mean absolute difference per colour channel, 0..255, over `area` (in the drawings' own
// pixels) of two drawings of one size, compared coarsely.
double meanDifference(const QImage& a, const QImage& b, QRect area) {
    const auto coarse = [](const QImage& image) {
        return image.convertToFormat(QImage::Format_RGB32)
            .scaled(image.size() / kCoarse, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const QImage first = coarse(a);
    const QImage second = coarse(b);
    area = QRect(area.topLeft() / kCoarse, area.size() / kCoarse) & first.rect();
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = first.pixel(x, y);
            const QRgb q = second.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * area.width() * area.height());
}

// Every control the comparison looks at, by its place in the drawing: the letter buttons, the
// score panel, the shown card and its picture. Pictures hold no text, so they must match closer.
struct Region {
    QString name;
    QRect designed;
    double threshold;
};
constexpr double kTextThreshold = 10;
constexpr double kPictureThreshold = 3;

std::vector<Region> regionsToCompare(LetterNumber shownCard) {
    std::vector<Region> regions;
    for (LetterNumber n = 1; n <= kLetterCount; ++n) {
        regions.push_back(
            {controlName::letterButton(n), qtRect(letterButtonRect(n)), kTextThreshold});
    }
    regions.push_back({controlName::scorePanel, qtRect(kScorePanel.panel), kTextThreshold});
    const LetterCard& card = *findCard(shownCard);
    regions.push_back({controlName::card(shownCard), qtRect(card.panel), kTextThreshold});
    regions.push_back({controlName::cardPicture(shownCard),
                       qtRect(card.pictureBox).translated(card.panel.x, card.panel.y),
                       kPictureThreshold});
    return regions;
}

} // namespace

class FullScreenTest : public QObject {
    Q_OBJECT

private:
    RecordingSoundPlayer player_;
    std::unique_ptr<MainWindow> window_;

    // The client area's drawing, scaled to the designed size.
    QImage drawingAtDesignedSize() const {
        QWidget* drawing = findControl<QWidget>(*window_, controlName::mainDrawing);
        return drawing->grab().toImage().scaled(kMainClientSize.width, kMainClientSize.height,
                                                Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    // What the screen shows of the window: its backing store, not a fresh paint of its controls.
    QImage onScreen() const { return window_->screen()->grabWindow(window_->winId()).toImage(); }

    void enterFullScreen() {
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QTest::keyClick(window_->windowHandle(), Qt::Key_F11);
        QTRY_COMPARE(window_->size(), kScreen);
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase() {
        prepareProgramResources();
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), kScreen);
    }

    void init() {
        player_.requests.clear();
        window_ = std::make_unique<MainWindow>(player_, [] { return kSomeSecond; });
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup() { window_.reset(); }

    // The fullscreen drawing (scale 1.96), scaled back down, against the drawing at the designed
    // size, with card 23 on show, compared coarsely (meanDifference). Texts re-rendered at the
    // larger size differ from the designed ones in their hinting and anti-aliasing: measured 2.6
    // over the whole drawing, at most 7.4 inside a letter button, 4.1 inside the score panel and
    // 1.0 inside the card's picture (drawn from its 2x source). Moved by half its size, a letter
    // button gives 29, a mode button 40 and the card's picture 12. The thresholds, 4 for the whole
    // drawing, 10 inside a control with texts and 3 inside a picture, so show every control in its
    // place.
    void scaledDrawingMatchesTheDesignedOne() {
        clickAsUser(findControl<QPushButton>(*window_, controlName::learningModeButton));
        clickAsUser(findControl<QPushButton>(*window_, controlName::letterButton(23)));
        const QImage designed = window_->centralWidget()->grab().toImage();
        QCOMPARE(designed.size(), QSize(kMainClientSize.width, kMainClientSize.height));

        enterFullScreen();
        const double factor = window_->drawingScale();
        QVERIFY2(factor > 1.9 && factor < 2.0, qPrintable(QString::number(factor)));
        const QImage scaled = drawingAtDesignedSize();
        const double whole = meanDifference(designed, scaled, designed.rect());
        std::printf("scale %.3f: whole drawing differs by %.2f\n", factor, whole);
        QVERIFY2(whole < 4, qPrintable(QString::number(whole)));
        double worst = 0;
        for (const Region& region : regionsToCompare(23)) {
            const double inside = meanDifference(designed, scaled, region.designed);
            worst = std::max(worst, inside);
            if (region.threshold == kPictureThreshold) {
                std::printf("%s differs by %.2f\n", qPrintable(region.name), inside);
            }
            QVERIFY2(inside < region.threshold,
                     qPrintable(QString("%1: %2").arg(region.name).arg(inside)));
        }
        std::printf("worst control differs by %.2f\n", worst);

        // One control out of its place is seen.
        for (const auto& [name, threshold] :
             {std::pair{controlName::letterButton(17), kTextThreshold},
              std::pair{controlName::cardPicture(23), kPictureThreshold},
              std::pair{QString(controlName::testModeButton), kTextThreshold}}) {
            QWidget* control = findControl<QWidget>(*window_, name);
            const QPoint place = control->pos();
            control->move(place + QPoint(control->width() / 2, control->height() / 2));
            const QImage displaced = drawingAtDesignedSize();
            control->move(place);
            const QRect designedRect(
                control->mapTo(findControl<QWidget>(*window_, controlName::mainDrawing),
                               QPoint(0, 0)) /
                    factor,
                control->size() / factor);
            const double inside = meanDifference(designed, displaced, designedRect);
            std::printf("%s displaced by half its size differs by %.2f\n", qPrintable(name),
                        inside);
            QVERIFY2(inside >= threshold, qPrintable(name));
        }
    }

    // Moved to another, smaller screen, the window goes fullscreen on that screen, its drawing
    // scaled to that screen's size. Runs only where the platform has a second screen.
    void fullScreenOnAnotherScreenFillsThatScreen() {
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (screens.size() < 2) {
            QSKIP("needs a second screen");
        }
        window_->setScreen(screens[1]);
        window_->move(screens[1]->geometry().topLeft());
        QTRY_COMPARE(window_->screen(), screens[1]);
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QTest::keyClick(window_->windowHandle(), Qt::Key_F11);
        const QSize size = screens[1]->geometry().size();
        QTRY_COMPARE(window_->size(), size);
        const double factor =
            drawingScaleFor({size.width(), size.height() - window_->menuBar()->height()},
                            kMainClientSize)
                .factor;
        QTRY_COMPARE(window_->drawingScale(), factor);
        QVERIFY(factor < 1.9);
    }

    // A click at the centre the layout tables give a letter button, scaled and placed as the
    // drawing is, presses that letter: through the window handle, as a user clicks.
    void clickOnAScaledLetterButtonPressesIt() {
        enterFullScreen();
        clickAsUser(findControl<QPushButton>(*window_, controlName::learningModeButton));
        const QSize client = window_->centralWidget()->size();
        const DrawingScale scale =
            drawingScaleFor({client.width(), client.height()}, kMainClientSize);
        const QPoint clientOrigin = window_->centralWidget()->mapTo(window_.get(), QPoint(0, 0));
        for (const LetterNumber n : {1, 10, 23, 51, 60}) {
            const Rect r = scaledRect(letterButtonRect(n), {0, 0}, scale.factor);
            const QPoint centre = clientOrigin + QPoint(scale.origin.x + r.x + r.width / 2,
                                                        scale.origin.y + r.y + r.height / 2);
            player_.requests.clear();
            clickAsUserAt(window_.get(), centre);
            QVERIFY2(findControl<QWidget>(*window_, controlName::card(n))->isVisible(),
                     qPrintable(QString::number(n)));
            QCOMPARE(player_.requests,
                     (std::vector<PlayRequest>{{soundFileName(n), PlayMode::Asynchronous}}));
        }
    }

    // The About box opened over the fullscreen window is the one of the designed window, pixel
    // for pixel, and the window keeps the program's icon.
    void aboutBoxAndIconUnchanged() {
        QApplication::setWindowIcon(QIcon(":/icons/lember.png"));
        const QImage icon = window_->windowIcon().pixmap(32, 32).toImage();
        AboutDialog about(window_.get());
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        const QImage designed = about.grab().toImage();
        about.hide();

        // The offscreen platform leaves the focus in the hidden box, so the key would go there.
        window_->toggleFullScreen();
        QTRY_COMPARE(window_->size(), kScreen);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QCOMPARE(about.size(),
                 QSize(kAboutLayout.clientSize.width, kAboutLayout.clientSize.height));
        QCOMPARE(about.grab().toImage(), designed);
        about.hide();
        QCOMPARE(window_->windowIcon().pixmap(32, 32).toImage(), icon);
        QCOMPARE(icon.size(), QSize(32, 32));
    }
};

QTEST_MAIN(FullScreenTest)
#include "FullScreenTest.moc"
