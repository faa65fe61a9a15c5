// Seen coach tours: the stored text, its decoding against the catalogue, and the decisions.
#include "ostrakel/help/help_tours.hpp"

#include "ostrakel/help/help_text.hpp"
#include "ostrakel/util/settings.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::help_tours_test_cpp {

namespace {

using namespace ostrakel;
using HelpTours::Seen;

// Decoding keeps only ids that this catalogue knows. "x:y" contains the separator of the stored
// prefix, and "Tour.a" differs from the other ids in its capital letter.
const HelpText::Catalog& fixture() {
    static const HelpText::Catalog c = HelpText::Catalog::fromBytes(
        R"({"tours": {"a": [{}], "b": [{}], "Tour.a": [{}], "x:y": [{}]}})", std::nullopt);
    return c;
}

// The text must start with exactly "1:"; a leading space, "01:" or "2:" gives an empty set. Only
// the first colon separates, so "x:y" survives as an id. Pieces are not trimmed: "a " is unknown
// and is dropped, and empty pieces are skipped.
TEST(HelpTours, Decoding) {
    const struct {
        std::optional<std::string> text;
        Seen seen;
    } cases[] = {
        {std::nullopt, {}}, {"1:", {}},
        {"a,b", {}},        {"2:a", {}},
        {"01:a", {}},       {"1:a,,b", {"a", "b"}},
        {"1:a,x", {"a"}},   {"1:x:y,a", {"x:y", "a"}},
        {" 1:a", {}},       {"1:a ,b", {"b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HelpTours::decode(c.text, fixture()), c.seen) << c.text.value_or("(none)");
    }
}

TEST(HelpTours, EncodingSortsByScalarValues) {
    EXPECT_EQ(HelpTours::encode({}), "1:");
    // Sorting makes the stored text independent of the order of marking. Capital T (U+0054)
    // precedes t (U+0074).
    EXPECT_EQ(HelpTours::encode({"tour.b", "Tour.a", "tour.a"}), "1:Tour.a,tour.a,tour.b");
    // A decomposed é sorts by its composed form, after z.
    EXPECT_EQ(HelpTours::encode({"e\xCC\x81", "z"}), "1:z,e\xCC\x81");
    const Seen seen{"b", "a"};
    EXPECT_EQ(HelpTours::decode(HelpTours::encode(seen), fixture()), seen);
}

// An unknown tour is not shown even though nobody has seen it, so a caller need not check the id
// first.
TEST(HelpTours, ShowMarkSkipAndReset) {
    const auto& c = fixture();
    EXPECT_FALSE(HelpTours::shouldShow("nope", {}, c));
    EXPECT_TRUE(HelpTours::shouldShow("a", {}, c));
    Seen seen = HelpTours::markSeen({}, "a");
    EXPECT_FALSE(HelpTours::shouldShow("a", seen, c));
    EXPECT_TRUE(HelpTours::shouldShow("b", seen, c));
    seen = HelpTours::markSeen(seen, "gone");
    // "gone" is not in the catalogue and does not survive storing and reading back.
    EXPECT_EQ(HelpTours::decode(HelpTours::encode(seen), c), (Seen{"a"}));
    seen = HelpTours::skipAll(seen, c);
    for (const auto& id : c.tourIds()) {
        EXPECT_FALSE(HelpTours::shouldShow(id, seen, c)) << id;
    }
    seen = HelpTours::reset();
    for (const auto& id : c.tourIds()) {
        EXPECT_TRUE(HelpTours::shouldShow(id, seen, c)) << id;
    }
}

// These calls pass no catalogue, so the ids must be real ones from the default catalogue; renaming
// a shipped tour breaks this test.
TEST(HelpTours, SeenSetLivesInTheUserDefaults) {
    MemorySettings settings;
    EXPECT_TRUE(HelpTours::load(settings).empty());
    HelpTours::store(settings, HelpTours::markSeen({}, "rec"));
    EXPECT_EQ(settings.textValue(HelpTours::prefKey), "1:rec");
    EXPECT_EQ(HelpTours::load(settings), (Seen{"rec"}));
    EXPECT_FALSE(HelpTours::shouldShow("rec", HelpTours::load(settings)));
    EXPECT_TRUE(HelpTours::shouldShow("tech.oc", HelpTours::load(settings)));
    HelpTours::store(settings, HelpTours::skipAll(HelpTours::load(settings)));
    EXPECT_FALSE(HelpTours::shouldShow("tech.ccr", HelpTours::load(settings)));
    HelpTours::store(settings, HelpTours::reset());
    // A reset stores an empty set as "1:" and does not remove the entry.
    EXPECT_EQ(settings.textValue(HelpTours::prefKey), "1:");
    EXPECT_TRUE(HelpTours::shouldShow("rec", HelpTours::load(settings)));
}

} // namespace

} // namespace ostrakel_tests::help_tours_test_cpp
