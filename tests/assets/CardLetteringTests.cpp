// No card picture carries letters: in test mode the card shows only its picture, and a word or a
// letter on it would give the answer away. The program's own drawings are checked in their
// sources: for text, and for letters drawn by hand, which are line work of letter size in a row.
// OCR reads these pictures too poorly to be the check (it takes a printed ЙОД for "ы.").

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// What in a drawing's source sets text: a text element, or a font named in an attribute or a style.
// Empty if nothing does.
QString textIn(const QByteArray& svg) {
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        for (const char* element : {"text", "tspan", "textPath", "font", "font-face", "glyph"}) {
            if (xml.name() == QLatin1String(element)) {
                return QStringLiteral("a <%1> element").arg(xml.name());
            }
        }
        for (const QXmlStreamAttribute& attribute : xml.attributes()) {
            if (attribute.name().startsWith(u"font") ||
                (attribute.name() == u"style" && attribute.value().contains(u"font"))) {
                return QStringLiteral("the attribute %1").arg(attribute.name());
            }
        }
    }
    return xml.hasError() ? QStringLiteral("unreadable SVG: ") + xml.errorString() : QString();
}

const QStringList& shapeElements() {
    static const QStringList names = {QStringLiteral("path"),    QStringLiteral("rect"),
                                      QStringLiteral("circle"),  QStringLiteral("ellipse"),
                                      QStringLiteral("polygon"), QStringLiteral("polyline"),
                                      QStringLiteral("line")};
    return names;
}

// The drawing's line work, each shape drawn with no fill (its own or its group's) as the box it
// covers in the picture. Letters drawn by hand are line work; the drawings' filled shapes are
// not letters.
std::vector<QRectF> lineWork(const QByteArray& svg) {
    // Every shape is given an id of its own, so that the renderer can say where it lies.
    static const QRegularExpression shape(
        QStringLiteral(R"re(<(path|rect|circle|ellipse|polygon|polyline|line)\b(?![^>]*\bid=))re"));
    QString text = QString::fromUtf8(svg);
    QStringList ids;
    qsizetype from = 0;
    for (QRegularExpressionMatch match; (match = shape.match(text, from)).hasMatch();) {
        const QString tagged =
            QStringLiteral("<%1 id=\"shape%2\"").arg(match.captured(1)).arg(ids.size());
        ids << QStringLiteral("shape%1").arg(ids.size());
        text.replace(match.capturedStart(), match.capturedLength(), tagged);
        from = match.capturedStart() + tagged.size();
    }

    std::vector<bool> unfilled;
    QXmlStreamReader xml(text);
    std::vector<bool> inherited{false};
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView fill = xml.attributes().value(QLatin1String("fill"));
            inherited.push_back(fill.isEmpty() ? inherited.back() : fill == u"none");
            if (shapeElements().contains(xml.name().toString()) &&
                !xml.attributes().hasAttribute(QLatin1String("id"))) {
                unfilled.push_back(inherited.back());
            } else if (shapeElements().contains(xml.name().toString())) {
                unfilled.push_back(
                    inherited.back() &&
                    xml.attributes().value(QLatin1String("id")).startsWith(u"shape"));
            }
        } else if (token == QXmlStreamReader::EndElement) {
            inherited.pop_back();
        }
    }

    QSvgRenderer renderer(text.toUtf8());
    std::vector<QRectF> boxes;
    for (qsizetype i = 0; i < ids.size() && std::size_t(i) < unfilled.size(); ++i) {
        if (unfilled[std::size_t(i)]) {
            boxes.push_back(renderer.boundsOnElement(ids[i]));
        }
    }
    return boxes;
}

// A box a letter could fill: at most a little wider than tall, at least a quarter as wide.
bool letterSized(const QRectF& box) {
    return box.height() > 0 && box.width() >= 0.25 * box.height() &&
           box.width() <= 1.3 * box.height();
}

// Whether `b` stands as the letter after `a` in a word: of one height, their tops level, to its
// right with no more than a letter's height between them.
bool nextLetter(const QRectF& a, const QRectF& b) {
    const double height = std::max(a.height(), b.height());
    const double gap = b.left() - a.right();
    return letterSized(a) && letterSized(b) && std::abs(a.height() - b.height()) <= 0.2 * height &&
           std::abs(a.top() - b.top()) <= 0.15 * height && gap >= 0 && gap <= height;
}

