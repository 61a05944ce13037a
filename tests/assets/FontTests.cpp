// The fonts the window maps its family names onto are in the build's font folder with their
// licences, and load as the families the window asks for.

#include "tests/assets/ShippedFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <gtest/gtest.h>

namespace {

TEST(ShippedFonts, EachFileLoadsAsItsFamily) {
    const struct {
        const char* file;
        const char* family;
    } fonts[] = {
        {"LiberationSerif-Bold.ttf", "Liberation Serif"},
        {"LiberationSerif-Regular.ttf", "Liberation Serif"},
        {"tahoma.ttf", "Tahoma"},
    };
    for (const auto& font : fonts) {
        SCOPED_TRACE(font.file);
        const int id = QFontDatabase::addApplicationFont(lember::test::fontPath(font.file));
        ASSERT_GE(id, 0);
        EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).contains(font.family));
    }
}

TEST(ShippedFonts, LicencesTravelWithTheFonts) {
    for (const char* licence : {"fonts-liberation2.copyright", "fonts-wine.copyright"}) {
        QFile file(lember::test::fontPath(licence));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << licence;
        EXPECT_GT(file.size(), 100) << licence;
    }
}

} // namespace
