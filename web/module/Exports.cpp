// The module's entry points for the page, callable from JavaScript by name. Each returns UTF-8
// JSON in a buffer the module keeps until the next call.

#include "sound/AlertSound.h"
#include "sound/WaveFile.h"
#include "web/module/JsonWriter.h"
#include "web/module/PageLayout.h"
#include "web/module/PageSession.h"
#include "web/module/PageVoice.h"

#include <cstdint>
#include <emscripten/emscripten.h>
#include <span>
#include <string>
#include <vector>

namespace {

lember::PageSession& session() {
    static lember::PageSession theSession;
    return theSession;
}

const char* kept(std::string text) {
    static std::string last;
    last = std::move(text);
    return last.c_str();
}

// The samples of the last sound decoded or synthesised, which the page copies out.
std::vector<float>& samples() {
    static std::vector<float> kept;
    return kept;
}

// The sounds of the last voice read, which the page copies out one by one.
std::vector<lember::VoiceFile>& voiceSounds() {
    static std::vector<lember::VoiceFile> kept;
    return kept;
}

// Sound i of the last voice read; none outside them.
const lember::VoiceFile* voiceSound(int i) {
    const auto& sounds = voiceSounds();
    return i >= 0 && static_cast<std::size_t>(i) < sounds.size()
               ? &sounds[static_cast<std::size_t>(i)]
               : nullptr;
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* lember_layout() {
    return kept(lember::pageLayoutJson());
}

EMSCRIPTEN_KEEPALIVE const char* lember_arrangement(int width, int height) {
    return kept(lember::arrangementJson({width, height}));
}

EMSCRIPTEN_KEEPALIVE const char* lember_letter_pressed(int n) {
    return kept(session().letterPressed(n));
}

EMSCRIPTEN_KEEPALIVE const char* lember_learning_mode() {
    return kept(session().enterLearningMode());
}

EMSCRIPTEN_KEEPALIVE const char* lember_test_mode() {
    return kept(session().enterTestMode());
}

EMSCRIPTEN_KEEPALIVE const char* lember_timer_elapsed() {
    return kept(session().advanceTimerElapsed());
}

EMSCRIPTEN_KEEPALIVE const char* lember_cue_ended() {
    return kept(session().cueEnded());
}

// Decodes the `size` bytes of a wave file at `bytes` with the program's own strict reader:
// {"rate": r, "channels": c, "frames": f} with the samples at lember_samples(), or
// {"refused": "why"}.
EMSCRIPTEN_KEEPALIVE const char* lember_decode_wave(const std::uint8_t* bytes, int size) {
    lember::JsonWriter json;
    json.beginObject();
    auto reading = lember::parseWave(
        std::span<const std::uint8_t>(bytes, size > 0 ? static_cast<std::size_t>(size) : 0));
    if (!reading) {
        samples().clear();
        json.key("refused").value(reading.refusal().reason);
    } else {
        lember::WaveClip clip = *std::move(reading);
        json.key("rate").value(clip.sampleRate).key("channels").value(clip.channels);
        json.key("frames").value(static_cast<int>(clip.frames()));
        samples() = std::move(clip.samples);
    }
    return kept(json.endObject().text());
}

// The program's alert sound, mono at `rate`; returns its frame count, the samples at
// lember_samples().
EMSCRIPTEN_KEEPALIVE int lember_alert(int rate) {
    samples() = lember::synthesiseAlert({rate, 1});
    return static_cast<int>(samples().size());
}

EMSCRIPTEN_KEEPALIVE const float* lember_samples() {
    return samples().data();
}

// Reads the `size` bytes of a voice's archive at `bytes` with the desktop's checks (see
// web/module/PageVoice.h); its sounds, in the order the answer names them, are then at
// lember_voice_sound(i), each lember_voice_sound_size(i) bytes long.
EMSCRIPTEN_KEEPALIVE const char* lember_read_voice(const std::uint8_t* bytes, int size) {
    auto voice = lember::readPageVoice(
        std::span<const std::uint8_t>(bytes, size > 0 ? static_cast<std::size_t>(size) : 0));
    std::string json = lember::pageVoiceJson(voice);
    voiceSounds() =
        voice ? lember::PageVoice(*std::move(voice)).sounds : std::vector<lember::VoiceFile>();
    return kept(std::move(json));
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* lember_voice_sound(int i) {
    const lember::VoiceFile* sound = voiceSound(i);
    return sound != nullptr ? sound->bytes.data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int lember_voice_sound_size(int i) {
    const lember::VoiceFile* sound = voiceSound(i);
    return sound != nullptr ? static_cast<int>(sound->bytes.size()) : 0;
}
}
