#include "tests/ui/WindowTestSupport.h"

#include "assets/Assets.h"
#include "ui/DesignedFonts.h"

namespace lember {

void PrepareProgramResources() {
    InitAssets();
    LoadProgramFonts(ProgramDataDirectory() + "/fonts");
}

} // namespace lember
