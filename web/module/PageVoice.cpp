/*
 * Turns a voice archive's bytes into the page's voice. readVoiceArchive parses the archive and
 * voiceFilesFault checks its files. The voice card is then taken for its speaker and every other
 * file is kept as a sound. pageVoiceJson writes either the refusal sentence or the speaker and the
 * sounds' names.
 */
#include "web/module/PageVoice.h"

#include "sound/VoiceCard.h"
#include "web/module/JsonWriter.h"

#include <utility>

namespace lember {

Outcome<PageVoice, std::string> readPageVoice(std::span<const std::uint8_t> archive) {
    auto reading = readVoiceArchive(archive);
    if (!reading) {
        return reading.refusal();
    }
    // A fault in the files refuses the whole archive before any file is taken.
    if (Failure fault = voiceFilesFault(reading->files, "архиве")) {
        return *fault;
    }
    PageVoice voice;
    // The reading is moved into a VoiceArchive so each file can be moved into sounds.
    for (VoiceFile& file : VoiceArchive(*std::move(reading)).files) {
        if (file.name == kVoiceCardFile) {
            // Checked above: a card that is there parses.
            if (auto card = parseVoiceCard(file.bytes)) {
                // A card that does not parse leaves speaker empty.
                voice.speaker = card->speaker;
            }
        } else {
            voice.sounds.push_back(std::move(file));
        }
    }
    return voice;
}

std::string pageVoiceJson(const Outcome<PageVoice, std::string>& voice) {
    JsonWriter json;
    json.beginObject();
    if (!voice) {
        json.key("refused").value(voice.refusal());
        return json.endObject().text();
    }
    json.key("speaker").value(voice->speaker).key("sounds").beginArray();
    for (const VoiceFile& sound : voice->sounds) {
        json.value(sound.name);
    }
    json.endArray();
    return json.endObject().text();
}

} // namespace lember
