#pragma once

// Where the program's data files lie at run time: its sounds and fonts, and the module that plays
// its sound. One rule, relative to the executable's own folder, serves the build tree, an installed
// copy and a moved one alike. A copy whose path is not UTF-8 finds its files under a name in /proc
// that is (see DataFolder.cpp).

#include <QString>

namespace lember {

// The data folder: the executable's folder followed by the installed layout's path from the
// program's bin/ folder to its data (`../share/lember` for the default layout).
QString programDataFolder();

// The data folder's `fonts` and `sounds` folders.
QString programFontFolder();
QString programSoundFolder();

// The sound module: the executable's folder followed by the installed layout's path from bin/ to
// it (`../lib/lember/sdl-sound.so` for the default layout).
QString programSoundModule();

} // namespace lember
