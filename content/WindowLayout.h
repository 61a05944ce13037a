#pragma once

// How the main window and the About dialog look, as data: every text, place, size, colour and
// font the two windows draw outside the letter cards (those are in CardLayout.h). Positions are
// in pixels at 96 dpi, relative to the window's client area or, for a panel's children, to the
// panel's client area. The window layer builds its controls from these tables and the tests
// check the real windows against them.

#include "content/CardLayout.h"
#include "content/TrainerMode.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace lember {

// A label that sizes itself to its text (an empty size) or has a designed box in which it wraps.
struct LabelLook {
    std::string_view text;
    Point position;
    FontLook font;
    TextColour colour;
    Size box{0, 0}; // empty: the label takes its text's size
};

struct ButtonLook {
    std::string_view caption;
    Rect geometry;
    FontLook font;
};

// A picture drawn unscaled from the top-left corner of its box and clipped to it.
struct PictureLook {
    std::string_view resource; // the file's name inside the program's resources
    Rect box;
};

// A panel's frame, drawn as bevels. With filled false the panel's parent shows through inside
// the bevels.
enum class Bevel { None, Raised, Lowered };
struct PanelLook {
    Bevel outer = Bevel::Raised;
    Bevel inner = Bevel::None;
    int bevelWidth = 1;
    int borderWidth = 0;     // the gap between the outer and the inner bevel
    bool clientEdge = false; // a sunken two-pixel edge around everything, outside the client area
    bool filled = false;
};

// Where a panel's client area starts inside the panel: children are placed from there.
inline constexpr int kClientEdgeWidth = 2;
constexpr Point clientOrigin(const PanelLook& look) {
    const int offset = look.clientEdge ? kClientEdgeWidth : 0;
    return {offset, offset};
}

// The program's own light look. Its artwork is pale, so its texts need dark ink whatever the
// desktop's theme is: both windows draw every palette role in these colours, never in the
// desktop's. They are the colours the toolkit's default theme gives on a light desktop, so on
// such a desktop nothing changes. A role has one colour for enabled controls (active and inactive
// windows alike) and one for disabled ones.
enum class PaletteRole {
    WindowText,
    Button,
    Light,
    Midlight,
    Dark,
    Mid,
    Text,
    BrightText,
    ButtonText,
    Base,
    Window,
    Shadow,
    Highlight,
    HighlightedText,
    Link,
    LinkVisited,
    AlternateBase,
    ToolTipBase,
    ToolTipText,
    PlaceholderText,
};

struct PaletteColour {
    PaletteRole role;
    Rgb enabled;
    Rgb disabled;
    std::uint8_t alpha = 255; // the same for both
};

inline constexpr std::array<PaletteColour, 20> kLightPalette{{
    {PaletteRole::WindowText, {0, 0, 0}, {190, 190, 190}},
    {PaletteRole::Button, {239, 239, 239}, {239, 239, 239}},
    {PaletteRole::Light, {255, 255, 255}, {255, 255, 255}},
    {PaletteRole::Midlight, {202, 202, 202}, {202, 202, 202}},
    {PaletteRole::Dark, {159, 159, 159}, {190, 190, 190}},
    {PaletteRole::Mid, {184, 184, 184}, {184, 184, 184}},
    {PaletteRole::Text, {0, 0, 0}, {190, 190, 190}},
    {PaletteRole::BrightText, {255, 255, 255}, {255, 255, 255}},
    {PaletteRole::ButtonText, {0, 0, 0}, {190, 190, 190}},
    {PaletteRole::Base, {255, 255, 255}, {239, 239, 239}},
    {PaletteRole::Window, {239, 239, 239}, {239, 239, 239}},
    {PaletteRole::Shadow, {118, 118, 118}, {177, 177, 177}},
    {PaletteRole::Highlight, {48, 140, 198}, {145, 145, 145}},
    {PaletteRole::HighlightedText, {255, 255, 255}, {255, 255, 255}},
    {PaletteRole::Link, {0, 0, 255}, {0, 0, 255}},
    {PaletteRole::LinkVisited, {255, 0, 255}, {255, 0, 255}},
    {PaletteRole::AlternateBase, {247, 247, 247}, {247, 247, 247}},
    {PaletteRole::ToolTipBase, {255, 255, 220}, {255, 255, 220}},
    {PaletteRole::ToolTipText, {0, 0, 0}, {0, 0, 0}},
    {PaletteRole::PlaceholderText, {0, 0, 0}, {0, 0, 0}, 128},
}};

// The main window. Its caption is the program's name.

inline constexpr Size kMainClientSize{784, 542};
// The window's own font, which its buttons and menu would use if they named none.
inline constexpr FontLook kMainWindowFont{kTahoma, 11, false};
inline constexpr int kAdvanceIntervalMs = 1000;

// The scenery: the top picture stands behind the title and the cards, the bottom one behind the
// letter buttons; of the bottom picture's 350 rows only the top 194 show.
inline constexpr PictureLook kTopPicture{"top.jpg", {0, -1, 800, 351}};
inline constexpr PictureLook kBottomPicture{"bottom.jpg", {0, 349, 800, 194}};

// The three title words over the top picture, left to right. The first ends in a space.
inline constexpr std::array<LabelLook, 3> kTitleWords{{
    {"Адыгэбзэ ", {17, 46}, {kTimesNewRoman, 64, true}, TextColour::Purple},
    {"лэмбэр", {158, 134}, {kTimesNewRoman, 48, true}, TextColour::Fuchsia},
    {"пэщlэдзэ", {271, 117}, {kTimesNewRoman, 24, true}, TextColour::Maroon},
}};

