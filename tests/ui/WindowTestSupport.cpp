/*
 * Loads the program's pictures and fonts the way the application does at start, for the window
 * tests.
 */
#include "tests/ui/WindowTestSupport.h"

#include "assets/Assets.h"
#include "assets/DataFolder.h"
#include "ui/DesignedFonts.h"

namespace lember {

void prepareProgramResources() {
    initAssets();
    loadProgramFonts(programFontFolder());
}

} // namespace lember
