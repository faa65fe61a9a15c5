// The atlas choice for the current plan: the suitability block, refusing incomplete routes,
// applying at once or after the confirmation, the confirmation's texts and stage rows, and the
// application state's apply with its undo offer.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/atlas_choice_from_card_view.hpp"
#include "trevanor/atlas/atlas_route_builder_view.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/state/store_atlas.hpp"
#include "trevanor/state/store_plans.hpp"

#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"
#include "tests/support/atlas_bundle_fixture.hpp"
#include "tests/trevanor/state/store_fixture.hpp"

#include "ostrakel/atlas/vizu_atlas_route_edit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/route/vizu_atlas_choice.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

namespace trevanor::tests::atlas_choice_from_card_view_test {

using namespace trevanor;
using ostrakel::PlanInput;
using ostrakel::VizuAtlasRoute;
using ostrakel::testing::linePoint;
namespace Choice = ostrakel::VizuAtlasChoice;
namespace Routes = ostrakel::VizuAtlasRoutes;

namespace {

// Looks the wording up in the current language, so expected texts follow whatever init() has set.
QString key(const char* name) {
    return QString::fromStdString(Choice::text(name));
}

// A technical plan with no `vizu` part at all, the plainest case of having nothing to replace.
PlanInput openWater() {
    auto plan = PlanInput::sampleTech();
    plan.vizu.reset();
    return plan;
}

// Has a `vizu` part, but its line is just an entry and a target, both at zero. nothingToReplace()
// must treat it like a plan without one.
PlanInput placeholderPlan() {
    auto plan = openWater();
    plan.vizu = ostrakel::VizuPlan{};
    plan.vizu.mutate().points = {linePoint("E", 0, 0, ostrakel::VizuPointKind::entry),
                                 linePoint("T", 0, 0, ostrakel::VizuPointKind::target)};
    return plan;
}

// A line with real figures and a point between the ends. The stage test uses that point, "P", as
// its drop point.
PlanInput manualPlan() {
    auto plan = placeholderPlan();
    plan.vizu.mutate().points = {linePoint("E", 0, 0, ostrakel::VizuPointKind::entry),
                                 linePoint("P", 80, 12),
                                 linePoint("T", 300, 20, ostrakel::VizuPointKind::target)};
    return plan;
}

/// The screen over a plan the test holds; `apply` stores the applied plan when it changes.
struct Choosing {
    // What the input callback hands to the view. The apply callback leaves it unchanged, so a
    // second attempt in the same test starts from the same plan.
    PlanInput plan;
    // Each route passed to the apply callback, including those it then refuses.
    std::vector<VizuAtlasRoute> applied;
    // The host's answer, read when the callback runs; a test can change it while the confirmation
    // is already open.
    bool accept = true;
    int closes = 0;
    int backs = 0;
    // Declared last, so it is destroyed first, while the members its callbacks use still exist.
    // Those callbacks hold `this`, so a Choosing must stay where it was built.
    std::unique_ptr<AtlasChoiceFromCardView> view;

