#pragma once

// The program's pictures, compiled into lember.exe as RCDATA resources and decoded with WIC into
// 32-bit bitmaps. A picture is decoded when it is first asked for and kept for the run. COM and
// WIC are loaded with the first picture decoded, in the first paint, so that none of their
// libraries is loaded before the window is up.

#include "win32/Handles.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace lember::win32 {

// The resource name of a picture file: "card01.jpg" is stored as CARD01_JPG, "card01@2x.jpg" as
// CARD01_2X_JPG.
std::wstring pictureResourceName(std::string_view fileName);

struct Picture {
    UniqueBitmap bitmap; // empty when the picture could not be decoded
    int width = 0;
    int height = 0;
};

class Pictures {
public:
    explicit Pictures(HINSTANCE module);
    ~Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    // The picture stored as `fileName`; an empty one when the resource is missing or does not
    // decode, or WIC is not available, which draws as nothing.
    const Picture& picture(std::string_view fileName);

private:
    class Decoder;

    Picture load(std::string_view fileName);

    HINSTANCE module_;
    std::unique_ptr<Decoder> decoder_; // made with the first picture decoded
    std::map<std::string, Picture, std::less<>> decoded_;
};

} // namespace lember::win32
