// The store's quick JSON reader gives the library reader's tree or leaves the text to it.
#include "ostrakel/store/json_quick_reader_internal.hpp"

#include "tests/support/checkout_paths.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace ostrakel_tests::json_quick_reader_test_cpp {

using ostrakel::JsonLimits;
using ostrakel::JsonReadError;
using ostrakel::parseJson;
using ostrakel::detail::parseStoredJson;
using ostrakel::detail::quickParseJson;
using Json = nlohmann::json;

/// Equal kinds and values all the way down: the library's own comparison takes 1, 1u and 1.0
/// for one value, and -0.0 for 0.0.
bool sameTree(const Json& a, const Json& b) {
    // Kinds are compared before values, so the branches below may assume both sides hold the same
    // kind. get_ref relies on that, since the library throws when the stored kind is not the one
    // asked for.
    if (a.type() != b.type()) {
        return false;
    }
    switch (a.type()) {
    case Json::value_t::object: {
        const auto& x = a.get_ref<const Json::object_t&>();
        const auto& y = b.get_ref<const Json::object_t&>();
        // The loop below tests only the first iterator against its end. Equal sizes have to be
        // settled first, or the second iterator could run past its own end.
        if (x.size() != y.size()) {
            return false;
        }
        // The library's default object type is a map sorted by name, so walking both in step pairs
        // equal names whatever order the texts gave them in.
        for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
            if (i->first != j->first || !sameTree(i->second, j->second)) {
                return false;
            }
        }
        return true;
    }
    case Json::value_t::array: {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!sameTree(a[i], b[i])) {
                return false;
            }
        }
        return true;
    }
    case Json::value_t::number_float: {
        const double x = a.get<double>();
        const double y = b.get<double>();
        // The sign bit tells -0.0 from 0.0, which == treats as equal. A NaN never equals itself,
        // so a pair of them is accepted separately.
        return (x == y && std::signbit(x) == std::signbit(y)) || (std::isnan(x) && std::isnan(y));
    }
    // With no default label, a compiler that warns about unhandled enumerators can point out a
    // kind added to the library later. The kinds are already known to match here, so the library's
    // == cannot blur signed and unsigned.
    case Json::value_t::null:
    case Json::value_t::boolean:
    case Json::value_t::string:
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::binary:
    case Json::value_t::discarded:
        return a == b;
    }
    return false;
}

/// What the library reader makes of the text: its tree or its error text.
struct Reading {
    // Empty exactly when the reader threw a JsonReadError. The error then holds its message, and
    // it stays empty on success, so two readings can be compared field by field.
    std::optional<Json> value;
    std::string error;
};

// Only JsonReadError counts as a refusal. Another kind of exception passes through and fails the
// test instead of being compared.
Reading libraryReading(const std::string& text, const JsonLimits& limits) {
    try {
        return {parseJson(text, limits), {}};
    } catch (const JsonReadError& e) {
        return {std::nullopt, e.what()};
    }
}

Reading storedReading(const std::string& text, const JsonLimits& limits) {
    try {
        return {parseStoredJson(text, limits), {}};
    } catch (const JsonReadError& e) {
        return {std::nullopt, e.what()};
    }
}

/// Whether the quick reader may take the text itself; either way the store's reading must be
/// the library's.
enum class Quick { takes, leaves };

// One row of a table: the text, what the quick reader is expected to do with it, and the limits
// given to all three readers.
struct Case {
    const char* name;
    std::string text;
    Quick quick;
    // Rows that leave this out run under the default limits. Where two plain numbers are given,
    // the first is the nesting depth and the second the text length.
    JsonLimits limits = {};
};

// Reads the text through the library reader, the store's reader and the quick reader alone. The
// first two must agree on the tree or the error text; the third must take or leave the text as the
// row says.
void expectSameAsLibrary(const Case& c) {
    SCOPED_TRACE(c.name);
    const Reading library = libraryReading(c.text, c.limits);
    const Reading stored = storedReading(c.text, c.limits);
    // A failed ASSERT returns from this function only, so the caller's loop goes on with its next
    // row. It has to stop here because the stored value is dereferenced below.
    ASSERT_EQ(stored.value.has_value(), library.value.has_value()) << library.error;
    EXPECT_EQ(stored.error, library.error);
    if (library.value) {
        EXPECT_TRUE(sameTree(*stored.value, *library.value)) << stored.value->dump();
        EXPECT_EQ(stored.value->dump(), library.value->dump());
    }
    const auto quick = quickParseJson(c.text, c.limits);
    // This is checked both ways: a text marked as left fails the row if the quick reader takes it,
    // even when its tree would be right.
    EXPECT_EQ(quick.has_value(), c.quick == Quick::takes);
    if (quick && library.value) {
        EXPECT_TRUE(sameTree(*quick, *library.value)) << quick->dump();
    }
    EXPECT_FALSE(quick && !library.value) << "taken by the quick reader alone";
}