    // `recordId` must exist in the fixture bundle, since the lookup is dereferenced directly.
    // `schematics` is the count reported for whatever id the view asks about.
    explicit Choosing(PlanInput p, const char* recordId = "cave-a", std::int64_t schematics = 0)
        : plan(std::move(p)) {
        const auto bundle = ostrakel::tests::atlasBundleFixture();
        AtlasChoiceFromCardView::Setup setup;
        setup.record = *bundle.catalog->record(recordId);
        setup.input = [this] { return plan; };
        setup.apply = [this](const VizuAtlasRoute& r) {
            applied.push_back(r);
            return accept;
        };
        setup.navigation = {[this] { ++closes; }, [this] { ++backs; }};
        setup.bundle = bundle;
        setup.schematics = [schematics](std::string_view) { return schematics; };
        // A fixed day keeps the results independent of the date of the run.
        setup.today = [] { return std::string("2025-01-05"); };
        view = std::make_unique<AtlasChoiceFromCardView>(std::move(setup));
        view->show();
    }
    template <class T> T* find(const QString& name) const { return view->findChild<T*>(name); }
    // A widget that doesn't exist counts as not visible. isVisibleTo() asks about visibility
    // within the view, so the answer doesn't depend on the view itself being on screen.
    bool visible(const QString& name) const {
        auto* w = find<QWidget>(name);
        return w && w->isVisibleTo(view.get());
    }
    /// Fills the started route so that it is complete.
    void complete() {
        // The Routes functions return the changed route, hence the assignments. The section has to
        // be added before index 0 can be given its length of 150 and depth of 18.
        view->builder()->commit([](VizuAtlasRoute& r) {
            r = Routes::setEntryDepth(r, 3.0, ostrakel::VizuValueOrigin::user);
            r = Routes::addSection(r, "sec-1");
            r = Routes::setLength(r, 0, 150.0, ostrakel::VizuValueOrigin::user);
            r = Routes::setDepth(r, 0, 18.0, ostrakel::VizuValueOrigin::user);
        });
    }
    void apply() const { find<QPushButton>("atlas-route-calculate")->click(); }
};

} // namespace

// Most tests drive the view through Choosing, whose callbacks stand in for the host. The last two
// leave the view out and call a real Store, to check the plan change, the message and the undo
// offer.
class AtlasChoiceFromCardViewTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void theScreenShowsTheAssessmentAndTheBuilder() {
        Choosing c(openWater(), "cave-a", 1);
        QCOMPARE(c.view->windowTitle(), QStringLiteral("Cave A"));
        QVERIFY(c.view->route());
        // A route has been started on opening, without a press, and it comes from the record's
        // plan "a-best".
        QCOMPARE(c.view->route()->source.planId, std::optional<std::string>("a-best"));
        QVERIFY(c.visible("atlasChoiceNotComputable"));
        QVERIFY(!c.visible("atlasChoiceBlocked"));
        QVERIFY(!c.visible("atlasChoiceKnown")); // folded
        // The list starts folded, so the test opens it the way a user would before reading its
        // lines.
        c.find<QToolButton>("atlasChoiceSuitability.toggle")->click();
        QStringList known;
        for (auto* l : c.view->findChildren<QLabel*>("atlasChoiceKnown")) {
            known << l->text();
        }
        // The single schematic passed to Choosing must come first, worded with its count of 1.
        QCOMPARE(known.first(),
                 QStringLiteral("• ") + QString::fromStdString(Choice::text("K_SCHEMATIC", 1)));
        QVERIFY(!c.view->findChildren<QLabel*>("atlasChoiceMissing").isEmpty());
        // The button belongs to the route builder, but in this screen it carries the text for
        // applying.
        QCOMPARE(c.find<QPushButton>("atlas-route-calculate")->text(), key("APPLY"));
    }

    void anIncompleteRouteIsRefusedUntilItIsComplete() {
        Choosing c(openWater());
        // The started route still lacks figures, so the press sets blocked() and the apply
        // callback is not reached.
        c.apply();
        QVERIFY(c.view->blocked());
        QVERIFY(c.visible("atlasChoiceBlocked"));
        QVERIFY(c.applied.empty());
        c.complete(); // the line goes without pressing again
        QVERIFY(!c.view->blocked());
        QVERIFY(!c.visible("atlasChoiceBlocked"));
    }

