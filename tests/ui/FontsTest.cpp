// The designed font names resolve to the fonts shipped with the program, and texts set in them
// take their designed sizes.

#include "assets/DataFolder.h"
#include "content/WindowLayout.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/WindowTestSupport.h"
#include "ui/AboutDialog.h"
#include "ui/ControlNames.h"
#include "ui/DesignedFonts.h"
#include "ui/MainWindow.h"
#include "ui/QtConversions.h"

#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <utility>

using namespace lember;
using namespace lember::test;

// The slots run in declaration order after initTestCase, so the family list it fills is ready for
// shippedFontsAreLoaded, the only slot that reads it.
class FontsTest : public QObject {
    Q_OBJECT

private:
    // Family names returned by loadProgramFonts for the program's font folder, set once in
    // initTestCase.
    QStringList loaded_;

private Q_SLOTS:
    // Loading happens before any test slot, so later slots that resolve designed names see
    // whatever this load made available.
    void initTestCase() { loaded_ = loadProgramFonts(programFontFolder()); }

    void shippedFontsAreLoaded() {
        // The failure message lists every family that did load, so a missing one shows what came
        // in its place.
        QVERIFY2(loaded_.contains(kSerifFontFamily), qPrintable(loaded_.join(", ")));
        QVERIFY2(loaded_.contains(kSansFontFamily), qPrintable(loaded_.join(", ")));
    }

    void designedNamesResolve_data() {
        QTest::addColumn<QString>("designed");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("resolved");
        // Converts the table's std::string_view family to a QString for the designed column, and
        // pairs it with the family QFontInfo must report.
        const auto row = [](const char* name, std::string_view family, bool bold,
                            const char* resolved) {
            QTest::newRow(name) << qtText(family) << bold << QString(resolved);
        };
        row("card texts", kCardTextFamily, true, kSerifFontFamily);
        row("main window", kMainWindowFont.family, kMainWindowFont.bold, kSansFontFamily);
        row("score panel", kScorePanel.rightCount.font.family, true, kSansFontFamily);
        row("about box", kAboutLayout.font.family, kAboutLayout.font.bold, kSansFontFamily);
        row("about purpose", kAboutLayout.purpose.font.family, true, kSansFontFamily);
    }
    void designedNamesResolve() {
        QFETCH(QString, designed);
        QFETCH(bool, bold);
        QFETCH(QString, resolved);
        // The UTF-8 bytes live in this QByteArray for the whole call, so the string_view handed to
        // designedFont points at valid memory.
        const QByteArray family = designed.toUtf8();
        const QFont font = designedFont({std::string_view(family.constData()), 11, bold});
        QCOMPARE(font.hintingPreference(), QFont::PreferFullHinting);
        const QFontInfo info(font);
        QCOMPARE(info.family(), resolved);
        QCOMPARE(info.bold(), bold);
        // The 11 given to designedFont must come back as an 11-pixel font, so that field is
        // checked as a pixel size, not a point size.
        QCOMPARE(info.pixelSize(), 11);
    }

    void missingFontFolderLoadsNothing() {
        // A folder that does not exist yields an empty list rather than an error.
        QVERIFY(loadProgramFonts(programDataFolder() + "/no-such-folder").isEmpty());
    }

