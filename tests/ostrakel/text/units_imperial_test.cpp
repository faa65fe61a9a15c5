// Catalogue texts rewritten for the imperial unit system.
#include "ostrakel/text/units_imperial_internal.hpp"

#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace ostrakel_tests::units_imperial_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::Units::detail;
using Q = UnitQuantity;

// An identifier with no special handling: neither untouched nor holding a cylinder size.
constexpr int plainId = 1;

// Hands a wording straight to the imperial renderer, so a case can use any text without a
// catalogue entry. The language and identifier come last here, though the renderer takes them
// first, because most cases keep the defaults.
std::string rewrite(std::string_view raw, std::vector<TextArg> args = {},
                    std::string_view lang = "en", int id = plainId) {
    return Units::renderImperial(lang, id, raw, args);
}

// A placeholder is converted only when a whole unit word follows it, so "bars" and "min" stay. In
// "{0}/{1} m" the first figure borrows the unit of the second. A small bar value in a text about
// ppO2 or a setpoint is kept, but 50 bar in such a text becomes 725 psi. An argument that is
// missing or not a finite number leaves its unit metric, since "ft" or "psi" after an unconverted
// value would be wrong.
TEST(ImperialRewrite, PlaceholdersWithUnitWords) {
    struct Case {
        const char* name;
        std::string_view raw;
        // The type and value of an argument set the precision of the result. The double 2.0 counts
        // as whole, so 6.56 ft shows as 7, while the float 3.0f keeps a decimal and 9.84 ft shows
        // as 9.8. That decimal is dropped for larger results: 12.5 m is 41.01 ft and shows as 41.
        std::vector<TextArg> args;
        std::string_view expected;
    } cases[] = {
        {"number text", "{0} m", {TextArg("12.5")}, "41 ft"},
        {"fractional double below 10 ft", "{0} m", {TextArg(2.5)}, "8.2 ft"},
        {"whole double", "{0} m", {TextArg(2.0)}, "7 ft"},
        {"integer", "{0} m", {TextArg(3)}, "10 ft"},
        {"float keeps a decimal", "{0} m", {TextArg(3.0f)}, "9.8 ft"},
        {"no space before the unit", "{0}m", {TextArg(3)}, "10 ft"},
        {"no-break space kept", "{0}\u00A0m", {TextArg(3)}, "10\u00A0ft"},
        {"pressure", "Reserve {0} bar", {TextArg(50)}, "Reserve 725 psi"},
        {"gas volume", "{0} L", {TextArg(2000)}, "70.6 cu ft"},
        {"large gas volume", "{0} L", {TextArg(3000.0)}, "106 cu ft"},
        {"gas rate", "{0} L/min", {TextArg(20)}, "0.71 cu ft/min"},
        {"small gas rate", "{0} L/min", {TextArg(1.0)}, "0.035 cu ft/min"},
        {"speed", "Ascent {0} m/min", {TextArg(9)}, "Ascent 30 ft/min"},
        {"pressure rate", "{0} bar/min", {TextArg(1.5)}, "22 psi/min"},
        {"temperature", "{0} °C", {TextArg(20)}, "68 °F"},
        {"paired placeholders", "{0}/{1} m", {TextArg(10), TextArg(20)}, "33/66 ft"},
        {"ppO2 kept",
         "Max ppO2 {0} bar at {1} m",
         {TextArg(1.4), TextArg(30)},
         "Max ppO2 1.4 bar at 98 ft"},
        {"setpoint kept", "SP {0} bar", {TextArg("1,3")}, "SP 1,3 bar"},
        {"large pressure in ppO2 text",
         "pO₂ limit, fill {0} bar",
         {TextArg(50)},
         "pO₂ limit, fill 725 psi"},
        {"not a number", "{0} m", {TextArg("deep")}, "deep m"},
        {"not finite", "{0} m", {TextArg(std::numeric_limits<double>::quiet_NaN())}, "nan m"},
        {"text without unit", "{0} dives", {TextArg(3)}, "3 dives"},
        {"unit word runs on", "{0} bars", {TextArg(3)}, "3 bars"},
        {"minutes are no metres", "{0} min", {TextArg(3)}, "3 min"},
        {"missing argument", "{0} m and {1} bar", {TextArg(10)}, "33 ft and  bar"},
        {"no arguments at all", "at {0} m", {}, "at  m"},
        {"not placeholders", "{x} m, { 0} bar", {TextArg(1)}, "{x} m, { 0} bar"},
        {"comma number", "{0} m", {TextArg("−2,5")}, "-8.2 ft"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rewrite(c.raw, c.args), c.expected) << c.name;
    }
}

