// The route screen of an atlas card: which plan and entrance the route starts on, keeping the
// route when shown again, and the save-first question with its answers.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/atlas_route_builder_view.hpp"
#include "trevanor/atlas/atlas_route_from_card_view.hpp"

#include "tests/support/atlas_bundle_fixture.hpp"

#include "ostrakel/atlas/vizu_atlas_route_edit.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace trevanor::tests::atlas_route_from_card_view_test {

using namespace trevanor;
using ostrakel::VizuAtlasRoute;

namespace {

// Holds one view together with the values its callbacks write to, so a test clicks a button and
// then reads created or cancels. The callbacks capture this, so a Screen has to stay where it was
// built: moved elsewhere, they would still write to the old object.
struct Screen {
    std::string planName = "Morning dive";
    std::vector<std::pair<VizuAtlasRoute, bool>> created;
    int cancels = 0;
    // Declared last so that it is destroyed first, while the strings and counters its callbacks
    // refer to still exist.
    std::unique_ptr<AtlasRouteFromCardView> view;

    Screen(const char* recordId, std::optional<ostrakel::VizuAtlasBundle> bundle) {
        // This copy serves the record lookup below. The view gets the caller's own optional
        // further down, so passing nullopt still gives the view no bundle while the record comes
        // from the fixture.
        const auto b = bundle.value_or(ostrakel::tests::atlasBundleFixture());
        AtlasRouteFromCardView::Setup setup;
        // With a catalogue, recordId has to be in it, because the lookup result is dereferenced at
        // once. Without one an empty record stands in, so the screen can still be built for the
        // test that removes the catalogue.
        setup.record = b.catalog ? *b.catalog->record(recordId) : ostrakel::VizuAtlasRecord{};
        // Read on each call rather than copied, so a test can rename the plan after the screen has
        // been built.
        setup.planName = [this] { return planName; };
        setup.onCreate = [this](const VizuAtlasRoute& r, bool save) {
            created.emplace_back(r, save);
        };
        setup.onCancel = [this] { ++cancels; };
        setup.bundle = std::move(bundle);
        // A fixed day makes createdAt a value the tests can compare exactly.
        setup.today = [] { return std::string("2025-01-05"); };
        view = std::make_unique<AtlasRouteFromCardView>(std::move(setup));
        view->show();
    }
};

// Returned by value, so a test may reset or replace parts of its bundle without touching another
// test's.
ostrakel::VizuAtlasBundle fixture() {
    return ostrakel::tests::atlasBundleFixture();
}

} // namespace

class AtlasRouteFromCardViewTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init before each test function. The language is global, and the expected texts
    // are looked up in it.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void theRouteStartsOnTheBestPlanAndASingleEntrance() {
        Screen best("cave-a", fixture());
        QVERIFY(best.view->route());
        const auto& route = *best.view->route();
        QCOMPARE(route.source.planId, std::optional<std::string>("a-best")); // listed after another
        QCOMPARE(route.entryLabel, std::string("Main"));
        QCOMPARE(route.entryLabelOrigin, ostrakel::VizuValueOrigin::source);
        QCOMPARE(route.createdAt, std::optional<std::string>("2025-01-05"));
        QVERIFY(route.sections.empty());
        QCOMPARE(route.id.size(), std::size_t{36});
        QVERIFY(route.id != route.entryId);
        // Comparing the id with its own lowered form fails on a capital letter without the test
        // having to know the id.
        QCOMPARE(QString::fromStdString(route.id), QString::fromStdString(route.id).toLower());

        Screen first("cave-b", fixture()); // no plan marked best
        QCOMPARE(first.view->route()->source.planId, std::optional<std::string>("b-only"));
        QCOMPARE(first.view->route()->entryLabel, std::string(""));

        // Two entrances leave the entry unnamed.
        auto two = fixture();
        auto records = two.plans->records();
        // Index 1 has to be the plan that wins for this cave, a-best. With the names on the other
        // plan, the empty label below would say nothing about two entrances.
        records[0].plans[1].entrancesShown = {"Main", "Back door"};
        two.plans = ostrakel::VizuAtlasPlans("1", "d", records, two.plans->plans());
        Screen pair("cave-a", two);
        QCOMPARE(pair.view->route()->source.planId, std::optional<std::string>("a-best"));
        QCOMPARE(pair.view->route()->entryLabel, std::string(""));

        Screen none("cave-c", fixture());
        // A cave without a plan still gets a route to build on; just its planId stays empty.
        QVERIFY(!none.view->route()->source.planId);
    }

    void withoutACatalogueTheProgressStays() {
        auto empty = fixture();
        empty.catalog.reset();
        Screen screen("cave-a", empty);
        QVERIFY(!screen.view->route());
        QVERIFY(!screen.view->builder());
        // isVisible is true only when the parents are shown too, which holds because Screen calls
        // show().
        QVERIFY(screen.view->findChild<QWidget*>("atlas-route-progress")->isVisible());
    }

    void showingAgainKeepsTheRoute() {
        Screen screen("cave-a", fixture());
        // A fresh route has no sections, so the one added here tells the kept route from a newly
        // built one after hide and show.
        screen.view->builder()->commit(
            [](VizuAtlasRoute& r) { r = ostrakel::VizuAtlasRoutes::addSection(r, "s1"); });
        screen.view->hide();
        screen.view->show();
        QCOMPARE(screen.view->route()->sections.size(), std::size_t{1});
    }

    void theQuestionCarriesThePlanAndPlaceAndPassesTheAnswer() {
        Screen screen("cave-a", fixture());
        auto* calculate = screen.view->builder()->findChild<QPushButton*>("atlas-route-calculate");
        QCOMPARE(calculate->text(),
                 QString::fromStdString(ostrakel::VizuAtlasRoutes::text("CALCULATE")));
        // Renamed after the screen was built: the question has to ask for the name when it opens,
        // or it would still say "Morning dive".
        screen.planName = "Evening dive";
        calculate->click();
        // Read straight after click(), so the question must already exist and must not hold up the
        // click until it is answered.
        QMessageBox* box = screen.view->question();
        QVERIFY(box);
        QCOMPARE(box->text(), QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{2623})));
        QCOMPARE(box->informativeText(),
                 QString::fromStdString(ostrakel::I18n::text(
                     ostrakel::TextId{2625}, std::string("Evening dive"), std::string("Cave A"))));
        // The cancel button creates nothing and the route stays as built.
        box->findChild<QPushButton*>("atlas-route-question-cancel")->click();
        QVERIFY(screen.created.empty());
        QVERIFY(screen.view->route());

        // The two answers differ in the save flag alone: creating the plan passes false, saving
        // first passes true.
        for (const auto& [name, save] : {std::pair{"atlas-route-create-plan", false},
                                         std::pair{"atlas-route-save-first", true}}) {
            calculate->click();
            QTRY_VERIFY(screen.view->question());
            screen.view->question()->findChild<QPushButton*>(name)->click();
            QCOMPARE(screen.created.back().second, save);
            QCOMPARE(screen.created.back().first, *screen.view->route());
            // Waits until the answered box is gone, so the next round cannot pick up the old one.
            QTRY_VERIFY(!screen.view->question());
        }
        QCOMPARE(screen.created.size(), std::size_t{2});

        screen.view->builder()->findChild<QPushButton*>("atlas-route-cancel")->click();
        // This is the builder's own cancel button. A count of exactly 1 also shows that cancelling
        // the question earlier did not leave the screen.
        QCOMPARE(screen.cancels, 1);
    }
};

TREVANOR_QT_MAIN(AtlasRouteFromCardViewTest)
} // namespace trevanor::tests::atlas_route_from_card_view_test
#include "atlas_route_from_card_view_test.moc"
