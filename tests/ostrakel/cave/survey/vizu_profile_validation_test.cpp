// Whether a cave profile may be stored or shared: the first problem's message, and station labels.
#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/cave/survey/vizu_profile_graph.hpp"

#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace ostrakel_tests::vizu_profile_validation_test_cpp {

using namespace ostrakel;
using ostrakel::tests::ScopedLanguage;

namespace {

// Pins which message validationError gives for a faulty profile, and how stations are labelled.
// The main table starts each case from the same small valid profile, applies one change and
// expects either no error or one exact message. Some cases break two rules at once to fix the
// order of the checks: version, then size, then the other profile fields, and stations before
// legs. Messages depend on the current language and units, so expected texts are built only when a
// case runs.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Two stations and one leg are the least a profile may have; taking away either gives the size
// error. The cases rely on this shape when they change stations[1] and legs[0].
VizuProfile valid() {
    VizuProfile p;
    p.stations = {VizuStation{.id = "0", .entrance = true}, VizuStation{.id = "1", .depthM = 10}};
    p.legs = {VizuLeg{.from = "0", .to = "1", .lengthM = 10}};
    return p;
}

// n counts pieces, not bytes. With "é" as the piece, 120 of them take 240 bytes in UTF-8 and are
// still accepted as a name, so the limit of 120 is on characters.
std::string many(std::size_t n, std::string_view piece = "a") {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += piece;
    }
    return out;
}

