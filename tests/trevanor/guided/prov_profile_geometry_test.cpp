// The profile chart's geometry: gas slots by first use, the scale floors, switch, stop and
// shortage marks with their label rules, the legend names and the spoken summary.
#include "summary_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/stay_still_check.hpp"

#include "trevanor/guided/plan_summary_text.hpp"
#include "trevanor/guided/prov_profile_chart.hpp"
#include "trevanor/guided/prov_profile_geometry.hpp"

#include "tests/support/scoped_globals.hpp"

#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/units_planning.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>

namespace trevanor::tests::prov_profile_geometry_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ProvMode;
using ostrakel::StepKind;
namespace Geo = trevanor::ProvProfileGeometry;

namespace {

// Runs hand-built and planned dives through the chart's geometry and compares the marks, labels,
// legend names and spoken text with the stops table, the tiles and the gas-left lines for the same
// dive. Many tests plan an 18 m, 40 min dive only to get a complete result and input, then
// overwrite steps, profile or gas usage on a copy so that the expected figures are known. Others
// plan rebreather or cave dives, or click through a real ProvProfileChart. Language and units are
// global state read when texts are made, so they are set before a scene, table or chart is built.
ostrakel::PlanStep step(StepKind kind, double depth, double duration, double runtime,
                        std::int64_t cylinder, const char* gas) {
    return ostrakel::PlanStep(0, kind, depth, depth, duration, runtime, cylinder, gas, 1.0, depth,
                              0, false);
}

// A plan of three gases breathed in the order 2, 0, 1 with two switches and one stop.
ostrakel::PlanResult threeGases(ostrakel::PlanResult r) {
    // The fifth argument is the runtime at the end of the step, not at its start: the level step
    // lasts 20 min after a descent ending at 2, so it ends at 22. Tests below read mark times from
    // these values, for example 27 for the last breath from cylinder 0.
    r.steps = {step(StepKind::descent, 40, 2, 2, 2, "Tx 18/45"),
               step(StepKind::level, 40, 20, 22, 2, "Tx 18/45"),
               step(StepKind::gasSwitch, 21, 0, 26, 0, "Deco EAN50"),
               step(StepKind::stop, 21, 1, 27, 0, "Deco EAN50"),
               step(StepKind::gasSwitch, 6, 0, 30, 1, "Deco O2"),
               step(StepKind::stop, 6, 60, 90, 1, "Deco O2")};
    // The planned dive's points have to go first, or the new ones would be appended to a profile
    // that has already ended.
    r.editProfile().clear();
    for (int t = 0; t <= 90; ++t) {
        // One point a minute, 91 in all: 0 and 20 m on the way down, 40 m from minute 2 to 22, 21
        // m from 23 to 29 and 6 m from 30. The ceiling is 3 m from minute 23 on and 0 before that.
        const double d = t < 2 ? 20.0 * t : t <= 22 ? 40 : t < 30 ? 21 : 6;
        r.editProfile().emplace_back(double(t), d, t > 22 ? 3.0 : 0.0);
    }
    r.runtimeMin = 90;
    r.maxDepthM = 40;
    // The steps no longer belong to the planned dive, so an error from planning it must not travel
    // along.
    r.error.reset();
    return r;
}

} // namespace

// Qt Test runs each private slot as a test of its own. The class has no members, so what can carry
// over from one slot to the next is the global language and units.
class ProvProfileGeometryTest : public QObject {
    Q_OBJECT

private slots:
    // Draws the three-gas plan once at 400 by 150 and reads slots, dots, labels and texts from
    // that scene. Then it varies copies of the result for the translated air name and for a dive
    // so small that the axis floors apply.
    void marksAndSlotsFollowTheDive() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        Folders folders;
        Session session(folders);
        const auto run = computed(*session.store, ProvMode::rec, 18, 40);
        QVERIFY(run);
        const auto r = threeGases(run->result);
        const auto s = Geo::scene(r, &run->input, 400, 150);
        // The steps breathe cylinders 2, 2, 0, 0, 1, 1. Keeping the first use of each gives 2, 0,
        // 1, and a gas's slot is its position in this list.
        QCOMPARE(s.order, (std::vector<std::int64_t>{2, 0, 1}));
        // The first gas breathed takes the first slot, whatever its place in the plan.
        QCOMPARE(s.profile.front().slot, std::int64_t(0));
        // The dive ends on cylinder 1, third in the order, hence slot 2.
        QCOMPARE(s.profile.back().slot, std::int64_t(2));
        // The ceiling outline has one point more than the profile: 91 profile points give 92.
        QCOMPARE(s.ceiling.size(), r.profile().size() + 1);
        QCOMPARE(s.ceiling.front().x, 36.0);
        int switches = 0;
        // Switch dots are told from other dots by their diameter of 5. The plan has two gas
        // switches, so two dots must match.
        for (const auto& dot : s.dots) {
            switches += dot.diameter == 5 ? 1 : 0;
        }
        QCOMPARE(switches, 2);
        // Switch labels lose their first word; the one-minute stop is too narrow for a label,
        // the long stop near the right edge is pulled in so that it ends at W − 10.
        bool ean = false;
        bool wide = false;
        for (const auto& label : s.labels) {
            ean = ean || label.text == "EAN50";
            if (label.text == "6 m \u00B7 60 min") {
                wide = true;
                // The label has 12 characters, estimated at 3.2 points each: 38.4 wide, 19.2 to
                // each side of its centre. Its centre may therefore lie no further right than
                // 370.8 in a chart 400 wide. The small tolerance absorbs floating-point rounding.
                QVERIFY(label.at.x + 3.2 * 12 / 2 <= 390 + 1e-9);
            }
            QVERIFY2(label.text != "21 m \u00B7 1 min", label.text.c_str());
            QVERIFY(label.at.y >= 12);
        }
        QVERIFY(ean && wide);
        QCOMPARE(Geo::ariaValue(r, nullptr),
                 std::string("Runtime 90 min \u00B7 40 m \u00B7 2 switch"));
        QCOMPARE(Geo::legendGasName(r, 0), std::string("EAN50"));
        // No step breathes cylinder 7, so there is no name to shorten and the legend shows a dash.
        QCOMPARE(Geo::legendGasName(r, 7), std::string("\u2013"));
        // The legend read "Air" on a Russian screen whose switch marks say "Воздух".
        for (const char* language : {"en", "ru", "de", "zh-Hant"}) {
            ostrakel::I18n::setLanguage(language);
            // A copy, so that the three-gas result stays intact for the small dive built from it
            // below.
            auto air = r;
            air.steps = {step(StepKind::level, 20, 30, 30, 0, "Air"),
                         step(StepKind::gasSwitch, 6, 0, 40, 1, "Deco O2")};
            const std::string name = Geo::legendGasName(air, 0);
            QVERIFY2(name == ostrakel::GasWords::shown("Air"), name.c_str());
            // Comparing with a std::string compares the text; two char pointers would be compared
            // by address. Outside English the name must differ from "Air", which catches a missing
            // translation that the comparison with GasWords would let through.
            QVERIFY2(language == std::string("en") || name != "Air", language);
        }
        ostrakel::I18n::setLanguage("en");

