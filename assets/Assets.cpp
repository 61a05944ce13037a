#include "assets/Assets.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE declares the resource's registration function, which must live outside any
// namespace.
static void RegisterAssetResources() {
    Q_INIT_RESOURCE(lember_assets);
}

namespace lember {

void InitAssets() {
    RegisterAssetResources();
}

} // namespace lember
