#include "CardPictures.h"

#include "Artwork.h"
#include "CardLayout.h"
#include "Scenery.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <array>

namespace picturemaker {

namespace {

// An emoji sequence (UTF-8) or, when empty, the drawing artwork/<drawing>.svg.
struct Subject {
    const char* emoji;
    const char* drawing;
};

const std::array<Subject, lember::kLetterCount> kSubjects = {{
    {"\U0001F413", ""},                   // 1 rooster
    {"", "knife"},                        // 2 table knife
    {"\U0001F98A", ""},                   // 3 fox
    {"\U0001F45E", ""},                   // 4 shoe
    {"", "kettlebell"},                   // 5
    {"", "cradle"},                       // 6
    {"\U0001F62D", ""},                   // 7 crying face
    {"\U0001FA9E", ""},                   // 8 mirror
    {"", "walnut"},                       // 9
    {"\U0001F414", ""},                   // 10 hen
    {"\U0001F401", ""},                   // 11 mouse
    {"\U0001F9D1\u200D\U0001F3EB", ""},   // 12 teacher
    {"\U0001F384", ""},                   // 13 fir tree
    {"\U0001F333", ""},                   // 14 tree
    {"\U0001F989", ""},                   // 15 owl
    {"", "viburnum"},                     // 16
    {"\U0001F372", ""},                   // 17 pot of food
    {"", "iodine"},                       // 18
    {"\U0001FAD3", ""},                   // 19 flatbread
    {"", "gate"},                         // 20
    {"", "squirrel"},                     // 21
    {"", "path"},                         // 22
    {"\U0001FABF", ""},                   // 23 goose
    {"", "crow"},                         // 24
    {"\U0001FAA6", ""},                   // 25 headstone
    {"\U0001F350", ""},                   // 26 pear
    {"\u2702\uFE0F", ""},                 // 27 scissors
    {"\U0001F9E6", ""},                   // 28 socks
    {"\U0001F468", ""},                   // 29 man
    {"\U0001F411", ""},                   // 30 ewe
    {"\U0001F33D", ""},                   // 31 maize
    {"", "officer"},                      // 32
    {"\U0001FA9A", ""},                   // 33 saw
    {"\U0001F6CF\uFE0F", ""},             // 34 bed
    {"\U0001F339", ""},                   // 35 rose
    {"\u23F0", ""},                       // 36 alarm clock
    {"\u26BD", ""},                       // 37 ball
    {"\U0001F40F", ""},                   // 38 ram
    {"\U0001F3E0", ""},                   // 39 house
    {"", "rifle"},                        // 40
    {"", "hoe"},                          // 41
    {"\U0001F403", ""},                   // 42 water buffalo
    {"", "rolling-pin"},                  // 43
    {"\U0001F415", ""},                   // 44 dog
    {"\U0001F349", ""},                   // 45 watermelon
    {"\U0001F41C", ""},                   // 46 ant
    {"\U0001F994", ""},                   // 47 hedgehog
    {"\U0001FAB2", ""},                   // 48 beetle
    {"", "spinning-top"},                 // 49
    {"\U0001F40E", ""},                   // 50 horse
    {"\U0001F98C", ""},                   // 51 deer
    {"", "burka"},                        // 52
    {"\U0001F418", ""},                   // 53 elephant
    {"\U0001F4F7", ""},                   // 54 camera
    {"\u2709\uFE0F", ""},                 // 55 envelope
    {"", "excavator"},                    // 56
    {"\U0001F9D1\u200D\u2696\uFE0F", ""}, // 57 judge
    {"", "mud"},                          // 58
    {"\U0001F6F7", ""},                   // 59 sled
    {"\U0001F512", ""},                   // 60 padlock
}};

const Subject& SubjectOf(lember::LetterNumber n) {
    return kSubjects[static_cast<std::size_t>(n - 1)];
}

// The largest the subject is drawn, centred above its shadow.
constexpr QSize kSubjectBox(156, 138);

} // namespace

QString ArtworkSource(lember::LetterNumber n) {
    const Subject& subject = SubjectOf(n);
    if (*subject.drawing != '\0') {
        return QStringLiteral("drawing assets/artwork/%1.svg")
            .arg(QString::fromUtf8(subject.drawing));
    }
    QStringList points;
    for (char32_t point : QString::fromUtf8(subject.emoji).toUcs4()) {
        points << QStringLiteral("U+%1").arg(uint(point), 4, 16, QLatin1Char('0')).toUpper();
    }
    return QStringLiteral("Noto Color Emoji ") + points.join(QLatin1Char(' '));
}

QImage CardPicture(lember::LetterNumber n, const QImage& topPicture, const QString& artworkDir) {
    const lember::LetterCard* card = lember::FindCard(n);
    if (card == nullptr) {
        return {};
    }
    const Subject& subject = SubjectOf(n);
    const QImage art =
        *subject.drawing != '\0'
            ? RenderSvg(artworkDir + QLatin1Char('/') + QString::fromUtf8(subject.drawing) + ".svg",
                        kSubjectBox)
            : RenderEmoji(QString::fromUtf8(subject.emoji), kSubjectBox);
    if (art.isNull()) {
        return {};
    }

    // The picture begins with the part of the top picture it covers, so the card reads as one
    // page of the book rather than a pasted rectangle.
    const QPoint onTop(card->panel.x + card->pictureBox.x,
                       card->panel.y + card->pictureBox.y - kTopPictureWindowY);
    const QSize size(card->pictureSize.width, card->pictureSize.height);
    QImage picture = topPicture.copy(QRect(onTop, size)).convertToFormat(QImage::Format_RGB32);

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    const QRectF page = QRectF(0, 0, 240, 180).adjusted(5, 5, -5, -5);
    painter.setPen(QPen(QColor(214, 200, 176, 150), 1.5));
    painter.setBrush(QColor(255, 253, 246, 190));
    painter.drawRoundedRect(page, 22, 22);

    const double ground = 160;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 128, 100, 46));
    painter.drawEllipse(QPointF(120, ground), art.width() * 0.42, 7);

    const QPointF topLeft(120 - art.width() / 2.0, ground + 2 - art.height());
    painter.drawImage(topLeft, art);
    painter.end();
    return picture;
}

} // namespace picturemaker
