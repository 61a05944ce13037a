// Every text that stands directly on the top picture (the title, the score and the cards' texts)
// stays readable: the WCAG contrast ratio between the text's colour and the darkest pixel of the
// picture behind the text is at least 4.5. Fuchsia and red cannot reach 4.5 on any background
// (3.1 and 4.0 against white); for them the picture must keep at least nine tenths of the best
// they can reach. The figures are printed.

#include "content/CardLayout.h"
#include "content/LetterCatalogue.h"
#include "tests/assets/ShippedFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

// The top picture's first row lies one pixel above the window's client area.
constexpr int kTopPictureWindowY = -1;

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(QRgb rgb) {
    return 0.2126 * Linear(qRed(rgb)) + 0.7152 * Linear(qGreen(rgb)) + 0.0722 * Linear(qBlue(rgb));
}

double ContrastRatio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QRgb ColourOf(lember::TextColour colour) {
    const lember::Rgb rgb = lember::ColourValue(colour);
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
QRect LabelRect(const TextOnPicture& text) {
    QFont font(text.family);
    font.setBold(true);
    font.setPixelSize(text.pixelHeight);
    font.setHintingPreference(QFont::PreferFullHinting);
    const QFontMetrics metrics(font);
    return QRect(text.windowPosition,
                 QSize(metrics.horizontalAdvance(text.text), metrics.height()));
}

// The lowest contrast between the text and any picture pixel inside its label.
double WorstContrast(const QImage& picture, const TextOnPicture& text) {
    const QRect onPicture = LabelRect(text).translated(0, -kTopPictureWindowY) & picture.rect();
    const double textLuminance = Luminance(text.colour);
    double worst = 21;
    for (int y = onPicture.top(); y <= onPicture.bottom(); ++y) {
        for (int x = onPicture.left(); x <= onPicture.right(); ++x) {
            worst = std::min(worst, ContrastRatio(textLuminance, Luminance(picture.pixel(x, y))));
        }
    }
    return worst;
}

// The best any background allows: the contrast against white.
double BestPossible(QRgb colour) {
    return ContrastRatio(Luminance(colour), 1.0);
}

double Required(const TextOnPicture& text) {
    return std::min(4.5, 0.9 * BestPossible(text.colour));
}

class TextsOnTopPicture : public testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* file : {"LiberationSerif-Bold.ttf", "tahoma.ttf"}) {
            QFontDatabase::addApplicationFont(lember::test::FontPath(file));
        }
    }

    void ExpectReadable(const std::vector<TextOnPicture>& texts) {
        const QImage picture(":/pictures/top.jpg");
        ASSERT_FALSE(picture.isNull());
        for (const TextOnPicture& text : texts) {
            const double contrast = WorstContrast(picture, text);
            std::printf("contrast %-28s %5.2f (needs %.1f, best possible %.2f)\n",
                        text.name.c_str(), contrast, Required(text), BestPossible(text.colour));
            EXPECT_GE(contrast, Required(text)) << text.name;
        }
    }
};

const QString kSerif = QStringLiteral("Liberation Serif");
const QString kTahoma = QStringLiteral("Tahoma");

TEST_F(TextsOnTopPicture, TitleWordsAreReadable) {
    ExpectReadable({
        {"title Адыгэбзэ", "Адыгэбзэ ", kSerif, 64, qRgb(128, 0, 128), {17, 46}},
        {"title лэмбэр", "лэмбэр", kSerif, 48, qRgb(255, 0, 255), {158, 134}},
        {"title пэщlэдзэ", "пэщlэдзэ", kSerif, 24, qRgb(128, 0, 0), {271, 117}},
    });
}

TEST_F(TextsOnTopPicture, ScoreTextsAreReadable) {
    const QPoint panel(17, 259);
    ExpectReadable({
        {"score Верных ответов:", "Верных ответов:", kTahoma, 13, qRgb(128, 0, 128),
         panel + QPoint(42, 49)},
        {"score right count", "0000", kTahoma, 16, qRgb(0, 0, 255), panel + QPoint(176, 46)},
        {"score Ошибок:", "Ошибок:", kTahoma, 13, qRgb(128, 0, 128), panel + QPoint(220, 49)},
        {"score error count", "0000", kTahoma, 16, qRgb(255, 0, 0), panel + QPoint(298, 46)},
    });
}

TEST_F(TextsOnTopPicture, EveryCardTextIsReadable) {
    std::vector<TextOnPicture> texts;
    for (const lember::LetterEntry& letter : lember::AllLetters()) {
        const lember::LetterCard* card = lember::FindCard(letter.Number);
        ASSERT_NE(card, nullptr);
        auto add = [&](const lember::CardText& text, const char* role) {
            texts.push_back(
                {"card " + std::to_string(letter.Number) + " " + role,
                 QString::fromUtf8(text.text.data(), qsizetype(text.text.size())), kSerif,
                 text.pixelHeight, ColourOf(text.colour),
                 QPoint(card->panel.x + text.position.x, card->panel.y + text.position.y)});
        };
        add(card->word, "word");
        add(card->letter, "letter");
        for (const lember::CardText& extra : card->extras) {
            add(extra, "extra");
        }
    }
    ExpectReadable(texts);
}

} // namespace
