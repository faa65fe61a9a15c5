// Data orders, units, inclination words and the conversion of one data line into a shot.
#include "ostrakel/cave/survey/vizu_survey_data.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ostrakel_tests::vizu_survey_data_test_cpp {

using namespace ostrakel::VizuSurvey;

namespace {

using Tokens = std::vector<std::string>;

// The naming callback that shotFrom applies to both station names. This one leaves them as
// written, so the tests can compare them directly.
std::string plain(std::string_view token) {
    return std::string(token);
}

TEST(VizuSurveyData, Tokens) {
    EXPECT_EQ(tokens("1 2 \"long name\" 3"), (Tokens{"1", "2", "long name", "3"}));
    // Tabs and runs of blanks separate tokens, and an empty pair of quotes yields no token. A
    // no-break space does not separate, as the next check shows.
    EXPECT_EQ(tokens("a\tb  c \"\" d"), (Tokens{"a", "b", "c", "d"}));
    EXPECT_EQ(tokens("a\u00a0b"), (Tokens{"a\u00a0b"}));
}

TEST(VizuSurveyData, DataOrders) {
    EXPECT_FALSE(dataSpec({}));
    // A style given without columns gets its default order.
    EXPECT_EQ(*dataSpec({"diving"}),
              (DataSpec{"diving", {"from", "to", "tape", "compass", "fromdepth", "todepth"}}));
    // The style name is lower-cased and column synonyms are mapped to one name each: length
    // becomes tape, bearing becomes compass, gradient becomes clino. Later code then has to know
    // only one spelling.
    EXPECT_EQ(*dataSpec({"NORMAL", "from", "to", "length", "bearing", "gradient"}),
              (DataSpec{"normal", {"from", "to", "tape", "compass", "clino"}}));
    // The columns keep the order in which they were given, so dy before dx puts the northing
    // first.
    EXPECT_EQ(*dataSpec({"cartesian", "from", "to", "dy", "dx", "dz"}),
              (DataSpec{"cartesian", {"from", "to", "northing", "easting", "altitude"}}));
    // Topofil is not a style of its own: it becomes "normal" with a count column in place of the
    // tape.
    EXPECT_EQ(*dataSpec({"topofil", "from", "to", "counter"}),
              (DataSpec{"normal", {"from", "to", "count"}}));
    // "default" brings back the normal order and ignores the columns named after it.
    EXPECT_EQ(*dataSpec({"default", "tape"}), *dataSpec({"normal"}));
    EXPECT_EQ(*dataSpec({"passage", "station", "left"}), (DataSpec{"passage", {}}));
}

TEST(VizuSurveyData, UnitsCommands) {
    struct Case {
        Tokens args;
        Units start;
        Units expected;
    };
    // Grads and percent are both set for the clino here, so the cases below can show which of them
    // a later command clears.
    const Units angles{.compassGrads = true, .clinoGrads = true, .clinoPercent = true};
    const Case cases[] = {
        {{"tape", "feet"}, Units{}, Units{.tape = feet}},
        {{"tape", "depth", "yards"}, Units{}, Units{.tape = 0.9144, .depth = 0.9144}},
        {{"tape", "furlongs"}, Units{}, Units{}},
        {{"tape", "yard"}, Units{}, Units{.tape = 0.9144}},
        {{"tape", "2", "feet"}, Units{}, Units{.tape = 2 * feet}},
        {{"counter", "0.01", "metres"}, Units{}, Units{.counter = 0.01}},
        {{"dx", "dy", "dz", "1000", "metres"},
         Units{},
         Units{.easting = 1000, .northing = 1000, .altitude = 1000}},
        {{"default"}, Units{.tape = feet, .declination = 3}, Units{.declination = 3}},
        {{"compass", "clino", "grads"}, Units{}, Units{.compassGrads = true, .clinoGrads = true}},
        {{"clino", "percent"}, angles, Units{.compassGrads = true, .clinoPercent = true}},
        {{"clino", "degrees"}, angles, Units{.compassGrads = true}},
        {{"BEARING", "Gons"}, Units{}, Units{.compassGrads = true}},
        {{}, angles, angles},
    };
    // applyUnits changes its argument in place, so each case works on a copy. A number before the
    // unit multiplies it: "2 feet" gives 2 * feet. An unknown unit changes nothing. "default"
    // resets everything but the declination. "percent" clears the clino's grads, "degrees" clears
    // both, and neither touches the compass.
    for (const auto& c : cases) {
        Units units = c.start;
        applyUnits(units, c.args);
        EXPECT_EQ(units, c.expected) << (c.args.empty() ? "" : c.args.back());
    }
}

TEST(VizuSurveyData, Inclinations) {
    // The flags are grads, then percent. A signed 90 means plumb and is not converted, while a
    // bare 90 in grads is 90 * 0.9 = 81 degrees.
    EXPECT_EQ(clinoValue("+90", true, false), 90);
    EXPECT_EQ(clinoValue("90", true, false), 81);
    // A slope of 10 percent is atan(0.1), about 5.7106 degrees.
    EXPECT_NEAR(*clinoValue("10", false, true), 5.7106, 1e-4);
    EXPECT_NEAR(*clinoValue("10", true, true), 5.7106, 1e-4); // percent wins
    // Words stand for angles too, whatever their case or the blanks around them: "level" is 0 and
    // "D" is -90.
    EXPECT_EQ(clinoValue(" Level ", false, false), 0);
    EXPECT_EQ(clinoValue("D", false, false), -90);
    EXPECT_EQ(clinoValue("4,5", false, false), 4.5);
    EXPECT_EQ(clinoValue("x", false, false), std::nullopt);
    EXPECT_EQ(clinoValue(std::nullopt, false, false), std::nullopt);
}

TEST(VizuSurveyData, ShotsFromDataLines) {
    const DataSpec normal = *dataSpec({"normal"});
    // Depthchange is listed next to the two depths so that the checks below can show which of them
    // is used.
    const DataSpec diving = *dataSpec(
        {"diving", "from", "to", "tape", "compass", "fromdepth", "todepth", "depthchange"});
    const DataSpec skipping =
        *dataSpec({"normal", "from", "to", "tape", "ignore", "compass", "clino"});

    // The declination is added and the sum wrapped into a full circle: 355 + 10 = 365, which
    // becomes 5.
    const auto s = shotFrom(normal, {"1", "2", "10", "355", "-5"}, Units{.declination = 10}, plain);
    ASSERT_TRUE(s);
    EXPECT_NEAR(*s->compass, 5, 1e-9);
    EXPECT_EQ(s->clino, -5);
    EXPECT_FALSE(s->fromDepth || s->toDepth || s->depthChange);

    // 400 grads make a full circle of 360 degrees, which wraps to 0.
    EXPECT_NEAR(*shotFrom(normal, {"1", "2", "10", "400", "0"}, Units{.compassGrads = true}, plain)
                     ->compass,
                0, 1e-9);
    EXPECT_EQ(shotFrom(normal, {"1", "2", "10", "-10", "0"}, Units{}, plain)->compass, 350);
    // A clino or bearing that was not read is never taken as level or north.
    EXPECT_FALSE(shotFrom(normal, {"1", "2", "10", "0"}, Units{}, plain));
    EXPECT_FALSE(shotFrom(normal, {"1", "2", "10", "0", "-"}, Units{}, plain));
    EXPECT_FALSE(shotFrom(normal, {"1", "2", "10", "x", "5"}, Units{}, plain));
    EXPECT_FALSE(shotFrom(normal, {"1", "2", "10", "-", "5"}, Units{}, plain));
    // A plumb shot has no direction, so a missing bearing does not reject it; the compass simply
    // stays empty.
    EXPECT_EQ(shotFrom(normal, {"1", "2", "10", "-", "-90"}, Units{}, plain)->compass,
              std::nullopt);
    EXPECT_EQ(shotFrom(normal, {"1", "2", "10", "0", "0"}, Units{.tape = feet}, plain)->tape,
              3.048);

    // When both depths are read they win, and the depth change of 2 is dropped rather than kept as
    // a second account of the same drop.
    const auto both = shotFrom(diving, {"1", "2", "10", "0", "5", "7", "2"}, Units{}, plain);
    EXPECT_EQ(both->fromDepth, 5);
    EXPECT_EQ(both->toDepth, 7);
    EXPECT_FALSE(both->depthChange);
    EXPECT_FALSE(both->clino);
    // With both depths left out the change is used, scaled by the depth unit: 2 * 2 = 4.
    const auto change =
        shotFrom(diving, {"1", "2", "10", "0", "-", "-", "2"}, Units{.depth = 2}, plain);
    EXPECT_EQ(change->depthChange, 4);
    EXPECT_FALSE(change->fromDepth);

    // An ignored column still takes up its token: 999 falls into it, and 45 is read as the
    // bearing.
    EXPECT_EQ(shotFrom(skipping, {"1", "2", "10", "999", "45", "0"}, Units{}, plain)->compass, 45);
    // A diving leg without depths, or without a bearing while it does not drop its length.
    EXPECT_FALSE(shotFrom(diving, {"1", "2", "10", "0", "-", "-", "-"}, Units{}, plain));
    EXPECT_FALSE(shotFrom(diving, {"1", "2", "10", "-", "5", "7"}, Units{}, plain));
    // From 5 to 15 the leg drops 10, its whole length, so it is plumb and needs no bearing. The
    // leg before it drops only 2 over the same length and is refused.
    EXPECT_EQ(shotFrom(diving, {"1", "2", "10", "-", "5", "15"}, Units{}, plain)->toDepth, 15);

    // Neither a bearing nor an inclination: such a shot would be laid north and level.
    const Tokens refused[] = {{"-", "2", "10", "0"},
                              {"1", "..", "10", "0"},
                              {"1", "2", "-1", "0"},
                              {"1", "2", "x", "0"},
                              {"1", "2"},
                              {"1"},
                              {"1", "2", "10"},
                              {"1", "2", "10", "-", "-"}};
    // The first token labels a failure, so every line in this list must hold at least one.
    for (const auto& line : refused) {
        EXPECT_FALSE(shotFrom(normal, line, Units{}, plain)) << line.front();
    }
    EXPECT_FALSE(shotFrom(DataSpec{"cartesian", {}}, {"1", "2", "10"}, Units{}, plain));
    // An order without station columns cannot make a shot, however good its readings are.
    EXPECT_FALSE(shotFrom(*dataSpec({"normal", "tape", "compass"}), {"10", "0"}, Units{}, plain));
    // The callback runs on both ends of the shot, which lets a caller put a prefix before the
    // names.
    const auto named = shotFrom(normal, {"1", "2", "3", "0", "0"}, Units{},
                                [](std::string_view t) { return "s." + std::string(t); });
    EXPECT_EQ(named->from, "s.1");
    EXPECT_EQ(named->to, "s.2");
}

TEST(VizuSurveyData, CalibrationsCorrectTheReadings) {
    const DataSpec normal = *dataSpec({"normal"});
    // Starts from fresh units on each call, so the correction of one case cannot leak into the
    // next.
    const auto calibrated = [&](const Tokens& command, const Tokens& line) {
        Units units;
        applyCalibration(units, command);
        return shotFrom(normal, line, units, plain);
    };
    struct Case {
        const char* name;
        Tokens command;
        Tokens line;
        double tape, compass, clino;
    };
    const Case cases[] = {
        {"a tape short of its end", {"tape", "+0.3"}, {"1", "2", "10.3", "0", "0"}, 10, 0, 0},
        {"zero then scale", {"tape", "1", "2"}, {"1", "2", "11", "0", "0"}, 20, 0, 0},
        {"zero measured apart, after the scale",
         {"tape", "0.5", "metres", "2"},
         {"1", "2", "11", "0", "0"},
         21.5,
         0,
         0},
        {"zero measured in feet",
         {"length", "1", "feet"},
         {"1", "2", "11", "0", "0"},
         10.6952,
         0,
         0},
        {"one correction for several",
         {"compass", "clino", "2"},
         {"1", "2", "5", "1", "3"},
         5,
         359,
         1},
        {"declination from a zero error",
         {"declination", "-2"},
         {"1", "2", "5", "10", "0"},
         5,
         12,
         0},
    };
    // A correction is (reading - zero) * scale: with zero 1 and scale 2, a tape of 11 gives (11 -
    // 1) * 2 = 20. If the zero has its own unit, it is taken off after scaling: 11 * 2 - 0.5 =
    // 21.5, and one foot leaves 11 - 0.3048 = 10.6952. Bearings wrap, so 1 - 2 becomes 359. A
    // declination of -2 is subtracted as a zero error and ends up added: 10 + 2 = 12.
    for (const auto& c : cases) {
        const auto s = calibrated(c.command, c.line);
        ASSERT_TRUE(s) << c.name;
        EXPECT_NEAR(s->tape, c.tape, 1e-9) << c.name;
        EXPECT_NEAR(*s->compass, c.compass, 1e-9) << c.name;
        EXPECT_NEAR(*s->clino, c.clino, 1e-9) << c.name;
    }
    Units units;
    applyCalibration(units, {"tape", "0.3"});
    // "default" removes the corrections again, and the unreadable zero in the next command leaves
    // the units untouched.
    applyCalibration(units, {"default"});
    EXPECT_EQ(units, Units{});
    applyCalibration(units, {"tape", "x"});
    EXPECT_EQ(units, Units{});
    // A correction that overflows leaves no reading rather than a bearing of not-a-number, and
    // a leg without its bearing is no leg unless it runs plumb.
    Units huge;
    // A bearing of 10 times 1e308 is beyond the largest double, about 1.8e308, and becomes
    // infinite.
    applyCalibration(huge, {"compass", "0", "1e308"});
    EXPECT_FALSE(shotFrom(normal, {"1", "2", "5", "10", "3"}, huge, plain));
    const auto plumbed = shotFrom(normal, {"1", "2", "5", "10", "up"}, huge, plain);
    ASSERT_TRUE(plumbed);
    EXPECT_EQ(plumbed->compass, std::nullopt);
    // A plumbed leg takes no clino correction.
    applyCalibration(units, {"clino", "5"});
    // With the correction of 5 applied, the leg would read 85 and no longer count as plumb, and
    // its missing bearing would then reject it.
    EXPECT_EQ(shotFrom(normal, {"1", "2", "5", "-", "up"}, units, plain)->clino, 90);

    // Depth gauges read positive down; Survex reads depth as altitude unless scaled by -1.
    const DataSpec diving = *dataSpec({"diving"});
    Units survex{.depthIsAltitude = true};
    // Read as an altitude, -5 lies 5 below the water and gives a depth of 5. Once the scale of -1
    // is set, the positive reading 5 leads to the same depth.
    EXPECT_EQ(shotFrom(diving, {"1", "2", "10", "0", "-3", "-5"}, survex, plain)->toDepth, 5);
    applyCalibration(survex, {"depth", "0", "-1"});
    EXPECT_EQ(shotFrom(diving, {"1", "2", "10", "0", "3", "5"}, survex, plain)->toDepth, 5);
    // Readings above the water line keep only the drop between the stations.
    const auto dry = shotFrom(diving, {"1", "2", "10", "0", "-2", "1"}, survex, plain);
    EXPECT_FALSE(dry->fromDepth || dry->toDepth);
    EXPECT_EQ(dry->depthChange, 3);
}

TEST(VizuSurveyData, BacksightsAndOtherStyles) {
    const DataSpec sights =
        *dataSpec({"normal", "from", "to", "tape", "compass", "clino", "backcompass", "backclino"});
    // A backsight looks along the leg from its far end: 270 turns round to 90, and +5 changes sign
    // to -5.
    const auto back = shotFrom(sights, {"1", "2", "10", "-", "-", "270", "+5"}, Units{}, plain);
    EXPECT_EQ(back->compass, 90);
    EXPECT_EQ(back->clino, -5);
    // With both sights present the result is their mean. The backsight 182 turns round to 2, and
    // the mean of 358 and 2 has to be taken across north: 0, where a plain average would give 180.
    // The clino is the mean of -2 and -4.
    const auto both = shotFrom(sights, {"1", "2", "10", "358", "-2", "182", "+4"}, Units{}, plain);
    EXPECT_NEAR(*both->compass, 0, 1e-9);
    EXPECT_EQ(both->clino, -3);
    EXPECT_FALSE(shotFrom(sights, {"1", "2", "10", "-", "-", "-", "-"}, Units{}, plain));

    const DataSpec cartesian = *dataSpec({"cartesian"});
    // The default order puts northing before easting, so this is 4 north and 3 east: a length of 5
    // and a bearing of atan(3/4), about 36.87.
    const auto flat = shotFrom(cartesian, {"1", "2", "4", "3", "0"}, Units{}, plain);
    EXPECT_EQ(flat->tape, 5);
    EXPECT_NEAR(*flat->compass, 36.8699, 1e-4);
    EXPECT_EQ(flat->clino, 0);
    // Without any horizontal part there is no bearing to work out, so the compass stays empty
    // instead of reading as north.
    const auto shaft = shotFrom(cartesian, {"1", "2", "0", "0", "-5"}, Units{}, plain);
    EXPECT_EQ(shaft->compass, std::nullopt);
    EXPECT_EQ(shaft->clino, -90);
    EXPECT_FALSE(shotFrom(cartesian, {"1", "2", "4", "3"}, Units{}, plain));

    const DataSpec topofil =
        *dataSpec({"normal", "from", "to", "compass", "clino", "fromcount", "tocount"});
    // The length is the difference of the two counter readings times the counter unit: (11873 -
    // 11532) * 0.01 = 3.41. A counter that runs backwards gives no shot.
    EXPECT_NEAR(
        shotFrom(topofil, {"1", "2", "172", "-03", "11532", "11873"}, Units{.counter = 0.01}, plain)
            ->tape,
        3.41, 1e-9);
    EXPECT_FALSE(shotFrom(topofil, {"1", "2", "172", "-03", "11873", "11532"}, Units{}, plain));
}

TEST(VizuSurveyData, InterleavedTraverses) {
    // Fields before "newline" belong to a station line and those after it to a leg line, so the
    // lines alternate and one shot needs three of them.
    const DataSpec order = *dataSpec({"diving", "station", "depth", "newline", "tape", "compass"});
    Traverse traverse;
    Shot shot;
    // The traverse remembers the last station and the open leg between calls, so the order of the
    // calls below matters. The shot is handed back through the shared variable and is read here
    // only after Outcome::shot.
    const auto line = [&](Tokens tokens) {
        return traverse.line(order, std::move(tokens), Units{}, plain, shot);
    };
    EXPECT_EQ(line({"1", "20.7"}), Traverse::Outcome::pending);
    EXPECT_EQ(line({"14.7", "250"}), Traverse::Outcome::pending);
    ASSERT_EQ(line({"2", "22.4"}), Traverse::Outcome::shot);
    EXPECT_EQ(shot.from, "1");
    EXPECT_EQ(shot.to, "2");
    EXPECT_EQ(shot.fromDepth, 20.7);
    EXPECT_EQ(shot.toDepth, 22.4);
    // The unreadable tape is not reported on its own line. The leg stays pending until station 3
    // closes it, and only then counts as skipped; station 2 had served as its start.
    EXPECT_EQ(line({"x", "250"}), Traverse::Outcome::pending);
    EXPECT_EQ(line({"3", "25"}), Traverse::Outcome::skipped);
    // Station 3 is already in hand after the skipped leg, so this line is read as a leg, with tape
    // 5 and bearing 0.
    EXPECT_EQ(line({"5", "0"}), Traverse::Outcome::pending);
    EXPECT_EQ(traverse.end(), 1); // a leg without its far station
    // end() also clears the state: this line is read as a new station, not as a leg. A lone
    // station leaves no open leg, so the next end() returns 0.
    EXPECT_EQ(line({"7", "1"}), Traverse::Outcome::pending);
    EXPECT_EQ(traverse.end(), 0);

    // A backsight leg runs from the next station back.
    const DataSpec reversed =
        *dataSpec({"normal", "station", "newline", "direction", "tape", "compass", "clino"});
    Traverse back;
    EXPECT_EQ(back.line(reversed, {"1"}, Units{}, plain, shot), Traverse::Outcome::pending);
    EXPECT_EQ(back.line(reversed, {"B", "5", "90", "-10"}, Units{}, plain, shot),
              Traverse::Outcome::pending);
    // Station 1 was read first, but the "B" in the direction column swaps the two ends of the
    // finished shot.
    ASSERT_EQ(back.line(reversed, {"2"}, Units{}, plain, shot), Traverse::Outcome::shot);
    EXPECT_EQ(shot.from, "2");
    EXPECT_EQ(shot.to, "1");
}

TEST(VizuSurveyData, FlagsTurnOnAndOffOneByOne) {
    ShotFlags flags;
    // "not" acts on the next word only, so SPLAY after "surface" is switched on again, and its
    // upper case makes no difference.
    applyFlags(flags, {"duplicate", "not", "surface", "SPLAY"});
    EXPECT_EQ(flags, (ShotFlags{.splay = true, .surface = false, .duplicate = true}));
    // Flags build on the earlier state: duplicate is not named here and stays set. An unknown
    // word, as in the next call, changes nothing.
    applyFlags(flags, {"surface", "not", "splay"});
    EXPECT_EQ(flags, (ShotFlags{.splay = false, .surface = true, .duplicate = true}));
    applyFlags(flags, {"approximate"});
    EXPECT_EQ(flags, (ShotFlags{.splay = false, .surface = true, .duplicate = true}));
}

} // namespace

} // namespace ostrakel_tests::vizu_survey_data_test_cpp
