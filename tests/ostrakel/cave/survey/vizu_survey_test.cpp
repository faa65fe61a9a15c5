// The survey import front: size limits, format recognition, decoding and the shared text rules.
#include "ostrakel/cave/survey/vizu_survey.hpp"

#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrakel_tests::vizu_survey_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuSurvey;
using ostrakel::tests::ScopedLanguage;

namespace {

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(VizuSurvey, SizeLimitCountsUtf16UnitsAndBytes) {
    ScopedLanguage en("en");
    const std::string sizeError = I18n::text(VizuProfileText::errFileSize, std::int64_t{2});
    std::string text = "from,to,length\nA,B,1\n";
    text += std::string(maxBytes - text.size(), ' ');
    const auto atLimit = parse("cave.csv", text);
    EXPECT_TRUE(atLimit.profile) << atLimit.error.value_or("");
    text += ' ';
    const auto over = parse("cave.csv", text);
    EXPECT_EQ(over.error, sizeError);
    EXPECT_FALSE(over.format);
    // A character beyond the basic plane counts two units.
    std::string wide = "from,to,length\nA,B,1\n";
    wide += std::string(maxBytes - wide.size() - 1, ' ');
    wide += "\U0001F600";
    EXPECT_EQ(parse("cave.csv", wide).error, sizeError);
    EXPECT_EQ(parseBytes("cave.csv", bytesOf(std::string(maxBytes + 1, ' '))).error, sizeError);
}

TEST(VizuSurvey, FormatByExtensionThenContent) {
    struct Case {
        const char* name;
        const char* fileName;
        std::string text;
        std::optional<Format> format;
    };
    const Case cases[] = {
        {"upper-case extension", "VIZU.SVX", "x", Format::survex},
        {"last extension", "vizu.survey.th", "x", Format::therion},
        {"txt wins over content", "cave.txt", "*begin cave\n", Format::csv},
        {"each extension", "a.tsv", "", Format::csv},
        {"dat", "a.dat", "", Format::compass},
        {"srv", "a.srv", "", Format::walls},
        {"3d", "a.3d", "", Format::survex3d},
        {"plt", "a.plt", "", Format::compassPlot},
        {"tro", "a.tro", "", Format::visualTopo},
        {"empty extension", "cave.", "  *BEGIN cave\n", Format::survex},
        {"no extension", "cave", "x\n \t*equate a b\n", Format::survex},
        {"Compass header before Therion keyword", "cave", "Survey Name: A\nx", Format::compass},
        {"Therion keyword", "cave", "survey main\n", Format::therion},
        {"Survex before Therion", "cave", "survey x\n*data normal\n", Format::survex},
        {"keyword needs its word boundary", "cave", "*beginning\nsurveyor\n", std::nullopt},
        {"Walls", "cave", "#Units feet\n", Format::walls},
        {"byte order mark hides the first line", "cave", "\xEF\xBB\xBF*begin cave\n", std::nullopt},
        {"VisualTopo", "cave", "Version 5.02\nParam Deca Degd Clino Degd\n", Format::visualTopo},
        {"VisualTopo needs both lines", "cave", "Param Deca Degd\n", std::nullopt},
        {"plot", "cave", "M 1 2 3 SA1 P 0 0 0 0\n", Format::compassPlot},
        {"plot letters are upper case", "cave", "m 1 2 3 SA1\n", std::nullopt},
        {"plot past 8000 characters", "cave", std::string(8000, ' ') + "\nM 1 2 3 SA1\n",
         std::nullopt},
        {"delimiter", "cave", "a;b", Format::csv},
        {"nothing", "cave", "word", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(detect(c.fileName, c.text), c.format) << c.name;
    }
    EXPECT_EQ(detect("cave", std::string(4001, 'x') + ",").value_or(Format::walls), Format::walls);
}

TEST(VizuSurvey, RefusalsCarryTheirFormatAndNoCounts) {
    ScopedLanguage en("en");
    const std::string formatError = I18n::text(VizuProfileText::errFormat);
    const auto unknown = parse("cave", "word");
    EXPECT_EQ(unknown.error, formatError);
    EXPECT_FALSE(unknown.format);
    const auto textImage = parse("cave.3d", "not an image");
    EXPECT_EQ(textImage.error, formatError);
    EXPECT_EQ(textImage.format, Format::survex3d);
    const auto bytesNotImage = parseBytes("cave.3d", bytesOf("not an image"));
    EXPECT_EQ(bytesNotImage.format, Format::survex3d);
    EXPECT_EQ(bytesNotImage.error, formatError);
    const auto include = parse("cave.svx", "1 2 10 0 0\n*include other\n");
    EXPECT_EQ(include.error, I18n::text(VizuProfileText::errInclude));
    EXPECT_EQ(include.format, Format::survex);
    EXPECT_EQ(include.shots, 0);
    EXPECT_EQ(include.skipped, 0);
}

TEST(VizuSurvey, ByteOrderMarkAndDecoding) {
    const auto marked = parse("cave.csv", "\xEF\xBB\xBF"
                                          "from;to;length\nA;B;3\n");
    ASSERT_TRUE(marked.profile) << marked.error.value_or("");
    EXPECT_EQ(marked.profile->legs.at(0).lengthM, 3);

    const auto latin = parseBytes("cave.csv", bytesOf("from;to;length\nGrotte \xE9t\xE9;B;3\n"));
    ASSERT_TRUE(latin.profile) << latin.error.value_or("");
    EXPECT_EQ(latin.profile->stations.at(0).id, "Grotte \u00e9t\u00e9");
    const auto utf8 = parseBytes("cave.csv", bytesOf("from;to;length\n\u00e9;B;3\n"));
    EXPECT_EQ(utf8.profile->stations.at(0).id, "\u00e9");
    // Valid UTF-8 that holds a replacement character is taken for Latin-1 too.
    const auto replacement = parseBytes("cave.csv", bytesOf("from;to;length\n\uFFFD;B;3\n"));
    EXPECT_EQ(replacement.profile->stations.at(0).id, "\u00ef\u00bf\u00bd");
}

// Bytes that are no text used to make a cave of binary station names.
TEST(VizuSurvey, RefusesBytesThatAreNoText) {
    ScopedLanguage en("en");
    const std::string damaged = I18n::text(VizuProfileText::errFormat);
    const std::string shots = "*data normal from to tape compass clino\n1 2 10 0 0\n";
    struct Case {
        const char* name;
        std::string text;
        bool refused;
    };
    const Case cases[] = {
        {"a NUL", shots + std::string("2 3\0 5 0 0\n", 11), true},
        {"two control bytes", shots + "2 3 \x01\x02 5 0 0\n", true},
        {"one stray control byte", shots + "2 3 5 0 0 \x1B\n", false},
        {"tabs, feeds and returns", "*data normal\t\r\n1\t2\t10 0 0\r\n\f\r\n", false},
        {"end-of-file marks at the end", shots + "\x1A\x1A", false},
        {"an end-of-file mark inside", shots + "\x1A\x1A" + shots, true},
    };
    for (const auto& c : cases) {
        const auto result = parse("cave.svx", c.text);
        EXPECT_EQ(result.error == damaged, c.refused)
            << c.name << ": " << result.error.value_or("");
        if (c.refused) {
            EXPECT_EQ(result.format, Format::survex) << c.name;
        }
    }
    // Only the first 64 KiB are looked at.
    std::string late = shots + std::string(70'000, ' ') + std::string("\0\0", 2);
    EXPECT_TRUE(parse("cave.svx", late).profile);
    EXPECT_EQ(
        parseBytes("cave.csv", bytesOf(std::string("from,to,length\n\0\0\0,B,1\n", 21))).error,
        damaged);
}

TEST(VizuSurvey, SharedTextRules) {
    EXPECT_EQ(num(" 12,5 "), 12.5);
    EXPECT_EQ(num("1,234.5"), std::nullopt);
    for (const char* bad : {"inf", "nan", "", "1e999", "x"}) {
        EXPECT_EQ(num(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(num(std::nullopt), std::nullopt);
    EXPECT_EQ(num("-3"), -3);
    EXPECT_EQ(num("+2"), 2);

    for (const char* splay : {"-", ".", "..", ""}) {
        EXPECT_TRUE(isSplay(splay)) << splay;
    }
    EXPECT_FALSE(isSplay("..."));
    EXPECT_FALSE(isSplay("-1"));

    EXPECT_EQ(beforeLastDot("vizu.survey.svx"), "vizu.survey");
    EXPECT_EQ(beforeLastDot("cave"), "cave");
    EXPECT_EQ(beforeLastDot(".svx"), "");
    EXPECT_EQ(words("A\tB  C\r\n\u2028D"), (std::vector<std::string>{"A", "B", "C", "D"}));

    struct KeyCase {
        const char* header;
        std::optional<std::string_view> role;
        bool feet;
    };
    const KeyCase keys[] = {
        {"Depth (ft)", "depth", true},
        {"Length, m", std::nullopt, false},
        {"Length m", "tape", false},
        {"depthft", "depth", true},
        {"From Station", "from", false},
        {"Глубина", "depth", false},
        {"Depth [m]", "depth", false},
        {"  TO  ", "to", false},
        {"depth_ft", "depth", true},
        {"Dist.", "distance", false},
        {"x", "x", false},
        {"weight", std::nullopt, false},
    };
    for (const auto& k : keys) {
        const Key found = key(k.header);
        EXPECT_EQ(found.role, k.role) << k.header;
        EXPECT_EQ(found.feet, k.feet) << k.header;
    }
    EXPECT_EQ(synonyms().size(), 19u);

    struct FeatureCase {
        const char* word;
        std::optional<VizuFeatureKind> kind;
    };
    const FeatureCase features[] = {
        {"Sump", VizuFeatureKind::sump},
        {"side mount only", VizuFeatureKind::noMount},
        {"side-mount-only", VizuFeatureKind::noMount},
        {"SIDE_MOUNT_ONLY", VizuFeatureKind::noMount},
        {"T", VizuFeatureKind::tee},
        {"T-junction", VizuFeatureKind::tee},
        {"Air bell", VizuFeatureKind::airBell},
        {"Шкуродёр", VizuFeatureKind::restriction},
        {"note", std::nullopt},
    };
    for (const auto& f : features) {
        EXPECT_EQ(featureOf(f.word), f.kind) << f.word;
    }
}

TEST(VizuSurvey, RawIndexesEntrancesAndFixes) {
    Raw raw;
    raw.entrances.push_back("A"); // appended directly, as some readers do
    raw.entrance("A");
    raw.entrance("B");
    raw.entrance("B");
    EXPECT_EQ(raw.entrances, (std::vector<std::string>{"A", "B"}));
    raw.fix("A", 1, 2, 3);
    raw.fix("B", 4, 5, 6);
    raw.fix("A", 7, 8, 9);
    ASSERT_EQ(raw.fixes.size(), 2u);
    EXPECT_EQ(raw.fixes[0], (Fix{"A", 7, 8, 9}));
}

} // namespace

} // namespace ostrakel_tests::vizu_survey_test_cpp