    // First checks the rule by itself on small variations of the placeholder plan, then its
    // effect: where there is nothing to replace, one press applies and closes with no
    // confirmation.
    void nothingToReplaceAppliesAtOnce() {
        QVERIFY(AtlasChoice::nothingToReplace(openWater()));
        QVERIFY(AtlasChoice::nothingToReplace(placeholderPlan()));
        auto staged = placeholderPlan();
        // Even a default stage is something the user would lose, so the plan no longer counts as
        // empty.
        staged.vizu.mutate().stages.push_back(ostrakel::VizuStage{});
        QVERIFY(!AtlasChoice::nothingToReplace(staged));
        auto jumped = placeholderPlan();
        jumped.vizu.mutate().manualJumps.emplace(1);
        QVERIFY(!AtlasChoice::nothingToReplace(jumped));
        auto emptyJumps = placeholderPlan();
        // emplace() without arguments leaves the jumps present but empty, which must count the
        // same as having none.
        emptyJumps.vizu.mutate().manualJumps.emplace();
        QVERIFY(AtlasChoice::nothingToReplace(emptyJumps));
        QVERIFY(!AtlasChoice::nothingToReplace(manualPlan()));

        // Both kinds of empty plan must take the short way: one call of the callback, one close,
        // no question.
        for (const auto& plan : {openWater(), placeholderPlan()}) {
            Choosing c(plan);
            c.complete();
            c.apply();
            QCOMPARE(c.applied.size(), std::size_t{1});
            QCOMPARE(c.closes, 1);
            QVERIFY(!c.view->confirming());
        }
        Choosing refused(openWater());
        // With a refusing host the callback still runs once, but the view must not close, so the
        // route isn't lost.
        refused.accept = false;
        refused.complete();
        refused.apply();
        QCOMPARE(refused.applied.size(), std::size_t{1});
        QCOMPARE(refused.closes, 0);
    }

