#include "assets/Assets.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE declares the resource's registration function, which must live outside any
// namespace.
static void registerAssetResources() {
    Q_INIT_RESOURCE(lember_assets);
    Q_INIT_RESOURCE(lember_scenery);
}

namespace lember {

void initAssets() {
    registerAssetResources();
}

} // namespace lember
