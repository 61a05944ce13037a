#pragma once

// The program's pictures, compiled into lember.exe as RCDATA resources and decoded with WIC into
// 32-bit bitmaps. A picture is decoded when it is first asked for and kept for the run.

#include "win32/Handles.h"

#include <map>
#include <string>
#include <string_view>

struct IWICImagingFactory;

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
    // Needs COM initialised on this thread.
    explicit Pictures(HINSTANCE module);
    ~Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    // The picture stored as `fileName`; an empty one when the resource is missing or does not
    // decode, which draws as nothing.
    const Picture& picture(std::string_view fileName);

private:
    Picture decode(std::string_view fileName) const;

    HINSTANCE module_;
    ComPtr<IWICImagingFactory> factory_;
    std::map<std::string, Picture, std::less<>> decoded_;
};

} // namespace lember::win32
