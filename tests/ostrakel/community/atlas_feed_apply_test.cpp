// Feed pages applied to the atlas cache: sequence guards, operations and refusals.
#include "ostrakel/community/atlas_feed_apply.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrakel_tests::atlas_feed_apply_test_cpp {

using namespace ostrakel;

namespace {

// Runs `AtlasSync::applyBatch` over JSON feed pages and checks the cache it returns or the refusal
// it throws. The helpers write a page as text and parse it, so the tests go through the real JSON
// types. Most cases start from one small cache at seq 5 with two held values. They pin that old
// items are passed over, that the next item must follow on without a hole, and that a refused page
// leaves nothing of itself in the cache carried by the error. The last test covers how a key
// splits into entity, field and class.
AnyJSON::Object page(std::string_view items,
                     std::string_view extra = R"("datasetId":"atlas-main")") {
    std::string text = R"({"schema":"atlas-sync/1.0","items":[)" + std::string(items) + "]";
    if (!extra.empty()) {
        text += "," + std::string(extra);
    }
    return AtlasJ::object(AtlasJ::parse(text + "}"));
}

// The value is ten times the seq, so set(6, "c#b") must show up as 60 at seq 6. `prev` goes in as
// raw JSON, which lets a test pass a number, null or a quoted string.
std::string set(int seq, std::string_view key, std::string_view prev = "") {
    std::string item = R"({"seq":)" + std::to_string(seq) + R"(,"key":")" + std::string(key) +
                       R"(","op":"set","value":)" + std::to_string(seq * 10);
    if (!prev.empty()) {
        item += R"(,"prev":)" + std::string(prev);
    }
    return item + "}";
}

/// seq 5 with "c#a" at 5, "c#n" (navigation) at 3.
AtlasCache base() {
    AtlasCache c{.datasetId = "atlas-main", .seq = 5};
    c.values["c#a"] = AtlasDatum{.value = 50.0, .seq = 5};
    c.values["c/s/1#section.depthM"] = AtlasDatum{.value = 30.0, .cls = "navigation", .seq = 3};
    return c;
}

// Turns the outcome into a string so that refusals can sit in a table. `kept` receives the cache
// carried by the error and is left untouched when the page applies.
std::string refusal(const AtlasCache& from, const AnyJSON::Object& p, AtlasCache* kept = nullptr) {
    try {
        (void)AtlasSync::applyBatch(from, p);
    } catch (const AtlasSync::ApplyError& e) {
        if (kept != nullptr) {
            *kept = e.cache();
        }
        return e.code();
    }
    return "applied";
}

} // namespace

