#include "tools/picture-maker/Scenery.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRadialGradient>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace picturemaker {

namespace {

QImage blankScenery(int scale) {
    QImage canvas(kSceneryWidth * scale, kSceneryHeight * scale, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    return canvas;
}

// The whole picture in the drawing's own units, whatever the scale it is drawn at.
constexpr QRect kSceneryRect(0, 0, kSceneryWidth, kSceneryHeight);

// A fixed sequence of pseudo-random numbers, so the pictures come out the same on every run.
class Sequence {
public:
    explicit Sequence(unsigned seed) : state_(seed) {}
    // A number in [low, high).
    double between(double low, double high) {
        state_ = state_ * 1664525u + 1013904223u;
        return low + (high - low) * (state_ >> 8) / double(1u << 24);
    }

private:
    unsigned state_;
};

void cloud(QPainter& painter, QPointF centre, double scale) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawEllipse(centre + QPointF(-34, 4) * scale, 26 * scale, 15 * scale);
    painter.drawEllipse(centre + QPointF(-8, -6) * scale, 28 * scale, 22 * scale);
    painter.drawEllipse(centre + QPointF(24, 0) * scale, 30 * scale, 18 * scale);
    painter.drawEllipse(centre + QPointF(50, 7) * scale, 20 * scale, 12 * scale);
    painter.drawRoundedRect(QRectF(centre + QPointF(-56, 4) * scale, QSizeF(124, 16) * scale),
                            8 * scale, 8 * scale);
}

// A hill line: a smooth curve through the given heights, spread evenly across the width, filled
// down to the bottom of the picture.
QPainterPath hills(std::initializer_list<double> heights) {
    QPainterPath path;
    const double step = double(kSceneryWidth) / (heights.size() - 1);
    double x = 0;
    QPointF previous;
    bool first = true;
    for (double height : heights) {
        const QPointF point(x, height);
        if (first) {
            path.moveTo(point);
            first = false;
        } else {
            const double middle = (previous.x() + point.x()) / 2;
            path.cubicTo(QPointF(middle, previous.y()), QPointF(middle, point.y()), point);
        }
        previous = point;
        x += step;
    }
    path.lineTo(kSceneryWidth, kSceneryHeight + 1);
    path.lineTo(0, kSceneryHeight + 1);
    path.closeSubpath();
    return path;
}

void littleTree(QPainter& painter, QPointF foot, double height) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(205, 178, 148));
    painter.drawRoundedRect(
        QRectF(foot.x() - height * 0.06, foot.y() - height * 0.45, height * 0.12, height * 0.45), 1,
        1);
    painter.setBrush(QColor(184, 216, 160));
    painter.drawEllipse(QPointF(foot.x(), foot.y() - height * 0.62), height * 0.3, height * 0.38);
}

// A small white house with a red roof, standing on `foot` (the middle of its base).
void littleHouse(QPainter& painter, QPointF foot, double width) {
    painter.setPen(Qt::NoPen);
    const double wall = width * 0.7;
    painter.setBrush(QColor(255, 250, 240));
    painter.drawRect(QRectF(foot.x() - width / 2, foot.y() - wall, width, wall + 2));
    painter.setBrush(QColor(226, 120, 104));
    painter.drawPolygon(QPolygonF({QPointF(foot.x() - width * 0.62, foot.y() - wall + 1),
                                   QPointF(foot.x(), foot.y() - wall - width * 0.5),
                                   QPointF(foot.x() + width * 0.62, foot.y() - wall + 1)}));
    painter.setBrush(QColor(176, 128, 92));
    painter.drawRect(
        QRectF(foot.x() - width * 0.12, foot.y() - wall * 0.55, width * 0.24, wall * 0.55 + 2));
}

void flower(QPainter& painter, QPointF centre, double radius, QColor petals) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(petals);
    for (int i = 0; i < 5; ++i) {
        const double angle = i * 2 * M_PI / 5;
        painter.drawEllipse(centre + QPointF(std::cos(angle), std::sin(angle)) * radius * 0.9,
                            radius * 0.65, radius * 0.65);
    }
    painter.setBrush(QColor(250, 205, 90));
    painter.drawEllipse(centre, radius * 0.5, radius * 0.5);
}

