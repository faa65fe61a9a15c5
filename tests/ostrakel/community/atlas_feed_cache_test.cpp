// The atlas feed cache: stored text, migration of older forms, snapshots and the JSON helpers.
#include "ostrakel/community/atlas_feed_cache.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrakel_tests::atlas_feed_cache_test_cpp {

using namespace ostrakel;

namespace {

// Checks the atlas cache as it is stored, read back and replaced by a snapshot. Writing and
// reading must be exact inverses for a full cache, while reading damaged or foreign text falls
// back to defaults instead of failing. Snapshots are stricter: an unknown schema throws, and the
// error hands back the previous cache unchanged. The last test covers the lookup by entity and the
// JSON helpers, which answer with no value or an empty list when the kind is wrong.
AnyJSON::Object obj(std::string_view text) {
    return AtlasJ::object(AtlasJ::parse(text));
}

// Sets every kind of field away from its default, so that one lost in the round trip makes the
// comparison fail.
AtlasCache sample() {
    AtlasCache c;
    c.datasetId = "atlas-main";
    c.seq = 42;
    c.values["c1/s/2#section.depthM"] =
        AtlasDatum{.value = 31.5,
                   .unit = "m",
                   .cls = "navigation",
                   .seq = 40,
                   .provenance = obj(R"({"contributionId":"k1","review":{"role":"x"}})"),
                   .planningEligible = true};
    // Non-ASCII text, with unit and provenance left unset, must come back the same.
    c.values["c1#text.history"] = AtlasDatum{.value = "Пещера", .seq = 41};
    c.values["c1#media.p1"] =
        AtlasDatum{.value = obj(R"({"kind":"map","n":[1,2.5,null]})"), .seq = 42};
    // Out of numeric order on purpose: the round trip has to keep the order and not sort it.
    c.reverted = {7, 3};
    c.needsResync = true;
    return c;
}

} // namespace

TEST(AtlasFeedCache, StoredText) {
    // An empty cache still writes all its fields, with null for the missing dataset.
    EXPECT_EQ(AtlasCache{}.toText(), R"({"datasetId":null,"needsResync":false,"reverted":[],)"
                                     R"("schema":"atlas-cache/1","seq":0,"values":{}})");
    const AtlasCache c = sample();
    EXPECT_EQ(AtlasSync::read(c.toText()), c);

    // The defaults for class and unit are written out, and the whole number 3.0 appears as 3.
    const std::string text =
        AtlasCache{.values = {{"k#f", AtlasDatum{.value = 3.0, .seq = 2}}}}.toText();
    EXPECT_NE(text.find(R"("k#f":{"class":"reference","seq":2,"unit":null,"value":3})"),
              std::string::npos)
        << text;
    // Absent provenance and a false mark leave their keys out.
    EXPECT_EQ(text.find("provenance"), std::string::npos);
    EXPECT_EQ(text.find("planningEligible"), std::string::npos);
}

TEST(AtlasFeedCache, ReadingIsLenient) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        AtlasCache expected;
    };
    // An older or missing schema keeps only the dataset, so seq 9 falls back to 0 and the values
    // go. A newer schema keeps nothing. Within the current schema each bad field falls back by
    // itself: in b#y the class 7, unit 5, text "true" and array provenance are dropped, while
    // value 2 and seq 3 stay.
    const std::vector<Case> cases = {
        {"no text", std::nullopt, {}},
        {"not json", "{", {}},
        {"array", "[1]", {}},
        {"empty object", "{}", {}},
        {"old schema keeps dataset",
         R"({"schema":"atlas-cache/0","datasetId":"d1","seq":9,"values":{"a#b":{}}})",
         {.datasetId = "d1"}},
        {"no schema keeps dataset", R"({"datasetId":"d2","seq":9})", {.datasetId = "d2"}},
        {"future schema", R"({"schema":"atlas-cache/2","datasetId":"d1","seq":9})", {}},
        {"seq 12.0", R"({"schema":"atlas-cache/1","seq":12.0})", {.seq = 12}},
        {"seq 12.5", R"({"schema":"atlas-cache/1","seq":12.5})", {}},
        {"seq text", R"({"schema":"atlas-cache/1","seq":"12"})", {}},
        {"seq 1e16", R"({"schema":"atlas-cache/1","seq":1e16})", {}},
        {"seq null", R"({"schema":"atlas-cache/1","seq":null})", {}},
        {"reverted filtered",
         R"({"schema":"atlas-cache/1","reverted":[3,4.5,"5",6]})",
         {.reverted = {3, 6}}},
        {"resync only when true", R"({"schema":"atlas-cache/1","needsResync":"true"})", {}},
        {"values of wrong kind dropped",
         R"({"schema":"atlas-cache/1","values":{"a#x":1,"b#y":{"value":2,"class":7,"seq":3,)"
         R"("planningEligible":"true","unit":5,"provenance":[]}}})",
         {.values = {{"b#y", AtlasDatum{.value = 2.0, .seq = 3}}}}},
        {"too deep", std::string(100, '[') + std::string(100, ']'), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AtlasSync::read(c.text), c.expected) << c.name;
    }
    // `read` turns an unknown schema into an empty cache, but `migrate` called directly throws, so
    // its callers have to catch.
    EXPECT_THROW(AtlasSync::migrate(AtlasJ::parse(R"({"schema":"x"})")), AtlasSync::ApplyError);
}

