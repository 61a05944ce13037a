#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace lember {

// A picture drawn at its own size from the box's top-left corner and clipped to the box. The
// picture is decoded when the box is first painted, so hidden cards cost nothing at start. A
// resource that cannot be read shows nothing.
class PictureBox final : public QWidget {
public:
    PictureBox(QString resourcePath, QWidget* parent);

    // True once the picture has been read and decoded; false before its first paint and for a
    // resource that could not be read.
    bool isDecoded() const { return !picture_.isNull(); }
    const QPixmap& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString resourcePath_;
    QPixmap picture_;
    bool loadTried_ = false;
};

} // namespace lember