void grassTuft(QPainter& painter, QPointF foot, double height, QColor colour) {
    painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    for (double lean : {-0.45, -0.1, 0.3}) {
        QPainterPath blade(foot);
        blade.quadTo(foot + QPointF(lean * height * 0.3, -height * 0.6),
                     foot + QPointF(lean * height, -height));
        painter.drawPath(blade);
    }
}

} // namespace

QImage topPicture(int scale) {
    QImage canvas = blankScenery(scale);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);

    // Sky: pale blue at the top fading to warm paper white where the texts stand.
    QLinearGradient sky(0, 0, 0, kSceneryHeight);
    sky.setColorAt(0.0, QColor(222, 239, 250));
    sky.setColorAt(0.45, QColor(244, 249, 250));
    sky.setColorAt(1.0, QColor(255, 253, 245));
    painter.fillRect(kSceneryRect, sky);

    // A soft sun in the top-left corner, above the title.
    QRadialGradient glow(QPointF(30, 8), 90);
    glow.setColorAt(0.0, QColor(255, 244, 200, 255));
    glow.setColorAt(0.4, QColor(255, 246, 214, 160));
    glow.setColorAt(1.0, QColor(255, 250, 235, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(30, 8), 90, 90);
    painter.setBrush(QColor(255, 232, 160));
    painter.drawEllipse(QPointF(30, 8), 34, 34);

    cloud(painter, QPointF(250, 26), 0.8);
    cloud(painter, QPointF(520, 40), 0.9);
    cloud(painter, QPointF(730, 20), 0.7);
    cloud(painter, QPointF(610, 250), 0.6);

    // Far hills behind the cards, very pale: the cards' words and letters stand on them.
    painter.setBrush(QColor(245, 251, 240));
    painter.drawPath(hills({300, 290, 300, 312, 318, 314, 322, 316, 310}));

    // A green hill with a village on the left, between the title and the score. It slopes down
    // before the red error count, which needs the palest ground behind it.
    QPainterPath hill(QPointF(0, 226));
    hill.cubicTo(QPointF(40, 214), QPointF(110, 212), QPointF(170, 236));
    hill.cubicTo(QPointF(230, 260), QPointF(270, 310), QPointF(340, 334));
    hill.cubicTo(QPointF(370, 342), QPointF(400, 346), QPointF(430, 350));
    hill.lineTo(430, kSceneryHeight + 1);
    hill.lineTo(0, kSceneryHeight + 1);
    hill.closeSubpath();
    painter.setBrush(QColor(212, 234, 192));
    painter.drawPath(hill);
    littleTree(painter, QPointF(22, 226), 30);
    littleTree(painter, QPointF(44, 222), 40);
    littleHouse(painter, QPointF(88, 221), 24);
    littleTree(painter, QPointF(128, 224), 28);
    littleHouse(painter, QPointF(156, 234), 18);
    littleTree(painter, QPointF(776, 334), 30);

    // Near hills along the bottom edge, meeting the meadow of the bottom picture.
    painter.setBrush(QColor(214, 235, 196));
    painter.drawPath(hills({336, 332, 338, 334, 340, 333, 336, 331, 337}));
    return canvas;
}

QImage bottomPicture(int scale) {
    QImage canvas = blankScenery(scale);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);

    QLinearGradient meadow(0, 0, 0, kSceneryHeight);
    meadow.setColorAt(0.0, QColor(214, 235, 196));
    meadow.setColorAt(0.55, QColor(196, 226, 170));
    meadow.setColorAt(1.0, QColor(180, 214, 150));
    painter.fillRect(kSceneryRect, meadow);

    Sequence random(1913);
    for (int i = 0; i < 260; ++i) {
        const QPointF foot(random.between(0, kSceneryWidth), random.between(6, kSceneryHeight));
        grassTuft(painter, foot, random.between(5, 10), QColor(150, 196, 120, 200));
    }
    const QColor petals[] = {QColor(255, 255, 255), QColor(255, 214, 226), QColor(214, 206, 255),
                             QColor(255, 240, 190)};
    for (int i = 0; i < 140; ++i) {
        const QPointF centre(random.between(0, kSceneryWidth), random.between(4, kSceneryHeight));
        flower(painter, centre, random.between(1.8, 3.2), petals[i % 4]);
    }
    return canvas;
}

} // namespace picturemaker
