// Cave schematics: the store's loading and lookups, the label placement, what a narrow and a
// wide canvas label, and the schematic row of the atlas route result.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/atlas_route_plan_section.hpp"
#include "trevanor/atlas/atlas_route_result_section.hpp"
#include "trevanor/atlas/vizu_schematic_store.hpp"
#include "trevanor/atlas/vizu_schematic_view.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/survey/vizu_schematic_route.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace trevanor::tests::vizu_schematic_view_test {

using namespace trevanor;
namespace Store = trevanor::VizuSchematicStore;
using ostrakel::VizuSchematics::View;

namespace {

// Tests cave schematics from the file to the screen: loading and looking them up, placing labels,
// drawing the view, and showing it in the route result and the plan section. Two inputs feed the
// tests: this JSON, written to a temporary folder, and drawn(), a View filled in by hand so that
// the layout tests need no store. The store takes its path from an environment variable on first
// use, so initTestCase() sets that before the first test. The route result test then relies on
// this schematic being loaded.
const char* const schematicJson = R"({
  "id": "orda-1", "recordId": "orda", "title": "Vizu Cave",
  "source": {"file": "orda.pdf", "attribution": "Survey team", "rights": "CC BY 4.0"},
  "nodes": [
    {"id": "E", "label": "Entry", "x": 0, "y": 0, "kind": "entry", "waypoint": "W0"},
    {"id": "A", "label": "Hall", "x": 10, "y": 0},
    {"id": "J", "label": "Junction", "x": 20, "y": 0},
    {"id": "B", "label": "Side room", "x": 20, "y": 10},
    {"id": "C", "label": "Sump", "x": 30, "y": 0, "kind": "sump"}
  ],
  "edges": [
    {"id": "e1", "from": "E", "to": "A", "confidence": "low", "points": [[0, 0], [10, 0]]},
    {"id": "e2", "from": "J", "to": "A", "points": [[20, 0], [15, 2], [10, 0]]},
    {"id": "e3", "from": "J", "to": "B", "sourceVisible": false, "points": [[20, 0], [20, 10]]},
    {"id": "e4", "from": "J", "to": "C", "points": [[20, 0], [30, 0]]}
  ],
  "areas": [
    {"id": "hall", "label": "Big hall", "polygon": [[8, -3], [12, -3], [12, 3], [8, 3]]},
    {"id": "zone", "kind": "zone", "polygon": [[24, -2], [28, -2], [28, 2], [24, 2]]}
  ],
  "routes": [
    {"id": "main", "label": "To the sump", "start": "E",
     "sections": [{"edges": ["e1", "e2"], "to": "J"}, {"edges": ["e4"], "to": "C"}]}
  ]
})";

