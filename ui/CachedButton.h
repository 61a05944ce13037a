#pragma once

#include <QFont>
#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QStyle>
#include <QTransform>
#include <array>

class QStyleOptionButton;

namespace lember {

// A push button that keeps its drawing and repaints from it while its look stays the same. A
// button's paint lays out and shapes its caption again each time, which for the window's 60
// letter buttons adds up to milliseconds on a fullscreen window. The style draws the button once,
// as a plain button is drawn, onto a transparent picture at the paint's own device place
// (KeptDrawing.h), which is then copied over what lies below. The style's own bevel is such a
// picture already and the caption lands on the bevel's opaque face, so the pixels are the same.
// Where the style draws the bevel straight onto the window instead (a scaled painter, as on a
// screen of pixel ratio 2), and for a button with an icon or a menu, it is drawn as a plain one.
//
// The drawings for the last two looks (the style's state, caption, size, palette, font, place on
// the device) are kept, so that switching the window between two sizes, and back, draws nothing
// anew. Kept drawings are made only while setKeepsDrawings(true) is in force; the window asks
// for them when it is scaled, as at its designed size a paint is cheap and the start needs no
// more memory.
class CachedButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    // Whether the button's last paint was copied from a drawing it keeps.
    bool drewFromCache() const { return drewFromCache_; }
    void setKeepsDrawings(bool keeps) { keepsDrawings_ = keeps; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The style option the button is drawn from: the push button's own.
    virtual void initPaintOption(QStyleOptionButton* option) const { initStyleOption(option); }

private:
    struct Drawing {
        QStyle::State state;
        QString text;
        QSize size;
        QPalette palette;
        QFont font;
        QTransform device;
        QImage image;
    };

    bool cacheable() const;
    bool matches(const Drawing& drawing, const QStyleOptionButton& option,
                 const QTransform& device) const;
    QImage render(const QStyleOptionButton& option, const QTransform& device) const;

    // The most recent first.
    std::array<Drawing, 2> drawings_;
    bool drewFromCache_ = false;
    bool keepsDrawings_ = false;
};

} // namespace lember
