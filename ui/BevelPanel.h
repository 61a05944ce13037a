#pragma once

#include "content/WindowLayout.h"

#include <QPoint>
#include <QWidget>

namespace lember {

// A panel that draws only its bevels, so that with the desktop's visual theme the window's
// background (the top picture included) shows through it. Child positions count from the client
// area, which starts inside the client edge.
class BevelPanel final : public QWidget {
public:
    BevelPanel(const PanelLook& look, QWidget* parent);

    // Where a child designed at `designed` inside the client area stands on the panel, at the
    // designed size.
    QPoint clientPoint(QPoint designed) const;

    // The scale of the window's drawing: the bevels and the client edge are drawn that many times
    // as wide, rounded to whole pixels, so they stay crisp.
    void setScale(double factor);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A designed line width at the current scale: never below one pixel.
    int scaledWidth(int designed) const;

    PanelLook look_;
    double scale_ = 1.0;
};

} // namespace lember
