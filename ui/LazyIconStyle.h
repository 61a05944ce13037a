#pragma once

#include <QProxyStyle>

namespace lember {

// A style, the application's by default, but with the menu bar's overflow button icons made when
// first drawn rather than when asked for. A menu bar asks for that icon as it is built, and the
// first icon read from a file has Qt probe every image plugin (loading the SVG, GIF, ICO and JPEG
// plugins and the libraries they need) before the window's first frame, for a button that only
// shows when the menus do not fit. Drawn, the icon is the base style's own; every other icon is
// too.
class LazyIconStyle final : public QProxyStyle {
public:
    // Over the style the application would use by default.
    LazyIconStyle() = default;
    // Over the style of that name (a QStyleFactory key).
    explicit LazyIconStyle(const QString& baseStyle) : QProxyStyle(baseStyle) {}

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace lember
