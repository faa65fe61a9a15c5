// Golden schedules: the planner's whole output for a fixed set of dives, pinned bit for bit.
//
// Every number is written with the shortest text that reads back as the same double, so two
// renderings are equal exactly when every value is bit-identical. Profile samples carry their
// time, depth and ceiling in full and a digest of their 32 tissue tensions.
//
// To rewrite the fixtures after an intended change of the planner's output, run this suite with
// TREVANOR_GOLDEN_REGENERATE=1 and review the diff of tests/data/planner_golden. A change meant to
// be faster only must never need that.
#include "ostrakel/deco/planner.hpp"

#include "ostrakel/deco/lost_gas.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/deco/planning_variants.hpp"
#include "ostrakel/deco/repetitive.hpp"
#include "ostrakel/deco/repetitive_internal.hpp"
#include "ostrakel/model/scr_settings.hpp"
#include "planner_test_support.hpp"
#include "tests/support/checkout_paths.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace ostrakel_tests::planner_golden_test_cpp {

using namespace planner_test;

namespace {

// The fixture for a case is this directory plus the case name and ".txt", so `gf_air40` reads
// planner_golden/gf_air40.txt. The test data directory is a macro that the build must define.
const std::string fixtureDir = std::string(TREVANOR_TEST_DATA_DIR) + "/planner_golden";

// Switches the suite from comparing to rewriting. Exactly "1" turns it on; an unset or empty
// variable, "0" or "true" leaves it comparing. The null test has to come first, because building a
// std::string from a null pointer is undefined.
bool regenerating() {
    const char* flag = std::getenv("TREVANOR_GOLDEN_REGENERATE");
    return flag && std::string(flag) == "1";
}

/// The shortest decimal text that reads back as exactly `value`.
std::string num(double value) {
    // The shortest form of a double needs at most 24 characters, so 64 leaves ample room.
    // `to_chars` ignores the locale and writes no terminating zero, which is why the string is
    // built from the range up to `end`. 60.0 gives "60" and 0.1 gives "0.1".
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

// An absent value is written as "-", which no number produces, so it stays distinct from a present
// zero, written "0".
std::string opt(const std::optional<double>& value) {
    return value ? num(*value) : "-";
}

/// FNV-1a over the bit patterns: equal exactly when every tension is bit-identical.
std::string digest(const std::optional<ostrakel::TensionList>& values) {
    // A missing list must not look like a hash, so it gets the same "-" as a missing number.
    if (!values) {
        return "-";
    }
    // The standard 64-bit FNV offset basis; the multiplier below is the matching prime. The
    // unsigned product wraps modulo 2^64, which is well defined and part of the algorithm.
    // Changing either constant changes every digest in the fixtures.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const double value : *values) {
        auto bits = std::bit_cast<std::uint64_t>(value);
        for (int i = 0; i < 8; ++i) {
            // Takes the lowest byte of the integer first, so the digest doesn't depend on the byte
            // order of the machine. The xor comes before the multiplication; that order is what
            // makes it FNV-1a rather than FNV-1.
            hash ^= bits & 0xffU;
            hash *= 1099511628211ULL;
            bits >>= 8;
        }
    }
    char buffer[17];
    const auto [end, error] = std::to_chars(buffer, buffer + 16, hash, 16);
    // Pads on the left to a fixed 16 digits, since `to_chars` drops leading zeros: a hash of 0xabc
    // becomes thirteen zeros followed by "abc". A 64-bit value never needs more than 16 hex
    // digits, so the conversion always fits.
    return std::string(16 - static_cast<std::size_t>(end - buffer), '0') + std::string(buffer, end);
}

// Collects the rendering of one case in memory. Doubles have to go through `num` before they reach
// `line`: the stream's own formatting keeps six significant digits, so 12.3456789 would come out
// as 12.3457 and small changes would go unnoticed.
class Writer {
public:
    // Writes the parts from left to right with one space between them, then a newline; the comma
    // fold guarantees the order, and `first` suppresses the space before the first part.
    // `line("a", 1, "b")` gives "a 1 b". A first part of " " therefore indents the rest by two
    // spaces.
    template <typename... Parts> void line(const Parts&... parts) {
        bool first = true;
        ((out_ << (first ? "" : " ") << parts, first = false), ...);
        out_ << '\n';
    }
    // Writes a whole list on one line after its name, formatting each value through `num`. An
    // empty list leaves just the name.
    void numbers(const std::string& name, const auto& values) {
        out_ << name;
        for (const double value : values) {
            out_ << ' ' << num(value);
        }
        out_ << '\n';
    }
    std::string text() const { return out_.str(); }

private:
    std::ostringstream out_;
};

// The heading carries the number of steps, so an added or dropped step already shows there, ahead
// of the rows that shift because of it.
void writeSteps(Writer& w, const std::string& name, const std::vector<PlanStep>& steps) {
    w.line(name, steps.size());
    for (const PlanStep& s : steps) {
        // The columns are told apart by position alone, so adding, removing or reordering one
        // alters every fixture that contains steps. Flags are written as 1 or 0, absent optionals
        // as "-", and the gas name is quoted so that a space inside it can't be taken for a column
        // break.
        w.line(" ", s.id, toString(s.kind), num(s.startDepth), num(s.endDepth), num(s.durationMin),
               num(s.runtimeMin), s.cylinderIndex, "\"" + s.gasName + "\"", num(s.ppO2),
               num(s.endM), num(s.ceilingM), s.isLoop ? 1 : 0, num(s.paddingMin),
               opt(s.manualSetpoint), opt(s.manualSetpointFrom),
               s.vizuLeg ? std::to_string(*s.vizuLeg) : "-", s.inVizu ? 1 : 0);
    }
}

// Records the tissue state in full, one line per field and whichever model planned the dive. This
// catches a drift in the internal state even where the schedule itself comes out the same, and the
// field name at the start of the line tells which quantity moved.
void writeTissues(Writer& w, const std::string& name, const TissueState& t) {
    w.numbers(name + ".pN2", t.pN2);
    w.numbers(name + ".pHe", t.pHe);
    w.numbers(name + ".maxCrushN2", t.maxCrushN2);
    w.numbers(name + ".maxCrushHe", t.maxCrushHe);
    w.numbers(name + ".onsetTension", t.onsetTension);
    w.line(name + ".maxAmbient", num(t.maxAmbient));
    w.numbers(name + ".regenRadiusN2", t.regenRadiusN2);
    w.numbers(name + ".regenRadiusHe", t.regenRadiusHe);
    w.numbers(name + ".initialGradN2", t.initialGradN2);
    w.numbers(name + ".initialGradHe", t.initialGradHe);
    w.numbers(name + ".allowedGradN2", t.allowedGradN2);
    w.numbers(name + ".allowedGradHe", t.allowedGradHe);
    w.line(name + ".firstCeilingPressure", num(t.firstCeilingPressure));
    w.line(name + ".maxBottomCeilingPressure", num(t.maxBottomCeilingPressure));
    w.line(name + ".clockMin", num(t.clockMin));
}

// Renders everything compared about one plan. `name` starts the summary lines and headings, which
// keeps several results apart within one fixture, as with "plan" and "bailout". A plan with an
// error is still written in full, with the error text in place of "-".
void writeResult(Writer& w, const std::string& name, const PlanResult& r) {
    w.line(name, "label", r.modelLabel);
    w.line(name, "error", r.error ? *r.error : "-");
    w.line(name, "runtimeMin", num(r.runtimeMin));
    w.line(name, "decoTimeMin", num(r.decoTimeMin));
    w.line(name, "stopTimeMin", num(r.stopTimeMin));
    w.line(name, "firstStopM", num(r.firstStopM));
    w.line(name, "ndlAtBottomMin", r.ndlAtBottomMin);
    w.line(name, "maxDepthM", num(r.maxDepthM));
    w.line(name, "cns", num(r.cns));
    w.line(name, "otu", num(r.otu));
    w.line(name, "ccrO2Litres", num(r.ccrO2Litres));
    w.line(name, "ccrDiluentLitres", num(r.ccrDiluentLitres));
    // Gases and warnings are written in the order the result holds them, so a mere reordering
    // counts as a change.
    for (const GasUsage& g : r.gasUsage) {
        w.line(name, "gas", g.cylinderIndex, "\"" + g.gasName + "\"", num(g.litres), num(g.barUsed),
               num(g.barRemaining), g.sufficient ? 1 : 0);
    }
    for (const PlanWarning& warning : r.warnings) {
        w.line(name, "warning", toString(warning.severity), warning.text);
    }
    // The three step lists are written separately because each is its own member of the result,
    // and a change may touch just one of them.
    writeSteps(w, name + " steps", r.steps);
    writeSteps(w, name + " exactSteps", r.exactSteps);
    writeSteps(w, name + " segments", r.segments);
    w.line(name, "profile", r.profile().size());
    for (const ProfilePoint& p : r.profile()) {
        w.line(" ", num(p.timeMin), num(p.depthM), num(p.ceilingM), digest(p.pN2), digest(p.pHe));
    }
    writeTissues(w, name + " tissuesAtEnd", r.tissuesAtEnd);
    w.numbers(name + " tissueLoadAtEnd", r.tissueLoadAtEnd);
    w.numbers(name + " gfAtSurface", r.gfAtSurface);
}

// Writes the completeness flag, then the cells with a limit, then the failed ones, so a cell that
// moves from a limit to a failure changes the text in two places.
void writeTable(Writer& w, const std::string& name, const Repetitive::NdlTable& table) {
    w.line(name, "complete", table.complete ? 1 : 0);
    for (const auto& [key, minutes] : table.minutes) {
        w.line(name, key, minutes);
    }
    for (const auto& cell : table.failed) {
        w.line(name, "failed", num(cell.depthM), cell.o2Percent);
    }
}

// The dives.

PlanSettings gf(std::int64_t low, std::int64_t high) {
    // Short form for the case list: `gf(30, 70)` is the low value, then the high one, passed on to
    // `buhlmann`.
    return buhlmann(low, high);
}

// Default settings with nothing but the model replaced, so a change of a default in `PlanSettings`
// reaches these cases too.
PlanSettings vpm(std::int64_t conservatism) {
    PlanSettings settings;
    settings.model = DecoModel::vpmB(conservatism);
    return settings;
}

// Replaces the whole environment of a finished input and hands it back. Taking the input by value
// lets calls be nested, as in `at(trimix60(...), 2200, WaterType::fresh)`.
PlanInput at(PlanInput input, double altitudeM, WaterType water) {
    input.env = DiveEnvironment(altitudeM, water);
    return input;
}

/// 60 m (or `depthM`) for 25 min on Tx18/45 with EAN50 and oxygen.
PlanInput trimix60(PlanSettings settings, double minutes = 25, double depthM = 60) {
    // Mind the parameter order: minutes come before depth here, while `air` and `ccr` take depth
    // first. `trimix60(vpm(2), 120)` is 120 minutes at 60 m, not a dive to 120 m.
    return plan({cylinder(Gas(0.18, 0.45), GasRole::bottom, 24),
                 cylinder(Gas(0.5, 0), GasRole::deco, 11), cylinder(Gas(1, 0), GasRole::deco, 7)},
                {level(depthM, minutes)}, std::move(settings));
}

// Depth first, then minutes: `air(40, 20, ...)` is 20 minutes at 40 m. The single cylinder leaves
// the planner no other gas to switch to.
PlanInput air(double depthM, double minutes, PlanSettings settings) {
    return plan({cylinder(Gas::air, GasRole::bottom, 12)}, {level(depthM, minutes)},
                std::move(settings));
}

/// A multi-level dive: 45 m on Tx21/35, up to 30 m and 21 m, EAN50 for decompression.
PlanInput multiLevel(PlanSettings settings) {
    // The levels are given in the order they are dived, 40 minutes in total, so the plan has
    // ascents between levels as well as the final one.
    return plan(
        {cylinder(Gas(0.21, 0.35), GasRole::bottom, 24), cylinder(Gas(0.5, 0), GasRole::deco, 11)},
        {level(45, 20), level(30, 10), level(21, 10)}, std::move(settings));
}

/// 75 m on Tx15/55 with EAN50 and oxygen, air breaks on oxygen.
PlanInput airBreaks(PlanSettings settings) {
    // These three fields are overwritten whatever the caller passed; all other settings, the model
    // included, go through unchanged. That lets the Bühlmann and VPM-B cases share one dive.
    settings.airBreaks = true;
    settings.airBreakOnMinutes = 12;
    settings.airBreakOffMinutes = 3;
    return plan({cylinder(Gas(0.15, 0.55), GasRole::bottom, 24),
                 cylinder(Gas(0.5, 0), GasRole::deco, 11), cylinder(Gas(1, 0), GasRole::deco, 7)},
                {level(75, 30)}, std::move(settings));
}

/// A closed-circuit dive on Tx18/45 diluent with open-circuit bailout.
PlanInput ccr(PlanSettings settings, double depthM = 60, double minutes = 40) {
    // Sets the mode, both setpoints and the bailout delay, overriding the caller's values for
    // those four. Other fields survive, and `ccrByDepth` relies on that for its own setpoint
    // settings.
    settings.mode = BreathingMode::ccr;
    settings.bottomSetpoint = 1.2;
    settings.decoSetpoint = 1.3;
    settings.bailoutDelayMinutes = 1;
    return plan({cylinder(Gas(0.18, 0.45), GasRole::diluent, 3),
                 cylinder(Gas(0.21, 0.35), GasRole::bailout, 11.1),
                 cylinder(Gas(0.5, 0), GasRole::bailout, 11.1),
                 cylinder(Gas(1, 0), GasRole::bailout, 5.5)},
                {level(depthM, minutes)}, std::move(settings));
}

PlanInput ccrByDepth(PlanSettings settings) {
    // These two fields must be set before the call, since `ccr` takes over the settings and
    // returns a finished input. The 1.2 and 1.3 setpoints that `ccr` assigns are still present
    // beside the manual ones.
    settings.setpointByDepth = true;
    settings.manualSetpoints = std::vector<ManualSetpoint>{{1.4, 21}, {1.6, 6}};
    return ccr(std::move(settings), 50, 45);
}

/// A semi-closed dive on EAN40 with EAN32 and EAN50 as bailout.
PlanInput scr(PlanSettings settings, ScrType type) {
    // The semi-closed type is the one value that varies between callers apart from the settings:
    // the Bühlmann cases use passive, the VPM-B case active.
    settings.scr = ScrSettings{type, 0.1, 10, 1.3};
    return plan({cylinder(Gas(0.4, 0), GasRole::bottom, 11),
                 cylinder(Gas(0.32, 0), GasRole::bailout, 11),
                 cylinder(Gas(0.5, 0), GasRole::bailout, 7)},
                {level(30, 50)}, std::move(settings));
}

/// Cave legs: in along the line to 40 m, a rise inside the cave, and back.
PlanInput cave(PlanSettings settings) {
    // The depths run 30, 40, 15 and 25 m, so the diver climbs 25 m and then descends again before
    // the end. The last argument of each level counts from 0 to 3 in dive order.
    return plan(
        {cylinder(Gas(0.21, 0.35), GasRole::bottom, 24), cylinder(Gas(0.5, 0), GasRole::deco, 11)},
        {DiveLevel(Uuid::random(), 30, 12, 0, 10.0, 0),
         DiveLevel(Uuid::random(), 40, 25, 0, 4.0, 1), DiveLevel(Uuid::random(), 15, 20, 0, 3.0, 2),
         DiveLevel(Uuid::random(), 25, 15, 0, 5.0, 3)},
        std::move(settings));
}

/// The same dive after `first`, `intervalMin` minutes at the surface.
PlanInput repetitive(PlanInput second, const PlanInput& first, double intervalMin) {
    // Plans `first` completely and passes on what it leaves behind after the interval. The fixture
    // holds the second dive alone, so a change in the first shows up there through its influence
    // on the second. The later dive is the first argument: `gf_repetitive` is 24 m for 40 minutes,
    // 75 minutes after 30 m for 25.
    second.previous = Repetitive::carryOver(Planning::plan(first), intervalMin);
    return second;
}

/// Names built at run time, kept for the life of the suite (a case holds only the pointer).
std::deque<std::string>& names() {
    // A deque keeps its elements in place when others are appended at the end. A vector would move
    // them as it grows, and the `c_str()` pointers already stored in cases could dangle. Being
    // local to the function, the list is built on first use, however early that is.
    static std::deque<std::string> list;
    return list;
}

// One test: a name, which is also the fixture's file name, and the work that renders it. The name
// is a bare pointer, so it must be a literal or come from `names()`. The work runs inside the
// test, not while the list is being built.
struct Case {
    const char* name;
    std::function<void(Writer&)> write;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it, the
// test output would show the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Takes a function that builds the input rather than the input itself. The building, which for a
// repetitive dive includes planning another one, then happens in the test, after the language and
// units are set, and not for tests that are filtered out.
Case planCase(const char* name, std::function<PlanInput()> input) {
    return {name, [input](Writer& w) { writeResult(w, "plan", Planning::plan(input())); }};
}

// Builds the list of tests. Each entry needs a fixture of the same name, so adding or renaming one
// means generating its file first; the test fails on a missing one. Order in the list has no
// effect on the results.
std::vector<Case> cases() {
    std::vector<Case> list;
    // Bühlmann, open circuit.
    list.push_back(planCase("gf_trimix60", [] { return trimix60(gf(30, 70)); }));
    list.push_back(planCase("gf_air40", [] { return air(40, 20, gf(30, 70)); }));
    list.push_back(planCase("gf_air18_nostop", [] { return air(18, 22, gf(40, 85)); }));
    list.push_back(planCase("gf_air9_shallow", [] { return air(9, 45, gf(40, 85)); }));
    list.push_back(planCase("gf_ean32_padding_switch", [] {
        PlanSettings s = gf(50, 80);
        // No other case in the list sets stop padding, a gas switch time or a last stop depth, so
        // this fixture alone guards how they work together.
        s.stopPadding = std::vector<StopPadding>{StopPadding(6, 2), StopPadding(9, 1)};
        s.gasSwitchMinutes = 0.5;
        s.lastStopDepth = 6;
        return plan(
            {cylinder(Gas(0.32, 0), GasRole::bottom, 15), cylinder(Gas(0.8, 0), GasRole::deco, 7)},
            {level(35, 35)}, s);
    }));
    list.push_back(planCase("gf_multilevel", [] { return multiLevel(gf(40, 85)); }));
    list.push_back(planCase("gf_airbreaks", [] { return airBreaks(gf(20, 80)); }));
    list.push_back(planCase("gf_altitude_fresh",
                            [] { return at(trimix60(gf(30, 70), 20), 2200, WaterType::fresh); }));
    list.push_back(planCase("gf_bubblecheck_en13319", [] {
        PlanSettings s = gf(35, 75);
        // Likewise the one case with a bubble check and a descent rate of its own, combined with
        // altitude and the EN 13319 water type.
        s.bubbleCheckMin = 1;
        s.bubbleCheckDepth = 6;
        s.descentRate = 12;
        return at(air(33, 28, s), 600, WaterType::en13319);
    }));
    list.push_back(planCase("gf_repetitive", [] {
        return repetitive(air(24, 40, gf(30, 70)), air(30, 25, gf(30, 70)), 75);
    }));
    // The name is more than a label here: the test body compares it with "gf_imperial" to choose
    // the unit system. Renaming the case without changing that comparison would plan it in metric
    // units.
    list.push_back(planCase("gf_imperial", [] { return air(36, 25, gf(30, 70)); }));
    list.push_back(planCase("gf_cave", [] { return cave(gf(30, 70)); }));
    list.push_back(planCase("gf_ccr", [] { return ccr(gf(30, 70)); }));
    list.push_back(planCase("gf_ccr_by_depth", [] { return ccrByDepth(gf(40, 80)); }));
    list.push_back(planCase("gf_scr_passive", [] { return scr(gf(30, 70), ScrType::passive); }));
    // VPM-B.
    list.push_back(planCase("vpm_trimix60", [] { return trimix60(vpm(2)); }));
    // The same dive as `vpm_trimix60` with just `gfsHigh` added, so comparing the two fixtures
    // shows the effect of that setting.
    list.push_back(planCase("vpm_trimix60_gfs", [] {
        PlanSettings s = vpm(2);
        s.gfsHigh = 85;
        return trimix60(s);
    }));
    // The loop over the benchmark dives would generate this very name and dive again, so it leaves
    // that combination out.
    list.push_back(planCase("vpm_trimix60_120", [] { return trimix60(vpm(2), 120); }));
    list.push_back(planCase("vpm_air40", [] { return air(40, 20, vpm(0)); }));
    list.push_back(planCase("vpm_air6_30", [] { return air(6, 30, vpm(2)); }));
    list.push_back(planCase("vpm_ean32_10", [] {
        return plan({cylinder(Gas(0.32, 0), GasRole::bottom, 12)}, {level(10, 50)}, vpm(3));
    }));
    list.push_back(planCase("vpm_air21_nostop", [] { return air(21, 30, vpm(2)); }));
    list.push_back(planCase("vpm_multilevel", [] { return multiLevel(vpm(1)); }));
    list.push_back(planCase("vpm_airbreaks", [] { return airBreaks(vpm(4)); }));
    list.push_back(planCase("vpm_altitude_fresh",
                            [] { return at(trimix60(vpm(2), 20), 1500, WaterType::fresh); }));
    list.push_back(planCase(
        "vpm_repetitive", [] { return repetitive(air(27, 30, vpm(2)), air(33, 25, vpm(2)), 60); }));
    list.push_back(planCase("vpm_cave", [] { return cave(vpm(2)); }));
    list.push_back(planCase("vpm_ccr", [] { return ccr(vpm(2)); }));
    list.push_back(planCase("vpm_ccr_by_depth", [] { return ccrByDepth(vpm(3)); }));
    list.push_back(planCase("vpm_scr_active", [] { return scr(vpm(2), ScrType::active); }));
    // Bailout plans of rebreather dives, with the comparison of the other scenario.
    for (const bool buhlmannModel : {true, false}) {
        list.push_back(
            {buhlmannModel ? "gf_ccr_bailout" : "vpm_ccr_bailout", [buhlmannModel](Writer& w) {
                 // Both results come from one input, which makes the "bailout" and "cut" parts of
                 // the fixture directly comparable.
                 const PlanInput input = ccr(buhlmannModel ? gf(30, 70) : vpm(2));
                 writeResult(w, "bailout", *Planning::bailout(input, true));
                 writeResult(w, "cut", Planning::bailoutScenario(input, false));
             }});
    }
    list.push_back({"gf_scr_bailout", [](Writer& w) {
                        writeResult(w, "bailout",
                                    *Planning::bailout(scr(gf(30, 70), ScrType::passive), true));
                    }});
    // The benchmarks' dives: Tx18/45 with EAN50 and oxygen from 30 to 120 m and from 10 to
    // 120 minutes, and the same depths and times on the rebreather with its bailout plan.
    struct Dive {
        const char* name;
        double depthM;
        double minutes;
    };
    // The first field becomes part of the test name: "90_25" yields `gf_trimix90_25`,
    // `gf_ccr90_25_bailout` and their `vpm_` counterparts. Six dives with two models and two kinds
    // of plan would make 24 cases; one is skipped below, leaving 23.
    const Dive dives[] = {{"30_25", 30, 25}, {"90_25", 90, 25}, {"120_25", 120, 25},
                          {"60_10", 60, 10}, {"60_60", 60, 60}, {"60_120", 60, 120}};
    for (const Dive& dive : dives) {
        for (const bool buhlmannModel : {true, false}) {
            const std::string prefix = buhlmannModel ? "gf_" : "vpm_";
            // Builds fresh settings on each call. The lambdas below run long after this loop has
            // ended, so they capture this helper, the depth and the minutes by copy.
            const auto settings = [buhlmannModel] { return buhlmannModel ? gf(30, 70) : vpm(2); };
            const double depth = dive.depthM;
            const double minutes = dive.minutes;
            // `vpm_trimix60_120` is already in the list above, and GoogleTest rejects duplicate
            // parameter names. Comparing doubles with == is exact here, because both sides come
            // from the same whole-number literals.
            if (!(depth == 60 && minutes == 120 && !buhlmannModel)) {
                names().push_back(prefix + "trimix" + dive.name);
                list.push_back(planCase(names().back().c_str(),
                                        [=] { return trimix60(settings(), minutes, depth); }));
            }
            // The string has to be stored before its pointer is taken. `back()` below then refers
            // to this entry, not to the trimix name pushed just before it.
            names().push_back(prefix + "ccr" + dive.name + "_bailout");
            list.push_back({names().back().c_str(), [=](Writer& w) {
                                const PlanInput input = ccr(settings(), depth, minutes);
                                writeResult(w, "plan", Planning::plan(input));
                                writeResult(w, "bailout", *Planning::bailout(input, true));
                            }});
        }
    }
    // Other entry points that build their own planners.
    list.push_back(
        {"variants", [](Writer& w) {
             // One base dive goes through all three entry points, so differences between the parts
             // of this fixture come from the variants and not from the input.
             const PlanInput input = trimix60(gf(30, 70));
             const auto results = Planning::compare(
                 input, {DecoModel::buhlmannGF(50, 80), DecoModel::vpmB(3)}, false);
             for (const PlanResult& result : results) {
                 writeResult(w, "compare", result);
             }
             for (const auto& row : Planning::contingencies(input, {0, 3}, {0, 5}, false)) {
                 // A contingency row holds summary figures and no full plan, so it gets a line of
                 // its own instead of going through `writeResult`.
                 w.line("contingency", num(row.depthDelta), num(row.timeDelta), num(row.runtimeMin),
                        num(row.decoTimeMin), num(row.stopTimeMin), row.error ? *row.error : "-",
                        row.gasOK ? 1 : 0);
             }
             writeResult(w, "lostgas", Planning::lostGas(input, 1));
         }});
    // No-stop limits.
    const std::vector<std::pair<const char*, PlanSettings>> models = {{"gf", gf(30, 70)},
                                                                      {"vpm", vpm(2)}};
    for (const auto& [prefix, settings] : models) {
        // Converting one side to std::string compares the characters; two `const char*` values
        // would compare addresses. `settings` is captured by copy because `models` is gone once
        // this function returns.
        list.push_back(
            {prefix == std::string("gf") ? "gf_ndl_table" : "vpm_ndl_table", [settings](Writer& w) {
                 // The full grid of standard depths and gases, with no earlier dive. The other
                 // case writes a small grid that does have one.
                 writeTable(w, "table",
                            Repetitive::detail::ndlTable(
                                settings, DiveEnvironment(0, WaterType::salt), std::nullopt,
                                Repetitive::tableDepths, Repetitive::tableGases, 1));
             }});
        list.push_back({prefix == std::string("gf") ? "gf_ndl" : "vpm_ndl", [settings](Writer& w) {
                            // Each point carries its own environment, so one list can mix sea
                            // level in salt water with 1800 m in fresh water.
                            struct Point {
                                double depth;
                                Gas gas;
                                DiveEnvironment env;
                            };
                            const Point points[] = {
                                {6, Gas::air, DiveEnvironment(0, WaterType::salt)},
                                {10, Gas(0.32, 0), DiveEnvironment(0, WaterType::salt)},
                                {14, Gas::air, DiveEnvironment(0, WaterType::salt)},
                                {25, Gas(0.3, 0), DiveEnvironment(1800, WaterType::fresh)},
                                {45, Gas::air, DiveEnvironment(0, WaterType::salt)},
                            };
                            for (const Point& p : points) {
                                const auto minutes =
                                    Trevanorner::ndl(p.depth, p.gas, settings, p.env, std::nullopt);
                                w.line("ndl", num(p.depth), num(p.gas.fO2),
                                       minutes ? std::to_string(*minutes) : "-");
                            }
                            // One earlier dive, 30 m for 25 minutes on air with 45 minutes at the
                            // surface, feeds both the single limit and the small table below.
                            const auto previous =
                                Repetitive::carryOver(Planning::plan(air(30, 25, settings)), 45);
                            // An absent answer is written as -2 here, while the loop above writes
                            // "-". The fixtures depend on both forms.
                            w.line("repetitive ndl 18",
                                   Trevanorner::ndl(18, Gas::air, settings,
                                                    DiveEnvironment(0, WaterType::salt), previous)
                                       .value_or(-2));
                            // Three depths by two oxygen percentages, so six cells: enough to
                            // cover the table with a residual load without repeating the whole
                            // grid.
                            writeTable(w, "repetitive table",
                                       Repetitive::detail::ndlTable(
                                           settings, DiveEnvironment(0, WaterType::salt), previous,
                                           std::vector<double>{12, 21, 30},
                                           std::vector<std::int64_t>{21, 32}, 1));
                            // This takes the result of the first dive's plan and not a carry-over,
                            // since the time at the surface is what it has to find.
                            const auto interval = Repetitive::minimumSurfaceInterval(
                                Planning::plan(air(30, 25, settings)), 18, 25, Gas::air, settings,
                                DiveEnvironment(0, WaterType::salt));
                            w.line("surface interval", interval.value_or(-2));
                        }});
    }
    return list;
}

// Binary mode keeps line endings as stored, matching the binary write on regeneration. A file that
// can't be opened yields an empty string, which the test reports as a missing fixture.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The first differing line of two renderings, for the failure message.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream a(expected);
    std::istringstream b(actual);
    std::string la;
    std::string lb;
    for (int number = 1;; ++number) {
        const bool moreA = static_cast<bool>(std::getline(a, la));
        const bool moreB = static_cast<bool>(std::getline(b, lb));
        if (!moreA && !moreB) {
            return "no difference";
        }
        if (!moreA || !moreB || la != lb) {
            return "line " + std::to_string(number) + "\n  expected: " + (moreA ? la : "<end>") +
                   "\n  actual:   " + (moreB ? lb : "<end>");
        }
    }
}

} // namespace

