#pragma once

// What the studio window shows and does, without the window: the 62 sounds of one voice with
// their captions and sources, the chosen one, the take on offer with its warnings, keeping it (and
// moving on) or trying again, and how many of the 62 the voice has. The Qt and the Win32 studio
// draw this and forward the person's keys and clicks to it; the microphone and the speakers are
// theirs.

#include "sound/SoundFileImport.h"
#include "sound/TakeProcessing.h"
#include "sound/VoiceShelf.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lember {

class RecordingStudio {
public:
    struct Row {
        std::string caption;  // the letter as its button shows it, or what the cue answers
        std::string fileName; // 1z1.wav … 1z60.wav, 1Error2.wav, 1Error.wav
        SoundSource source = SoundSource::Own;
    };

    // A take waiting for "keep" or "again".
    struct Offer {
        ProcessedTake take;
        SoundSource source = SoundSource::Recorded; // Imported when it came from a file
    };

    // The voice must be on the shelf; the first sound is chosen.
    RecordingStudio(VoiceShelf& shelf, std::string voice);

    const std::string& voice() const { return voice_; }
    const std::vector<Row>& rows() const { return rows_; }
    std::size_t chosen() const { return chosen_; }
    // How many of the 62 the voice has, recorded or imported.
    int done() const;

    // Moving drops a take on offer, as "again" does.
    void choose(std::size_t row);
    void next();
    void previous();

    // A take from the microphone, processed; it is on offer until kept or dropped.
    void offer(const WaveClip& recorded);
    // A file for the chosen sound, processed as a take: any wave the program plays, or a file
    // the platform's decoder reads (see SoundFileImport.h). A file that is neither is refused
    // with a sentence naming it, and the offer stays as it was.
    Failure offerFile(std::string_view fileName, std::span<const std::uint8_t> bytes,
                      SoundDecoder* decoder = nullptr);
    const std::optional<Offer>& offered() const { return offer_; }

    // Keeps the take on offer as the chosen sound and moves to the next; nothing happens, and
    // the take stays on offer, when it cannot be written (the sentence says why).
    Failure keep();
    void again();

private:
    void refresh();

    VoiceShelf& shelf_;
    std::string voice_;
    std::vector<Row> rows_;
    std::size_t chosen_ = 0;
    std::optional<Offer> offer_;
};

// The warning as the window shows it.
std::string takeWarningText(TakeWarning warning);

// What the windows write beside each sound in the list: where it comes from.
std::string soundSourceText(SoundSource source);
// A level in whole decibels, with its unit.
std::string decibelsText(double db);
// The line under the take's picture: its level.
std::string levelText(double db);
// How many of the 62 the voice has, as the window says it.
std::string doneText(int done);

} // namespace lember
