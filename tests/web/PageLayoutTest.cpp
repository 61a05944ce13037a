/*
 * Checks the page layout JSON, and the arrangement JSON chosen for a viewport, by searching their
 * text for expected pieces rather than parsing them.
 */
#include "web/module/PageLayout.h"

#include "content/LetterCatalogue.h"

#include <gtest/gtest.h>
#include <string>

namespace lember {
namespace {

// Overlapping matches count too, since each search resumes one character past the previous hit.
int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(PageLayout, NamesEveryLettersCaptionPictureAndSound) {
    const std::string layout = pageLayoutJson();
    for (const LetterEntry& entry : allLetters()) {
        const std::string caption = "\"caption\":\"" + std::string(entry.buttonCaption) + "\"";
        // Exactly one each, so no letter's caption, picture or sound is missing or named twice.
        EXPECT_EQ(occurrences(layout, caption), 1) << entry.number;
        EXPECT_EQ(occurrences(layout, "\"" + pictureFileName(entry.number) + "\""), 1);
        EXPECT_EQ(occurrences(layout, "\"" + soundFileName(entry.number) + "\""), 1);
    }
    EXPECT_NE(layout.find(R"("size":[0,0,784,542])"), std::string::npos);
    EXPECT_NE(layout.find(R"("file":"top.jpg","file2x":"top@2x.jpg","box":[0,-1,800,351])"),
              std::string::npos);
}

struct ArrangementCase {
    Size viewport;
    const char* starts;
};

TEST(PageLayout, ArrangesTheDrawingScaledOrTheUprightLayoutByTheViewport) {
    // 784x542 gives the drawing at factor 1. 1568x1184 gives factor 2, and its height is 100 more
    // than 2×542, which shows as y 50. The tall 390x844 viewport gets the upright layout instead.
    for (const ArrangementCase& c :
         {ArrangementCase{{784, 542}, R"({"upright":false,"factor":1,"x":0,"y":0})"},
          ArrangementCase{{1568, 1184}, R"({"upright":false,"factor":2,"x":0,"y":50})"},
          ArrangementCase{{390, 844}, R"({"upright":true,"menuBar":[0,0,390,28],)"}}) {
        // Only the start of the arrangement is compared, as long as the case's expected text.
        const std::string arrangement = arrangementJson(c.viewport);
        EXPECT_EQ(arrangement.substr(0, std::string(c.starts).size()), c.starts)
            << c.viewport.width << "x" << c.viewport.height;
    }
}

} // namespace
} // namespace lember