// Holds no state of its own; it just ties the test body to its `Case` parameter.
class PlannerGolden : public ::testing::TestWithParam<Case> {};

TEST_P(PlannerGolden, OutputIsBitIdentical) {
    // Labels and warnings are part of the compared text, so the language and the units are fixed
    // before anything is planned. Both objects live to the end of the test body and must stay
    // ahead of `c.write`.
    const tests::ScopedLanguage language("en");
    const Case& c = GetParam();
    const bool imperial = std::string(c.name) == "gf_imperial";
    const tests::ScopedUnits units(imperial ? UnitSystem::imperial : UnitSystem::metric);
    Writer w;
    // This heading means a rendering is never empty, so an empty fixture can be treated as a
    // missing one.
    w.line("#", c.name);
    c.write(w);
    const std::string actual = w.text();
    const std::string path = fixtureDir + "/" + c.name + ".txt";
    // Regenerating writes the file and leaves the test as skipped, so such a run can't be mistaken
    // for a passed comparison. The temporary stream is closed at the end of its statement, before
    // the skip is reported.
    if (regenerating()) {
        std::ofstream(path, std::ios::binary) << actual;
        GTEST_SKIP() << "rewrote " << path;
    }
    const std::string expected = readFile(path);
    ASSERT_FALSE(expected.empty()) << "missing fixture " << path;
    // Compares with == inside EXPECT_TRUE so that a failure doesn't print two complete renderings.
    // The search for the first differing line runs only when the comparison fails.
    EXPECT_TRUE(expected == actual) << c.name << ": " << firstDifference(expected, actual);
}

INSTANTIATE_TEST_SUITE_P(Dives, PlannerGolden, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.name);
                         });

} // namespace ostrakel_tests::planner_golden_test_cpp
