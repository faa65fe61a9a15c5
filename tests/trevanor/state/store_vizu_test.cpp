// Cave calculations of the technical plan: quick run, checking run with progress, the newest
// run alone reporting, the cache of twelve results, and a recalculation for every change the
// cave result depends on.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_vizu.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/text/i18n.hpp"

#include <functional>

namespace trevanor::tests::store_vizu_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;

namespace {

// Drives the cave calculation through a real session: a test sets a plan, the event loop runs
// until the quick and the checking run are both over, and then result, generation and cache order
// are read. This helper makes the plans by enabling the cave part on the technical sample, and
// different target depths give different cache keys. It needs a sample with at least one level.
// States that exist only between the runs are caught by handlers connected to vizuChanged before
// the plan is set.
PlanInput cavePlan(double targetDepthM = 30) {
    auto plan = PlanInput::sampleTech();
    plan.levels.front().depthM = targetDepthM;
    return ostrakel::VizuEdit::enable(plan);
}

// Runs the event loop until neither run is active and returns false once the time is up. Both
// flags are needed, because the checking run goes on after the quick one has ended. It also
// returns true when no run was ever started, so callers must check the result or the busy flag
// themselves.
bool waitForVizu(Session& session, int timeoutMs = workBoundMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!session->vizu().vizuBusy() && !session->vizu().vizuChecking()) {
            return true;
        }
    }
    return false;
}

} // namespace

class StoreVizuTest : public QObject {
    Q_OBJECT

private slots:
    void planWithoutCaveHasNoCaveResult() {
        Folders folders;
        Session session(folders);
        QVERIFY(!session->vizu().vizuResult());
        QVERIFY(!session->vizu().vizuBusy());
        QVERIFY(!session->vizu().vizuChecking());
        QVERIFY(session->vizu().vizuCacheOrder().empty());
    }

    void quickThenCheckingRunWithProgressThenCached() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        std::vector<StoreVizu::Progress> reports;
        bool quickSeen = false;
        // The checked result later replaces the quick one, so the quick one has to be caught while
        // the signals arrive: it is the unchecked result present while the checking run is active.
        connect(session.store.get(), &Store::vizuChanged, this, [&] {
            if (session->vizu().vizuProgress()) {
                reports.push_back(*session->vizu().vizuProgress());
            }
            if (session->vizu().vizuChecking() && session->vizu().vizuResult()) {
                quickSeen = quickSeen || !session->vizu().vizuResult()->checked;
            }
        });
        session->setTech(cavePlan());
        // No events have been processed since setTech, so the busy flag must be set within that
        // call.
        QVERIFY(session->vizu().vizuBusy());
        QVERIFY(!session->vizu().vizuResult());
        QVERIFY(waitForVizu(session));
        QVERIFY(quickSeen);
        QVERIFY(session->vizu().vizuResult());
        // The error text is the failure message; value_or supplies an empty text when there is no
        // error to read.
        QVERIFY2(!session->vizu().vizuResult()->error,
                 session->vizu().vizuResult()->error.value_or("").c_str());
        QVERIFY(session->vizu().vizuResult()->checked);
        QVERIFY(!session->vizu().vizuProgress());
        QVERIFY(!reports.empty());
        for (const auto& [done, total] : reports) {
            QVERIFY(done >= 0 && done <= total);
        }
        // The quick and the checking run of one plan share a single cache entry.
        QCOMPARE(session->vizu().vizuCacheOrder().size(), std::size_t{1});

        // The same plan again: the cached result at once, without a run.
        const auto generation = session->vizu().vizuGeneration();
        session->vizu().recomputeVizu();
        // The generation rises even when the cache answers, so it counts requests for a result,
        // not calculations.
        QCOMPARE(session->vizu().vizuGeneration(), generation + 1);
        QVERIFY(!session->vizu().vizuBusy());
        QVERIFY(session->vizu().vizuResult() && session->vizu().vizuResult()->checked);