// Numbers typed into the wording are round figures and become round figures again: 21 m is 68.9 ft
// but reads 70, and 100 m is 328 ft but reads 330. The minus sign stays the character the wording
// used. Litre figures such as "12 L" and "15 L/min" stay metric here, although the bare label
// "L/min" is converted. A range open at its upper end, "6...- m", still converts its lower one.
TEST(ImperialRewrite, NumbersOfTheWording) {
    struct Case {
        std::string_view raw;
        std::string_view expected;
    } cases[] = {
        {"Stops from 21 m", "Stops from 70 ft"},
        {"6...21 m", "20...70 ft"},
        {"6…21 m", "20…70 ft"},
        {"−6 m", "−20 ft"},
        {"-6 m", "-20 ft"},
        {"100 m", "330 ft"},
        {"5 m", "15 ft"},
        {"1 m", "3 ft"},
        {"3.5 m", "11 ft"},
        {"Descend at 18 m/min", "Descend at 60 ft/min"},
        {"200 bar", "2\u202F900 psi"},
        {"5 bar", "73 psi"},
        {"Max ppO2 1.4 bar", "Max ppO2 1.4 bar"},
        {"12 L", "12 L"},
        {"15 L/min", "15 L/min"},
        {"Water 20 °C", "Water 68 °F"},
        {"EAN32 O2 Tx18/45", "EAN32 O2 Tx18/45"},
        {"CO₂ 5", "CO₂ 5"},
        {"Depth (m)", "Depth (ft)"},
        {"Rate (m/min), bar", "Rate (ft/min), psi"},
        {"Volume (L)", "Volume (L)"},
        {"Gas, L/min", "Gas, cu ft/min"},
        {"Depth(m)", "Depth(ft)"},
        {"Size (mm)", "Size (mm)"},
        {"6... m", "6... m"},
        {"6...- m", "20...- ft"},
        {"6-21 m", "20-70 ft"},
        {"1,5 m", "5 ft"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rewrite(c.raw), c.expected) << c.raw;
    }
}

// A figure is converted whole or not at all: thousands written the language's way, decimals and
// both ends of a range.
TEST(ImperialRewrite, FiguresAreConvertedWhole) {
    // Narrow no-break space that groups thousands in the converted figures, whichever language the
    // text is in and however the source number was grouped.
    const std::string n = "\u202F";
    struct Case {
        // Decides which sign groups thousands and which marks decimals: "1,500.5" in English and
        // "1.500,5" in German are both 1500.5 m, which is 4922.9 ft and rounds to 4925. A comma
        // without three digits after it is a decimal sign even in English, so "1,5 m" is 1.5 m and
        // gives 5 ft.
        std::string_view lang;
        std::string raw;
        std::string expected;
    } cases[] = {
        {"en", "be 0 to 10,000 m long", "be 0 to 32" + n + "810 ft long"},
        {"zh", "长度为 0 到 10,000 米，", "长度为 0 到 32" + n + "810 ft，"},
        {"de", "0 bis 10.000 m lang", "0 bis 32" + n + "810 ft lang"},
        {"es", "medir de 0 a 10 000 m", "medir de 0 a 32" + n + "810 ft"},
        {"ru", "от 0 до 10 000 м", "от 0 до 32" + n + "810 фт"},
        {"ru", "от 0 до 10\u00A0000 м", "от 0 до 32" + n + "810 фт"},
        {"en", "10\u202F000 m", "32" + n + "810 ft"},
        {"en", "1,500.5 m", "4" + n + "925 ft"},
        {"de", "1.500,5 m", "4" + n + "925 ft"},
        {"en", "2.5 m", "8 ft"},
        {"de", "2,5 m", "8 ft"},
        {"en", "1,5 m", "5 ft"},
        {"en", "depth 0–400 m", "depth 0–1" + n + "310 ft"},
        {"en", "100–400 m", "330–1" + n + "310 ft"},
        {"ru", "глубина 0–400 м", "глубина 0–1" + n + "310 фт"},
        {"en", "0–50,000 m", "0–164" + n + "040 ft"},
        {"en", "10,000 bar", "145" + n + "050 psi"},
        // Not groups of three: read as before, never as a part.
        {"en", "10,00 m", "35 ft"},
        {"en", "1,0000 m", "3 ft"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rewrite(c.raw, {}, c.lang), c.expected) << c.lang << ": " << c.raw;
    }
    // The kept leg warning writes its 10,000 m limit each language's way.
    for (const auto& language : I18n::languages) {
        // Stand in for the two names the warning inserts. The limit itself is part of the wording,
        // so it goes through the literal rules: 10,000 m is 32,808 ft and rounds to 32,810.
        const TextArg args[] = {TextArg("A"), TextArg("B")};
        // Language and unit system are passed explicitly, so this check needs no scoped guards.
        const auto text = I18n::render(language.code, 1752, args, UnitSystem::imperial);
        EXPECT_NE(text.find("32" + n + "810"), std::string::npos) << text;
    }
}

