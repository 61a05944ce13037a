#include "sound/WaveOutDevice.h"

#include "sound/ClipConversion.h"
#include "win32/LoadedProcedure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <windows.h>
// The multimedia declarations need the types of windows.h before them.
#include <mmsystem.h>

namespace lember {

namespace {

// The longest the feeder waits for the service before it looks again whether to stop.
constexpr DWORD kFeedWaitMs = 100;

using win32::procedure;

// The waveOut service, loaded with the first device opened rather than imported: winmm brings
// the audio compression manager and COM with it, which the program's start would otherwise load
// before its first frame. Loaded once and kept for the process's run.
struct WaveOut {
    decltype(waveOutOpen)* open = nullptr;
    decltype(waveOutPrepareHeader)* prepareHeader = nullptr;
    decltype(waveOutWrite)* write = nullptr;
    decltype(waveOutReset)* reset = nullptr;
    decltype(waveOutUnprepareHeader)* unprepareHeader = nullptr;
    decltype(waveOutClose)* close = nullptr;

    // Null when the library or one of its procedures is missing: then no device opens.
    static const WaveOut* get() {
        static const WaveOut loaded = [] {
            WaveOut service;
            HMODULE library = win32::loadSystemLibrary(L"winmm.dll");
            if (library != nullptr) {
                service.open = procedure<decltype(waveOutOpen)>(library, "waveOutOpen");
                service.prepareHeader =
                    procedure<decltype(waveOutPrepareHeader)>(library, "waveOutPrepareHeader");
                service.write = procedure<decltype(waveOutWrite)>(library, "waveOutWrite");
                service.reset = procedure<decltype(waveOutReset)>(library, "waveOutReset");
                service.unprepareHeader =
                    procedure<decltype(waveOutUnprepareHeader)>(library, "waveOutUnprepareHeader");
                service.close = procedure<decltype(waveOutClose)>(library, "waveOutClose");
            }
            return service;
        }();
        const bool complete = loaded.open && loaded.prepareHeader && loaded.write && loaded.reset &&
                              loaded.unprepareHeader && loaded.close;
        return complete ? &loaded : nullptr;
    }
};

std::int16_t toPcm16(float sample) {
    const float scaled = std::clamp(sample, -1.0f, 1.0f) * 32767.0f;
    return static_cast<std::int16_t>(std::lround(scaled));
}

} // namespace

struct WaveOutDevice::Service {
    explicit Service(const WaveOut& service) : waveOut(service) {}
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    const WaveOut& waveOut;
    HWAVEOUT output = nullptr;
    // Signalled by the service whenever it hands a buffer back.
    HANDLE bufferDone = nullptr;
    std::array<WAVEHDR, kBufferCount> headers{};
    std::array<std::vector<std::int16_t>, kBufferCount> pcm;
    std::vector<float> mix = std::vector<float>(kBufferFrames * kChannels);

    ~Service() {
        if (output != nullptr) {
            // Hands every queued buffer back at once, so that each can be let go.
            waveOut.reset(output);
            for (WAVEHDR& header : headers) {
                if ((header.dwFlags & WHDR_PREPARED) != 0) {
                    waveOut.unprepareHeader(output, &header, sizeof header);
                }
            }
            waveOut.close(output);
        }
        if (bufferDone != nullptr) {
            CloseHandle(bufferDone);
        }
    }
};

WaveOutDevice::WaveOutDevice() = default;

WaveOutDevice::~WaveOutDevice() {
    close();
}

std::optional<OutputDevice::Description> WaveOutDevice::open(Render render) {
    render_ = std::move(render);
    const WaveOut* waveOut = WaveOut::get();
    if (waveOut == nullptr) {
        return std::nullopt;
    }
    auto service = std::make_unique<Service>(*waveOut);
    service->bufferDone = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (service->bufferDone == nullptr) {
        return std::nullopt;
    }
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = kChannels;
    format.nSamplesPerSec = kSampleRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(kChannels * sizeof(std::int16_t));
    format.nAvgBytesPerSec = kSampleRate * format.nBlockAlign;
    if (waveOut->open(&service->output, WAVE_MAPPER, &format,
                      reinterpret_cast<DWORD_PTR>(service->bufferDone), 0,
                      CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        service->output = nullptr;
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kBufferCount; ++i) {
        service->pcm[i].assign(kBufferFrames * kChannels, 0);
        WAVEHDR& header = service->headers[i];
        header.lpData = reinterpret_cast<LPSTR>(service->pcm[i].data());
        header.dwBufferLength = static_cast<DWORD>(service->pcm[i].size() * sizeof(std::int16_t));
        if (waveOut->prepareHeader(service->output, &header, sizeof header) != MMSYSERR_NOERROR) {
            return std::nullopt;
        }
        // Counts as handed back, so the feeder fills and queues it first of all.
        header.dwFlags |= WHDR_DONE;
    }
    service_ = std::move(service);
    running_ = true;
    feeder_ = std::thread([this] { feed(); });
    return Description{"waveout", kSampleRate, kChannels, static_cast<int>(kBufferFrames)};
}

void WaveOutDevice::feed() {
    Service& service = *service_;
    std::size_t next = 0; // the service hands buffers back in the order they were queued
    while (running_) {
        while (running_ && (service.headers[next].dwFlags & WHDR_DONE) != 0) {
            WAVEHDR& header = service.headers[next];
            std::fill(service.mix.begin(), service.mix.end(), 0.0f);
            render_(service.mix.data(), Frames{kBufferFrames});
            std::transform(service.mix.begin(), service.mix.end(), service.pcm[next].begin(),
                           toPcm16);
            header.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
            if (service.waveOut.write(service.output, &header, sizeof header) != MMSYSERR_NOERROR) {
                // The device has gone (unplugged, say): what plays now plays to no one, and the
                // buffer is looked at again after the next wait.
                header.dwFlags |= WHDR_DONE;
                break;
            }
            next = (next + 1) % kBufferCount;
        }
        WaitForSingleObject(service.bufferDone, kFeedWaitMs);
    }
}

void WaveOutDevice::close() {
    if (!service_) {
        return;
    }
    running_ = false;
    SetEvent(service_->bufferDone);
    if (feeder_.joinable()) {
        feeder_.join();
    }
    service_.reset();
}

Outcome<std::vector<float>, std::string> WaveOutDevice::convert(const WaveClip& clip) {
    auto samples = convertClip(clip, {kSampleRate, kChannels});
    if (!samples) {
        return std::string("cannot be converted to the output's ") + std::to_string(kSampleRate) +
               " Hz, or would last longer than " + std::to_string(kMaxClipSeconds) + " seconds";
    }
    return std::move(*samples);
}

} // namespace lember
