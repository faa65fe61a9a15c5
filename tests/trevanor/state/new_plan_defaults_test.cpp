// Every planner's new plan starts from the diver's plan defaults and main kit: the technical and
// rebreather planners, the cave wizard, the guided modes, and plans made from a route, a photo or
// a card.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/rec_state.hpp"
#include "trevanor/state/store_atlas.hpp"
#include "trevanor/state/store_cards.hpp"
#include "trevanor/state/store_cert.hpp"
#include "trevanor/state/store_drafts.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_photo_plan.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_wizard.hpp"

#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/photo/vizu_photo_records.hpp"
#include "ostrakel/caveplan/vizu_card.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/community/vizu_card_calc.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/tree_answers.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/profile/plan_defaults.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace trevanor::tests::new_plan_defaults_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;

namespace {

/// The kit of the onboarding's kit review: 24 L of EAN32 at 232 bar and an 11.1 L EAN50 stage.
ostrakel::EquipmentKit divedKit() {
    ostrakel::EquipmentKit kit = ostrakel::EquipmentKit::captured(PlanInput::sampleTech());
    kit.id = ostrakel::Uuid::random();
    kit.name = "My kit";
    kit.cylinders = {ostrakel::Cylinder(ostrakel::Uuid::random(), ostrakel::Gas(0.32, 0),
                                        ostrakel::GasRole::bottom, 24, 232, true),
                     ostrakel::Cylinder(ostrakel::Uuid::random(), ostrakel::Gas(0.50, 0),
                                        ostrakel::GasRole::deco, 11.1, 200, true)};
    return kit;
}

/// The diver's choices: GF 40/85, 17 L/min at the bottom, and the kit as the main kit.
void choose(Store& store) {
    const auto kit = divedKit();
    store.kits().upsertKit(kit, true);
    ostrakel::PlanDefaults defaults = store.kits().planDefaults();
    defaults.gfLow = 40;
    defaults.gfHigh = 85;
    defaults.sacBottom = 17;
    defaults.mainKitId = kit.id;
    store.kits().savePlanDefaults(defaults);
}

bool hasGf(const ostrakel::DecoModel& model, std::int64_t low, std::int64_t high) {
    const auto* gf = model.buhlmann();
    return gf != nullptr && gf->low == low && gf->high == high;
}

/// The kit's cylinders, in order, with their gases, sizes and fills.
bool carriesTheKit(const PlanInput& plan) {
    const auto kit = divedKit();
    if (plan.cylinders.size() != kit.cylinders.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kit.cylinders.size(); ++i) {
        const auto& a = plan.cylinders[i];
        const auto& b = kit.cylinders[i];
        if (!(a.gas == b.gas) || std::abs(a.volumeL - b.volumeL) > 1e-9 ||
            std::abs(a.startPressureBar - b.startPressureBar) > 1e-9) {
            return false;
        }
    }
    return true;
}

ostrakel::VizuCard lineCard() {
    ostrakel::VizuCard card;
    card.id = "card-defaults";
    card.name = "Line cave";
    card.entryDepthM = 3;
    card.points = {{.name = "T1", .distanceM = 60, .depthM = 12},
                   {.name = "T2", .distanceM = 120, .depthM = 15}};
    return card;
}

/// A plan traced from a photo, opened in the planner.
PlanInput photoPlan(Session& s) {
    ostrakel::VizuPhotoPlan::Built built;
    built.points = {ostrakel::VizuPoint{.id = "E", .name = "Entrance", .depthM = 4},
                    ostrakel::VizuPoint{.id = "T", .name = "T", .distanceM = 80, .depthM = 18}};
    QImage image(40, 40, QImage::Format_RGB888);
    image.fill(Qt::white);
    s->photoPlan().newPhotoPlan(built, image, ostrakel::VizuPhotoPlan::Scale{.mPerPx = 0.1},
                                ostrakel::VizuPhotoPlan::Px{}, std::nullopt);
    return s->tech();
}

/// A community card's plan, as its screen calculates it.
PlanInput cardPlan(Session& s) {
    std::optional<ostrakel::VizuCards::Calculation> calc;
    bool done = false;
    QObject receiver;
    s->cards().calculateCard(lineCard(), std::nullopt, false, &receiver, [&](auto result) {
        calc = std::move(result);
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 60000) || !calc) {
        return PlanInput::sampleRec();
    }
    return calc->plan;
}

} // namespace