// Both sets of rules meet in one sentence: the argument 21 m becomes 69 ft, while the 21 m written
// in the wording becomes 70 ft. Both ppO2 figures, the inserted 1.62 and the written 1.6, stay in
// bar, yet the 50 bar reserve in the same sentence turns into 725 psi.
TEST(ImperialRewrite, TypicalWarning) {
    EXPECT_EQ(rewrite("Gas switch to {0} at {1} m: ppO2 {2} bar is above 1.6 bar. Stay within "
                      "6...21 m, keep {3} bar in reserve and ascend at no more than {4} m/min.",
                      {TextArg("EAN50"), TextArg(21), TextArg(1.62), TextArg(50.0), TextArg(9)}),
              "Gas switch to EAN50 at 69 ft: ppO2 1.62 bar is above 1.6 bar. Stay within "
              "20...70 ft, keep 725 psi in reserve and ascend at no more than 30 ft/min.");
}

// Unit words are looked up in the wording's language, and that language also picks the imperial
// label: gas volume is "cu ft" in English but "ft³" in German and Chinese.
TEST(ImperialRewrite, LanguagesUnitLabelsAndFixedIdentifiers) {
    EXPECT_EQ(rewrite("Глубина, м", {}, "ru"), "Глубина, фт");
    // Converted numbers take the decimal sign of the wording's language.
    EXPECT_EQ(rewrite("{0} м", {TextArg("2,5")}, "ru"), "8,2 фт");
    // 8.8 L/min is 0.311 cu ft/min. The argument is a double, so the comma in the result comes
    // from the Russian wording and not from the input.
    EXPECT_EQ(rewrite("{0} л/мин", {TextArg(8.8)}, "ru"), "0,31 куб. фт/мин");
    EXPECT_EQ(rewrite("{0} m", {TextArg(2.5)}, "en"), "8.2 ft");
    EXPECT_EQ(rewrite("от 21 м", {}, "ru"), "от 70 фт");
    EXPECT_EQ(rewrite("{0} m", {TextArg(2.5)}, "ru"), "2.5 m"); // Latin words are not Russian
    EXPECT_EQ(rewrite("{0} l", {TextArg(2000)}, "de"), "70,6 ft³");
    EXPECT_EQ(rewrite("{0} bar", {TextArg(12.5)}, "es"), "181 psi");
    // Chinese writes its own unit words, the next word straight after them.
    const struct {
        const char* language;
        std::string_view raw;
        std::vector<TextArg> args;
        // When a Chinese character follows the unit directly, a space is put after the Latin
        // label. Chinese texts also accept the Latin "m", unlike Russian ones, and the 24 litres
        // written in the wording stay while the 100 bar argument is converted.
        std::string_view expected;
    } chinese[] = {
        {"zh", "{0} 米", {TextArg(3)}, "10 ft"},
        {"zh-Hant", "{0} 公尺", {TextArg(3)}, "10 ft"},
        {"zh", "底部深度：{0} 米", {TextArg(30)}, "底部深度：98 ft"},
        {"zh", "在 6 米检查装备", {}, "在 20 ft 检查装备"},
        {"zh-Hant", "在 6 公尺檢查", {}, "在 20 ft 檢查"},
        {"zh", "以 9 米/分钟上升", {}, "以 30 ft/min 上升"},
        {"zh", "{0} 升/分钟", {TextArg(20)}, "0.71 ft³/min"},
        {"zh", "{0} 升", {TextArg(2000)}, "70.6 ft³"},
        {"zh", "即 24 升中 {0} bar", {TextArg(100)}, "即 24 升中 1\u202F450 psi"},
        {"zh", "{0} m", {TextArg(3)}, "10 ft"},
        {"zh", "米", {}, "ft"},
    };
    for (const auto& c : chinese) {
        EXPECT_EQ(rewrite(c.raw, c.args, c.language), c.expected) << c.raw;
    }
    // A text that is one unit word is its label.
    EXPECT_EQ(rewrite("m"), "ft");
    // The blank before the unit does not stop it from being a label, and it is dropped from the
    // result.
    EXPECT_EQ(rewrite(" bar"), "psi");
    // With an argument present the text is no longer treated as a bare label, so it stays as it
    // is.
    EXPECT_EQ(rewrite("m", {TextArg(1)}), "m");
    // Untouched identifiers get the plain substitution.
    EXPECT_EQ(rewrite("L", {}, "en", 98), "L");
    // The same wording and argument give "10 ft" under the plain identifier; only the identifier
    // 1119 keeps the metres.
    EXPECT_EQ(rewrite("{0} m", {TextArg(3)}, "en", 1119), "3 m");
    // A cylinder size is written as given.
    EXPECT_EQ(rewrite("{0} m with {1} L", {TextArg(30), TextArg(11.1)}, "en", 39),
              "98 ft with 11.1 L");
    // Under the plain identifier a litre argument becomes cubic feet. Identifier 150 marks it as a
    // cylinder size, so 12 L stays.
    EXPECT_EQ(rewrite("{0} L", {TextArg(12)}, "en", 150), "12 L");
    // The capacity table names an argument the caller did not give: nothing is read past the
    // end of the list.
    EXPECT_EQ(rewrite("{5} L", {TextArg(12)}, "en", 226), " L");
}

