// Build tool: reads a picture in any format Qt reads and writes it as a pixel picture
// (PixelPicture.h), which the program draws with no decoding.
//
//   lember_picture_packer SOURCE TARGET

#include "assets/PixelPicture.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <cstdio>

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOURCE TARGET\n", argv[0]);
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    const QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    QFile target(QString::fromLocal8Bit(argv[2]));
    const QByteArray encoded = lember::encodePixelPicture(image);
    if (!target.open(QIODevice::WriteOnly) || target.write(encoded) != encoded.size()) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(target.errorString()));
        return 1;
    }
    return 0;
}
