// Plan results and their element records: derived flags, status lines and strict JSON forms.
#include "ostrakel/model/plan_result.hpp"

#include "ostrakel/util/json_errors.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>

namespace ostrakel_tests::plan_result_test_cpp {

using namespace ostrakel;

namespace {

// Checks that a plan result and the records inside it derive their flags, survive a trip through
// JSON and refuse damaged data. bottomStep and fullStep supply a sparse and a filled step, and
// sampleResult joins them with gas, warning, profile and tissue records into one valid result. The
// failure tests take a fresh sample, damage one spot and expect a DecodingError on reading or an
// EncodingError on writing. They address the sample by position, so its list order is part of the
// fixture.
constexpr double nanValue = std::numeric_limits<double>::quiet_NaN();

// The later assignments copy pN2 and pHe, so those two must be filled first. clockMin and
// maxAmbient are not set here; later tests overwrite them to force a difference or a failed write.
TissueState surfaceTissues() {
    TissueState state;
    state.pN2.fill(0.7509);
    state.pHe.fill(0.0);
    state.maxCrushN2 = state.pHe;
    state.maxCrushHe = state.pHe;
    state.onsetTension = state.pN2;
    state.regenRadiusN2.fill(0.55);
    state.regenRadiusHe.fill(0.45);
    state.initialGradN2 = state.pHe;
    state.initialGradHe = state.pHe;
    state.allowedGradN2 = state.pHe;
    state.allowedGradHe = state.pHe;
    return state;
}

// Leaves out the trailing arguments, so the optional members stay absent. Only the id varies,
// which lets a test build steps that differ in nothing else.
PlanStep bottomStep(std::int64_t id = 1) {
    return PlanStep(id, StepKind::level, 45, 45, 22.5, 25, 0, "Tx21/35", 1.17, 27.3, 0, false);
}

// Passes the five trailing arguments that bottomStep omits, so a round trip would show any of them
// being lost.
PlanStep fullStep() {
    return PlanStep(4, StepKind::stop, 21, 21, 3, 34.5, 1, "EAN50", 1.55, 11.0, 18, true, 1.0, 1.3,
                    1.2, 3, true);
}

// Tests rely on positions here: steps[2] is fullStep, profile[1] is the point that carries
// tensions, and gfAtSurface needs at least four values.
PlanResult sampleResult() {
    return PlanResult(
        "ZHL-16C GF 30/70",
        {PlanStep(0, StepKind::descent, 0, 45, 2.5, 2.5, 0, "Tx21/35", 1.1, 27, 0, false),
         bottomStep(), fullStep()},
        62.5, 37.5, 30, 21, 0, 45, 24.5, 61.25,
        {GasUsage(0, "Tx21/35", 2400, 100, 100, true),
         GasUsage(1, "EAN50", 700, 63.1, 136.9, true)},
        0, 0, {PlanWarning(WarningSeverity::info, "Bubble check at 21 m")},
        {ProfilePoint(0, 0, 0),
         ProfilePoint(2.5, 45, 0, std::vector<double>(16, 1.2), std::vector<double>(16, 0.8))},
        surfaceTissues(), std::vector<double>(16, 1.05), std::vector<double>(16, 12.5),
        std::nullopt);
}

} // namespace

TEST(StepKind, RawTextsAreExactCaseNames) {
    for (StepKind kind : allStepKinds) {
        EXPECT_EQ(stepKindFromString(toString(kind)), kind);
    }
    // The loop would also pass if both directions shared one wrong spelling, so a literal pins the
    // text itself.
    EXPECT_EQ(stepKindFromString("gasSwitch"), StepKind::gasSwitch);
    // Matching is exact: case and underscores are not folded, and the leading space in " stop" is
    // not trimmed.
    for (const char* text : {"gasswitch", "GasSwitch", "gas_switch", "safety_stop", " stop", ""}) {
        EXPECT_FALSE(stepKindFromString(text)) << text;
    }
    for (const char* text : {"Info", "WARNING", "critical", ""}) {
        EXPECT_FALSE(warningSeverityFromString(text)) << text;
    }
}

TEST(PlanStep, JsonLeavesOutAbsentOptionalsAndRoundTrips) {
    const auto json = toJson(bottomStep());
    // An absent optional leaves no member at all, not a null. contains is used because operator[]
    // on a const nlohmann object requires the key to exist.
    for (const char* member : {"manualSetpoint", "manualSetpointFrom", "vizuLeg"}) {
        EXPECT_FALSE(json.contains(member)) << member;
    }
    EXPECT_EQ(json["kind"], "level");
    // Padding 0 and a false inVizu are written out although they are defaults, because the reader
    // refuses a step without them.
    EXPECT_EQ(json["paddingMin"], 0);
    EXPECT_EQ(json["inVizu"], false);
    EXPECT_EQ(planStepFromJson(nlohmann::json::parse(json.dump())), bottomStep());
    EXPECT_EQ(planStepFromJson(nlohmann::json::parse(toJson(fullStep()).dump())), fullStep());
}

TEST(PlanStep, StrictReadingRefusesMissingAndMistypedMembers) {
    struct Case {
        const char* name;
        const char* member;
        std::optional<nlohmann::json> value; ///< absent: remove the member
    };
    // std::nullopt takes the member out, while nullptr puts a JSON null in it, which the required
    // ceilingM refuses as well.
    const Case cases[] = {
        {"no paddingMin", "paddingMin", std::nullopt},
        {"no inVizu", "inVizu", std::nullopt},
        {"no id", "id", std::nullopt},
        {"no gasName", "gasName", std::nullopt},
        {"null ceiling", "ceilingM", nullptr},
        {"kind in other case", "kind", "GasSwitch"},
        {"kind with underscore", "kind", "safety_stop"},
        {"fractional id", "id", 1.5},
        {"cylinder index as text", "cylinderIndex", "0"},
        {"isLoop as number", "isLoop", 0},
        {"manual setpoint as text", "manualSetpoint", "1.3"},
        {"fractional cave leg", "vizuLeg", 2.5},
    };
    for (const auto& c : cases) {
        auto json = toJson(fullStep());
        if (c.value) {
            json[c.member] = *c.value;
        } else {
            json.erase(c.member);
        }
        EXPECT_THROW(planStepFromJson(json), DecodingError) << c.name;
    }
    // Null in an optional member reads as absent, so the result still equals bottomStep. An id of
    // 1.0 passes where 1.5 is refused above.
    auto json = toJson(bottomStep());
    json["manualSetpoint"] = nullptr;
    json["vizuLeg"] = nullptr;
    json["id"] = 1.0; // an integer written as a whole float still reads
    json["unknown"] = "ignored";
    EXPECT_EQ(planStepFromJson(json), bottomStep());
}

TEST(PlanRecords, OtherElementRecordsRoundTripStrictly) {
    const GasUsage oxygen(GasUsage::rebreatherOxygen, "O2", 180.5, 60.2, 139.8, true);
    EXPECT_EQ(gasUsageFromJson(nlohmann::json::parse(toJson(oxygen).dump())), oxygen);
    auto usage = toJson(oxygen);
    usage.erase("sufficient");
    EXPECT_THROW(gasUsageFromJson(usage), DecodingError);

    const PlanWarning warning(WarningSeverity::danger, "Gas runs out");
    EXPECT_EQ(planWarningFromJson(toJson(warning)), warning);
    EXPECT_THROW(planWarningFromJson(nlohmann::json{{"severity", "Danger"}, {"text", "x"}}),
                 DecodingError);
    EXPECT_THROW(planWarningFromJson(nlohmann::json{{"severity", "danger"}}), DecodingError);

    // Whole JSON integers are accepted for these numbers. Without tension lists pN2 and pHe stay
    // empty and are not written back.
    const auto point =
        profilePointFromJson(nlohmann::json{{"timeMin", 1}, {"depthM", 18}, {"ceilingM", 0}});
    EXPECT_FALSE(point.pN2);
    EXPECT_FALSE(point.pHe);
    EXPECT_FALSE(toJson(point).contains("pN2"));
    // The two lists may differ in length, and one of them may be present but empty.
    const ProfilePoint tissues(1, 18, 0, std::vector<double>{1.1, 1.2}, std::vector<double>{});
    EXPECT_EQ(profilePointFromJson(toJson(tissues)), tissues);
    EXPECT_THROW(profilePointFromJson(nlohmann::json{{"timeMin", 1}, {"depthM", 18}}),
                 DecodingError);
}

// Tension lists are held in place up to sixteen compartments and spill beyond: lists of every
// length a file may hold read back whole and compare, copy and hash by their elements only.
TEST(PlanRecords, TensionListsOfAnyLengthKeepEveryValue) {
    for (const std::size_t length : {0U, 1U, 15U, 16U, 17U, 40U}) {
        SCOPED_TRACE(length);
        std::vector<double> n2(length);
        std::vector<double> he(length);
        for (std::size_t i = 0; i < length; ++i) {
            // Each position gets its own value and the two lists never overlap: at 40 entries n2
            // runs from 0.75 up to 1.14 and he from 0.5 down to 0.11. A dropped, moved or swapped
            // value therefore shows.
            n2[i] = 0.75 + 0.01 * static_cast<double>(i);
            he[i] = 0.5 - 0.01 * static_cast<double>(i);
        }
        const ProfilePoint point(3, 30, 6, n2, he);
        ASSERT_EQ(point.pN2->size(), length);
        EXPECT_EQ(point.pN2->toVector(), n2);
        EXPECT_EQ(point.pHe->toVector(), he);
        const ProfilePoint back = profilePointFromJson(toJson(point));
        EXPECT_EQ(back, point);
        EXPECT_EQ(back.pN2->toVector(), n2);
        EXPECT_EQ(std::hash<ProfilePoint>{}(back), std::hash<ProfilePoint>{}(point));

        // A copy is a list of its own; a change to one element shows in equality and the hash.
        ProfilePoint changed = point;
        if (length > 0) {
            changed.pHe->at(length - 1) += 0.125;
            EXPECT_NE(changed, point);
            EXPECT_NE(std::hash<ProfilePoint>{}(changed), std::hash<ProfilePoint>{}(point));
            // Fails if a copy shared storage with its source, which the spilled lengths 17 and 40
            // put to the test.
            EXPECT_EQ(point.pHe->toVector(), he);
            // The bound is the list's length, not its capacity: with 15 values index 15 throws
            // although sixteen fit in place.
            EXPECT_THROW(changed.pHe->at(length), std::out_of_range);
        }
        // One value more or less is a different list, whatever lies past the end.
        std::vector<double> longer = n2;
        // With 15 values the added 0 takes the last place held in the object, and with 16 it
        // forces a spill.
        longer.push_back(0);
        EXPECT_NE(ProfilePoint(3, 30, 6, longer, he), point);
    }
    // A NaN equals nothing, as in a list of doubles.
    const ProfilePoint unread(1, 18, 0, std::vector<double>{std::nan("")});
    // Compares the object with itself, so an equality that returned early for the same address
    // would fail.
    EXPECT_NE(unread, unread);
}

TEST(PlanRecords, WarningIdentityIsItsTextButEqualityIsWhole) {
    const PlanWarning a(WarningSeverity::info, "Deep stop");
    const PlanWarning b(WarningSeverity::danger, "Deep stop");
    // With equal texts, only the severity can make the pair differ. std::hash does not promise
    // different values for unequal objects in general, so the hash check holds for this pair.
    EXPECT_EQ(a.text, b.text);
    EXPECT_NE(a, b);
    EXPECT_NE(std::hash<PlanWarning>{}(a), std::hash<PlanWarning>{}(b));
}

TEST(PlanResult, DerivedFlagsAndStatus) {
    tests::ScopedLanguage language("en");
    struct Case {
        const char* name;
        std::optional<std::string> error;
        std::vector<GasUsage> usage;
        std::vector<PlanWarning> warnings;
        double stopTimeMin;
        bool reserve;
        bool sufficient;
        bool critical;
        bool deco;
        TextId status;
    };
    const GasUsage enough(0, "Air", 1000, 83, 117, true);
    // The final false marks this cylinder as not sufficient; one such entry beside a good one is
    // enough to lose the reserve.
    const GasUsage short_(1, "EAN50", 1500, 135, 65, false);
    const PlanWarning info(WarningSeverity::warning, "End above limit");
    const PlanWarning danger(WarningSeverity::danger, "ppO2 too high");
    // Reserve and sufficiency are separate answers. In the danger row the usage is fine, so the
    // reserve is true, yet sufficiency is false; with no usage records both are false. A short
    // cylinder without an error or warning leaves the status at clear.
    const Case cases[] = {
        {"error overrides gas and warnings",
         "no gas",
         {enough},
         {info},
         10,
         false,
         false,
         false,
         true,
         PlanStatusText::failed},
        {"no gas use", std::nullopt, {}, {}, 0, false, false, false, false, PlanStatusText::clear},
        {"one warning",
         std::nullopt,
         {enough},
         {info},
         0,
         true,
         true,
         false,
         false,
         PlanStatusText::warnings},
        {"danger",
         std::nullopt,
         {enough},
         {info, danger},
         5,
         true,
         false,
         true,
         true,
         PlanStatusText::critical},
        {"one cylinder short",
         std::nullopt,
         {enough, short_},
         {},
         5,
         false,
         false,
         false,
         true,
         PlanStatusText::clear},
    };
    for (const auto& c : cases) {
        // The fields are replaced after the result is built and the flags must follow them, so
        // they cannot be values fixed at construction.
        auto result = sampleResult();
        result.error = c.error;
        result.gasUsage = c.usage;
        result.warnings = c.warnings;
        result.stopTimeMin = c.stopTimeMin;
        result.decoTimeMin = 12; // deco time alone does not make a deco dive
        EXPECT_EQ(result.hasGasReserve(), c.reserve) << c.name;
        EXPECT_EQ(result.hasSufficientGas(), c.sufficient) << c.name;
        EXPECT_EQ(result.hasCriticalWarnings(), c.critical) << c.name;
        EXPECT_EQ(result.isDecoDive(), c.deco) << c.name;
        EXPECT_EQ(result.statusLabel(), I18n::text(c.status)) << c.name;
    }
    // The set merges equal texts, so a size of 4 means that no two statuses share a label.
    const std::set<std::string> labels = {
        I18n::text(PlanStatusText::failed), I18n::text(PlanStatusText::critical),
        I18n::text(PlanStatusText::clear), I18n::text(PlanStatusText::warnings)};
    EXPECT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels.count(""), 0u);
}

