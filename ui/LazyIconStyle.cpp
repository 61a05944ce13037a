#include "ui/LazyIconStyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace lember {

namespace {

// Stands for one of the base style's icons and asks the style for it on the first call that needs
// its pixels. The icons it stands for are never null, so it says so without asking.
class LazyIconEngine final : public QIconEngine {
public:
    LazyIconEngine(const QStyle* style, QStyle::StandardPixmap which, const QWidget* widget)
        : style_(style), which_(which), widget_(widget) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        real().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return real().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return real().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return real().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return real().availableSizes(mode, state);
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("LazyIconEngine"); }
    QIconEngine* clone() const override {
        auto* copy = new LazyIconEngine(style_.data(), which_, widget_.data());
        copy->real_ = real_;
        return copy;
    }

private:
    const QIcon& real() {
        if (!real_) {
            // The style or the widget may be gone by now; the icon does not depend on the widget.
            real_ = style_ ? style_->standardIcon(which_, nullptr, widget_.data()) : QIcon();
        }
        return *real_;
    }

    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    QPointer<const QWidget> widget_;
    std::optional<QIcon> real_;
};

} // namespace

QIcon LazyIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                  const QWidget* widget) const {
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
        return QIcon(new LazyIconEngine(baseStyle(), icon, widget));
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

} // namespace lember
