// The contribution record: its JSON form, the tolerant reader and the lifecycle states.
#include "ostrakel/community/atlas_contribution.hpp"

#include "ostrakel/community/atlas_feed_cache.hpp"
#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::atlas_contribution_test_cpp {

namespace {

using namespace ostrakel;

// The text has to be valid JSON, since the result is dereferenced without a test; it need not be
// an object.
AnyJSON contributionJson(std::string_view text) {
    return *AtlasJ::parse(text);
}

// Mixes filled and empty optionals so that the round trip covers both: a numeric entry with and
// without unit and baseSeq, a baseSeq with and without a number, and a source without a URL. The
// basis keeps its default.
AtlasContribution fullContribution() {
    AtlasContribution c;
    c.clientId = "c-1";
    c.vizuId = "cave-7";
    c.target = {"section", "s-3"};
    c.kind = "correction";
    c.corrects = "depth";
    c.topic = "hydrology";
    c.title = "Sump 2 depth";
    c.body = "Measured with a gauge.";
    c.observedOn = "2026-03-01";
    c.source = AtlasSource{"Survey 1998", {"A. Diver"}, 1998, "Club", std::nullopt, "12-14"};
    c.surveyAuthors = {"A. Diver", "B. Diver"};
    // The second entry holds a JSON null as its value, which the reader accepts, whereas an entry
    // lacking the member is rejected.
    c.numeric = {AtlasNumeric{"s-3", "depthM", 42.5, "m", "gauge", 7},
                 AtlasNumeric{"s-3", "connectsTo", nullptr, std::nullopt, "survey", {}}};
    c.licence = "CC0-1.0";
    c.permission = AtlasPermission{"Club", "yes", "att-1"};
    c.attribution = {"Diver", true};
    c.attachments = {"att-1"};
    c.baseSeq = {{"s-3#depthM", 12}, {"s-3#lengthM", std::nullopt}};
    return c;
}

TEST(AtlasContribution, WritesEveryMemberAndReadsBackEqual) {
    const AtlasContribution c = fullContribution();
    const AnyJSON json = c.toJSON();
    // One JSON member per field of the record. A new field has to be written as well, and changes
    // this count.
    EXPECT_EQ(json.asObject()->size(), 18U);
    // Compares an optional with a value, so an unreadable result counts as unequal and fails here.
    EXPECT_EQ(AtlasContribution::fromJSON(json), c);

    AtlasContribution bare;
    bare.clientId = "x";
    bare.vizuId = "v";
    bare.target.id = "v";
    const AnyJSON plain = bare.toJSON();
    // Empty optionals are written as explicit nulls, not left out, unlike serverId in
    // AtlasLocalFile.
    EXPECT_TRUE(plain.find("source")->isNull());
    EXPECT_TRUE(plain.find("corrects")->isNull());
    EXPECT_TRUE(plain.find("attribution")->find("publicName")->isNull());
    EXPECT_EQ(AtlasContribution::fromJSON(plain), bare);
}

TEST(AtlasContribution, OnlyACaveIdGivesDefaultsAndAFreshClientIdEachRead) {
    const AnyJSON json = contributionJson(R"({"vizuId":"cave-1","extra":{"x":1}})");
    const auto a = AtlasContribution::fromJSON(json);
    const auto b = AtlasContribution::fromJSON(json);
    // Stops the test here if either read failed, because the lines below dereference both.
    ASSERT_TRUE(a && b);
    // The length of a UUID in text form, in lower case. As a missing id is made up on reading, two
    // reads of the same JSON give unequal records; the id stays the same only once it has been
    // written out.
    EXPECT_EQ(a->clientId.size(), 36U);
    EXPECT_EQ(a->clientId.find_first_of("ABCDEF"), std::string::npos);
    EXPECT_NE(a->clientId, b->clientId);
    // Without a target the contribution is about the cave itself, so the id is taken from vizuId.
    EXPECT_EQ(a->target, (AtlasTarget{"vizu", "cave-1"}));
    EXPECT_EQ(a->kind, "text");
    EXPECT_EQ(a->basis, "observation");
    EXPECT_EQ(a->licence, "CC-BY-4.0");
    EXPECT_EQ(a->attribution, AtlasAttribution{});
    EXPECT_TRUE(a->baseSeq.empty() && a->numeric.empty() && a->attachments.empty());
    // Members the record does not know are dropped on reading and do not survive a rewrite.
    EXPECT_EQ(a->toJSON().find("extra"), nullptr);
}

TEST(AtlasContribution, ReaderAcceptsAndRejectsByKind) {
    // Two kinds of member behave differently. Optional ones, such as source, permission and
    // corrects, accept null. Those with a default, such as title, numeric and attribution, may be
    // absent but not null. Inside nested objects some members are required: a target needs its id,
    // a source its title and a numeric entry its value, though that value may be null.
    const struct {
        const char* json;
        // Whole numbers may be written as 12.0 or 1998.0, but 12.5, the text "12" and the very
        // large 9e15 make the whole record unreadable. One bad nested member is enough for that;
        // nothing is skipped or replaced by a default.
        bool readable;
    } cases[] = {
        {R"({})", false},
        {R"([])", false},
        {R"({"vizuId":5})", false},
        {R"({"vizuId":"v","target":null})", false},
        {R"({"vizuId":"v","target":{"kind":"route"}})", false},
        {R"({"vizuId":"v","target":{"id":"s"}})", true},
        {R"({"vizuId":"v","attribution":null})", false},
        {R"({"vizuId":"v","attribution":{"consent":1}})", false},
        {R"({"vizuId":"v","attribution":{"publicName":null,"consent":true}})", true},
        {R"({"vizuId":"v","source":null,"permission":null})", true},
        {R"({"vizuId":"v","source":"book"})", false},
        {R"({"vizuId":"v","numeric":null})", false},
        {R"({"vizuId":"v","baseSeq":null})", false},
        {R"({"vizuId":"v","title":null})", false},
        {R"({"vizuId":"v","corrects":null})", true},
        {R"({"vizuId":"v","corrects":3})", false},
        {R"({"vizuId":"v","clientId":null})", false},
        {R"({"vizuId":"v","surveyAuthors":["a",3]})", false},
        {R"({"vizuId":"v","surveyAuthors":null})", false},
        {R"({"vizuId":"v","baseSeq":{"k":12.0,"n":null}})", true},
        {R"({"vizuId":"v","baseSeq":{"k":12.5}})", false},
        {R"({"vizuId":"v","baseSeq":{"k":9e15}})", false},
        {R"({"vizuId":"v","baseSeq":{"k":"12"}})", false},
        {R"({"vizuId":"v","source":{"title":"t","year":1998.0}})", true},
        {R"({"vizuId":"v","source":{"title":"t","year":null}})", true},
        {R"({"vizuId":"v","source":{"title":"t","year":"1998"}})", false},
        {R"({"vizuId":"v","source":{"year":1998}})", false},
        {R"({"vizuId":"v","numeric":[{"sectionId":"s","field":"depthM","method":"survey"}]})",
         false},
        {R"({"vizuId":"v","numeric":[{"sectionId":"s","field":"f","method":"m","value":null}]})",
         true},
        {R"({"vizuId":"v","numeric":[{"sectionId":"s","field":"f","method":"m","value":"x"}]})",
         true},
        {R"({"vizuId":"v","numeric":[3]})", false},
        {R"({"vizuId":"v","permission":{"evidenceAttachmentId":4}})", false},
        {R"({"vizuId":"v","permission":{}})", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AtlasContribution::fromJSON(contributionJson(c.json)).has_value(), c.readable)
            << c.json;
    }
    const auto seq = AtlasContribution::fromJSON(
        contributionJson(R"({"vizuId":"v","baseSeq":{"k":12.0,"n":null}})"));
    // 12.0 arrives as the integer 12.
    EXPECT_EQ(seq->baseSeq.at("k"), 12);
    // at() would throw if the key were gone, so this also shows that a null entry is kept as a key
    // without a number.
    EXPECT_FALSE(seq->baseSeq.at("n"));
    const auto year = AtlasContribution::fromJSON(
        contributionJson(R"({"vizuId":"v","source":{"title":"t","year":1998.0}})"));
    EXPECT_EQ(year->source->year, 1998);
}

TEST(AtlasContribution, DeclaredDefaults) {
    const AtlasContribution c;
    EXPECT_EQ(c.target.kind, "vizu");
    EXPECT_FALSE(c.corrects || c.topic || c.observedOn || c.source || c.permission);
    EXPECT_EQ(c.attribution, (AtlasAttribution{std::nullopt, false}));
    EXPECT_EQ(AtlasPermission{}, (AtlasPermission{"", "", std::nullopt}));
    // Filled by position, like the records below, so the order of the fields matters: title has to
    // stay first.
    const AtlasSource s{"t"};
    EXPECT_TRUE(s.authors.empty() && !s.year && !s.publisher && !s.url && !s.pages);
    const AtlasNumeric n{"s", "depthM", 1.0, {}, "survey"};
    EXPECT_FALSE(n.unit || n.baseSeq);
    const AtlasLocalFile f{"L", "a", "image/png", 1, "h"};
    // This default holds for records built in code. The JSON reader still demands the member, as
    // the first bad case in the next test shows.
    EXPECT_EQ(f.kind, "photo");
    EXPECT_FALSE(f.serverId);
}

TEST(AtlasLocalFile, FormAndCheckName) {
    AtlasLocalFile f{"L1", "a.jpg", "image/jpeg", 1234, std::string(64, 'a'), "photo", {}};
    // The checks know a file by this name. It changes once the server has given an id, so findings
    // from before that carry a different ref.
    EXPECT_EQ(f.checkId(), "local:L1");
    // Left out while empty, not written as null.
    EXPECT_EQ(f.toJSON().find("serverId"), nullptr);
    EXPECT_EQ(AtlasLocalFile::fromJSON(f.toJSON()), f);
    f.serverId = "S9";
    EXPECT_EQ(f.checkId(), "S9");
    EXPECT_EQ(AtlasLocalFile::fromJSON(f.toJSON()), f);

    // This reader throws on bad input, whereas AtlasContribution::fromJSON returns an empty
    // optional. The four cases are a missing kind, a fractional size, a server id that is a
    // number, and a value that is no object.
    for (
        const char* bad :
        {R"({"localId":"L","fileName":"a","mime":"m","bytes":1,"sha256":"h"})",
         R"({"localId":"L","fileName":"a","mime":"m","bytes":1.5,"sha256":"h","kind":"photo"})",
         R"({"localId":"L","fileName":"a","mime":"m","bytes":1,"sha256":"h","kind":"photo","serverId":2})",
         R"("file")"}) {
        EXPECT_THROW(AtlasLocalFile::fromJSON(contributionJson(bad)), DecodingError) << bad;
    }
}

TEST(AtlasContribState, TextsFlagsAndFallbacks) {
    using S = AtlasContribState;
    // Listed in the same order as allCases, which the loop compares by index. Draft and
    // needs_evidence can be edited, the last four states are final, and no state is both.
    const struct {
        S state;
        const char* text;
        bool editable;
        bool terminal;
    } cases[] = {
        {S::draft, "draft", true, false},
        {S::queued, "queued", false, false},
        {S::submitted, "submitted", false, false},
        {S::pendingReview, "pending_review", false, false},
        {S::needsEvidence, "needs_evidence", true, false},
        {S::accepted, "accepted", false, true},
        {S::rejected, "rejected", false, true},
        {S::withdrawn, "withdrawn", false, true},
        {S::reverted, "reverted", false, true},
    };
    // Has to stop the test on a mismatch, because the loop indexes allCases by the length of this
    // table.
    ASSERT_EQ(std::size(cases), AtlasContribStates::allCases.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(AtlasContribStates::allCases[i], c.state);
        EXPECT_EQ(AtlasContribStates::text(c.state), c.text);
        EXPECT_EQ(AtlasContribStates::fromText(c.text), c.state);
        EXPECT_EQ(AtlasContribStates::editable(c.state), c.editable) << c.text;
        EXPECT_EQ(AtlasContribStates::terminal(c.state), c.terminal) << c.text;
        EXPECT_FALSE(AtlasContribStates::label(c.state).starts_with("STATE_")) << c.text;
    }
    // The match is case-sensitive, and an unknown text gives an empty result here.
    EXPECT_FALSE(AtlasContribStates::fromText("Draft"));
    // of() and decode() fall back to draft instead, for a missing, unknown or non-text state, so
    // such a record ends up editable.
    EXPECT_EQ(AtlasContribStates::of(std::nullopt), S::draft);
    EXPECT_EQ(AtlasContribStates::of("gone"), S::draft);
    EXPECT_EQ(AtlasContribStates::decode(AnyJSON(3)), S::draft);
    EXPECT_EQ(AtlasContribStates::decode(AnyJSON(nullptr)), S::draft);
    EXPECT_EQ(AtlasContribStates::decode(AnyJSON("accepted")), S::accepted);
}

} // namespace

} // namespace ostrakel_tests::atlas_contribution_test_cpp
