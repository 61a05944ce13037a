// Controls that repaint from a drawing they keep look exactly as the plain controls do: each is
// shown beside a plain one of the same look over the same noisy background, and the two grabs
// must be equal pixel for pixel, before and after every change of look. Run at a device pixel
// ratio of 1 and of 2 (QT_SCALE_FACTOR=2).

#include "content/CardLayout.h"
#include "content/LetterCatalogue.h"
#include "content/WindowLayout.h"
#include "tests/support/WindowTestSupport.h"
#include "ui/CachedButton.h"
#include "ui/CachedTextLabel.h"
#include "ui/DesignedFonts.h"
#include "ui/QtConversions.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <functional>
#include <memory>

using namespace lember;
using namespace lember::test;

namespace {

// A background of pseudo-random opaque pixels: any difference in how an anti-aliased edge is laid
// over what lies below shows on it.
class NoiseBackground final : public QWidget {
public:
    explicit NoiseBackground(QSize size) : noise_(size, QImage::Format_RGB32) {
        QRandomGenerator random(11);
        for (int y = 0; y < size.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(noise_.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                line[x] = 0xff000000U | random.generate();
            }
        }
        resize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, noise_);
    }

private:
    QImage noise_;
};

QPalette withInk(QPalette palette, const QColor& ink) {
    palette.setColor(QPalette::WindowText, ink);
    return palette;
}

QFont cardFont(int pixels) {
    return designedFont({kCardTextFamily, pixels, true});
}

QColor ink(TextColour colour) {
    return qtColour(colourValue(colour));
}

// A plain control and a cached one, each on a background of its own, given the same look.
template <typename Plain, typename Cached> struct ControlPair {
    explicit ControlPair(QSize size) : plainBackground(size), cachedBackground(size) {}

    NoiseBackground plainBackground;
    NoiseBackground cachedBackground;
    Plain* plain = new Plain(&plainBackground);
    Cached* cached = new Cached(&cachedBackground);

    void apply(const std::function<void(Plain&)>& change) {
        change(*plain);
        change(*cached);
    }
    bool show() {
        plainBackground.show();
        cachedBackground.show();
        return QTest::qWaitForWindowExposed(&plainBackground) &&
               QTest::qWaitForWindowExposed(&cachedBackground);
    }
    QImage plainGrab() { return plainBackground.grab().toImage(); }
    QImage cachedGrab() { return cachedBackground.grab().toImage(); }
};
struct LabelPair : ControlPair<QLabel, CachedTextLabel> {
    LabelPair() : ControlPair(QSize(900, 260)) {}
};
struct ButtonPair : ControlPair<QPushButton, CachedButton> {
    ButtonPair() : ControlPair(QSize(200, 80)) {}
};

} // namespace

class CachedDrawingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareProgramResources(); }

    // The texts of the window at their designed sizes and at fullscreen on a 1920 x 1080 screen
    // (64 pixels at the designed size become 126), in the window's inks, and the cases a plain
    // label draws: a small text, a translucent ink.
    void labelLooksLikeAPlainLabel_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<bool>("fromCache"); // at a device pixel ratio of 1

        QTest::newRow("title at its designed size")
            << "Адыгэбзэ " << 64 << ink(TextColour::Purple) << true;
        QTest::newRow("title fullscreen") << "Адыгэбзэ " << 126 << ink(TextColour::Purple) << true;
        QTest::newRow("card letter fullscreen") << "Кхъ" << 126 << ink(TextColour::Red) << true;
        QTest::newRow("word fullscreen") << "лэмбэр" << 94 << ink(TextColour::Fuchsia) << true;
        QTest::newRow("card word fullscreen") << "хъыджэбз" << 73 << ink(TextColour::Navy) << true;
        QTest::newRow("black, with a palochka") << "Кlуэ" << 80 << ink(TextColour::Black) << true;
        QTest::newRow("small text") << "пэщlэдзэ" << 24 << ink(TextColour::Maroon) << false;
        QTest::newRow("translucent ink") << "Адыгэбзэ" << 126 << QColor(128, 0, 128, 128) << false;
    }
    void labelLooksLikeAPlainLabel() {
        QFETCH(QString, text);
        QFETCH(int, pixels);
        QFETCH(QColor, ink);
        QFETCH(bool, fromCache);

        LabelPair labels;
        labels.apply([&](QLabel& label) {
            label.setTextFormat(Qt::PlainText);
            label.setFont(cardFont(pixels));
            label.setPalette(withInk(label.palette(), ink));
            label.setText(text);
            label.move(7, 5);
        });
        QVERIFY(labels.show());
        const QImage plain = labels.plainGrab();
        QCOMPARE(labels.cachedGrab(), plain);
        const qreal ratio = labels.cached->devicePixelRatioF();
        QCOMPARE(labels.cached->drewFromCache(),
                 fromCache ||
                     (pixels * ratio >= CachedTextLabel::kOutlineTextPixels && ink.alpha() == 255));
        // Drawn again from what it keeps, it still looks the same.
        QCOMPARE(labels.cachedGrab(), plain);
    }

    // Every change of look is drawn: a kept drawing of the old look is never shown for the new
    // one, and a look shown before (the window's previous size) is drawn alike when it comes back.
    void labelDrawsEveryChange_data() {
        QTest::addColumn<std::function<void(QLabel&)>>("change");
        using Change = std::function<void(QLabel&)>;
        QTest::newRow("text") << Change([](QLabel& l) { l.setText("Жъ"); });
        QTest::newRow("longer text, resized to it") << Change([](QLabel& l) {
            l.setText("Адыгэбзэ лэмбэр");
            l.adjustSize();
        });
        QTest::newRow("font") << Change([](QLabel& l) {
            l.setFont(cardFont(94));
            l.adjustSize();
        });
        QTest::newRow("size kept, font smaller")
            << Change([](QLabel& l) { l.setFont(cardFont(70)); });
        QTest::newRow("taller, the text centred lower")
            << Change([](QLabel& l) { l.resize(l.width(), l.height() + 40); });
        QTest::newRow("ink") << Change(
            [](QLabel& l) { l.setPalette(withInk(l.palette(), ink(TextColour::Blue))); });
        QTest::newRow("disabled") << Change([](QLabel& l) { l.setEnabled(false); });
        QTest::newRow("hidden and shown again") << Change([](QLabel& l) {
            l.hide();
            l.show();
        });
    }
    void labelDrawsEveryChange() {
        QFETCH(std::function<void(QLabel&)>, change);
        LabelPair labels;
        const auto designed = [](QLabel& label) {
            label.setTextFormat(Qt::PlainText);
            label.setFont(cardFont(126));
            label.setPalette(withInk(label.palette(), ink(TextColour::Purple)));
            label.setText("Адыгэбзэ");
            label.adjustSize();
        };
        labels.apply(designed);
        QVERIFY(labels.show());
        QCOMPARE(labels.cachedGrab(), labels.plainGrab());
        QVERIFY(labels.cached->drewFromCache());
        labels.apply(change);
        QCOMPARE(labels.cachedGrab(), labels.plainGrab());
        labels.apply(designed);
        labels.cached->setEnabled(true);
        labels.plain->setEnabled(true);
        QCOMPARE(labels.cachedGrab(), labels.plainGrab());
    }

    // A letter button at its designed size and fullscreen, in every state it is drawn in, looks
    // like a plain one; going back to a state drawn before draws that state, not the last one.
    void buttonLooksLikeAPlainButton_data() {
        using Change = std::function<void(QPushButton&)>;
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<Change>("change");
        const QSize designed(75, 26);
        const QSize fullScreen(147, 51);
        const int letter = kLetterButtonFont.pixelHeight;
        const Change none = [](QPushButton&) {};
        QTest::newRow("designed") << designed << letter << none;
        QTest::newRow("fullscreen") << fullScreen << 22 << none;
        QTest::newRow("pressed") << fullScreen << 22
                                 << Change([](QPushButton& b) { b.setDown(true); });
        QTest::newRow("disabled") << designed << letter
                                  << Change([](QPushButton& b) { b.setEnabled(false); });
        QTest::newRow("focused") << fullScreen << 22 << Change([](QPushButton& b) {
            b.activateWindow();
            b.setFocus(Qt::TabFocusReason);
        });
        QTest::newRow("caption") << designed << letter
                                 << Change([](QPushButton& b) { b.setText("Къ"); });
        QTest::newRow("ink") << fullScreen << 22 << Change([](QPushButton& b) {
            QPalette palette = b.palette();
            palette.setColor(QPalette::ButtonText, ink(TextColour::Red));
            b.setPalette(palette);
        });
        QTest::newRow("resized") << designed << letter
                                 << Change([](QPushButton& b) { b.resize(147, 51); });
        QTest::newRow("font") << fullScreen << 22 << Change([](QPushButton& b) {
            b.setFont(designedFont({kTimesNewRoman, 30, true}));
        });
    }
    void buttonLooksLikeAPlainButton() {
        using Change = std::function<void(QPushButton&)>;
        QFETCH(QSize, size);
        QFETCH(int, pixels);
        QFETCH(Change, change);
        ButtonPair buttons;
        const auto designed = [&](QPushButton& button) {
            button.setText("Хъу");
            button.setFont(designedFont({kTimesNewRoman, pixels, true}));
            QPalette palette = button.palette();
            palette.setColor(QPalette::ButtonText, qtColour(colourValue(kLetterButtonTextColour)));
            button.setPalette(palette);
            button.setAutoDefault(false);
            button.setGeometry(QRect(QPoint(9, 7), size));
        };
        buttons.apply(designed);
        QVERIFY(buttons.show());
        const QImage before = buttons.plainGrab();
        QCOMPARE(buttons.cachedGrab(), before);
        QVERIFY(!buttons.cached->drewFromCache()); // until asked to keep its drawings
        buttons.cached->setKeepsDrawings(true);
        QCOMPARE(buttons.cachedGrab(), before);
        QCOMPARE(buttons.cached->drewFromCache(), buttons.cached->devicePixelRatioF() == 1.0);

        buttons.apply(change);
        const QImage changed = buttons.plainGrab();
        QCOMPARE(buttons.cachedGrab(), changed);
        QCOMPARE(buttons.cachedGrab(), changed);

        buttons.apply(designed);
        buttons.apply([](QPushButton& b) {
            b.setDown(false);
            b.setEnabled(true);
        });
        QCOMPARE(buttons.cachedGrab(), buttons.plainGrab());
    }
};

QTEST_MAIN(CachedDrawingTest)
#include "CachedDrawingTest.moc"
