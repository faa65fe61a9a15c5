// Typed gases: every accepted and refused form, Unicode input, names and the pattern classes.
#include "ostrakel/gas/gas_input.hpp"

#include "ostrakel/physics/gas_text_internal.hpp"
#include "ostrakel/util/patterns.hpp"

#include <gtest/gtest.h>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <optional>
#include <string>
#include <string_view>

namespace ostrakel_tests::gas_input_test_cpp {

namespace {

using namespace ostrakel;
using GasInput::Bad;
using GasInput::Ok;
using GasInput::Result;

// Expected acceptance: the gas as fractions and the name it is shown under. Comparing a whole
// Result checks both at once, so a right mix under a wrong name fails.
Result ok(double fO2, double fHe, std::string name) {
    return Ok{Gas(fO2, fHe), std::move(name)};
}

// Expected refusal, known by its code alone.
Result bad(std::string_view code) {
    return Bad{std::string(code)};
}

struct Case {
    const char* input;
    Result expected;
};

// Takes a pointer range so that each test can keep its own local array. The checks are not fatal:
// one run reports every input that fails, and the typed text identifies it.
void expectAll(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        EXPECT_EQ(GasInput::check(c->input), c->expected) << "input: «" << c->input << "»";
    }
}

TEST(GasInput, NamedForms) {
    // Case and plain spaces do not matter in these forms. The number has one to three digits,
    // leading zeros allowed, so "EAN032" is 32. Three digits outside 1 to 100 are a range problem,
    // while a fourth digit breaks the form and gives unknown. The name follows the mix: 21 becomes
    // Air and 100 becomes O2.
    const Case cases[] = {
        {"AIR", ok(0.21, 0, "Air")},
        {" Air ", ok(0.21, 0, "Air")},
        {"a i r", ok(0.21, 0, "Air")},
        {"Воздух", ok(0.21, 0, "Air")},
        {"ВОЗДУХ", ok(0.21, 0, "Air")},
        {"в о з д у х", ok(0.21, 0, "Air")},
        {"O2", ok(1, 0, "O2")},
        {"o 2", ok(1, 0, "O2")},
        {"Oxygen", ok(1, 0, "O2")},
        {"КИСЛОРОД", ok(1, 0, "O2")},
        {"EAN 32", ok(0.32, 0, "EAN32")},
        {"ean32", ok(0.32, 0, "EAN32")},
        {"Nx32", ok(0.32, 0, "EAN32")},
        {"Nitrox 32", ok(0.32, 0, "EAN32")},
        {"N i t r o x 3 2", ok(0.32, 0, "EAN32")},
        {"EAN032", ok(0.32, 0, "EAN32")},
        {"ean21", ok(0.21, 0, "Air")},
        {"nx100", ok(1, 0, "O2")},
        {"ean1", ok(0.01, 0, "EAN1")},
        {"EAN0", bad(GasInput::Code::o2Range)},
        {"nitrox101", bad(GasInput::Code::o2Range)},
        {"ean999", bad(GasInput::Code::o2Range)},
        {"EAN1000", bad(GasInput::Code::unknown)},
        {"ean", bad(GasInput::Code::unknown)},
        {"ean32%", bad(GasInput::Code::unknown)},
        {"air32", bad(GasInput::Code::unknown)},
        {"oxygen 100", bad(GasInput::Code::unknown)},
    };
    expectAll(std::begin(cases), std::end(cases));
}

TEST(GasInput, NumberForms) {
    // A leading word is optional, then come two numbers of one to three digits. A single number
    // gives needTwo, with or without the word. Oxygen is checked before the sum, so "101/0" is a
    // range problem and "21/999" a sum problem. In the name, zero helium comes first ("100/0" is
    // O2), then a sum of 100 gives Hx, and the rest are Tx.
    const Case cases[] = {
        {"18/45", ok(0.18, 0.45, "Tx 18/45")},
        {"18 / 45", ok(0.18, 0.45, "Tx 18/45")},
        {"18,45", ok(0.18, 0.45, "Tx 18/45")},
        {"18 , 45", ok(0.18, 0.45, "Tx 18/45")},
        {"18 45", ok(0.18, 0.45, "Tx 18/45")},
        {"18   45", ok(0.18, 0.45, "Tx 18/45")},
        {"18\t45", ok(0.18, 0.45, "Tx 18/45")},
        {"18\n45", ok(0.18, 0.45, "Tx 18/45")},
        {"Trimix 18/45", ok(0.18, 0.45, "Tx 18/45")},
        {"tx18/45", ok(0.18, 0.45, "Tx 18/45")},
        {"TX 18/45", ok(0.18, 0.45, "Tx 18/45")},
        {"тх 18/45", ok(0.18, 0.45, "Tx 18/45")},
        {"ТХ 18/45", ok(0.18, 0.45, "Tx 18/45")},
        {"Тримикс 21/35", ok(0.21, 0.35, "Tx 21/35")},
        {"ГЕЛИОКС 10/90", ok(0.10, 0.90, "Hx 10/90")},
        {"Heliox 21/79", ok(0.21, 0.79, "Hx 21/79")},
        {"tx\t 18/45", ok(0.18, 0.45, "Tx 18/45")},
        {"018/045", ok(0.18, 0.45, "Tx 18/45")},
        // The mix decides the name, not the word typed.
        {"hx 20/40", ok(0.20, 0.40, "Tx 20/40")},
        {"tx 10/90", ok(0.10, 0.90, "Hx 10/90")},
        {"10/90", ok(0.10, 0.90, "Hx 10/90")},
        {"50/50", ok(0.50, 0.50, "Hx 50/50")},
        {"21/0", ok(0.21, 0, "Air")},
        {"32/0", ok(0.32, 0, "EAN32")},
        {"100/0", ok(1, 0, "O2")},
        {"tx 32/000", ok(0.32, 0, "EAN32")},
        {"1/1", ok(0.01, 0.01, "Tx 1/1")},
        {"32", bad(GasInput::Code::needTwo)},
        {"32%", bad(GasInput::Code::unknown)}, // a percent sign is no accepted form
        {"trimix 18", bad(GasInput::Code::needTwo)},
        {"tx 999", bad(GasInput::Code::needTwo)},
        {"0/50", bad(GasInput::Code::o2Range)},
        {"101/0", bad(GasInput::Code::o2Range)},
        {"0/999", bad(GasInput::Code::o2Range)}, // the oxygen is checked first
        {"60/50", bad(GasInput::Code::sum)},
        {"21/999", bad(GasInput::Code::sum)},
        {"heliox", bad(GasInput::Code::unknown)},
        {"tx", bad(GasInput::Code::unknown)},
        {"18-45", bad(GasInput::Code::unknown)},
        {"18//45", bad(GasInput::Code::unknown)},
        {"18/,45", bad(GasInput::Code::unknown)},
        {"1845/1", bad(GasInput::Code::unknown)},
        {"18/4500", bad(GasInput::Code::unknown)},
        {"18/45/10", bad(GasInput::Code::unknown)},
        {"18.5/45", bad(GasInput::Code::unknown)},
        {"/45", bad(GasInput::Code::unknown)},
        {"18/", bad(GasInput::Code::unknown)},
        {"tx tx 18/45", bad(GasInput::Code::unknown)},
        {"18/45 tx", bad(GasInput::Code::unknown)},
        {"nitrox 18/45", bad(GasInput::Code::unknown)},
        // Only the first word found is dropped, and only at the start.
        {"tх 18/45", bad(GasInput::Code::unknown)}, // Latin t, Cyrillic х
    };
    expectAll(std::begin(cases), std::end(cases));
}

TEST(GasInput, EmptyAndUnicodeInput) {
    // An absent input is refused with the same code as a blank one.
    EXPECT_EQ(GasInput::check(std::nullopt), bad(GasInput::Code::empty));
    const Case cases[] = {
        {"", bad(GasInput::Code::empty)},
        {"   ", bad(GasInput::Code::empty)},
        {" \n\r\t \n", bad(GasInput::Code::empty)},
        {"\u3000\u00A0\u2028", bad(GasInput::Code::empty)},
        // Surrounding white space of any kind goes.
        {"\u3000EAN32\u3000", ok(0.32, 0, "EAN32")},
        {"\n\tAir\r\n", ok(0.21, 0, "Air")},
        // Digits of any script count by their value.
        {"ean３２", ok(0.32, 0, "EAN32")},
        {"１８/４５", ok(0.18, 0.45, "Tx 18/45")},
        {"tx ١٨/٤٥", ok(0.18, 0.45, "Tx 18/45")}, // Arabic-Indic
        {"EAN ३२", ok(0.32, 0, "EAN32")},         // Devanagari
        {"\U0001D7CF\U0001D7D6/45",
         ok(0.18, 0.45, "Tx 18/45")},                  // mathematical bold, outside the BMP
        {"ean３２1", bad(GasInput::Code::o2Range)},    // 321
        {"ean３２１０", bad(GasInput::Code::unknown)}, // four digits
        // White space between the numbers may be any separator.
        {"18\u00A045", ok(0.18, 0.45, "Tx 18/45")},
        {"18\u3000/\u300045", ok(0.18, 0.45, "Tx 18/45")},
        {"tx\u00A018/45", ok(0.18, 0.45, "Tx 18/45")},
        // Only the plain space is dropped from the named forms.
        {"EAN\u00A032", bad(GasInput::Code::unknown)},
        {"a\u00A0ir", bad(GasInput::Code::unknown)},
        // Full-width letters and signs are other characters.
        {"ＥＡＮ32", bad(GasInput::Code::unknown)},
        {"18／45", bad(GasInput::Code::unknown)},
        // Superscripts and fractions are no decimal digits.
        {"ean³²", bad(GasInput::Code::unknown)},
        // Case folds in every script, the dotted capital I to "i̇", which is no "i".
        {"AİR", bad(GasInput::Code::unknown)},
        {"ТРИМИКС 18 45", ok(0.18, 0.45, "Tx 18/45")},
        // Bytes that are not UTF-8 never match and never crash.
        {"ean\xff"
         "32",
         bad(GasInput::Code::unknown)},
        {"\xc0\xaf", bad(GasInput::Code::unknown)},
        {"18/4\xe2\x82", bad(GasInput::Code::unknown)},
    };
    expectAll(std::begin(cases), std::end(cases));
}

TEST(GasInput, HelpersFollowCheck) {
    // parse keeps only the gas, normalize only the name and problem only the code of a check. An
    // accepted input therefore has no problem, and a refused one has no gas.
    EXPECT_EQ(GasInput::parse("Tx 18/45"), Gas(0.18, 0.45));
    EXPECT_EQ(GasInput::parse("18-45"), std::nullopt);
    EXPECT_EQ(GasInput::normalize(" nitrox 36 "), "EAN36");
    EXPECT_EQ(GasInput::normalize(std::nullopt), std::nullopt);
    // The code is written out as text here, which pins its spelling. The tests above compare
    // through the constants and would not notice a changed string.
    EXPECT_EQ(GasInput::problem("60/50"), "Sum");
    EXPECT_EQ(GasInput::problem("air"), std::nullopt);
    EXPECT_EQ(GasInput::problem(std::nullopt), "Empty");
    // The helpers are also called with an owned string, besides literals and an absent value.
    const std::string owned = "EAN50";
    EXPECT_EQ(GasInput::parse(owned), Gas(0.5, 0));
}

TEST(GasInput, NamesAgreeWithTheGasNames) {
    // The typed names are the display names, with a space after Tx and Hx.
    for (int o = 1; o <= 100; ++o) {
        EXPECT_EQ(GasInput::nitroxName(o), Gas::nitrox(o).name()) << o;
        // Helium stops at 100 - o, so each pair is a valid mix and must be accepted: 5050 pairs in
        // all, from 1/0 to 100/0.
        for (int h = 0; o + h <= 100; ++h) {
            const std::string typed = std::to_string(o) + "/" + std::to_string(h);
            // Kept in a named variable because the pointer taken from it below points into it.
            const auto result = GasInput::check(typed);
            const auto* accepted = std::get_if<Ok>(&result);
            // Fatal, since a refused input gives a null pointer that the next lines would
            // dereference.
            ASSERT_NE(accepted, nullptr) << typed;
            EXPECT_EQ(accepted->gas, Gas::trimix(o, h)) << typed;
            std::string display = Gas::trimix(o, h).name();
            // With helium the name starts with two letters, so an insertion at index 2 turns
            // "Tx18/45" into "Tx 18/45". Without helium the names are Air, EAN32 or O2, which are
            // typed and shown alike.
            if (h != 0) {
                display.insert(2, " ");
            }
            EXPECT_EQ(accepted->text, display) << typed;
        }
    }
}

// Encodes one code point. Four bytes are the longest UTF-8 form, and the macro advances length by
// the bytes it writes: U+0663 takes two, U+3000 three. The buffer has no terminating zero, so the
// string is built from the length.
std::string utf8(UChar32 c) {
    char buffer[4];
    std::int32_t length = 0;
    UBool error = false;
    U8_APPEND(reinterpret_cast<std::uint8_t*>(buffer), length, 4, c, error);
    EXPECT_FALSE(error);
    return std::string(buffer, static_cast<std::size_t>(length));
}

// Tells only whether the form was accepted. The digit check at the end of the next test compares
// the value as well.
bool accepted(const std::string& text) {
    return std::holds_alternative<Ok>(GasInput::check(text));
}

// The hand scanner stands for the patterns "(?:ean|nx|nitrox)(\d{1,3})" and
// "(\d{1,3})(?:\s*/\s*|\s*,\s*|\s+)(\d{1,3})"; the pattern engine decides which characters are
// digits and white space, for every code point of the basic plane.
TEST(GasInput, CharacterClassesMatchThePatternEngine) {
    constexpr std::string_view nitroxPattern = R"((?:ean|nx|nitrox)(\d{1,3}))";
    constexpr std::string_view pairPattern = R"((\d{1,3})(?:\s*/\s*|\s*,\s*|\s+)(\d{1,3}))";
    for (UChar32 c = 1; c < 0x10000; ++c) {
        // Surrogates have no UTF-8 form. The plain space is left out because check drops it from
        // the named forms: "ean 2" is accepted, while the pattern allows nothing between the word
        // and the digits.
        if (U_IS_SURROGATE(c) || c == ' ') {
            continue;
        }
        const std::string ch = utf8(c);
        // With a digit in the middle the number lies between 2 and 92, always a valid oxygen
        // share. A refusal therefore speaks about the character and not about the range.
        const std::string nitroxText = "ean" + ch + "2";
        EXPECT_EQ(accepted(nitroxText),
                  Patterns::matchesWhole(nitroxPattern, detail::lowercased(nitroxText)))
            << "U+" << std::hex << c;
        // The tested character stands where a separator belongs. A slash, a comma or white space
        // makes the valid pair 1 and 2. A digit makes one number such as 132, which the pattern
        // refuses and check answers with needTwo, so the two still agree.
        const std::string pairText = "1" + ch + "2";
        EXPECT_EQ(accepted(pairText),
                  Patterns::matchesWhole(pairPattern, detail::lowercased(pairText)))
            << "U+" << std::hex << c;
        // Agreement on the form does not prove that the digit was read correctly, so its value is
        // checked too: U+0663 has the value 3, and 3 × 10 + 2 must give EAN32.
        if (u_isdigit(c)) {
            EXPECT_EQ(GasInput::parse(nitroxText), Gas::nitrox(u_charDigitValue(c) * 10 + 2))
                << "U+" << std::hex << c;
        }
    }
}

} // namespace

} // namespace ostrakel_tests::gas_input_test_cpp
