/*
 * Registers the program's font files with Qt and maps each designed family name onto its shipped
 * face, so that designedFont, which names only the designed family, resolves to the shipped font.
 */
#include "ui/DesignedFonts.h"

#include "ui/QtConversions.h"

#include <QDir>
#include <QFontDatabase>

namespace lember {

QStringList loadProgramFonts(const QString& fontDirectory) {
    QStringList families;
    const QDir folder(fontDirectory);
    const QStringList files = folder.entryList({"*.ttf", "*.otf"}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const int id = QFontDatabase::addApplicationFont(folder.filePath(file));
        // A negative id marks a file Qt could not load; it is skipped.
        if (id >= 0) {
            families.append(QFontDatabase::applicationFontFamilies(id));
        }
    }
    // Regular and bold files of one family each report that family.
    families.removeDuplicates();
    for (const FontStandIn& standIn : kFontStandIns) {
        if (standIn.family != standIn.face) {
            QFont::insertSubstitution(qtText(standIn.family), qtText(standIn.face));
        }
    }
    return families;
}

QFont designedFont(const FontLook& look) {
    QFont font(qtText(look.family));
    font.setPixelSize(look.pixelHeight);
    font.setBold(look.bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

} // namespace lember
