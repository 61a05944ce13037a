#include "tests/ui/WindowTestSupport.h"

#include "assets/Assets.h"
#include "ui/DesignedFonts.h"

namespace lember {

void prepareProgramResources() {
    initAssets();
    loadProgramFonts(programDataDirectory() + "/fonts");
}

} // namespace lember
