// The designed font names resolve to the fonts shipped with the program, and texts set in them
// take their designed sizes.

#include "tests/ui/WindowTestSupport.h"
#include "ui/AboutDialog.h"
#include "ui/DesignedFonts.h"
#include "ui/MainWindow.h"

#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <utility>

using namespace lember;

class FontsTest : public QObject {
    Q_OBJECT

private:
    QStringList loaded_;

private Q_SLOTS:
    void initTestCase() { loaded_ = loadProgramFonts(programDataDirectory() + "/fonts"); }

    void shippedFontsAreLoaded() {
        QVERIFY2(loaded_.contains(kSerifFontFamily), qPrintable(loaded_.join(", ")));
        QVERIFY2(loaded_.contains(kSansFontFamily), qPrintable(loaded_.join(", ")));
    }

    void designedNamesResolve_data() {
        QTest::addColumn<QString>("designed");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("card texts") << kTimesNewRoman << true << kSerifFontFamily;
        QTest::newRow("main window") << kTahoma << false << kSansFontFamily;
        QTest::newRow("score panel") << kTahoma << true << kSansFontFamily;
        QTest::newRow("about box") << kMsSansSerif << false << kSansFontFamily;
        QTest::newRow("about purpose") << kMsSansSerif << true << kSansFontFamily;
    }
    void designedNamesResolve() {
        QFETCH(QString, designed);
        QFETCH(bool, bold);
        QFETCH(QString, resolved);
        const QFont font = designedFont(designed, 11, bold);
        QCOMPARE(font.hintingPreference(), QFont::PreferFullHinting);
        const QFontInfo info(font);
        QCOMPARE(info.family(), resolved);
        QCOMPARE(info.bold(), bold);
        QCOMPARE(info.pixelSize(), 11);
    }

    void missingFontFolderLoadsNothing() {
        QVERIFY(loadProgramFonts(programDataDirectory() + "/no-such-folder").isEmpty());
    }

    // A truncated or foreign file among the fonts is passed over.
    void brokenFontFilesLoadNothing() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray realStart = [] {
            QFile font(programDataDirectory() + "/fonts/tahoma.ttf");
            return font.open(QIODevice::ReadOnly) ? font.read(64) : QByteArray();
        }();
        QVERIFY(!realStart.isEmpty());
        for (const auto& [name, bytes] :
             {std::pair{"truncated.ttf", realStart}, std::pair{"empty.ttf", QByteArray()},
              std::pair{"text.otf", QByteArray("not a font\n")}}) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QVERIFY(loadProgramFonts(folder.path()).isEmpty());
    }

    // With the shipped fonts every caption fits its button and no score caption runs into its
    // count.
    void textsStayInsideTheirPlaces() {
        RecordingPlayer player;
        MainWindow window(player);
        window.show();
        for (const QPushButton* button : window.findChildren<QPushButton*>()) {
            const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
            QVERIFY2(textWidth <= button->width() - 4, qPrintable(button->objectName()));
        }
        const auto right = [&window](const char* name) {
            return window.findChild<QLabel*>(name)->geometry().right();
        };
        const auto left = [&window](const char* name) {
            return window.findChild<QLabel*>(name)->geometry().left();
        };
        QVERIFY(right("Label135") < left("Label2"));
        QVERIFY(right("Label136") < left("Label1"));

        AboutDialog about;
        const auto* purpose = about.findChild<QLabel*>("Label3");
        QVERIFY(purpose->heightForWidth(purpose->width()) <= purpose->height());
    }

    // The composite cards' texts at their designed sizes: widths within 2 px, heights up to a
    // few pixels short (the designed sizes round the font's extent up).
    void cardTextsTakeTheirDesignedSize_data() {
        QTest::addColumn<int>("card");
        QTest::addColumn<int>("label");
        QTest::addColumn<QSize>("designed");
        QTest::newRow("2 word") << 2 << 5 << QSize(16, 42);
        QTest::newRow("2 letter") << 2 << 6 << QSize(363, 73);
        QTest::newRow("2 red") << 2 << 126 << QSize(16, 42);
        QTest::newRow("53 word") << 53 << 107 << QSize(29, 42);
        QTest::newRow("53 right") << 53 << 127 << QSize(21, 42);
        QTest::newRow("53 left") << 53 << 128 << QSize(21, 42);
        QTest::newRow("54 word") << 54 << 109 << QSize(154, 42);
        QTest::newRow("54 red") << 54 << 130 << QSize(22, 42);
        QTest::newRow("54 first line") << 54 << 131 << QSize(146, 31);
        QTest::newRow("54 second line") << 54 << 132 << QSize(113, 31);
        QTest::newRow("55 word") << 55 << 111 << QSize(120, 42);
        QTest::newRow("55 red") << 55 << 129 << QSize(19, 42);
        QTest::newRow("55 first line") << 55 << 133 << QSize(134, 31);
        QTest::newRow("55 second line") << 55 << 134 << QSize(113, 31);
    }
    void cardTextsTakeTheirDesignedSize() {
        QFETCH(int, card);
        QFETCH(int, label);
        QFETCH(QSize, designed);
        RecordingPlayer player;
        MainWindow window(player);
        window.show();
        window.setCardVisible(card, true);
        const QLabel* text = window.findChild<QLabel*>(QString("Label%1").arg(label));
        QVERIFY(text != nullptr);
        const QSize size = text->size();
        QVERIFY2(std::abs(size.width() - designed.width()) <= 2,
                 qPrintable(QString("width %1").arg(size.width())));
        QVERIFY2(size.height() <= designed.height() + 1 && size.height() >= designed.height() - 3,
                 qPrintable(QString("height %1").arg(size.height())));
    }
};

QTEST_MAIN(FontsTest)
#include "FontsTest.moc"
