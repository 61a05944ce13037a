// Every text that stands directly on the top picture (the title, the score and the cards' texts)
// stays readable: the contrast between the text's colour and the worst pixel of the picture
// behind the text reaches what Contrast.h requires. The figures are printed.

#include "content/CardLayout.h"
#include "content/LetterCatalogue.h"
#include "content/WindowLayout.h"
#include "tests/assets/ShippedFonts.h"
#include "tests/support/Contrast.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

// The top picture's first row lies one pixel above the window's client area.
constexpr int kTopPictureWindowY = lember::kTopPicture.box.y;

QRgb colourOf(lember::TextColour colour) {
    const lember::Rgb rgb = lember::colourValue(colour);
    return qRgb(rgb.red, rgb.green, rgb.blue);
}

struct TextOnPicture {
    std::string name;
    QString text;
    QString family;
    int pixelHeight;
    QRgb colour;
    QPoint windowPosition;
};

// The box the text's label covers on the window.
QRect labelRect(const TextOnPicture& text) {
    QFont font(text.family);
    font.setBold(true);
    font.setPixelSize(text.pixelHeight);
    font.setHintingPreference(QFont::PreferFullHinting);
    const QFontMetrics metrics(font);
    return QRect(text.windowPosition,
                 QSize(metrics.horizontalAdvance(text.text), metrics.height()));
}

// The lowest contrast between the text and any picture pixel inside its label.
double worstContrast(const QImage& picture, const TextOnPicture& text) {
    return lember::test::worstContrast(picture, labelRect(text).translated(0, -kTopPictureWindowY),
                                       text.colour);
}

class TextsOnTopPicture : public testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* file : {"LiberationSerif-Bold.ttf", "tahoma.ttf"}) {
            QFontDatabase::addApplicationFont(lember::test::fontPath(file));
        }
    }

    void expectReadable(const std::vector<TextOnPicture>& texts) {
        const QImage picture(":/pictures/top.jpg");
        ASSERT_FALSE(picture.isNull());
        for (const TextOnPicture& text : texts) {
            const double contrast = worstContrast(picture, text);
            const double required = lember::test::requiredContrast(text.colour);
            std::printf("contrast %-28s %5.2f (needs %.1f, best possible %.2f)\n",
                        text.name.c_str(), contrast, required,
                        lember::test::bestContrast(text.colour));
            EXPECT_GE(contrast, required) << text.name;
        }
    }
};

const QString kSerif = QStringLiteral("Liberation Serif");
const QString kTahoma = QStringLiteral("Tahoma");

QString text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A label of the layout tables, standing at `origin` plus its own position.
TextOnPicture fromLayout(std::string name, const lember::LabelLook& look, QPoint origin,
                         const QString& shown) {
    return {std::move(name),
            shown,
            look.font.family == lember::kTimesNewRoman ? kSerif : kTahoma,
            look.font.pixelHeight,
            colourOf(look.colour),
            origin + QPoint(look.position.x, look.position.y)};
}

TEST_F(TextsOnTopPicture, TitleWordsAreReadable) {
    std::vector<TextOnPicture> texts;
    texts.reserve(lember::kTitleWords.size());
    for (const lember::LabelLook& word : lember::kTitleWords) {
        texts.push_back(
            fromLayout("title " + std::string(word.text), word, {0, 0}, text(word.text)));
    }
    expectReadable(texts);
}

// The counts are measured at four digits, the widest they grow to in a long session.
TEST_F(TextsOnTopPicture, ScoreTextsAreReadable) {
    const lember::ScorePanelLayout& score = lember::kScorePanel;
    const lember::Point inside = lember::clientOrigin(score.look);
    const QPoint origin(score.panel.x + inside.x, score.panel.y + inside.y);
    expectReadable({
        fromLayout("score right caption", score.rightCaption, origin,
                   text(score.rightCaption.text)),
        fromLayout("score right count", score.rightCount, origin, "0000"),
        fromLayout("score error caption", score.errorCaption, origin,
                   text(score.errorCaption.text)),
        fromLayout("score error count", score.errorCount, origin, "0000"),
    });
}

TEST_F(TextsOnTopPicture, EveryCardTextIsReadable) {
    std::vector<TextOnPicture> texts;
    for (const lember::LetterEntry& letter : lember::allLetters()) {
        const lember::LetterCard* card = lember::findCard(letter.number);
        ASSERT_NE(card, nullptr);
        auto add = [&](const lember::CardText& text, const char* role) {
            texts.push_back(
                {"card " + std::to_string(letter.number) + " " + role,
                 QString::fromUtf8(text.text.data(), qsizetype(text.text.size())), kSerif,
                 text.pixelHeight, colourOf(text.colour),
                 QPoint(card->panel.x + text.position.x, card->panel.y + text.position.y)});
        };
        add(card->word, "word");
        add(card->letter, "letter");
        for (const lember::CardText& extra : card->extras) {
            add(extra, "extra");
        }
    }
    expectReadable(texts);
}

} // namespace
