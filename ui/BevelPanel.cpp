#include "ui/BevelPanel.h"

#include <QPainter>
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

} // namespace

BevelPanel::BevelPanel(const PanelLook& look, QWidget* parent) : QWidget(parent), look_(look) {}

QPoint BevelPanel::clientPoint(QPoint designed) const {
    const Point origin = clientOrigin(look_);
    return designed + QPoint(origin.x, origin.y);
}

void BevelPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect area = rect();
    if (look_.filled) {
        painter.fillRect(area, palette().button());
    }
    if (look_.clientEdge) {
        qDrawWinPanel(&painter, area, palette(), true);
        area.adjust(kClientEdgeWidth, kClientEdgeWidth, -kClientEdgeWidth, -kClientEdgeWidth);
    }
    drawBevel(painter, area, palette(), look_.outer, look_.bevelWidth);
    area.adjust(look_.borderWidth, look_.borderWidth, -look_.borderWidth, -look_.borderWidth);
    drawBevel(painter, area, palette(), look_.inner, look_.bevelWidth);
}

} // namespace lember