// Texts looked up by identifier follow the current unit system. The first lookup must come before
// the units guard is made, because it expects the metric label.
TEST(ImperialRewrite, TextLookupRewritesInTheImperialSystem) {
    ostrakel::tests::ScopedLanguage lang("en");
    EXPECT_EQ(I18n::text(92), "m");
    // From here to the end of the test the current system is imperial, so the same identifier 92
    // now reads "ft".
    ostrakel::tests::ScopedUnits units(UnitSystem::imperial);
    EXPECT_EQ(I18n::text(92), "ft");
    EXPECT_EQ(I18n::text(200), "ft/min");
    EXPECT_EQ(I18n::text(98), "L");
    EXPECT_EQ(I18n::render("ru", 100, {}), "psi");
    // A system passed to the call wins over the current one: the guard still says imperial, yet
    // the label is metric.
    EXPECT_EQ(I18n::render("ru", 100, {}, UnitSystem::metric), "бар");
}

// A partial pressure reads in bar in both systems, in every language: the oxygen limits of the
// checks and notes never turn into psi beside the imperial diver's depths.
TEST(ImperialRewrite, PartialPressuresStayInBar) {
    // Catalogue entries with the arguments they need. Depths arrive already written in feet, so
    // the bar figures are the ones at stake.
    const struct {
        int id;
        std::vector<TextArg> args;
    } cases[] = {
        {318, {TextArg("Air")}},
        {350, {}},
        {352, {}},
        {370, {}},
        {1244, {}},
        {1320, {}},
        {1235, {TextArg("EAN40"), TextArg("0.16"), TextArg("10 ft")}},
        {23102, {TextArg("1.62"), TextArg("100 ft"), TextArg("1.6")}},
        {22708, {TextArg("1.3"), TextArg("3 ft")}},
    };
    for (const auto& c : cases) {
        for (const char* language : {"en", "ru", "de", "es", "zh", "zh-Hant"}) {
            const std::string shown = I18n::render(language, c.id, c.args, UnitSystem::imperial);
            EXPECT_EQ(shown.find("psi"), std::string::npos)
                << c.id << " " << language << ": " << shown;
            // The absence of "psi" alone would also hold for a text that had lost its unit, so the
            // word for bar must be present too. Russian spells it in Cyrillic; the other five
            // languages, Chinese included, use "bar".
            const bool inBar =
                shown.find(language == std::string_view("ru") ? "бар" : "bar") != std::string::npos;
            EXPECT_TRUE(inBar) << c.id << " " << language << ": " << shown;
        }
    }
}