// Functions rather than constants, so the text is looked up after the test has set its language.
std::string errProfile() {
    return I18n::text(VizuProfileText::errProfile);
}
std::string errSize() {
    // The refusal names the limit itself.
    return I18n::text(VizuProfileText::errSize, std::int64_t{50'000});
}
std::string errStation(const std::string& id) {
    return I18n::text(VizuProfileText::errStation, id);
}
// The limits are spelled out as they read in metric units, with a narrow no-break space between
// the thousands.
std::string errLeg(const std::string& a, const std::string& b) {
    return I18n::text(VizuProfileText::errLegRange, a, b, "0 m", "10\u202F000 m");
}
std::string errLicence() {
    return I18n::text(VizuProfileText::errLicence);
}

TEST(VizuProfileValidation, EachCheckAndItsMessage) {
    ScopedLanguage en("en");
    struct Case {
        const char* name;
        std::function<void(VizuProfile&)> change;
        // A function, so that it runs under the language guard. Rows with nullptr leave it empty,
        // which the loop reads as "no error expected".
        std::function<std::string()> message; // empty: valid
    };
    // Limits are tested in pairs, the last accepted value and one just beyond it: a depth of 400
    // passes and 400.01 does not. A depth of -0.0 passes because it compares equal to 0, while
    // -0.1 is refused.
    const Case cases[] = {
        {"two stations and a leg", [](VizuProfile&) {}, nullptr},
        {"version 0 before size",
         [](VizuProfile& p) {
             // The profile is also left with one station, which alone would give errSize. Getting
             // errProfile shows that the version is checked first.
             p.version = 0;
             p.stations.pop_back();
         },
         errProfile},
        {"one station", [](VizuProfile& p) { p.stations.pop_back(); }, errSize},
        {"no leg", [](VizuProfile& p) { p.legs.clear(); }, errSize},
        {"one station over the limit before a long name",
         [](VizuProfile& p) {
             p.name = many(200);
             // Stations "0" and "1" exist already, so counting from 2 up to and including
             // maxStations ends with one too many. The long name set above must not be reported
             // first.
             for (std::size_t i = 2; i <= VizuProfiles::maxStations; ++i) {
                 p.stations.push_back(VizuStation{.id = std::to_string(i)});
             }
         },
         errSize},
        {"stations and legs at the limits",
         [](VizuProfile& p) {
             // Stops one short of the loop in the case above, which makes exactly maxStations.
             for (std::size_t i = 2; i < VizuProfiles::maxStations; ++i) {
                 p.stations.push_back(VizuStation{.id = std::to_string(i)});
             }
             // Every leg here joins the same two stations, so this also shows that repeated legs
             // are accepted.
             p.legs.assign(VizuProfiles::maxLegs, VizuLeg{.from = "0", .to = "1", .lengthM = 1});
         },
         nullptr},
        {"one leg over the limit",
         [](VizuProfile& p) {
             p.legs.assign(VizuProfiles::maxLegs + 1,
                           VizuLeg{.from = "0", .to = "1", .lengthM = 1});
         },
         errSize},
        {"name of 120", [](VizuProfile& p) { p.name = many(120, "é"); }, nullptr},
        {"name of 121", [](VizuProfile& p) { p.name = many(121); }, errProfile},
        {"licence of 81 on a private profile", [](VizuProfile& p) { p.licence = many(81); },
         errProfile},
        {"notes of 2001", [](VizuProfile& p) { p.notes = many(2001); }, errProfile},
        {"latitude without longitude", [](VizuProfile& p) { p.latitude = 45; }, errProfile},
        {"longitude without latitude", [](VizuProfile& p) { p.longitude = 45; }, errProfile},
        {"corner position",
         [](VizuProfile& p) {
             // Both ends of the coordinate ranges are included.
             p.latitude = -90;
             p.longitude = 180;
         },
         nullptr},
        {"longitude 180.0001",
         [](VizuProfile& p) {
             p.latitude = 0;
             p.longitude = 180.0001;
         },
         errProfile},
        {"NaN latitude",
         [](VizuProfile& p) {
             // NaN makes every ordered comparison false, so a check that only asks whether a value
             // is below the minimum or above the maximum would let it pass.
             p.latitude = nan;
             p.longitude = 0;
         },
         errProfile},
        {"station id of 65",
         [](VizuProfile& p) {
             // The leg is renamed along with the station so that it still leads somewhere and the
             // id stays the only fault. The message shows the id cut to 64 characters.
             p.stations[1].id = many(65);
             p.legs[0].to = many(65);
         },
         [] { return errStation(many(64)); }},
        {"repeated station id",
         [](VizuProfile& p) { p.stations.push_back(VizuStation{.id = "1"}); },
         [] { return errStation("1"); }},
        {"empty station id", [](VizuProfile& p) { p.stations.push_back(VizuStation{.id = ""}); },
         [] { return errStation(""); }},
        {"depth -0", [](VizuProfile& p) { p.stations[1].depthM = -0.0; }, nullptr},
        {"depth -0.1", [](VizuProfile& p) { p.stations[1].depthM = -0.1; },
         [] { return errStation("1"); }},
        {"depth NaN", [](VizuProfile& p) { p.stations[1].depthM = nan; },
         [] { return errStation("1"); }},
        {"depth 400", [](VizuProfile& p) { p.stations[1].depthM = 400; }, nullptr},
        {"depth 400.01", [](VizuProfile& p) { p.stations[1].depthM = 400.01; },
         [] { return errStation("1"); }},
        {"z of -10000", [](VizuProfile& p) { p.stations[1].z = -10000; }, nullptr},
        {"x beyond a million", [](VizuProfile& p) { p.stations[1].x = 1e6 + 1; },
         [] { return errStation("1"); }},
        {"distance beyond 100 km", [](VizuProfile& p) { p.stations[1].distanceM = 100001; },
         [] { return errStation("1"); }},
        {"station name of 41", [](VizuProfile& p) { p.stations[1].name = many(41); },
         [] { return errStation("1"); }},
        {"12 features",
         [](VizuProfile& p) {
             // Twelve features are the most a station may carry.
             p.stations[1].features.assign(12, VizuFeature{.kind = VizuFeatureKind::cookie});
         },
         nullptr},
        {"13 features",
         [](VizuProfile& p) {
             p.stations[1].features.assign(13, VizuFeature{.kind = VizuFeatureKind::cookie});
         },
         [] { return errStation("1"); }},
        {"feature depth 401 on a leg",
         [](VizuProfile& p) {
             // The leg's length is fine, but a fault in one of its features is reported with the
             // leg's own message, naming both ends.
             p.legs[0].features = {VizuFeature{.kind = VizuFeatureKind::sump, .depthM = 401}};
         },
         [] { return errLeg("0", "1"); }},
        {"leg to itself",
         [](VizuProfile& p) { p.legs.push_back(VizuLeg{.from = "1", .to = "1", .lengthM = 1}); },
         [] { return errLeg("1", "1"); }},
        {"leg to an unknown station",
         [](VizuProfile& p) { p.legs.push_back(VizuLeg{.from = "1", .to = "9", .lengthM = 1}); },
         [] { return errLeg("1", "9"); }},
        {"leg of 10000", [](VizuProfile& p) { p.legs[0].lengthM = 10000; }, nullptr},
        {"leg of 10000.5", [](VizuProfile& p) { p.legs[0].lengthM = 10000.5; },
         [] { return errLeg("0", "1"); }},
        {"NaN leg", [](VizuProfile& p) { p.legs[0].lengthM = nan; },
         [] { return errLeg("0", "1"); }},
        {"bad station reported before bad leg",
         [](VizuProfile& p) {
             // Both the leg and the station are wrong, and the station has to be named.
             p.legs[0].lengthM = -1;
             p.stations[1].depthM = -1;
         },
         [] { return errStation("1"); }},
        {"photo provenance errRel 1",
         [](VizuProfile& p) { p.provenance = VizuProvenance{.errRel = 1}; }, nullptr},
        {"photo provenance errRel 1.2",
         [](VizuProfile& p) { p.provenance = VizuProvenance{.errRel = 1.2}; }, errProfile},
        {"other provenance kind",
         [](VizuProfile& p) { p.provenance = VizuProvenance{.kind = "lidar"}; }, errProfile},
        {"shared with blank licence",
         [](VizuProfile& p) {
             p.visibility = VizuVisibility::shared;
             p.licenceConfirmed = true;
             // Confirming the licence is not enough if it holds only spaces.
             p.licence = "   ";
         },
         errLicence},
        {"shared with a line break as licence",
         [](VizuProfile& p) {
             p.visibility = VizuVisibility::shared;
             p.licenceConfirmed = true;
             // A line break does not count as blank here, unlike the spaces above, so the profile
             // passes.
             p.licence = "\n";
         },
         nullptr},
        {"shared unconfirmed",
         [](VizuProfile& p) {
             p.visibility = VizuVisibility::shared;
             // The licence is filled in but licenceConfirmed is left unset, and a shared profile
             // needs both.
             p.licence = "CC0-1.0";
         },
         errLicence},
    };
    for (const auto& c : cases) {
        // A fresh copy for each row, so no change leaks into the next one.
        auto p = valid();
        c.change(p);
        const auto error = p.validationError();
        if (c.message) {
            EXPECT_EQ(error, c.message()) << c.name;
        } else {
            // Prints the unexpected message when a row that should be valid is refused.
            EXPECT_FALSE(error) << c.name << ": " << error.value_or("");
        }
    }
}

TEST(VizuProfileValidation, MessagesHaveTextInEveryLanguage) {
    for (const auto& language : I18n::languages) {
        ScopedLanguage scoped(language.code);
        auto p = valid();
        // Station "1" is made faulty so that its id has to show up in the message. A translation
        // that lost the place for the id would fail below.
        p.stations[1].depthM = -1;
        const auto message = p.validationError();
        ASSERT_TRUE(message);
        EXPECT_NE(message->find('1'), std::string::npos) << language.code;
    }
}

TEST(VizuProfileValidation, ALegsLengthLimitReadsInTheUnitsOfTheMoment) {
    auto p = valid();
    p.legs[0].lengthM = 10000.5;
    ScopedLanguage en("en");
    // Set before validationError runs, because the limits are worded during that call. 10,000 m is
    // about 32,808 ft.
    ostrakel::tests::ScopedUnits imperial(UnitSystem::imperial);
    const auto error = p.validationError();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("be 0 ft to 32\u202F808 ft long"), std::string::npos) << *error;
    // No metric figure may be left beside the imperial ones.
    EXPECT_EQ(error->find(" m "), std::string::npos) << *error;
}

TEST(VizuProfileValidation, StationLabels) {
    ScopedLanguage en("en");
    // Looked up after the guard so that it is in the same language as the labels.
    const std::string entry = I18n::text(VizuText::entry);
    struct Case {
        VizuStation station;
        std::string label;
    };
    // The first rule that fits wins: a name that isn't blank, kept with its spaces; the entry text
    // for an entrance; "T" before an id made of the digits 0 to 9; a short id such as "12a" as it
    // is; nothing for "jump-3". Arabic-Indic digits get no "T". An ideographic space and a tab
    // count as blank, a line break does not.
    const Case cases[] = {
        {VizuStation{.id = "12", .name = " Hall "}, " Hall "},
        {VizuStation{.id = "12", .entrance = true}, entry},
        {VizuStation{.id = "x", .name = "  ", .entrance = true}, entry},
        {VizuStation{.id = "12"}, "T12"},
        {VizuStation{.id = "12a"}, "12a"},
        {VizuStation{.id = "jump-3"}, ""},
        {VizuStation{.id = "\u0661\u0662"}, "\u0661\u0662"},
        {VizuStation{.id = "7", .name = "\u3000\t"}, "T7"},
        {VizuStation{.id = "7", .name = "\n"}, "\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.station.label(), c.label) << c.station.id;
    }
}

} // namespace

} // namespace ostrakel_tests::vizu_profile_validation_test_cpp
