// Sync items: the five keys, absent data, strict reading.
#include "ostrakel/store/sync_item.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <unordered_set>

namespace ostrakel_tests::sync_item_test_cpp {

namespace {

using namespace ostrakel;
using nlohmann::json;

// An item without data is written with no "data" key at all, not with a null. The timestamp in the
// first item is too large for 32 bits, so a narrower integer on the way would change it.
TEST(SyncItem, WritesFiveKeysAndLeavesAbsentDataOut) {
    const SyncItem deleted{"plans", "A1", std::nullopt, 1714558830123, true};
    EXPECT_EQ(toJson(deleted),
              json::parse(R"({"collection":"plans","id":"A1","updatedAt":1714558830123,
                              "deleted":true})"));
    const SyncItem kept{"plans", "A1", AnyJSON(AnyJSON::Object{{"depth", 30.0}}), 5, false};
    // nlohmann compares integers and floating-point numbers by value, so 30.0 equals 30 here and
    // the check does not depend on which form is written.
    EXPECT_EQ(toJson(kept)["data"], json::parse(R"({"depth":30})"));
    EXPECT_EQ(syncItemFromJson(toJson(kept)), kept);
    EXPECT_EQ(syncItemFromJson(toJson(deleted)), deleted);
}

// A null and a missing key give equal items, so readers of `data` have a single absent state to
// handle.
TEST(SyncItem, NullDataReadsAsAbsent) {
    const auto withNull = syncItemFromJson(
        json::parse(R"({"collection":"c","id":"i","data":null,"updatedAt":1,"deleted":true})"));
    const auto without = syncItemFromJson(
        json::parse(R"({"collection":"c","id":"i","updatedAt":1,"deleted":true})"));
    EXPECT_FALSE(withNull.data);
    EXPECT_EQ(withNull, without);
}

// Each object in the table has one fault. Values are not converted: 0 does not pass for false, "1"
// does not pass for a number, and 1.5 is refused rather than rounded.
TEST(SyncItem, RefusesMissingOrMistypedRequiredKeys) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"no deleted", R"({"collection":"c","id":"i","updatedAt":1})"},
        {"no collection", R"({"id":"i","updatedAt":1,"deleted":false})"},
        {"id a number", R"({"collection":"c","id":7,"updatedAt":1,"deleted":false})"},
        {"updatedAt a text", R"({"collection":"c","id":"i","updatedAt":"1","deleted":false})"},
        {"updatedAt fractional", R"({"collection":"c","id":"i","updatedAt":1.5,"deleted":false})"},
        {"deleted a number", R"({"collection":"c","id":"i","updatedAt":1,"deleted":0})"},
        {"not an object", R"([1,2])"},
    };
    // The expected type matters: a JSON library exception escaping from the reader would fail the
    // test, because callers are to see DecodingError.
    for (const auto& c : cases) {
        EXPECT_THROW(syncItemFromJson(json::parse(c.text)), DecodingError) << c.name;
    }
    // Unknown keys are no reason to refuse an item.
    EXPECT_NO_THROW(syncItemFromJson(
        json::parse(R"({"collection":"c","id":"i","updatedAt":1,"deleted":false,"rev":3})")));
}

// The first lookup uses a separately built item, so it succeeds only if equal items also hash
// alike. The others change one field each: deleted, data, updatedAt and collection.
TEST(SyncItem, EqualityAndHashCoverEveryField) {
    const SyncItem base{"plans", "A", AnyJSON(1.0), 10, false};
    std::unordered_set<SyncItem> set{base};
    EXPECT_TRUE(set.contains(SyncItem{"plans", "A", AnyJSON(1.0), 10, false}));
    EXPECT_FALSE(set.contains(SyncItem{"plans", "A", AnyJSON(1.0), 10, true}));
    EXPECT_FALSE(set.contains(SyncItem{"plans", "A", std::nullopt, 10, false}));
    EXPECT_FALSE(set.contains(SyncItem{"plans", "A", AnyJSON(1.0), 11, false}));
    EXPECT_FALSE(set.contains(SyncItem{"log", "A", AnyJSON(1.0), 10, false}));
}

} // namespace

} // namespace ostrakel_tests::sync_item_test_cpp
