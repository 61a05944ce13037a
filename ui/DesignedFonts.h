#pragma once

// The windows name their fonts by the families they were designed with ("Times New Roman",
// "Tahoma", "MS Sans Serif"). The program ships metric-compatible fonts and maps those names onto
// them (content/FontStandIns.h), so that every text keeps its designed size on any machine.

#include "content/FontStandIns.h"
#include "content/Looks.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace lember {

// Loads every font file in the folder and maps the designed family names onto the shipped fonts.
// Returns the families loaded; a missing folder or file loads nothing and leaves the names to the
// system's own fallback.
QStringList loadProgramFonts(const QString& fontDirectory);

// A designed font: the family by its designed name, the size as a character height in pixels,
// fully hinted so that widths do not depend on the machine's hinting settings.
QFont designedFont(const FontLook& look);

} // namespace lember