// Three pieces of line work that stand like the letters of a word. Empty if there are none. A
// pair is not enough: drawings are full of mirrored pairs (the wrinkles of a shell, eyebrows).
QString handLettering(const QByteArray& svg) {
    const std::vector<QRectF> boxes = lineWork(svg);
    for (const QRectF& first : boxes) {
        for (const QRectF& second : boxes) {
            if (!nextLetter(first, second)) {
                continue;
            }
            for (const QRectF& third : boxes) {
                if (nextLetter(second, third)) {
                    return QStringLiteral("line work in a row like letters, from %1,%2 to %3,%4")
                        .arg(first.left())
                        .arg(first.top())
                        .arg(third.right())
                        .arg(third.bottom());
                }
            }
        }
    }
    return {};
}

QString letteringIn(const QByteArray& svg) {
    const QString text = textIn(svg);
    return text.isEmpty() ? handLettering(svg) : text;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

TEST(CardDrawings, TextAndHandLetteringAreFound) {
    const std::pair<QByteArray, bool> cases[] = {
        {R"(<svg><rect width="4" height="4"/></svg>)", false},
        // The iodine bottle's label as it was.
        {R"(<svg><text x="64" y="93" font-size="22" fill="#c62828">ЙОД</text></svg>)", true},
        {R"(<svg><g><tspan>А</tspan></g></svg>)", true},
        {R"(<svg><g style="font-family: sans"><path d="M0 0 H4"/></g></svg>)", true},
        {R"(<svg><path d="M0 0 H4"></svg>)", true},
        // Three letters drawn as strokes, Г Л П, and the same strokes filled, or one far apart.
        {R"(<svg viewBox="0 0 100 50"><g fill="none" stroke="#fff" stroke-width="4">)"
         R"(<path d="M10 40 V10 H30"/><path d="M40 40 L50 10 L60 40"/>)"
         R"(<path d="M70 40 V10 H90 V40"/></g></svg>)",
         true},
        {R"(<svg viewBox="0 0 100 50"><g fill="#fff">)"
         R"(<path d="M10 40 V10 H30"/><path d="M40 40 L50 10 L60 40"/>)"
         R"(<path d="M70 40 V10 H90 V40"/></g></svg>)",
         false},
        {R"(<svg viewBox="0 0 200 50"><g fill="none" stroke="#fff" stroke-width="4">)"
         R"(<path d="M10 40 V10 H30"/><path d="M40 40 L50 10 L60 40"/>)"
         R"(<path d="M170 40 V10 H190 V40"/></g></svg>)",
         false},
        // A pair of eyebrows: line work side by side, but wider than any letter.
        {R"(<svg viewBox="0 0 40 20"><g fill="none" stroke="#000">)"
         R"(<path d="M2 10 Q8 6 14 10"/><path d="M20 10 Q26 6 32 10"/></g></svg>)",
         false},
    };
    for (const auto& [svg, lettered] : cases) {
        EXPECT_EQ(!letteringIn(svg).isEmpty(), lettered) << svg.toStdString();
    }
}

// The teacher's blackboard as it was, with А Б В written on it in chalk.
TEST(CardDrawings, LettersOnABlackboardAreFound) {
    EXPECT_FALSE(letteringIn(fileBytes(QStringLiteral(LEMBER_ASSETS_FIXTURES_DIR
                                                      "/blackboard-with-letters.svg")))
                     .isEmpty());
}

TEST(CardDrawings, NoDrawingCarriesLetters) {
    const QDir artwork(QStringLiteral(LEMBER_ASSETS_SOURCE_DIR) + "/artwork");
    const QStringList drawings = artwork.entryList({QStringLiteral("*.svg")}, QDir::Files);
    ASSERT_FALSE(drawings.isEmpty());
    for (const QString& name : drawings) {
        const QString lettering = letteringIn(fileBytes(artwork.filePath(name)));
        EXPECT_TRUE(lettering.isEmpty()) << name.toStdString() << ": " << lettering.toStdString();
    }
}

} // namespace
