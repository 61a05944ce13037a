#include "ui/BevelPanel.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <qdrawutil.h>

namespace lember {

namespace {

void drawBevel(QPainter& painter, QRect& area, const QPalette& palette, Bevel bevel, int width) {
    if (bevel == Bevel::None || width <= 0) {
        return;
    }
    qDrawShadePanel(&painter, area, palette, bevel == Bevel::Lowered, width);
    area.adjust(width, width, -width, -width);
}

// The sunken client edge: two rings, each `width` pixels wide. The outer one is dark above and
// left and light below and right; the inner one is the shadow above and left and the midlight
// below and right. At one pixel per ring it is the toolkit's own sunken panel.
void drawClientEdge(QPainter& painter, QRect& area, const QPalette& palette, int width) {
    if (width == 1) {
        qDrawWinPanel(&painter, area, palette, true);
    } else {
        qDrawShadePanel(&painter, area, palette, true, width);
        QPalette inner = palette;
        inner.setColor(QPalette::Dark, palette.color(QPalette::Shadow));
        inner.setColor(QPalette::Light, palette.color(QPalette::Midlight));
        qDrawShadePanel(&painter, area.adjusted(width, width, -width, -width), inner, true, width);
    }
    const int edge = kClientEdgeWidth * width;
    area.adjust(edge, edge, -edge, -edge);
}

} // namespace

BevelPanel::BevelPanel(const PanelLook& look, QWidget* parent) : QWidget(parent), look_(look) {}

QPoint BevelPanel::clientPoint(QPoint designed) const {
    const Point origin = clientOrigin(look_);
    return designed + QPoint(origin.x, origin.y);
}

void BevelPanel::setScale(double factor) {
    if (factor != scale_) {
        scale_ = factor;
        update();
    }
}

int BevelPanel::scaledWidth(int designed) const {
    if (designed <= 0) {
        return 0;
    }
    return std::max(1, static_cast<int>(std::lround(designed * scale_)));
}

void BevelPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect area = rect();
    if (look_.filled) {
        painter.fillRect(area, palette().button());
    }
    if (look_.clientEdge) {
        drawClientEdge(painter, area, palette(), scaledWidth(1));
    }
    const int bevel = scaledWidth(look_.bevelWidth);
    const int border = scaledWidth(look_.borderWidth);
    drawBevel(painter, area, palette(), look_.outer, bevel);
    area.adjust(border, border, -border, -border);
    drawBevel(painter, area, palette(), look_.inner, bevel);
}

} // namespace lember
