// Pictures on dense screens: run once at a device pixel ratio of 1 and once at 2
// (QT_SCALE_FACTOR=2). Wherever a picture covers more device pixels than its own, the window draws
// it from its double-size source, with that source's detail, instead of stretching the 1x one;
// at its designed size on a ratio-1 screen it draws the 1x picture exactly as before.

#include "content/CardLayout.h"
#include "content/LetterCatalogue.h"
#include "content/WindowLayout.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/WindowTestSupport.h"
#include "ui/AboutDialog.h"
#include "ui/ControlNames.h"
#include "ui/MainWindow.h"
#include "ui/PictureBox.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <memory>

using namespace lember;
using namespace lember::test;

namespace {

QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString resource(std::string_view name) {
    return ":/pictures/" + qtText(name);
}

QImage rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// The mean difference per pixel and channel (0..255) between two images of the same size.
double meanDifference(const QImage& a, const QImage& b) {
    const QImage left = rgb(a);
    const QImage right = rgb(b);
    if (left.size() != right.size()) {
        return 255;
    }
    double sum = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto* l = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            sum += std::abs(qRed(l[x]) - qRed(r[x])) + std::abs(qGreen(l[x]) - qGreen(r[x])) +
                   std::abs(qBlue(l[x]) - qBlue(r[x]));
        }
    }
    return sum / (3.0 * left.width() * left.height());
}

// How much fine detail the image holds: the mean squared difference between neighbouring pixels'
// grey levels. A smooth stretch of a picture to twice its size halves its steps and so shrinks
// this figure; drawing from a source with twice the detail keeps it.
double detail(const QImage& image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 0; y + 1 < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        const uchar* below = grey.constScanLine(y + 1);
        for (int x = 0; x + 1 < grey.width(); ++x) {
            const double across = line[x + 1] - line[x];
            const double down = below[x] - line[x];
            sum += across * across + down * down;
        }
    }
    return sum / (double(grey.width() - 1) * (grey.height() - 1));
}

// What a device-pixel grab of a picture box should be close to: the picture's double-size source
// brought to the grab's size, and what a stretch of the 1x picture would look like instead.
struct Candidates {
    QImage fromSource;
    QImage stretched;
};

Candidates candidatesFor(const QString& path, QSize grabSize, QSize designedBox) {
    const QImage at1x(path);
    const QImage at2x(QString::fromStdString(doubleSizeFileName(path.toStdString())));
    // Only the box's share of each picture shows (card 42's is two pixels larger each way).
    const QImage source = at2x.copy(QRect(QPoint(0, 0), designedBox * 2));
    const QImage original = at1x.copy(QRect(QPoint(0, 0), designedBox));
    return {source.scaled(grabSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
            original.scaled(grabSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)};
}

// The box as drawn, in device pixels.
QImage grabDevicePixels(PictureBox* box) {
    return box->grab().toImage();
}

// Checks that `shown` is the double-size source's detail and not a stretch of the 1x picture.
void expectDetailOfTheSource(const QImage& shown, const Candidates& candidates,
                             const QString& what) {
    const double toSource = meanDifference(shown, candidates.fromSource);
    const double toStretch = meanDifference(shown, candidates.stretched);
    const double shownDetail = detail(shown);
    const double stretchedDetail = detail(candidates.stretched);
    const QString figures = QStringLiteral("%1: difference to the 2x source %2, to the stretched "
                                           "1x %3; detail shown %4, stretched 1x %5")
                                .arg(what)
                                .arg(toSource, 0, 'f', 2)
                                .arg(toStretch, 0, 'f', 2)
                                .arg(shownDetail, 0, 'f', 1)
                                .arg(stretchedDetail, 0, 'f', 1);
    qInfo("%s", qPrintable(figures));
    // Drawn from the source, the grab is that source to within rounding (measured: under 0.05 of
    // a level). A stretch of the 1x picture, smooth or blocky, lies 0.4 (the soft scenery) to 4
    // levels from it and nearer the smooth stretch than the source; a smooth stretch also has
    // well under the source's detail.
    QVERIFY2(toSource < 0.5, qPrintable(figures));
    QVERIFY2(toStretch > 2 * toSource, qPrintable(figures));
    QVERIFY2(shownDetail > 1.3 * stretchedDetail, qPrintable(figures));
}

} // namespace

class DensePicturesTest : public QObject {
    Q_OBJECT

private:
    RecordingSoundPlayer player_;
    std::unique_ptr<MainWindow> window_;

    static double ratio() { return qApp->devicePixelRatio(); }

private Q_SLOTS:
    void initTestCase() {
        prepareProgramResources();
        // The test is run at both ratios; anything else means QT_SCALE_FACTOR did not take.
        QVERIFY2(ratio() == 1 || ratio() == 2, qPrintable(QString::number(ratio())));
    }

