#include "sound/WaveInDevice.h"

#include "content/StudioTexts.h"
#include "sound/WideText.h"
#include "win32/LoadedProcedure.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <windows.h>
// The multimedia declarations need the types of windows.h before them.
#include <mmsystem.h>

namespace lember {

namespace {

// The longest the collector waits for the service before it looks again whether to stop.
constexpr DWORD kCollectWaitMs = 100;

using win32::procedure;

} // namespace

// The waveIn service, loaded when first asked for rather than imported, for the reason the output
// device gives; loaded once and kept for the process's run.
struct WaveIn {
    decltype(waveInGetNumDevs)* count = nullptr;
    decltype(waveInGetDevCapsW)* capabilities = nullptr;
    decltype(waveInOpen)* open = nullptr;
    decltype(waveInPrepareHeader)* prepareHeader = nullptr;
    decltype(waveInAddBuffer)* addBuffer = nullptr;
    decltype(waveInStart)* start = nullptr;
    decltype(waveInReset)* reset = nullptr;
    decltype(waveInUnprepareHeader)* unprepareHeader = nullptr;
    decltype(waveInClose)* close = nullptr;

    // Null when the library or one of its procedures is missing: then there is no microphone.
    static const WaveIn* get() {
        static const WaveIn loaded = [] {
            WaveIn service;
            HMODULE library = win32::loadSystemLibrary(L"winmm.dll");
            if (library != nullptr) {
                service.count = procedure<decltype(waveInGetNumDevs)>(library, "waveInGetNumDevs");
                service.capabilities =
                    procedure<decltype(waveInGetDevCapsW)>(library, "waveInGetDevCapsW");
                service.open = procedure<decltype(waveInOpen)>(library, "waveInOpen");
                service.prepareHeader =
                    procedure<decltype(waveInPrepareHeader)>(library, "waveInPrepareHeader");
                service.addBuffer =
                    procedure<decltype(waveInAddBuffer)>(library, "waveInAddBuffer");
                service.start = procedure<decltype(waveInStart)>(library, "waveInStart");
                service.reset = procedure<decltype(waveInReset)>(library, "waveInReset");
                service.unprepareHeader =
                    procedure<decltype(waveInUnprepareHeader)>(library, "waveInUnprepareHeader");
                service.close = procedure<decltype(waveInClose)>(library, "waveInClose");
            }
            return service;
        }();
        const bool complete = loaded.count && loaded.capabilities && loaded.open &&
                              loaded.prepareHeader && loaded.addBuffer && loaded.start &&
                              loaded.reset && loaded.unprepareHeader && loaded.close;
        return complete ? &loaded : nullptr;
    }
};

namespace {

// The system's names for its microphones, by device number.
std::vector<std::string> deviceNames(const WaveIn& waveIn) {
    std::vector<std::string> names;
    const UINT count = waveIn.count();
    for (UINT id = 0; id < count; ++id) {
        WAVEINCAPSW caps{};
        if (waveIn.capabilities(id, &caps, sizeof caps) == MMSYSERR_NOERROR) {
            names.push_back(utf8Text(caps.szPname));
        } else {
            names.emplace_back();
        }
    }
    return names;
}

std::string noMicrophone() {
    return std::string(kStudioTexts.noMicrophone);
}

} // namespace

struct WaveInDevice::Service {
    explicit Service(const WaveIn& service) : waveIn(service) {}
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    const WaveIn& waveIn;
    UINT id = WAVE_MAPPER;
    HWAVEIN input = nullptr;
    // Signalled by the service whenever it hands a filled buffer back.
    HANDLE bufferDone = nullptr;
    std::array<WAVEHDR, kBufferCount> headers{};
    std::array<std::array<std::int16_t, kBufferFrames>, kBufferCount> pcm{};
    std::array<float, kBufferFrames> samples{};