TEST(AtlasFeedCache, Snapshot) {
    for (const char* schema : {"atlas-sync/1", "atlas-sync/1.0", "atlas-sync/1.7.3"}) {
        // The entry c#b is a bare number and not an object, so it is dropped and one value
        // remains. The snapshot names no dataset and there is no previous cache, which leaves the
        // default "atlas-main".
        auto s = obj(R"({"seq":5,"data":{"c#a":{"value":1,"seq":4},"c#b":2}})");
        s["schema"] = schema;
        const AtlasCache c = AtlasSync::loadSnapshot(s);
        EXPECT_EQ(c.datasetId, "atlas-main") << schema;
        EXPECT_EQ(c.seq, 5);
        ASSERT_EQ(c.values.size(), 1u);
        EXPECT_EQ(c.values.at("c#a").seq, 4);
    }
    AtlasCache previous = sample();
    // "atlas-sync/10" guards against a plain prefix test, which would take major version 10 for 1.
    for (const char* bad : {R"({"schema":"atlas-sync/2.0"})", R"({"schema":"atlas-sync/"})",
                            R"({"schema":"atlas-sync/10"})", R"({"schema":1})", "{}"}) {
        try {
            (void)AtlasSync::loadSnapshot(obj(bad), previous);
            // Reached only when the load does not throw.
            ADD_FAILURE() << bad;
        } catch (const AtlasSync::ApplyError& e) {
            EXPECT_EQ(e.code(), "unsupported_schema") << bad;
            // The previous cache comes back whole, its resync mark included, so a failed load
            // loses nothing.
            EXPECT_EQ(e.cache(), previous) << bad;
        }
    }
    // Values are replaced, the revert history survives, the dataset falls back to the old one.
    const AtlasCache next =
        AtlasSync::loadSnapshot(obj(R"({"schema":"atlas-sync/1.0"})"), previous);
    EXPECT_TRUE(next.values.empty());
    EXPECT_EQ(next.reverted, previous.reverted);
    EXPECT_EQ(next.datasetId, "atlas-main");
    // The previous cache was marked; a loaded snapshot settles that.
    EXPECT_FALSE(next.needsResync);
    EXPECT_EQ(AtlasSync::loadSnapshot(obj(R"({"schema":"atlas-sync/1","datasetId":"z"})"), previous)
                  .datasetId,
              "z");
}

TEST(AtlasFeedCache, OfVizuAndHelpers) {
    AtlasCache c;
    // "c10#depthM" shares the prefix "c1" but belongs to another entity, and the bare "c1" has no
    // field. A match needs '#' or '/' right after the name.
    for (const char* key : {"c1#depthM", "c1/s2#section.depthM", "c10#depthM", "c1", "b#x"}) {
        c.values[key] = AtlasDatum{};
    }
    std::vector<std::string> keys;
    for (const auto& [key, datum] : c.ofVizu("c1")) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"c1#depthM", "c1/s2#section.depthM"}));

    struct IntCase {
        const char* json;
        std::optional<std::int64_t> expected;
    };
    // Whole numbers pass even when written as 3.0; text, booleans and fractions do not. The bound
    // is exclusive: 8999999999999999 passes and 9e15 is refused.
    for (const IntCase& ic : std::vector<IntCase>{{"3", 3},
                                                  {"3.0", 3},
                                                  {"-2", -2},
                                                  {"2.5", {}},
                                                  {"\"3\"", {}},
                                                  {"true", {}},
                                                  {"null", {}},
                                                  {"9e15", {}},
                                                  {"8999999999999999", 8999999999999999}}) {
        const auto v = AtlasJ::parse(ic.json);
        // The helper takes a pointer, so text that did not parse is handed on as null, which
        // yields no value.
        EXPECT_EQ(AtlasJ::integer(v ? &*v : nullptr), ic.expected) << ic.json;
    }
    EXPECT_EQ(AtlasJ::integer(nullptr), std::nullopt);
    const auto list = AtlasJ::parse(R"(["a",1,"b",null])");
    // Entries that are not strings are skipped without failing the list, and the others keep their
    // order.
    EXPECT_EQ(AtlasJ::strList(&*list), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(AtlasJ::strList(nullptr).empty());
    // JSON has no NaN, so it is written as null.
    EXPECT_EQ(AtlasJ::text(AnyJSON(std::nan(""))), "null");
}

} // namespace ostrakel_tests::atlas_feed_cache_test_cpp
