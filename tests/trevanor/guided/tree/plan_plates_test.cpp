// The texts of the two plates: comparison lines with their rounding and brackets, the
// recreational limit line, whole-percent CNS, the main cylinder's gas line, new warnings only,
// and the stale plate with nothing pending.
#include "tests/trevanor/guided/tree/tree_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/cave/ux/vizu_ux_fix.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/tree/plan_plates.hpp"
#include "trevanor/guided/tree/step_tree_rules.hpp"

#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_edit.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"

#include <cmath>
#include <limits>

namespace trevanor::tests::plan_plates_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ProvMode;
namespace R = StepTreeRules;

namespace {

// Value-initialised, so the limit, gas and warning fields stay at their defaults until a test sets
// the ones it needs.
ostrakel::PlanSummary summary(double runtime, double tts, double cns) {
    ostrakel::PlanSummary s{};
    s.runtime = runtime;
    s.tts = tts;
    s.cns = cns;
    return s;
}

// Carries just the two values the gas line is tested on: the id that pairs a cylinder across the
// two plans, and its end pressure, which may be negative when the plan runs short.
ostrakel::PlanCylinderGas gas(const char* id, double end) {
    ostrakel::PlanCylinderGas line{};
    line.id = id;
    line.endPressure = end;
    return line;
}

} // namespace

// Qt Test runs the private slots in declaration order on one object. The first four check the
// rules on hand-built trees and summaries, with no widget; the last two apply a tree to a
// StalePlate and read its labels and button.
class PlanPlatesTest : public QObject {
    Q_OBJECT

private slots:
    // The same tree is passed to R::rows twice, differing only in the last argument, so a change
    // of colour can come from nothing but the set's verdict.
    void aFailingPickMarksTheGasStepAsFailing() {
        TreeWorld w;
        w.answerDt(ProvMode::ocTech, 62, 23);
        w.vm().edit(ProvMode::ocTech, ostrakel::ProvNode::gas, [](ostrakel::TreeAnswers a) {
            a.branch = ostrakel::GasBranch::calc;
            return a;
        });
        // The gas step answered and left: its row shows the answer, not the editor.
        auto tree = w.tree(ProvMode::ocTech);
        // The tree is a copy of the model's, so filling the step and moving on by hand reaches
        // neither the model nor its checks.
        tree.filled.insert(ostrakel::ProvNode::gas);
        tree.current = ostrakel::ProvNode::plan;
        // Captures the tree by reference and rebuilds the rows on each call. If there were no gas
        // row the result would be a default RowLook, which is why the state is compared as well as
        // the colour.
        const auto gasRow = [&tree](bool fails) {
            for (const auto& row : R::rows(tree, std::nullopt, fails)) {
                if (row.node == ostrakel::ProvNode::gas) {
                    return row;
                }
            }
            return R::RowLook{};
        };
        QCOMPARE(gasRow(false).state, ostrakel::ProvNodeState::filled);
        QCOMPARE(gasRow(false).colour, R::Colour::green);
        QCOMPARE(gasRow(true).colour, R::Colour::red);
        // Only the gas step carries the set's verdict.
        for (const auto& row : R::rows(tree, std::nullopt, true)) {
            if (row.node == ostrakel::ProvNode::dt) {
                QCOMPARE(row.colour, R::Colour::green);
            }
        }
    }

