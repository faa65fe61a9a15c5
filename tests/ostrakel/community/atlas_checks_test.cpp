// The contribution rules: findings, their order, and the value functions behind them.
#include "ostrakel/community/atlas_checks.hpp"

#include "ostrakel/community/atlas_feed_cache.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::atlas_checks_test_cpp {

namespace {

using namespace ostrakel;

// Copies the object out while the parsed value is still alive. The text has to be a JSON object,
// since the result is dereferenced without a test.
AnyJSON::Object checksJson(std::string_view text) {
    return *AtlasJ::parse(text)->asObject();
}

/// A contribution that passes every rule against `checksContext()`.
AnyJSON::Object passing() {
    // Several rules depend on how this fits the context: the date is one day before its "today",
    // s1 is among its sections, and with no attachments the context's rightsBlocked flag causes no
    // finding.
    return checksJson(R"({"vizuId":"v","kind":"text","title":"Entrance","body":"Clear water.",
        "basis":"observation","observedOn":"2026-03-01","licence":"CC-BY-4.0",
        "target":{"kind":"section","id":"s1"},"attribution":{"publicName":null,"consent":false},
        "attachments":[],"numeric":[],"baseSeq":{}})");
}

// File a has exactly the largest size that passes, 15 × 1024 × 1024 bytes. File b breaks two rules
// at once, with its type in capitals and a hash that is already published. The accepted depth
// carries seq 5 while currentSeq says 4, so the numeric cases can tell which of the two they are
// compared with.
AnyJSON::Object checksContext() {
    return checksJson(R"({"today":"2026-03-02","currentSeq":{"s1#section.depthM":4},
        "attachments":{"a":{"id":"a","kind":"photo","mime":"image/jpeg","bytes":15728640,"sha256":"x"},
                       "b":{"id":"b","kind":"map","mime":"IMAGE/JPEG","bytes":1,"sha256":"pub"}},
        "vizu":{"id":"v","sections":["s1","s2"],"routes":["r1"],"attachmentSha256":["pub"],
                "publishedTexts":["cafe   AU-LAIT"],
                "accepted":{"s1#section.depthM":{"value":30,"seq":5},"s1#section.connectsTo":{"value":"s2","seq":1}},
                "topology":{"s1":["s2"]},"knownMaxDepthM":40,"rightsBlocked":true}})");
}

// Flattens findings to "code" or "code@ref", so that one comparison covers codes, refs and order.
// The ref is a file id, a baseSeq key or the index of a numeric entry, as in "stale_base@0".
std::vector<std::string> codes(const std::vector<AtlasCheck>& checks) {
    std::vector<std::string> out;
    for (const auto& c : checks) {
        out.push_back(c.ref.empty() ? c.code : c.code + "@" + c.ref);
    }
    return out;
}

// Replaces whole top-level members and does not merge nested objects:
// {"attribution":{"consent":1}} also drops publicName. A case therefore has to spell out all it
// needs of a nested member.
std::vector<std::string> codesWith(const std::string& members) {
    AnyJSON::Object c = passing();
    for (auto& [k, v] : checksJson(members)) {
        c[k] = v;
    }
    return codes(AtlasChecks::run(c, checksContext()));
}

TEST(AtlasChecks, EmptyInputsGiveTheContributionLevelBlocksInOrder) {
    // The codes come out in alphabetical order. The missing date and target bring no findings of
    // their own here.
    const auto found = AtlasChecks::run({}, {});
    EXPECT_EQ(codes(found),
              (std::vector<std::string>{"attribution_invalid", "basis_invalid", "content_empty",
                                        "licence_invalid", "vizu_unknown"}));
    for (const auto& c : found) {
        EXPECT_EQ(c.severity, "block");
    }
    EXPECT_FALSE(AtlasChecks::canSubmit(found));
    EXPECT_TRUE(codes(AtlasChecks::run(passing(), checksContext())).empty());
    // Pins the size of the severity table, so adding or removing a code means updating this count.
    EXPECT_EQ(AtlasChecks::severity().size(), 28U);
}