// Every card panel's frame: a single raised bevel over the window's background.
inline constexpr PanelLook kCardPanelLook{};

// The letter buttons' captions, in the grid of letterButtonRect().
inline constexpr FontLook kLetterButtonFont{kTimesNewRoman, 11, true};
inline constexpr TextColour kLetterButtonTextColour = TextColour::Navy;

// A mode button: the mode it enters, and its look.
struct ModeButtonLook {
    TrainerMode mode;
    ButtonLook look;
};

// The score panel: the two mode buttons, and the right and error counts with their captions.
struct ScorePanelLayout {
    Rect panel;
    PanelLook look;
    std::array<ModeButtonLook, 2> modeButtons; // left to right
    LabelLook rightCaption;
    LabelLook rightCount;
    LabelLook errorCaption;
    LabelLook errorCount;
};

inline constexpr ScorePanelLayout kScorePanel{
    .panel = {17, 259, 360, 84},
    .look = {.outer = Bevel::Raised,
             .inner = Bevel::None,
             .bevelWidth = 3,
             .borderWidth = 3,
             .clientEdge = true,
             .filled = false},
    .modeButtons = {{
        {TrainerMode::Learning, {"РЕЖИМ ОБУЧЕНИЯ", {10, 15, 160, 25}, {kTahoma, 11, true}}},
        {TrainerMode::Test, {"РЕЖИМ ПРОВЕРКИ", {184, 15, 160, 25}, {kTahoma, 11, true}}},
    }},
    .rightCaption = {"Верных ответов:", {42, 49}, {kTahoma, 13, true}, TextColour::Purple},
    .rightCount = {"0", {176, 46}, {kTahoma, 16, true}, TextColour::Blue},
    .errorCaption = {"Ошибок:", {220, 49}, {kTahoma, 13, true}, TextColour::Purple},
    .errorCount = {"0", {298, 46}, {kTahoma, 16, true}, TextColour::Red},
};

struct MenuTexts {
    std::string_view file;
    std::string_view studio;     // under file, first: opens the recording studio
    std::string_view fullScreen; // under file, before exit
    std::string_view exit;
    std::string_view help;
    std::string_view about;
};
inline constexpr MenuTexts kMenuTexts{"Файл",    "Записать свой голос…", "Во весь экран", "Выход",
                                      "Справка", "О программе"};

// What a screen reader calls pressing a button: the Win32 letter pad's own action, and the name the
// Qt windows give the toolkit's press action in place of its English word.
inline constexpr std::string_view kPressActionName = "Нажать";

// The About dialog.

struct AboutLayout {
    std::string_view caption;
    Size clientSize;
    FontLook font; // the dialog's own, for every label that names no other
    Rgb background;
    Rect panel;
    PanelLook panelLook;
    PictureLook icon; // stretched to its box
    // The icon at twice its size, which a dense screen shrinks into the same box.
    std::string_view iconAt2x;
    LabelLook productName; // shows the program's name
    LabelLook version;     // the text is followed by the program's version
    LabelLook purpose;
    LabelLook supervisor;  // the text is followed by the supervisor's name
    LabelLook firstAuthor; // the text is followed by the first author's name
    LabelLook secondAuthor;
    LabelLook contact;
    ButtonLook ok;
    // The voice the trainer speaks with and its speaker, under the purpose; shown only when a
    // voice is chosen.
    LabelLook voiceInUse;
};

inline constexpr AboutLayout kAboutLayout{
    .caption = "Справка",
    .clientSize = {331, 256},
    .font = {kMsSansSerif, 11, false},
    // The classic light scheme's active-border grey, which the palette has no role for.
    .background = {180, 180, 180},
    .panel = {8, 8, 315, 209},
    .panelLook = {.outer = Bevel::Lowered,
                  .inner = Bevel::Raised,
                  .bevelWidth = 1,
                  .borderWidth = 0,
                  .clientEdge = false,
                  .filled = true},
    .icon = {"about.bmp", {81, 13, 65, 57}},
    .iconAt2x = "about@2x.png",
    .productName = {"", {152, 25}, {kTimesNewRoman, 16, true}, TextColour::Navy},
    .version = {"Версия ", {152, 49}, {kMsSansSerif, 11, false}, TextColour::WindowText},
    .purpose = {"Программа для изучения букв кабардинского алфавита",
                {18, 80},
                {kMsSansSerif, 12, true},
                TextColour::WindowText,
                {281, 26}},
    .supervisor =
        {"Руководитель: ", {8, 128}, {kMsSansSerif, 11, false}, TextColour::WindowText, {237, 13}},
    .firstAuthor =
        {"Авторы: ", {8, 146}, {kMsSansSerif, 11, false}, TextColour::WindowText, {199, 26}},
    .secondAuthor = {"", {53, 161}, {kMsSansSerif, 11, false}, TextColour::WindowText, {192, 26}},
    .contact = {"", {206, 180}, {kMsSansSerif, 11, true}, TextColour::WindowText, {88, 13}},
    .ok = {"OK", {133, 223, 75, 25}, {kMsSansSerif, 11, false}},
    .voiceInUse = {"", {18, 109}, {kMsSansSerif, 11, false}, TextColour::WindowText, {281, 16}},
};

} // namespace lember