TEST(PlanResult, JsonRoundTripDropsTheUnstoredLists) {
    auto result = sampleResult();
    const auto json = toJson(result);
    EXPECT_EQ(json.size(), 18u); // no "error", "exactSteps" or "segments"
    EXPECT_EQ(planResultFromJson(nlohmann::json::parse(json.dump())), result);

    result.error = "Depth out of range";
    result.exactSteps = {bottomStep(7)};
    result.segments = {bottomStep(8), bottomStep(9)};
    const auto withError = toJson(result);
    EXPECT_EQ(withError["error"], "Depth out of range");
    EXPECT_FALSE(withError.contains("exactSteps"));
    EXPECT_FALSE(withError.contains("segments"));
    const auto reread = planResultFromJson(withError);
    // Only the two unstored lists separate the results: once they are cleared in the source,
    // equality returns, which shows that the error came through.
    EXPECT_NE(reread, result);
    EXPECT_TRUE(reread.exactSteps.empty());
    EXPECT_TRUE(reread.segments.empty());
    result.exactSteps.clear();
    result.segments.clear();
    EXPECT_EQ(reread, result);
}

TEST(PlanResult, StrictReadingNamesTheFailingPath) {
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> damage;
        const char* path;
    };
    // Paths start at the root and count list positions from 0, so steps[2] is the third step. A
    // fault inside a record must be reported with that record's place.
    const Case cases[] = {
        {"missing steps", [](nlohmann::json& j) { j.erase("steps"); }, "PlanResult.steps"},
        {"missing profile", [](nlohmann::json& j) { j.erase("profile"); }, "PlanResult.profile"},
        {"step without inVizu", [](nlohmann::json& j) { j["steps"][2].erase("inVizu"); },
         "PlanResult.steps[2]"},
        {"bad severity", [](nlohmann::json& j) { j["warnings"][0]["severity"] = "Info"; },
         "PlanResult.warnings[0]"},
        {"tissues without clock", [](nlohmann::json& j) { j["tissuesAtEnd"].erase("clockMin"); },
         "PlanResult.tissuesAtEnd"},
        {"fractional no-stop limit", [](nlohmann::json& j) { j["ndlAtBottomMin"] = 7.5; },
         "PlanResult.ndlAtBottomMin"},
        {"error as number", [](nlohmann::json& j) { j["error"] = 3; }, "PlanResult.error"},
        {"text in the load list", [](nlohmann::json& j) { j["gfAtSurface"][3] = "x"; },
         "PlanResult.gfAtSurface[3]"},
        {"gas use as object", [](nlohmann::json& j) { j["gasUsage"] = nlohmann::json::object(); },
         "PlanResult.gasUsage"},
    };
    for (const auto& c : cases) {
        auto json = toJson(sampleResult());
        c.damage(json);
        try {
            planResultFromJson(json);
            ADD_FAILURE() << c.name << " was read";
        } catch (const DecodingError& e) {
            // rfind from position 0 matches only at the start, so the message must begin with the
            // path and may go on with more detail.
            EXPECT_EQ(std::string(e.what()).rfind(c.path, 0), 0u) << c.name << ": " << e.what();
        }
    }
    // A null error reads as no error, and a text in exactSteps is passed over without a type
    // check.
    auto json = toJson(sampleResult());
    json["error"] = nullptr;
    json["exactSteps"] = "ignored";
    EXPECT_EQ(planResultFromJson(json), sampleResult());
}

