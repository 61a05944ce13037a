#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

namespace lember {

// A picture drawn from the box's top-left corner at its own size and clipped to the box, all
// scaled by the box's current size over its designed size. Each picture also exists at twice its
// size ("card01@2x.jpg" next to "card01.jpg"): whenever the picture covers more device pixels
// than its own (a device pixel ratio above 1, or a box grown past its designed size), the box
// draws from that one, so it keeps its detail instead of being stretched. The picture is decoded
// when the box is first painted, so hidden cards cost nothing at start. The scaled copy last drawn
// is kept, but the double-size picture only while the box needs it: back at its designed size the
// box lets it go, and a return to the same larger size draws from the copy. A resource that cannot
// be read shows nothing; a missing double-size one leaves the box drawing its 1x picture. A picture
// that also comes as a pixel picture (PixelPicture.h: "top.pixels" beside "top.jpg") is drawn
// from that, straight from the resource.
class PictureBox final : public QWidget {
public:
    PictureBox(QString resourcePath, QSize designedSize, QWidget* parent);

    // True once a picture has been read and decoded; false before the first paint and for a
    // resource that could not be read.
    bool isDecoded() const { return !picture_.isNull(); }
    // The picture the box holds to draw from: the 1x one, or the double-size one with a device
    // pixel ratio of 2 while the box draws from that.
    const QImage& picture() const { return picture_; }

    // How many device pixels one pixel of the 1x picture covers as the box is now: the box's size
    // over its designed size (the smaller of the two ways), times the device pixel ratio.
    double effectiveScale() const;
    // The size of box the kept scaled copy of the picture was made for; empty while none is kept.
    QSize scaledCopySize() const { return scaled_.isNull() ? QSize() : scaledFor_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Makes picture_ the picture for `scale` (1 or 2), decoding it unless it is held already.
    void holdPicture(int scale);

    QString resourcePath_;
    QSize designedSize_;
    QImage picture_;
    int loadedScale_ = 0; // 1 or 2 once a load was tried, 0 before
    // The 1x picture while the double one is held, kept for when the box switches back.
    QImage setAside_;
    // The picture as last drawn into a box of another size than the designed one, from the
    // source for scaledFromScale_.
    QImage scaled_;
    QSize scaledFor_;
    qreal scaledRatio_ = 0;
    int scaledFromScale_ = 0;
};

} // namespace lember
