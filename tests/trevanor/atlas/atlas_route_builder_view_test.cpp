// The route builder: the plan picker, schematic sections, the sink warning, the own
// schematic, the bad-field block of the primary button, commits and their date, the
// screenshot launch, the card action of new plans and the atlas screens' shared values.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/atlas_route_bad_fields.hpp"
#include "trevanor/atlas/atlas_route_builder_view.hpp"
#include "trevanor/atlas/atlas_route_from_card_view.hpp"
#include "trevanor/atlas/atlas_route_step.hpp"
#include "trevanor/atlas/vizu_atlas_screen_values.hpp"
#include "trevanor/atlas/vizu_own_schematic_view.hpp"
#include "trevanor/controls/severity_line.hpp"

#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"
#include "tests/support/atlas_bundle_fixture.hpp"

#include "ostrakel/atlas/vizu_atlas_route_edit.hpp"
#include "ostrakel/cave/network/vizu_atlas_route_display.hpp"
#include "ostrakel/cave/survey/vizu_schematic.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/vizu_atlas_text.hpp"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

namespace trevanor::tests::atlas_route_builder_view_test {

using namespace trevanor;
using ostrakel::VizuAtlasRoute;
using ostrakel::VizuValueOrigin;
namespace Routes = ostrakel::VizuAtlasRoutes;

namespace {

QString key(const char* name) {
    return QString::fromStdString(Routes::text(name));
}

// Two edges lead from E over J to C. Route "main" uses both and can be followed; "lost" names the
// edge e9, which is not in the list, so it serves as the route that cannot be used. The recordId
// ties the scheme to cave-a.
constexpr std::string_view schematicJson = R"({
  "id": "sch-a", "recordId": "cave-a", "title": "Cave A scheme",
  "nodes": [
    {"id": "E", "label": "Entry", "x": 0, "y": 0, "kind": "entry"},
    {"id": "J", "label": "Junction", "x": 20, "y": 0},
    {"id": "C", "label": "Sump", "x": 40, "y": 0, "kind": "sump"}
  ],
  "edges": [
    {"id": "e1", "from": "E", "to": "J", "points": [[0, 0], [20, 0]]},
    {"id": "e2", "from": "J", "to": "C", "points": [[20, 0], [40, 0]]}
  ],
  "routes": [
    {"id": "main", "label": "To the sump", "start": "E",
     "sections": [{"edges": ["e1"], "to": "J"}, {"edges": ["e2"], "to": "C"}]},
    {"id": "lost", "label": "Nowhere", "start": "E",
     "sections": [{"edges": ["e9"], "to": "C"}]}
  ]
})";

/// A builder whose host keeps the route, counting writes and the primary and cancel calls.
struct Host {
    // The host owns the route; the builder reads and writes it through the callbacks below. As
    // view is the last member it is destroyed first, while what the callbacks reach is still
    // there.
    VizuAtlasRoute route;
    int writes = 0;
    std::vector<VizuAtlasRoute> primaries;
    int cancels = 0;
    std::unique_ptr<AtlasRouteBuilderView> view;

    explicit Host(
        VizuAtlasRoute start, std::vector<ostrakel::VizuSchematic> schematics = {},
        bool sink = false, bool unfold = false,
        std::optional<ostrakel::VizuAtlasBundle> bundle = ostrakel::tests::atlasBundleFixture())
        : route(std::move(start)) {
        AtlasRouteBuilderView::Setup setup;
        // A pair of getter and setter. Counting in the setter lets a test tell a write that
        // changed nothing from no write at all.
        setup.route = {[this] { return route; },
                       [this](VizuAtlasRoute next) {
                           route = std::move(next);
                           ++writes;
                       }};
        setup.bundle = std::move(bundle);
        setup.primary = QStringLiteral("Go");
        setup.onPrimary = [this](const VizuAtlasRoute& r) { primaries.push_back(r); };
        setup.onCancel = [this] { ++cancels; };
        setup.unfoldFirst = unfold;
        // Offers only the schematics whose recordId is the cave asked for, so a route in another
        // cave gets none.
        setup.schematics = [schematics](std::string_view id) {
            std::vector<ostrakel::VizuSchematic> out;
            for (const auto& s : schematics) {
                if (s.recordId == id) {
                    out.push_back(s);
                }
            }
            return out;
        };
        setup.isSink = [sink](std::string_view) { return sink; };
        // A fixed day, different from the 2024-12-31 that startAt uses, so a stamped date can be
        // told from the one the route began with.
        setup.today = [] { return std::string("2025-01-05"); };
        view = std::make_unique<AtlasRouteBuilderView>(std::move(setup));
    }
    template <class T> T* find(const QString& name) const { return view->findChild<T*>(name); }
    // Uses isHidden because most of these tests never show the view, and isVisible would then be
    // false for everything. A missing widget counts as not visible.
    bool visible(const QString& name) const {
        auto* w = find<QWidget>(name);
        return w && !w->isHidden();
    }
};

