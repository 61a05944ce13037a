/*
 * Builds each letter's card picture from a fixed table that gives, per letter, an emoji or a
 * drawing name, an English description and a scene flag. cardPicture renders the artwork first: a
 * scene fills the whole page, while a drawing or emoji is fitted into the subject box. It then
 * copies the piece of the top picture that the picture box covers and paints a translucent rounded
 * page on it. On that page goes either the scene, clipped to the page, or a shadow ellipse with
 * the subject standing on it. shows and artworkSource read the same table for text.
 */
#include "tools/picture-maker/CardPictures.h"

#include "content/CardLayout.h"
#include "tools/picture-maker/Artwork.h"
#include "tools/picture-maker/Scenery.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <array>

namespace picturemaker {

namespace {

// An emoji sequence (UTF-8) of the Noto artwork or, when empty, the drawing artwork/<drawing>.svg;
// and what the picture shows. A scene (a drawing that is a landscape rather than a thing) covers
// the whole page instead of standing on its shadow.
struct Subject {
    // The code points in UTF-8; empty when the entry uses a drawing.
    const char* emoji;
    // The file name without ".svg"; a non-empty name takes precedence over the emoji in every
    // function below.
    const char* drawing;
    const char* shows;
    bool scene = false;
};

// Entries follow letter order, so entry i belongs to letter i + 1.
const std::array<Subject, lember::kLetterCount> kSubjects = {{
    {"\U0001F413", "", "rooster"},
    {"", "knife", "table knife"},
    {"\U0001F98A", "", "fox"},
    {"\U0001F45E", "", "shoe"},
    {"", "kettlebell", "black kettlebell"},
    {"", "cradle", "wooden rocking cradle with a baby"},
    {"\U0001F62D", "", "crying face"},
    {"\U0001FA9E", "", "mirror"},
    {"", "walnut", "walnut, whole and opened"},
    {"", "hen", "hen on its nest"},
    {"\U0001F401", "", "mouse"},
    {"", "teacher", "teacher pointing at a chalk house and sun on a blackboard"},
    {"\U0001F384", "", "fir tree"},
    {"\U0001F333", "", "tree"},
    {"\U0001F989", "", "owl"},
    {"", "viburnum", "broad bunch of small viburnum berries between three-lobed leaves"},
    {"", "meal", "meal on a plate between a fork and a spoon"},
    {"", "iodine", "brown iodine bottle with a red cross on its label"},
    {"", "flatbread", "golden maize flatbread with a piece broken off, an ear of maize in front"},
    {"", "gate", "wooden double gate in a fence"},
    {"", "squirrel", "red squirrel with a nut"},
    {"", "path", "footpath winding across a meadow", true},
    {"\U0001FABF", "", "goose"},
    {"", "crow", "hooded crow"},
    {"", "graveyard", "three headstones inside a low fence"},
    {"\U0001F350", "", "pear"},
    {"\u2702\uFE0F", "", "scissors"},
    {"\U0001F9E6", "", "socks"},
    {"", "man", "grown man with a moustache, standing"},
    {"\U0001F411", "", "ewe"},
    {"\U0001F33D", "", "maize"},
    {"", "officer", "officer standing in uniform and peaked cap"},
    {"\U0001FA9A", "", "saw"},
    {"\U0001F6CF\uFE0F", "", "bed"},
    {"\U0001F339", "", "rose"},
    {"\u23F0", "", "alarm clock"},
    {"\u26BD", "", "ball"},
    {"\U0001F40F", "", "ram"},
    {"\U0001F3E0", "", "house"},
    {"", "rifle", "hunting rifle"},
    {"", "hoe", "garden hoe, its broad blade facing the viewer"},
    {"\U0001F403", "", "water buffalo"},
    {"", "rolling-pin", "rolling pin on dough"},
    {"\U0001F415", "", "dog"},
    {"\U0001F349", "", "watermelon"},
    {"\U0001F41C", "", "ant"},
    {"\U0001F994", "", "hedgehog"},
    {"\U0001FAB2", "", "beetle"},
    {"", "spinning-top", "spinning top"},
    {"\U0001F40E", "", "horse"},
    {"\U0001F98C", "", "deer"},
    {"", "burka", "man standing in a wide-shouldered felt burka and a fur hat"},
    {"\U0001F418", "", "elephant"},
    {"", "lens", "camera lens on its own, its glass facing the viewer"},
    {"\u2709\uFE0F", "", "envelope"},
    {"", "excavator", "tracked excavator"},
    {"", "lawyer", "lawyer in a suit and tie holding the scales of justice and a briefcase"},
    {"", "mud", "mud puddle with boot prints"},
    {"\U0001F6F7", "", "sled"},
    {"\U0001F512", "", "padlock"},
}};

// Expects n from 1 to kLetterCount, since letters are numbered from 1.
const Subject& subjectOf(lember::LetterNumber n) {
    return kSubjects[static_cast<std::size_t>(n - 1)];
}

// The largest the subject is drawn, centred above its shadow.
constexpr QSize kSubjectBox(156, 138);

// The soft page every picture is drawn on, inside the picture's 240 x 180.
constexpr QRectF kPage(5, 5, 230, 170);
// The corner radius in 1x units, multiplied by the scale like every other measure.
constexpr double kPageRadius = 22;

} // namespace

QString shows(lember::LetterNumber n) {
    return QString::fromUtf8(subjectOf(n).shows);
}

QString artworkSource(lember::LetterNumber n) {
    const Subject& subject = subjectOf(n);
    if (*subject.drawing != '\0') {
        return QStringLiteral("drawing assets/artwork/%1.svg")
            .arg(QString::fromUtf8(subject.drawing));
    }
    QStringList points;
    for (char32_t point : QString::fromUtf8(subject.emoji).toUcs4()) {
        points << QStringLiteral("U+%1").arg(uint(point), 4, 16, QLatin1Char('0')).toUpper();
    }
    return QStringLiteral("Noto emoji ") + points.join(QLatin1Char(' '));
}

QImage cardPicture(lember::LetterNumber n, const QImage& topPicture, const EmojiArtwork& emoji,
                   const QString& artworkDir, int scale) {
    // A letter without a card gives a null picture before any artwork is read.
    const lember::LetterCard* card = lember::findCard(n);
    if (card == nullptr) {
        return {};
    }
    const Subject& subject = subjectOf(n);
    const QString drawing =
        artworkDir + QLatin1Char('/') + QString::fromUtf8(subject.drawing) + QStringLiteral(".svg");
    // A scene is rendered to the exact page size (230 x 170 times the scale); a drawing or emoji
    // is fitted into the subject box. A missing emoji gives an empty document and therefore a null
    // image.
    const QImage art =
        subject.scene ? renderSvgCanvas(drawing, kPage.size().toSize() * scale)
        : *subject.drawing != '\0'
            ? renderSvg(drawing, kSubjectBox * scale)
            : renderSvgDocument(emoji.svg(QString::fromUtf8(subject.emoji)), kSubjectBox * scale);
    if (art.isNull()) {
        return {};
    }

    // The picture begins with the part of the top picture it covers, so the card reads as one
    // page of the book rather than a pasted rectangle.
    const QPoint onTop(card->panel.x + card->pictureBox.x,
                       card->panel.y + card->pictureBox.y - kTopPictureWindowY);
    // The top picture's coordinates are the window's shifted up by kTopPictureWindowY, so onTop is
    // where the picture box falls inside it; both are multiplied by the scale because the top
    // picture is drawn at the same scale.
    const QSize size(card->pictureSize.width, card->pictureSize.height);
    // Converting to RGB32 keeps the base opaque, whatever alpha the top picture holds.
    QImage picture =
        topPicture.copy(QRect(onTop * scale, size * scale)).convertToFormat(QImage::Format_RGB32);

    // Everything is placed in the 1x picture's units and multiplied out, rather than drawn through
    // a scaled painter, so the 1x picture is drawn exactly as it always was.
    const QRectF page(kPage.topLeft() * scale, kPage.size() * scale);
    const double radius = kPageRadius * scale;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    // A pale border with a cream fill at alpha 190 lets the sky behind show faintly through the
    // page.
    painter.setPen(QPen(QColor(214, 200, 176, 150), 1.5 * scale));
    painter.setBrush(QColor(255, 253, 246, 190));
    painter.drawRoundedRect(page, radius, radius);

    // The clip keeps the scene's corners round; the border is then redrawn without a brush so its
    // edge lies on top of the scene.
    if (subject.scene) {
        QPainterPath clip;
        clip.addRoundedRect(page, radius, radius);
        painter.setClipPath(clip);
        painter.drawImage(page.topLeft(), art);
        painter.setClipping(false);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(page, radius, radius);
        painter.end();
        return picture;
    }

    // The ground line sits at y 160 and the centre at x 120, half of the 240 px width, both in 1x
    // units.
    const double ground = 160.0 * scale;
    const double middle = 120.0 * scale;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 128, 100, 46));
    // The shadow's horizontal radius is 0.42 of the art's width and its vertical radius is 7 px,
    // so wider subjects get wider shadows.
    painter.drawEllipse(QPointF(middle, ground), art.width() * 0.42, 7.0 * scale);

    // The art's bottom sits 2 px below the ground line, overlapping its shadow: at scale 1, art of
    // 156 x 100 goes at (42, 62).
    const QPointF topLeft(middle - art.width() / 2.0, ground + 2 * scale - art.height());
    painter.drawImage(topLeft, art);
    painter.end();
    return picture;
}

} // namespace picturemaker
