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

    // Where a child designed at `designed` inside the client area stands on the panel.
    QPoint clientPoint(QPoint designed) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PanelLook look_;
};

} // namespace lember
