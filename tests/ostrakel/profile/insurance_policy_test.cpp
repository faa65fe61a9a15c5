// Insurance policies: labels and titles, status thresholds, limits, scan names and strict JSON.
#include "ostrakel/profile/insurance_policy.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/json_errors.hpp"

#include "../../support/scoped_globals.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>

namespace ostrakel_tests::insurance_policy_test_cpp {

namespace {

using namespace ostrakel;
using nlohmann::json;

// Checks an insurance policy as a value that callers fill field by field and then ask for its
// label, title, status and validity. The same value is then taken through JSON in both directions,
// with the date coding passed along to reader and writer. Text expectations are compared in
// English, which a scoped guard sets for the length of a test. Status depends on the moment passed
// in, so thresholds are probed around a fixed date instead of the clock. A policy built in code
// and one read from an empty object start from different providers, and the tests hold both
// starting points apart.
TEST(InsurancePolicy, NewPolicyLabelsAndTitles) {
    tests::ScopedLanguage language("en");
    InsurancePolicy p;
    EXPECT_TRUE(p.isValid());
    EXPECT_FALSE(p.hasFile());
    EXPECT_EQ(p.provider, InsuranceProvider::dan);
    EXPECT_EQ(p.createdAt, p.updatedAt);
    EXPECT_EQ(p.providerLabel(), I18n::text(InsuranceText::dan));
    EXPECT_EQ(p.title(), I18n::text(InsuranceText::dan));
    EXPECT_EQ(p.status(Date::now()), InsuranceStatus::of(InsuranceStatus::Kind::noDates));

    // A custom name has no effect while a listed provider is chosen. It counts once the provider
    // becomes `other`, as the next steps show.
    p.providerName = "Aqua Med";
    EXPECT_EQ(p.providerLabel(), I18n::text(InsuranceText::dan));
    p.provider = InsuranceProvider::other;
    p.plan = "Gold";
    EXPECT_EQ(p.providerLabel(), "Aqua Med");
    // The title is the label, a middle dot with a space on each side, and the plan. Without a plan
    // it is the label alone, as for the new policy above.
    EXPECT_EQ(p.title(), "Aqua Med \u00B7 Gold");
    // With no name to show, `other` falls back to its own translated text, so the label does not
    // become blank.
    p.providerName.clear();
    EXPECT_EQ(p.providerLabel(), I18n::text(InsuranceText::other));
    p.provider = InsuranceProvider::diveassure;
    EXPECT_EQ(p.title(), I18n::text(InsuranceText::diveassure) + " \u00B7 Gold");
}

// Remaining time is rounded up to whole days: 86,401 seconds is one second more than a day and
// reads as 2. Exactly 0 seconds still counts as expiring, and only a negative remainder is
// expired. The upper edge is inclusive too, so 30 days is expiring and one second more is active.
TEST(InsurancePolicy, StatusThresholds) {
    const Date now{700'000'000};
    const auto at = [&](double seconds) {
        InsurancePolicy p;
        p.validFrom = Date{now.secondsSince2001 + 1e7}; // plays no part
        p.validTo = Date{now.secondsSince2001 + seconds};
        return p.status(now);
    };
    EXPECT_EQ(at(-1), InsuranceStatus::of(InsuranceStatus::Kind::expired));
    EXPECT_EQ(at(0), InsuranceStatus::expiring(0));
    EXPECT_EQ(at(1), InsuranceStatus::expiring(1));
    EXPECT_EQ(at(86'400), InsuranceStatus::expiring(1));
    EXPECT_EQ(at(86'401), InsuranceStatus::expiring(2));
    EXPECT_EQ(at(30 * 86'400), InsuranceStatus::expiring(30));
    EXPECT_EQ(at(30 * 86'400 + 1), InsuranceStatus::of(InsuranceStatus::Kind::active));

    tests::ScopedLanguage language("en");
    EXPECT_NE(InsuranceStatus::expiring(12).label().find("12"), std::string::npos);
    for (const auto kind : {InsuranceStatus::Kind::active, InsuranceStatus::Kind::expired,
                            InsuranceStatus::Kind::noDates}) {
        EXPECT_FALSE(InsuranceStatus::of(kind).label().empty());
    }
}

// Every case changes one field of a fresh policy, which is valid by itself, so a wrong verdict
// points at that field. Length limits are inclusive: 60 characters of provider name pass and 61
// fail. The texts are plain ASCII, where bytes and characters are equal in number, so these cases
// do not settle which of the two is counted.
TEST(InsurancePolicy, LimitsAndScanNames) {
    struct Case {
        const char* name;
        std::function<void(InsurancePolicy&)> change;
        bool valid;
    };
    const std::vector<Case> cases{
        {"provider name 60", [](InsurancePolicy& p) { p.providerName = std::string(60, 'p'); },
         true},
        {"provider name 61", [](InsurancePolicy& p) { p.providerName = std::string(61, 'p'); },
         false},
        {"plan 121", [](InsurancePolicy& p) { p.plan = std::string(121, 'p'); }, false},
        {"number 80", [](InsurancePolicy& p) { p.policyNumber = std::string(80, '9'); }, true},
        {"number 81", [](InsurancePolicy& p) { p.policyNumber = std::string(81, '9'); }, false},
        {"holder 121", [](InsurancePolicy& p) { p.holderName = std::string(121, 'h'); }, false},
        {"phone 41", [](InsurancePolicy& p) { p.emergencyPhone = std::string(41, '1'); }, false},
        {"coverage 2000", [](InsurancePolicy& p) { p.coverage = std::string(2000, 'c'); }, true},
        {"coverage 2001", [](InsurancePolicy& p) { p.coverage = std::string(2001, 'c'); }, false},
        {"notes 4001", [](InsurancePolicy& p) { p.notes = std::string(4001, 'n'); }, false},
        {"scan named by id", [](InsurancePolicy& p) { p.fileName = p.id.text() + ".jpg"; }, true},
        {"slash", [](InsurancePolicy& p) { p.fileName = "scans/a.jpg"; }, false},
        {"parent", [](InsurancePolicy& p) { p.fileName = "../a.jpg"; }, false},
        {"two dots inside", [](InsurancePolicy& p) { p.fileName = "a..jpg"; }, false},
        {"hidden", [](InsurancePolicy& p) { p.fileName = ".a.jpg"; }, false},
        {"empty", [](InsurancePolicy& p) { p.fileName = ""; }, false},
        {"backslash", [](InsurancePolicy& p) { p.fileName = "..\\a.jpg"; }, false},
        {"line break", [](InsurancePolicy& p) { p.fileName = "a\n.jpg"; }, false},
        {"original name unchecked",
         [](InsurancePolicy& p) { p.originalFileName = "../My scan.pdf"; }, true},
    };
    for (const auto& c : cases) {
        // A new policy for each case keeps one change from leaking into the next.
        InsurancePolicy p;
        c.change(p);
        EXPECT_EQ(p.isValid(), c.valid) << c.name;
    }
}

// Decoding fills gaps differently from the constructor: a missing provider becomes `other`, not
// `dan`, and missing creation and update dates take the `now` argument.
TEST(InsurancePolicy, ReadsStrictlyWithItsOwnDefaults) {
    const Date now{42};
    const auto empty = insurancePolicyFromJson(json::object(), DateCoding::store, now);
    EXPECT_EQ(empty.provider, InsuranceProvider::other);
    EXPECT_EQ(empty.createdAt, now);
    EXPECT_EQ(empty.updatedAt, now);
    EXPECT_FALSE(empty.validTo || empty.fileName || empty.fileType || empty.fileSize);
    // Without an id in the input each read draws a new one, so reading the same object twice gives
    // two different policies.
    EXPECT_NE(insurancePolicyFromJson(json::object(), DateCoding::store).id, empty.id);
    // An explicit null is treated like a missing key.
    EXPECT_EQ(insurancePolicyFromJson(json{{"provider", nullptr}}, DateCoding::store).provider,
              InsuranceProvider::other);

    // An unknown key is ignored, and 2048.0 is accepted as a file size because it has no
    // fractional part; 1.5 is refused further down.
    const auto read = insurancePolicyFromJson(json{{"id", "0b7e2c1a-4d5f-4e6a-9b8c-7d6e5f4a3b2c"},
                                                   {"provider", "diveassure"},
                                                   {"fileType", "pdf"},
                                                   {"fileSize", 2048.0},
                                                   {"unknown", 1}},
                                              DateCoding::store);
    EXPECT_EQ(read.syncFileID(), "ins-0b7e2c1a-4d5f-4e6a-9b8c-7d6e5f4a3b2c");
    EXPECT_EQ(read.fileType, CertificateFileType::pdf);
    EXPECT_EQ(read.fileSize, 2048);

    // The rest of the input is strict: unlisted provider or file type, malformed id, wrong value
    // type, a date given as text under the store coding, and a root that is not an object must
    // each throw. The size "10" is refused even though its text is a number.
    for (const auto& bad :
         {json{{"provider", "axa"}}, json{{"fileType", "gif"}}, json{{"id", "I1"}}, json{{"id", 5}},
          json{{"plan", 3}}, json{{"validTo", "2025-01-01"}}, json{{"fileSize", 1.5}},
          json{{"fileSize", "10"}}, json{{"fileName", false}}, json::array()}) {
        EXPECT_THROW(insurancePolicyFromJson(bad, DateCoding::store), DecodingError) << bad.dump();
    }
}

TEST(InsurancePolicy, WritesAndReadsBack) {
    InsurancePolicy p;
    const json plain = toJson(p, DateCoding::store);
    // The count is taken before any validity date or scan field is set, so it pins the keys that a
    // bare policy writes.
    EXPECT_EQ(plain.size(), 11u);
    EXPECT_EQ(plain.at("id"), p.id.text());
    EXPECT_EQ(plain.at("provider"), "dan");

    // Whole milliseconds, so that the sync form carries them exactly.
    p.createdAt = Date{100};
    // 200.125 is 200 seconds and 125 milliseconds, and like 2.5 it is exact in binary, so plain
    // equality can be used after the round trip.
    p.updatedAt = Date{200.125};
    p.validFrom = Date{1};
    p.validTo = Date{2.5};
    p.fileName = p.id.text() + ".png";
    p.fileType = CertificateFileType::png;
    p.fileSize = 12345;
    p.originalFileName = "scan.png";
    p.scanRemovedAt = Date{3};
    for (const auto coding : {DateCoding::store, DateCoding::sync}) {
        // Going through `dump` and `parse` makes the values survive being printed as text, not
        // only being moved between objects. Reader and writer must be given the same coding.
        EXPECT_EQ(insurancePolicyFromJson(json::parse(toJson(p, coding).dump()), coding), p);
    }
    // Equality covers the update date, so two policies with the same id but different edits are
    // not equal.
    InsurancePolicy later = p;
    later.updatedAt = Date{p.updatedAt.secondsSince2001 + 1};
    EXPECT_NE(later, p);
    // Equal policies must hash alike, also when one of them was rebuilt from JSON.
    EXPECT_EQ(std::hash<InsurancePolicy>{}(
                  insurancePolicyFromJson(toJson(p, DateCoding::store), DateCoding::store)),
              std::hash<InsurancePolicy>{}(p));
}

} // namespace

} // namespace ostrakel_tests::insurance_policy_test_cpp
