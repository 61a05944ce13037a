/*
 * Turns a take's samples into one lowest-and-highest pair per pixel column, then paints each pair
 * as a vertical stroke about the middle line, with the level text at top right. setSamples stores
 * the samples and builds the columns. resizeEvent builds them again because their count follows
 * the width. paintEvent only reads them.
 */
#include "ui/TakeWaveform.h"

#include <QPainter>
#include <algorithm>

namespace lember {

TakeWaveform::TakeWaveform(QWidget* parent) : QWidget(parent) {
    setMinimumSize(200, 60);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TakeWaveform::setSamples(const std::vector<float>& samples, const QString& level) {
    samples_ = samples;
    level_ = level;
    summarise();
    update();
}

void TakeWaveform::clear() {
    setSamples({}, {});
}

void TakeWaveform::resizeEvent(QResizeEvent* event) {
    summarise();
    QWidget::resizeEvent(event);
}

void TakeWaveform::summarise() {
    columns_.clear();
    const auto width = static_cast<std::size_t>(std::max(1, this->width()));
    if (samples_.empty()) {
        return;
    }
    // With fewer samples than pixels, each sample gets its own column; for example, 100 samples at
    // width 400 give 100 columns spread across the widget.
    const std::size_t count = std::min(width, samples_.size());
    columns_.reserve(count);
    for (std::size_t column = 0; column < count; ++column) {
        const std::size_t from = column * samples_.size() / count;
        // Each column covers at least one sample, so minmax_element never gets an empty range;
        // with 1000 samples in 400 columns, column 0 covers samples 0–1 and column 1 covers 2–4.
        const std::size_t to = std::max(from + 1, (column + 1) * samples_.size() / count);
        const auto [low, high] = std::minmax_element(samples_.begin() + static_cast<long>(from),
                                                     samples_.begin() + static_cast<long>(to));
        columns_.emplace_back(*low, *high);
    }
}

void TakeWaveform::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const double middle = height() / 2.0;
    painter.setPen(palette().mid().color());
    painter.drawLine(QPointF(0, middle), QPointF(width(), middle));
    painter.setPen(palette().highlight().color());
    // Keeps a 2-pixel margin, so a full-scale sample of ±1 stays inside the widget.
    const double scale = middle - 2;
    for (std::size_t column = 0; column < columns_.size(); ++column) {
        const auto [low, high] = columns_[column];
        const double x =
            static_cast<double>(column) * width() / static_cast<double>(columns_.size());
        // The high sample is subtracted from the middle because the y coordinate grows downward,
        // so louder positive values are drawn higher.
        painter.drawLine(QPointF(x, middle - high * scale), QPointF(x, middle - low * scale));
    }
    if (!level_.isEmpty()) {
        painter.setPen(palette().text().color());
        painter.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignRight | Qt::AlignTop, level_);
    }
}

} // namespace lember
