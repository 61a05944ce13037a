#pragma once

// The take as a picture: for each column of the widget the loudest and the softest sample of the
// stretch of sound it stands for, drawn as one vertical stroke about the middle line, with the
// level written in the corner. An empty widget shows the middle line alone.

#include <QString>
#include <QWidget>
#include <vector>

namespace lember {

class TakeWaveform final : public QWidget {
    Q_OBJECT

public:
    explicit TakeWaveform(QWidget* parent = nullptr);

    // Mono samples in [-1, 1]; the widget keeps only what it draws.
    void setSamples(const std::vector<float>& samples, const QString& level);
    void clear();
    // What it shows, for a test: the columns' extremes, in drawing order.
    const std::vector<std::pair<float, float>>& columns() const { return columns_; }
    const QString& level() const { return level_; }

    QSize sizeHint() const override { return {420, 90}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void summarise();

    std::vector<float> samples_;
    std::vector<std::pair<float, float>> columns_;
    QString level_;
};

} // namespace lember
