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

    // Until there is a voice, nothing can be kept: the one sentence shown instead.
    std::string_view noVoice;
    // The questions the voice buttons ask.
    std::string_view newVoiceQuestion;
    std::string_view renameQuestion;
    std::string_view removeQuestion; // the voice's name follows
    std::string_view importNameQuestion;
    std::string_view fromArchive; // the import button's two ways
    std::string_view fromFolder;
    std::string_view archiveFilter; // the file dialogs' filters
    std::string_view soundFilter;
    // Said after an action, in the window's message line.
    std::string_view speaking;   // "Тренажёр говорит голосом «…»"
    std::string_view exported;   // "Голос сохранён в …"
    std::string_view importedAs; // "Загружен голос …"
    // The About box's line for the voice in use: the voice, then its speaker when the card names
    // one.
    std::string_view aboutVoice;
    std::string_view aboutSpeaker;

    // "Запись: -25 дБ, после выравнивания -17 дБ": the take's level as recorded, then as kept.
    std::string_view levelled;
    std::string_view decibels; // after a number
    // "Файл «…» не прочитан: …": a file the person chose could not be read whole.
    std::string_view fileNamed;
    std::string_view archiveNamed;
    std::string_view notRead;
    // "Файл «…» не открылся: …" and "Файл «…» слишком велик для голоса.", in the Qt studio.
    std::string_view notOpened;
    std::string_view tooLarge;
    std::string_view cancel;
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
    .noVoice = "Чтобы записывать, создайте голос: «Новый голос…».",
    .newVoiceQuestion = "Как назвать новый голос?",
    .renameQuestion = "Новое имя голоса:",
    .removeQuestion = "Удалить голос со всеми его звуками? ",
    .importNameQuestion = "Под каким именем сохранить загруженный голос?",
    .fromArchive = "Из архива (.zip)…",
    .fromFolder = "Из папки…",
    .archiveFilter = "Архив голоса (*.zip)",
    .soundFilter = "Звук (*.wav)",
    .speaking = "Тренажёр говорит голосом ",
    .exported = "Голос сохранён: ",
    .importedAs = "Загружен голос ",
    .aboutVoice = "Голос: ",
    .aboutSpeaker = ", говорит ",
    .levelled = ", после выравнивания ",
    .decibels = " дБ",
    .fileNamed = "Файл ",
    .archiveNamed = "Архив ",
    .notRead = " не прочитан: его нет, он недоступен или слишком велик.",
    .notOpened = " не открылся: ",
    .tooLarge = " слишком велик для голоса.",
    .cancel = "Отмена",
};

} // namespace lember
