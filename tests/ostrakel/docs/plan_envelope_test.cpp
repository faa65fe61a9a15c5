// Plan envelopes: reading a plan record out of an envelope or a flat record, and wrapping.
#include "ostrakel/docs/plan_envelope.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::plan_envelope_test_cpp {

using namespace ostrakel;
using Kind = PlanEnvelope::Failure::Kind;

namespace {

// Checks how a plan record is taken out of an envelope and put into one, with the JSON written as
// text. j() parses a text, and envelope() builds the outer object around an inner record that is
// itself JSON text. PlanEnvelope reports a refusal by throwing, so payloadFailure() and
// wrapFailure() turn the exception into an optional Kind that a table row can be compared with.
AnyJSON j(const std::string& text) {
    return AnyJSON::fromJson(nlohmann::json::parse(text));
}

// The tables reuse this record, and its lower-case id matters: envelopes named "ABC-123" show that
// case is ignored, and "abc-124" that a different character is not.
const std::string plan = R"({"id": "abc-123", "cylinders": [], "levels": [], "name": "P"})";

// The arguments are pasted in unescaped. An id written "abc-123\\n" in C++ therefore becomes a
// JSON escape, which the parser turns into a real line break. extra lands after the plan and has
// to bring its own leading comma.
std::string envelope(const std::string& id, const std::string& inner,
                     const std::string& extra = "") {
    return R"({"schema": "trevanor-external-cache-plan/1", "id": ")" + id + R"(", "plan": )" +
           inner + extra + "}";
}

std::optional<Kind> payloadFailure(const AnyJSON& value) {
    try {
        PlanEnvelope::payload(value);
        // An empty result means that nothing was thrown. An exception of another type is not
        // caught here and fails the test.
        return std::nullopt;
    } catch (const PlanEnvelope::Failure& failure) {
        return failure.kind();
    }
}

std::optional<Kind> wrapFailure(const AnyJSON& record, const std::optional<AnyJSON>& original) {
    try {
        PlanEnvelope::wrap(record, original);
        return std::nullopt;
    } catch (const PlanEnvelope::Failure& failure) {
        return failure.kind();
    }
}

} // namespace

// An object without a schema comes back unchanged, even if it has no id or is empty. With a schema
// the inner plan is returned with its own spelling of the id.
TEST(PlanEnvelope, ReadsThePlanOutOfEnvelopesAndFlatRecords) {
    EXPECT_EQ(PlanEnvelope::payload(j(plan)), j(plan));
    EXPECT_EQ(PlanEnvelope::payload(j(R"({"name": "no id"})")), j(R"({"name": "no id"})"));
    EXPECT_EQ(PlanEnvelope::payload(j("{}")), j("{}"));
    EXPECT_EQ(PlanEnvelope::payload(j(envelope("ABC-123", plan))), j(plan));

    struct Case {
        const char* name;
        std::string value;
        Kind kind;
    };
    // 64 characters is the longest id allowed. In the row for a long id, the envelope and the plan
    // both carry the same 65 characters, so the ids agree and the length alone is the reason for
    // invalidID.
    const std::string id64(64, 'a');
    const Case cases[] = {
        {"array", "[1]", Kind::invalidRecord},
        {"other schema version",
         R"({"schema": "trevanor-external-cache-plan/2", "id": "abc-123", "plan": )" + plan + "}",
         Kind::unsupportedSchema},
        {"schema not a text", R"({"schema": 1, "plan": )" + plan + "}", Kind::unsupportedSchema},
        {"plan keys beside the plan", envelope("abc-123", plan, R"(, "env": {})"), Kind::ambiguous},
        {"no plan", R"({"schema": "trevanor-external-cache-plan/1", "id": "abc-123"})",
         Kind::invalidRecord},
        {"nested envelope", envelope("abc-123", envelope("abc-123", plan)), Kind::nested},
        {"plan levels not a list",
         envelope("abc-123", R"({"id": "abc-123", "cylinders": [], "levels": {}})"),
         Kind::invalidRecord},
        {"plan without id", envelope("abc-123", R"({"cylinders": [], "levels": []})"),
         Kind::invalidID},
        {"one character differs", envelope("abc-124", plan), Kind::mismatchedID},
        {"envelope id too long",
         envelope(id64 + "a", R"({"id": ")" + id64 + R"(a", "cylinders": [], "levels": []})"),
         Kind::invalidID},
        {"envelope id empty", envelope("", plan), Kind::invalidID},
        {"envelope id with a space", envelope("abc 123", plan), Kind::invalidID},
        {"envelope id with a slash", envelope("../123", plan), Kind::invalidID},
        {"envelope id with a line break", envelope("abc-123\\n", plan), Kind::invalidID},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(payloadFailure(j(c.value)), c.kind) << c.name;
    }
    EXPECT_TRUE(PlanEnvelope::isValidId(id64));
    EXPECT_FALSE(PlanEnvelope::isValidId(id64 + "a"));
    // The two bytes are "é" in UTF-8: a letter outside ASCII is refused even in a short id.
    EXPECT_FALSE(PlanEnvelope::isValidId("ab\xc3\xa9"));
}

// Without an earlier envelope the new one takes its id from the record. With one, its spelling of
// the id and its further keys stay, and just the plan is replaced.
TEST(PlanEnvelope, WrapsAPlanKeepingAnEarlierEnvelope) {
    EXPECT_EQ(PlanEnvelope::wrap(j(plan)), j(envelope("abc-123", plan)));

    // This record has no name, while the plan in the earlier envelope has "P". The expected result
    // has none either, so the old plan is replaced whole and not merged.
    const std::string newer = R"({"id": "abc-123", "cylinders": [1], "levels": []})";
    const AnyJSON earlier = j(envelope("ABC-123", plan, R"(, "cachedBy": "tool")"));
    EXPECT_EQ(PlanEnvelope::wrap(j(newer), earlier),
              j(envelope("ABC-123", newer, R"(, "cachedBy": "tool")")));

    struct Case {
        const char* name;
        std::string record;
        std::optional<std::string> original;
        Kind kind;
    };
    // The row where both the record and the earlier envelope are bad fixes the order of the
    // checks: the id "a b" gives invalidID before the bare text could give invalidRecord.
    const Case cases[] = {
        {"earlier envelope of another plan", plan,
         envelope("xyz", R"({"id": "xyz", "cylinders": [], "levels": []})"), Kind::mismatchedID},
        {"flat record as the earlier envelope", plan, plan, Kind::unsupportedSchema},
        {"a text as the earlier envelope", plan, R"("envelope")", Kind::invalidRecord},
        {"null as the earlier envelope", plan, "null", Kind::invalidRecord},
        {"levels an object", R"({"id": "abc-123", "cylinders": [], "levels": {}})", std::nullopt,
         Kind::invalidRecord},
        {"record problems come first", R"({"id": "a b", "cylinders": [], "levels": []})",
         R"("envelope")", Kind::invalidID},
        {"a record that is an envelope", envelope("abc-123", plan), std::nullopt, Kind::nested},
        {"earlier envelope that is ambiguous", plan, envelope("abc-123", plan, R"(, "levels": [])"),
         Kind::ambiguous},
    };
    for (const auto& c : cases) {
        // std::nullopt means that there is no earlier envelope. The text "null" is something else:
        // it is passed on as a JSON null and refused.
        const std::optional<AnyJSON> original =
            c.original ? std::optional<AnyJSON>(j(*c.original)) : std::nullopt;
        EXPECT_EQ(wrapFailure(j(c.record), original), c.kind) << c.name;
    }
}

} // namespace ostrakel_tests::plan_envelope_test_cpp