    void init() {
        window_ = std::make_unique<MainWindow>(player_, [] { return 1'765'000'000u; });
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup() { window_.reset(); }

    // The source the window chose for each card: the 1x picture on a ratio-1 screen, the double
    // one, drawn at the same place, on a ratio-2 screen.
    void cardPicturesComeFromTheSourceOfTheRatio() {
        for (LetterNumber n : {1, 2, 22, 42, 60}) {
            clickAsUser(findControl<QPushButton>(*window_, controlName::letterButton(n)));
            const PictureBox* box = window_->cardPicture(n);
            QVERIFY(box->isVisible());
            window_->grab();
            const QSize own = QImage(resource(pictureFileName(n))).size();
            QCOMPARE(box->picture().size(), own * int(ratio()));
            QCOMPARE(box->picture().devicePixelRatio(), ratio());
            QCOMPARE(box->picture().deviceIndependentSize(), QSizeF(own));
        }
    }

    // The card as the window draws it at s = 2 through the device pixel ratio. An emoji card, a
    // drawing of our own and the scene card; letter 42's picture is larger than its box.
    void cardDrawnAtRatioTwoHasTheDetailOfItsSource() {
        if (ratio() != 2) {
            QSKIP("needs a device pixel ratio of 2 (QT_SCALE_FACTOR=2)");
        }
        for (LetterNumber n : {3, 12, 22, 42}) {
            clickAsUser(findControl<QPushButton>(*window_, controlName::letterButton(n)));
            auto* box = findControl<PictureBox>(*window_, controlName::cardPicture(n));
            const QImage shown = grabDevicePixels(box);
            QCOMPARE(shown.size(), box->size() * 2);
            expectDetailOfTheSource(
                shown, candidatesFor(resource(pictureFileName(n)), shown.size(), box->size()),
                QStringLiteral("card %1 at ratio 2").arg(n));
        }
    }

    // The scenery at ratio 2: the top picture behind the title and the cards.
    void sceneryDrawnAtRatioTwoHasTheDetailOfItsSource() {
        if (ratio() != 2) {
            QSKIP("needs a device pixel ratio of 2 (QT_SCALE_FACTOR=2)");
        }
        auto* top = findControl<PictureBox>(*window_, controlName::topPicture);
        const QImage shown = grabDevicePixels(top);
        // The box is one row taller than the picture; the last row shows the window behind.
        const QRect picture(0, 0, 800 * 2, 350 * 2);
        expectDetailOfTheSource(
            shown.copy(picture),
            candidatesFor(resource(kTopPicture.resource), picture.size(), QSize(800, 350)),
            QStringLiteral("top picture at ratio 2"));
    }

    // A box grown to twice its designed size (as a scaled window grows it) draws from the double
    // source at every ratio.
    void boxGrownToTwiceItsSizeHasTheDetailOfItsSource() {
        for (LetterNumber n : {7, 29}) {
            const QString path = resource(pictureFileName(n));
            PictureBox box(path, QSize(240, 180), nullptr);
            box.resize(480, 360);
            QCOMPARE(box.effectiveScale(), 2 * ratio());
            const QImage shown = grabDevicePixels(&box);
            QCOMPARE(shown.size(), QSize(480, 360) * int(ratio()));
            expectDetailOfTheSource(shown, candidatesFor(path, shown.size(), QSize(240, 180)),
                                    QStringLiteral("card %1 in a box of 480 x 360").arg(n));
        }
    }

    // Back at its designed size the box lets the double-size picture go; grown to the same size
    // again it draws the very pixels it drew before, from the scaled copy it kept, decoding
    // nothing.
    void boxBackAtItsSizeKeepsOnlyTheScaledCopy() {
        if (ratio() != 1) {
            QSKIP("needs a device pixel ratio of 1, where the designed size draws the 1x picture");
        }
        PictureBox box(resource(pictureFileName(29)), QSize(240, 180), nullptr);
        box.resize(470, 352);
        const QImage grown = grabDevicePixels(&box);
        QCOMPARE(box.picture().size(), QSize(480, 360));
        box.resize(240, 180);
        grabDevicePixels(&box);
        QCOMPARE(box.picture().size(), QSize(240, 180));
        QCOMPARE(box.scaledCopySize(), QSize(470, 352));
        box.resize(470, 352);
        QCOMPARE(grabDevicePixels(&box), grown);
        QCOMPARE(box.picture().size(), QSize(240, 180));
        // Another size needs the double-size picture again.
        box.resize(500, 375);
        grabDevicePixels(&box);
        QCOMPARE(box.picture().size(), QSize(480, 360));
    }

    // At its designed size on a ratio-1 screen the box draws its 1x picture pixel for pixel.
    void designedSizeAtRatioOneDrawsThe1xPicture() {
        if (ratio() != 1) {
            QSKIP("needs a device pixel ratio of 1");
        }
        PictureBox box(resource(pictureFileName(5)), QSize(240, 180), nullptr);
        box.resize(240, 180);
        QCOMPARE(box.effectiveScale(), 1.0);
        QCOMPARE(rgb(grabDevicePixels(&box)), rgb(QImage(resource(pictureFileName(5)))));
    }

    // A picture whose double-size source is missing is drawn from its 1x one, stretched, rather
    // than not at all.
    void missingDoubleSourceFallsBackToThe1xPicture() {
        PictureBox box(":/icons/lember.png", QSize(32, 32), nullptr);
        box.resize(64, 64);
        grabDevicePixels(&box);
        QVERIFY(box.isDecoded());
        QCOMPARE(box.picture().size(), QSize(32, 32));
    }

    // The About box's icon: its 1x bitmap on a ratio-1 screen, exactly as before, and its double
    // on a ratio-2 one, shrunk into the same box.
    void aboutIconComesFromTheSourceOfTheRatio() {
        AboutDialog about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        const auto* icon = findControl<QLabel>(about, controlName::programIcon);
        const QString path =
            ":/icons/" + qtText(ratio() == 1 ? kAboutLayout.icon.resource : kAboutLayout.iconAt2x);
        QCOMPARE(rgb(icon->pixmap().toImage()), rgb(QImage(path)));
        QCOMPARE(icon->pixmap().deviceIndependentSize(), QSizeF(120, 120));
        QCOMPARE(icon->size(), QSize(65, 57));
    }
};

QTEST_MAIN(DensePicturesTest)
#include "DensePicturesTest.moc"
