// Kit pressures across saved plans, the marks file and the logged breathing rates; the full
// form's changes written back into the answers.
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_stage.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_full_form.hpp"
#include "ostrakel/guided/duzedurid_gear.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace ostrakel_tests::duzedurid_gear_form_test_cpp {

namespace {

using namespace ostrakel;
using nlohmann::json;

// Every call draws a new random id, so two cylinders built from equal arguments are still
// different cylinders. A test that needs an id must read it back from the kit or plan that holds
// the cylinder.
Cylinder cyl(Gas gas, GasRole role, double volume, double bar, bool enabled = true) {
    return Cylinder(Uuid::random(), gas, role, volume, bar, enabled);
}

TEST(DuzeduridGear, ReferencesMatchingAndNewPressures) {
    const EquipmentKit kit("Twin", BreathingMode::oc,
                           {cyl(Gas::air, GasRole::bottom, 12, 200),
                            cyl(Gas::nitrox(50), GasRole::deco, 7, 200, false),
                            cyl(Gas::oxygen, GasRole::deco, 7, 200)},
                           3, 200);
    // The kit has three cylinders, but the EAN50 in the middle is disabled and gets no reference,
    // hence two. The later checks rely on the first one standing for the Air 12 L cylinder at 200
    // bar.
    const auto refs = DuzeduridGear::refs({kit});
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0].kitId, kit.id.text());
    const auto& ref = refs[0];
    // Matching allows for rounding. A volume 0.04 L off and a pressure 0.4 bar off still count as
    // the same cylinder, while 0.1 L or 0.5 bar off does not. Each refusal below changes one
    // value, so it tests one tolerance at a time.
    EXPECT_TRUE(DuzeduridGear::uses(cyl(Gas::air, GasRole::bottom, 11.96, 199.6), "Air", 12, 200));
    EXPECT_FALSE(DuzeduridGear::uses(cyl(Gas::air, GasRole::bottom, 12.1, 200), "Air", 12, 200));
    EXPECT_FALSE(DuzeduridGear::uses(cyl(Gas::air, GasRole::bottom, 12, 199.5), "Air", 12, 200));
    // Gas, volume and pressure match exactly here; being disabled is enough to rule the cylinder
    // out.
    EXPECT_FALSE(
        DuzeduridGear::uses(cyl(Gas::air, GasRole::bottom, 12, 200, false), "Air", 12, 200));

    auto plan = PlanInput::sampleTech();
    plan.cylinders = {cyl(Gas::air, GasRole::bottom, 12, 200),
                      cyl(Gas::air, GasRole::bottom, 12, 200)};
    auto other = PlanInput::sampleTech();
    other.cylinders = {cyl(Gas::nitrox(32), GasRole::bottom, 12, 200)};
    // The result has one entry per plan in the order given, and a plan without a match keeps its
    // entry with an empty id list. The first plan holds two matching cylinders, yet its entry
    // lists one id.
    const auto gear = DuzeduridGear::savedGear({plan, other}, ref);
    ASSERT_EQ(gear.size(), 2u);
    EXPECT_EQ(gear[0].planId, plan.id.lowercaseText());
    EXPECT_EQ(gear[0].cylinderIds.size(), 1u);
    EXPECT_TRUE(gear[1].cylinderIds.empty());
    // Unlike savedGear, this leaves out plans without a match: the EAN32 plan is missing from the
    // list.
    EXPECT_EQ(DuzeduridGear::affected({plan, other}, ref, 230),
              std::vector<std::string>{plan.id.lowercaseText()});
    // The new pressure goes to both matching cylinders of the plan, not just to the one id that
    // savedGear lists.
    const auto raised = DuzeduridGear::withPressure(plan, ref, 230);
    EXPECT_EQ(raised.cylinders[0].startPressureBar, 230);
    EXPECT_EQ(raised.cylinders[1].startPressureBar, 230);

    const Uuid disabledId = kit.cylinders[1].id;
    // refs skips disabled cylinders, so this reference is put together by hand. withKitPressure
    // must still find the cylinder in the kit and set 180 bar, although uses would refuse a
    // disabled one.
    const DuzeduridGear::Ref disabled{kit.id.text(), disabledId.text(), "EAN50", 7, 200};
    const auto kits = DuzeduridGear::withKitPressure({kit}, disabled, 180);
    EXPECT_EQ(kits[0].cylinders[1].startPressureBar, 180);

    // Plan ids are lowered to the lowercase form that savedGear and affected return, so they can
    // be compared directly. The id joins kit id, cylinder id and pressure without separators, and
    // the pressure keeps its decimal, "200.0".
    const auto pending = GearPending::of(ref, 200, {"ABC-DEF"});
    EXPECT_EQ(pending.planIds, std::vector<std::string>{"abc-def"});
    EXPECT_EQ(pending.id(), ref.kitId + ref.cylinderId + "200.0");
    EXPECT_EQ(pending.ref(), ref);
}

