#include "win32/Pictures.h"

#include "win32/WideText.h"

#include <cwctype>
#include <wincodec.h>

namespace lember::win32 {

namespace {

// A procedure of a library loaded at run time, as the function type it has.
template <typename Function> Function* procedure(HMODULE library, const char* name) {
    // Through a pointer to a function without parameters, which any function pointer converts to
    // and from without a warning.
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

} // namespace

std::wstring pictureResourceName(std::string_view fileName) {
    std::wstring name = wideText(fileName);
    for (wchar_t& c : name) {
        c = c == L'.' || c == L'@' ? L'_' : static_cast<wchar_t>(std::towupper(c));
    }
    return name;
}

// WIC on COM, loaded for the first picture decoded. ole32 is loaded here rather than imported by
// the executable, so that neither it nor the libraries it brings load before the first frame.
class Pictures::Decoder {
public:
    Decoder() {
        com_ = LoadLibraryExW(L"ole32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (com_ == nullptr) {
            return;
        }
        auto* initialize = procedure<decltype(CoInitializeEx)>(com_, "CoInitializeEx");
        auto* create = procedure<decltype(CoCreateInstance)>(com_, "CoCreateInstance");
        uninitialize_ = procedure<decltype(CoUninitialize)>(com_, "CoUninitialize");
        if (initialize == nullptr || create == nullptr || uninitialize_ == nullptr) {
            return;
        }
        // A thread whose apartment is set already keeps it; WIC works in either kind.
        initialized_ = SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED));
        create(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
               IID_PPV_ARGS(factory_.put()));
    }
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

const Picture& Pictures::picture(std::string_view fileName) {
    if (const auto found = decoded_.find(fileName); found != decoded_.end()) {
        return found->second;
    }
    return decoded_.emplace(std::string(fileName), load(fileName)).first->second;
}

Picture Pictures::load(std::string_view fileName) {
    const std::wstring name = pictureResourceName(fileName);
    HRSRC resource = FindResourceW(module_, name.c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
    HGLOBAL loaded = resource != nullptr ? LoadResource(module_, resource) : nullptr;
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    const DWORD size = resource != nullptr ? SizeofResource(module_, resource) : 0;
    if (bytes == nullptr || size == 0) {
        return {};
    }
    if (!decoder_) {
        decoder_ = std::make_unique<Decoder>();
    }
    return decoder_->decode(bytes, size);
}

Picture Pictures::Decoder::decode(const void* bytes, DWORD size) const {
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
        FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 || width > 8192 ||
        height > 8192) {
        return {};
    }

    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = static_cast<LONG>(width);
    format.bmiHeader.biHeight = -static_cast<LONG>(height); // top-down rows
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    Picture picture;
    picture.bitmap.reset(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (!picture.bitmap || pixels == nullptr) {
        return {};
    }
    const UINT stride = width * 4;
    if (FAILED(
            converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(pixels)))) {
        return {};
    }
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    return picture;
}

} // namespace lember::win32
