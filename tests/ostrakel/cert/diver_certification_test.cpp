// Reading stored cards, their titles and whether they count.
#include "ostrakel/cert/diver_certification.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "tests/support/scoped_globals.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace ostrakel_tests::diver_certification_test_cpp {

using namespace ostrakel;
using nlohmann::json;

namespace {

// Decoding takes this moment as an argument and uses it for missing dates, so the results don't
// depend on the real clock.
const Date now = Date::fromSecondsSince1970(1'800'000'000);

} // namespace

TEST(DiverCertification, DecodeDefaultsAndRefusals) {
    // An empty object is a valid card: the agency falls back to PADI, and both createdAt and
    // updatedAt take the moment passed in.
    const DiverCertification empty =
        diverCertificationFromJson(json::object(), DateCoding::store, now);
    EXPECT_EQ(empty.agency, CertificationAgency::padi);
    EXPECT_TRUE(empty.level.empty());
    EXPECT_EQ(empty.createdAt, now);
    EXPECT_EQ(empty.updatedAt, now);
    EXPECT_FALSE(empty.expiredAccepted);

    // An explicit null counts as an absent key and doesn't make the card unreadable.
    const auto nulls = diverCertificationFromJson(
        json{{"agency", nullptr}, {"expiredAccepted", nullptr}}, DateCoding::store, now);
    EXPECT_EQ(nulls.agency, CertificationAgency::padi);
    EXPECT_FALSE(nulls.expiredAccepted);

    // In the store coding a date is a plain number that goes straight into Date, so 10.0 reads
    // back as Date{10.0}. The unknown key is skipped, which keeps cards with additional keys
    // readable.
    const auto full = diverCertificationFromJson(
        json{{"id", "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
             {"agency", "tdi"},
             {"level", "Trimix"},
             {"expirationDate", 10.0},
             {"levelOverride", "trimix"},
             {"expiredAccepted", true},
             {"verification", {{"verifiedAt", 5.0}, {"verifiedBy", "agency"}}},
             {"unknownKey", 1}},
        DateCoding::store, now);
    EXPECT_EQ(full.agency, CertificationAgency::tdi);
    EXPECT_EQ(full.id.lowercaseText(), "6f9619ff-8b86-d011-b42d-00c04fc964ff");
    EXPECT_EQ(full.expirationDate, Date{10.0});
    EXPECT_EQ(full.levelOverride, "trimix");
    EXPECT_EQ(full.expiredAccepted, true);
    // ASSERT ends the test here if the verification is absent, so the next line never reads an
    // empty optional.
    ASSERT_TRUE(full.verification);
    EXPECT_EQ(full.verification->verifiedBy, "agency");

    // Each entry has one fault, so each refusal stands for itself. A verification may be left out,
    // but once present it needs verifiedAt. Wrong types and unlisted agencies or file types throw
    // instead of falling back to a default.
    const json refused[] = {
        json::array(),
        json{{"agency", "gue"}},
        json{{"fileType", "gif"}},
        json{{"verification", {{"verifiedBy", "x"}}}},
        json{{"level", 3}},
        json{{"expiredAccepted", "yes"}},
        json{{"id", "not-a-uuid"}},
    };
    for (const json& j : refused) {
        EXPECT_THROW(diverCertificationFromJson(j, DateCoding::store, now), DecodingError)
            << j.dump();
    }
}

TEST(DiverCertification, EncodeLeavesAbsentKeysOutAndReadsBack) {
    DiverCertification seeded;
    seeded.agency = CertificationAgency::other;
    seeded.level = "Nitrox";
    seeded.levelOverride = "nitrox";
    seeded.notes = "Stated at first run";
    seeded.createdAt = now;
    seeded.updatedAt = now;
    const auto plain = toJson(seeded, DateCoding::store);
    for (const char* key : {"id", "agency", "agencyName", "level", "number", "instructor",
                            "diveCenter", "notes", "createdAt", "updatedAt", "levelOverride"}) {
        EXPECT_TRUE(plain.contains(key)) << key;
    }
    // The loop proves that the eleven keys are there, and the size proves that there are no
    // others. Empty text such as agencyName is still written; only absent optionals are left out.
    EXPECT_EQ(plain.size(), 11U) << plain.dump();
    EXPECT_EQ(plain["agencyName"], "");
    EXPECT_EQ(diverCertificationFromJson(plain, DateCoding::store, now), seeded);

    // Fills the nine optional fields that seeded leaves empty, which brings the 11 keys to the 20
    // expected below.
    auto full = seeded;
    full.issueDate = Date{100.5};
    full.expirationDate = Date{900.0};
    full.fileName = "card.jpg";
    full.fileType = CertificateFileType::jpg;
    full.fileSize = 4096;
    full.originalFileName = "IMG 1.JPG";
    full.verification = CertificationVerification{Date{50.0}, "agency", "R-7"};
    full.scanRemovedAt = Date{60.0};
    full.expiredAccepted = true;
    for (const auto coding : {DateCoding::store, DateCoding::sync}) {
        const auto written = toJson(full, coding);
        EXPECT_EQ(written.size(), 20U);
        // Searching the whole text also finds a null inside the nested verification. It works
        // because no value in this card contains that word.
        EXPECT_EQ(written.dump().find("null"), std::string::npos);
        // Reading has to use the coding the card was written with. The half second in issueDate
        // must survive both of them.
        EXPECT_EQ(diverCertificationFromJson(written, coding, now), full);
    }
    full.verification->reference.reset();
    // The rule for absent keys holds inside the nested object too.
    EXPECT_FALSE(toJson(full, DateCoding::store)["verification"].contains("reference"));
}

TEST(DiverCertification, Title) {
    tests::ScopedLanguage en("en");
    struct Case {
        CertificationAgency agency;
        const char* name;
        const char* level;
        std::string title;
    };
    // The typed agency name is used only for the agency other, with a catalogue text when it is
    // empty. An empty level drops the separator as well, but three spaces count as a level because
    // nothing is trimmed.
    const Case cases[] = {
        {CertificationAgency::other, "Club", "Diver", "Club \u00b7 Diver"},
        {CertificationAgency::other, "", "Diver", I18n::text(618) + " \u00b7 Diver"},
        {CertificationAgency::padi, "Ignored", "Diver", "PADI \u00b7 Diver"},
        {CertificationAgency::ssi, "", "", "SSI"},
        {CertificationAgency::ssi, "", "   ", "SSI \u00b7    "},
    };
    for (const Case& c : cases) {
        DiverCertification card;
        card.agency = c.agency;
        card.agencyName = c.name;
        card.level = c.level;
        EXPECT_EQ(card.title(), c.title) << c.title;
    }
}

TEST(DiverCertification, CountsAt) {
    struct Case {
        const char* name;
        std::optional<double> expiresAfterNow;
        std::optional<bool> accepted;
        bool switchOn;
        bool counts;
    };
    // A card counts up to and including its moment of expiry: an offset of 0 still counts, -1
    // second doesn't. An acceptance of false acts like none at all, and with the switch off an
    // expired card counts without acceptance.
    const Case cases[] = {
        {"no expiry", std::nullopt, std::nullopt, true, true},
        {"expires now", 0.0, std::nullopt, true, true},
        {"expired", -1.0, std::nullopt, true, false},
        {"expired, accepted", -1.0, true, true, true},
        {"expired, refused acceptance", -1.0, false, true, false},
        {"expired, switch off", -1.0, std::nullopt, false, true},
    };
    for (const Case& c : cases) {
        DiverCertification card;
        // This tests whether an offset is given, not its value, so the offset 0.0 still sets an
        // expiry date.
        if (c.expiresAfterNow) {
            card.expirationDate = Date{now.secondsSince2001 + *c.expiresAfterNow};
        }
        card.expiredAccepted = c.accepted;
        EXPECT_EQ(card.countsAt(now, c.switchOn), c.counts) << c.name;
        // isExpired looks at the date alone. An accepted card counts and is expired at the same
        // time, so neither answer can stand in for the other.
        EXPECT_EQ(card.isExpired(now), c.expiresAfterNow && *c.expiresAfterNow < 0) << c.name;
    }
}

} // namespace ostrakel_tests::diver_certification_test_cpp
