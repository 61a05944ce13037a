#include "WindowTestSupport.h"

#include "DesignedFonts.h"

#ifdef LEMBER_HAVE_ASSETS
#include "Assets.h"
#endif

namespace lember {

void PrepareProgramResources() {
#ifdef LEMBER_HAVE_ASSETS
    InitAssets();
#endif
    LoadProgramFonts(ProgramDataDirectory() + "/fonts");
}

} // namespace lember
