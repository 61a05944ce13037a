#include "WindowTestSupport.h"

#include "Assets.h"
#include "DesignedFonts.h"

namespace lember {

void PrepareProgramResources() {
    InitAssets();
    LoadProgramFonts(ProgramDataDirectory() + "/fonts");
}

} // namespace lember