// A unit may follow one ordinary or no-break space, but not two, and the longest word wins, so
// "m/min" is a speed and not a depth. A letter, digit or subscript right after the word rules it
// out, as in "mi", "m2" and "m₂".
TEST(ImperialRewrite, UnitPrefix) {
    struct Case {
        std::string_view text;
        std::string_view lang;
        std::optional<Q> q;
        // Bytes to skip, counting the leading space. The no-break space takes two bytes in UTF-8,
        // so with "bar" the length is 5. It is not compared when no match is expected.
        std::size_t length;
    } cases[] = {
        {" m", "en", Q::depth, 2},
        {"m/min x", "en", Q::speed, 5},
        {"\u00A0bar", "de", Q::pressure, 5},
        {" l/min", "de", Q::gasRate, 6},
        {" °C.", "en", Q::temperature, 4},
        {" mi", "en", {}, 0},
        {"m₂", "en", {}, 0},
        {"m2", "en", {}, 0},
        {"  m", "en", {}, 0},
        {" м/мин", "ru", Q::speed, 1 + std::string_view("м/мин").size()},
        {" бар.", "ru", Q::pressure, 1 + std::string_view("бар").size()},
        {" m", "ru", {}, 0},
        {"", "en", {}, 0},
    };
    for (const auto& c : cases) {
        const auto match = unitPrefix(c.text, c.lang);
        // Must be ASSERT and not EXPECT: an unexpected match would otherwise go on to dereference
        // the empty expected quantity below.
        ASSERT_EQ(match.has_value(), c.q.has_value()) << c.text;
        if (match) {
            EXPECT_EQ(match->token->q, *c.q) << c.text;
            EXPECT_EQ(match->length, c.length) << c.text;
        }
    }
    // The text begins right after the first placeholder of a pair such as "{0}/{1} m", and the
    // unit found behind the second one applies to both.
    EXPECT_EQ(pairedUnit("/{1} m", "en"), Q::depth);
    EXPECT_EQ(pairedUnit("/{12}bar", "en"), Q::pressure);
    // Without the slash, a numbered and closed second placeholder and a complete unit word behind
    // it, there is no shared unit.
    for (const char* text : {"/{} m", "/{x} m", "/{1}", "/{1 m", "{1} m", "/{1} min"}) {
        EXPECT_EQ(pairedUnit(text, "en"), std::nullopt) << text;
    }
}

// The whole text must be a number once the blanks around it are trimmed. Either decimal sign, a
// leading plus and the typographic minus are accepted. Exponents, "inf", two signs and digits
// outside ASCII are refused, so such an argument is shown unchanged.
TEST(ImperialRewrite, ReadingNumbers) {
    struct Case {
        std::string_view text;
        std::optional<double> value;
        // Counts the digits as written, trailing zeros included: "1.50" has 2 and "5." has 0.
        int decimals;
    } cases[] = {
        {" 12,5 ", 12.5, 1}, {"−3", -3, 0},       {"1.50", 1.5, 2}, {"+5", 5, 0},
        {"5.", 5, 0},        {"\u00A07\t", 7, 0}, {"", {}, 0},      {"  ", {}, 0},
        {"12a", {}, 0},      {".", {}, 0},        {"1.2.3", {}, 0}, {"1e3", {}, 0},
        {"١٢", {}, 0},       {"-", {}, 0},        {"inf", {}, 0},   {"+-1", {}, 0},
    };
    for (const auto& c : cases) {
        const auto n = numericString(c.text);
        ASSERT_EQ(n.has_value(), c.value.has_value()) << c.text;
        if (n) {
            EXPECT_DOUBLE_EQ(n->value, *c.value) << c.text;
            EXPECT_EQ(n->decimals, c.decimals) << c.text;
        }
    }
    EXPECT_EQ(numeric(TextArg(2.0))->decimals, 0);
    // For a floating argument this is the precision to show and not the digits it holds: 2.25
    // reports 1 decimal, and so does the float 2.0f in the next line although it is whole.
    EXPECT_EQ(numeric(TextArg(2.25))->decimals, 1);
    EXPECT_EQ(numeric(TextArg(2.0f))->decimals, 1);
    EXPECT_EQ(numeric(TextArg(7))->decimals, 0);
    EXPECT_FALSE(numeric(TextArg(std::numeric_limits<double>::infinity())));
    EXPECT_FALSE(numeric(TextArg(std::numeric_limits<float>::quiet_NaN())));
    // A bool would convert to 1 in C++, so it has to be refused explicitly.
    EXPECT_FALSE(numeric(TextArg(true)));
}

