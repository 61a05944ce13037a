/*
 * Turns the module's picture resources into drawable Pictures and draws them. Pictures::picture
 * looks a name up in decoded_ and otherwise calls load once. load tries a BITMAP resource first,
 * which pictureFromPixels wraps in place without copying, then an RCDATA picture file, which the
 * Decoder turns into a 32-bit DIB made by newPicture. The Decoder, and with it ole32, COM and WIC,
 * is made only when the first file needs decoding. copyPicture draws either kind and stretches
 * with halftone when the target size differs. The destructor frees the cached bitmaps before the
 * Decoder, so WIC and COM are still there while they go.
 */
#include "win32/Pictures.h"

#include "sound/WideText.h"
#include "win32/LoadedProcedure.h"

#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <wincodec.h>

namespace lember::win32 {

namespace {

// The largest side a picture may have, as pixels or decoded from a file.
constexpr LONG kLargestPicture = 8192;

} // namespace

// pixels is set to null first, so every failed return leaves the caller with no pixel pointer.
Picture newPicture(int width, int height, std::uint32_t*& pixels) {
    pixels = nullptr;
    if (width <= 0 || height <= 0) {
        return {};
    }
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height; // top-down rows
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    Picture picture;
    // CreateDIBSection with no DC and DIB_RGB_COLORS returns the bitmap and, in bits, its pixel
    // memory, which lives and dies with the bitmap.
    picture.bitmap.reset(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!picture.bitmap || bits == nullptr) {
        return {};
    }
    pixels = static_cast<std::uint32_t*>(bits);
    picture.width = width;
    picture.height = height;
    return picture;
}

Picture pictureFromPixels(const void* bytes, std::size_t size) {
    BITMAPINFOHEADER header{};
    // Fields are only read from a copy of the header, and only once size shows that the whole
    // header is there.
    if (bytes == nullptr || size < sizeof header) {
        return {};
    }
    std::memcpy(&header, bytes, sizeof header);
    // Wide enough to turn the least height there is around.
    const long long height = std::llabs(static_cast<long long>(header.biHeight));
    // Only uncompressed 24-bit rows with no colour table pass, so the rows begin right after the
    // header, which is where copyPicture starts reading them.
    if (header.biSize < sizeof header || header.biSize > size || header.biPlanes != 1 ||
        header.biBitCount != 24 || header.biCompression != BI_RGB || header.biClrUsed != 0 ||
        header.biWidth <= 0 || header.biWidth > kLargestPicture || height <= 0 ||
        height > kLargestPicture) {
        return {};
    }
    const auto width = static_cast<std::size_t>(header.biWidth);
    const auto rows = static_cast<std::size_t>(height);
    // Worked example: a width of 5 pixels is 15 bytes of pixels, padded to a stride of 16.
    const std::size_t stride = (width * 3 + 3) / 4 * 4; // rows end on four bytes
    // Worked example: 1000 bytes after the header at a stride of 16 hold 62 rows, so a height of
    // 63 is refused.
    if ((size - header.biSize) / stride < rows) {
        return {};
    }
    Picture picture;
    // The picture points into the caller's bytes, so those bytes must outlive it.
    picture.storedPixels = static_cast<const BITMAPINFO*>(bytes);
    picture.width = header.biWidth;
    // The stored height is positive, but the header still carries its sign, so StretchDIBits reads
    // the rows in the order they were stored.
    picture.height = static_cast<int>(height);
    return picture;
}

bool copyPicture(HDC dc, const Picture& picture, RECT target) {
    const int width = target.right - target.left;
    const int height = target.bottom - target.top;
    if (!picture || width <= 0 || height <= 0) {
        return false;
    }
    // Worked example: a 100x50 picture drawn into a 200x100 target counts as scaled and goes
    // through the stretching calls.
    const bool scaled = width != picture.width || height != picture.height;
    if (scaled) {
        SetStretchBltMode(dc, HALFTONE);
        // The brush origin is set after the halftone mode has been chosen, as that mode requires.
        SetBrushOrgEx(dc, 0, 0, nullptr);
    }
    if (picture.storedPixels != nullptr) {
        const BITMAPINFO* format = picture.storedPixels;
        // With no colour table, the rows start immediately after biSize bytes.
        const auto* rows = reinterpret_cast<const std::uint8_t*>(format) + format->bmiHeader.biSize;
        const int copied =
            StretchDIBits(dc, target.left, target.top, width, height, 0, 0, picture.width,
                          picture.height, rows, format, DIB_RGB_COLORS, SRCCOPY);
        // StretchDIBits returns the number of lines it copied, so both 0 and GDI_ERROR mean that
        // nothing was drawn.
        return copied > 0 && copied != static_cast<int>(GDI_ERROR);
    }
    // A bitmap can only be a blit source while it is selected into a memory DC compatible with the
    // target.
    UniqueMemoryDc source(CreateCompatibleDC(dc));
    if (!source) {
        return false;
    }
    SelectedObject selected(source.get(), picture.bitmap.get());
    return scaled ? StretchBlt(dc, target.left, target.top, width, height, source.get(), 0, 0,
                               picture.width, picture.height, SRCCOPY) != 0
                  : BitBlt(dc, target.left, target.top, width, height, source.get(), 0, 0,
                           SRCCOPY) != 0;
}

std::wstring pictureResourceName(std::string_view fileName) {
    std::wstring name = wideText(fileName);
    for (wchar_t& c : name) {
        // Each character is upper-cased with towupper, except '.' and '@', which both become '_'.
        c = c == L'.' || c == L'@' ? L'_' : static_cast<wchar_t>(std::towupper(c));
    }
    return name;
}

// WIC on COM, loaded for the first picture decoded. ole32 is loaded here rather than imported by
// the executable, so that neither it nor the libraries it brings load before the first frame.
class Pictures::Decoder {
public:
    // Any early return leaves factory_ empty, and decode then answers every request with an empty
    // picture.
    Decoder() {
        com_ = loadSystemLibrary(L"ole32.dll");
        if (com_ == nullptr) {
            return;
        }
        // The COM entry points are looked up by name in the ole32 loaded at run time.
        auto* initialize = procedure<decltype(CoInitializeEx)>(com_, "CoInitializeEx");
        auto* create = procedure<decltype(CoCreateInstance)>(com_, "CoCreateInstance");
        uninitialize_ = procedure<decltype(CoUninitialize)>(com_, "CoUninitialize");
        if (initialize == nullptr || create == nullptr || uninitialize_ == nullptr) {
            return;
        }
        // A thread whose apartment is set already keeps it; WIC works in either kind.
        initialized_ = SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED));
        // CoCreateInstance leaves the out pointer null when it fails, so factory_ stays empty and
        // decode checks for that.
        create(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
               IID_PPV_ARGS(factory_.put()));
    }
    // The factory is released while COM is still initialized, and ole32 is freed last because
    // uninitialize_ points into it.
    ~Decoder() {
        factory_.reset();
        if (initialized_) {
            uninitialize_();
        }
        if (com_ != nullptr) {
            FreeLibrary(com_);
        }
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // The picture file in `bytes` decoded; an empty picture when it does not decode or WIC is
    // not available.
    Picture decode(const void* bytes, DWORD size) const;

private:
    HMODULE com_ = nullptr;
    decltype(CoUninitialize)* uninitialize_ = nullptr;
    bool initialized_ = false;
    ComPtr<IWICImagingFactory> factory_;
};

