// The main window's atlas route builder sheet of the sample launch: empty without a route,
// committing straight into the current plan, closed by either button, and unfolding the first
// section for the screenshot launch.
#include "trevanor/shell/main_window.hpp"

#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/atlas_route_builder_view.hpp"
#include "trevanor/atlas/atlas_route_sheet.hpp"
#include "trevanor/atlas/vizu_atlas_sheet.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using trevanor::AtlasRouteBuilderView;
using trevanor::MainWindow;
using trevanor::tests::Folders;
using trevanor::tests::Session;

namespace {

// Launches the main window with different environment variables and checks which atlas view it
// opens and where the edits end up. This helper clears the sample plan's own cave data before
// applying the route, so what the tests read back comes from the route. A test that needs a route
// stores this plan before it creates the window, since the sheet opens by itself at launch. Edits
// made in the sheet are then read back from the store, not from the widgets.
ostrakel::PlanInput routedPlan() {
    auto plan = ostrakel::PlanInput::sampleTech();
    plan.vizu.reset();
    auto route = ostrakel::testing::sampleRoute();
    route.source.placeName = "Spring";
    return ostrakel::VizuAtlasRoutes::applyTo(plan, route);
}

// Makes the window open the route builder sheet without any click. The screenshot test builds its
// own environment, because it needs a second variable as well.
const ostrakel::LaunchEnvironment sampleLaunch{{"TREVANOR_SAMPLE", "atlasroutebuilder"}};

} // namespace

// In each test the window is declared after the session, so it is destroyed first and never
// outlives the store it was given.
class MainWindowAtlasTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void aPlanWithoutRouteGetsAnEmptySheet() {
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = sampleLaunch, .isolated = true});
        window.show();
        QTRY_VERIFY(window.atlasBuilderSheet() && window.atlasBuilderSheet()->isVisible());
        // The sheet opens even without a route but then holds no builder, so code that uses the
        // sheet must allow for a missing one. The minimum width applies in this state too.
        QVERIFY(!window.atlasBuilderSheet()->findChild<AtlasRouteBuilderView*>());
        QVERIFY(window.atlasBuilderSheet()->minimumWidth() >= trevanor::AtlasRouteSheet::minWidth);
        window.atlasBuilderSheet()->reject();
        QTRY_VERIFY(!window.atlasBuilderSheet());
        // Shown once per launch.
        window.hide();
        window.show();
        QVERIFY(!window.atlasBuilderSheet());
    }

    void commitsGoIntoTheCurrentPlanAndEitherButtonCloses() {
        Folders folders;
        Session session(folders);
        session.store->setTech(routedPlan());
        MainWindow window({.store = *session.store, .env = sampleLaunch, .isolated = true});
        window.show();
        QTRY_VERIFY(window.atlasBuilderSheet() && window.atlasBuilderSheet()->isVisible());
        auto* builder = window.atlasBuilderSheet()->findChild<AtlasRouteBuilderView*>();
        QVERIFY(builder);
        auto* primary = builder->findChild<QPushButton*>("atlas-route-calculate");
        QCOMPARE(primary->text(), QString::fromStdString(ostrakel::I18n::text(420)));
        auto* depth = builder->findChild<QLineEdit*>("atlas-route-entry-depth");
        // Setting the text is enough to commit: no Enter and no button follows, and the store is
        // read at once. The text "9" becomes 9.0 metres in the plan, and the route gets an update
        // time.
        depth->setText("9");
        QCOMPARE(session.store->tech().vizu->atlasRoute->entryDepthM, std::optional<double>(9.0));
        QVERIFY(session.store->tech().vizu->atlasRoute->updatedAt);
        primary->click();
        QTRY_VERIFY(!window.atlasBuilderSheet());
        // Closing with the primary button must not undo the value that was committed while typing.
        QCOMPARE(session.store->tech().vizu->atlasRoute->entryDepthM, std::optional<double>(9.0));
    }

    void theScreenshotLaunchUnfoldsTheFirstSection() {
        Folders folders;
        Session session(folders);
        session.store->setTech(routedPlan());
        // The first variable opens the sheet and the second unfolds a section in it.
        ostrakel::LaunchEnvironment env{{"TREVANOR_SAMPLE", "atlasroutebuilder"},
                                        {"TREVANOR_SCREEN", "atlasroutebuilderopen"}};
        MainWindow window({.store = *session.store, .env = env, .isolated = true});
        window.show();
        QTRY_VERIFY(window.atlasBuilderSheet() && window.atlasBuilderSheet()->isVisible());
        auto* builder = window.atlasBuilderSheet()->findChild<AtlasRouteBuilderView*>();
        // "s1" is the id of the section expected to be open, so this depends on the ids in the
        // sample route.
        QCOMPARE(builder->open(), std::optional<std::string>("s1"));
        builder->findChild<QPushButton*>("atlas-route-cancel")->click();
        QTRY_VERIFY(!window.atlasBuilderSheet());
    }

    void theAtlasSectionEmbedsTheBrowser() {
        Folders folders;
        Session session(folders);
        // Here the browser is part of the window and not a sheet above it, so it has a title but
        // no close button.
        const ostrakel::LaunchEnvironment env{{"TREVANOR_PANE", "atlas"}};
        MainWindow window({.store = *session.store, .env = env, .isolated = true});
        window.show();
        QTRY_VERIFY(window.findChild<trevanor::VizuAtlasSheet*>());
        auto* sheet = window.findChild<trevanor::VizuAtlasSheet*>();
        QVERIFY(sheet->isVisible());
        QVERIFY(!sheet->findChild<QPushButton*>("atlas-close"));
        QVERIFY(sheet->findChild<QLabel*>("atlas-title"));
        // Its favourites go to the application's own settings.
        auto* row = sheet->findChild<QPushButton*>("atlas-item-pozo-azul");
        QVERIFY(row && row->isVisible());
        // The favourite is toggled through the model, not by a click, and must be in the store's
        // settings right away, as nothing waits before the read.
        sheet->model().toggleFavorite("pozo-azul");
        const auto stored = session.store->defaults().textValue("vizuAtlas.v1");
        // Only the id is searched for, which leaves the rest of the stored format free to change.
        QVERIFY(stored && stored->find("pozo-azul") != std::string::npos);
    }
};

#include "main_window_atlas_test.moc"

namespace trevanor::tests::main_window_atlas_test {

TREVANOR_QT_MAIN(MainWindowAtlasTest)
} // namespace trevanor::tests::main_window_atlas_test