// The record has to be in the fixture's catalog, since the lookup is dereferenced at once. Without
// a planId the route starts with no plan chosen.
VizuAtlasRoute startAt(const char* recordId, std::optional<std::string> planId) {
    const auto b = ostrakel::tests::atlasBundleFixture();
    return Routes::start(*b.catalog->record(recordId), "2025.1", &*b.plans, planId, std::nullopt,
                         "2024-12-31", "r", "e");
}

// The data behind each entry, not its text, so the checks hold in any language.
QStringList tags(const QComboBox& box) {
    QStringList out;
    for (int i = 0; i < box.count(); ++i) {
        out << box.itemData(i).toString();
    }
    return out;
}

} // namespace

class AtlasRouteBuilderViewTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void titleAndMapStepFollowTheAtlas() {
        Host host(startAt("cave-a", std::string("a-best")));
        QCOMPARE(host.find<QLabel>("atlas-route-title")->text(), QStringLiteral("Cave A"));
        auto* picker = host.find<QComboBox>("atlas-route-plan");
        QVERIFY(picker && !picker->isHidden());
        QVERIFY(!host.visible("atlas-route-no-plans"));
        // Both plans of the cave come first and the schematic entry last; the schematic entry
        // stands for a route without a plan.
        QCOMPARE(tags(*picker), (QStringList{"a-best", "a-other", ""}));
        QCOMPARE(picker->currentIndex(), 0);
        QCOMPARE(picker->itemText(2), key("SCHEMATIC"));
        QCOMPARE(picker->itemData(0, Qt::UserRole + 1).toString(),
                 QStringLiteral("Speleo club · plan in the app"));

        Host none(startAt("cave-c", std::nullopt));
        // A cave without plans gets a line saying so, while the picker is still there with its
        // single remaining entry.
        QVERIFY(none.visible("atlas-route-no-plans"));
        QCOMPARE(tags(*none.find<QComboBox>("atlas-route-plan")), QStringList{""});

