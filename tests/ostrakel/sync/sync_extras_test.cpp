// Unknown server fields: found per record, remembered, and added back before the push without
// ever restoring members this build models.
#include "ostrakel/sync/sync_extras.hpp"

#include "ostrakel/sync/sync_merge.hpp"

#include "sync_json_literal.hpp"

#include <gtest/gtest.h>

namespace ostrakel::tests::sync_extras_test_cpp {
namespace {

// Follows unknown server members through their whole round: extras finds what the server's version
// of a record has and the local one lacks, remember keeps that per record, and apply puts it back
// into the records to push by way of merge. The map's keys are collection and id in lower case, so
// NEW and new are one record. In these tables an empty string stands for an absent value, which is
// not the same as an empty object.
TEST(SyncExtras, ExtrasOfOneRecord) {
    const struct {
        const char* server;
        const char* local;
        const char* extras;
    } cases[] = {
        {R"({"a":1,"b":2})", R"({"a":1})", R"({"b":2})"},
        {R"({"a":{"x":1,"y":2}})", R"({"a":{"x":1}})", R"({"a":{"y":2}})"},
        {R"({"a":1})", R"({"a":"other"})", ""},
        {R"({"a":{"x":1}})", R"({"a":5})", ""},
        {R"({"a":1})", R"({"a":1})", ""},
        {"[1]", R"({"a":1})", ""},
        {R"({"a":1})", "[1]", ""},
        {R"({"a":1})", "", ""},
        {"", R"({"a":1})", ""},
    };
    // Only missing members count, and the search goes down where both sides hold an object. Server
    // {"a":{"x":1,"y":2}} against local {"a":{"x":1}} leaves {"a":{"y":2}}, while a member with a
    // different value is no extra. When nothing is left the result is absent, not {}.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.server) + " / " + c.local);
        EXPECT_EQ(SyncExtras::extras(opt(c.server), opt(c.local)), opt(c.extras));
    }
}

TEST(SyncExtras, AddingBack) {
    // The record's own value wins wherever it has one. atlasRoute is dropped at the top and in
    // nested objects, but nav only directly inside a top-level vizu, so x.vizu.nav is still
    // restored. An object emptied by such a removal is not added, whereas one that was empty from
    // the start, like e, is.
    const struct {
        const char* extras;
        const char* data;
        const char* result;
    } cases[] = {
        {R"({"b":2})", R"({"a":1})", R"({"a":1,"b":2})"},
        {R"({"a":5})", R"({"a":1})", R"({"a":1})"},
        {R"({"a":{"y":2}})", R"({"a":{"x":1}})", R"({"a":{"x":1,"y":2}})"},
        {R"({"a":{"y":2}})", R"({"a":3})", R"({"a":3})"},
        {R"({"atlasRoute":{"k":1}})", R"({"a":1})", R"({"a":1})"},
        {R"({"vizu":{"atlasRoute":{"k":1},"z":1}})", R"({"vizu":{}})", R"({"vizu":{"z":1}})"},
        {R"({"n":{"m":{"atlasRoute":1,"q":2}}})", R"({})", R"({"n":{"m":{"q":2}}})"},
        {R"({"vizu":{"nav":{"k":1},"z":1}})", R"({"vizu":{}})", R"({"vizu":{"z":1}})"},
        {R"({"vizu":{"nav":{"k":1}}})", R"({"a":1})", R"({"a":1})"},
        {R"({"x":{"vizu":{"nav":1}}})", R"({})", R"({"x":{"vizu":{"nav":1}}})"},
        {R"({"e":{}})", R"({})", R"({"e":{}})"},
        {R"({"b":2})", "[1]", "[1]"},
        {"[1]", R"({"a":1})", R"({"a":1})"},
        {R"({"b":2})", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.extras) + " into " + c.data);
        EXPECT_EQ(SyncExtras::merge(opt(c.extras), opt(c.data)), opt(c.result));
    }
    EXPECT_EQ(SyncExtras::withoutKnown(js(R"({"nav":1,"k":2})"), "vizu"), js(R"({"k":2})"));
    EXPECT_EQ(SyncExtras::withoutKnown(js(R"({"nav":1})"), "vizu"), std::nullopt);
    // The path says where the value sits and is used to judge its members. The value itself is
    // returned as it is, even at the path of a known member.
    EXPECT_EQ(SyncExtras::withoutKnown(js("3"), "vizu.nav"), js("3"));
}

TEST(SyncExtras, RememberAndApply) {
    const SyncExtras::Map before = {{"plans/gone", js(R"({"x":1})")},
                                    {"plans/full", js(R"({"x":1})")}};
    const auto accepted = std::vector<SyncItem>{
        record("plans", "NEW", js(R"({"a":1,"future":{"deep":true}})"), 60),
        record("plans", "full", js(R"({"a":1})"), 60),
        record("plans", "orphan", js(R"({"a":1})"), 60),
    };
    const auto local = std::vector<SyncItem>{
        record("plans", "new", js(R"({"a":1})")),
        record("plans", "full", js(R"({"a":2})")),
    };
    // Just one entry survives. gone is dropped with its deletion, full because the accepted
    // version no longer has anything unknown, and orphan gets none because there is no local
    // record to compare it with.
    const auto remembered =
        SyncExtras::remember(before, {accepted.begin(), accepted.end()},
                             {record("plans", "GONE", std::nullopt, 60, true)}, local);
    EXPECT_EQ(remembered, (SyncExtras::Map{{"plans/new", js(R"({"future":{"deep":true}})")}}));

    // NEW finds its entry under plans/new and keeps its own a of 3. The deletion has the same key
    // but must stay without data.
    const auto applied = SyncExtras::apply(
        remembered, {record("plans", "NEW", js(R"({"a":3})")), record("plans", "other", js("{}")),
                     record("plans", "new", std::nullopt, 5, true)});
    EXPECT_EQ(applied, (std::vector<SyncItem>{
                           record("plans", "NEW", js(R"({"a":3,"future":{"deep":true}})")),
                           record("plans", "other", js("{}")),
                           record("plans", "new", std::nullopt, 5, true)}));
}

TEST(SyncExtras, DepthLimited) {
    const std::size_t limit = SyncMerge::maxDepth;
    // Server members missing locally are found down to the limit, not below it.
    const auto server = nested(limit - 1, AnyJSON(AnyJSON::Object{{"x", AnyJSON(1)}}));
    const auto local = nested(limit - 1, AnyJSON(AnyJSON::Object{}));
    EXPECT_EQ(SyncExtras::extras(server, local), server);
    const auto deeper = nested(limit, AnyJSON(AnyJSON::Object{{"x", AnyJSON(1)}}));
    EXPECT_EQ(SyncExtras::extras(deeper, nested(limit, AnyJSON(AnyJSON::Object{}))), std::nullopt);
    // Adding back stops at the limit as well: deeper remembered members are not restored.
    const auto data = nested(limit + 5, AnyJSON(AnyJSON::Object{}));
    EXPECT_EQ(
        SyncExtras::merge(nested(limit + 5, AnyJSON(AnyJSON::Object{{"x", AnyJSON(1)}})), data),
        data);
    // With no k in the data at all, the result is still {}: no chain of empty objects is left
    // behind from the part above the limit.
    EXPECT_EQ(
        SyncExtras::merge(nested(limit + 5, AnyJSON(AnyJSON::Object{{"x", AnyJSON(1)}})), js("{}")),
        js("{}"));
}

} // namespace
} // namespace ostrakel::tests::sync_extras_test_cpp
