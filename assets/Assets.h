#pragma once

// The program's pictures and icons, compiled into it as Qt resources: ":/pictures/card01.jpg" …
// ":/pictures/card60.jpg", ":/pictures/top.jpg", ":/pictures/bottom.jpg", each also at twice its
// size with "@2x" before its suffix (":/pictures/card01@2x.jpg"), ":/icons/about.bmp" and its
// double ":/icons/about@2x.png", ":/icons/lember.png". The 1x scenery is there as pixel pictures as
// well, ":/pictures/top.pixels" and ":/pictures/bottom.pixels" (see PixelPicture.h).

namespace lember {

// Registers the resources. Call once before the first picture is loaded; further calls do no harm.
void initAssets();

} // namespace lember
