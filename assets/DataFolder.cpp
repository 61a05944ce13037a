#include "assets/DataFolder.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

#ifdef __linux__
#include <climits>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace lember {

namespace {

// The executable's folder as the file system spells it, byte for byte. Qt's own
// applicationDirPath() is decoded as UTF-8, and a byte that is not UTF-8 becomes U+FFFD there, a
// path that leads nowhere.
QByteArray executableFolder() {
#ifdef __linux__
    char target[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", target, sizeof target);
    if (length > 0 && static_cast<std::size_t>(length) < sizeof target) {
        QByteArray path(target, static_cast<qsizetype>(length));
        return path.left(path.lastIndexOf('/'));
    }
#endif
    return QFile::encodeName(QCoreApplication::applicationDirPath());
}

// A name for `path` (in bytes, relative to the executable's folder) that Qt and every library
// after it can open: the path itself when it is UTF-8; otherwise, if the path exists, the name of
// a descriptor of it in /proc, kept open for the rest of the process, whose name is plain ASCII
// and whose files are the path's own.
QString openableName(const QByteArray& fromBin) {
    const QByteArray path = executableFolder() + '/' + fromBin;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(path);
    if (!utf8.hasError()) {
        return QDir::cleanPath(decoded);
    }
#ifdef __linux__
    const int descriptor = open(path.constData(), O_PATH | O_CLOEXEC);
    if (descriptor >= 0) {
        return QStringLiteral("/proc/self/fd/%1").arg(descriptor);
    }
#endif
    return QDir::cleanPath(decoded);
}

} // namespace

QString programDataFolder() {
    static const QString folder = openableName(LEMBER_DATA_FROM_BIN);
    return folder;
}

QString programFontFolder() {
    return programDataFolder() + "/fonts";
}

QString programSoundFolder() {
    return programDataFolder() + "/sounds";
}

QString programSoundModule() {
    static const QString module = openableName(LEMBER_SOUND_MODULE_FROM_BIN);
    return module;
}

} // namespace lember