// Nineteen digits always fit in 64 unsigned bits, as 9999999999999999999 is below
// 18446744073709551615. Twenty may or may not: 10000000000000000000 fits, while
// 18446744073709551616 is one too many and becomes a float. On the negative side
// -9223372036854775808 is the last integer that fits.
TEST(JsonQuickReader, NumbersOfEveryFormReadAsTheLibraryTypesThem) {
    const Case cases[] = {
        {"zero", "0", Quick::takes},
        {"unsigned", "[1,42,18446744073709551615]", Quick::leaves},
        {"nineteen digits", "9999999999999999999", Quick::takes},
        {"twenty digits fit", "10000000000000000000", Quick::leaves},
        {"past 64 bits becomes float", "18446744073709551616", Quick::leaves},
        {"negative", "-17", Quick::takes},
        {"most negative", "-9223372036854775808", Quick::leaves},
        {"below 64 bits becomes float", "-9223372036854775809", Quick::leaves},
        {"negative zero integer", "-0", Quick::leaves},
        {"negative zero float", "-0.0", Quick::takes},
        {"fraction", "[0.32,12.5,-9.25,700000000.5]", Quick::takes},
        {"exponents", "[1e5,1E-5,2.5e+3,-4.0E2]", Quick::takes},
        {"zero exponent", "0e0", Quick::takes},
        {"shortest double that rounds", "0.30000000000000004", Quick::takes},
        {"many digits", "3.14159265358979323846264338327950288", Quick::takes},
        {"huge exponent", "1e400", Quick::leaves},
        {"denormal", "4.9e-324", Quick::leaves},
        {"underflow", "1e-400", Quick::leaves},
        {"largest double", "1.7976931348623157e308", Quick::takes},
        {"leading zero", "01", Quick::leaves},
        {"leading plus", "+1", Quick::leaves},
        {"bare point", "1.", Quick::leaves},
        {"point first", ".5", Quick::leaves},
        {"empty exponent", "1e", Quick::leaves},
        {"minus alone", "-", Quick::leaves},
        {"hex", "0x10", Quick::leaves},
        {"infinity word", "[Infinity]", Quick::leaves},
    };
    for (const auto& c : cases) {
        // Cases the quick reader leaves may still be well-formed: only the result must agree.
        if (c.quick == Quick::leaves) {
            SCOPED_TRACE(c.name);
            const Reading library = libraryReading(c.text, c.limits);
            const Reading stored = storedReading(c.text, c.limits);
            // This assertion stands in the test body, so a failure ends the whole test, including
            // the later rows and the kind checks after the loop.
            ASSERT_EQ(stored.value.has_value(), library.value.has_value());
            EXPECT_EQ(stored.error, library.error);
            if (library.value) {
                EXPECT_TRUE(sameTree(*stored.value, *library.value));
            }
            const auto quick = quickParseJson(c.text, c.limits);
            // Unlike expectSameAsLibrary, this branch does not require the quick reader to
            // decline. If it does give a tree, the library must have accepted the text and built
            // the same one.
            if (quick) {
                ASSERT_TRUE(library.value.has_value()) << c.name;
                EXPECT_TRUE(sameTree(*quick, *library.value)) << c.name;
            }
            continue;
        }
        expectSameAsLibrary(c);
    }
    // The kinds themselves, where a slip would not change a printed figure.
    EXPECT_TRUE(parseStoredJson("5", {}).is_number_unsigned());
    EXPECT_TRUE(parseStoredJson("-5", {}).is_number_integer());
    EXPECT_TRUE(parseStoredJson("5.0", {}).is_number_float());
    // This is 2 to the power of 64, one past the largest unsigned value, so the number must turn
    // into a float and not wrap to 0.
    EXPECT_TRUE(parseStoredJson("18446744073709551616", {}).is_number_float());
    // Without a fraction the text stays an integer, and an integer zero has no sign. The "-0.0"
    // row above is a float and keeps its sign.
    EXPECT_TRUE(parseStoredJson("-0", {}).is_number_integer());
}