        // Half a metre for half a minute lies under both scale floors, so each axis must still
        // span 1.0. The null input shows that a scene can be built from the result alone.
        auto plain = r;
        plain.steps = {step(StepKind::level, 0.5, 0.5, 0.5, 0, "Air")};
        plain.setProfile(std::vector<ostrakel::ProfilePoint>{{0, 0.2, 0}, {0.5, 0.5, 0}});
        plain.gasUsage.clear();
        const auto small = Geo::scene(plain, nullptr, 300, 150);
        QCOMPARE(small.maxT, 1.0);
        QCOMPARE(small.maxD, 1.0);
        // With no gas switch among the steps, the spoken text leaves that part out instead of
        // counting zero.
        QCOMPARE(Geo::ariaValue(plain, nullptr).find("switch"), std::string::npos);
    }

    // Builds one air dive whose last stop ends between two minutes, then compares the stop's label
    // with the last row of the stops table and the run time's label with its tile, in both
    // languages.
    void aStopMarkReadsItsTableRow() {
        // A 6 m stop of 20:20 in the table was marked "20 min" and the run time of 50:20 read
        // "RT 50" beside a tile of 51; then "21 min" beside the table's 20:20. The mark is the
        // table's figure, and the run time is named as the table's column names it ("RT" was
        // English on a Russian screen).
        LocaleGuard locale;
        Folders folders;
        Session session(folders);
        const auto run = computed(*session.store, ProvMode::rec, 18, 40);
        QVERIFY(run);
        auto r = run->result;
        // A third of a minute is 20 seconds, so the stop is 20:20 long and the dive ends at 50:20.
        // The tile shows that as 51, while the table keeps the seconds.
        const double stop = 20 + 1.0 / 3;
        r.steps = {step(StepKind::descent, 30, 2, 2, 0, "Air"),
                   step(StepKind::level, 30, 25, 27, 0, "Air"),
                   step(StepKind::ascent, 6, 3, 30, 0, "Air"),
                   step(StepKind::stop, 6, stop, 30 + stop, 0, "Air")};
        r.editProfile().clear();
        for (int t = 0; t <= 51; ++t) {
            // The depth runs 0, 15, then 30 m up to minute 27, 22 and 14 m on the ascent, and 6 m
            // from minute 30.
            const double d = t < 2 ? 15.0 * t : t <= 27 ? 30 : t < 30 ? 30 - 8.0 * (t - 27) : 6;
            // The loop goes to minute 51, past the end of the dive. The cap moves that last point
            // to 50:20, so the profile ends with the stop.
            r.editProfile().emplace_back(std::min(double(t), 30 + stop), d, 0.0);
        }
        r.runtimeMin = 30 + stop;
        r.maxDepthM = 30;
        r.error.reset();
        for (const char* language : {"en", "ru"}) {
            ostrakel::I18n::setLanguage(language);
            const auto table = PlanSummaryText::stopsTable(r, &run->input);
            QVERIFY(!table.rows.empty());
            QCOMPARE(table.rows.back().time, std::string("20:20"));
            // The leading space makes this the unit as it would follow a number. No label may
            // contain it, since the stop is written as 20:20 and the run time as a bare 51.
            const std::string minutes = " " + PlanSummaryText::word(PlanSummaryText::Word::minutes);
            const auto s = Geo::scene(r, &run->input, 600, 300);
            bool marked = false;
            bool runtime = false;
            for (const auto& label : s.labels) {
                marked = marked ||
                         label.text == "6 " +
                                           ostrakel::Units::label(ostrakel::UnitQuantity::depth) +
                                           " \u00B7 20:20";
                // The word before the figure is looked up by its text id, so the same check holds
                // in both languages.
                runtime =
                    runtime || label.text == ostrakel::I18n::text(ostrakel::TextId{30551}) + " 51";
                QVERIFY2(label.text.find(minutes) == std::string::npos, label.text.c_str());
            }
            QVERIFY2(marked && runtime, language);
            // The header must read "RT" in English and something else in Russian; comparing the
            // two conditions covers both directions.
            QCOMPARE(table.header.runtime == "RT", std::string(language) == "en");
            // Only the run time matters here, so the other summary values are zero. The run time
            // is the first tile.
            const auto tiles = PlanSummaryText::tiles(ostrakel::PlanSummary{r.runtimeMin, 0, 0, 0},
                                                      ProvMode::ocTech);
            QCOMPARE(tiles[0].value, std::string("51"));
            const auto spoken = Geo::ariaValue(r, &run->input);
            QVERIFY2(spoken.find(" 51" + minutes) != std::string::npos, spoken.c_str());
        }
    }

    // Takes the expected text from the first tile instead of writing the figure down, so the chart
    // is held to the tile's form whether that is whole minutes or minutes and seconds. Each case
    // is planned once per unit system and then shown in both languages.
    void theRunTimeReadsAsItsTileInTheDiversLanguage() {
        // A Russian chart read "RT 68", and a cave dive's "RT 154" stood beside the tile's
        // 153:40: an English word on a Russian screen, two figures for one time.
        struct Case {
            const char* name;
            ProvMode mode;
            double depth;
            double time;
            bool fromTheSurface; ///< a cave line entered at the surface
        };
        const Case cases[] = {
            {"open circuit", ProvMode::ocTech, 30, 25, false},
            {"a cave dive at one depth", ProvMode::vizu, 30, 50, false},
            {"a cave line from the surface", ProvMode::vizu, 20, 50, true},
        };
        LocaleGuard locale;
        for (const auto units : {ostrakel::UnitSystem::metric, ostrakel::UnitSystem::imperial}) {
            const ostrakel::tests::ScopedUnits scopedUnits(units);
            // The planning settings are fitted to the unit system of this pass, so each case is
            // planned anew for metric and for imperial.
            ostrakel::DuzeduridContext context(
                ostrakel::Units::planningSettings(ostrakel::PlanSettings{}, units),
                ostrakel::DiveEnvironment(0, ostrakel::WaterType::fresh));
            for (const auto& c : cases) {
                auto tree = ostrakel::Duzedurid::newTree(c.mode);
                tree.answers.depth = c.depth;
                tree.answers.time = c.time;
                // The extra answers turn the third case into a route that starts at depth 0 and
                // runs 1000 in. The other two cases leave the route answers as the new tree has
                // them.
                if (c.fromTheSurface) {
                    tree.answers.routeOn = true;
                    tree.answers.routeEntry = 0;
                    tree.answers.routePenetration = 1000;
                }
                const auto run = ostrakel::DuzeduridMapper::run(tree, context);
                QVERIFY2(!run.result.error && !run.result.profile().empty(), c.name);
                // The line's dive ends between two minutes, where a whole minute reads otherwise.
                QVERIFY2(!c.fromTheSurface ||
                             ostrakel::PlanFormatter::momentSeconds(run.summary.runtime) % 60 != 0,
                         c.name);
                // The language changes after the plan is made, so the chart and the tiles have to
                // pick up the words when they build their texts.
                for (const char* language : {"en", "ru"}) {
                    const ostrakel::tests::ScopedLanguage scoped(language);
                    const std::string at = std::string(c.name) + ", " + language;
                    // An open-circuit run has no cave part, so the pointer is tested before its
                    // flag is read. The tiles get the flag along with the mode.
                    const bool through = run.vizu && run.vizu->through;
                    const auto tiles = PlanSummaryText::tiles(run.summary, c.mode, through);
                    const std::string expected =
                        ostrakel::I18n::text(ostrakel::TextId{30551}) + " " + tiles[0].value;
                    const auto s = Geo::scene(run.result, &run.input, 600, 300);
                    const bool shown = std::ranges::any_of(
                        s.labels, [&](const Geo::Label& l) { return l.text == expected; });
                    QVERIFY2(shown, qPrintable(QString::fromStdString(at + ": " + expected)));
                    // Spoken as it is shown: a cave dive's 153:40 was read out as 154 minutes.
                    const std::string spoken = Geo::ariaValue(run.result, &run.input);
                    // The spaces on both sides keep a figure from matching inside a longer one: 51
                    // would otherwise be found in 151.
                    const std::string said = " " + tiles[0].value + " " + tiles[0].unit + " ";
                    QVERIFY2(spoken.find(said) != std::string::npos,
                             qPrintable(QString::fromStdString(at + ": " + spoken)));
                    if (std::string_view(language) == "ru") {
                        for (const auto& label : s.labels) {
                            QVERIFY2(label.text.find("RT") == std::string::npos,
                                     qPrintable(QString::fromStdString(at + ": " + label.text)));
                        }
                    }
                }
            }
        }
    }

    // Uses two cylinders with the same 20 bar figure for different reasons: one went 20 bar below
    // empty, the other has 30 bar left under a 50 bar reserve. The wording alone tells them apart.
    void shortagesAreMarkedWhereTheirGasWasLastBreathed() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        Folders folders;
        Session session(folders);
        const auto run = computed(*session.store, ProvMode::rec, 18, 40);
        QVERIFY(run && !run->input.cylinders.empty());
        auto r = threeGases(run->result);
        auto input = run->input;
        // Keeps cylinder 0 only, so cylinder 5 of the usage list has no entry in the input.
        // begin() + 1 needs a list that is not empty, which the check above ensures.
        input.cylinders.erase(input.cylinders.begin() + 1, input.cylinders.end());
        // Fixes the volume in the label: 20 bar short in a 12 L cylinder is 240 L.
        input.cylinders[0].volumeL = 12;
        r.gasUsage.clear();
        r.gasUsage.emplace_back(0, "EAN50", 100.0, 100.0, -20.0, false);
        r.gasUsage.emplace_back(5, "O2", 100.0, 100.0, 30.0, false);
        const auto marks = Geo::shortMarks(r, &input);
        QCOMPARE(marks.size(), std::size_t(2));
        // Cylinder 0 is breathed last on the one-minute stop at 21 m, which ends at minute 27. The
        // switch to the next gas comes at 30, so the mark must not wait for it.
        QCOMPARE(marks[0].t, 27.0);
        QCOMPARE(marks[0].d, 21.0);
        QVERIFY2(marks[0].label.find("20 bar") != std::string::npos &&
                     marks[0].label.find("240") != std::string::npos,
                 marks[0].label.c_str());
        // No step breathes cylinder 5: the end of the profile. Its 30 bar left are no shortfall
        // but 20 bar below the 50 bar reserve, as the gas-left lines say.
        QCOMPARE(marks[1].t, 90.0);
        QVERIFY2(marks[1].label.find("20 bar") != std::string::npos &&
                     marks[1].label.find("below the 50 bar reserve") != std::string::npos &&
                     marks[1].label.find("short") == std::string::npos,
                 marks[1].label.c_str());
    }

    // Reads the volume out of the gas-left line and looks for it in the chart's label, so both
    // texts must round the same way in each language and unit system.
    void aShortfallLabelNamesTheGasLeftLinesVolume() {
        // 20.02 bar short of a 12 L cylinder is 240.24 L: the gas-left line takes it up to 241,
        // the chart read 240.
        LocaleGuard locale;
        Folders folders;
        Session session(folders);
        const auto run = computed(*session.store, ProvMode::rec, 18, 40);
        QVERIFY(run && !run->input.cylinders.empty());
        const struct {
            double shortBar;
            // In litres the products are 240.24, 81.03, 14.4 and 245.28. Each lies less than half
            // a litre above a whole number, so rounding to the nearest gives another figure than
            // rounding up.
            double volumeL;
        } shortfalls[] = {{20.02, 12}, {7.3, 11.1}, {0.6, 24}, {35.04, 7}};
        for (const char* language : {"en", "ru"}) {
            ostrakel::I18n::setLanguage(language);
            for (const auto units :
                 {ostrakel::UnitSystem::metric, ostrakel::UnitSystem::imperial}) {
                ostrakel::Units::set(units);
                for (const auto& c : shortfalls) {
                    auto input = run->input;
                    input.cylinders.erase(input.cylinders.begin() + 1, input.cylinders.end());
                    input.cylinders[0].volumeL = c.volumeL;
                    input.cylinders[0].startPressureBar = 200;
                    auto r = run->result;
                    // More gas is used than the 200 bar at the start, so the pressure left is
                    // negative: with 20.02 bar short, 220.02 bar are used and -20.02 remain.
                    r.gasUsage = {{0, input.cylinders[0].gas.name(), (200 + c.shortBar) * c.volumeL,
                                   200 + c.shortBar, -c.shortBar, false}};
                    const auto rows = ostrakel::GasRemaining::rows(
                        input, r, ostrakel::GasRemaining::Scenario::plan);
                    QVERIFY(!rows.empty());
                    const auto line =
                        QString::fromStdString(ostrakel::GasRemaining::reserveText(rows[0]));
                    // The line carries its volume in brackets. The closing one is searched from
                    // the opening one, and both are checked before the text between them is cut
                    // out.
                    const auto open = line.indexOf('(');
                    const auto close = line.indexOf(')', open);
                    QVERIFY2(open >= 0 && close > open, qPrintable(line));
                    const auto volume = line.mid(open + 1, close - open - 1);
                    const auto marks = Geo::shortMarks(r, &input);
                    QCOMPARE(marks.size(), std::size_t(1));
                    const auto label = QString::fromStdString(marks[0].label);
                    QVERIFY2(label.contains(volume), qPrintable(label + " / " + line));
                }
            }
        }
        // The loop ends on imperial units; later tests start from metric again.
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    // Places the same 20 bar shortage on each part of the dive and at three chart sizes, then
    // checks the label's measured box against the canvas edges and against each line of the
    // profile.
    void aShortfallLabelLiesClearOfTheProfile() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        Folders folders;
        Session session(folders);
        const auto run = computed(*session.store, ProvMode::rec, 18, 40);
        QVERIFY(run && !run->input.cylinders.empty());
        auto input = run->input;
        input.cylinders.erase(input.cylinders.begin() + 1, input.cylinders.end());
        input.cylinders[0].volumeL = 12;
        const auto base = threeGases(run->result);
        // A rough font: wider than the default guess, so a place found for it is a real one.
        const Geo::Measure measure = [](const std::string& text, bool bold) {
            // Characters are counted in a QString, because the size of the std::string is in UTF-8
            // bytes and would count the middle dot twice.
            return Geo::TextSize{(bold ? 7.5 : 7.0) * double(QString::fromStdString(text).size()),
                                 14};
        };
        // With the three-gas plan the marks fall at minute 27 for cylinder 0, 90 for cylinder 1
        // and 22 for cylinder 2. Cylinder 5 falls back to the last point of the profile.
        const struct {
            const char* name;
            std::int64_t cylinder; ///< short; 5 is breathed by no step: the end of the profile
        } marks[] = {{"deco stop", 0}, {"last stop", 1}, {"bottom", 2}, {"end", 5}};
        const struct {
            double w;
            double h;
        } sizes[] = {{600, 300}, {400, 150}, {320, 140}};
        for (const auto& mark : marks) {
            for (const auto& size : sizes) {
                auto r = base;
                r.gasUsage = {{mark.cylinder, "Gas", 2400.0, 220.0, -20.0, false}};
                const auto scene = Geo::scene(r, &input, size.w, size.h, measure);
                // The shortage label is found by its ink, as its wording depends on the case.
                const auto label =
                    std::find_if(scene.labels.begin(), scene.labels.end(),
                                 [](const Geo::Label& l) { return l.ink == Geo::Ink::shortage; });
                QVERIFY2(label != scene.labels.end(), mark.name);
                // The box comes from the same measure the scene was given, and the label's point
                // is the centre of that box in both directions.
                const auto box = measure(label->text, label->bold);
                const double left = label->at.x - box.width / 2;
                const double right = label->at.x + box.width / 2;
                const double top = label->at.y - box.height / 2;
                const double bottom = label->at.y + box.height / 2;
                const QString where = QString("%1 at %2×%3").arg(mark.name).arg(size.w).arg(size.h);
                QVERIFY2(left >= 0 && right <= size.w && top >= 0 && bottom <= size.h,
                         qPrintable(where));
                // Walked in half-point steps, so no part of the line may enter the label.
                for (const auto& line : scene.profile) {
                    const double length = std::hypot(line.b.x - line.a.x, line.b.y - line.a.y);
                    const int steps = std::max(1, int(length * 2));
                    for (int i = 0; i <= steps; ++i) {
                        const double f = double(i) / steps;
                        const double x = line.a.x + f * (line.b.x - line.a.x);
                        const double y = line.a.y + f * (line.b.y - line.a.y);
                        // The comparisons are strict, so a line may touch the edge of the label
                        // but not enter it.
                        QVERIFY2(!(x > left && x < right && y > top && y < bottom),
                                 qPrintable(where));
                    }
                }
            }
        }
    }

    // Moves one gas switch along the dive and checks all labels of the scene, not just the
    // switch's, against the profile and both axes. No measure is passed, so the scene falls back
    // on its own estimate of text size.
    void axisAndSwitchLabelsLieClearOfEveryLine() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        Folders folders;
        Session session(folders);
        const auto run = computed(*session.store, ProvMode::rec, 18, 40);
        QVERIFY(run);
        const struct {
            const char* name;
            double t;
            double d;
        } switches[] = {
            {"on the descent", 1, 10}, {"at the bottom", 10, 40}, {"on the ascent", 30, 20}};
        const struct {
            double w;
            double h;
        } sizes[] = {{600, 300}, {400, 150}, {320, 140}};
        for (const auto& sw : switches) {
            for (const auto& size : sizes) {
                auto r = run->result;
                r.steps = {step(StepKind::descent, 40, 4, 4, 0, "Back Air"),
                           step(StepKind::gasSwitch, sw.d, 0, sw.t, 1, "Loop SP"),
                           step(StepKind::level, 40, 20, 24, 1, "Loop SP"),
                           step(StepKind::ascent, 0, 36, 60, 1, "Loop SP")};
                r.editProfile().clear();
                for (int t = 0; t <= 60; ++t) {
                    // Down at 10 m a minute to 40 m, level until minute 24, then a straight line
                    // up to the surface at 60. Minute 42, halfway up, is at 20 m.
                    const double d = t < 4 ? 10.0 * t : t <= 24 ? 40 : 40 - (t - 24) * 40.0 / 36;
                    r.editProfile().emplace_back(double(t), d, 0.0);
                }
                r.runtimeMin = 60;
                r.maxDepthM = 40;
                r.error.reset();
                // With no gas usage there are no shortage labels, so only the axis and switch
                // labels compete for room.
                r.gasUsage.clear();
                const auto scene = Geo::scene(r, nullptr, size.w, size.h);
                std::vector<Geo::Line> lines = scene.profile;
                // The axes come as three corner points, which make two lines. They join the
                // profile so that one loop tests both.
                lines.push_back({scene.axes[0], scene.axes[1]});
                lines.push_back({scene.axes[1], scene.axes[2]});
                const QString where = QString("%1 at %2×%3").arg(sw.name).arg(size.w).arg(size.h);
                // The checks below loop over the labels and would pass on an empty list, so a
                // minimum is required first.
                QVERIFY2(scene.labels.size() >= 4, qPrintable(where));
                for (const auto& label : scene.labels) {
                    // The scene's own estimate when no font measures: 6.5 points a character.
                    const double w = 6.5 * double(QString::fromStdString(label.text).size());
                    // A trailing label ends at its point, the others are centred on it. Ten
                    // characters are 65 points wide, so they reach 65 to the left when trailing
                    // and 32.5 to each side when centred.
                    const double left = label.trailing ? label.at.x - w : label.at.x - w / 2;
                    const double right = left + w;
                    const double top = label.at.y - 6;
                    const double bottom = label.at.y + 6;
                    for (const auto& line : lines) {
                        const double length = std::hypot(line.b.x - line.a.x, line.b.y - line.a.y);
                        const int steps = std::max(1, int(length * 2));
                        for (int i = 0; i <= steps; ++i) {
                            const double f = double(i) / steps;
                            const double x = line.a.x + f * (line.b.x - line.a.x);
                            const double y = line.a.y + f * (line.b.y - line.a.y);
                            QVERIFY2(!(x > left && x < right && y > top && y < bottom),
                                     qPrintable(where + ": " + QString::fromStdString(label.text)));
                        }
                    }
                }
            }
        }
    }

    // Uses up exactly the 200 bar the cylinder starts with. Nothing is left and nothing is
    // overdrawn, so the label must be the plain words alone, with no figure for the shortfall or
    // the reserve.
    void aCylinderBreathedToNothingIsOutOfGasNotBelowItsReserve() {
        LocaleGuard locale;
        Folders folders;
        Session session(folders);
        const auto run = computed(*session.store, ProvMode::rec, 18, 40);
        QVERIFY(run && !run->input.cylinders.empty());
        auto input = run->input;
        // With a reserve set, an empty cylinder is also 50 bar below it. The test makes sure that
        // being empty wins.
        input.settings.reserveBar = 50;
        input.cylinders[0].startPressureBar = 200;
        const struct {
            const char* language;
            const char* label;
        } languages[] = {{"en", "Out of gas"}, {"ru", "Нет газа"}};
        for (const auto& language : languages) {
            ostrakel::I18n::setLanguage(language.language);
            for (const auto units :
                 {ostrakel::UnitSystem::metric, ostrakel::UnitSystem::imperial}) {
                ostrakel::Units::set(units);
                // Negative zero equals zero in comparisons but can print with a minus sign, so
                // both are tried.
                for (const double left : {0.0, -0.0}) {
                    auto r = run->result;
                    r.gasUsage = {{0, input.cylinders[0].gas.name(),
                                   200.0 * input.cylinders[0].volumeL, 200.0, left, false}};
                    const auto marks = Geo::shortMarks(r, &input);
                    QCOMPARE(marks.size(), std::size_t(1));
                    QCOMPARE(marks[0].label, std::string(language.label));
                }
            }
        }
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    // Compares the whole label with the gas-left line for the same usage, so a difference in
    // wording, rounding or units fails, not just a wrong number.
    void aChartLabelBelowTheReserveReadsAsItsGasLeftLine() {
        LocaleGuard locale;
        Folders folders;
        Session session(folders);
        const auto run = computed(*session.store, ProvMode::rec, 18, 40);
        QVERIFY(run && !run->input.cylinders.empty());
        for (const char* language : {"en", "ru"}) {
            ostrakel::I18n::setLanguage(language);
            for (const auto units :
                 {ostrakel::UnitSystem::metric, ostrakel::UnitSystem::imperial}) {
                ostrakel::Units::set(units);
                // 48 bar left: 2 bar below the reserve, the walked EAN50; 48.1 bar in 48 L
                // reads "2 bar" on the line, and its litres must be the line's too (96 L, not
                // the 91 L of the unrounded 1.9 bar).
                for (const auto& [left, volumeL] :
                     {std::pair{48.0, 0.0}, std::pair{48.1, 48.0}, std::pair{47.6, 12.0}}) {
                    auto r = run->result;
                    // A fresh copy for each row, because the volume is overwritten below and the
                    // row with 0.0 relies on the planned one.
                    auto input = run->input;
                    input.settings.reserveBar = 50;
                    input.cylinders[0].startPressureBar = 200;
                    if (volumeL > 0) {
                        input.cylinders[0].volumeL = volumeL;
                    }
                    // Used and left add up to the 200 bar at the start. With 48.1 bar left, 151.9
                    // bar are used.
                    r.gasUsage = {{0, input.cylinders[0].gas.name(),
                                   (200.0 - left) * input.cylinders[0].volumeL, 200.0 - left, left,
                                   false}};
                    const auto marks = Geo::shortMarks(r, &input);
                    QCOMPARE(marks.size(), std::size_t(1));
                    const auto rows = ostrakel::GasRemaining::rows(
                        input, r, ostrakel::GasRemaining::Scenario::plan);
                    QVERIFY(!rows.empty());
                    QCOMPARE(marks[0].label, ostrakel::GasRemaining::reserveText(rows[0]));
                }
            }
        }
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    // Builds a new chart after each change of language and reads the button's text. The plans are
    // made once beforehand, so only the chart's own words can differ.
    void theBailoutToggleReadsInTheInterfaceLanguage() {
        LocaleGuard locale;
        const auto input = ostrakel::PlanInput::sampleCCR();
        const auto main = ostrakel::Planning::plan(input);
        const auto bailout = ostrakel::Planning::bailout(input, true);
        QVERIFY(bailout);
        const std::pair<const char*, QString> cases[] = {{"ru", QStringLiteral("Бейлаут")},
                                                         {"en", QStringLiteral("Bailout")}};
        for (const auto& [language, word] : cases) {
            ostrakel::I18n::setLanguage(language);
            ProvProfileChart chart(input, main, bailout);
            auto* toggle = chart.findChild<QPushButton*>("plan.profToggle.bailout");
            QVERIFY2(toggle, language);
            QCOMPARE(toggle->text(), word);
        }
    }

    // Plans a rebreather dive in each language and looks up each setpoint and stop label of the
    // chart in the stops table. Russian and German use a decimal comma, so a number formatted
    // without the language would not be found.
    void rebreatherMarksReadAsTheStopsTable() {
        // The walk saw "SP 1.2" on a Russian chart beside "SP 1,2" in the table, and a 9 m stop
        // of 4:00 in the table marked "5 min" on the chart.
        for (const char* language : {"ru", "en", "de"}) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(language);
            // Low setpoint near the surface both ways, as the guided rebreather step sets it.
            auto input = ostrakel::PlanInput::sampleCCR();
            // The deco setpoint is made equal to the bottom one, so that the changes of setpoint
            // come from the two switch depths, 12 on the way down and 6 on the way up.
            input.settings.setpointByDepth = true;
            input.settings.decoSetpoint = input.settings.bottomSetpoint;
            input.settings.descentSwitchDepth = 12;
            input.settings.ascentSwitchDepth = 6;
            const auto result = ostrakel::Planning::plan(input);
            QVERIFY2(!result.error, language);
            const auto table = PlanSummaryText::stopsTable(result, &input);
            const auto s = Geo::scene(result, &input, 600, 300);
            std::set<std::string> gases;
            for (const auto& row : table.rows) {
                gases.insert(row.gas);
            }
            std::size_t setpoints = 0;
            std::size_t stops = 0;
            const std::string dot = " \u00B7 ";
            for (const auto& label : s.labels) {
                if (label.text.find("SP") != std::string::npos) {
                    ++setpoints;
                    // The mark is the table's gas: the diluent with its setpoint.
                    const bool named = gases.contains(label.text);
                    QVERIFY2(named, qPrintable(QString::fromUtf8(language) + ": " +
                                               QString::fromStdString(label.text)));
                }
                const auto at = label.text.find(dot);
                // A gas with its setpoint contains the same middle dot as a stop mark, so the dot
                // alone does not identify a stop. The colon of the time and the absence of "SP"
                // do.
                if (at == std::string::npos || label.text.find(':') == std::string::npos ||
                    label.text.find("SP") != std::string::npos) {
                    continue;
                }
                // A stop mark: its time is the table's hold at that depth, as the table writes it.
                ++stops;
                // Positions and sizes are both in bytes, so the two-byte middle dot does no harm.
                // From "9 m · 4:00" this takes "9 m", and the next line takes "4:00".
                const auto depth = label.text.substr(0, at);
                const auto shown = label.text.substr(at + dot.size());
                bool found = false;
                for (const auto& row : table.rows) {
                    // Depth and time must match in the same row; a table can hold the same time at
                    // another depth.
                    found = found ||
                            (depth == row.depth + " " +
                                          ostrakel::Units::label(ostrakel::UnitQuantity::depth) &&
                             row.time == shown);
                }
                QVERIFY2(found, qPrintable(QString::fromUtf8(language) + ": " +
                                           QString::fromStdString(label.text)));
            }
            // The checks above only run for labels that were found, so both counters must show
            // that there were some.
            QVERIFY2(setpoints > 0, language);
            QVERIFY2(stops > 0, language);
        }
    }

    // Collects the gas names of the main and the bailout tables, then reads the legend from the
    // chart's widgets after a click on the toggle and the marks from the scene.
    void everyRebreatherLineNamesItsGasAsTheTableDoes() {
        // The bailout chart's legend read "· SP 0.7" and its switch mark "· SP 1.3": a line
        // named by no gas at all.
        for (const char* language : {"en", "ru"}) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(language);
            const auto input = ostrakel::PlanInput::sampleCCR();
            const auto main = ostrakel::Planning::plan(input);
            const auto bailout = ostrakel::Planning::bailout(input, true);
            QVERIFY(bailout && !bailout->error);
            std::set<QString> gases;
            // The bailout is an optional, so it is dereferenced and its address taken to put both
            // results into one list of pointers.
            for (const auto* result : {&main, &*bailout}) {
                for (const auto& row : PlanSummaryText::stopsTable(*result, &input).rows) {
                    gases.insert(QString::fromStdString(row.gas));
                }
            }
            ProvProfileChart chart(input, main, bailout);
            chart.show();
            // The chart opens on the main plan, so the bailout's legend has to be asked for by
            // clicking.
            QTest::mouseClick(named<QPushButton>(chart, "plan.profToggle.bailout"), Qt::LeftButton);
            QVERIFY(chart.showBailout());
            const auto entries = chart.findChildren<QWidget*>("plan.profileLegendEntry");
            QVERIFY2(entries.size() >= 2, language);
            bool loop = false;
            for (const auto* entry : entries) {
                // The swatch is a label without text; the name is the one with it.
                QString text;
                for (const auto* label : entry->findChildren<QLabel*>()) {
                    text += label->text();
                }
                // A text that starts with the dot has a setpoint but no gas before it. The lookup
                // below would also fail, but this check names the cause.
                QVERIFY2(!text.startsWith(QStringLiteral("\u00b7")), qPrintable(text));
                QVERIFY2(gases.contains(text),
                         qPrintable(QString::fromUtf8(language) + ": " + text));
                loop = loop || text.contains(QStringLiteral("SP"));
            }
            // At least one entry must carry a setpoint, or the case the test is about did not
            // occur.
            QVERIFY2(loop, language);
            // The switch marks on the drawing name their gas the same way.
            for (const auto& label : Geo::scene(*bailout, &input, 600, 300).labels) {
                QVERIFY2(!label.text.starts_with("\u00b7"),
                         qPrintable(QString::fromStdString(label.text)));
            }
        }
    }

    // Sets up a dive on which the loop is breathed at more than one setpoint, and requires the
    // legend to name the one of 1.2 that a mark on the drawing names too.
    void theLoopsLegendNamesTheSetpointItsMarkNames() {
        // The walk's bailout chart: its legend read "Tx15/55 · SP 0.7", the descent's low
        // setpoint, for a line its mark names "Tx15/55 · SP 1.2".
        for (const char* language : {"en", "ru"}) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(language);
            auto input = ostrakel::PlanInput::sampleCCR();
            // 15 % oxygen and 55 % helium, the mix shown as Tx15/55.
            input.cylinders[0].gas = ostrakel::Gas(0.15, 0.55);
            input.settings.setpointByDepth = true;
            input.settings.bottomSetpoint = 1.2;
            // Bottom and deco share 1.2, so one high setpoint is expected in the legend whichever
            // phase it is taken from.
            input.settings.decoSetpoint = 1.2;
            input.settings.descentSwitchDepth = 12;
            input.settings.ascentSwitchDepth = 3;
            input.settings.lastStopDepth = 6;
            const auto bailout = ostrakel::Planning::bailout(input, false);
            QVERIFY(bailout && !bailout->error);
            const std::string legend = Geo::legendGasName(*bailout, 0);
            // Formatted in the current language: "1.2" in English, "1,2" in Russian.
            const std::string high = ostrakel::I18n::decimal(1.2, ostrakel::Digits(1));
            QVERIFY2(legend.ends_with("SP " + high), legend.c_str());
            bool marked = false;
            for (const auto& label : Geo::scene(*bailout, &input, 600, 300).labels) {
                // The match is on the full text, gas and setpoint together, so a mark with the
                // same setpoint but another name does not count.
                marked = marked || label.text == legend;
            }
            QVERIFY2(marked, legend.c_str());
        }
    }

    void shortGasDropsTheFirstWordOnly() {
        struct Case {
            const char* name;
            const char* expected;
        };
        // A single word stays, even with a space before it, since nothing would remain after
        // dropping it. From two words on the first goes, and the rest is joined with single
        // spaces: "a  b   c" becomes "b c".
        const Case cases[] = {{"Air", "Air"},
                              {" Air", " Air"},
                              {"Deco EAN50", "EAN50"},
                              {"Bottom Tx 18/45", "Tx 18/45"},
                              {"a  b   c", "b c"}};
        for (const auto& c : cases) {
            QCOMPARE(Geo::shortGas(c.name), std::string(c.expected));
        }
    }

    // Goes through three states: no bailout, a bailout that failed, and the bailout taken away
    // again while it is on show.
    void theChartShowsItsBailoutOnlyWhenThereIsOne() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        const auto run = computed(*session.store, ProvMode::rec, 18, 40);
        QVERIFY(run);
        const auto main = threeGases(run->result);
        ProvProfileChart lone(run->input, main, std::nullopt);
        lone.show();
        QVERIFY(!named<QWidget>(lone, "plan.profToggle")->isVisible());
        QVERIFY(named<QWidget>(lone, "plan.profileLegend")->isVisible());
        // The plan breathes three gases, and each has one legend entry.
        QCOMPARE(lone.findChildren<QWidget*>("plan.profileLegendEntry").size(), 3);
        auto failed = main;
        // A bailout with an error still counts as one: the toggle is offered, and choosing it
        // shows the error in place of the drawing.
        failed.error = "no ascent";
        ProvProfileChart both(run->input, main, failed);
        both.show();
        QVERIFY(named<QWidget>(both, "plan.profToggle")->isVisible());
        QTest::mouseClick(named<QPushButton>(both, "plan.profToggle.bailout"), Qt::LeftButton);
        QVERIFY(both.showBailout());
        QVERIFY(named<QWidget>(both, "plan.profError")->isVisible());
        QVERIFY(!named<QWidget>(both, "plan.profileCanvas")->isVisible());
        // The chart is still on the bailout here. Removing it must bring back the main plan's
        // drawing, or the reader would be left with an error for a plan that is gone.
        both.setResults(run->input, main, std::nullopt);
        QVERIFY(named<QWidget>(both, "plan.profileCanvas")->isVisible());
        // Screen readers get the description from the canvas, so it must follow the results just
        // set and not those of the failed bailout.
        QCOMPARE(named<QWidget>(both, "plan.profileCanvas")->accessibleDescription(),
                 QString::fromStdString(Geo::ariaValue(main, &run->input)));
    }

    // Puts a button under the chart and switches back and forth while watching the button's place.
    // The chart must keep the room of a legend even while the plan on show has none.
    void switchingToTheBailoutMovesNothingBelowTheChart() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        const auto run = computed(*session.store, ProvMode::rec, 18, 40);
        QVERIFY(run);
        // One gas on the main plan, three on the bailout: only the bailout has a legend.
        const struct {
            const char* name;
            ostrakel::PlanResult main;
            ostrakel::PlanResult bailout;
        } cases[] = {
            {"legend on the bailout only", run->result, threeGases(run->result)},
            {"legend on the main plan only", threeGases(run->result), run->result},
        };
        for (const auto& c : cases) {
            QWidget window;
            auto* column = new QVBoxLayout(&window);
            // The window is the parent of the chart and the button and deletes them when it goes
            // out of scope at the end of each case.
            auto* chart = new ProvProfileChart(run->input, c.main, c.bailout, &window);
            column->addWidget(chart);
            auto* below = new QPushButton(QStringLiteral("Save"), &window);
            column->addWidget(below);
            // The stretch takes up the spare height, so chart and button sit at their natural
            // heights and a chart that grows or shrinks would move the button.
            column->addStretch(1);
            window.resize(700, 600);
            window.show();
            // The layout has to be in place before positions are compared; otherwise the first
            // showing of the window could pass for a movement.
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            auto* bailout = named<QPushButton>(*chart, "plan.profToggle.bailout");
            auto* mainPlan = named<QPushButton>(*chart, "plan.profToggle.main");
            // The second function tells whether the click took effect. Without it a toggle that
            // does nothing would leave the button still and pass.
            QVERIFY(staysStill(
                below, [&] { QTest::mouseClick(bailout, Qt::LeftButton); },
                [&] { return chart->showBailout(); },
                QStringLiteral("%1: to the bailout").arg(QLatin1String(c.name))));
            // The way back is checked too, because a height kept in one direction could still be
            // given up in the other.
            QVERIFY(staysStill(
                below, [&] { QTest::mouseClick(mainPlan, Qt::LeftButton); },
                [&] { return !chart->showBailout(); },
                QStringLiteral("%1: back to the main plan").arg(QLatin1String(c.name))));
        }
    }
};

TREVANOR_QT_MAIN(ProvProfileGeometryTest)
} // namespace trevanor::tests::prov_profile_geometry_test
#include "prov_profile_geometry_test.moc"