TEST(DuzeduridMarks, ReadingIsTolerantKeyByKey) {
    DuzeduridMarks marks;
    marks.saved["rec"] = PlanSummary{1, 2, 3, 4};
    marks.savedId["rec"] = "id";
    const auto written = toJson(marks);
    // An unset pending change is written as an explicit null. The key has to be there: written is
    // const, and the const operator[] of nlohmann::json must not be used with a missing key.
    EXPECT_TRUE(written["gearPending"].is_null());
    EXPECT_EQ(fromJson(written, std::type_identity<DuzeduridMarks>{}), marks);
    auto broken = written;
    // One key gets an object that lacks most of its fields, the other a text where a number
    // belongs. Each falls back to its empty value alone, and the saved summaries beside them
    // survive.
    broken["gearPending"] = json{{"kitId", "k"}};
    broken["dived"] = json{{"rec", json{{"runtime", "x"}}}};
    const auto read = fromJson(broken, std::type_identity<DuzeduridMarks>{});
    EXPECT_FALSE(read.gearPending);
    EXPECT_TRUE(read.dived.empty());
    EXPECT_EQ(read.saved, marks.saved);
    // Tolerance ends at the top level: a document that is not an object is an error, not a set of
    // empty marks.
    EXPECT_THROW((void)fromJson(json::array(), std::type_identity<DuzeduridMarks>{}),
                 DecodingError);
    // The old and new pressures differ, 200 and 230, so a round trip that mixed them up would
    // fail.
    marks.gearPending = GearPending{"k", "c", "Air", 12, 200, 230, {"p"}};
    EXPECT_EQ(fromJson(toJson(marks), std::type_identity<DuzeduridMarks>{}), marks);
}

// Everything but date, mode and average depth is fixed: 50 minutes on one 12 L bottom cylinder
// with pressures of 200 and 80 bar. A rate that is refused is therefore refused because of one of
// those three arguments.
DiveLogEntry logged(Date date, BreathingMode mode, std::optional<double> avgDepth) {
    DiveLogEntry e;
    e.date = date;
    e.mode = mode;
    e.maxDepthM = 30;
    e.avgDepthM = avgDepth;
    e.durationMin = 50;
    e.cylinders = {
        LoggedCylinder("Air", 12, false, CylinderUse::bottom, 200.0, 80.0, std::nullopt)};
    return e;
}