    // The bracket is rounded from the raw difference, not from the two rounded sides: 41.6 and
    // 42.4 both read 42, yet their 0.8 gives (+1). Halves go away from zero, so 2.5 reads 3 and
    // -2.5 reads -3. A zero difference has no bracket. NaN and a value as large as 1e300 both read
    // as a dash, and then no difference is given.
    void comparisonLinesRoundEachSideAndTheDifference() {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const struct {
            double before, after;
            const char* unit;
            const char* expected;
        } cases[] = {
            {42.0, 45.0, "", "X 42 \u2192 45 (+3)"},  {45.0, 42.0, "", "X 45 \u2192 42 (-3)"},
            {42.0, 42.0, "", "X 42 \u2192 42"},       {41.6, 42.4, "", "X 42 \u2192 42 (+1)"},
            {2.5, -2.5, "%", "X 3% \u2192 -3% (-5)"}, {nan, 40.0, "", "X \u2014 \u2192 40"},
            {1e300, 40.0, "", "X \u2014 \u2192 40"},
        };
        for (const auto& c : cases) {
            QCOMPARE(QString::fromStdString(R::compare("X", c.before, c.after, c.unit)),
                     QString::fromUtf8(c.expected));
        }
        // The line names the limit of the depth, as the tile does; a used-up limit reads in
        // the tile's word, never as a minus minute count; a dive planned to its limit has 0
        // minutes left but still its limit.
        const QString gone = QString::fromStdString(ostrakel::I18n::text(14600));
        // Takes the minutes left and the limit separately because the line needs both: the limit
        // is the number shown, while the minutes left decide whether the word replaces it.
        const auto figures = [](std::optional<std::int64_t> left,
                                std::optional<std::int64_t> limit) {
            ostrakel::PlanSummary s{0, 0, 0, 0};
            s.ndl = left;
            s.noStopLimit = limit;
            return s;
        };
        // In the first row 12 minutes are left of a limit of 40, and 40 is what appears. A missing
        // limit reads as a dash. With -1 left the limit of 30 gives way to the word, while 0 left
        // still shows 45, so the boundary lies below zero.
        const struct {
            ostrakel::PlanSummary before, after;
            QString expected;
        } lines[] = {
            {figures(std::nullopt, std::nullopt), figures(12, 40),
             QString::fromUtf8("NDL \u2014 \u2192 40")},
            {figures(9, 45), figures(std::nullopt, std::nullopt),
             QString::fromUtf8("NDL 45 \u2192 \u2014")},
            {figures(-1, 30), figures(5, 52), QStringLiteral("NDL %1 \u2192 52").arg(gone)},
            {figures(3, 52), figures(-4, 30), QStringLiteral("NDL 52 \u2192 %1").arg(gone)},
            {figures(0, 45), figures(0, 45), QStringLiteral("NDL 45 \u2192 45")},
        };
        for (const auto& line : lines) {
            QCOMPARE(QString::fromStdString(R::ndlLine(line.before, line.after)), line.expected);
        }
    }

    void theDifferenceTextsFollowTheModeAndTheCylinders() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        // The last member, the list of changes, is left empty; this is what yields "no changes"
        // here and its Russian counterpart at the end.
        ostrakel::PlanDiff diff{summary(40.2, 12, 11.2), summary(44.6, 15, 14.0), {}};
        diff.before.ndl = 7;
        diff.before.noStopLimit = 38;
        // The two plans list their cylinders in opposite order, so the gas line must pair them by
        // id. Pairing by position would set 90 against 110 instead of 70.
        diff.before.gas = {gas("duzedurid-c1", 90), gas("duzedurid-c2", 120)};
        diff.after.gas = {gas("duzedurid-c2", 110), gas("duzedurid-c1", 70)};
        // "Cns" stands in both plans and "NoDeco" only in the earlier one, so neither may be
        // reported; "Otu" and "Ppo2" remain.
        diff.before.warnings = {"NoDeco", "Cns"};
        diff.after.warnings = {"Otu", "Cns", "Ppo2"};

