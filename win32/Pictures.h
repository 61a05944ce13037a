#pragma once

// The program's pictures, compiled into lember.exe and made ready to draw when first asked for,
// then kept for the run. Most are picture files (RCDATA) decoded with WIC into 32-bit bitmaps.
// Those the first frame draws are stored as pixels (a BITMAP resource, decoded when the program is
// built) and drawn straight from the resource, so the window comes up without COM and WIC, which
// load with the first picture file decoded, and without a copy of those pixels.

#include "win32/Handles.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace lember::win32 {

// The resource name of a picture file: "card01.jpg" is stored as CARD01_JPG, "card01@2x.jpg" as
// CARD01_2X_JPG.
std::wstring pictureResourceName(std::string_view fileName);

// A picture is a 32-bit bitmap, or pixels kept elsewhere that it is drawn from (a BITMAP
// resource, which lives as long as its module); neither when it could not be decoded.
struct Picture {
    UniqueBitmap bitmap;
    const BITMAPINFO* storedPixels = nullptr;
    int width = 0;
    int height = 0;

    // Whether there is anything to draw: an empty picture draws as nothing.
    explicit operator bool() const { return bitmap || storedPixels != nullptr; }
};

// Draws `picture` into `target` on `dc`, scaled smoothly where the sizes differ; false when
// nothing could be drawn.
bool copyPicture(HDC dc, const Picture& picture, RECT target);

// A 32-bit picture of the size, with top-down rows at `pixels` (stride width * 4), its contents
// undefined; an empty one when the size is not positive or the bitmap cannot be made.
Picture newPicture(int width, int height, std::uint32_t*& pixels);

// The picture held by a BITMAP resource's bytes, drawn from them (they must outlive it): a
// BITMAPINFOHEADER and 24-bit rows, bottom-up or top-down; an empty one for anything else, or
// bytes that do not hold all of its rows.
Picture pictureFromPixels(const void* bytes, std::size_t size);

class Pictures {
public:
    explicit Pictures(HINSTANCE module);
    ~Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    // The picture stored as `fileName`, as pixels or as a file; an empty one when the resource is
    // missing or does not decode, or WIC is not available, which draws as nothing.
    const Picture& picture(std::string_view fileName);

private:
    class Decoder;

    Picture load(std::string_view fileName);

    HINSTANCE module_;
    std::unique_ptr<Decoder> decoder_; // made with the first picture decoded
    std::map<std::string, Picture, std::less<>> decoded_;
};

} // namespace lember::win32