TEST(AtlasFeedApply, SequenceGuards) {
    // The cache stands at 5, so items 4 and 5 are skipped, 6 creates c#b, and 7 may replace it
    // because its prev names the seq now held, 6.
    const AtlasCache b = base();
    const AtlasCache after =
        AtlasSync::applyBatch(b, page(set(4, "c#x") + "," + set(5, "c#x") + "," + set(6, "c#b") +
                                      "," + set(7, "c#b", "6")));
    EXPECT_EQ(after.seq, 7);
    EXPECT_EQ(after.values.at("c#b").seq, 7);
    // Had either old item been applied, c#x would be here.
    EXPECT_FALSE(after.values.contains("c#x"));

    struct Case {
        const char* name;
        std::string items;
        const char* code;
    };
    // "gap" means the item cannot be placed in the sequence, "conflict" that it is placed but does
    // not fit what the cache holds. The bare number 3 is a gap and not an old item, because only
    // an object can carry a seq.
    const std::vector<Case> cases = {
        {"starts beyond next", set(7, "c#b"), "gap"},
        {"hole after a good item", set(6, "c#b") + "," + set(8, "c#b", "6"), "gap"},
        {"number item even if old", "3", "gap"},
        {"empty object item", "{}", "gap"},
        {"seq not whole", R"({"seq":6.5,"key":"c#b","op":"set"})", "gap"},
        {"no key", R"({"seq":6,"op":"set"})", "conflict"},
        {"no op", R"({"seq":6,"key":"c#b"})", "unsupported_op"},
        {"unknown op", R"({"seq":6,"key":"c#b","op":"rename"})", "unsupported_op"},
        {"set over held without prev", set(6, "c#a"), "conflict"},
        {"set on empty key with prev", set(6, "c#b", "12"), "conflict"},
        {"prev as text counts as none", set(6, "c#a", "\"5\""), "conflict"},
        {"revert without held", R"({"seq":6,"key":"c#b","op":"revert","target":1})", "conflict"},
        {"revert wrong target", R"({"seq":6,"key":"c#a","op":"revert","target":4})", "conflict"},
    };
    for (const Case& c : cases) {
        AtlasCache kept;
        EXPECT_EQ(refusal(b, page(c.items), &kept), c.code) << c.name;
        AtlasCache expected = b;
        // Only a conflict asks for a resync. Everything else equals the starting cache, even for
        // the page whose item 6 was good before the hole at 8: a page applies whole or not at all.
        expected.needsResync = std::string_view(c.code) == "conflict";
        EXPECT_EQ(kept, expected) << c.name;
    }
}

TEST(AtlasFeedApply, Operations) {
    const AtlasCache b = base();
    // "prev" null on an empty key is a fresh value; a remove of nothing still advances.
    AtlasCache c = AtlasSync::applyBatch(
        b, page(set(6, "c#b", "null") + R"(,{"seq":7,"key":"c#none","op":"remove"})" +
                R"(,{"seq":8,"key":"c#a","op":"redirect","prev":5,"value":"v","unit":"m",)"
                R"("class":"navigation","planningEligible":true,"provenance":{"p":1}})"));
    EXPECT_EQ(c.seq, 8);
    EXPECT_EQ(c.values.at("c#b"), (AtlasDatum{.value = 60.0, .seq = 6}));
    // A redirect replaces the whole datum, and its prev of 5 has to match the held seq. The new
    // datum carries the item's own seq, 8.
    EXPECT_EQ(c.values.at("c#a"), (AtlasDatum{.value = "v",
                                              .unit = "m",
                                              .cls = "navigation",
                                              .seq = 8,
                                              .provenance = AnyJSON::Object{{"p", 1}},
                                              .planningEligible = true}));

    // The first revert hits the value held at seq 3 and puts 28 there at seq 7. The second must
    // therefore target 7, and `restoresAbsence` removes the key instead of replacing its value.
    c = AtlasSync::applyBatch(
        b, page(R"({"seq":6,"key":"c#a","op":"remove","prev":5},)"
                R"({"seq":7,"key":"c/s/1#section.depthM","op":"revert","target":3,"value":28},)"
                R"({"seq":8,"key":"c/s/1#section.depthM","op":"revert","target":7,)"
                R"("restoresAbsence":true})"));
    EXPECT_TRUE(c.values.empty());
    // The history lists the targets in the order they were reverted, not the seq numbers 7 and 8
    // of the revert items.
    EXPECT_EQ(c.reverted, (std::vector<std::int64_t>{3, 7}));

    // The replacement of a revert keeps the held class when the item names none.
    c = AtlasSync::applyBatch(
        b, page(R"({"seq":6,"key":"c/s/1#section.depthM","op":"revert","target":3,"value":28})"));
    EXPECT_EQ(c.values.at("c/s/1#section.depthM").cls, "navigation");
    EXPECT_EQ(c.values.at("c/s/1#section.depthM").seq, 6);
}

TEST(AtlasFeedApply, SchemaAndDataset) {
    // A page without items still counts as a good page: it clears the mark and leaves the values
    // alone. The schema is accepted without a minor number too.
    AtlasCache marked = base();
    marked.needsResync = true;
    const AtlasCache cleared = AtlasSync::applyBatch(
        marked,
        AtlasJ::object(AtlasJ::parse(R"({"schema":"atlas-sync/1","datasetId":"atlas-main"})")));
    EXPECT_FALSE(cleared.needsResync);
    EXPECT_EQ(cleared.values, marked.values);

    AtlasCache kept;
    // With an empty `extra` the page names no dataset, which is refused just like a wrong name
    // once the cache has one.
    EXPECT_EQ(refusal(marked, page("", "")), "dataset_mismatch");
    EXPECT_EQ(refusal(marked, page("", R"("datasetId":"other")"), &kept), "dataset_mismatch");
    EXPECT_EQ(kept, marked);
    for (const char* schema : {R"("atlas-sync/2.0")", R"("atlas-sync/")", "1", "null"}) {
        auto p = page("");
        // The page is otherwise good and names the right dataset, so the schema alone causes the
        // refusal.
        p["schema"] = *AtlasJ::parse(schema);
        EXPECT_EQ(refusal(marked, p, &kept), "unsupported_schema") << schema;
        EXPECT_EQ(kept, marked);
    }
    // An empty page lacks both schema and dataset. The code returned shows that the schema is
    // checked first.
    EXPECT_EQ(refusal(marked, {}), "unsupported_schema");

    // When neither side names a dataset the page applies and the cache stays without one.
    const AtlasCache none = AtlasSync::applyBatch(AtlasCache{}, page(set(1, "c#a"), ""));
    EXPECT_FALSE(none.datasetId);
    EXPECT_EQ(none.seq, 1);
    EXPECT_EQ(AtlasSync::applyBatch(AtlasCache{.datasetId = ""}, page("")).datasetId, "atlas-main");
    // No cache at all is treated as a new one, which takes on the page's dataset.
    EXPECT_EQ(AtlasSync::applyBatch(std::nullopt, page("")).datasetId, "atlas-main");
}

TEST(AtlasFeedApply, Keys) {
    struct Case {
        const char* key;
        const char* entity;
        const char* field;
        const char* cls;
    };
    // The key splits at its first '#', so "a#b#c" gives entity "a" and field "b#c". Without a '#'
    // the whole key is the entity and the field is empty. The class follows from the field, with
    // "reference" for the rest.
    for (const Case& c : std::vector<Case>{
             {"c1/s2#section.depthM", "c1/s2", "section.depthM", "navigation"},
             {"c1#section.label", "c1", "section.label", "reference"},
             {"c1", "c1", "", "reference"},
             {"a#b#c", "a", "b#c", "reference"},
             {"п/с#section.connectsTo", "п/с", "section.connectsTo", "navigation"},
         }) {
        EXPECT_EQ(AtlasSync::entityOf(c.key), c.entity) << c.key;
        EXPECT_EQ(AtlasSync::fieldOf(c.key), c.field) << c.key;
        EXPECT_EQ(AtlasSync::classOf(c.key), c.cls) << c.key;
    }
    EXPECT_EQ(AtlasSync::navigationFields().size(), 3u);
}

} // namespace ostrakel_tests::atlas_feed_apply_test_cpp
