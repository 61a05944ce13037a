#include "assets/DataFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace lember {

QString programDataFolder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/" LEMBER_DATA_FROM_BIN);
}

QString programFontFolder() {
    return programDataFolder() + "/fonts";
}

QString programSoundFolder() {
    return programDataFolder() + "/sounds";
}

QString programSoundModule() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           "/" LEMBER_SOUND_MODULE_FROM_BIN);
}

} // namespace lember