TEST(PlanResult, NonFiniteNumbersFailTheWrite) {
    struct Case {
        const char* name;
        std::function<void(PlanResult&)> damage;
        const char* path;
    };
    // nlohmann prints a non-finite number as null, which is no longer the number that was stored,
    // so the write has to fail instead. NaN and infinity are covered, in direct members and inside
    // nested records.
    const Case cases[] = {
        {"cns", [](PlanResult& r) { r.cns = nanValue; }, "PlanResult.cns"},
        {"step depth", [](PlanResult& r) { r.steps[1].endDepth = nanValue; },
         "PlanResult.steps[1]"},
        {"profile tension",
         [](PlanResult& r) {
             r.editProfile()[1].pHe->at(2) = std::numeric_limits<double>::infinity();
         },
         "PlanResult.profile[1]"},
        {"tissues", [](PlanResult& r) { r.tissuesAtEnd.maxAmbient = nanValue; },
         "PlanResult.tissuesAtEnd"},
        {"surface gradient", [](PlanResult& r) { r.gfAtSurface[0] = -nanValue; },
         "PlanResult.gfAtSurface[0]"},
        {"gas use", [](PlanResult& r) { r.gasUsage[0].litres = nanValue; },
         "PlanResult.gasUsage[0]"},
    };
    for (const auto& c : cases) {
        auto result = sampleResult();
        c.damage(result);
        try {
            toJson(result);
            ADD_FAILURE() << c.name << " was written";
        } catch (const EncodingError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.path, 0), 0u) << c.name << ": " << e.what();
        }
    }
    // Unstored lists are never written, so they cannot fail the write.
    auto result = sampleResult();
    result.exactSteps = {bottomStep()};
    result.exactSteps[0].ppO2 = nanValue;
    EXPECT_NO_THROW(toJson(result));
}

TEST(PlanResult, EqualityAndHashIncludeEveryField) {
    const auto result = sampleResult();
    const std::hash<PlanResult> hash;
    EXPECT_EQ(hash(result), hash(sampleResult()));
    auto other = result;
    // segments never reaches the JSON but still counts in equality and in the hash.
    other.segments = {bottomStep()};
    EXPECT_NE(other, result);
    EXPECT_NE(hash(other), hash(result));
    // Starts again from the sample, so the next difference comes from clockMin alone, a field
    // nested in the tissues.
    other = result;
    other.tissuesAtEnd.clockMin = 1;
    EXPECT_NE(other, result);
    EXPECT_NE(hash(other), hash(result));
}

} // namespace ostrakel_tests::plan_result_test_cpp
