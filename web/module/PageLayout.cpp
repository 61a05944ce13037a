/*
 * Serialises the fixed layout tables, and the arrangement that depends on the viewport, into JSON
 * for the page. File-local write overloads turn each look type into a JSON array or object. Larger
 * helpers compose those overloads for cards, the score panel, the About box and the palette.
 * pageLayoutJson walks every table once into one object. arrangementJson is called for a viewport
 * and writes either a scale and origin or the rectangles of the upright layout. Each function
 * builds its own JsonWriter and returns its text, so the two share no state.
 */
#include "web/module/PageLayout.h"

#include "content/CardLayout.h"
#include "content/DrawingScale.h"
#include "content/LetterCatalogue.h"
#include "content/Program.h"
#include "content/SoundFiles.h"
#include "content/StudioTexts.h"
#include "content/UprightLayout.h"
#include "content/WindowLayout.h"
#include "web/module/JsonWriter.h"
#include "web/module/PageVoice.h"

#include <algorithm>

namespace lember {

namespace {

// A rect goes out as the positional array [x, y, width, height], and the page reads it by index in
// that order.
void write(JsonWriter& json, Rect r) {
    json.beginArray().value(r.x).value(r.y).value(r.width).value(r.height).endArray();
}

void write(JsonWriter& json, Point p) {
    json.beginArray().value(p.x).value(p.y).endArray();
}

// Searches kLightPalette linearly for the role and takes its enabled colour. A role missing from
// the table comes out as black (0, 0, 0) rather than failing.
Rgb paletteColour(PaletteRole role) {
    const auto* found = std::find_if(kLightPalette.begin(), kLightPalette.end(),
                                     [role](const PaletteColour& c) { return c.role == role; });
    return found != kLightPalette.end() ? found->enabled : Rgb{0, 0, 0};
}

void write(JsonWriter& json, Rgb colour) {
    json.beginArray().value(colour.red).value(colour.green).value(colour.blue).endArray();
}

// WindowText is looked up in the palette, so it equals the windowText entry that writePalette
// emits. Every other text colour goes through colourValue.
void write(JsonWriter& json, TextColour colour) {
    write(json, colour == TextColour::WindowText ? paletteColour(PaletteRole::WindowText)
                                                 : colourValue(colour));
}

void write(JsonWriter& json, const FontLook& font) {
    json.beginObject()
        .key("family")
        .value(font.family)
        .key("px")
        .value(font.pixelHeight)
        .key("bold")
        .value(font.bold)
        .endObject();
}

// Only the box's size is sent, because the label's place is already under "at". For example, a box
// of {10, 20, 100, 30} is written as [0, 0, 100, 30].
void write(JsonWriter& json, const LabelLook& label) {
    json.beginObject().key("text").value(label.text).key("at");
    write(json, label.position);
    json.key("font");
    write(json, label.font);
    json.key("colour");
    write(json, label.colour);
    json.key("box");
    write(json, Rect{0, 0, label.box.width, label.box.height});
    json.endObject();
}

void write(JsonWriter& json, const ButtonLook& button) {
    json.beginObject().key("caption").value(button.caption).key("rect");
    write(json, button.geometry);
    json.key("font");
    write(json, button.font);
    json.endObject();
}

// Both the file and its double-size name from doubleSizeFileName are sent, so the page gets the
// two names without deriving either.
void write(JsonWriter& json, const PictureLook& picture) {
    json.beginObject()
        .key("file")
        .value(picture.resource)
        .key("file2x")
        .value(doubleSizeFileName(picture.resource))
        .key("box");
    write(json, picture.box);
    json.endObject();
}

// Bevel::None, and any value outside the three cases, falls through to "none".
const char* bevelName(Bevel bevel) {
    switch (bevel) {
    case Bevel::Raised:
        return "raised";
    case Bevel::Lowered:
        return "lowered";
    case Bevel::None:
        break;
    }
    return "none";
}

void write(JsonWriter& json, const PanelLook& look) {
    json.beginObject()
        .key("outer")
        .value(bevelName(look.outer))
        .key("inner")
        .value(bevelName(look.inner))
        .key("bevelWidth")
        .value(look.bevelWidth)
        .key("borderWidth")
        .value(look.borderWidth)
        .key("clientEdge")
        .value(look.clientEdge)
        .key("filled")
        .value(look.filled)
        .key("client");
    // The client origin is computed from the look by clientOrigin rather than read from a stored
    // field.
    write(json, clientOrigin(look));
    json.endObject();
}

void write(JsonWriter& json, const CardText& text) {
    json.beginObject().key("text").value(text.text).key("at");
    write(json, text.position);
    json.key("px").value(text.pixelHeight).key("colour");
    write(json, text.colour);
    json.endObject();
}

// The picture name comes from the card's number through pictureFileName. The texts array always
// starts with the word, then the letter, then any extras in their stored order.
void writeCard(JsonWriter& json, const LetterCard& card) {
    const std::string picture = pictureFileName(card.number);
    json.beginObject().key("panel");
    write(json, card.panel);
    json.key("pictureBox");
    write(json, card.pictureBox);
    json.key("pictureSize");
    write(json, Rect{0, 0, card.pictureSize.width, card.pictureSize.height});
    json.key("picture").value(picture).key("picture2x").value(doubleSizeFileName(picture));
    json.key("texts").beginArray();
    write(json, card.word);
    write(json, card.letter);
    for (const CardText& extra : card.extras) {
        write(json, extra);
    }
    json.endArray().endObject();
}

void writeScorePanel(JsonWriter& json) {
    const ScorePanelLayout& score = kScorePanel;
    json.beginObject().key("panel");
    write(json, score.panel);
    json.key("look");
    write(json, score.look);
    for (const ModeButtonLook& mode : score.modeButtons) {
        // Each mode button is keyed by its mode: Learning under learningMode, any other mode under
        // testMode.
        json.key(mode.mode == TrainerMode::Learning ? "learningMode" : "testMode");
        write(json, mode.look);
    }
    // The pairs hold pointers to the label fields, so the list copies no LabelLook. The keys come
    // out in the listed order.
    for (const auto& [name, label] : {std::pair{"rightCaption", &score.rightCaption},
                                      std::pair{"rightCount", &score.rightCount},
                                      std::pair{"errorCaption", &score.errorCaption},
                                      std::pair{"errorCount", &score.errorCount}}) {
        json.key(name);
        write(json, *label);
    }
    json.endObject();
}

void writeAbout(JsonWriter& json) {
    const AboutLayout& about = kAboutLayout;
    json.beginObject().key("caption").value(about.caption).key("size");
    write(json, Rect{0, 0, about.clientSize.width, about.clientSize.height});
    json.key("font");
    write(json, about.font);
    json.key("background");
    write(json, about.background);
    json.key("panel");
    write(json, about.panel);
    json.key("panelLook");
    write(json, about.panelLook);
    json.key("icon");
    write(json, about.icon);
    // The icon's 2x name is taken from the layout's iconAt2x field rather than derived through
    // doubleSizeFileName like the other pictures.
    json.key("icon2x").value(about.iconAt2x);
    for (const auto& [name, label] :
         {std::pair{"productName", &about.productName}, std::pair{"version", &about.version},
          std::pair{"purpose", &about.purpose}, std::pair{"supervisor", &about.supervisor},
          std::pair{"firstAuthor", &about.firstAuthor},
          std::pair{"secondAuthor", &about.secondAuthor}, std::pair{"contact", &about.contact}}) {
        json.key(name);
        write(json, *label);
    }
    json.key("ok");
    write(json, about.ok);
    json.endObject();
}

void writePalette(JsonWriter& json) {
    json.beginObject();
    // The palette becomes an object keyed by role name in this order. Each colour goes through
    // paletteColour, so a role missing from the table appears as black.
    for (const auto& [name, role] :
         {std::pair{"window", PaletteRole::Window}, std::pair{"button", PaletteRole::Button},
          std::pair{"buttonText", PaletteRole::ButtonText}, std::pair{"light", PaletteRole::Light},
          std::pair{"midlight", PaletteRole::Midlight}, std::pair{"mid", PaletteRole::Mid},
          std::pair{"dark", PaletteRole::Dark}, std::pair{"shadow", PaletteRole::Shadow},
          std::pair{"highlight", PaletteRole::Highlight},
          std::pair{"highlightedText", PaletteRole::HighlightedText},
          std::pair{"windowText", PaletteRole::WindowText}}) {
        json.key(name);
        write(json, paletteColour(role));
    }
    json.endObject();
}

} // namespace

std::string pageLayoutJson() {
    JsonWriter json;
    json.beginObject()
        .key("name")
        .value(program::kName)
        .key("version")
        .value(program::kVersion)
        .key("size");
    // Sizes use the same [0, 0, width, height] form as label boxes, so the page reads one shape
    // for both.
    write(json, Rect{0, 0, kMainClientSize.width, kMainClientSize.height});
    json.key("windowFont");
    write(json, kMainWindowFont);
    json.key("advanceMs").value(kAdvanceIntervalMs);
    json.key("palette");
    writePalette(json);
    json.key("topPicture");
    write(json, kTopPicture);
    json.key("bottomPicture");
    write(json, kBottomPicture);
    json.key("title").beginArray();
    for (const LabelLook& word : kTitleWords) {
        write(json, word);
    }
    json.endArray();
    json.key("cardLook");
    write(json, kCardPanelLook);
    json.key("cardFamily").value(kCardTextFamily);
    json.key("cardArea");
    write(json, kCardArea);
    json.key("cards").beginArray();
    // Cards are numbered 1 to kLetterCount inclusive. findCard's result is dereferenced unchecked,
    // so every number in that range must have a card.
    for (LetterNumber n = 1; n <= kLetterCount; ++n) {
        writeCard(json, *findCard(n));
    }
    json.endArray();
    json.key("letterFont");
    write(json, kLetterButtonFont);
    json.key("letterColour");
    write(json, kLetterButtonTextColour);
    json.key("letters").beginArray();
    // Letter buttons follow the order of allLetters(), and each rect is computed by
    // letterButtonRect from the entry's number.
    for (const LetterEntry& entry : allLetters()) {
        json.beginObject().key("caption").value(entry.buttonCaption).key("rect");
        write(json, letterButtonRect(entry.number));
        json.endObject();
    }
    json.endArray();
    json.key("score");
    writeScorePanel(json);
    json.key("menu")
        .beginObject()
        .key("file")
        .value(kMenuTexts.file)
        .key("fullScreen")
        .value(kMenuTexts.fullScreen)
        .key("exit")
        .value(kMenuTexts.exit)
        .key("help")
        .value(kMenuTexts.help)
        .key("about")
        .value(kMenuTexts.about)
        .endObject();
    // Joins the studio texts with the page's own sentences from PageVoice.h. The byte limit is
    // narrowed to int because JsonWriter writes integers only as int.
    json.key("voice")
        .beginObject()
        .key("load")
        .value(kStudioTexts.importVoice)
        .key("remove")
        .value(kStudioTexts.removeVoice)
        .key("voice")
        .value(kStudioTexts.voice)
        .key("notKept")
        .value(kVoiceNotKept)
        .key("close")
        .value(kStudioTexts.close)
        .key("maxBytes")
        .value(static_cast<int>(kMaxVoiceArchiveBytes))
        .key("tooLarge")
        .value(voiceArchiveTooLarge())
        .key("noRoom")
        .value(kNoRoomForFile)
        .endObject();
    json.key("about");
    writeAbout(json);
    json.key("sounds").beginArray();
    // Sound file names are sent as plain strings in the order soundFileNames() gives them.
    for (const std::string& name : soundFileNames()) {
        json.value(name);
    }
    json.endArray();
    json.endObject();
    return json.text();
}

std::string arrangementJson(Size viewport) {
    JsonWriter json;
    json.beginObject().key("upright").value(isUpright(viewport));
    // When the viewport is not upright, only the factor and origin that drawingScaleFor gives for
    // fitting kMainClientSize into it are sent, and the object is closed here.
    if (!isUpright(viewport)) {
        const DrawingScale scale = drawingScaleFor(viewport, kMainClientSize);
        json.key("factor")
            .value(scale.factor)
            .key("x")
            .value(scale.origin.x)
            .key("y")
            .value(scale.origin.y);
        return json.endObject().text();
    }
    // When the viewport is upright, every place is computed for it by uprightLayoutFor.
    const UprightLayout layout = uprightLayoutFor(viewport);
    json.key("menuBar");
    write(json, layout.menuBar);
    json.key("cardOrigin");
    write(json, layout.cardOrigin);
    json.key("cardFactor").value(layout.cardFactor).key("scenery");
    write(json, layout.scenery);
    json.key("buttonArea");
    write(json, layout.buttonArea);
    // These pairs hold Rect copies rather than pointers. The keys match the score panel's names in
    // pageLayoutJson.
    for (const auto& [name, rect] :
         {std::pair{"learningMode", layout.learningMode}, std::pair{"testMode", layout.testMode},
          std::pair{"rightCaption", layout.rightCaption},
          std::pair{"rightCount", layout.rightCount},
          std::pair{"errorCaption", layout.errorCaption},
          std::pair{"errorCount", layout.errorCount}}) {
        json.key(name);
        write(json, rect);
    }
    json.key("letters").beginArray();
    for (const Rect& button : layout.letterButtons) {
        write(json, button);
    }
    // The caption pixel height comes last, after the letter rectangles.
    json.endArray().key("captionPx").value(layout.captionPixelHeight);
    return json.endObject().text();
}

} // namespace lember
