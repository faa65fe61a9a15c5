// What all cards allow in a few lines, and what was read on each card.
#include "ostrakel/cert/cert_summary.hpp"

#include "ostrakel/cert/card_reading.hpp"
#include "ostrakel/text/cert_extra_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::cert_summary_test_cpp {

using namespace ostrakel;
using CertificationRules::cardLine;
using CertificationRules::summary;

namespace {

// The single reading matters as much as the grant: summary gives no line for capabilities without
// readings, whatever depth they carry, so a test that builds its grant by hand would compare with
// an empty list.
CertificationCapabilities granting(CertGrant grant) {
    CertificationCapabilities caps;
    caps.grant = grant;
    CardReading reading;
    reading.levels = {"ow"};
    caps.readings.push_back(reading);
    return caps;
}

} // namespace

TEST(CertSummary, LinesFollowTheGrant) {
    tests::ScopedLanguage en("en");
    CertificationCapabilities none;
    none.grant.depthM = 60;
    EXPECT_TRUE(summary(none).empty()); // no reading grants anything

    // Only the depth is set, so the gas and deco parts of the expected line come from the grant's
    // defaults.
    CertGrant ow;
    ow.depthM = 18;
    EXPECT_EQ(
        summary(granting(ow)),
        (std::vector<std::string>{I18n::text(1500, "18 m", I18n::text(1501), I18n::text(1505))}));

    CertGrant airOnly; // 21 % at 0 m, no helium: no open-circuit line
    EXPECT_TRUE(summary(granting(airOnly)).empty());

    struct Case {
        const char* name;
        DecoAllowance deco;
        std::optional<double> limit;
        std::int64_t gases;
        std::string text;
    };
    // Full deco with 99 gases gives a text without a number, while 2 gases are counted in it. The
    // limit is cut, not rounded: 15.9 minutes must read 15, since 16 would promise more than the
    // card allows.
    const Case cases[] = {
        {"any gases", DecoAllowance::full, std::nullopt, 99, I18n::text(1508)},
        {"two gases", DecoAllowance::full, std::nullopt, 2, I18n::text(1507, 2)},
        {"limit dropped to whole minutes", DecoAllowance::limited, 15.9, 0, I18n::text(1506, 15)},
    };
    for (const auto& c : cases) {
        CertGrant g;
        g.depthM = 45;
        g.o2 = 50;
        g.deco = c.deco;
        g.decoLimitMin = c.limit;
        g.decoGases = c.gases;
        // front() needs a non-empty list. The depth of 45 m set above ensures an open-circuit
        // line, and that line comes first.
        EXPECT_EQ(summary(granting(g)).front(),
                  I18n::text(1500, "45 m", I18n::text(1502, 50), c.text))
            << c.name;
    }

    // A default grant gives no open-circuit line, as the air-only case shows, so the lines below
    // come from the ratings alone.
    auto ccr = granting(CertGrant{});
    const auto rating = [](std::optional<std::string> unit, double depth, HeliumAllowance dil) {
        CcrRating r;
        r.unit = std::move(unit);
        r.maxDepthM = depth;
        r.diluent = dil;
        return r;
    };
    // Ratings for the same unit merge into one line that takes the best of each: 60 m from the
    // second and the normoxic diluent from the first. The rating without a unit keeps its own line
    // at 30 m.
    ccr.ccr = {rating("jj", 40, HeliumAllowance::normoxic), rating("jj", 60, HeliumAllowance::none),
               rating(std::nullopt, 30, HeliumAllowance::none)};
    const auto lines = summary(ccr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], I18n::text(1509, CertificationRules::unitLabel(std::string("jj")),
                                   I18n::text(1511), "60 m"));
    EXPECT_EQ(lines[1], I18n::text(1509, I18n::text(1513), I18n::text(1510), "30 m"));

    // No depth is set, so the cave line comes first. Its parts are joined with a comma, and the
    // wreck rights get a line of their own.
    CertGrant cave;
    cave.vizu = VizuLevel::full;
    cave.vizuStages = 1;
    cave.vizuDpv = true;
    cave.wreck = true;
    cave.wreckPenetration = true;
    const auto caveLines = summary(granting(cave));
    ASSERT_EQ(caveLines.size(), 2u);
    EXPECT_EQ(caveLines[0], I18n::text(1515, I18n::text(1519) + ", " + I18n::text(1522)));
    EXPECT_EQ(caveLines[1], I18n::text(1524, I18n::text(1527)));
}

TEST(CertSummary, CardLines) {
    tests::ScopedLanguage en("en");
    const Date now = Date::fromSecondsSince1970(1'800'000'000);
    // The card is both expired and ignored, which shows that the ignore override is looked at
    // before the expiry date.
    DiverCertification expiredIgnored;
    expiredIgnored.level = "Trimix";
    expiredIgnored.levelOverride = std::string(CertificationRules::ignore);
    expiredIgnored.expirationDate = Date{now.secondsSince2001 - 10};
    EXPECT_EQ(cardLine(expiredIgnored, now), I18n::text(1534));

    DiverCertification expired = expiredIgnored;
    expired.levelOverride.reset();
    EXPECT_EQ(cardLine(expired, now), CertExtraText::text("EXPIRED_LINE"));
    // With false as the last argument expiry no longer decides the line, so the same card gets
    // another text.
    EXPECT_NE(cardLine(expired, now, false), CertExtraText::text("EXPIRED_LINE"));

    DiverCertification unknown;
    unknown.agency = CertificationAgency::padi;
    unknown.level = "Zqx vrb";
    EXPECT_EQ(cardLine(unknown, now), I18n::text(1529, unknown.title()));

    DiverCertification trimix;
    trimix.agency = CertificationAgency::tdi;
    trimix.level = "Trimix";
    // rfind with position 0 tests for a prefix. Only the first 7 bytes of the text are compared,
    // which leaves the part filled in from the reading open.
    EXPECT_EQ(cardLine(trimix, now).rfind(I18n::text(1530, "").substr(0, 7), 0), 0u);
}

} // namespace ostrakel_tests::cert_summary_test_cpp