// Created on first use and kept until the program ends, when QTemporaryDir deletes it. The files
// written for one test, and the one the store reads, therefore stay available to the later ones.
QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// The QFile closes when the function returns, so the bytes are written out before the caller hands
// the path to the store. Writing the same name again replaces the file.
QString writeFile(const QString& name, const QByteArray& bytes) {
    const auto path = folder().filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

/// A drawn route: marks on the route with waypoints, a stop with a long label, a turn.
View drawn() {
    View v;
    v.title = "Vizu Cave";
    // The bounds are set by hand and have to enclose every mark and line below, here 0 to 100
    // across and 0 to 40 down.
    v.minX = 0;
    v.minY = 0;
    v.maxX = 100;
    v.maxY = 40;
    // Depth and waypoint are optional because the labels depend on them: the depth adds a second
    // line, and the waypoint is the short name on a narrow canvas.
    const auto mark = [](double x, double y, std::string label, std::optional<std::string> depth,
                         bool onRoute, std::optional<std::string> waypoint) {
        ostrakel::VizuSchematics::Mark m;
        m.x = x;
        m.y = y;
        m.label = std::move(label);
        m.depth = std::move(depth);
        m.onRoute = onRoute;
        m.waypoint = std::move(waypoint);
        return m;
    };
    const auto line = [](std::vector<std::vector<double>> points, bool onRoute,
                         std::string confidence, bool sourceVisible) {
        ostrakel::VizuSchematics::Line l;
        l.points = std::move(points);
        l.onRoute = onRoute;
        l.confidence = std::move(confidence);
        l.sourceVisible = sourceVisible;
        return l;
    };
    // Junction has neither depth nor waypoint, so it shows the fallbacks. Side room is off the
    // route and must appear in no expected label.
    v.marks = {mark(0, 20, "Entry", "6 m", true, "W0"),
               mark(60, 20, "Junction", std::nullopt, true, std::nullopt),
               mark(100, 20, "Sump", "21 m", true, "W2"),
               mark(60, 40, "Side room", std::nullopt, false, std::nullopt)};
    // One line of each kind: uncertain on the route, certain on the route, and a side passage that
    // is not visible in the source.
    v.lines = {line({{0, 20}, {60, 20}}, true, "low", true),
               line({{60, 20}, {100, 20}}, true, "high", true),
               line({{60, 20}, {60, 40}}, false, "high", false)};
    ostrakel::VizuSchematics::Turn turn;
    turn.x = 80;
    turn.y = 20;
    turn.text = "Turn: 1/3 used";
    v.turn = turn;
    ostrakel::VizuSchematics::Stop stop;
    stop.x = 30;
    stop.y = 20;
    // Long on purpose: a narrow canvas keeps only the part before the colon, "Stage 1".
    stop.label = "Stage 1: EAN50 11 l";
    v.stops = {stop};
    v.legend = {"Dashed: uncertain passage"};
    v.source = "Survey team · CC BY 4.0";
    v.banner = "Demonstration data";
    return v;
}

// Keeps the order of the labels, so comparing the result checks their sequence as well as their
// text.
std::vector<QString> texts(const std::vector<VizuSchematicCanvas::Label>& labels) {
    std::vector<QString> out;
    for (const auto& l : labels) {
        out.push_back(l.text);
    }
    return out;
}

// Saves only when TREVANOR_TEST_SHOTS is set, and creates the folder if needed.
void shoot(QWidget& widget, const QString& name) {
    const auto shots = qEnvironmentVariable("TREVANOR_TEST_SHOTS");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        widget.grab().save(shots + "/" + name + ".png");
    }
}

} // namespace

class VizuSchematicViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Without the folder none of the files below could be written, so the run fails here with
        // a clear cause.
        QVERIFY(folder().isValid());
        // The store reads its variable once, on first use.
        qputenv(Store::fileVariable, writeFile("orda.json", schematicJson).toLocal8Bit());
    }

    // A failed check returns from its test at once, which could leave Russian set by the language
    // loop further down. This puts English back.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void theStoreLoadsOneBoundedFile() {
        struct Case {
            const char* name;
            QString path;
            std::size_t count;
        };
        // A file that cannot be used gives an empty list, not an error. The last one is a single
        // byte over the limit.
        const Case cases[] = {
            {"a schematic", writeFile("ok.json", schematicJson), 1},
            {"missing", folder().filePath("nothing.json"), 0},
            {"not JSON", writeFile("bad.json", "{\"id\": "), 0},
            {"not an object", writeFile("list.json", "[1, 2]"), 0},
            {"a folder", folder().path(), 0},
            {"too large", writeFile("big.json", QByteArray(Store::maxFileBytes + 1, ' ')), 0},
        };
        for (const auto& c : cases) {
            QVERIFY2(Store::loadFile(c.path.toStdString()).size() == c.count, c.name);
        }
        // loadFile() above returned its results without adding them, so the shared store still
        // holds just the schematic from the environment variable.
        QCOMPARE(Store::loaded().size(), std::size_t{1});
        QCOMPARE(Store::byId(std::string("orda-1"))->title, std::string("Vizu Cave"));
        QVERIFY(!Store::byId(std::nullopt));
        QVERIFY(!Store::byId(std::string("other")));
        QCOMPARE(Store::forRecord("orda").size(), std::size_t{1});
        // Record ids are compared with case, so "Orda" does not find "orda".
        QVERIFY(Store::forRecord("Orda").empty());
    }

    void noIdentifierFindsNothingEvenAnEmptyOne() {
        auto blank = Store::loadFile(writeFile("blank.json", schematicJson).toStdString());
        // An empty id in the list separates two requests that are easy to mix up: no id at all
        // finds nothing, while an empty string matches this entry.
        blank.at(0).id.clear();
        QVERIFY(!Store::byIdIn(blank, std::nullopt));
        QVERIFY(Store::byIdIn(blank, std::string()));
        QVERIFY(Store::byIdIn({}, std::string("orda-1")) == std::nullopt);
        QVERIFY(Store::forRecordIn({}, "orda").empty());
    }

    void aSinglePointKeepsTheRatioOfAUnitSquare() {
        View point;
        // Width and height are both 0 here, so a ratio taken from them would be 0 / 0; the
        // expected height stands in for that with a square.
        point.minX = point.maxX = 5;
        point.minY = point.maxY = 7;
        QCOMPARE(VizuSchematicLayout::heightFor(point, 150), 160.0);
    }

    void labelsGoToTheFirstFreePlace() {
        const QSizeF canvas(400, 300);
        std::vector<QRectF> occupied;
        const auto first =
            VizuSchematicLayout::place(QSizeF(40, 12), QPointF(200, 150), 8, canvas, occupied);
        QCOMPARE(first.ring, 0);
        // The first place is up and to the right: x is 200 + 8 = 208 and y is 150 - 12 - 4 = 134,
        // so the label ends 4 above the point.
        QCOMPARE(first.rect, QRectF(208, 150 - 12 - 4, 40, 12));
        // Every place of the first ring taken: the label moves out and gets a leader.
        std::vector<QRectF> crowded{QRectF(150, 100, 110, 100)};
        // The taken block covers 150 to 260 across and 100 to 200 down, so the place at (208, 134)
        // from the first case lies inside it.
        const auto far =
            VizuSchematicLayout::place(QSizeF(40, 12), QPointF(200, 150), 8, canvas, crowded);
        QVERIFY(far.ring > 0);
        // place() adds the rectangle it chose to the list, which is how later labels avoid earlier
        // ones.
        QCOMPARE(crowded.size(), std::size_t{2});
        // Near the edge the place is moved inside the canvas.
        std::vector<QRectF> none;
        // The usual place would start at x = 403 and y = -14, outside the canvas on two sides.
        const auto edge =
            VizuSchematicLayout::place(QSizeF(40, 12), QPointF(395, 2), 8, canvas, none);
        QVERIFY(QRectF(QPointF(0, 0), canvas).contains(edge.rect));
    }

    void aNarrowCanvasShortensItsLabels() {
        const VizuSchematicCanvas canvas(drawn());
        // 599 is the last narrow width and 600 the first wide one, so the two calls pin the limit
        // from both sides.
        const auto narrow = texts(canvas.labels(QSizeF(599, 300)));
        // Marks shrink to their waypoint, or to the first letter where there is none, so Junction
        // becomes "J". The turn label is dropped.
        const std::vector<QString> expectedNarrow{"Stage 1", "W0", "J", "W2"};
        QCOMPARE(narrow, expectedNarrow);
        const auto wide = texts(canvas.labels(QSizeF(600, 300)));
        // The turn comes first, then the stop, then the route marks in their given order. A depth
        // goes on a second line.
        const std::vector<QString> expectedWide{"Turn: 1/3 used", "Stage 1: EAN50 11 l",
                                                "Entry\n6 m", "Junction", "Sump\n21 m"};
        QCOMPARE(wide, expectedWide);
        for (const auto& label : canvas.labels(QSizeF(600, 300))) {
            QVERIFY(QRectF(0, 0, 600, 300).contains(label.rect));
        }
    }

    void theViewShowsItsPartsAndTheBannerOnlyWhenAsked() {
        VizuSchematicView withBanner(drawn(), true);
        // Qt returns a negative height when a widget has no height for a width; the size hint is
        // used then.
        withBanner.resize(420, withBanner.heightForWidth(420) > 0 ? withBanner.heightForWidth(420)
                                                                  : withBanner.sizeHint().height());
        withBanner.show();
        settleLayouts();
        shoot(withBanner, "schematic-narrow");
        QVERIFY(withBanner.findChild<QWidget*>("vizu-schematic-banner"));
        QVERIFY(withBanner.findChild<QWidget*>("vizu-schematic-turn"));
        QVERIFY(!withBanner.findChild<QWidget*>("vizu-schematic-unbound"));
        auto unbound = drawn();
        unbound.unbound = "The route no longer matches the schematic";
        unbound.turn.reset();
        // The banner text is still in the data; only the second argument keeps it from being
        // shown.
        VizuSchematicView view(unbound, false);
        QVERIFY(!view.findChild<QWidget*>("vizu-schematic-banner"));
        QVERIFY(view.findChild<QWidget*>("vizu-schematic-unbound"));
        QVERIFY(!view.findChild<QWidget*>("vizu-schematic-turn"));
        // Route marks sorted by waypoint, else label, then the stop.
        auto* points = view.findChild<QWidget*>("vizu-schematic-points");
        QVERIFY(points);
        QStringList lines;
        for (const auto* label : points->findChildren<QLabel*>()) {
            lines << label->text();
        }
        // The sort keys are "Junction", "W0" and "W2", which puts Junction before Entry although
        // it lies further along the route.
        QCOMPARE(lines, (QStringList{"Junction", QStringLiteral("Entry — 6 m"),
                                     QStringLiteral("Sump — 21 m"), "Stage 1: EAN50 11 l"}));
    }

    void theRouteResultShowsTheSchematicItsRouteNames() {
        const auto schematic = *Store::byId(std::string("orda-1"));
        auto input = ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech());
        // The route "main" runs E, A, J and then C. Edge e2 is stored from J to A, so this route
        // follows it backwards.
        const auto route =
            ostrakel::VizuSchematics::applyRoute(ostrakel::VizuAtlasRoute{}, schematic, "main");
        QVERIFY(route);
        input.vizu.mutate().atlasRoute = *route;
        for (const auto language : {"en", "ru"}) {
            ostrakel::I18n::setLanguage(language);
            // A new section for each language, so its texts are made after the switch.
            AtlasRouteResultSection section;
            section.setInputs(input, std::nullopt);
            section.resize(640, 900);
            section.show();
            QVERIFY(!section.isHidden());
            auto* view = section.findChild<VizuSchematicView*>("vizu-schematic");
            QVERIFY(view);
            QVERIFY(!view->findChild<QWidget*>("vizu-schematic-banner"));
            settleLayouts();
            shoot(section, QStringLiteral("schematic-%1").arg(language));
        }
        auto other = input;
        // The store has no schematic with this id. The section must still show the route, only
        // without a drawing.
        other.vizu.mutate().atlasRoute->schematic->id = "elsewhere";
        AtlasRouteResultSection section;
        section.setInputs(other, std::nullopt);
        QVERIFY(!section.isHidden());
        QVERIFY(!section.findChild<VizuSchematicView*>());

        // The plan's own route section draws the same schematic, also without its banner.
        ostrakel::I18n::setLanguage("en");
        AtlasRoutePlanSection plan;
        plan.setInput(input);
        QVERIFY(!plan.isHidden());
        auto* drawing = plan.findChild<VizuSchematicView*>("vizu-schematic");
        QVERIFY(drawing);
        QVERIFY(!drawing->findChild<QWidget*>("vizu-schematic-banner"));
        // The same widget gets the second plan, so the drawing from the first one has to
        // disappear; the check retries because the removal may wait for the event loop.
        plan.setInput(other);
        QTRY_VERIFY(!plan.findChild<VizuSchematicView*>());
    }
};

TREVANOR_QT_MAIN(VizuSchematicViewTest)
} // namespace trevanor::tests::vizu_schematic_view_test
#include "vizu_schematic_view_test.moc"