    ~Service() {
        if (input != nullptr) {
            // Hands every queued buffer back at once, so that each can be let go.
            waveIn.reset(input);
            for (WAVEHDR& header : headers) {
                if ((header.dwFlags & WHDR_PREPARED) != 0) {
                    waveIn.unprepareHeader(input, &header, sizeof header);
                }
            }
            waveIn.close(input);
        }
        if (bufferDone != nullptr) {
            CloseHandle(bufferDone);
        }
    }
};

WaveInDevice::WaveInDevice() = default;

WaveInDevice::~WaveInDevice() {
    close();
    service_.reset();
}

std::vector<std::string> WaveInDevice::microphones() {
    const WaveIn* waveIn = WaveIn::get();
    return waveIn != nullptr ? deviceNames(*waveIn) : std::vector<std::string>{};
}

Outcome<InputDevice::Description, std::string> WaveInDevice::open(const std::string& microphone,
                                                                  Capture capture) {
    close();
    const WaveIn* waveIn = WaveIn::get();
    if (waveIn == nullptr) {
        return noMicrophone();
    }
    const std::vector<std::string> names = deviceNames(*waveIn);
    if (names.empty()) {
        return noMicrophone();
    }
    // The wave mapper is the system's default microphone.
    UINT id = WAVE_MAPPER;
    std::string opened = names.front();
    if (!microphone.empty()) {
        std::size_t index = 0;
        while (index < names.size() && names[index] != microphone) {
            ++index;
        }
        if (index == names.size()) {
            return "микрофона «" + microphone + "» больше нет, выберите другой.";
        }
        id = static_cast<UINT>(index);
        opened = microphone;
    }
    if (!service_ || service_->id != id) {
        service_.reset();
        auto made = openService(*waveIn, id, opened);
        if (!made) {
            return made.refusal();
        }
        service_ = *std::move(made);
    }
    // Every buffer handed back by the last close, or never queued, is queued again.
    for (WAVEHDR& header : service_->headers) {
        header.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
        header.dwBytesRecorded = 0;
        if (waveIn->addBuffer(service_->input, &header, sizeof header) != MMSYSERR_NOERROR) {
            service_.reset();
            return "микрофон «" + opened + "» не принял буфер записи.";
        }
    }
    if (waveIn->start(service_->input) != MMSYSERR_NOERROR) {
        service_.reset();
        return "микрофон «" + opened + "» не начал запись.";
    }
    capture_ = std::move(capture);
    running_ = true;
    collector_ = std::thread([this] { collect(); });
    return Description{opened, kSampleRate, 1};
}

Outcome<std::unique_ptr<WaveInDevice::Service>, std::string>
WaveInDevice::openService(const WaveIn& waveIn, unsigned id, const std::string& name) {
    auto service = std::make_unique<Service>(waveIn);
    service->id = id;
    service->bufferDone = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (service->bufferDone == nullptr) {
        return "микрофон «" + name + "» не открылся: системе не хватило ресурсов.";
    }
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = kSampleRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = sizeof(std::int16_t);
    format.nAvgBytesPerSec = kSampleRate * format.nBlockAlign;
    const MMRESULT result =
        waveIn.open(&service->input, id, &format, reinterpret_cast<DWORD_PTR>(service->bufferDone),
                    0, CALLBACK_EVENT);
    if (result != MMSYSERR_NOERROR) {
        service->input = nullptr;
        return "система не дала открыть микрофон «" + name + "» (waveIn, ошибка " +
               std::to_string(result) + "): он занят другой программой или запрещён.";
    }
    for (std::size_t i = 0; i < kBufferCount; ++i) {
        WAVEHDR& header = service->headers[i];
        header.lpData = reinterpret_cast<LPSTR>(service->pcm[i].data());
        header.dwBufferLength = static_cast<DWORD>(sizeof service->pcm[i]);
        if (waveIn.prepareHeader(service->input, &header, sizeof header) != MMSYSERR_NOERROR) {
            return "микрофон «" + name + "» не принял буфер записи.";
        }
    }
    return service;
}

void WaveInDevice::collect() {
    Service& service = *service_;
    std::size_t next = 0; // the service fills buffers in the order they were queued
    while (running_) {
        while (running_ && (service.headers[next].dwFlags & WHDR_DONE) != 0) {
            WAVEHDR& header = service.headers[next];
            const std::size_t frames =
                std::min<std::size_t>(header.dwBytesRecorded / sizeof(std::int16_t), kBufferFrames);
            for (std::size_t i = 0; i < frames; ++i) {
                service.samples[i] = static_cast<float>(service.pcm[next][i]) / 32768.0f;
            }
            if (frames > 0) {
                capture_(service.samples.data(), OutputDevice::Frames{frames});
            }
            header.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
            header.dwBytesRecorded = 0;
            if (service.waveIn.addBuffer(service.input, &header, sizeof header) !=
                MMSYSERR_NOERROR) {
                // The microphone has gone (unplugged, say): the take ends with what came so far.
                header.dwFlags |= WHDR_DONE;
                break;
            }
            next = (next + 1) % kBufferCount;
        }
        WaitForSingleObject(service.bufferDone, kCollectWaitMs);
    }
}

void WaveInDevice::close() {
    if (!collector_.joinable()) {
        return;
    }
    running_ = false;
    SetEvent(service_->bufferDone);
    collector_.join();
    // Stops the capture and hands every queued buffer back; the microphone stays open for the
    // next take, which then starts without the service's own opening.
    service_->waveIn.reset(service_->input);
    capture_ = {};
}

} // namespace lember