Pictures::Pictures(HINSTANCE module) : module_(module) {}

Pictures::~Pictures() {
    decoded_.clear(); // the bitmaps go before WIC and COM
    decoder_.reset();
}

// A failed load is cached as an empty picture too, so a missing resource is searched for only
// once. Node-based std::map never moves its elements, so the returned reference stays valid as
// more entries are added.
const Picture& Pictures::picture(std::string_view fileName) {
    if (const auto found = decoded_.find(fileName); found != decoded_.end()) {
        return found->second;
    }
    return decoded_.emplace(std::string(fileName), load(fileName)).first->second;
}

Picture Pictures::load(std::string_view fileName) {
    const std::wstring name = pictureResourceName(fileName);
    // The resource's bytes, which live as long as the module; none when there is no such resource.
    const auto resourceBytes = [&](const wchar_t* type, DWORD& size) -> const void* {
        HRSRC resource = FindResourceW(module_, name.c_str(), type);
        HGLOBAL loaded = resource != nullptr ? LoadResource(module_, resource) : nullptr;
        size = resource != nullptr ? SizeofResource(module_, resource) : 0;
        // A zero-sized or unloadable resource counts as absent, and load then tries the next
        // resource type.
        return loaded != nullptr && size > 0 ? LockResource(loaded) : nullptr;
    };
    DWORD size = 0;
    // Trying the BITMAP resource first means pictures stored as pixels never cause COM or WIC to
    // be loaded.
    if (const void* pixels = resourceBytes(MAKEINTRESOURCEW(2), size)) { // RT_BITMAP
        return pictureFromPixels(pixels, size);
    }
    const void* bytes = resourceBytes(MAKEINTRESOURCEW(10), size); // RT_RCDATA
    if (bytes == nullptr) {
        return {};
    }
    // The Decoder is made on the first RCDATA picture, even when that first decode fails, and is
    // reused after that.
    if (!decoder_) {
        decoder_ = std::make_unique<Decoder>();
    }
    return decoder_->decode(bytes, size);
}

Picture Pictures::Decoder::decode(const void* bytes, DWORD size) const {
    // Every decode fails softly with an empty picture when WIC could not be set up.
    if (!factory_) {
        return {};
    }
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    UINT width = 0;
    UINT height = 0;
    // The resource is read-only memory that lives as long as the module; WIC only reads it.
    if (FAILED(factory_->CreateStream(stream.put())) ||
        FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(bytes)), size)) ||
        FAILED(factory_->CreateDecoderFromStream(stream.get(), nullptr,
                                                 WICDecodeMetadataCacheOnDemand, decoder.put())) ||
        FAILED(decoder->GetFrame(0, frame.put())) ||
        FAILED(factory_->CreateFormatConverter(converter.put())) ||
        FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR,
                                     WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)) ||
        FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 ||
        width > kLargestPicture || height > kLargestPicture) {
        return {};
    }
    std::uint32_t* pixels = nullptr;
    Picture picture = newPicture(static_cast<int>(width), static_cast<int>(height), pixels);
    // With both sides at most 8192, stride * height is at most 268,435,456 bytes.
    const UINT stride = width * 4;
    if (!picture.bitmap || FAILED(converter->CopyPixels(nullptr, stride, stride * height,
                                                        reinterpret_cast<BYTE*>(pixels)))) {
        return {};
    }
    return picture;
}

} // namespace lember::win32