        // With no atlas bundle there are no plans to offer, so the source is shown as plain text
        // in place of the picker.
        Host bare(startAt("cave-a", std::nullopt), {}, false, false, std::nullopt);
        QVERIFY(!bare.visible("atlas-route-plan"));
        QVERIFY(bare.visible("atlas-route-source"));
        QCOMPARE(bare.find<QLabel>("atlas-route-source")->text(),
                 QString::fromStdString(Routes::sourceLine(bare.route)));
    }

    void pickingAPlanReplacesTheReferenceAndStampsTheDate() {
        auto route = startAt("cave-a", std::string("a-best"));
        // The depth is marked as coming from the source, so the test can see what becomes of that
        // mark once the source is replaced.
        route = Routes::setEntryDepth(route, 4.0, VizuValueOrigin::source);
        Host host(route);
        QCOMPARE(host.route.entryDepthOrigin, VizuValueOrigin::source);
        auto* picker = host.find<QComboBox>("atlas-route-plan");
        // setCurrentIndex does not emit activated, which Qt sends only for the user's own choice,
        // so the signal is emitted by hand after the index is set.
        picker->setCurrentIndex(2);
        emit picker->activated(2);
        QVERIFY(!host.route.source.planId);
        // The depth no longer belongs to the chosen source, so its origin changes from source to
        // user.
        QCOMPARE(host.route.entryDepthOrigin, VizuValueOrigin::user);
        QCOMPARE(host.route.updatedAt, std::optional<std::string>("2025-01-05"));
        picker->setCurrentIndex(1);
        emit picker->activated(1);
        QCOMPARE(host.route.source.planId, std::optional<std::string>("a-other"));
        QCOMPARE(host.route.source.planTitle, std::string("Old survey A"));
        QCOMPARE(host.find<QComboBox>("atlas-route-plan")->currentIndex(), 1);
    }

    void schematicSectionsOfferTheirRoutes() {
        const auto schematic = ostrakel::VizuSchematics::parse(schematicJson);
        // The same cave and nodes but no routes: the scheme still gets its box, only without a
        // button in it.
        auto empty = schematic;
        empty.id = "sch-empty";
        empty.routes.clear();
        Host host(startAt("cave-a", std::nullopt), {schematic, empty});
        QVERIFY(host.visible("atlas-route-schematic-box-sch-a"));
        QVERIFY(host.visible("atlas-route-schematic-box-sch-empty"));
        QVERIFY(
            !host.find<QWidget>("atlas-route-schematic-box-sch-empty")->findChild<QPushButton*>());
        auto* use = host.find<QPushButton>("atlas-route-schematic-main");
        QVERIFY(use && use->isEnabled());
        QCOMPARE(use->text(), key("SCHEMA_USE") + ": To the sump");
        // The edge e9 does not exist, so this route cannot be turned into sections. Its button is
        // shown but disabled.
        QVERIFY(!host.find<QPushButton>("atlas-route-schematic-lost")->isEnabled());
        use->click();
        // The two sections of "main" become the route's own, and the id of the schematic route is
        // stored with them, so it stays known where they came from.
        QCOMPARE(host.route.sections.size(), std::size_t{2});
        QVERIFY(host.route.schematic);
        QCOMPARE(host.route.schematic->routeId, std::string("main"));
        QCOMPARE(host.route.updatedAt, std::optional<std::string>("2025-01-05"));

        Host elsewhere(startAt("cave-b", std::nullopt), {schematic});
        // The host hands out schematics by cave, and this one belongs to cave-a, so no box is
        // built for cave-b.
        QVERIFY(!elsewhere.find<QWidget>("atlas-route-schematic-box-sch-a"));
    }

    void ownProfileDrawsDepthGrowingDownward() {
        VizuAtlasRoute route;
        // The entry at 0 m and the end at 30 m lie far apart, so the direction of the line is
        // plain in a picture 120 px high.
        route.entryDepthM = 0;
        ostrakel::VizuAtlasSection deep;
        deep.lengthM = 100;
        deep.depthM = 30;
        route.sections = {deep};
        QImage image(300, 120, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            VizuOwnSchematic::drawProfile(painter, 300, 120, route, QPalette());
        }
        // The route colour is blue-violet: find where the line is at the entry and at 30 m.
        const auto lineAt = [&](int x) {
            // Runs down one column from the top and gives the first row with the line's colour, or
            // -1 if there is none. The bounds are loose so that softened edges still count.
            for (int y = 0; y < image.height(); ++y) {
                const QColor c = image.pixelColor(x, y);
                if (c.blue() > 120 && c.red() < 130 && c.green() < 110) {
                    return y;
                }
            }
            return -1;
        };
        // Both columns lie 24 px inside the edges, as 300 - 24 = 276.
        const int entry = lineAt(24);
        const int target = lineAt(276);
        QVERIFY(entry >= 0 && target >= 0);
        // Rows are counted from the top, so a larger number is lower on the page. A profile drawn
        // upside down would give a smaller one.
        QVERIFY2(target > entry + 40, "the deeper end is drawn lower on the page");
    }

    void sinkWarningAndOwnSchematicShowOnlyWhenTheyApply() {
        Host plain(startAt("cave-a", std::nullopt));
        QVERIFY(!plain.visible("atlas-route-sink-box"));
        QVERIFY(!plain.visible("atlas-route-own")); // no sections yet
        Host sink(startAt("cave-a", std::nullopt), {}, true);
        QVERIFY(sink.visible("atlas-route-sink-box"));
        QVERIFY(sink.find<SeverityLine>("atlas-route-sink"));
        // The first section is what brings up the own schematic; the sink warning does not depend
        // on sections.
        sink.find<QPushButton>("atlas-route-add")->click();
        QVERIFY(sink.visible("atlas-route-own"));
    }

    void anInvalidNumberBlocksThePrimaryButtonUntilItIsEmptied() {
        Host host(startAt("cave-a", std::nullopt));
        auto* primary = host.find<QPushButton>("atlas-route-calculate");
        QCOMPARE(primary->text(), QStringLiteral("Go"));
        QVERIFY(primary->isEnabled());
        QVERIFY(!host.visible("atlas-route-fix"));
        auto* depth = host.find<QLineEdit>("atlas-route-entry-depth");
        const int writes = host.writes;
        // setText alone is enough for this field to react. "4.." is no number, so nothing is
        // written to the route and the bad text only blocks the button.
        depth->setText("4..");
        QCOMPARE(host.writes, writes);
        QVERIFY(!primary->isEnabled());
        QVERIFY(host.visible("atlas-route-fix"));
        // click() does nothing on a disabled button, so no route gets out while a field is bad.
        primary->click();
        QVERIFY(host.primaries.empty());
        depth->setText("");
        QVERIFY(primary->isEnabled());
        QVERIFY(!host.visible("atlas-route-fix"));
        primary->click();
        QCOMPARE(host.primaries.size(), std::size_t{1});
        // The primary call gets exactly the route the host holds, not a separate state of the
        // builder.
        QCOMPARE(host.primaries[0], host.route);

        // Cancelling only reports back. It neither writes to the route nor undoes earlier edits;
        // what to do with them is left to the host.
        const auto before = host.route;
        host.find<QPushButton>("atlas-route-cancel")->click();
        QCOMPARE(host.cancels, 1);
        QCOMPARE(host.route, before);
    }

    void everyCommitStampsTodayEvenWithoutOtherChange() {
        Host host(startAt("cave-a", std::nullopt));
        QCOMPARE(host.route.updatedAt, std::optional<std::string>("2024-12-31"));
        // The edit leaves the route as it is, yet it counts as one write and sets the day.
        host.view->commit([](VizuAtlasRoute&) {});
        QCOMPARE(host.route.updatedAt, std::optional<std::string>("2025-01-05"));
        QCOMPARE(host.writes, 1);
    }

    void screenshotLaunchUnfoldsTheFirstSection() {
        auto route = startAt("cave-a", std::nullopt);
        route = Routes::addSection(route, "first");
        route = Routes::addSection(route, "second");
        Host host(route, {}, false, true);
        // A low window makes the content taller than the view, so there is something to scroll.
        host.view->resize(600, 400);
        host.view->show();
        QCOMPARE(host.view->open(), std::optional<std::string>("first"));
        // The section is open right away, but the scrolling is still waiting at this point. The
        // next check runs the event loop until it is done, and only then is the scroll position
        // worth comparing.
        QVERIFY(host.view->hookPending());
        QTRY_VERIFY(!host.view->hookPending());
        QWidget* row = host.view->routeStep()->row(0);
        // The scroll bar cannot go past its maximum, so a row near the end may not reach the top.
        // The expected position is the smaller of the row's y and that maximum.
        QCOMPARE(host.view->verticalScrollBar()->value(),
                 std::min(row->mapTo(host.view->widget(), QPoint(0, 0)).y(),
                          host.view->verticalScrollBar()->maximum()));
        QVERIFY(host.view->verticalScrollBar()->value() > 0);

        Host noSections(startAt("cave-a", std::nullopt), {}, false, true);
        noSections.view->show();
        QVERIFY(!noSections.view->open());
        // Without sections there is nothing to unfold or scroll to, so nothing must be left
        // waiting.
        QVERIFY(!noSections.view->hookPending());
    }

    void todayIsWrittenInWesternDigitsWhateverTheLocale() {
        // Holds the default locale at this moment. It is put back before the checks, since a
        // failed check leaves the function at once and would carry the Arabic locale into the
        // tests after it.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        const QString today = QString::fromStdString(AtlasRouteBuilder::today());
        QLocale::setDefault(saved);
        // In QRegularExpression \d matches only the digits 0 to 9 by default, so Arabic digits
        // from the locale would fail here.
        QVERIFY(QRegularExpression("^\\d{4}-\\d{2}-\\d{2}$").match(today).hasMatch());
        QCOMPARE(today, QDate::currentDate().toString(Qt::ISODate));
    }

    void sharedValuesDefaultsAndKeyTexts() {
        VizuAtlasScreenValues none;
        QVERIFY(!none.cardAction);
        QVERIFY(!none.mapHost);
        // The default values carry no callbacks, and calling through them must still be harmless,
        // so a screen can do it without checking first.
        none.closeAtlas(); // does nothing
        VizuAtlasNavigation nobody;
        nobody.closeAtlas();
        nobody.goBack();

        ostrakel::VizuAtlasText::Table texts;
        texts["en"] = {{"CHANGES_NONE", "Unchanged"},
                       {"CHANGES_CROP", "Kept {0}, removed {1}"},
                       {"", "empty key"}};
        const ostrakel::VizuAtlasText table(texts, "en");
        QCOMPARE(atlasKeyText(table, {"CHANGES_NONE"}), std::string("Unchanged"));
        // The first entry is the key and the others fill the places in order: "A" goes to {0} and
        // "B, C", as one argument, to {1}.
        QCOMPARE(atlasKeyText(table, {"CHANGES_CROP", "A", "B, C"}),
                 std::string("Kept A, removed B, C"));
        QCOMPARE(atlasKeyText(table, {}), std::string("empty key"));
    }

    void routeCardActionOpensTheRouteScreenAndClosesTheAtlasAfterCreating() {
        std::vector<bool> created;
        int closed = 0;
        int back = 0;
        const auto bundle = ostrakel::tests::atlasBundleFixture();
        const auto action =
            vizuAtlasRouteAction([] { return std::string("Plan 1"); },
                                 [&](const VizuAtlasRoute& route, bool save) {
                                     created.push_back(save);
                                     QCOMPARE(route.source.recordId, std::string("cave-a"));
                                     QCOMPARE(closed, 0); // created first
                                 },
                                 bundle);
        QCOMPARE(action.title, key("CREATE"));
        QCOMPARE(action.hint, key("CREATE_HINT"));
        // The screen is made without a parent, so the unique_ptr is its only owner.
        std::unique_ptr<QWidget> screen(
            action.destination(*bundle.catalog->record("cave-a"),
                               VizuAtlasNavigation{[&] { ++closed; }, [&] { ++back; }}, nullptr));
        auto* route = qobject_cast<AtlasRouteFromCardView*>(screen.get());
        QVERIFY(route);
        QCOMPARE(screen->windowTitle(), key("TITLE"));
        screen->show();
        QVERIFY(route->builder());
        route->builder()->findChild<QPushButton*>("atlas-route-calculate")->click();
        QVERIFY(route->question());
        // The primary button only brings up the question; it is the answer that creates the plan.
        // Saving first passes true to the callback, and the atlas closes once after it.
        route->question()->findChild<QPushButton*>("atlas-route-save-first")->click();
        QCOMPARE(created, std::vector<bool>{true});
        QCOMPARE(closed, 1);
        // Cancel goes through goBack, the way to the screen before, and not through closeAtlas.
        route->builder()->findChild<QPushButton*>("atlas-route-cancel")->click();
        QCOMPARE(back, 1);
    }
};

TREVANOR_QT_MAIN(AtlasRouteBuilderViewTest)
} // namespace trevanor::tests::atlas_route_builder_view_test
#include "atlas_route_builder_view_test.moc"