    // Goes through the confirmation three times with the same view: cancelled, confirmed but
    // refused by the host, then confirmed and accepted.
    void aPlanWithALineAsksFirstAndListsTheStages() {
        auto plan = manualPlan();
        auto stage = ostrakel::VizuStage{};
        // Ties the stage to the plan's first cylinder and to point "P" on the old line. Replacing
        // that line forces the stage to move, which gives the confirmation a row to show.
        stage.cylinderId = plan.cylinders.at(0).id.lowercaseText();
        stage.dropPointId = "P";
        plan.vizu.mutate().stages = {stage};
        plan.name = "Weekend";
        Choosing c(plan);
        c.complete();
        c.apply();
        QVERIFY(c.applied.empty());
        // confirming() holds the route that waits for an answer; until then nothing has gone to
        // the callback.
        QVERIFY(c.view->confirming());
        QCOMPARE(c.find<QLabel>("atlasChoiceConfirmTitle")->text(), key("CONFIRM_TITLE"));
        QCOMPARE(c.find<QLabel>("atlasChoiceConfirmBody")->text(),
                 QString::fromStdString(ostrakel::PlatformWording::replaceBody(plan, "Cave A")));
        QVERIFY(c.find<QLabel>("atlasChoiceConfirmKept"));
        // The expected row comes from the same Choice functions, run on the same plan and the
        // waiting route. This must be read before Cancel, which clears confirming().
        const auto moves = Choice::apply(plan, *c.view->confirming())->moves;
        const auto rows = c.view->findChildren<QLabel*>("atlasChoiceConfirmStage");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0]->text(), QString::fromStdString(Choice::describe(plan, moves[0])));

        c.find<QPushButton>("atlasChoiceReplaceCancel")->click();
        QVERIFY(!c.view->confirming());
        // Cancel drops the question but not the work: the section added by complete() is still
        // there, so apply() can be pressed again at once.
        QCOMPARE(c.view->route()->sections.size(), std::size_t{1}); // kept
        c.apply();
        // Changed while the confirmation is open, so the refusal is met only when Replace is
        // pressed.
        c.accept = false;
        c.find<QPushButton>("atlasChoiceReplace")->click();
        QCOMPARE(c.applied.size(), std::size_t{1});
        QCOMPARE(c.closes, 0); // stays open
        // A refusal ends the confirmation too, so the next attempt has to ask again.
        QVERIFY(!c.view->confirming());
        c.accept = true;
        c.apply();
        c.find<QPushButton>("atlasChoiceReplace")->click();
        QCOMPARE(c.closes, 1);
    }

    // The plan has an atlas route but no stages. The section must be absent, not merely hidden,
    // which is why this looks for the widget itself and not for its visibility.
    void withoutStageMovesTheStagesSectionIsLeftOut() {
        auto routed = Routes::applyTo(openWater(), ostrakel::testing::sampleRoute());
        Choosing c(routed); // an atlas route always asks
        c.complete();
        c.apply();
        QVERIFY(c.view->confirming());
        QVERIFY(!c.find<QWidget>("atlasChoiceConfirmStages"));
    }

    // Cancelling after a refused press must call the way back once and also clear the blocked
    // state.
    void cancelGoesBackToTheRecord() {
        Choosing c(openWater());
        c.apply();
        QVERIFY(c.view->blocked());
        c.find<QPushButton>("atlas-route-cancel")->click();
        QCOMPARE(c.backs, 1);
        QVERIFY(!c.view->blocked());
    }

    void theStateAppliesTheRouteAndOffersUndo() {
        tests::Folders folders;
        tests::Session session(folders);
        Store& store = *session.store;
        store.setTech(manualPlan());
        // A copy taken from the store, so later changes to the current plan can't alter what they
        // are compared with.
        const PlanInput before = store.tech();
        auto route =
            ostrakel::testing::atlasRoute(3.0, {ostrakel::testing::atlasSection("x", 150.0, 18.0)});
        route.source.placeName = "Cave A";
        // A refused route must leave no trace: the plan stays equal and no earlier plan is kept
        // for undo.
        QVERIFY(!store.atlas().applyAtlasRouteToCurrent(
            ostrakel::testing::sampleRoute())); // incomplete
        QCOMPARE(store.tech(), before);
        QVERIFY(!store.plans().planBeforeChange());

        QVERIFY(store.atlas().applyAtlasRouteToCurrent(route));
        QVERIFY(store.tech().vizu->atlasRoute);
        // The kept plan must equal the old one in full, since undo restores from it.
        QCOMPARE(*store.plans().planBeforeChange(), before);
        QVERIFY(store.showUndoMessage());
        QCOMPARE(QString::fromStdString(store.message()),
                 QString::fromStdString(Choice::text("APPLIED", store.tech().name)));
        // The same route again changes nothing and offers nothing.
        store.withdrawUndoOffer();
        // The offer was withdrawn just above, so if it showed again it could only come from this
        // call. Passing the plan's own stored route makes the two routes equal, and the call
        // returns false.
        QVERIFY(!store.atlas().applyAtlasRouteToCurrent(*store.tech().vizu->atlasRoute));
        QVERIFY(!store.showUndoMessage());

        store.plans().undoPlanChange();
        QCOMPARE(store.tech().id, before.id);
    }

    // Here the route goes into a plan of its own: the saved list grows by one, the current plan
    // gets a new id, and the earlier plan is kept for undo.
    void theStateMakesANewPlanFromARoute() {
        tests::Folders folders;
        tests::Session session(folders);
        Store& store = *session.store;
        const PlanInput before = store.tech();
        const std::size_t savedBefore = store.saved().size();
        auto route =
            ostrakel::testing::atlasRoute(3.0, {ostrakel::testing::atlasSection("x", 150.0, 18.0)});
        // Longer than a plan name may be. The name is cut from 90 characters to 80, while the
        // message further down still gives all 90.
        route.source.placeName = std::string(90, 'o');
        store.atlas().newAtlasRoutePlan(route, true);
        QCOMPARE(store.saved().size(), savedBefore + 1);
        QVERIFY(store.tech().id != before.id);
        QCOMPARE(store.tech().name, std::string(80, 'o'));
        QVERIFY(store.tech().vizu && store.tech().vizu->atlasRoute);
        QCOMPARE(store.tech().vizu->atlasRoute->sections.size(), std::size_t{1});
        // Undo must lead back to the plan that was open before, not to an earlier state of the new
        // one.
        QCOMPARE(store.plans().planBeforeChange()->id, before.id);
        QVERIFY(store.showUndoMessage());
        QCOMPARE(store.message(), Routes::text("RESULT_HEAD") + ": " + std::string(90, 'o'));
    }
};

TREVANOR_QT_MAIN(AtlasChoiceFromCardViewTest)
} // namespace trevanor::tests::atlas_choice_from_card_view_test
#include "atlas_choice_from_card_view_test.moc"
