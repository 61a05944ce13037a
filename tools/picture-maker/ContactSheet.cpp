/*
 * Assembles a preview sheet of every card. renderCard rebuilds one card panel from the piece of
 * the top picture behind it. It adds a bevel, the word and letter texts, the card picture clipped
 * to its box and then the extra texts, so the extras lie above the picture. contactSheet places
 * the rendered cards ten to a row at half size and labels each with its letter number.
 */
#include "tools/picture-maker/ContactSheet.h"

#include "content/CardLayout.h"
#include "tools/picture-maker/Scenery.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace picturemaker {

namespace {

// Ten cards per row, each drawn at half size.
constexpr int kColumns = 10;
constexpr double kScale = 0.5;

QColor colourOf(lember::TextColour colour) {
    const lember::Rgb rgb = lember::colourValue(colour);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// CardText positions give the top of the text, but drawText takes a baseline, so the font's ascent
// is added.
void drawCardText(QPainter& painter, const lember::CardText& text) {
    // Liberation Serif is the font the window shows for "Times New Roman".
    QFont font(QStringLiteral("Liberation Serif"));
    font.setBold(true);
    font.setPixelSize(text.pixelHeight);
    font.setHintingPreference(QFont::PreferFullHinting);
    painter.setFont(font);
    painter.setPen(colourOf(text.colour));
    const QFontMetrics metrics(font);
    painter.drawText(QPoint(text.position.x, text.position.y + metrics.ascent()),
                     QString::fromUtf8(text.text.data(), qsizetype(text.text.size())));
}

} // namespace

QImage renderCard(int letter, const QImage& topPicture, const QImage& picture) {
    const lember::LetterCard* card = lember::findCard(letter);
    const QRect panel(card->panel.x, card->panel.y, card->panel.width, card->panel.height);
    // The panel's window coordinates are shifted up by kTopPictureWindowY to find the same area
    // inside the top picture.
    QImage image = topPicture.copy(panel.translated(0, -kTopPictureWindowY));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // A raised bevel one pixel wide.
    painter.setPen(QColor(255, 255, 255));
    // The top and left edges are white and the bottom and right grey, which makes the panel look
    // raised.
    painter.drawLine(0, 0, panel.width() - 1, 0);
    painter.drawLine(0, 0, 0, panel.height() - 1);
    painter.setPen(QColor(160, 160, 160));
    painter.drawLine(panel.width() - 1, 0, panel.width() - 1, panel.height() - 1);
    painter.drawLine(0, panel.height() - 1, panel.width() - 1, panel.height() - 1);

    drawCardText(painter, card->word);
    drawCardText(painter, card->letter);
    const QRect box(card->pictureBox.x, card->pictureBox.y, card->pictureBox.width,
                    card->pictureBox.height);
    // The clip stops a picture larger than its box from spilling over the card's texts.
    painter.setClipRect(box);
    painter.drawImage(box.topLeft(), picture);
    painter.setClipping(false);
    for (const lember::CardText& extra : card->extras) {
        drawCardText(painter, extra);
    }
    return image;
}

QImage contactSheet(const QImage& topPicture, const std::vector<QImage>& pictures) {
    const QSize cell(lember::kCardArea.width, lember::kCardArea.height);
    // A ceiling division: 60 letters give 6 rows, while 61 would give 7.
    const int rows = (lember::kLetterCount + kColumns - 1) / kColumns;
    // The sheet is sized in final pixels, but the painter's scale halves everything drawn after
    // it, so cells are placed in full card units.
    QImage sheet(int(cell.width() * kColumns * kScale), int(cell.height() * rows * kScale),
                 QImage::Format_RGB32);
    sheet.fill(QColor(240, 240, 240));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(kScale, kScale);
    for (int n = 1; n <= lember::kLetterCount; ++n) {
        const QPoint cellAt(((n - 1) % kColumns) * cell.width(),
                            ((n - 1) / kColumns) * cell.height());
        // `pictures` is read in letter order, so entry n - 1 is the picture for letter n.
        painter.drawImage(cellAt, renderCard(n, topPicture, pictures[std::size_t(n - 1)]));
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(22);
        painter.setFont(font);
        painter.setPen(QColor(120, 120, 120));
        // The label sits at (8, 28) in card units with a 22 px font, which is 11 px on the
        // half-size sheet.
        painter.drawText(cellAt + QPoint(8, 28), QString::number(n));
    }
    return sheet;
}

} // namespace picturemaker
