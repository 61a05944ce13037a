#pragma once

#include <QPoint>
#include <QWidget>

namespace lember {

enum class Bevel { None, Raised, Lowered };

struct PanelLook {
    Bevel outer = Bevel::Raised;
    Bevel inner = Bevel::None;
    int bevelWidth = 1;
    int borderWidth = 0;     // the gap between the outer and the inner bevel
    bool clientEdge = false; // a sunken two-pixel edge around everything, outside the client area
    bool filled = false;     // false: the parent's background shows through inside the bevels
};

// A panel that draws only its bevels, so that with the desktop's visual theme the window's
// background (the top picture included) shows through it. Child positions count from the client
// area, which starts inside the client edge.
class BevelPanel final : public QWidget {
public:
    BevelPanel(const PanelLook& look, QWidget* parent);

    // Where a child designed at `designed` inside the client area stands on the panel.
    QPoint clientPoint(QPoint designed) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PanelLook look_;
};

} // namespace lember
