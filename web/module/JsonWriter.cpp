/*
 * Builds JSON text by appending to one string, each call adding one token and returning the writer
 * so calls chain. The flag afterValue_ records that a value or a closed container was written
 * last, and separate() then puts a comma before the next value, key or opening bracket. Openings
 * and key() clear the flag, so the first member gets no comma. Nesting is not tracked, so callers
 * must balance begin and end and must alternate key and value inside objects.
 */
#include "web/module/JsonWriter.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace lember {

void JsonWriter::separate() {
    if (afterValue_) {
        text_ += ',';
    }
}

JsonWriter& JsonWriter::beginObject() {
    separate();
    text_ += '{';
    afterValue_ = false;
    return *this;
}

// Closing writes no comma of its own. It sets the flag so that a following sibling is preceded by
// one.
JsonWriter& JsonWriter::endObject() {
    text_ += '}';
    afterValue_ = true;
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separate();
    text_ += '[';
    afterValue_ = false;
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    text_ += ']';
    afterValue_ = true;
    return *this;
}

// The name goes out through value(), which escapes it and sets the flag. The flag is cleared after
// the colon so the member's value gets no comma.
JsonWriter& JsonWriter::key(std::string_view name) {
    value(name);
    text_ += ':';
    afterValue_ = false;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    separate();
    text_ += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text_ += '\\';
            text_ += c;
        } else if (byte < 0x20) {
            std::array<char, 8> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\u%04x", byte);
            text_ += escaped.data();
        } else {
            text_ += c;
        }
    }
    text_ += '"';
    afterValue_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(int number) {
    separate();
    text_ += std::to_string(number);
    afterValue_ = true;
    return *this;
}

// JSON has no infinity or NaN: they are written as null.
JsonWriter& JsonWriter::value(double number) {
    if (!std::isfinite(number)) {
        return null();
    }
    separate();
    std::array<char, 32> written{};
    // %.17g writes enough significant digits for the text to read back as the same double, e.g.
    // 0.1 becomes 0.10000000000000001. The 32-character buffer holds the longest such form.
    std::snprintf(written.data(), written.size(), "%.17g", number);
    text_ += written.data();
    afterValue_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(bool truth) {
    separate();
    text_ += truth ? "true" : "false";
    afterValue_ = true;
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    text_ += "null";
    afterValue_ = true;
    return *this;
}

} // namespace lember