class NewPlanDefaults : public QObject {
    Q_OBJECT

private slots:
    void init() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }
    void cleanup() { ostrakel::Units::set(ostrakel::UnitSystem::metric); }

    void everyPlannerStartsFromTheDefaultsAndTheMainKit() {
        struct Case {
            const char* name;
            std::function<PlanInput(Session&)> make;
            bool kit; ///< an open-circuit kit fits the plan, its gas breathable at its depth
        };
        const Case cases[] = {
            {"technical",
             [](Session& s) {
                 s->plans().newTechPlan(false);
                 return s->tech();
             },
             false},
            {"entering the technical planner",
             [](Session& s) {
                 s->plans().newTechPlan(true);
                 s->drafts().enterPlanner(false);
                 return s->tech();
             },
             false},
            {"rebreather",
             [](Session& s) {
                 s->plans().newTechPlan(true);
                 return s->tech();
             },
             false},
            {"recreational planner, never used yet",
             [](Session& s) { return recPlanInput(s->recPlanner().rec(), 0, std::nullopt); },
             false},
            {"cave wizard",
             [](Session& s) {
                 s->wizard().newVizuWizardPlan(false);
                 return s->tech();
             },
             true},
            {"plan from a photo", photoPlan, true},
            {"cave route plan",
             [](Session& s) {
                 auto route = ostrakel::testing::atlasRoute(
                     3.0, {ostrakel::testing::atlasSection("x", 150.0, 18.0)});
                 route.source.placeName = "Route cave";
                 s->atlas().newAtlasRoutePlan(route, false);
                 return s->tech();
             },
             true},
            {"plan from a community card", cardPlan, true},
            {"plan from a community card while a photo plan is open",
             [](Session& s) {
                 photoPlan(s);
                 return cardPlan(s);
             },
             true},
        };
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            choose(*session.store);
            const PlanInput plan = c.make(session);
            QVERIFY2(hasGf(plan.settings.model, 40, 85), c.name);
            QVERIFY2(std::abs(plan.settings.sacBottom - 17) < 1e-9, c.name);
            QVERIFY2(carriesTheKit(plan) == c.kit, c.name);
        }
        // The recreational planner takes the kit's first bottom cylinder of nitrox.
        Folders folders;
        Session session(folders);
        choose(*session.store);
        const auto& rec = session->recPlanner().rec();
        QCOMPARE(rec.gasO2, std::int64_t{32});
        QCOMPARE(rec.cylinderL, 24.0);
        QCOMPARE(rec.pressureBar, 232.0);
        // Once the diver has used it, their own inputs stay.
        auto mine = rec;
        mine.gfLow = 35;
        session->recPlanner().setRec(mine);
        ostrakel::PlanDefaults other = session->kits().planDefaults();
        other.gfLow = 45;
        session->kits().savePlanDefaults(other);
        QCOMPARE(session->recPlanner().rec().gfLow, std::int64_t{35});
    }

    void aNewTechnicalPlanIsBreathableAtItsDepth() {
        // The EAN32 kit made a 45 m new plan of ppO₂ 1.76 and CNS 121 %: a kit too rich for the
        // depth gives way to gases proposed for it; one that fits is kept.
        struct Case {
            const char* name;
            ostrakel::Gas bottom;
            bool kept;
        };
        const Case cases[] = {{"EAN32, too rich for 45 m", ostrakel::Gas(0.32, 0), false},
                              {"air, breathable at 45 m", ostrakel::Gas::air, true}};
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            auto kit = divedKit();
            kit.cylinders.front().gas = c.bottom;
            session->kits().upsertKit(kit, true);
            ostrakel::PlanDefaults defaults = session->kits().planDefaults();
            defaults.mainKitId = kit.id;
            session->kits().savePlanDefaults(defaults);
            session->plans().startNewPlan();
            const PlanInput& plan = session->tech();
            QVERIFY2(!plan.levels.empty(), c.name);
            for (const auto& level : plan.levels) {
                const auto& gas = plan.cylinders.at(std::size_t(level.cylinderIndex)).gas;
                const double ppO2 = gas.fO2 * plan.env.pressureAtDepth(level.depthM);
                QVERIFY2(ppO2 <= plan.settings.bottomPpO2Max + 1e-6,
                         qPrintable(QStringLiteral("%1: ppO2 %2 at %3 m")
                                        .arg(c.name)
                                        .arg(ppO2)
                                        .arg(level.depthM)));
            }
            QVERIFY2((plan.cylinders.front().gas == c.bottom) == c.kept, c.name);
            QVERIFY2(plan.settings.gasSetProposed.value_or(false) != c.kept, c.name);
            // Only the kit is the diver's own: a proposal in its place is not, so a cave line
            // made from the plan does not keep it as their cylinders. The kit stays as it was,
            // and nobody asks for the equipment the diver has already described.
            QVERIFY2((plan.equipmentChoice == PlanInput::equipmentOwn) == c.kept, c.name);
            QVERIFY2(session->equipment().front() == kit, c.name);
            QVERIFY2(session.settled(), c.name);
            QVERIFY2(!session->cert().equipmentPrompt(), c.name);
            // Entering the planner from the other circuit starts the same way.
            session->plans().newTechPlan(true);
            session->drafts().enterPlanner(false);
            const PlanInput& entered = session->tech();
            QVERIFY2(entered.settings.gasSetProposed.value_or(false) != c.kept, c.name);
            QVERIFY2((entered.equipmentChoice == PlanInput::equipmentOwn) == c.kept, c.name);
        }
    }

    void everyGuidedModeStartsFromTheDefaults() {
        for (const auto mode : ostrakel::allCases<ostrakel::ProvMode>()) {
            Folders folders;
            Session session(folders);
            choose(*session.store);
            auto& vm = session->guided().duzedurid();
            vm.newPlan(mode);
            const auto tree = vm.tree(mode);
            const auto name = ostrakel::rawValue(mode);
            QVERIFY2(tree.answers.gfLow == 40 && tree.answers.gfHigh == 85, name.data());
            QVERIFY2(std::abs(vm.context().settings.sacBottom - 17) < 1e-9, name.data());
            // The cylinders typed by hand start as the kit's: its bottom gas, then its stage
            // with the switch depth of its gas; the recreational mode has no such rows.
            const auto rows = tree.answers.memory(ostrakel::GasBranch::manual)
                                  .manual.value_or(std::vector<ostrakel::ManualGas>{});
            if (mode == ostrakel::ProvMode::rec) {
                QVERIFY2(rows.empty(), name.data());
            } else if (mode == ostrakel::ProvMode::ccrTech) {
                // An open-circuit kit gives a rebreather nothing to bail out on.
                QVERIFY2(rows.empty(), name.data());
            } else {
                QCOMPARE(rows.size(), std::size_t{2});
                QCOMPARE(rows[0].gas, std::string("EAN32"));
                QCOMPARE(rows[0].volumeL.value_or(0), 24.0);
                QVERIFY2(!rows[0].switchDepth, name.data());
                QCOMPARE(rows[1].gas, std::string("EAN50"));
                QCOMPARE(rows[1].volumeL.value_or(0), 11.1);
                QCOMPARE(rows[1].switchDepth.value_or(0), 21.0);
            }
            // A mode picked for the first time starts the same way.
            Folders others;
            Session fresh(others);
            choose(*fresh.store);
            fresh->guided().duzedurid().selectMode(mode);
            const auto picked = fresh->guided().duzedurid().tree(mode);
            QVERIFY2(picked.answers.gfLow == 40 && picked.answers.gfHigh == 85, name.data());
        }
    }

    void aNewPlanAskedForKeepsThePlanLeftUnsavedToRestore() {
        Folders folders;
        Session session(folders);
        PlanInput mine = PlanInput::sampleTech();
        mine.id = ostrakel::Uuid::random();
        mine.name = "Tx 60 m";
        mine.levels.front().depthM = 60;
        session->setTech(mine);
        QVERIFY(session.settled());

        session->plans().startNewPlan();
        QVERIFY(session->tech().id != mine.id);
        QVERIFY(session->plans().planBeforeChange().has_value());
        QVERIFY(session->showUndoMessage());
        QVERIFY(session->message().find("Tx 60 m") != std::string::npos);
        session->plans().undoPlanChange();
        QCOMPARE(session->tech().id, mine.id);
        QCOMPARE(session->tech().levels.front().depthM, 60.0);

        // Saved as it stands, nothing would be lost: the new plan comes without an offer.
        session->plans().saveCurrent();
        session->setShowMessage(false);
        session->plans().startNewPlan();
        QVERIFY(session->tech().id != mine.id);
        QVERIFY(!session->plans().planBeforeChange().has_value());
    }

    void aPlanSavedInMyPlansIsNotSaidToBeUnsaved() {
        // However it came to be the plan on the form, a plan whose saved copy holds all of it is
        // no plan lost; one edit since the save makes it one.
        struct Case {
            const char* name;
            std::function<void(Session&, const PlanInput&)> reach; ///< after the save
            bool edited = false;
        };
        const auto reopened = [](Session& s, const PlanInput& mine) {
            s->plans().newTechPlan(false);
            QVERIFY(s.settled());
            s->setShowMessage(false);
            s->plans().setPlanBeforeChange(std::nullopt);
            const auto saved = std::find_if(s->saved().begin(), s->saved().end(),
                                            [&](const auto& p) { return p.id == mine.id; });
            QVERIFY(saved != s->saved().end());
            const PlanInput copy = *saved;
            s->plans().load(copy);
        };
        const Case cases[] = {
            {"kept on the form", [](Session&, const PlanInput&) {}},
            {"opened again from My plans", reopened},
            {"after a restart", [](Session& s, const PlanInput&) { s.start(); }},
            {"opened again from My plans after a restart",
             [&](Session& s, const PlanInput& mine) {
                 s.start();
                 QVERIFY(s.settled());
                 reopened(s, mine);
             }},
            {"saved by another planner in a form the planner completes, opened",
             [&](Session& s, const PlanInput& mine) {
                 // The guided planner's record leaves out what the planner puts in on opening
                 // (here its shortest gas switch): that is no change of the diver's.
                 auto record = mine;
                 record.settings.gasSwitchMinutes = 0;
                 s->plans().addPlan(record);
                 reopened(s, mine);
             }},
            {"opened again and changed",
             [&](Session& s, const PlanInput& mine) {
                 reopened(s, mine);
                 QVERIFY(s.settled());
                 auto plan = s->tech();
                 plan.settings.sacBottom += 1;
                 s->setTech(plan);
             },
             true},
        };
        struct Start {
            const char* name;
            std::function<void(Session&)> open;
        };
        const Start starts[] = {
            {"the first sample", [](Session&) {}},
            {"a new plan's proposed gas", [](Session& s) { s->plans().newTechPlan(false); }},
            {"a rebreather plan", [](Session& s) { s->plans().newTechPlan(true); }},
            {"in imperial",
             [](Session& s) {
                 s->kits().setUnits(ostrakel::UnitSystem::imperial);
                 s->plans().newTechPlan(false);
             }},
            {"a cave plan", [](Session& s) { s->setTech(ostrakel::VizuEdit::enable(s->tech())); }},
        };
        for (const auto& start : starts) {
            for (const auto& c : cases) {
                ostrakel::Units::set(ostrakel::UnitSystem::metric);
                Folders folders;
                Session session(folders);
                QVERIFY(session.settled());
                start.open(session);
                QVERIFY(session.settled());
                session->setShowMessage(false);
                session->plans().setPlanBeforeChange(std::nullopt);
                PlanInput mine = session->tech();
                mine.name = "Wreck plan";
                if (!mine.vizu) {
                    mine.levels.front().depthM = 48;
                }
                session->setTech(mine);
                QVERIFY2(session.settled(), c.name);
                session->plans().saveCurrent();
                QVERIFY2(session.settled(), c.name);
                session->setShowMessage(false);
                mine = session->tech();
                c.reach(session, mine);
                QVERIFY2(session.settled(), c.name);
                QVERIFY2(session->tech().id == mine.id, c.name);
                session->setShowMessage(false);
                session->plans().startNewPlan();
                QVERIFY2(session->tech().id != mine.id, c.name);
                const bool said = session->showUndoMessage() &&
                                  session->message().find("Wreck plan") != std::string::npos;
                const auto label = QStringLiteral("%1, %2").arg(start.name, c.name);
                QVERIFY2(said == c.edited, qPrintable(label));
                QVERIFY2(session->plans().planBeforeChange().has_value() == c.edited,
                         qPrintable(label));
            }
        }
    }

    void onlyAPlanTheDiverChangedIsOfferedBack() {
        // A sample or new plan left as it was opened is no plan lost; any edit makes it one.
        // Quitting and starting again changes neither.
        struct Case {
            const char* name;
            bool freshFirst;                         ///< "New plan" once before
            std::function<void(Session&)> meanwhile; ///< what the diver does to the plan
            bool offered;
            bool restarted = false; ///< the app quit and started again before "New plan"
        };
        const auto deeper = [](Session& s) {
            auto plan = s->tech();
            plan.levels.front().depthM += 3;
            s->setTech(plan);
        };
        const auto renamed = [](Session& s) {
            auto plan = s->tech();
            plan.name = "Wreck";
            s->setTech(plan);
        };
        const auto imperial = [](Session& s) {
            s->kits().setUnits(ostrakel::UnitSystem::imperial);
            s->plans().nameSampleForDiver();
        };
        const Case cases[] = {
            {"the first sample as opened", false, {}, false},
            {"the first sample named in feet", false, imperial, false},
            {"the first sample made deeper", false, deeper, true},
            {"the first sample renamed", false, renamed, true},
            {"a new plan as opened", true, {}, false},
            {"a new plan made deeper", true, deeper, true},
            {"the first sample as opened, after a restart", false, {}, false, true},
            {"the first sample named in feet, after a restart", false, imperial, false, true},
            {"the first sample made deeper, after a restart", false, deeper, true, true},
            {"a new plan as opened, after a restart", true, {}, false, true},
            {"a new plan renamed, after a restart", true, renamed, true, true},
        };
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            if (c.freshFirst) {
                session->plans().startNewPlan();
                QVERIFY(session.settled());
                session->setShowMessage(false);
                session->plans().setPlanBeforeChange(std::nullopt);
            }
            if (c.meanwhile) {
                c.meanwhile(session);
                QVERIFY(session.settled());
            }
            if (c.restarted) {
                QVERIFY2(session->persist(), c.name);
                session.start();
                QVERIFY2(session.settled(), c.name);
            }
            const auto left = session->tech();
            session->plans().startNewPlan();
            QVERIFY2(session->tech().id != left.id, c.name);
            QVERIFY2(session->plans().planBeforeChange().has_value() == c.offered, c.name);
            const bool said = session->showUndoMessage() &&
                              session->message().find(left.name) != std::string::npos;
            QVERIFY2(said == c.offered, c.name);
        }
    }

    void aPlanLeftAsOpenedTakesTheRoundFiguresOfNewUnits() {
        // Opened in metric, then the diver switches to imperial: the figures nobody chose read
        // as an imperial diver's (3000 psi, 750 psi, 30 ft/min), and the plan is still one as
        // opened, after a restart too. A plan the diver changed keeps every figure: its 200 bar
        // is then 2901 psi, and it is offered back.
        using ostrakel::UnitQuantity;
        using ostrakel::UnitSystem;
        using ostrakel::Units::display;
        struct Case {
            const char* name;
            std::function<void(Session&)> open;
            std::function<void(Session&)> change; ///< the diver's own edit, if any
        };
        const auto deeper = [](Session& s) {
            auto plan = s->tech();
            plan.levels.front().depthM += 3;
            s->setTech(plan);
        };
        const Case cases[] = {
            {"the first sample", [](Session&) {}, {}},
            {"a new technical plan", [](Session& s) { s->plans().startNewPlan(); }, {}},
            {"a new rebreather plan", [](Session& s) { s->plans().newTechPlan(true); }, {}},
            {"a new cave plan", [](Session& s) { s->wizard().newVizuWizardPlan(false); }, {}},
            {"the first sample made deeper", [](Session&) {}, deeper},
            {"a new cave plan with its reserve typed",
             [](Session& s) { s->wizard().newVizuWizardPlan(false); },
             [](Session& s) {
                 auto plan = s->tech();
                 plan.settings.reserveBar = 50.0001;
                 s->setTech(plan);
             }},
        };
        for (const auto& c : cases) {
            // Each case starts as a diver's first start does, in metric.
            ostrakel::Units::set(UnitSystem::metric);
            Folders folders;
            Session session(folders);
            QVERIFY2(session.settled(), c.name);
            c.open(session);
            QVERIFY2(session.settled(), c.name);
            session->setShowMessage(false);
            session->plans().setPlanBeforeChange(std::nullopt);
            if (c.change) {
                c.change(session);
                QVERIFY2(session.settled(), c.name);
            }
            const PlanInput before = session->tech();
            session->kits().setUnits(UnitSystem::imperial);
            QVERIFY2(session.settled(), c.name);
            const PlanInput plan = session->tech();
            QCOMPARE(plan.id, before.id);
            const bool mine = bool(c.change);
            const auto is = [](double value, double figure) {
                return std::abs(value - figure) < 1e-6;
            };
            for (std::size_t i = 0; i < plan.cylinders.size(); ++i) {
                const double psi =
                    display(plan.cylinders[i].startPressureBar, UnitQuantity::pressure);
                const double was =
                    display(before.cylinders[i].startPressureBar, UnitQuantity::pressure);
                QVERIFY2(
                    mine ? is(psi, was) : is(psi, 3000),
                    qPrintable(
                        QStringLiteral("%1: cylinder %2 at %3 psi").arg(c.name).arg(i).arg(psi)));
            }
            const double reserve = display(plan.settings.reserveBar, UnitQuantity::pressure);
            QVERIFY2(mine ? reserve != 750 && std::round(reserve) == 725 : is(reserve, 750),
                     qPrintable(QStringLiteral("%1: reserve %2 psi").arg(c.name).arg(reserve)));
            const double ascent = display(plan.settings.ascentRate, UnitQuantity::speed);
            QVERIFY2(mine ? !is(ascent, 30) : is(ascent, 30),
                     qPrintable(QStringLiteral("%1: ascent %2 ft/min").arg(c.name).arg(ascent)));
            // Left as it was opened, it is no plan lost, after a restart too.
            QVERIFY2(session->persist(), c.name);
            session.start();
            QVERIFY2(session.settled(), c.name);
            QCOMPARE(session->tech().cylinders, plan.cylinders);
            session->plans().startNewPlan();
            QVERIFY2(session->plans().planBeforeChange().has_value() == mine, c.name);
        }
        // Back in metric, a sample left as opened reads 200 bar again.
        ostrakel::Units::set(UnitSystem::metric);
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        session->kits().setUnits(UnitSystem::imperial);
        session->kits().setUnits(UnitSystem::metric);
        QVERIFY(session.settled());
        for (const auto& cylinder : session->tech().cylinders) {
            QCOMPARE(cylinder.startPressureBar, 200.0);
        }
        QCOMPARE(session->tech().settings.reserveBar, 50.0);
    }

    void theNarcoticDepthDefaultIsARoundFigureInTheDiversUnits() {
        // 30 m is 98.4 ft: an imperial diver's new plan starts at 100 ft, as the guided planner
        // does; a metric one stays at 30 m, and a limit the diver set stays as set.
        using ostrakel::UnitQuantity;
        using ostrakel::UnitSystem;
        struct Case {
            const char* name;
            UnitSystem units;
            std::optional<double> chosenM; ///< the diver's own default
            bool switched;                 ///< opened in metric, then the units switched
            double shown;                  ///< in the diver's units
        };
        const Case cases[] = {
            {"metric", UnitSystem::metric, std::nullopt, false, 30},
            {"imperial", UnitSystem::imperial, std::nullopt, false, 100},
            {"metric, switched to imperial", UnitSystem::imperial, std::nullopt, true, 100},
            {"imperial, the diver's 40 m", UnitSystem::imperial, 40.0, false,
             ostrakel::Units::display(40, UnitQuantity::depth, UnitSystem::imperial)},
            {"metric, the diver's 40 m", UnitSystem::metric, 40.0, false, 40},
        };
        for (const auto& c : cases) {
            ostrakel::Units::set(c.switched ? UnitSystem::metric : c.units);
            Folders folders;
            Session session(folders);
            QVERIFY2(session.settled(), c.name);
            if (!c.switched) {
                session->kits().setUnits(c.units);
            }
            if (c.chosenM) {
                auto defaults = session->kits().planDefaults();
                defaults.endLimit = *c.chosenM;
                session->kits().savePlanDefaults(defaults);
            }
            session->plans().startNewPlan();
            QVERIFY2(session.settled(), c.name);
            if (c.switched) {
                session->kits().setUnits(c.units);
                QVERIFY2(session.settled(), c.name);
            }
            const double shown =
                ostrakel::Units::display(session->tech().settings.endLimit, UnitQuantity::depth);
            QVERIFY2(std::abs(shown - c.shown) < 1e-6,
                     qPrintable(QStringLiteral("%1: %2").arg(c.name).arg(shown)));
        }
    }

    void anUndoOfferForThePlanLeftGoesWithIt() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        // An offer standing for another plan (a cave set up, a save in its place).
        PlanInput other = session->tech();
        other.name = "Caves";
        session->plans().setPlanBeforeChange(other);
        session->sayWithUndo(17024);
        QVERIFY(session->showUndoMessage());
        session->plans().startNewPlan();
        QVERIFY(!session->plans().planBeforeChange().has_value());
        QVERIFY(!session->plans().undoChangesAnything());
        QVERIFY(!session->showUndoMessage());
        const auto fresh = session->tech();
        session->plans().undoPlanChange();
        QCOMPARE(session->tech().id, fresh.id);
    }

    void factoryDefaultsLeaveTheSamplesAsTheyWere() {
        Folders folders;
        Session session(folders);
        // The plan is worked out on the model the defaults name, the one the profile shows.
        for (const bool ccr : {false, true}) {
            session->plans().newTechPlan(ccr);
            QVERIFY(hasGf(session->tech().settings.model, 30, 70));
            QCOMPARE(session->tech().settings.model.label(),
                     session->kits()
                         .planDefaults()
                         .homeLine(std::nullopt, std::nullopt)
                         .substr(0, session->tech().settings.model.label().size()));
        }
        session->plans().newTechPlan(false);
        QVERIFY(session->tech().settings.gasSetProposed.value_or(false));
        session->guided().duzedurid().newPlan(ostrakel::ProvMode::ocTech);
        const auto tree = session->guided().duzedurid().tree(ostrakel::ProvMode::ocTech);
        QCOMPARE(tree.answers.gfLow, std::int64_t{30});
        QCOMPARE(tree.answers.gfHigh, std::int64_t{70});
    }
};

TREVANOR_QT_MAIN(NewPlanDefaults)
} // namespace trevanor::tests::new_plan_defaults_test
#include "new_plan_defaults_test.moc"