TEST(AtlasChecks, ContributionRules) {
    // 200 scalars are 800 bytes in UTF-8 and 400 units in UTF-16. The title of 200 fish passes and
    // one more letter fails, so the limit counts scalars.
    const std::string twoHundred = [] {
        std::string s;
        for (int i = 0; i < 200; ++i) {
            s += "\xF0\x9F\x90\x9F"; // a fish, one scalar
        }
        return s;
    }();
    // Each case overrides members of the passing contribution and lists the complete result, so an
    // unexpected extra finding fails too. Strings of blanks count as missing. Dates must be real
    // calendar days in full YYYY-MM-DD form with nothing after them: 2024-02-29 passes, 2023-02-29
    // does not, and "today" itself is not in the future.
    const struct {
        const char* name;
        // JSON text in raw strings, so \n reaches the parser as an escape and becomes a line break
        // there. Long values are spliced in between two raw pieces, the first ending with the
        // opening quote and the second starting with the closing one.
        std::string members;
        // A decimal pair counts as coordinates when it has enough decimals and a possible
        // latitude: "12.5, 3.25" is too coarse, and 100.1234 is beyond 90 degrees. The duplicate
        // is found after folding, as "Café au lait" and the published "cafe   AU-LAIT" both become
        // "cafe au lait". In baseSeq, the key "other" is unknown to the context and is passed
        // over, while a null for a known key counts as stale.
        std::vector<std::string> found;
    } cases[] = {
        {"other cave", R"({"vizuId":"w"})", {"target_unknown", "vizu_unknown"}},
        {"route target", R"({"target":{"kind":"route","id":"r1"}})", {}},
        {"unknown section", R"({"target":{"kind":"section","id":"s9"}})", {"target_unknown"}},
        {"blank body", R"({"body":" \n "})", {"content_empty"}},
        {"emoji title", R"({"title":")" + twoHundred + R"("})", {}},
        {"title too long", R"({"title":")" + twoHundred + R"(x"})", {"text_too_long"}},
        {"body at the limit", R"({"body":")" + std::string(20000, 'b') + R"("})", {}},
        {"body too long", R"({"body":")" + std::string(20001, 'b') + R"("})", {"text_too_long"}},
        {"leap day", R"({"observedOn":"2024-02-29"})", {}},
        {"no leap day", R"({"observedOn":"2023-02-29"})", {"observed_date_missing"}},
        {"month 13", R"({"observedOn":"2024-13-01"})", {"observed_date_missing"}},
        {"year 0", R"({"observedOn":"0000-01-01"})", {"observed_date_missing"}},
        {"short month", R"({"observedOn":"2024-1-01"})", {"observed_date_missing"}},
        {"line break", R"({"observedOn":"2024-02-29\n"})", {"observed_date_missing"}},
        {"today", R"({"observedOn":"2026-03-02"})", {}},
        {"tomorrow", R"({"observedOn":"2026-03-03"})", {"observed_date_future"}},
        {"third party without source", R"({"basis":"third-party"})", {"source_missing"}},
        {"third party blank source",
         R"({"basis":"third-party","source":{"title":"  "}})",
         {"source_missing"}},
        {"permission missing",
         R"({"basis":"third-party","source":{"title":"Book"},"licence":"permission-granted",
             "permission":{"holder":"Club","statement":" "}})",
         {"permission_missing"}},
        {"bad licence", R"({"licence":"MIT"})", {"licence_invalid"}},
        {"consent without name",
         R"({"attribution":{"consent":true,"publicName":"  "}})",
         {"attribution_invalid"}},
        {"name too long",
         R"({"attribution":{"consent":true,"publicName":")" + std::string(81, 'n') + R"("}})",
         {"attribution_invalid"}},
        {"consent as number", R"({"attribution":{"consent":1}})", {"attribution_invalid"}},
        {"e-mail", R"({"body":"write to ada@example.org"})", {"personal_email"}},
        {"decimal pair", R"({"body":"at 55.7512, 37.6184 exactly"})", {"coordinates_in_text"}},
        {"degrees", R"({"title":"55° 45' N"})", {"coordinates_in_text"}},
        {"Arabic-Indic pair", R"({"body":"٥٥.٧٥١٢, ٣٧.٦١٨٤"})", {"coordinates_in_text"}},
        {"too few decimals", R"({"body":"12.5, 3.25"})", {}},
        {"latitude too large", R"({"body":"100.1234, 20.1234"})", {}},
        {"folded duplicate", R"({"body":"Café au lait"})", {"duplicate_text"}},
        {"link only with a file",
         R"({"licence":"link-only","attachments":["a"]})",
         {"link_only_attachment"}},
        {"stale base",
         R"({"baseSeq":{"s1#section.depthM":3,"other":1}})",
         {"stale_base@s1#section.depthM"}},
        {"stale base not a number",
         R"({"baseSeq":{"s1#section.depthM":null}})",
         {"stale_base@s1#section.depthM"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codesWith(c.members), c.found) << c.name;
    }
}

