// The survey readers' linear scanners answer exactly as the patterns they stand for.
#include "ostrakel/cave/survey/vizu_survey_scan_internal.hpp"

#include <gtest/gtest.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace ostrakel_tests::vizu_survey_scan_test_cpp {

using namespace ostrakel::detail;

namespace {

icu::UnicodeString u(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

struct Engine {
    explicit Engine(const char* pattern) {
        UErrorCode status = U_ZERO_ERROR;
        UParseError parse;
        compiled.reset(icu::RegexPattern::compile(u(pattern), parse, status));
        EXPECT_TRUE(U_SUCCESS(status)) << pattern;
    }
    std::unique_ptr<icu::RegexMatcher> on(const icu::UnicodeString& text) const {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> m(compiled->matcher(text, status));
        return m;
    }
    bool find(std::string_view text) const {
        const auto s = u(text);
        auto m = on(s);
        return m->find();
    }
    std::string replaceAll(std::string_view text, std::string_view with) const {
        const auto s = u(text);
        auto m = on(s);
        UErrorCode status = U_ZERO_ERROR;
        return utf8(m->replaceAll(u(with), status));
    }
    std::unique_ptr<icu::RegexPattern> compiled;
};

/// Random texts over `alphabet` (UTF-8 pieces), up to `maxLength` pieces long.
std::vector<std::string> texts(const std::vector<std::string>& alphabet, int count, int maxLength,
                               unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> length(0, maxLength);
    std::uniform_int_distribution<std::size_t> piece(0, alphabet.size() - 1);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        std::string text;
        const int n = length(random);
        for (int k = 0; k < n; ++k) {
            text += alphabet[piece(random)];
        }
        out.push_back(std::move(text));
    }
    return out;
}

const std::vector<std::string> spaces{" ",  "\t",     "\n",     "\r",     "\r\n",  "\v",
                                      "\f", "\u0085", "\u00a0", "\u2028", "\u3000"};

std::vector<std::string> with(std::vector<std::string> extra) {
    extra.insert(extra.end(), spaces.begin(), spaces.end());
    return extra;
}

TEST(VizuSurveyScan, LineStartKeywordsAnswerAsTheirPatterns) {
    struct Case {
        const char* pattern;
        std::function<bool(std::string_view)> scan;
        std::vector<std::string> alphabet;
    };
    const Case cases[] = {
        {R"((?m)^\s*\*(begin|data|units|fix|equate)\b)",
         [](std::string_view t) {
             return lineStartWord(t, "*", {"begin", "data", "units", "fix", "equate"});
         },
         with({"*", "begin", "data", "fix", "x", "_", "\u0301", "\u200d", "\u00e9", "1", "-"})},
        {R"((?m)^\s*#units\b)", [](std::string_view t) { return lineStartWord(t, "#", {"units"}); },
         with({"#", "units", "unit", "s", "2", ".", "\u00ad"})},
        {R"((?m)^\s*(centreline|centerline|survey)\b)",
         [](std::string_view t) {
             return lineStartWord(t, "", {"centreline", "centerline", "survey"});
         },
         with({"survey", "centreline", "s", "y", ":", "\u0661"})},
        {R"((?m)^\s*param\s+(deca|topof|diving|prof)\b)", troParamLine,
         with({"param", "deca", "prof", "profx", "topof", "p", "x", ","})},
        {R"((?m)^[MD]\s+-?\d+(\.\d+)?\s+-?\d+(\.\d+)?\s+-?\d+(\.\d+)?\s+S\S)", plotLine,
         with({"M 1 2 3 SA", "D -1.5 2 3 ", "M", "D", "d", "-", "1", "23", ".", "S", "SA", "\u0663",
               "x", "1 ", " S1", "\nD 1 2"})},
        {R"(^\s*FROM\s+TO\s+)", compassColumnHeader, with({"FROM", "TO", "F", "x"})},
    };
    for (const auto& c : cases) {
        const Engine engine(c.pattern);
        int found = 0;
        for (const auto& text : texts(c.alphabet, 4000, 12, 7)) {
            const bool expected = engine.find(text);
            ASSERT_EQ(c.scan(text), expected) << c.pattern << " on \"" << text << "\"";
            found += expected ? 1 : 0;
        }
        // Both answers must occur often enough for the comparison to mean something.
        EXPECT_GT(found, 20) << c.pattern;
        EXPECT_LT(found, 3980) << c.pattern;
    }
}

TEST(VizuSurveyScan, ReplacementsAnswerAsTheirPatterns) {
    const Engine bracketed(R"(\(.*?\)|\[.*?\])");
    for (const auto& text : texts(with({"(", ")", "[", "]", "a", "\u00e9"}), 4000, 14, 11)) {
        ASSERT_EQ(withoutBracketed(text), bracketed.replaceAll(text, "")) << text;
    }
    const Engine quoted(R"("([^"\\]|\\.)*")");
    for (const auto& text : texts(with({"\"", "\\", "a", "\u00e9"}), 4000, 14, 13)) {
        ASSERT_EQ(blankQuoted(text), quoted.replaceAll(text, " ")) << text;
    }
    const Engine angle("<[^>]*>");
    const Engine stars(R"(\*[^*]*\*)");
    const Engine parens(R"(\([^)]*\))");
    const Engine segment(R"((?i)\s#s(eg(ment)?)?\s.*$)");
    for (const auto& text : texts(with({"<", ">", "*", "(", ")", "#", "s", "S", "eg", "EG", "ment",
                                        "Ment", "#seg", "#SEGMENT", "x", "\u017f"}),
                                  6000, 12, 17)) {
        std::string expected = angle.replaceAll(text, " ");
        expected = stars.replaceAll(expected, " ");
        expected = parens.replaceAll(expected, " ");
        expected = segment.replaceAll(expected, " ");
        ASSERT_EQ(wallsCleanup(text), expected) << text;
    }
}

TEST(VizuSurveyScan, CapturesAnswerAsTheirPatterns) {
    const Engine flags(R"(#\|([A-Za-z]*)#?\|?)");
    for (const auto& text : texts(with({"#", "|", "L", "p", "X", "1", "\u00e9"}), 4000, 10, 19)) {
        const auto s = u(text);
        auto m = flags.on(s);
        UErrorCode status = U_ZERO_ERROR;
        const auto expected =
            m->find() ? std::optional<std::string>(utf8(m->group(1, status))) : std::nullopt;
        ASSERT_EQ(compassFlags(text), expected) << text;
    }
    const Engine date(R"(\sD\s+(\d+)\s+(\d+)\s+(\d+))");
    for (const auto& text : texts(with({"D", "1", "22", "\u0663", "x", "N"}), 4000, 14, 23)) {
        const auto s = u(text);
        auto m = date.on(s);
        std::optional<std::array<std::string, 3>> expected;
        if (m->find()) {
            UErrorCode status = U_ZERO_ERROR;
            expected = std::array<std::string, 3>{
                utf8(m->group(1, status)), utf8(m->group(2, status)), utf8(m->group(3, status))};
        }
        ASSERT_EQ(plotDate(text), expected) << text;
    }
}

TEST(VizuSurveyScan, LongUnclosedLinesStayLinear) {
    // Each of these makes the pattern's own search rescan the rest of the line from every
    // opening; a scanner that did so would take hours here.
    const std::string parens(1'000'000, '(');
    EXPECT_EQ(withoutBracketed(parens), parens);
    EXPECT_EQ(blankQuoted(std::string(1'000'001, '"')).size(), 500'001u);
    std::string escaped = "\"";
    for (int i = 0; i < 300'000; ++i) {
        escaped += "\\\"";
    }
    escaped += "\\\n";
    EXPECT_EQ(blankQuoted(escaped), escaped);
    std::string segments;
    for (int i = 0; i < 200'000; ++i) {
        segments += " #s\n";
    }
    segments += "x";
    EXPECT_EQ(wallsCleanup(segments).size(), segments.size() - 4);
    EXPECT_FALSE(plotLine(std::string(1'000'000, ' ')));
}

} // namespace

} // namespace ostrakel_tests::vizu_survey_scan_test_cpp
