/*
 * Makes and keeps the main window's pictures at a scale. At scale 1 the decoded picture is
 * returned as it is. Otherwise each name has its own copies keyed by scale factor, and a copy is
 * made by choosing a source with pictureSource and scaling it into a new 32-bit bitmap with
 * scaledPicture.
 */
#include "win32/ScaledPictures.h"

#include "content/LetterCatalogue.h"
#include "win32/Handles.h"

namespace lember::win32 {

const Picture& pictureSource(Pictures& pictures, std::string_view fileName, Scale scale,
                             SIZE& designedSize) {
    if (scale.factor > 1.0) {
        const Picture& doubled = pictures.picture(doubleSizeFileName(fileName));
        if (doubled) {
            // Worked example: a 2x source 101 pixels wide gives a designed width of 51, so odd
            // sizes round up.
            designedSize = {(doubled.width + 1) / 2, (doubled.height + 1) / 2};
            return doubled;
        }
    }
    const Picture& picture = pictures.picture(fileName);
    designedSize = {picture.width, picture.height};
    return picture;
}

Picture scaledPicture(const Picture& source, int width, int height) {
    if (!source || width <= 0 || height <= 0) {
        return {};
    }
    std::uint32_t* pixels = nullptr;
    Picture scaled = newPicture(width, height, pixels);
    // A memory DC with no DC given is compatible with the screen, and the new bitmap is selected
    // into it as the target.
    UniqueMemoryDc to(CreateCompatibleDC(nullptr));
    if (!scaled.bitmap || !to) {
        return {};
    }
    bool copied = false;
    {
        // The bitmap is only selected for this block, so it is out of the DC before it is
        // returned.
        SelectedObject writeTo(to.get(), scaled.bitmap.get());
        copied = copyPicture(to.get(), source, {0, 0, width, height});
    }
    if (!copied) {
        return {};
    }
    return scaled;
}

const Picture& ScaledPictures::picture(std::string_view fileName, Scale scale) {
    // At exactly scale 1 nothing is copied and no entry is made in copies_.
    if (scale.factor == 1.0) {
        return pictures_.picture(fileName);
    }
    auto found = copies_.find(fileName);
    if (found == copies_.end()) {
        found = copies_.emplace(std::string(fileName), CurrentAndPrevious<double, Picture>{}).first;
    }
    // The lambda passed to get makes the copy for this factor. Worked example: at scale 1.5 a
    // 200x100 2x source gives designed 100x50, scaled with px.
    return found->second.get(scale.factor, [&] {
        SIZE designed{};
        const Picture& source = pictureSource(pictures_, fileName, scale, designed);
        // At scale 2 a 2x source is copied pixel for pixel.
        return scaledPicture(source, scale.px(designed.cx), scale.px(designed.cy));
    });
}

} // namespace lember::win32
