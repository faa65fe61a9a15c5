// A cave's published contributions: grouping, order, kinds, lines, signature and citations.
#include "ostrakel/community/atlas_published.hpp"

#include "ostrakel/community/atlas_text.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrakel_tests::atlas_published_test_cpp {

using namespace ostrakel;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

namespace {

AnyJSON::Object obj(std::string_view text) {
    return AtlasJ::object(AtlasJ::parse(text));
}

AnyJSON val(std::string_view text) {
    return *AtlasJ::parse(text);
}

std::vector<std::string> ids(const std::vector<AtlasPublished>& list) {
    std::vector<std::string> out;
    for (const AtlasPublished& p : list) {
        out.push_back(p.id);
    }
    return out;
}

} // namespace

TEST(AtlasPublished, GroupingAndOrder) {
    const ScopedLanguage en("en");
    AtlasCache c;
    EXPECT_TRUE(AtlasCard::published(c, "c1").empty());

    const auto k1 = obj(R"({"contributionId":"k1"})");
    c.values["c1#text.history"] = AtlasDatum{.value = "Story", .seq = 5, .provenance = k1};
    c.values["c1#media.p1"] =
        AtlasDatum{.value = val(R"({"kind":"map","id":"old"})"), .seq = 9, .provenance = k1};
    c.values["c1#link.a"] = AtlasDatum{.value = 3.0, .seq = 6};
    c.values["c1#link.b"] = AtlasDatum{.value = "https://b.example", .seq = 6};
    c.values["c1#link.c"] = AtlasDatum{.value = val(R"({"url":"https://c.example"})"), .seq = 7};
    c.values["c1/r/main#route.sections"] = AtlasDatum{.value = val(R"(["c1/s/a"])"), .seq = 10};
    c.values["c10#text.x"] = AtlasDatum{.value = "other cave", .seq = 11};

    const auto list = AtlasCard::published(c, "c1");
    EXPECT_EQ(ids(list), (std::vector<std::string>{"k1", "seq:7", "seq:6"}));
    const AtlasPublished& k = list[0];
    EXPECT_EQ(k.seq, 9);
    EXPECT_EQ(k.contributionId, "k1");
    EXPECT_EQ(k.kinds, (std::vector<std::string>{"KIND_TEXT", "KIND_MAP"}));
    ASSERT_EQ(k.texts.size(), 1u);
    EXPECT_EQ(k.texts[0].second, "Story");
    ASSERT_EQ(k.media.size(), 1u);
    EXPECT_EQ(k.media[0].at("id"), AnyJSON("p1"));
    EXPECT_EQ(k.media[0].at("kind"), AnyJSON("map"));
    EXPECT_EQ(k.basis, "Atlas catalogue");
    EXPECT_EQ(k.contributor, "Community member");
    // Same revision without an identifier: one entry; a link that is a number lists no address.
    EXPECT_EQ(list[2].kinds, std::vector<std::string>{"KIND_LINK"});
    EXPECT_EQ(list[2].links, std::vector<std::string>{"https://b.example"});
    EXPECT_EQ(list[1].links, std::vector<std::string>{"https://c.example"});
    // The route's section list (revision 10) is no entry and no kind of one.
    for (const AtlasPublished& p : list) {
        EXPECT_LT(p.seq, 10) << p.id;
        EXPECT_TRUE(p.id == "k1" || p.texts.empty()) << p.id;
    }
}

TEST(AtlasPublished, RouteNumbersAndReview) {
    const ScopedLanguage en("en");
    const ScopedUnits metric(UnitSystem::metric);
    AtlasCache c;
    const auto prov =
        obj(R"({"contributionId":"n","basis":"observation","observedOn":"2025-02-01",)"
            R"("review":{"role":"qualified_reviewer"},"surveyAuthors":["A","B"],)"
            R"("contributor":{"publicName":"  Ada \n"},"licence":"CC-BY"})");
    c.values["c1/s/a#section.label"] = AtlasDatum{.value = "Sump 1", .seq = 1, .provenance = prov};
    c.values["c1/s/a#section.depthM"] =
        AtlasDatum{.value = 100.0, .unit = "ft", .cls = "navigation", .seq = 2, .provenance = prov};
    c.values["c1/s/a#section.connectsTo"] =
        AtlasDatum{.value = "c1/s/b", .cls = "navigation", .seq = 3, .provenance = prov};
    c.values["c1/s/b#section.lengthM"] =
        AtlasDatum{.value = val("[1]"), .cls = "navigation", .seq = 4, .provenance = prov};
    const auto list = AtlasCard::published(c, "c1");
    ASSERT_EQ(list.size(), 1u);
    const AtlasPublished& p = list[0];
    EXPECT_EQ(p.kinds, std::vector<std::string>{"KIND_NUMBERS"});
    EXPECT_EQ(p.numbers,
              (std::vector<std::string>{"Sump 1 · label: Sump 1", "Sump 1 · depth: 30.5 m",
                                        "Sump 1 · connection: b", "b · length: \u2014"}));
    EXPECT_TRUE(p.qualified);
    EXPECT_EQ(p.contributor, "Ada");
    EXPECT_EQ(p.basis, "Observation 2025-02-01");
    EXPECT_EQ(p.surveyAuthors, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(p.licence, "CC-BY");

    // A qualified review without navigation values is not a qualified route check.
    AtlasCache texts;
    texts.values["c1#text.x"] = AtlasDatum{.value = "t", .seq = 1, .provenance = prov};
    EXPECT_FALSE(AtlasCard::published(texts, "c1")[0].qualified);
}

TEST(AtlasPublished, SignatureSourceAndCitation) {
    const ScopedLanguage en("en");
    EXPECT_EQ(AtlasPins::contributor(obj(R"({"contributor":{"publicName":"   "}})")),
              "Community member");
    EXPECT_EQ(AtlasPins::contributor(std::nullopt), "Community member");

    struct Case {
        const char* provenance;
        const char* line;
    };
    for (const Case& c : std::vector<Case>{
             {R"({"source":{"title":"Caves"}})", "Source: Caves"},
             {R"({"source":{"title":"Caves","year":1987.5}})", "Source: Caves"},
             {R"({"source":{"title":"Caves","authors":["A","B"],"year":1987,"publisher":"P",)"
              R"("pages":"12-14"}})",
              "Source: Caves (A, B, 1987, P, p. 12-14)"},
             {R"({"source":{"title":"Caves","publisher":" \t","authors":[]}})", "Source: Caves"},
             {R"({"source":{"authors":["A"]}})", ""},
             {R"({"source":{}})", ""},
             {"{}", ""},
         }) {
        EXPECT_EQ(AtlasPins::sourceLine(obj(c.provenance)), c.line) << c.provenance;
    }

    EXPECT_EQ(AtlasPins::citation(nullptr), "atlas revision 0");
    const AtlasDatum bare{.value = 1.0, .seq = 12};
    EXPECT_EQ(AtlasPins::citation(&bare), "atlas revision 12");
    const AtlasDatum full{
        .value = 1.0,
        .seq = 12,
        .provenance = obj(R"({"review":{"role":"moderator","decidedAt":"2025-03-01T10:00:00Z"},)"
                          R"("source":{"title":"Caves"},"surveyAuthors":["A"],"licence":"CC0"})")};
    EXPECT_EQ(AtlasPins::citation(&full),
              "Source: Caves · Survey/plan authors: A · Licence: CC0 · checked by a moderator "
              "(sources and rules), not a field check 2025-03-01 · atlas revision 12");
    const ScopedLanguage ru("ru");
    EXPECT_EQ(AtlasPins::citation(&bare), "ревизия атласа 12");
}

} // namespace ostrakel_tests::atlas_published_test_cpp
