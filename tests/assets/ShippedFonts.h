#pragma once

#include <QString>

namespace lember::test {

// A file in the build's font folder.
inline QString fontPath(const char* name) {
    return QStringLiteral(LEMBER_BUILD_DATA_DIR "/fonts/") + QLatin1String(name);
}

} // namespace lember::test