TEST(AtlasChecks, AttachmentRulesAreReportedPerFileInOrder) {
    // Findings are grouped by code first, so b appears twice, apart. "zz" is not in the context
    // and is reported as a wrong type.
    EXPECT_EQ(codesWith(R"({"attachments":["b","a","zz"]})"),
              (std::vector<std::string>{"attachment_type@b", "attachment_type@zz",
                                        "duplicate_attachment@b"}));
    // rights_blocked needs more than the flag in the context: b draws it under link-only, but not
    // under CC-BY-4.0 above, and a does not draw it even under link-only.
    EXPECT_EQ(codesWith(R"({"attachments":["b"],"licence":"link-only"})"),
              (std::vector<std::string>{"attachment_type@b", "duplicate_attachment@b",
                                        "link_only_attachment", "rights_blocked"}));
    // One byte over the size that passes in the shared context.
    AnyJSON::Object ctx = checksContext();
    (*ctx["attachments"].asObject())["a"] =
        AnyJSON(checksJson(R"({"id":"a","mime":"image/jpeg","bytes":15728641})"));
    AnyJSON::Object c = passing();
    c["attachments"] = AnyJSON::Array{"a"};
    EXPECT_EQ(codes(AtlasChecks::run(c, ctx)), std::vector<std::string>{"attachment_too_large@a"});
    // The same id eleven times: the count rule sees eleven entries, but the size finding for the
    // file is reported once.
    AnyJSON::Array eleven;
    for (int i = 0; i < 11; ++i) {
        eleven.emplace_back("a");
    }
    c["attachments"] = eleven;
    EXPECT_EQ(codes(AtlasChecks::run(c, ctx)),
              (std::vector<std::string>{"attachment_too_large@a", "attachment_too_many"}));
}

