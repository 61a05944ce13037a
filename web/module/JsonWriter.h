#pragma once

// A small writer of JSON text: what the page reads from the core. Keys and values are written in
// the order given; strings are UTF-8 and escaped as JSON requires.

#include <string>
#include <string_view>

namespace lember {

class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // The next member's name inside an object.
    JsonWriter& key(std::string_view name);
    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(int number);
    JsonWriter& value(double number);
    JsonWriter& value(bool truth);
    JsonWriter& null();

    const std::string& text() const { return text_; }

private:
    void separate();

    std::string text_;
    bool afterValue_ = false; // a comma is due before the next value or key
};

} // namespace lember
