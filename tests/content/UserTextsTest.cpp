// Every text a person sees or hears comes from the text table in content/ (WindowLayout.h, and
// StudioTexts.h for the recording studio), so the window layers hold no text of their own: a
// scan of their sources finds no Cyrillic string literal in them. Comments may quote the texts.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace lember {
namespace {

// A string or character literal found in a source, and the line it starts on.
struct Literal {
    int line;
    std::string text;
    friend bool operator==(const Literal&, const Literal&) = default;
};

bool isIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Cyrillic letters (U+0400 to U+04FF) lead with the bytes 0xD0 to 0xD3 in UTF-8.
bool hasCyrillic(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0xD0 && byte <= 0xD3) {
            return true;
        }
    }
    return false;
}

// The literals of a C++ or TypeScript source, comments skipped: "…", '…', C++ raw strings R"x(…)x"
// and TypeScript's template strings `…`. A quote after a digit is C++'s digit separator.
class LiteralScanner {
public:
    explicit LiteralScanner(std::string_view source) : source_(source) {}

    std::vector<Literal> literals() {
        std::vector<Literal> found;
        while (at_ < source_.size()) {
            const char c = source_[at_];
            if (startsWith("//")) {
                skipPast("\n");
            } else if (startsWith("/*")) {
                skipPast("*/");
            } else if (c == 'R' && startsWith("R\"") &&
                       (at_ == 0 || !isIdentifierChar(before()) || isStringPrefix())) {
                found.push_back(rawString());
            } else if (c == '"' || c == '`' || (c == '\'' && !isDigitSeparator())) {
                found.push_back(quoted(c));
            } else {
                step();
            }
        }
        return found;
    }

private:
    bool startsWith(std::string_view text) const { return source_.substr(at_).starts_with(text); }
    char before() const { return source_[at_ - 1]; }
    // The letters just before a raw string's R make one of C++'s prefixes: L, u, U or u8.
    bool isStringPrefix() const {
        std::size_t start = at_;
        while (start > 0 && isIdentifierChar(source_[start - 1])) {
            --start;
        }
        const std::string_view prefix = source_.substr(start, at_ - start);
        return prefix == "L" || prefix == "u" || prefix == "U" || prefix == "u8";
    }
    bool isDigitSeparator() const {
        return at_ > 0 && before() >= '0' && before() <= '9' &&
               !(at_ > 1 && before() == '8' && source_[at_ - 2] == 'u');
    }
    void step() {
        if (source_[at_] == '\n') {
            ++line_;
        }
        ++at_;
    }
    void skipPast(std::string_view end) {
        while (at_ < source_.size() && !startsWith(end)) {
            step();
        }
        for (std::size_t i = 0; i < end.size() && at_ < source_.size(); ++i) {
            step();
        }
    }
    Literal quoted(char quote) {
        const Literal start{line_, {}};
        const std::size_t from = at_;
        step();
        while (at_ < source_.size() && source_[at_] != quote) {
            if (source_[at_] == '\\' && at_ + 1 < source_.size()) {
                step();
            }
            step();
        }
        step();
        return {start.line, std::string(source_.substr(from, at_ - from))};
    }
    Literal rawString() {
        const int line = line_;
        const std::size_t from = at_;
        const std::size_t open = source_.find('(', at_);
        const std::string end = ")" + std::string(source_.substr(at_ + 2, open - (at_ + 2))) + "\"";
        skipPast(end);
        return {line, std::string(source_.substr(from, at_ - from))};
    }

    std::string_view source_;
    std::size_t at_ = 0;
    int line_ = 1;
};

std::vector<Literal> cyrillicLiterals(std::string_view source) {
    std::vector<Literal> cyrillic;
    for (Literal& literal : LiteralScanner(source).literals()) {
        if (hasCyrillic(literal.text)) {
            cyrillic.push_back(std::move(literal));
        }
    }
    return cyrillic;
}

struct ScanCase {
    const char* what;
    const char* source;
    std::vector<Literal> found;
};

TEST(UserTexts, TheScanFindsCyrillicLiteralsAndPassesOverComments) {
    const ScanCase cases[] = {
        {"a caption", "label->setText(\"Ошибок:\");", {{1, "\"Ошибок:\""}}},
        {"a wide literal", "MessageBoxW(nullptr, L\"Нажать\");", {{1, "\"Нажать\""}}},
        {"a character", "const wchar_t palochka = L'Ӏ';", {{1, "'Ӏ'"}}},
        {"a raw string", "auto text = R\"x(a \"quote\" и)x\";", {{1, "R\"x(a \"quote\" и)x\""}}},
        {"a template string", "show(`Программа: ${name}`);", {{1, "`Программа: ${name}`"}}},
        {"the line it starts on", "int a;\n\nf(\"\\\"Выход\\\"\");", {{3, "\"\\\"Выход\\\"\""}}},
        {"a comment", "// The menu's \"Выход\" ends the program.\nint a;", {}},
        {"a block comment", "/* \"Справка\" */ int a = 1;", {}},
        {"a digit separator", "int n = 1'000; f(\"Файл\");", {{1, "\"Файл\""}}},
        {"an escaped quote before it", "f(\"\\\"\", 'x'); // 'Файл'", {}},
        {"Latin text", "throwLastError(\"CreateWindowExW\");", {}},
    };
    for (const ScanCase& c : cases) {
        EXPECT_EQ(cyrillicLiterals(c.source), c.found) << c.what;
    }
}

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// C++ and TypeScript sources, and the C++ headers and resource scripts the build fills in.
bool isScannedSource(std::string_view name) {
    for (const std::string_view ending : {".cpp", ".h", ".ts", ".h.in", ".rc.in"}) {
        if (name.ends_with(ending)) {
            return true;
        }
    }
    return false;
}

// Run in the source tree.
TEST(UserTexts, TheWindowLayersHoldNoCyrillicLiteral) {
    std::ostringstream found;
    int scanned = 0;
    for (const char* folder : {"ui", "win32", "app", "web/src"}) {
        ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || !isScannedSource(entry.path().filename().string())) {
                continue;
            }
            ++scanned;
            for (const Literal& literal : cyrillicLiterals(contents(entry.path()))) {
                found << entry.path().generic_string() << ':' << literal.line << ": "
                      << literal.text << '\n';
            }
        }
    }
    EXPECT_GT(scanned, 0);
    EXPECT_EQ(found.str(), "") << "texts a person sees belong in the text table in content/";
}

} // namespace
} // namespace lember
