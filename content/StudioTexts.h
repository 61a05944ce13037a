#pragma once

// What the recording studio says, in both its windows: the Qt and the Win32 studio draw the same
// controls with these texts, and name them by these texts for a screen reader. The warnings about
// a take and the sentences that refuse a file or a voice pack come from the sound core with the
// fault they describe.

#include <string_view>

namespace lember {

struct StudioTexts {
    std::string_view caption; // the window's title

    // The voice: which one is being recorded, and what can be done with it.
    std::string_view voice;
    std::string_view newVoice;
    std::string_view renameVoice;
    std::string_view removeVoice;
    std::string_view speakWithVoice; // makes it the trainer's voice
    std::string_view exportVoice;    // into one .zip
    std::string_view importVoice;    // from a .zip or a folder
    std::string_view speaker;        // the voice card's fields
    std::string_view place;
    std::string_view date;
    std::string_view licence;

    // The chosen sound.
    std::string_view sounds; // the list of the 62
    std::string_view microphone;
    std::string_view model; // plays the program's own sound
    std::string_view record;
    std::string_view stop;
    std::string_view listen; // plays the take back
    std::string_view keep;   // keeps the take and moves on
    std::string_view again;
    std::string_view importSound; // one sound from a file
    std::string_view level;       // the take's waveform and level

    // Where each of the 62 comes from, as the list shows it beside the caption.
    std::string_view fromProgram;
    std::string_view recorded;
    std::string_view imported;

    // "Готово: 12 из 62": the count stands between the two.
    std::string_view doneBefore;
    std::string_view doneAfter;

    std::string_view noMicrophone;
    std::string_view microphoneRefused; // the system's reason follows it
    std::string_view alreadyRecording;
    std::string_view close;
};

inline constexpr StudioTexts kStudioTexts{
    .caption = "Свой голос",
    .voice = "Голос:",
    .newVoice = "Новый голос…",
    .renameVoice = "Переименовать…",
    .removeVoice = "Удалить голос",
    .speakWithVoice = "Говорить этим голосом",
    .exportVoice = "Сохранить в архив…",
    .importVoice = "Загрузить голос…",
    .speaker = "Кто говорит:",
    .place = "Откуда:",
    .date = "Когда записано:",
    .licence = "Условия:",
    .sounds = "Звуки",
    .microphone = "Микрофон:",
    .model = "Образец",
    .record = "Записать",
    .stop = "Стоп",
    .listen = "Прослушать",
    .keep = "Оставить",
    .again = "Ещё раз",
    .importSound = "Звук из файла…",
    .level = "Запись",
    .fromProgram = "звук программы",
    .recorded = "записан",
    .imported = "загружен",
    .doneBefore = "Готово: ",
    .doneAfter = " из 62",
    .noMicrophone = "Микрофон не найден: записывать нельзя, но звуки можно загрузить из файлов.",
    .microphoneRefused = "Микрофон не открылся: записывать нельзя, но звуки можно загрузить из "
                         "файлов. Причина: ",
    .alreadyRecording = "Запись уже идёт: сначала остановите её.",
    .close = "Закрыть",
};

} // namespace lember
