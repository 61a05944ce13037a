#pragma once

// The main window's pictures at the window's scale. Above scale 1 a picture is made from its 2x
// source (its 1x one where the 2x is missing or does not decode), so cards and scenery keep their
// detail on a large or dense screen. Each is scaled once for a scale, not on every paint, and the
// copies of the current and the previous scale are kept (content/CurrentAndPrevious.h).

#include "content/CurrentAndPrevious.h"
#include "win32/Dpi.h"
#include "win32/Pictures.h"

#include <map>
#include <string>
#include <string_view>

namespace lember::win32 {

// The decoded picture to draw `fileName` from at `scale`: its 2x source above scale 1 when that
// decodes, else the picture itself. Returns the picture's own size at 1x in `designedSize`.
const Picture& pictureSource(Pictures& pictures, std::string_view fileName, Scale scale,
                             SIZE& designedSize);

// A 32-bit copy of `source` at `width` x `height`, smoothly scaled; an empty one when there is
// nothing to scale or no memory.
Picture scaledPicture(const Picture& source, int width, int height);

class ScaledPictures {
public:
    explicit ScaledPictures(Pictures& pictures) : pictures_(pictures) {}

    // The picture stored as `fileName`, at its designed size times `scale`. At scale 1 this is
    // the decoded picture itself; an empty picture draws as nothing.
    const Picture& picture(std::string_view fileName, Scale scale);

private:
    Pictures& pictures_;
    // Each picture's copies, by scale factor.
    std::map<std::string, CurrentAndPrevious<double, Picture>, std::less<>> copies_;
};

} // namespace lember::win32
