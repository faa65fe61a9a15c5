// Pulled cards and policies: read in the sync form and checked, or skipped.
#include "ostrakel/cert/sync_pulled_document.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::sync_pulled_document_test_cpp {

using namespace ostrakel;

namespace {

// Passes JSON objects to SyncPulledDocument and checks whether a record comes back or the input is
// skipped. The helper below starts from an acceptable card and merges a case's members over it,
// replacing those of the same name, so each refused row differs from a good card in one member.
AnyJSON card(nlohmann::json extra) {
    nlohmann::json j = {
        {"id", "6F9619FF-8B86-D011-B42D-00C04FC964FF"}, {"agency", "tdi"}, {"level", "Trimix"}};
    j.update(extra);
    return AnyJSON::fromJson(j);
}

} // namespace

TEST(SyncPulledDocument, CardsReadOrSkipped) {
    struct Case {
        const char* name;
        nlohmann::json extra;
        bool kept;
    };
    // An offset in the date is accepted, fractional seconds are not. One bad member drops the
    // whole card instead of being left out.
    const Case cases[] = {
        {"plain", nlohmann::json::object(), true},
        {"level too long", {{"level", std::string(121, 'a')}}, false},
        {"unknown agency", {{"agency", "bsac"}}, false},
        {"iso date", {{"expirationDate", "2030-01-01T00:00:00+02:00"}}, true},
        {"fractional seconds", {{"expirationDate", "2030-01-01T00:00:00.5Z"}}, false},
        {"no date", {{"expirationDate", "soon"}}, false},
        {"climbing file name", {{"fileName", "../x.jpg"}}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SyncPulledDocument::certification(card(c.extra)).has_value(), c.kept) << c.name;
    }
    const auto iso =
        SyncPulledDocument::certification(card({{"expirationDate", "2030-01-01T00:00:00+02:00"}}));
    // Midnight at +02:00 is 22:00 UTC the day before: 1,893,456,000 − 7,200 = 1,893,448,800.
    EXPECT_EQ(iso->expirationDate, Date::fromSecondsSince1970(1893448800));
    const auto bare = SyncPulledDocument::certification(AnyJSON::fromJson({{"level", "Nitrox"}}));
    ASSERT_TRUE(bare);
    // A card that comes without an id is given a new one at each reading, so two readings differ.
    EXPECT_NE(bare->id, SyncPulledDocument::certification(AnyJSON::fromJson({}))->id);
    EXPECT_FALSE(SyncPulledDocument::certification(AnyJSON::fromJson(nlohmann::json::array())));
}

TEST(SyncPulledDocument, PoliciesReadOrSkipped) {
    EXPECT_TRUE(SyncPulledDocument::insurance(AnyJSON::fromJson({{"plan", "Gold"}})));
    EXPECT_FALSE(SyncPulledDocument::insurance(AnyJSON::fromJson({{"provider", "acme"}})));
    EXPECT_FALSE(SyncPulledDocument::insurance(AnyJSON::fromJson({{"plan", 5}})));
}

TEST(CertificationVerifiers, NoAgencyHasOne) {
    // Walks the enum's own case table, so an agency added there is covered too.
    for (const auto& [agency, raw] : RawEnum<CertificationAgency>::cases) {
        EXPECT_EQ(CertificationVerifiers::verifier(agency), nullptr) << raw;
    }
}

} // namespace ostrakel_tests::sync_pulled_document_test_cpp
