// Gas prices: validity, their strict JSON form and the prices file in the data folder.
#include "ostrakel/gas/gas_prices.hpp"
#include "ostrakel/gas/gas_prices_file.hpp"

#include "ostrakel/util/json_errors.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <limits>
#include <unordered_set>

namespace ostrakel_tests::gas_prices_test_cpp {

using namespace ostrakel;
namespace fs = std::filesystem;

namespace {
// NaN compares false with every number, so a plain check for a negative or too large price would
// let it through.
constexpr double nanValue = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Valid prices in which all five members differ from their defaults and the four amounts from each
// other, so a lost or swapped member shows up in a comparison.
GasPrices somePrices() {
    return GasPrices{"CHF", 0.035, 0.012, 0.002, 4.5};
}
} // namespace

// Valid and set are separate answers: the default currency passes the check, but no amount has
// been entered yet.
TEST(GasPrices, DefaultsAreValidAndNotSet) {
    const GasPrices prices;
    EXPECT_EQ(prices.currency, "EUR");
    EXPECT_TRUE(prices.isValid());
    EXPECT_FALSE(prices.isSet());
}

// Both flags are checked in each case because neither implies the other. An empty currency with a
// price of 1 is set but invalid, while a good currency with zero amounts is valid but not set. A
// negative or NaN amount does not count as set, whereas an infinite one does.
TEST(GasPrices, Validity) {
    struct Case {
        const char* what;
        GasPrices prices;
        bool valid;
        bool set;
    };
    // The currency may have one to eight characters as a reader sees them, not bytes or code
    // points: one flag is two code points and eight UTF-8 bytes, so eight flags take 64 bytes and
    // still pass. The upper limit of the fee is inclusive, and negative zero counts as zero.
    const Case cases[] = {
        {"one price", {"EUR", 0, 0, 0.002, 0}, true, true},
        {"only a fill fee", {"EUR", 0, 0, 0, 5}, true, true},
        {"8 characters", {"ABCDEFGH", 0, 0, 0, 0}, true, false},
        {"9 characters", {"ABCDEFGHI", 0, 0, 0, 0}, false, false},
        {"empty currency", {"", 1, 0, 0, 0}, false, true},
        {"symbols count as characters", {"€", 1, 0, 0, 0}, true, true},
        {"8 flags are 8 characters", {"🇨🇭🇨🇭🇨🇭🇨🇭🇨🇭🇨🇭🇨🇭🇨🇭", 0, 0, 0, 0}, true, false},
        {"negative price", {"EUR", -0.01, 0, 0, 0}, false, false},
        {"negative zero", {"EUR", -0.0, 0, 0, 0}, true, false},
        {"fee of 1,000,000", {"EUR", 0, 0, 0, 1'000'000}, true, true},
        {"fee of 1,000,001", {"EUR", 0, 0, 0, 1'000'001}, false, true},
        {"price not a number", {"EUR", 0, nanValue, 0, 0}, false, false},
        {"infinite price", {"EUR", 0, 0, inf, 0}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.prices.isValid(), c.valid);
        EXPECT_EQ(c.prices.isSet(), c.set);
    }
}

TEST(GasPrices, JsonRoundTripAndStrictReading) {
    const GasPrices prices = somePrices();
    const auto json = toJson(prices);
    EXPECT_EQ(json, nlohmann::json::parse(R"({"currency":"CHF","heliumPerL":0.035,
        "oxygenPerL":0.012,"airPerL":0.002,"fillFee":4.5})"));
    EXPECT_EQ(gasPricesFromJson(json), prices);
    EXPECT_EQ(toJson(GasPrices{}).size(), 5u); // zeros are written too

    // Each member is spoiled on its own in a fresh copy of the good JSON, so a failure points to
    // that one member. No member is optional and none falls back to a default.
    for (const char* member : {"currency", "heliumPerL", "oxygenPerL", "airPerL", "fillFee"}) {
        SCOPED_TRACE(member);
        auto missing = json;
        missing.erase(member);
        EXPECT_THROW(gasPricesFromJson(missing), DecodingError);
        auto mistyped = json;
        // The currency gets a number and a price gets the text "1", which must not be converted
        // even though it reads as a number. The std::string makes this a comparison of characters;
        // two char pointers would compare addresses.
        mistyped[member] = member == std::string("currency") ? nlohmann::json(3) : "1";
        EXPECT_THROW(gasPricesFromJson(mistyped), DecodingError);
    }
    EXPECT_THROW(gasPricesFromJson(nlohmann::json::array()), DecodingError);
    GasPrices bad = prices;
    // JSON has no notation for NaN, so writing must fail here instead of producing a file that
    // cannot be read back.
    bad.airPerL = nanValue;
    EXPECT_THROW(toJson(bad), EncodingError);
}

TEST(GasPrices, EqualityAndHash) {
    const GasPrices a = somePrices();
    GasPrices b = a;
    EXPECT_EQ(a, b);
    b.fillFee = 4.6;
    EXPECT_NE(a, b);
    GasPrices zero;
    GasPrices negativeZero;
    // 0.0 and -0.0 compare equal but differ in their bits. A hash taken from the raw bits would
    // give equal prices different hashes, which breaks lookups in unordered containers.
    negativeZero.airPerL = -0.0;
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(std::hash<GasPrices>{}(zero), std::hash<GasPrices>{}(negativeZero));
    // The second a is a duplicate and is dropped, which leaves a and b.
    const std::unordered_set<GasPrices> set{a, b, a};
    EXPECT_EQ(set.size(), 2u);
}

TEST(GasPricesFile, SaveThenLoad) {
    tests::TempDir dir;
    // A file that does not exist is no error: read returns an empty result and load the defaults.
    EXPECT_FALSE(GasPricesFile::read(dir.path()));
    EXPECT_EQ(GasPricesFile::load(dir.path()), GasPrices{});

    GasPricesFile::save(dir.path(), somePrices());
    EXPECT_EQ(GasPricesFile::read(dir.path()), somePrices());
    GasPrices changed = somePrices();
    changed.currency = "USD";
    // The second save meets an existing file and must replace it.
    GasPricesFile::save(dir.path(), changed);
    EXPECT_EQ(GasPricesFile::load(dir.path()), changed);
    // Nothing but the file itself is left behind.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

TEST(GasPricesFile, InvalidPricesAreNeverStored) {
    tests::TempDir dir;
    GasPricesFile::save(dir.path(), somePrices());
    GasPrices invalid = somePrices();
    invalid.oxygenPerL = -1;
    EXPECT_THROW(GasPricesFile::save(dir.path(), invalid), GasPricesFileError);
    // Start again from good prices, so that the infinite helium price is the only fault in the
    // second attempt.
    invalid = somePrices();
    invalid.heliumPerL = inf;
    EXPECT_THROW(GasPricesFile::save(dir.path(), invalid), GasPricesFileError);
    EXPECT_EQ(GasPricesFile::read(dir.path()), somePrices()); // the old file stays
}

TEST(GasPricesFile, UnusableFilesGiveTheDefaults) {
    struct Case {
        const char* what;
        std::string content;
    };
    // The cases fail at different stages: text that does not parse, an object without fillFee,
    // values that parse but break the validity rules (the currency has ten characters, two over
    // the limit), nesting 100 levels deep, and a size one byte over maxBytes.
    const Case cases[] = {
        {"not JSON", "{"},
        {"a member missing", R"({"currency":"EUR","heliumPerL":0,"oxygenPerL":0,"airPerL":0})"},
        {"a price out of range",
         R"({"currency":"EUR","heliumPerL":-1,"oxygenPerL":0,"airPerL":0,"fillFee":0})"},
        {"currency too long",
         R"({"currency":"EUROSEUROS","heliumPerL":0,"oxygenPerL":0,"airPerL":0,"fillFee":0})"},
        {"too deep", std::string(100, '[') + std::string(100, ']')},
        {"too large", std::string(GasPricesFile::maxBytes + 1, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tests::TempDir dir;
        dir.write("gasprices.json", c.content);
        // The same content goes through both ways of reading: read reports the failure to its
        // caller, load swallows it and returns the defaults.
        EXPECT_THROW(GasPricesFile::read(dir.path()), GasPricesFileError);
        EXPECT_EQ(GasPricesFile::load(dir.path()), GasPrices{});
    }
}

TEST(GasPricesFile, LinksAndFoldersAreRefused) {
    tests::TempDir root; // one folder per test: the cases live in subfolders
    const fs::path dir = root.path() / "data";
    const fs::path elsewhere = root.path() / "elsewhere";
    const fs::path withFolder = root.path() / "folder";
    for (const auto& path : {dir, elsewhere, withFolder}) {
        fs::create_directory(path);
    }
    // The link points to a good, readable file, so the refusal below can only come from the link
    // itself and not from the content.
    GasPricesFile::save(elsewhere, somePrices());
    fs::create_symlink(elsewhere / "gasprices.json", dir / "gasprices.json");

    EXPECT_THROW(GasPricesFile::read(dir), GasPricesFileError);
    EXPECT_EQ(GasPricesFile::load(dir), GasPrices{});
    GasPrices other = somePrices();
    other.currency = "USD";
    EXPECT_THROW(GasPricesFile::save(dir, other), GasPricesFileError);
    // A refused save must also leave the link in place; replacing it with a regular file would
    // pass the check on the target below.
    EXPECT_TRUE(fs::is_symlink(dir / "gasprices.json"));
    EXPECT_EQ(GasPricesFile::read(elsewhere), somePrices()); // the target is untouched

    // A folder that has the file's name blocks both directions: it counts as an error and not as a
    // missing file.
    fs::create_directory(withFolder / "gasprices.json");
    EXPECT_THROW(GasPricesFile::read(withFolder), GasPricesFileError);
    EXPECT_THROW(GasPricesFile::save(withFolder, somePrices()), GasPricesFileError);
}

// Saving does not create the data folder; the caller has to make sure that it exists.
TEST(GasPricesFile, MissingFolderFailsToSave) {
    tests::TempDir dir;
    EXPECT_THROW(GasPricesFile::save(dir.path() / "absent", somePrices()), GasPricesFileError);
}

} // namespace ostrakel_tests::gas_prices_test_cpp