        // Another language makes another key.
        const auto language = ostrakel::I18n::language();
        // Picks whichever of the two languages is not active, so the call is a real change from
        // any starting language.
        session->kits().changeLanguage(language == "en" ? "de" : "en");
        QVERIFY(session->vizu().vizuBusy());
        QVERIFY(waitForVizu(session));
        QCOMPARE(session->vizu().vizuCacheOrder().size(), std::size_t{2});
        // The language is read through a static call and outlives this session, so it is put back
        // for the tests that follow.
        session->kits().changeLanguage(language);
        QVERIFY(session.settled());
    }

    void supersededRunsReportNothing() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        // The moment the first plan's checking run starts, a screen writes a new plan from the
        // very signal: the old run must neither report nor be cached, and the new plan's runs
        // must not be disturbed by the rest of the old delivery.
        const auto first = cavePlan(30);
        const auto next = cavePlan(24);
        bool superseded = false;
        std::int64_t progressDuringQuick = 0;
        connect(session.store.get(), &Store::vizuChanged, this, [&] {
            // The flag is raised before setTech, so a signal sent from inside that call cannot
            // enter this branch again.
            if (!superseded && session->vizu().vizuChecking() && session->tech() == first) {
                superseded = true;
                session->setTech(next);
            }
            // Progress belongs to the checking run. Seen while a quick run is busy, it would be
            // left over from the first plan.
            if (session->vizu().vizuBusy() && session->vizu().vizuProgress()) {
                ++progressDuringQuick;
            }
        });
        session->setTech(first);
        QVERIFY(waitForVizu(session));
        QVERIFY(superseded);
        QCOMPARE(progressDuringQuick, std::int64_t{0});
        QVERIFY(session->vizu().vizuResult() && session->vizu().vizuResult()->checked);
        // The first plan got as far as its checking run, yet the single entry belongs to the
        // second plan.
        QCOMPARE(session->vizu().vizuCacheOrder().size(), std::size_t{1});
        // The key holds the calculation input derived from the plan, so the comparison must use
        // the same form.
        QCOMPARE(session->vizu().vizuCacheOrder().front().input, next.calculationInput());
    }

    void cacheKeepsTwelveByFirstInsertion() {
        Folders folders;
        Session session(folders);
        std::vector<VizuKey> keys;
        // Depths of 20 to 32 m give 13 different keys, one more than the cache holds.
        for (int i = 0; i < 13; ++i) {
            auto plan = cavePlan(20 + i);
            keys.push_back(session->vizu().vizuKey(plan));
            // A ready-made failure is enough here, as the cache is filled directly and nothing is
            // calculated.
            ostrakel::Vizu::VizuResult result{.plan = ostrakel::Planning::failure(plan, "x"),
                                              .input = plan};
            session->vizu().cacheVizu(keys.back(), result);
            // Six keys are stored by now. If writing or reading moved an entry to the end, keys[0]
            // and keys[1] would outlive keys[2]; by first insertion, the thirteenth key pushes out
            // keys[0] and leaves keys[1] in front.
            if (i == 5) {
                // Replacing a stored key and reading one change nothing of the order.
                session->vizu().cacheVizu(keys[0], result);
                QVERIFY(session->vizu().cachedVizu(keys[1]));
            }
        }
        QCOMPARE(session->vizu().vizuCacheOrder().size(), std::size_t{12});
        QVERIFY(!session->vizu().cachedVizu(keys[0]));
        for (int i = 1; i < 13; ++i) {
            QVERIFY(session->vizu().cachedVizu(keys[static_cast<std::size_t>(i)]));
        }
        QCOMPARE(session->vizu().vizuCacheOrder().front(), keys[1]);
    }

    void failedQuickRunIsCachedAndNotChecked() {
        Folders folders;
        Session session(folders);
        auto plan = cavePlan();
        // A stage naming no cylinder of the plan cannot be calculated.
        plan.vizu.mutate().stages.push_back(ostrakel::VizuStage{});
        plan.vizu.mutate().stages.back().cylinderId = "no-such-cylinder";
        bool checking = false;
        // The flag is collected at every signal, since after the wait it is down whether or not a
        // checking run took place.
        connect(session.store.get(), &Store::vizuChanged, this,
                [&] { checking = checking || session->vizu().vizuChecking(); });
        session->setTech(plan);
        QVERIFY(waitForVizu(session));
        QVERIFY(session->vizu().vizuResult());
        QVERIFY(session->vizu().vizuResult()->error);
        QVERIFY(!checking);
        // A failure takes a place in the cache just as a good result does.
        QCOMPARE(session->vizu().vizuCacheOrder().size(), std::size_t{1});
    }

    void teamChangeRecalculatesTheCavePlanOnly() {
        Folders folders;
        Session session(folders);
        // Without a cave plan a team change must not start a calculation.
        session->kits().setTeam({});
        QVERIFY(!session->vizu().vizuBusy());
        QVERIFY(folders.exists("team.json") || session->kits().team().empty());

        session->setTech(cavePlan());
        QVERIFY(waitForVizu(session));
        const auto generation = session->vizu().vizuGeneration();
        ostrakel::TeamMember buddy;
        buddy.name = "Ann";
        ostrakel::TeamMember second;
        second.name = "Bo";
        session->kits().setTeam({buddy, second});
        // One call to setTeam asks for exactly one recalculation, although two members are added.
        QCOMPARE(session->vizu().vizuGeneration(), generation + 1);
        QVERIFY(session->vizu().vizuBusy());
        QVERIFY(waitForVizu(session));
        // The plan is unchanged, so the second entry comes from the team in the key, and the
        // newest key is at the back.
        QCOMPARE(session->vizu().vizuCacheOrder().size(), std::size_t{2});
        QVERIFY(session->vizu().vizuCacheOrder().back().team.has_value());
    }

    void aChangeOnlyTheCaveResultKnowsRecalculatesIt() {
        // The deco plan does not follow these fields, the cave result names them: a result kept
        // past such a change was never for the plan shown again.
        struct Case {
            const char* name;
            std::function<void(PlanInput&)> change;
        };
        const Case cases[] = {
            {"own equipment",
             [](PlanInput& p) { p.equipmentChoice = std::string(PlanInput::equipmentOwn); }},
            {"limits acknowledged",
             [](PlanInput& p) { p.certAck = std::vector<std::string>{"stages"}; }},
            {"rebreather", [](PlanInput& p) { p.rebreather = ostrakel::Rebreather{}; }},
        };
        // Each case gets new folders and a new session, so no cached result or generation carries
        // over. The case name is the failure message that tells them apart.
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            session->setTech(cavePlan());
            QVERIFY2(session.settled(), c.name);
            const auto generation = session->vizu().vizuGeneration();
            auto plan = session->tech();
            c.change(plan);
            session->setTech(plan);
            // Compared before any events run, so setTech itself must have asked for the new
            // result. More than one request is accepted.
            QVERIFY2(session->vizu().vizuGeneration() > generation, c.name);
            QVERIFY2(session.settled(), c.name);
            const auto& result = session->vizu().vizuResult();
            QVERIFY2(result && !result->error, c.name);
            // A result without an error is not enough: it must also match the plan as it stands
            // now, with the changed field.
            QVERIFY2(result->isFor(session->tech()), c.name);
        }
    }

    void scooterPlanCarriesTheExtendedAnalysis() {
        Folders folders;
        Session session(folders);
        auto plan = cavePlan();
        // A scooter with default values is enough to make the result carry the extended analysis.
        plan.vizu.mutate().dpv = ostrakel::VizuDpv{};
        session->setTech(plan);
        QVERIFY(waitForVizu(session));
        QVERIFY(session->vizu().vizuResult());
        QVERIFY2(!session->vizu().vizuResult()->error,
                 session->vizu().vizuResult()->error.value_or("").c_str());
        // The outer optional is checked before its members are read, as a failed QVERIFY ends the
        // test.
        QVERIFY(session->vizu().vizuResult()->max.has_value());
        QVERIFY(session->vizu().vizuResult()->max->dpv.has_value());
        QVERIFY(!session->vizu().vizuResult()->max->legs.empty());
    }

    void traverseIsPlannedAsAThroughTrip() {
        Folders folders;
        Session session(folders);
        auto plan = cavePlan();
        plan.vizu.mutate().routeKind = ostrakel::VizuRouteKind::traverse;
        session->setTech(plan);
        QVERIFY(waitForVizu(session));
        QVERIFY(session->vizu().vizuResult());
        QVERIFY2(!session->vizu().vizuResult()->error,
                 session->vizu().vizuResult()->error.value_or("").c_str());
        // The through part is filled for a traverse, on top of a calculation that ended without an
        // error.
        QVERIFY(session->vizu().vizuResult()->through.has_value());
    }
};

TREVANOR_QT_MAIN(StoreVizuTest)
} // namespace trevanor::tests::store_vizu_test
#include "store_vizu_test.moc"
