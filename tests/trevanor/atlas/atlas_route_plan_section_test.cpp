// The atlas route section of a cave plan: which rows and actions each state of the route shows,
// the detach question, the builder hand-over, the state's route operations and the wizard's
// checked run.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/atlas_route_builder_view.hpp"
#include "trevanor/atlas/atlas_route_plan_section.hpp"
#include "trevanor/atlas/atlas_route_sheet.hpp"
#include "trevanor/atlas/atlas_scheme_profile_view.hpp"
#include "trevanor/cave/vizu_route_section.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/state/store_atlas.hpp"
#include "trevanor/state/store_vizu.hpp"
#include "trevanor/state/store_wizard.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/network/vizu_atlas_route_display.hpp"
#include "ostrakel/caveplan/vizu_atlas_route.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace trevanor::tests::atlas_route_plan_section_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

QString key(const char* name) {
    return QString::fromStdString(ostrakel::VizuAtlasRoutes::text(name));
}

// The origin follows the value: user when a number is given, unknown when it is not. So
// section({}, 9) has a depth of 9 m from the user and a length still to be filled in. No
// demonstration values arise here; tests that need one set it afterwards.
ostrakel::VizuAtlasSection section(std::optional<double> length, std::optional<double> depth) {
    ostrakel::VizuAtlasSection s;
    s.lengthM = length;
    s.lengthOrigin = length ? ostrakel::VizuValueOrigin::user : ostrakel::VizuValueOrigin::unknown;
    s.depthM = depth;
    s.depthOrigin = depth ? ostrakel::VizuValueOrigin::user : ostrakel::VizuValueOrigin::unknown;
    return s;
}

/// The sample plan on an atlas route: entry at 5 m, then the given sections.
ostrakel::PlanInput atlasPlan(std::vector<ostrakel::VizuAtlasSection> sections) {
    ostrakel::VizuAtlasRoute route;
    route.id = "route";
    // The scheme card test looks for this same record id.
    route.source.recordId = "rec";
    route.source.placeName = "Spring";
    route.entryLabel = "Spring";
    route.entryDepthM = 5.0;
    route.entryDepthOrigin = ostrakel::VizuValueOrigin::user;
    route.sections = std::move(sections);
    auto plan = ostrakel::PlanInput::sampleTech();
    // Cave data already in the sample is cleared first, so it cannot mix with what the route
    // brings.
    plan.vizu.reset();
    return ostrakel::VizuAtlasRoutes::applyTo(plan, route);
}

// Both sections have a length and a depth, all from the user, so nothing stands in the way of
// detaching this route.
ostrakel::PlanInput completePlan() {
    return atlasPlan({section(200.0, 20.0), section(100.0, 30.0)});
}

/// The complete plan after a hand edit that moved its second point.
ostrakel::PlanInput conflictPlan() {
    auto edited = completePlan();
    auto& points = edited.vizu.mutate().points;
    // Moves the point by 10 directly, past the route, so that the points no longer match what the
    // route describes. The plan then goes through sealed(), and the section shows the result as a
    // conflict.
    points.at(1).distanceM += 10;
    return *ostrakel::VizuAtlasRoutes::sealed(edited);
}

// False both for a widget that was never created and for one that is hidden, so the checks for
// absent rows accept either. isVisibleTo asks relative to root, so it can be true although root
// itself is not on screen.
bool shown(const QWidget& root, const char* name) {
    const auto* w = root.findChild<QWidget*>(name);
    return w && w->isVisibleTo(&root);
}

// Searches the whole widget tree and includes hidden labels: finding a text here means that it
// exists, not that it can be seen.
QStringList labels(const QWidget& root) {
    QStringList out;
    for (const auto* l : root.findChildren<QLabel*>()) {
        out << l->text();
    }
    return out;
}

} // namespace

class AtlasRoutePlanSectionTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void rowsAndActionsFollowTheRouteState() {
        auto demo = completePlan();
        // One demonstration value among otherwise complete ones is enough to block detaching.
        demo.vizu.mutate().atlasRoute->sections[0].depthOrigin = ostrakel::VizuValueOrigin::demo;
        // One full section, one with nothing and one lacking its length, so that several problems
        // have to be listed.
        const auto incomplete = atlasPlan({section(200.0, 20.0), section({}, {}), section({}, 9)});
        QVERIFY(!ostrakel::VizuAtlasRoutes::canDetach(incomplete));
        // A route in conflict may be detached; the section offers that as keeping the own points.
        QVERIFY(ostrakel::VizuAtlasRoutes::canDetach(conflictPlan()));

        struct Case {
            const char* name;
            ostrakel::PlanInput input;
            bool visible;
            std::vector<const char*> present;
            std::vector<const char*> absent;
            const char* note = nullptr;
        };
        // The first two plans have no atlas route, so the section hides even when the plan has a
        // cave line of its own. A route that may be detached shows an action: detach when all is
        // well, restore and keep-own in a conflict. One that may not shows a note with the reason
        // instead.
        const std::vector<Case> cases{
            {"plain plan", ostrakel::PlanInput::sampleTech(), false, {}, {}, nullptr},
            {"own cave line",
             ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech()),
             false,
             {},
             {},
             nullptr},
            {"complete",
             completePlan(),
             true,
             {"atlas-route-plan-source", "atlas-route-detach"},
             {"atlas-route-plan-demo", "atlas-route-plan-conflict", "atlas-route-plan-missing",
              "atlas-route-restore", "atlas-route-keep-own", "atlas-route-plan-note"},
             nullptr},
            {"demonstration values",
             demo,
             true,
             {"atlas-route-plan-demo", "atlas-route-plan-note"},
             {"atlas-route-detach", "atlas-route-keep-own"},
             "DETACH_DEMO"},
            {"missing values",
             incomplete,
             true,
             {"atlas-route-plan-missing", "atlas-route-plan-note"},
             {"atlas-route-detach", "atlas-route-restore"},
             "DETACH_INCOMPLETE"},
            {"hand edits in conflict",
             conflictPlan(),
             true,
             {"atlas-route-plan-conflict", "atlas-route-restore", "atlas-route-keep-own"},
             {"atlas-route-detach", "atlas-route-plan-note"},
             nullptr},
        };
        for (const auto& c : cases) {
            // A new view for each row, so nothing left over from the previous state can make a
            // check pass.
            AtlasRoutePlanSection view;
            view.setInput(c.input);
            QCOMPARE(!view.isHidden(), c.visible);
            for (const char* name : c.present) {
                QVERIFY2(shown(view, name), (std::string(c.name) + ": " + name).c_str());
            }
            for (const char* name : c.absent) {
                QVERIFY2(!shown(view, name), (std::string(c.name) + ": " + name).c_str());
            }
            if (c.note) {
                QCOMPARE(view.findChild<QLabel*>("atlas-route-plan-note")->text(), key(c.note));
            }
            // The route can always be edited again while the section shows.
            QCOMPARE(shown(view, "atlas-route-edit"), c.visible);
        }

        // The missing row: head, colon, then the problems joined by semicolons.
        const auto display = ostrakel::VizuAtlasRoutes::display(incomplete, nullptr);
        // At least two problems are needed, or the joining semicolon would go untested.
        QVERIFY(display && display->missingHead && display->problems.size() >= 2);
        AtlasRoutePlanSection view;
        view.setInput(incomplete);
        QStringList problems;
        for (const auto& p : display->problems) {
            problems << QString::fromStdString(p);
        }
        const QString missing =
            QString::fromStdString(*display->missingHead) + ": " + problems.join("; ");
        QVERIFY(labels(view).contains(missing));
    }

    void theSchemeCardOfTheRoutesPlaceSitsBelowAndStays() {
        AtlasRoutePlanSection view;
        view.setInput(completePlan());
        auto* card = view.schemeProfile();
        QVERIFY(card);
        QCOMPARE(card->recordId(), std::string("rec"));
        // The card exists at once but its content arrives later, so this waits with the event loop
        // running.
        QTRY_VERIFY(card->view());
        QVERIFY(card->view()->objectName() == "atlasSchemeProfile");
        view.setInput(conflictPlan()); // the same place keeps its card
        // Comparing pointers shows that the card was kept, not replaced by an equal one. Both
        // plans name the record "rec".
        QCOMPARE(view.schemeProfile(), card);
        auto* outer = static_cast<QVBoxLayout*>(view.layout());
        QCOMPARE(outer->indexOf(card), outer->count() - 1);
        auto plain = ostrakel::PlanInput::sampleTech();
        plain.vizu.reset();
        view.setInput(plain);
        // The section drops the card once the plan has no route, so the card pointer must not be
        // used after this.
        QVERIFY(!view.schemeProfile());
    }

    void restoreDetachAndEditCallTheirActionsOnce() {
        int restores = 0;
        int detaches = 0;
        std::vector<ostrakel::VizuAtlasRoute> edits;
        // A conflict is the state that offers both restore and keep-own, so one plan serves both
        // actions.
        const auto plan = conflictPlan();
        AtlasRoutePlanSection view;
        view.onRestore = [&] { ++restores; };
        view.onDetach = [&] { ++detaches; };
        view.onEdit = [&](const ostrakel::VizuAtlasRoute& r) { edits.push_back(r); };
        view.setInput(plan);
        view.show();
        // Restore calls out and leaves the section's input alone. That is why keep-own is still
        // there for the next click.
        view.findChild<QPushButton*>("atlas-route-restore")->click();
        QCOMPARE(restores, 1);

        // Keeping the own points asks first; cancelling calls nothing.
        view.findChild<QPushButton*>("atlas-route-keep-own")->click();
        QVERIFY(view.detachQuestion());
        view.detachQuestion()->findChild<QPushButton*>("atlas-route-detach-cancel")->click();
        // The cancelled question has to be gone before keep-own is clicked again, or the confirm
        // button could be looked up in the old box.
        QTRY_VERIFY(!view.detachQuestion());
        QCOMPARE(detaches, 0);
        view.findChild<QPushButton*>("atlas-route-keep-own")->click();
        view.detachQuestion()->findChild<QPushButton*>("atlas-route-detach-confirm")->click();
        QCOMPARE(detaches, 1);

        // The builder works on a copy; only its "done" reaches the plan, once.
        std::function<void(const ostrakel::VizuAtlasRoute&)> finish;
        std::optional<ostrakel::VizuAtlasRoute> opened;
        // This hook takes the place of the sheet the section opens by itself. Storing done lets
        // the test finish the edit at a moment of its choosing.
        view.builder = [&](const ostrakel::VizuAtlasRoute& route, QWidget*,
                           std::function<void(const ostrakel::VizuAtlasRoute&)> done) {
            opened = route;
            finish = std::move(done);
        };
        view.setInput(plan);
        view.findChild<QPushButton*>("atlas-route-edit")->click();
        QCOMPARE(opened, plan.vizu->atlasRoute);
        // Opening the builder hands over a finish function but reports no edit yet.
        QVERIFY(finish && edits.empty());
        // A changed copy, with 150 m in place of 200 m, goes back through finish and has to arrive
        // unaltered.
        auto changed = *plan.vizu->atlasRoute;
        changed.sections[0].lengthM = 150.0;
        finish(changed);
        QCOMPARE(edits.size(), std::size_t(1));
        QCOMPARE(edits[0], changed);
    }

    void editRouteOpensTheBuilderOnACopy() {
        std::vector<ostrakel::VizuAtlasRoute> edits;
        const auto plan = completePlan();
        QWidget window;
        window.resize(700, 800);
        // The window owns the view and is also where the sheet is looked up below, so the section
        // is given a real parent here.
        auto* view = new AtlasRoutePlanSection(&window);
        view->onEdit = [&](const ostrakel::VizuAtlasRoute& r) { edits.push_back(r); };
        view->setInput(plan);
        window.show();
        view->findChild<QPushButton*>("atlas-route-edit")->click();
        AtlasRouteSheet* sheet = nullptr;
        // The assignment is part of the condition, so each retry looks the sheet up again until it
        // exists and is visible.
        QTRY_VERIFY((sheet = window.findChild<AtlasRouteSheet*>()) && sheet->isVisible());
        QCOMPARE(sheet->windowTitle(), key("TITLE"));
        auto* builder = sheet->builder();
        QVERIFY(builder);
        // The button has the same object name as on the card screen, but here it ends the edit and
        // is labelled so.
        QCOMPARE(builder->findChild<QPushButton*>("atlas-route-calculate")->text(), key("DONE"));
        builder->findChild<QLineEdit*>("atlas-route-entry-depth")->setText("7");
        QVERIFY(edits.empty()); // the plan is not touched while the diver edits
        builder->findChild<QPushButton*>("atlas-route-cancel")->click();
        // Waits for the sheet to be destroyed, not just hidden, so the next lookup can find only
        // the new one.
        QTRY_VERIFY(!window.findChild<AtlasRouteSheet*>());
        QVERIFY(edits.empty());

        view->findChild<QPushButton*>("atlas-route-edit")->click();
        QTRY_VERIFY((sheet = window.findChild<AtlasRouteSheet*>()) && sheet->isVisible());
        // A fresh copy: the cancelled edit is gone.
        QCOMPARE(sheet->builder()->findChild<QLineEdit*>("atlas-route-entry-depth")->text(),
                 QStringLiteral("5"));
        // The same edit as before, now confirmed: the cancelled run reported nothing, this one has
        // to report exactly once.
        sheet->builder()->findChild<QLineEdit*>("atlas-route-entry-depth")->setText("7");
        sheet->builder()->findChild<QPushButton*>("atlas-route-calculate")->click();
        QTRY_VERIFY(!window.findChild<AtlasRouteSheet*>());
        QCOMPARE(edits.size(), std::size_t(1));
        QCOMPARE(edits[0].entryDepthM, std::optional<double>(7.0));
        // The test route is built without a change time, so one found here is expected to come
        // from finishing the edit.
        QVERIFY(edits[0].updatedAt);
    }

    void theStateEditsDetachesAndRestoresTheRoute() {
        // Declared before the session that is built on it, so it is destroyed after it.
        Folders folders;
        Session session(folders);
        auto& store = *session.store;
        store.setTech(conflictPlan());
        // The conflict has to survive being put into the store, or restoring below would have
        // nothing to resolve.
        QVERIFY(store.tech().vizu->atlasRoute->conflictPoints);

        // The route section of the form offers the route and acts on the state.
        VizuRouteSection form(store, true);
        form.resize(560, 900);
        form.show();
        // A picture is saved only when the variable names a folder; the checks below do not depend
        // on it.
        if (const QByteArray folder = qgetenv("TREVANOR_TEST_SHOTS"); !folder.isEmpty()) {
            form.grab().save(QString::fromUtf8(folder) + "/atlas-route-plan.png");
        }
        form.findChild<QPushButton*>("atlas-route-restore")->click();
        QVERIFY(store.tech().vizu->atlasRoute);
        QVERIFY(!store.tech().vizu->atlasRoute->conflictPoints);
        // Restoring replaces the points, yet afterwards there is no step to undo for this plan.
        QVERIFY(!store.wizard().vizuHistory().canUndo(store.tech().id));
        // The form follows the store with a delay, so its rows are waited for while the store is
        // checked directly.
        QTRY_VERIFY(!form.findChild<QWidget*>("atlas-route-restore"));

        auto route = *store.tech().vizu->atlasRoute;
        // The second section was 30 m deep, so 25 m shows that the edited route replaced the
        // stored one.
        route.sections[1].depthM = 25.0;
        store.atlas().editAtlasRoute(route);
        QCOMPARE(store.tech().vizu->atlasRoute->sections[1].depthM, std::optional(25.0));

        // Copied before detaching, to show that the route alone is dropped and the cave line stays
        // exactly as it was.
        const auto points = store.tech().vizu->points;
        store.atlas().detachAtlasRoute();
        QVERIFY(!store.tech().vizu->atlasRoute);
        QCOMPARE(store.tech().vizu->points, points);
        QTRY_VERIFY(!form.findChild<QWidget*>("atlas-route-plan"));

        // A route holding demonstration values is never dropped.
        auto demo = completePlan();
        demo.vizu.mutate().atlasRoute->sections[0].depthOrigin = ostrakel::VizuValueOrigin::demo;
        store.setTech(demo);
        // Called on the state directly, past the section that hides the button, so the state has
        // to refuse by itself.
        store.atlas().detachAtlasRoute();
        QVERIFY(store.tech().vizu->atlasRoute);
    }

    void theFullCheckIsCachedAndReachesOnlyALiveReceiver() {
        Folders folders;
        Session session(folders);
        auto& store = *session.store;
        const auto plan = ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech());
        // The cache may already hold entries, so the checks below count from this size and not
        // from zero.
        const std::size_t cachedBefore = store.vizu().vizuCacheOrder().size();

        QObject receiver;
        std::optional<ostrakel::Vizu::VizuResult> first;
        bool called = false;
        store.vizu().vizuFullCheck(plan, &receiver, [&](auto result) {
            called = true;
            first = std::move(result);
        });
        // The first check is answered later, through the event loop, so the test has to wait for
        // the callback.
        QTRY_VERIFY(called);
        QVERIFY(first && first->checked && !first->error);
        QCOMPARE(store.vizu().vizuCacheOrder().size(), cachedBefore + 1);

        // The same plan again comes from the cache, at once.
        bool again = false;
        store.vizu().vizuFullCheck(plan, &receiver,
                                   [&](auto result) { again = result && result->checked; });
        // Read with no event loop in between: for a cached plan the callback has to run before the
        // call returns.
        QVERIFY(again);
        QCOMPARE(store.vizu().vizuCacheOrder().size(), cachedBefore + 1);

        // A receiver gone before the result is back hears nothing.
        auto changed = plan;
        // A different swim speed makes this another plan for the cache, so a real check has to run
        // instead of an immediate answer.
        changed.vizu.mutate().swimSpeedMpm += 1;
        bool late = false;
        auto* gone = new QObject;
        store.vizu().vizuFullCheck(changed, gone, [&](auto) { late = true; });
        // Deleted before the event loop runs again, while the answer is still on its way.
        delete gone;
        // The result is cached even though nobody receives it. Waiting for that entry also proves
        // that the check has finished; otherwise late could be false merely because nothing had
        // come back yet.
        QTRY_COMPARE(store.vizu().vizuCacheOrder().size(), cachedBefore + 2);
        settleLayouts();
        QVERIFY(!late);

        // The wizard's context reaches the same check.
        auto ctx = store.wizard().vizuWizardContext();
        bool viaContext = false;
        // This plan is already cached, so an answer without waiting shows that the context shares
        // the store's cache and does not run a check of its own.
        ctx.fullCheck(plan, &receiver, [&](auto result) { viaContext = result.has_value(); });
        QVERIFY(viaContext);
    }
};

TREVANOR_QT_MAIN(AtlasRoutePlanSectionTest)
} // namespace trevanor::tests::atlas_route_plan_section_test
#include "atlas_route_plan_section_test.moc"