TEST(AtlasChecks, MeasuredValues) {
    // Wraps one entry in the array, which is why the refs below are the index 0.
    auto value = [](const std::string& n) { return codesWith(R"({"numeric":[)" + n + "]}"); };
    // Against the accepted 30 m, 31.5 (5 % off) passes and 31.6 contradicts. Against the known
    // maximum of 40 m, 44.01 is just past 10 % over and is reported, while 120 ft is 36.58 m and
    // passes. At 400.01 the range finding stands alone, without the one for the known maximum. A
    // baseSeq of 4 is stale although currentSeq is 4, because the accepted entry has seq 5.
    const struct {
        const char* name;
        // A connection takes a null unit and a section id as its value; s3 both differs from the
        // accepted s2 and is unknown to the cave. Entries on s2 need no baseSeq because nothing is
        // accepted for it. The id r1 is a route, so it does not count as a section here.
        std::string numeric;
        std::vector<std::string> found;
    } cases[] = {
        {"close to accepted",
         R"({"sectionId":"s1","field":"depthM","value":31.5,"unit":"m","method":"survey","baseSeq":5})",
         {}},
        {"contradicts accepted",
         R"({"sectionId":"s1","field":"depthM","value":31.6,"unit":"m","method":"survey","baseSeq":5})",
         {"contradicts_accepted@0"}},
        {"feet",
         R"({"sectionId":"s2","field":"depthM","value":120,"unit":"ft","method":"survey"})",
         {}},
        {"deeper than known",
         R"({"sectionId":"s2","field":"depthM","value":44.01,"unit":"m","method":"survey"})",
         {"depth_exceeds_known@0"}},
        {"depth limit",
         R"({"sectionId":"s2","field":"lengthM","value":400,"unit":"m","method":"survey"})",
         {}},
        {"too deep",
         R"({"sectionId":"s2","field":"depthM","value":400.01,"unit":"m","method":"survey"})",
         {"value_out_of_range@0"}},
        {"negative length",
         R"({"sectionId":"s2","field":"lengthM","value":-1,"unit":"m","method":"survey"})",
         {"value_out_of_range@0"}},
        {"kilometres",
         R"({"sectionId":"s2","field":"depthM","value":1,"unit":"km","method":"survey"})",
         {"unit_invalid@0"}},
        {"other field",
         R"({"sectionId":"s2","field":"widthM","value":1,"unit":"m","method":"survey"})",
         {"unit_invalid@0"}},
        {"connection with unit",
         R"({"sectionId":"s1","field":"connectsTo","value":"s2","unit":"m","method":"survey","baseSeq":1})",
         {"unit_invalid@0"}},
        {"unknown connection",
         R"({"sectionId":"s1","field":"connectsTo","value":"s3","unit":null,"method":"survey","baseSeq":1})",
         {"contradicts_accepted@0", "unknown_connection@0"}},
        {"gauge",
         R"({"sectionId":"s2","field":"depthM","value":1,"unit":"m","method":"gauge"})",
         {"numeric_needs_source@0"}},
        {"estimate",
         R"({"sectionId":"s2","field":"depthM","value":1,"unit":"m","method":"estimate"})",
         {"estimate_not_navigation@0", "numeric_needs_source@0"}},
        {"unknown section",
         R"({"sectionId":"r1","field":"depthM","value":1,"unit":"m","method":"survey"})",
         {"target_unknown@0"}},
        {"stale accepted",
         R"({"sectionId":"s1","field":"depthM","value":30,"unit":"m","method":"survey","baseSeq":4})",
         {"stale_base@0"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(value(c.numeric), c.found) << c.name;
    }
}

TEST(AtlasChecks, ValueFunctions) {
    // Folding drops accents, case and the final punctuation, turns the hyphen into a space and
    // closes up double spaces.
    EXPECT_EQ(AtlasChecks::fold("Café  au-LAIT!"), "cafe au lait");
    // Seven bytes, of one, two and four per character, count as 3.
    EXPECT_EQ(AtlasChecks::pyLen("a\xC3\xA9\xF0\x9F\x90\x9F"), 3);
    const AnyJSON t(true), zero(-0.0), half(0.5), list(AnyJSON::Array{}), text("x");
    EXPECT_EQ(AtlasChecks::pyStr(&t), "True");
    // Zero, even negative zero, gives an empty text and not "0", in line with truthy() below.
    EXPECT_EQ(AtlasChecks::pyStr(&zero), "");
    EXPECT_EQ(AtlasChecks::pyStr(&half), "0.5");
    EXPECT_EQ(AtlasChecks::pyStr(nullptr), "");
    EXPECT_FALSE(AtlasChecks::truthy(&zero));
    EXPECT_FALSE(AtlasChecks::truthy(&list));
    EXPECT_TRUE(AtlasChecks::truthy(&text));
    const AnyJSON feet(120), ftUnit("ft"), m("m"), inf(std::numeric_limits<double>::infinity());
    // 120 × 0.3048 = 36.576, rounded to two decimals.
    EXPECT_EQ(AtlasChecks::toMetres(&feet, &ftUnit), 36.58);
    EXPECT_EQ(AtlasChecks::toMetres(&feet, &m), 120);
    // An infinite number or a text gives no value at all, so callers have to test the result.
    EXPECT_FALSE(AtlasChecks::toMetres(&inf, &m));
    EXPECT_FALSE(AtlasChecks::toMetres(&text, &m));
    // The bytes are Arabic-Indic digits, five, five and seven, around an ASCII point.
    EXPECT_EQ(AtlasChecks::digits("\xD9\xA5\xD9\xA5.\xD9\xA7"), 55.7);
    EXPECT_FALSE(AtlasChecks::digits(""));

    const AtlasCheck local{"attachment_type", "block", "local:5"};
    const AtlasCheck remote{"attachment_type", "block", "srv-9"};
    // The ref of a file without a server id is kept out of the message, while a server id is
    // appended in brackets.
    EXPECT_EQ(local.message().find("local"), std::string::npos);
    EXPECT_TRUE(remote.message().ends_with(" (srv-9)"));
    EXPECT_FALSE(local.message().starts_with("CHECK_"));
}

} // namespace

} // namespace ostrakel_tests::atlas_checks_test_cpp