        const auto tech = R::diffTexts(ProvMode::ocTech, diff, {{"duzedurid-c1", "Back gas"}}, 200);
        // The raw difference of 4.4 gives (+4), although the rounded sides, 40 and 45, lie 5
        // apart.
        QCOMPARE(QString::fromStdString(tech.changes), QString("no changes"));
        QCOMPARE(QString::fromStdString(tech.runtime),
                 QString::fromUtf8("Runtime 40 \u2192 45 (+4)"));
        QCOMPARE(QString::fromStdString(tech.second), QString::fromUtf8("TTS 12 \u2192 15 (+3)"));
        // CNS is raised to a whole percent before the comparison: 11.2 becomes 12, and the bracket
        // is 14 - 12 = 2. The raw difference of 2.8 would have given +3.
        QCOMPARE(QString::fromStdString(tech.cns), QString::fromUtf8("CNS 12% \u2192 14% (+2)"));
        QVERIFY(tech.gas.has_value());
        QVERIFY(QString::fromStdString(*tech.gas).startsWith("Gas Back gas"));
        QVERIFY(QString::fromStdString(*tech.gas).contains("90"));
        QVERIFY(QString::fromStdString(*tech.gas).contains("70"));
        // Only the warnings new since the plan before, in the order of the plan after.
        const ostrakel::PlanCodes::Names names{{"duzedurid-c1", "Back gas"}};
        QCOMPARE(tech.warnings, (std::vector<std::string>{VizuUxWarning::text("Otu", names),
                                                          VizuUxWarning::text("Ppo2", names)}));

        // In recreational mode the second line is the NDL instead of the TTS. It shows the limit
        // of 38, not the 7 minutes left, and a dash for the later plan, whose limit was never set.
        const auto rec = R::diffTexts(ProvMode::rec, diff, {}, 0);
        QCOMPARE(QString::fromStdString(rec.second), QString::fromUtf8("NDL 38 \u2192 \u2014"));

        // Without the first cylinder in the plan after, no gas line.
        diff.after.gas = {gas("duzedurid-c2", 110)};
        QVERIFY(!R::diffTexts(ProvMode::ocTech, diff, {}, 0).gas);
        // An empty list has to end the same way as one that lacks the cylinder, without its first
        // element being read.
        diff.after.gas.clear();
        QVERIFY(!R::diffTexts(ProvMode::ocTech, diff, {}, 0).gas);

