#include "win32/Pictures.h"

#include "win32/ErrorBox.h"
#include "win32/WideText.h"

#include <cwctype>
#include <stdexcept>
#include <wincodec.h>

namespace lember::win32 {

std::wstring pictureResourceName(std::string_view fileName) {
    std::wstring name = wideText(fileName);
    for (wchar_t& c : name) {
        c = c == L'.' || c == L'@' ? L'_' : static_cast<wchar_t>(std::towupper(c));
    }
    return name;
}

Pictures::Pictures(HINSTANCE module) : module_(module) {
    const HRESULT created = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                             IID_PPV_ARGS(factory_.put()));
    if (FAILED(created)) {
        throw std::runtime_error("The Windows Imaging Component is not available");
    }
}

Pictures::~Pictures() = default;

const Picture& Pictures::picture(std::string_view fileName) {
    if (const auto found = decoded_.find(fileName); found != decoded_.end()) {
        return found->second;
    }
    return decoded_.emplace(std::string(fileName), decode(fileName)).first->second;
}

Picture Pictures::decode(std::string_view fileName) const {
    const std::wstring name = pictureResourceName(fileName);
    HRSRC resource = FindResourceW(module_, name.c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
    HGLOBAL loaded = resource != nullptr ? LoadResource(module_, resource) : nullptr;
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    const DWORD size = resource != nullptr ? SizeofResource(module_, resource) : 0;
    if (bytes == nullptr || size == 0) {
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