    // A truncated or foreign file among the fonts is passed over.
    void brokenFontFilesLoadNothing() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The first 64 bytes of a real font make a file that starts validly but is cut short.
        const QByteArray realStart = [] {
            QFile font(programFontFolder() + "/tahoma.ttf");
            return font.open(QIODevice::ReadOnly) ? font.read(64) : QByteArray();
        }();
        // Without this, an unreadable tahoma.ttf would make the truncated file empty and merely
        // repeat the empty case.
        QVERIFY(!realStart.isEmpty());
        for (const auto& [name, bytes] :
             {std::pair{"truncated.ttf", realStart}, std::pair{"empty.ttf", QByteArray()},
              std::pair{"text.otf", QByteArray("not a font\n")}}) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // The folder holds three broken files, and none may yield a family.
        QVERIFY(loadProgramFonts(folder.path()).isEmpty());
    }

    // With the shipped fonts every caption fits its button and no score caption runs into its
    // count.
    void textsStayInsideTheirPlaces() {
        RecordingSoundPlayer player;
        MainWindow window(player);
        window.show();
        for (const QPushButton* button : window.findChildren<QPushButton*>()) {
            // Each caption must leave at least 4 px spare; for example, a 100 px button admits
            // text up to 96 px wide.
            const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
            QVERIFY2(textWidth <= button->width() - 4, qPrintable(button->objectName()));
        }
        const auto right = [&window](const char* name) {
            return window.findChild<QLabel*>(name)->geometry().right();
        };
        const auto left = [&window](const char* name) {
            return window.findChild<QLabel*>(name)->geometry().left();
        };
        // QRect::right() is the last covered column, so the strict test means the caption and its
        // count share no column.
        QVERIFY(right(controlName::rightCaption) < left(controlName::rightCount));
        QVERIFY(right(controlName::errorCaption) < left(controlName::errorCount));

        AboutDialog about;
        const auto* purpose = about.findChild<QLabel*>(controlName::purpose);
        // heightForWidth gives the height the wrapped purpose text needs at the label's width; it
        // must fit the label's height so no line is cut off.
        QVERIFY(purpose->heightForWidth(purpose->width()) <= purpose->height());
    }

    // The composite cards' texts at their designed sizes: widths within 2 px, heights up to a
    // few pixels short (the designed sizes round the font's extent up).
    void cardTextsTakeTheirDesignedSize_data() {
        QTest::addColumn<int>("card");
        QTest::addColumn<int>("text"); // 0 the word, 1 the letter, 2 on the extras in order
        QTest::addColumn<QSize>("designed");
        QTest::newRow("2 word") << 2 << 0 << QSize(16, 42);
        QTest::newRow("2 letter") << 2 << 1 << QSize(363, 73);
        QTest::newRow("2 red") << 2 << 2 << QSize(16, 42);
        QTest::newRow("53 word") << 53 << 0 << QSize(29, 42);
        QTest::newRow("53 right") << 53 << 2 << QSize(21, 42);
        QTest::newRow("53 left") << 53 << 3 << QSize(21, 42);
        QTest::newRow("54 word") << 54 << 0 << QSize(154, 42);
        QTest::newRow("54 red") << 54 << 2 << QSize(22, 42);
        QTest::newRow("54 first line") << 54 << 3 << QSize(146, 31);
        QTest::newRow("54 second line") << 54 << 4 << QSize(113, 31);
        QTest::newRow("55 word") << 55 << 0 << QSize(120, 42);
        QTest::newRow("55 red") << 55 << 2 << QSize(19, 42);
        QTest::newRow("55 first line") << 55 << 3 << QSize(134, 31);
        QTest::newRow("55 second line") << 55 << 4 << QSize(113, 31);
    }
    void cardTextsTakeTheirDesignedSize() {
        QFETCH(int, card);
        QFETCH(int, text);
        QFETCH(QSize, designed);
        RecordingSoundPlayer player;
        MainWindow window(player);
        window.show();
        window.setCardVisible(card, true);
        const LetterCard* layout = findCard(card);
        // Column value 0 picks the word, 1 the letter, and anything higher extras[text - 2]; for
        // example, "54 second line" with 4 reads extras[2].
        const CardText& designedText = text == 0 ? layout->word
                                       : text == 1
                                           ? layout->letter
                                           : layout->extras[static_cast<std::size_t>(text - 2)];
        const QLabel* label = window.findChild<QLabel*>(controlName::cardText(designedText));
        QVERIFY(label != nullptr);
        const QSize size = label->size();
        // The width may be off by up to 2 px either way, while the height may run 3 short or 1
        // over; a designed 42 accepts 39 to 43.
        QVERIFY2(std::abs(size.width() - designed.width()) <= 2,
                 qPrintable(QString("width %1").arg(size.width())));
        QVERIFY2(size.height() <= designed.height() + 1 && size.height() >= designed.height() - 3,
                 qPrintable(QString("height %1").arg(size.height())));
    }
};

QTEST_MAIN(FontsTest)
#include "FontsTest.moc"
