/*
 * Builds one row per name from soundFileNames(), captions it, and keeps each row's source in step
 * with the VoiceShelf through refresh(). A take comes from the microphone (offer) or a file
 * (offerFile), is processed and waits in offer_. keep() writes it to the shelf; choose, next,
 * previous or again drop it. Free functions turn warnings, sources, levels and counts into the
 * window's texts.
 */
#include "sound/RecordingStudio.h"

#include "content/LetterCatalogue.h"
#include "content/StudioTexts.h"

#include <algorithm>
#include <cmath>

namespace lember {

namespace {

// Captions of the two rows after the letters.
constexpr std::string_view kRightCueCaption = "Верный ответ";
constexpr std::string_view kWrongCueCaption = "Неверный ответ";

} // namespace

std::string takeWarningText(TakeWarning warning) {
    switch (warning) {
    case TakeWarning::Clipped:
        return "Запись перегружена: звук упирался в предел. Отодвиньтесь от микрофона или "
               "говорите тише и запишите снова.";
    case TakeWarning::TooQuiet:
        return "Запись слишком тихая: голос почти не отличить от шума. Говорите ближе к "
               "микрофону и запишите снова.";
    case TakeWarning::TooLong:
        // The cast truncates any fraction of kLongestTakeSeconds.
        return "Запись длиннее " + std::to_string(static_cast<int>(kLongestTakeSeconds)) +
               " секунд: для одной буквы это много. Запишите её снова, короче.";
    }
    // Reached only for a value outside the enumeration; the window then shows nothing.
    return {};
}

std::string soundSourceText(SoundSource source) {
    switch (source) {
    case SoundSource::Own:
        return std::string(kStudioTexts.fromProgram);
    case SoundSource::Recorded:
        return std::string(kStudioTexts.recorded);
    case SoundSource::Imported:
        return std::string(kStudioTexts.imported);
    }
    return {};
}

std::string decibelsText(double db) {
    // lround rounds halves away from zero: -12.5 dB gives "-13" followed by the unit.
    return std::to_string(std::lround(db)) + std::string(kStudioTexts.decibels);
}

std::string levelText(double db) {
    return std::string(kStudioTexts.level) + ": " + decibelsText(db);
}

std::string doneText(int done) {
    return std::string(kStudioTexts.doneBefore) + std::to_string(done) +
           std::string(kStudioTexts.doneAfter);
}

RecordingStudio::RecordingStudio(VoiceShelf& shelf, std::string voice)
    : shelf_(shelf), voice_(std::move(voice)) {
    const auto& names = soundFileNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        Row row;
        row.fileName = names[i];
        // The first kLetterCount rows are letters numbered from 1, so row 0 shows letter 1. Row
        // kLetterCount gets the right-answer caption, and every later row the wrong-answer one.
        if (i < static_cast<std::size_t>(kLetterCount)) {
            row.caption = findLetter(static_cast<LetterNumber>(i + 1))->buttonCaption;
        } else {
            row.caption =
                i == static_cast<std::size_t>(kLetterCount) ? kRightCueCaption : kWrongCueCaption;
        }
        rows_.push_back(std::move(row));
    }
    refresh();
}

void RecordingStudio::refresh() {
    const SoundSources sources = shelf_.sources(voice_);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // Sources come in the same order as the file names the rows were built from.
        rows_[i].source = sources[i];
    }
}

int RecordingStudio::done() const {
    // Own is the program's own sound, so every other source counts as done.
    return static_cast<int>(std::count_if(
        rows_.begin(), rows_.end(), [](const Row& row) { return row.source != SoundSource::Own; }));
}

void RecordingStudio::choose(std::size_t row) {
    // An index past the end is ignored, keeping both the choice and the offer.
    if (row < rows_.size()) {
        chosen_ = row;
        // The offer is dropped even when the same row is chosen again.
        offer_.reset();
    }
}

void RecordingStudio::next() {
    // Stops at the last row: with 62 rows, row 61 stays 61, yet the offer is still dropped through
    // choose.
    choose(std::min(chosen_ + 1, rows_.size() - 1));
}

void RecordingStudio::previous() {
    // At row 0 the choice stays 0, but the offer is dropped all the same.
    choose(chosen_ > 0 ? chosen_ - 1 : 0);
}

void RecordingStudio::offer(const WaveClip& recorded) {
    // Replaces any take already on offer.
    offer_ = Offer{processTake(recorded), SoundSource::Recorded};
}

Failure RecordingStudio::offerFile(std::string_view fileName, std::span<const std::uint8_t> bytes,
                                   SoundDecoder* decoder) {
    const Outcome<WaveClip, std::string> clip = decodeSoundFile(fileName, bytes, decoder);
    if (!clip) {
        // Returns before offer_ is touched, so an earlier take stays on offer.
        return clip.refusal();
    }
    offer_ = Offer{processTake(*clip), SoundSource::Imported};
    return std::nullopt;
}

Failure RecordingStudio::keep() {
    if (!offer_) {
        return std::string("Нечего сохранять: сначала запишите звук.");
    }
    // On failure, offer and choice are left as they were, so the person can try keep again.
    if (Failure failure =
            shelf_.keep(voice_, rows_[chosen_].fileName, offer_->take.clip, offer_->source)) {
        return failure;
    }
    // Refresh first so the kept row shows its new source and done() counts it before the move.
    refresh();
    offer_.reset();
    next();
    return std::nullopt;
}

void RecordingStudio::again() {
    offer_.reset();
}

} // namespace lember
