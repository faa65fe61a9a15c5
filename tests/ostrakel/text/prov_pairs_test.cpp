// Every inline Russian and English pair in the screens has its English text translated into
// the other interface languages.
#include "ostrakel/guided/prov_l10n.hpp"
#include "tests/support/checkout_paths.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ostrakel_tests::prov_pairs_test_cpp {

namespace {

namespace fs = std::filesystem;

/// The body of the string literal starting at `i` (just past its quote), escapes left out; sets
/// `i` past the closing quote. Empty optional when the literal is not closed.
std::optional<std::string> literalAt(std::string_view text, std::size_t& i) {
    std::string out;
    while (i < text.size() && text[i] != '"') {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
        }
        out += text[i++];
    }
    if (i >= text.size()) {
        return std::nullopt;
    }
    ++i;
    return out;
}

void skipBlanks(std::string_view text, std::size_t& i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\t')) {
        ++i;
    }
}

/// English texts of `s("…", "…", …)` calls.
std::vector<std::string> englishOfPairs(std::string_view text) {
    std::vector<std::string> found;
    for (std::size_t at = text.find("s("); at != std::string_view::npos;
         at = text.find("s(", at + 2)) {
        if (at > 0 &&
            (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) {
            continue;
        }
        std::size_t i = at + 2;
        skipBlanks(text, i);
        if (i >= text.size() || text[i] != '"' || !literalAt(text, ++i)) {
            continue;
        }
        skipBlanks(text, i);
        if (i >= text.size() || text[i] != ',') {
            continue;
        }
        ++i;
        skipBlanks(text, i);
        if (i < text.size() && text[i] == '"') {
            if (auto en = literalAt(text, ++i)) {
                found.push_back(std::move(*en));
            }
        }
    }
    return found;
}

TEST(ProvPairs, ScannerReadsPairsAcrossLines) {
    EXPECT_EQ(englishOfPairs("x = s(\"Да\",\n   \"Yes \\\"now\\\"\", lang); fs(\"a\", \"b\")"),
              std::vector<std::string>{"Yes \"now\""});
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
            if (entry.path().extension() != ".cpp") {
                continue;
            }
            std::ifstream in(entry.path());
            std::stringstream bytes;
            bytes << in.rdbuf();
            const std::string text = bytes.str();
            if (text.find("ProvL10n") == std::string::npos) {
                continue;
            }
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