TEST(JsonQuickReader, StringsEscapesAndUtf8AsTheLibraryReadsThem) {
    // The malformed byte rows each break a different UTF-8 rule: C0 AF and E0 80 AF spell a slash
    // in too many bytes, ED A0 80 encodes the surrogate U+D800, and F4 90 80 80 would be U+110000.
    const Case cases[] = {
        {"plain", R"("Site 12")", Quick::takes},
        {"empty", R"("")", Quick::takes},
        {"short escapes", R"("a\"b\\c\/d\b\f\n\r\t")", Quick::takes},
        {"unicode escape", R"("\u00e9\u20AC\u0000")", Quick::takes},
        {"surrogate pair", R"("\ud83d\ude00")", Quick::takes},
        {"lone high surrogate", R"("\ud83d")", Quick::leaves},
        {"high surrogate then text", R"("\ud83dx")", Quick::leaves},
        {"lone low surrogate", R"("\ude00")", Quick::leaves},
        {"two high surrogates", R"("\ud83d\ud83d")", Quick::leaves},
        {"short unicode escape", R"("\u12")", Quick::leaves},
        {"bad hex", R"("\u12g4")", Quick::leaves},
        {"unknown escape", R"("\x41")", Quick::leaves},
        {"raw utf-8", "\"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBF\"", Quick::takes},
        {"raw control character", "\"a\nb\"", Quick::leaves},
        {"raw delete", "\"\x7F\"", Quick::takes},
        {"overlong two bytes", "\"\xC0\xAF\"", Quick::leaves},
        {"overlong three bytes", "\"\xE0\x80\xAF\"", Quick::leaves},
        {"encoded surrogate", "\"\xED\xA0\x80\"", Quick::leaves},
        {"past U+10FFFF", "\"\xF4\x90\x80\x80\"", Quick::leaves},
        {"lone continuation", "\"\x80\"", Quick::leaves},
        {"cut sequence", "\"\xE2\x82\"", Quick::leaves},
        {"cut at end", "\"\xE2", Quick::leaves},
        {"unterminated", R"("abc)", Quick::leaves},
        {"escape at end", R"("abc\)", Quick::leaves},
    };
    for (const auto& c : cases) {
        expectSameAsLibrary(c);
    }
}

// The value limit counts containers as well as what they hold, but not names. In
// {"a":1,"b":[true,null]} the object, 1, the array, true and null make 5, so a limit of 5 passes
// and 4 does not.
TEST(JsonQuickReader, StructureLimitsAndNamesAsTheLibraryReadsThem) {
    // The depth limit is inclusive: three nested arrays pass a limit of 3 and four do not. The 300
    // nested arrays are within their limit of 1000, yet the quick reader must still leave them.
    // The row with a NUL passes its length explicitly, as the string would otherwise end before
    // that byte.
    const Case cases[] = {
        {"record", R"({"b":[1,{"c":null}],"a":true,"d":false,"e":{}})", Quick::takes},
        {"whitespace everywhere", " \t\r\n{ \"a\" :\n[ 1 ,\t2 ] , \"b\":{ } }\n ", Quick::takes},
        {"empty containers", "[[],{},[{}]]", Quick::takes},
        {"empty text", "", Quick::leaves},
        {"only blanks", " \n ", Quick::leaves},
        {"repeated name", R"({"a":1,"a":2})", Quick::leaves},
        {"trailing bytes", "{} x", Quick::leaves},
        {"two values", "1 2", Quick::leaves},
        {"trailing comma in array", "[1,]", Quick::leaves},
        {"trailing comma in object", R"({"a":1,})", Quick::leaves},
        {"missing colon", R"({"a" 1})", Quick::leaves},
        {"name not a string", "{a:1}", Quick::leaves},
        {"unclosed", R"({"a":[1)", Quick::leaves},
        {"byte-order mark", "\xEF\xBB\xBF[1]", Quick::leaves},
        {"form feed is no blank", "\f[1]", Quick::leaves},
        {"cut literal", "[tru]", Quick::leaves},
        {"literal with more", "nulls", Quick::leaves},
        {"nul byte after", std::string("[1]\0", 4), Quick::leaves},
        {"comment", "[1] // x", Quick::leaves},
        {"at the depth limit", "[[[1]]]", Quick::takes, {3, 1024}},
        {"past the depth limit", "[[[[1]]]]", Quick::leaves, {3, 1024}},
        {"deep objects", R"({"a":{"a":{"a":1}}})", Quick::leaves, {2, 1024}},
        {"deeper than the quick reader goes",
         std::string(300, '[') + std::string(300, ']'),
         Quick::leaves,
         {1000, 1 << 20}},
        {"past the default depth", std::string(100, '[') + std::string(100, ']'), Quick::leaves},
        {"too long", "[1,2,3]", Quick::leaves, {64, 4}},
        {"at the value limit", R"({"a":1,"b":[true,null]})", Quick::takes, {.maxValues = 5}},
        {"past the value limit", R"({"a":1,"b":[true,null]})", Quick::leaves, {.maxValues = 4}},
    };
    for (const auto& c : cases) {
        expectSameAsLibrary(c);
    }
}

TEST(JsonQuickReader, TakesTheStoreFilesAsTheLibraryReadsThem) {
    // Stored plan records, whole, as a load reads a single-record file.
    const std::string folder = std::string(TREVANOR_TEST_DATA_DIR) + "/plan_record";
    const char* files[] = {"android_plan.json", "android_cave_plan.json"};
    for (const char* file : files) {
        // Binary mode keeps line endings as they are stored, so the readers see the file's exact
        // bytes.
        std::ifstream in(folder + "/" + file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        // Expecting the file to be taken matters here: if the quick reader gave up, the store
        // would still read the right tree through the library, and only this check would notice.
        expectSameAsLibrary({file, text, Quick::takes, {128, 1 << 28}});
    }
}

} // namespace ostrakel_tests::json_quick_reader_test_cpp
