#pragma once

#include <QPalette>

namespace lember {

// The program's own light look of the layout tables as a palette: every role of every colour
// group is set, so nothing of the desktop's palette shows through it, and a desktop that changes
// its theme while the program runs changes nothing either.
QPalette lightPalette();

} // namespace lember
