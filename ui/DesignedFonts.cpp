#include "ui/DesignedFonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

namespace lember {

QString programDataDirectory() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/lember");
}

QStringList loadProgramFonts(const QString& fontDirectory) {
    QStringList families;
    const QDir folder(fontDirectory);
    const QStringList files = folder.entryList({"*.ttf", "*.otf"}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const int id = QFontDatabase::addApplicationFont(folder.filePath(file));
        if (id >= 0) {
            families.append(QFontDatabase::applicationFontFamilies(id));
        }
    }
    families.removeDuplicates();
    QFont::insertSubstitution(kTimesNewRoman, kSerifFontFamily);
    QFont::insertSubstitution(kMsSansSerif, kSansFontFamily);
    return families;
}

QFont designedFont(const QString& family, int pixelHeight, bool bold) {
    QFont font(family);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

} // namespace lember