TEST(DuzeduridGear, LoggedRatesOfTheLastYear) {
    const Date now = Date::fromSecondsSince1970(1'800'000'000);
    // 365 days are 31,536,000 seconds, so this dive is one second too old to count.
    const Date old{now.secondsSince2001 - 31'536'001};
    // Without a profile the average depth can come only from the entry itself, which is why the
    // entry without one gives no rate below.
    const auto noProfile = [](const DiveLogEntry&) -> const DiveProfile* { return nullptr; };
    EXPECT_FALSE(DuzeduridGear::loggedRmv({logged(now, BreathingMode::ccr, 20.0)}, noProfile, now));
    EXPECT_FALSE(DuzeduridGear::loggedRmv({logged(old, BreathingMode::oc, 20.0)}, noProfile, now));
    EXPECT_FALSE(
        DuzeduridGear::loggedRmv({logged(now, BreathingMode::oc, std::nullopt)}, noProfile, now));
    const auto rates = DuzeduridGear::loggedRmv(
        {logged(now, BreathingMode::oc, 20.0),
         logged(Date{now.secondsSince2001 - 31'536'000}, BreathingMode::oc, 10.0)},
        noProfile, now);
    ASSERT_TRUE(rates);
    // Both entries log bottom use only, and the two halves of the pair come out equal.
    EXPECT_DOUBLE_EQ(rates->first, rates->second);
    EXPECT_GT(rates->first, 0);
}

TEST(DuzeduridFullForm, WriteBack) {
    DuzeduridContext context(PlanSettings{}, DiveEnvironment(0, WaterType::salt));
    // EAN50 is typed first and without a role, EAN32 second with count, fill and role. The rows
    // check further down depends on this order and on these details.
    auto tree = Duzedurid::setManual(
        Duzedurid::newTree(ProvMode::ocTech),
        {ManualGas{"EAN50", 21.0}, ManualGas{"EAN32", {}, 12.0, 2, 200.0, "bottom"}});
    tree.answers.branch = GasBranch::manual;
    tree.answers.depth = 40;
    const auto opened = DuzeduridMapper::input(tree, context);
    // back works on the difference between the plan as opened and as edited. With no difference
    // the answers return unchanged, and rows gives no value at all, which is not the same as an
    // empty list.
    EXPECT_EQ(DuzeduridFullForm::back(tree, opened, opened), tree.answers);
    EXPECT_FALSE(DuzeduridFullForm::rows(tree, opened, opened));

    auto edited = opened;
    edited.settings.descentRate = 20;
    // A level's duration includes the descent, while the answered time does not. At the edited
    // rate of 20 m/min, 40 m take 2 minutes, so 25 minutes are written back as 23.
    edited.levels[0].durationMin = 25;
    edited.settings.model = DecoModel::buhlmannGF(30, 80);
    edited.settings.bailoutSAC.reset();
    auto withBailout = opened;
    // Clearing a value counts as a change only if the opened plan had one, so the opened side gets
    // 30 here while the edited side has none.
    withBailout.settings.bailoutSAC = 30;
    const auto a = DuzeduridFullForm::back(tree, withBailout, edited);
    EXPECT_EQ(a.time, 23);
    EXPECT_EQ(a.depth, 40);
    EXPECT_EQ(a.gfHigh, 80);
    EXPECT_EQ(a.algorithm, "zhl");
    EXPECT_FALSE(a.bailoutSac);
    EXPECT_EQ(a.branch, GasBranch::manual);

    auto vpm = opened;
    vpm.settings.model = DecoModel::vpmB(2);
    EXPECT_EQ(DuzeduridFullForm::back(tree, opened, vpm).algorithm, "vpm");
    auto twoLevels = opened;
    twoLevels.levels.push_back(DiveLevel(Uuid::random(), 50, 5, 0));
    // A second, deeper level raises the answered depth to 50 m, but its 5 minutes are not added to
    // the time.
    const auto deeper = DuzeduridFullForm::back(tree, opened, twoLevels);
    EXPECT_EQ(deeper.depth, 50);
    EXPECT_EQ(deeper.time, tree.answers.time);

    // Only the EAN50 fill changed: the EAN32 row comes back whole, EAN50 is built anew.
    auto refilled = opened;
    for (auto& c : refilled.cylinders) {
        if (c.gas == Gas::nitrox(50)) {
            c.startPressureBar = 180;
        }
    }
    const auto rows = DuzeduridFullForm::rows(tree, opened, refilled);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    // EAN32 now comes first although it was typed second, because the mapper puts bottom cylinders
    // before deco ones. The rebuilt EAN50 row states the role "deco", which the typed row left
    // open.
    EXPECT_EQ((*rows)[0].gas, "EAN32");
    EXPECT_EQ((*rows)[0].count, 2);
    EXPECT_EQ((*rows)[0].role, "bottom");
    EXPECT_EQ((*rows)[1].role, "deco");
    EXPECT_EQ((*rows)[1].startBar, 180);

    auto none = opened;
    for (auto& c : none.cylinders) {
        c.enabled = false;
    }
    // With every cylinder disabled the stored list is present but empty. Removing all gas is a
    // change to keep, unlike the missing value that rows returns for an unchanged set.
    const auto empty = DuzeduridFullForm::back(tree, opened, none);
    EXPECT_TRUE(empty.memory(GasBranch::manual).manual->empty());

    auto noLevels = refilled;
    noLevels.levels.clear();
    // rows must not reach for the first level, since a plan can arrive here without one.
    EXPECT_TRUE(DuzeduridFullForm::rows(tree, opened, noLevels));

    auto rec = Duzedurid::newTree(ProvMode::rec);
    const auto recOpened = DuzeduridMapper::input(rec, context);
    auto recEdited = recOpened;
    // The recreational cylinder is stored as text, in its shortest form: 15 gives "15" without a
    // decimal, and 11.1 stays "11.1".
    recEdited.cylinders[0].volumeL = 15;
    EXPECT_EQ(DuzeduridFullForm::back(rec, recOpened, recEdited).recCylinder, "15");
    recEdited.cylinders[0].volumeL = 11.1;
    EXPECT_EQ(DuzeduridFullForm::back(rec, recOpened, recEdited).recCylinder, "11.1");
}

TEST(DuzeduridFullForm, CaveStagesStayStagesWithTheirAnalysis) {
    DuzeduridContext context(PlanSettings{}, DiveEnvironment(0, WaterType::fresh));
    auto tree = Duzedurid::setManual(Duzedurid::newTree(ProvMode::vizu),
                                     {ManualGas{"Tx 21/35", {}, 12.0, 2, 200.0, "bottom"},
                                      ManualGas{"EAN50", {}, 11.1, 1, 200.0, "stage"}});
    tree.answers.branch = GasBranch::manual;
    const auto opened = DuzeduridMapper::input(tree, context);
    ASSERT_TRUE(opened.vizu);
    // The stage is also held in the cave plan, not only among the cylinders; this is the setup the
    // role check below builds on.
    ASSERT_EQ(opened.vizu->stages.size(), 1u);
    auto edited = opened;
    for (auto& c : edited.cylinders) {
        if (c.gas == Gas::nitrox(50)) {
            // Changing the fill makes the EAN50 row differ from the typed one, so it cannot simply
            // be handed back as it was.
            c.startPressureBar = 190;
            c.analysisO2 = 49;
        }
    }
    const auto rows = DuzeduridFullForm::rows(tree, opened, edited);
    ASSERT_TRUE(rows);
    // The row is looked up by gas because its position is not what is tested; the check for end
    // must come before it is dereferenced.
    const auto stage = std::find_if(rows->begin(), rows->end(),
                                    [](const ManualGas& r) { return r.gas == "EAN50"; });
    ASSERT_NE(stage, rows->end());
    EXPECT_EQ(stage->role, "stage");
    // The stage was typed without a switch depth, and writing it back must neither invent one nor
    // turn the row into a deco gas.
    EXPECT_FALSE(stage->switchDepth);
    EXPECT_EQ(stage->analysisO2, 49);
}

} // namespace

} // namespace ostrakel_tests::duzedurid_gear_form_test_cpp
