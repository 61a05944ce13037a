#pragma once

// The layout tables as the page reads them: every text, place, size, colour, font and file name
// the page draws, as JSON, so that the page holds no copy of any of them.

#include "content/Looks.h"

#include <string>

namespace lember {

// Everything fixed: the designed drawing (scenery, title, cards, letter buttons, score panel),
// the menu's texts and the voice's, the About dialog, the colours, the program's name and version,
// the advance interval and the sound files' names.
std::string pageLayoutJson();

// How the page arranges itself in a viewport of `viewport` CSS pixels:
//   {"upright": false, "factor": f, "x": x, "y": y} the designed drawing scaled and centred, or
//   {"upright": true, ...} the places of the upright layout (see content/UprightLayout.h).
std::string arrangementJson(Size viewport);

} // namespace lember
