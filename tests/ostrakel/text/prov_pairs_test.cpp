// Every inline Russian and English pair in the screens has its English text translated into
// the other interface languages.
#include "ostrakel/guided/prov_l10n.hpp"
#include "tests/support/checkout_paths.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace ostrakel_tests::prov_pairs_test_cpp {

namespace {

namespace fs = std::filesystem;

/// UTF-8 of the code point `cp`.
void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

/// The body of the string literal starting at `i` (just past its quote), with its escapes
/// read (\uXXXX as UTF-8, \n as a line end, any other as the character); sets `i` past the
/// closing quote. Empty optional when the literal is not closed.
std::optional<std::string> literalAt(std::string_view text, std::size_t& i) {
    std::string out;
    while (i < text.size() && text[i] != '"') {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            if (text[i] == 'n') {
                out += '\n';
                ++i;
                continue;
            }
            if (text[i] == 'u' && i + 4 < text.size()) {
                unsigned cp = 0;
                const auto* first = text.data() + i + 1;
                if (std::from_chars(first, first + 4, cp, 16).ptr == first + 4) {
                    appendUtf8(out, cp);
                    i += 5;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    if (i >= text.size()) {
        return std::nullopt;
    }
    ++i;
    return out;
}

bool hasCyrillic(std::string_view text) {
    // Cyrillic letters are U+0400..U+04FF: lead bytes 0xD0..0xD3.
    return std::ranges::any_of(text, [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0xD0 && b <= 0xD3;
    });
}

void skipBlanks(std::string_view text, std::size_t& i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\t')) {
        ++i;
    }
}

/// Adjacent literals from `i` (at a quote) joined, as the compiler joins them.
std::optional<std::string> literalsAt(std::string_view text, std::size_t& i) {
    std::string joined;
    bool any = false;
    while (i < text.size() && text[i] == '"') {
        auto part = literalAt(text, ++i);
        if (!part) {
            return std::nullopt;
        }
        joined += *part;
        any = true;
        skipBlanks(text, i);
    }
    return any ? std::optional<std::string>(std::move(joined)) : std::nullopt;
}

/// Skips an opening brace of a template with arguments (`{"…", {args}}`); true when there
/// was one.
bool skipBrace(std::string_view text, std::size_t& i) {
    skipBlanks(text, i);
    if (i < text.size() && text[i] == '{') {
        ++i;
        skipBlanks(text, i);
        return true;
    }
    return false;
}

/// English texts of the Russian and English pairs in `text`: a call whose first argument is a
/// Russian literal and whose next is a literal without Cyrillic, whatever the helper is named
/// (`s`, `pt`, `startPair`, …), the literals optionally opening a braced template.
std::vector<std::string> englishOfPairs(std::string_view text) {
    std::vector<std::string> found;
    for (std::size_t at = text.find('('); at != std::string_view::npos;
         at = text.find('(', at + 1)) {
        if (at == 0 ||
            !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) {
            continue;
        }
        std::size_t i = at + 1;
        const bool braced = skipBrace(text, i);
        const auto ru = literalsAt(text, i);
        if (!ru || !hasCyrillic(*ru)) {
            continue;
        }
        if (braced && i < text.size() && text[i] == ',') {
            // The Russian template's arguments, then its closing brace.
            const std::size_t close = text.find('}', i);
            if (close == std::string_view::npos) {
                continue;
            }
            i = close + 1;
            skipBlanks(text, i);
        }
        if (braced) {
            if (i >= text.size() || text[i] != '}') {
                continue;
            }
            ++i;
        }
        skipBlanks(text, i);
        if (i >= text.size() || text[i] != ',') {
            continue;
        }
        ++i;
        skipBrace(text, i);
        if (auto en = literalsAt(text, i); en && !hasCyrillic(*en)) {
            found.push_back(std::move(*en));
        }
    }
    return found;
}

TEST(ProvPairs, ScannerReadsPairsAcrossLines) {
    const struct {
        const char* code;
        std::vector<std::string> english;
    } cases[] = {
        {"x = s(\"Да\",\n   \"Yes \\\"now\\\"\", lang); fs(\"a\", \"b\")", {"Yes \"now\""}},
        {"pt(\"резерв ✗\", \"reserve ✗\")", {"reserve ✗"}},
        {"startPair(\"Длинный \"\n \"текст\", \"Long \"\n \"text\")", {"Long text"}},
        {"pair({\"баллон {0}\", {a}}, {\"cylinder {0}\", {a}})", {"cylinder {0}"}},
        {"q(\"Открыть \\u201cX\\u201d\", \"Open \\u201cX\\u201d\")", {"Open “X”"}},
        {"f(\"Plan\", \"План\") g(\"план\", \"план\") (\"Да\", \"Yes\")", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(englishOfPairs(c.code), c.english) << c.code;
    }
}

TEST(ProvPairs, EveryEnglishTextHasAllTranslations) {
    const auto table = [] {
        std::ifstream in(fs::path(TREVANOR_SOURCE_DIR) / "resources" / "duzedurid.json");
        std::stringstream bytes;
        bytes << in.rdbuf();
        return ostrakel::ProvL10n::parse(bytes.str());
    }();
    ASSERT_FALSE(table.empty());
    std::vector<std::string> faults;
    for (const char* area : {"ostrakel", "trevanor"}) {
        for (const auto& entry :
             fs::recursive_directory_iterator(fs::path(TREVANOR_SOURCE_DIR) / area)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) {
                continue;
            }
            std::ifstream in(entry.path());
            std::stringstream bytes;
            bytes << in.rdbuf();
            const std::string text = bytes.str();
            for (const auto& en : englishOfPairs(text)) {
                const auto row = table.find(en);
                for (const char* language : {"ru", "de", "es", "zh", "zh-Hant"}) {
                    if (row == table.end() || !row->second.contains(language) ||
                        row->second.at(language).empty()) {
                        faults.push_back(entry.path().filename().string() + ": \"" + en +
                                         "\" lacks " + language);
                    }
                }
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

} // namespace

} // namespace ostrakel_tests::prov_pairs_test_cpp