// Literal depths up to 60 m in the table follow ten feet per 3 m: 6 gives 20, 21 gives 70 and 60
// gives 200, although 60 m is 196.9 ft. At 63 m that ratio no longer holds and 206.7 ft rounds to
// 205. Larger pressures go to steps of 50 psi, so 232 bar, 3365 psi, gives 3350, while 5 bar gives
// a plain 73.
TEST(ImperialRewrite, Conversions) {
    struct Case {
        double value;
        Q q;
        // Bare digits with an ASCII minus: 200 bar is "2900" here, and the thousands space appears
        // only in the rendered text.
        std::string_view literal;
    } literals[] = {
        {3, Q::depth, "10"},        {6, Q::depth, "20"},        {21, Q::depth, "70"},
        {60, Q::depth, "200"},      {63, Q::depth, "205"},      {-6, Q::depth, "-20"},
        {0, Q::depth, "0"},         {4.5, Q::depth, "15"},      {1, Q::depth, "3"},
        {200, Q::pressure, "2900"}, {50, Q::pressure, "750"},   {5, Q::pressure, "73"},
        {232, Q::pressure, "3350"}, {20, Q::temperature, "68"}, {9, Q::speed, "30"},
    };
    for (const auto& c : literals) {
        EXPECT_EQ(convertedLiteral(c.value, c.q), c.literal) << c.value;
    }
    // The second parameter is the number of decimals the argument had. It lets a small depth keep
    // one, 8.2 against 8, but does not limit small gas rates: 20 L/min had none and still shows
    // 0.71.
    EXPECT_EQ(convertedArg(2.5, 1, Q::depth), "8.2");
    EXPECT_EQ(convertedArg(2.5, 0, Q::depth), "8");
    EXPECT_EQ(convertedArg(3.0, 1, Q::depth), "9.8");
    EXPECT_EQ(convertedArg(20, 0, Q::gasRate), "0.71");
    EXPECT_EQ(convertedArg(0.5, 1, Q::pressureRate), "7.3");
    EXPECT_EQ(convertedArg(1, 0, Q::pressureRate), "15");
    // -0.1 m is -0.33 ft, which rounds to zero; the result must not read "-0".
    EXPECT_EQ(convertedArg(-0.1, 0, Q::depth), "0");
    // A huge value must come out as plain digits, with no exponent, sign or decimal point.
    EXPECT_EQ(convertedArg(1e300, 0, Q::pressure).find_first_not_of("0123456789"),
              std::string::npos);
}

// Recognises the texts in which small bar values are kept. "ppO2" and "pO₂" count with either form
// of the 2, but a capital "PO2" does not. "SP" has to begin a word and may be followed by a digit,
// so "SP1" counts while "GASP 1" and "ISP" do not.
TEST(ImperialRewrite, PpO2Context) {
    for (const char* t : {"Max ppO2", "pO₂ high", "SP1", "at SP 1.3"}) {
        EXPECT_TRUE(isPpO2Context(t)) << t;
    }
    for (const char* t : {"Max PO2", "GASP 1", "ISP", ""}) {
        EXPECT_FALSE(isPpO2Context(t)) << t;
    }
}

// The wording starts with two bytes of a three-byte character and ends with a lead byte that has
// nothing after it. Trusting the length such a byte announces would swallow the space before the 6
// or run past the end of the text. The broken bytes must come out unchanged, with 6 m between them
// still converted to 20 ft.
TEST(ImperialRewrite, MalformedUtf8IsCopiedNotReadPast) {
    const std::string raw = std::string("\xE2\x88") + " 6 m \xC3";
    EXPECT_EQ(rewrite(raw), std::string("\xE2\x88") + " 20 ft \xC3");
}

} // namespace

} // namespace ostrakel_tests::units_imperial_test_cpp
