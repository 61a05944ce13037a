#include "assets/PixelPicture.h"

#include <QResource>
#include <QtEndian>
#include <bit>
#include <cstdint>
#include <cstring>

namespace lember {

namespace {

constexpr char kMagic[8] = {'L', 'M', 'B', 'R', 'P', 'I', 'X', '1'};
constexpr qsizetype kHeaderBytes = 16;

// The pixels are the file's bytes as they are, which is QImage's RGB32 only on a little-endian
// machine; the program is built for no other.
static_assert(std::endian::native == std::endian::little);

} // namespace

QByteArray encodePixelPicture(const QImage& image) {
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    QByteArray encoded(kHeaderBytes, '\0');
    std::memcpy(encoded.data(), kMagic, sizeof kMagic);
    qToLittleEndian<quint32>(static_cast<quint32>(pixels.width()), encoded.data() + 8);
    qToLittleEndian<quint32>(static_cast<quint32>(pixels.height()), encoded.data() + 12);
    const qsizetype rowBytes = qsizetype(pixels.width()) * 4;
    encoded.reserve(kHeaderBytes + rowBytes * pixels.height());
    for (int y = 0; y < pixels.height(); ++y) {
        // RGB32 keeps 0xff in the unused byte, so a row is stored as it lies in memory.
        encoded.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), rowBytes);
    }
    return encoded;
}

QImage pixelPicture(const uchar* data, qsizetype size) {
    if (data == nullptr || size < kHeaderBytes || std::memcmp(data, kMagic, sizeof kMagic) != 0) {
        return {};
    }
    const quint32 width = qFromLittleEndian<quint32>(data + 8);
    const quint32 height = qFromLittleEndian<quint32>(data + 12);
    if (width < 1 || height < 1 || width > kMaxPixelPictureSide || height > kMaxPixelPictureSide ||
        size != kHeaderBytes + qsizetype(width) * qsizetype(height) * 4) {
        return {};
    }
    const uchar* pixels = data + kHeaderBytes;
    if (reinterpret_cast<std::uintptr_t>(pixels) % alignof(quint32) == 0) {
        return QImage(pixels, int(width), int(height), int(width) * 4, QImage::Format_RGB32);
    }
    // QImage needs its rows 32-bit aligned; a copy is.
    QImage copy(int(width), int(height), QImage::Format_RGB32);
    for (int y = 0; y < copy.height(); ++y) {
        std::memcpy(copy.scanLine(y), pixels + qsizetype(y) * width * 4, std::size_t(width) * 4);
    }
    return copy;
}

QString pixelTwin(const QString& resourcePath) {
    const qsizetype dot = resourcePath.lastIndexOf('.');
    const qsizetype slash = resourcePath.lastIndexOf('/');
    return (dot > slash ? resourcePath.left(dot) : resourcePath) + ".pixels";
}

QImage pixelPictureResource(const QString& resourcePath) {
    // Stored uncompressed, a resource's data is the program's own, for as long as it runs.
    const QResource resource(resourcePath);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression) {
        return {};
    }
    return pixelPicture(resource.data(), resource.size());
}

} // namespace lember