        ostrakel::I18n::setLanguage("ru");
        QCOMPARE(QString::fromStdString(R::diffTexts(ProvMode::ocTech, diff, {}, 0).changes),
                 QString("без изменений"));
    }

    void theGasLineCountsItsCylinderKeepingItsReserve() {
        // The plate counted a shortfall in the plan's highest fill with no reserve, while the
        // shortage banner beside it counts the cylinder's own fill keeping its reserve.
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        const auto tree = ostrakel::Duzedurid::newTree(ProvMode::ocTech);
        ostrakel::PlanInput input = ostrakel::PlanInput::sampleTech();
        // Leaves one cylinder, so that index 0 is the only one an id can resolve to.
        input.cylinders.erase(input.cylinders.begin() + 1, input.cylinders.end());
        input.cylinders[0].startPressureBar = 200;
        input.settings.reserveBar = 50;
        ostrakel::PlanDiff diff{summary(40, 12, 11), summary(44, 15, 14), {}};
        diff.before.gas = {gas("duzedurid-c0", 60)};
        // A negative end pressure is the shortfall: 400 bar missing after the 200 bar fill is used
        // makes the 600 bar counted below.
        diff.after.gas = {gas("duzedurid-c0", -400)};
        const auto fill = R::gasLineFill(diff, tree, input);
        // The "c0" in the id leads to cylinder 0 of the input, and the 50 bar comes from the
        // input's own reserve setting.
        QCOMPARE(fill, ostrakel::fillOf(input, 0).keeping(50));
        const auto texts = R::diffTexts(ProvMode::ocTech, diff, {}, fill);
        QVERIFY(texts.gas);
        // 400 bar beyond a 200 bar fill, each cylinder keeping 50 bar: more than the highest
        // fill alone would count.
        const auto more = ostrakel::GasWords::moreCount(600, fill);
        // Guards the check that follows: if both fills gave the same count, the text could not
        // show which of them was used.
        QVERIFY(more > ostrakel::GasWords::moreCount(600, ostrakel::capFill(input)));
        QVERIFY2(QString::fromStdString(*texts.gas).contains(QString::number(more) + " more"),
                 texts.gas->c_str());
        // A line that names none of the plan's cylinders falls back to its highest fill.
        diff.before.gas = {gas("duzedurid-c7", 60)};
        // The later plan still names c0, so a match on that side alone is not enough to pick a
        // cylinder's own fill.
        QCOMPARE(R::gasLineFill(diff, tree, input), ostrakel::capFill(input));
    }

    void theStalePlateWithNothingPendingStillOffersUndo() {
        TreeWorld world;
        auto tree = world.tree(ProvMode::rec);
        // Staleness is set directly on a copy, with no edit behind it, which gives a stale plate
        // that has no change to list.
        tree.stale = ostrakel::ProvNode::gf;
        StalePlate plate(world.ctx, ProvMode::rec);
        plate.apply(tree);
        plate.show();
        QCOMPARE(shown<QLabel>(plate, "plan.staleChanges")->text(), QString());
        QVERIFY(shown<QLabel>(plate, "plan.stale")
                    ->text()
                    .endsWith("changed — the plan is out of date"));
        QCOMPARE(shown<QPushButton>(plate, "plan.undoEdit")->text(), QString("Undo the change"));
    }

    void aChangeOfUnitsAloneSaysSoAndOffersNoUndoThatDoesNothing() {
        LocaleGuard locale;
        TreeWorld world;
        auto built = world.tree(ProvMode::rec);
        // With each step filled and a summary present, the tree stands for a finished plan, so the
        // switch of units is the one thing that puts it out of date.
        for (auto node : ostrakel::Duzedurid::nodes(built)) {
            built.filled.insert(node);
        }
        built.summary = ostrakel::PlanSummary{40, 10, 5, 20};
        built.summary->sacRule = 1;
        const auto switched = ostrakel::DuzeduridEdit::markUnitsStale(built);
        QVERIFY(switched.staleByUnits);
        for (const char* language : {"en", "ru"}) {
            ostrakel::I18n::setLanguage(language);
            StalePlate plate(world.ctx, ProvMode::rec);
            plate.apply(switched);
            // A child of a window that isn't shown reports isVisible() as false, so without this
            // call the two hidden checks below would pass whatever the plate did.
            plate.show();
            QCOMPARE(shown<QLabel>(plate, "plan.stale")->text(),
                     QStringLiteral("\u26a0 ") + q(StepTreeText::unitsOutOfDate()));
            QVERIFY(!plate.findChild<QLabel*>("plan.staleChanges")->isVisible());
            QVERIFY(!plate.findChild<QPushButton*>("plan.undoEdit")->isVisible());
        }
        // Relies on "ru" being the last language of the loop and still in force.
        QCOMPARE(QString::fromStdString(StepTreeText::unitsOutOfDate()),
                 QString::fromUtf8("единицы изменены — план устарел"));
        // An edit after the switch can be undone again.
        ostrakel::I18n::setLanguage("en");
        // Starts from the switched tree, not the finished one, to show that an edit brings back
        // the undo button and the change text even when units had already made the plan stale.
        const auto edited =
            ostrakel::DuzeduridEdit::edit(switched, ostrakel::ProvNode::dt, [](auto a) {
                a.depth += 3;
                return a;
            });
        StalePlate plate(world.ctx, ProvMode::rec);
        plate.apply(edited);
        plate.show();
        QVERIFY(plate.findChild<QPushButton*>("plan.undoEdit")->isVisible());
        QVERIFY(!plate.findChild<QLabel*>("plan.staleChanges")->text().isEmpty());
    }
};

TREVANOR_QT_MAIN(PlanPlatesTest)

} // namespace trevanor::tests::plan_plates_test

#include "plan_plates_test.moc"
