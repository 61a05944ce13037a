/*
 * Checks the JSON text that JsonWriter builds from chained calls: how strings are escaped, where
 * commas fall between members and elements, and how doubles are written.
 */
#include "web/module/JsonWriter.h"

#include <cmath>
#include <gtest/gtest.h>

namespace lember {
namespace {

struct TextCase {
    const char* text;
    const char* written;
};

TEST(JsonWriter, EscapesWhatJsonRequiresAndKeepsUtf8) {
    for (const TextCase& c : {TextCase{"plain", R"("plain")"}, TextCase{"a\"b", R"("a\"b")"},
                              TextCase{"back\\slash", R"("back\\slash")"},
                              TextCase{"line\nfeed\t", R"("line\u000afeed\u0009")"},
                              TextCase{"Адыгэбзэ", "\"Адыгэбзэ\""}}) {
        JsonWriter json;
        json.value(c.text);
        EXPECT_EQ(json.text(), c.written) << c.text;
    }
}

TEST(JsonWriter, SeparatesMembersAndElementsWithCommas) {
    JsonWriter json;
    json.beginObject().key("a").value(1).key("b").beginArray().value(true).value(false).null();
    json.endArray().key("c").beginObject().endObject().endObject();
    EXPECT_EQ(json.text(), R"({"a":1,"b":[true,false,null],"c":{}})");
}

// 0.1 is written with seventeen significant digits so it parses back to the same double, and -7
// has no fraction; NaN and HUGE_VAL have no JSON form and become null.
TEST(JsonWriter, WritesNumbersThatReadBackExactlyAndNoInfinity) {
    JsonWriter json;
    json.beginArray().value(0.1).value(-7).value(std::nan("")).value(HUGE_VAL).endArray();
    EXPECT_EQ(json.text(), "[0.10000000000000001,-7,null,null]");
}

} // namespace
} // namespace lember
