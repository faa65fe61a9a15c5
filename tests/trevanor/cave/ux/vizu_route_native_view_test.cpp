// The route planner over a surveyed network: taps, typed depths, stale results never shown,
// answers to questions, the open-plan gate, the drawing's fit, and the route panel host.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/ux/vizu_route_native_view.hpp"

#include "trevanor/cave/profiles/vizu_go_section.hpp"
#include "trevanor/cave/ux/vizu_route_result_panel.hpp"

#include "ostrakel/caveplan/vizu_route_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/support/scoped_globals.hpp"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace trevanor::tests::vizu_route_native_view_test {

using namespace trevanor;
namespace RP = ostrakel::VizuRoutePlans;
using ostrakel::VizuLeg;
using ostrakel::VizuLegKind;
using ostrakel::VizuLineStatus;
using ostrakel::VizuStation;

namespace {

// Builds a laid line leg. The values go in by position, so their order here has to match the
// fields of VizuLeg.
VizuLeg leg(std::string a, std::string b, double length, std::string line) {
    return VizuLeg{std::move(a),
                   std::move(b),
                   length,
                   std::move(line),
                   VizuLegKind::line,
                   std::nullopt,
                   {},
                   VizuLineStatus::laid,
                   false};
}

// Takes the depth last, after the position. depthKnown keeps its default, which the tests rely on
// to mean a known depth.
VizuStation station(std::string id, double x, double y, double depth) {
    return VizuStation{.id = std::move(id), .depthM = depth, .x = x, .y = y};
}

/// A main line with a side branch at S2 whose end lies 16 m from a separate line C.
ostrakel::VizuProfile cave() {
    ostrakel::VizuProfile p;
    p.id = "cave-1";
    p.name = "Sistema Prueba";
    // The tests reach stations by index as well as by id: [0] is E, [3] is S3 and [4] is S4, so
    // new stations belong at the end. B2 at (200, 90) and C1 at (215, 95) are the two ends of the
    // gap, sqrt(15² + 5²) or about 15.8 m.
    p.stations = {
        station("E", 0, 0, 3),       station("S1", 60, -10, 12), station("S2", 140, -20, 18),
        station("S3", 220, -10, 21), station("S4", 300, 10, 24), station("B1", 160, 40, 15),
        station("B2", 200, 90, 20),  station("C1", 215, 95, 20), station("C2", 320, 80, 22)};
    p.stations[0].entrance = true;
    // No leg joins C1 or C2 to the rest, so a target on line C can be reached only over a link
    // that the diver accepts.
    p.legs = {leg("E", "S1", 62, "Main"),  leg("S1", "S2", 81, "Main"), leg("S2", "S3", 81, "Main"),
              leg("S3", "S4", 83, "Main"), leg("S2", "B1", 63, "Side"), leg("B1", "B2", 64, "Side"),
              leg("C1", "C2", 106, "C")};
    return p;
}

ostrakel::PlanInput plan() {
    // The sample is made once and handed out by value, so a test can change its copy. With vizu
    // reset, a cave plan found in a result later must have come from the planner.
    static const ostrakel::PlanInput p = [] {
        auto made = ostrakel::PlanInput::sampleTech();
        made.vizu.reset();
        return made;
    }();
    return p;
}

// Runs the event loop until a result for the present inputs is there, or returns false after
// workBoundMs. A change of inputs empties current(), so this can be called again after every tap
// or answer.
bool settled(const VizuRouteNativeView& view) {
    return QTest::qWaitFor([&] { return view.current() != nullptr; }, workBoundMs);
}

void shoot(QWidget& w, const QString& name) {
    const auto folder = qEnvironmentVariable("TREVANOR_TEST_SHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        w.grab().save(folder + "/" + name + ".png");
    }
}

// Returns null when no such button exists, which some tests use to prove that an offer is absent.
QPushButton* button(QWidget& root, const QString& name) {
    return root.findChild<QPushButton*>(name);
}

} // namespace

class VizuRouteNativeViewTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function. Language and units are global, and some tests
    // below change them without restoring them, so every test starts again from English and
    // metric.
    void init() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void tapsPlaceTheEntranceThenTheTarget() {
        VizuRouteNativeView view(cave(), plan(), {});
        QVERIFY(view.choosingEntrance());
        view.tap({1, 1});
        QCOMPARE(view.entrance(), (VizuRouteXY{1, 1}));
        QVERIFY(!view.choosingEntrance());
        // Once the entrance stands, taps go to the target, and a second one moves the target
        // without touching the entrance.
        view.tap({300, 83});
        view.tap({310, 82});
        QCOMPARE(view.target(), (VizuRouteXY{310, 82}));
        QCOMPARE(view.entrance(), (VizuRouteXY{1, 1}));
        // This button turns taps back to the entrance. Placing a new entrance then drops the old
        // target, as the last check shows.
        view.findChild<QAbstractButton*>("route.which.0")->click();
        QVERIFY(view.choosingEntrance());
        view.tap({2, 0});
        QCOMPARE(view.entrance(), (VizuRouteXY{2, 0}));
        QVERIFY(!view.target());
    }

    void typedDepthsAreReadInMetres() {
        struct Case {
            const char* typed;
            std::optional<double> depth;
        } cases[] = {{"12,5", 12.5}, {" 40 ", 40.0}, {"0", 0.0}, {"300", 300.0}, {"301", {}},
                     {"-1", {}},     {"abc", {}},    {"", {}},   {"1e400", {}},  {"12.5m", {}}};
        for (const auto& c : cases) {
            QCOMPARE(VizuRouteNativeView::depthOf(c.typed), c.depth);
        }
        auto unknown = cave();
        // One station without a depth is enough to bring up the depth section, with a field named
        // after that station's id.
        unknown.stations[3].depthKnown = false;
        VizuRouteNativeView view(unknown, plan(), {});
        QVERIFY(!view.findChild<QWidget*>("route.depths")->isHidden());
        auto* field = view.findChild<QLineEdit*>("route.depth.S3");
        QVERIFY(field);
        QTest::keyClicks(field, "19,5");
        // The request is put together from what the fields hold at this moment, so no result has
        // to be awaited. The typed station also becomes depthKnown in it.
        const auto request = view.request();
        QCOMPARE(request.network.station(std::string("S3"))->depthM, 19.5);
        QVERIFY(request.network.station(std::string("S3"))->depthKnown);
        VizuRouteNativeView known(cave(), plan(), {});
        // The section exists here too but is hidden, so it is checked with isHidden rather than
        // for null.
        QVERIFY(known.findChild<QWidget*>("route.depths")->isHidden());
    }

    /// An imperial diver types feet: the hint, the range under the field, a refusal and a
    /// figure shown back all name feet, and the plan gets metres; a metric diver's stay metres.
    void typedDepthsFollowTheDiversUnits() {
        struct Case {
            ostrakel::UnitSystem system;
            const char* typed;
            double storedM;
            const char* unit;
            const char* range;
            const char* tooDeep;
        } cases[] = {
            {ostrakel::UnitSystem::imperial, "100", 30.48, "ft", "from 0 to 984 ft", "985"},
            {ostrakel::UnitSystem::metric, "30,5", 30.5, "m", "from 0 to 300 m", "301"},
        };
        for (const auto& c : cases) {
            const ostrakel::tests::ScopedUnits units(c.system);
            const QString where = QString::fromStdString(std::string(toString(c.system)));
            auto unknown = cave();
            unknown.stations[3].depthKnown = false;
            VizuRouteNativeView view(unknown, plan(), {});
            auto* field = view.findChild<QLineEdit*>("route.depth.S3");
            auto* note = view.findChild<QLabel*>("route.depth.S3.note");
            QVERIFY2(field && note, qPrintable(where));
            QVERIFY2(field->placeholderText().endsWith(QStringLiteral(", ") + c.unit),
                     qPrintable(where + ": " + field->placeholderText()));
            QCOMPARE(note->text(), QString::fromUtf8(c.range));
            QTest::keyClicks(field, c.typed);
            // Typed text is left as it was entered: "30,5" keeps its comma although 30.5 goes into
            // the request.
            QCOMPARE(field->text(), QString::fromUtf8(c.typed));
            const auto request = view.request();
            const auto* s3 = request.network.station(std::string("S3"));
            QVERIFY2(s3 && s3->depthKnown, qPrintable(where));
            QVERIFY2(std::abs(s3->depthM - c.storedM) < 1e-9,
                     qPrintable(where + ": " + QString::number(s3->depthM)));
            // After an accepted depth the note still holds the bare range; only a refusal adds
            // words to it.
            QCOMPARE(note->text(), QString::fromUtf8(c.range));
            // Too deep: not taken, and the line under the field says what is allowed.
            field->clear();
            QTest::keyClicks(field, c.tooDeep);
            // A refused entry leaves the station unknown in the request; the depth accepted a
            // moment ago does not linger.
            QVERIFY2(!view.request().network.station(std::string("S3"))->depthKnown,
                     qPrintable(where));
            QVERIFY2(note->text().contains(QString::fromUtf8(c.range)) &&
                         note->text() != QString::fromUtf8(c.range),
                     qPrintable(where + ": " + note->text()));
        }
        const ostrakel::tests::ScopedUnits imperial(ostrakel::UnitSystem::imperial);
        // 984 times 0.3048 is 299.9232. A refusal would turn into 0 through value_or and fail the
        // comparison.
        QVERIFY(std::abs(VizuRouteNativeView::depthOf("984").value_or(0) - 299.9232) < 1e-9);
        QCOMPARE(VizuRouteNativeView::depthOf("985"), std::nullopt);
        // A unit passed in outranks the global one, which is imperial here and would make this
        // 30.48.
        QCOMPARE(VizuRouteNativeView::depthOf("100", ostrakel::UnitSystem::metric),
                 std::optional(100.0));

        // One depth for the whole cave: the stored figure comes back in feet, and typed back
        // unchanged it leaves the plan as it was.
        struct Shown {
            double storedM;
            const char* shown;
        } shown[] = {{30.5, "100"}, {30.6, "100.4"}, {0, "0"}, {300, "984.2"}};
        for (const auto& c : shown) {
            auto withDepth = ostrakel::PlanInput::sampleTech();
            ostrakel::VizuPlan cavePlan;
            cavePlan.depthAssumption =
                ostrakel::VizuDepthAssumption{ostrakel::VizuDepthMode::max, c.storedM};
            withDepth.vizu = cavePlan;
            auto unknown = cave();
            unknown.stations[3].depthKnown = false;
            VizuRouteNativeView view(unknown, withDepth, {});
            // The single field for the whole cave has no station id in its name and starts out
            // filled from the plan's depthAssumption.
            auto* field = view.findChild<QLineEdit*>("route.depth");
            QVERIFY2(field, c.shown);
            QCOMPARE(field->text(), QString::fromUtf8(c.shown));
            // An untouched field must not be converted back: the request carries the stored 30.5,
            // not the 30.48 that the shown "100" would give.
            QCOMPARE(view.request().original.vizu->depthAssumption->depthM, c.storedM);
        }

        // A depth typed in feet stays that depth when the diver turns to metres.
        auto unknown = cave();
        unknown.stations[3].depthKnown = false;
        VizuRouteNativeView view(unknown, plan(), {});
        QTest::keyClicks(view.findChild<QLineEdit*>("route.depth.S3"), "100");
        // The scoped imperial setting from above is still alive, so the 100 was typed as feet.
        // setInputs then brings the view to the new units, and the request must hold 30.48 m, not
        // 100 m.
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        view.setInputs(unknown, plan());
        QVERIFY(std::abs(view.request().network.station(std::string("S3"))->depthM - 30.48) < 1e-9);
        // The field may be refilled only when the event loop runs, so the check is retried, with
        // the field looked up anew each time.
        QTRY_COMPARE(view.findChild<QLineEdit*>("route.depth.S3")->text(), QStringLiteral("30.48"));
    }

    void aDrySurveyFillsItsDepthsFromTheDropBelowTheEntrance() {
        auto dry = cave();
        for (auto& s : dry.stations) {
            // With the entrance at 3 m depth this gives E a height of 47 and S4 a height of 50 -
            // 24 = 26, a drop of 21.
            s.z = 50 - s.depthM; // the depths as heights below an entrance at 47 m
            // Only the entrance keeps a known depth, and all depths go to 0, so the figures
            // expected below can come only from the heights.
            s.depthKnown = s.entrance;
            s.depthM = 0;
        }
        VizuRouteNativeView view(dry, plan(), {});
        auto* why = view.findChild<QLabel*>("route.dryWhy");
        QVERIFY(why);
        QCOMPARE(why->text(), QString::fromStdString(ostrakel::I18n::text(20400)));
        // Until the button is pressed the drop is merely offered, and the depths stay unknown in
        // the request.
        QVERIFY(!view.request().network.station(std::string("S4"))->depthKnown);
        button(view, "route.assumeDrop")->click();
        QTRY_COMPARE(view.findChild<QLineEdit*>("route.depth.S4")->text(), QString("21.0"));
        const auto request = view.request();
        const struct {
            const char* id;
            double depthM;
        } cases[] = {{"E", 0}, {"S1", 9}, {"S3", 18}, {"S4", 21}, {"C2", 19}};
        for (const auto& c : cases) {
            const auto* s = request.network.station(std::string(c.id));
            QVERIFY2(s && s->depthKnown, c.id);
            QCOMPARE(s->depthM, c.depthM);
        }
        // The filled depths stay the diver's to change.
        auto* field = view.findChild<QLineEdit*>("route.depth.S4");
        // Without this the keys would be added to the "21.0" already in the field.
        field->clear();
        QTest::keyClicks(field, "23");
        QCOMPARE(view.request().network.station(std::string("S4"))->depthM, 23.0);
        // A surveyed cave with its depths offers no such thing.
        VizuRouteNativeView wet(cave(), plan(), {});
        QVERIFY(!wet.findChild<QLabel*>("route.dryWhy"));
        QVERIFY(!button(wet, "route.assumeDrop"));
    }

    void buildRefusesWhatCannotBePlaced() {
        VizuRouteNativeView view(cave(), plan(), {});
        // Nothing has been tapped, so this request has neither entrance nor target, and build has
        // to return without a result. build is called directly here, with no waiting.
        auto request = view.request();
        QVERIFY(!VizuRouteNativeView::build(request).result);
        // The nearest station, B2, is more than 200 m from this point, so no line is close enough
        // to start from.
        request.entrance = VizuRouteXY{0, 300};
        request.target = VizuRouteXY{300, 83};
        const auto far = VizuRouteNativeView::build(request);
        QCOMPARE(far.error, ostrakel::VizuRouteText::text("ERR_NO_LINE_NEAR"));
        QVERIFY(!far.result);
        // Only E is left while the legs still name the removed stations; build must answer with an
        // error.
        request.network.stations.resize(1);
        QVERIFY(VizuRouteNativeView::build(request).error);
    }

    void answersReplanAndStaleResultsNeverShow() {
        // Declared before the view because the callback holds a reference to it.
        std::optional<ostrakel::PlanInput> applied;
        VizuRouteNativeView view(
            cave(), plan(),
            [&](const ostrakel::PlanInput& in, const std::string&) { applied = in; });
        view.resize(720, 1400);
        view.show();
        view.tap({1, 1});
        // With both points placed, planning starts by itself. The target lies beside line C, so
        // the route needs the jump from B2 to C1.
        view.tap({300, 83});
        QVERIFY(view.findChild<QWidget*>("route.progress"));
        QVERIFY(settled(view));
        const auto result = *view.current()->result; // the view replaces its own
        QVERIFY(!result.error);
        const auto jump = std::find_if(result.questions.begin(), result.questions.end(),
                                       [](const RP::Question& q) { return q.kind == "jump"; });
        QVERIFY(jump != result.questions.end());
        const RP::Question asked = *jump;
        const QString stem = "route.q." + QString::fromStdString(asked.id);
        // The open button stays off while the jump is unanswered.
        QVERIFY(!button(view, "route.open")->isEnabled());

        button(view, stem + ".accept")->click();
        QCOMPARE(view.options().accepted, (std::vector<std::string>{asked.id}));
        QVERIFY(!view.current()); // the old result belongs to other inputs now
        QVERIFY(settled(view));
        const auto again = std::find_if(view.current()->result->questions.begin(),
                                        view.current()->result->questions.end(),
                                        [&](const RP::Question& q) { return q.id == asked.id; });
        // An answered question stays in the new result, marked as answered, and does not drop out
        // of the list.
        QVERIFY(again->answered);
        settleLayouts();
        if (auto* toggle = view.findChild<QAbstractButton*>("route.steps.toggle")) {
            toggle->click();
        }
        settleLayouts();
        shoot(view, "route-planner-en");

        // Removing the link empties the acceptances and rejects its key.
        const auto key = asked.id.substr(4);
        view.tap({300, 83});
        QVERIFY(settled(view));
        button(view, stem + ".remove")->click();
        QVERIFY(view.options().accepted.empty());
        QCOMPARE(view.options().rejected, (std::vector<std::string>{key}));
        QVERIFY(settled(view));
        // With the link rejected nothing leads to line C. The planner still delivers a result, but
        // one that carries an error.
        QVERIFY(view.current()->result->error);
        // Answering and removing questions only replans. The callback has not been called, since
        // the open button was not pressed.
        QVERIFY(!applied);
    }

    void openingNeedsAnAnsweredCompletePlan() {
        std::optional<ostrakel::PlanInput> applied;
        std::string summary;
        VizuRouteNativeView view(cave(), plan(),
                                 [&](const ostrakel::PlanInput& in, const std::string& built) {
                                     applied = in;
                                     summary = built;
                                 });
        view.tap({1, 1});
        // This point lies beside the main line between S3 and S4, so the route can be made without
        // a link to line C.
        view.tap({250, -5});
        QVERIFY(settled(view));
        // A copy, edited by hand below, so that each condition of ready() can be broken alone
        // while the others hold.
        auto result = *view.current()->result;
        RP::Options noStages;
        noStages.proposeStages = false;
        // Every question answered and the turn at the end: ready once stages are not asked for.
        for (auto& q : result.questions) {
            q.answered = true;
        }
        // Half a micrometre short of the route's end still counts as reaching it, while the 1 cm
        // of shortTurn does not. The tolerance lies between the two.
        result.turnM = result.route->x.back() - 0.0000005;
        result.calcError.reset();
        QVERIFY(VizuRouteResultPanel::ready(result, noStages));
        auto shortTurn = result;
        shortTurn.turnM = result.route->x.back() - 0.01;
        QVERIFY(!VizuRouteResultPanel::ready(shortTurn, noStages));
        auto open = result;
        // The added question is not marked as answered, and a single open question is enough to
        // withhold the plan.
        open.questions.push_back({.id = "x", .kind = "k", .text = "t"});
        QVERIFY(!VizuRouteResultPanel::ready(open, noStages));
        auto negative = result;
        // A negative turn pressure in one cylinder row makes the whole plan unready.
        negative.gas.front().turnBar = -1;
        QVERIFY(!VizuRouteResultPanel::ready(negative, noStages));
        auto noOffer = result;
        noOffer.cylinders.reset();
        // Under the default options a result without cylinders is not ready. The cases above
        // passed noStages, which asks for no stage proposal.
        QVERIFY(!VizuRouteResultPanel::ready(noOffer, RP::Options{}));

        // Accept every question the planner asks, then open.
        for (int round = 0; round < 4; ++round) {
            QVERIFY(settled(view));
            bool any = false;
            for (const auto& q : view.current()->result->questions) {
                if (!q.answered && !q.blocking) {
                    if (auto* b =
                            button(view, "route.q." + QString::fromStdString(q.id) + ".accept")) {
                        // The click discards the current result, so q and the list being walked
                        // are no longer valid. The loop has to be left at once.
                        b->click();
                        any = true;
                        break;
                    }
                }
            }
            if (!any) {
                break;
            }
        }
        // The last round may have ended on a click, which leaves current() null until the new plan
        // arrives.
        QVERIFY(settled(view));
        auto* openButton = button(view, "route.open");
        const bool ready = VizuRouteResultPanel::ready(*view.current()->result, view.options());
        QCOMPARE(openButton->isEnabled(), ready);
        // Clicking a disabled button does nothing in Qt, so this line serves both outcomes: the
        // callback runs exactly when ready() holds.
        openButton->click();
        QCOMPARE(applied.has_value(), ready);
        if (ready) {
            QCOMPARE(summary, view.current()->result->built.value_or(""));
            // The plan handed in had no cave plan, so this one was put there by the planner.
            QVERIFY(applied->vizu);
        }
    }

    void drawingFitsAndTapsBackToTheStation() {
        const auto net = cave();
        const auto fit = VizuRouteNativeCanvas::fit(net, QSizeF(500, 280));
        for (const auto& s : net.stations) {
            // A tap is turned into survey coordinates by toDrawing, so it has to undo toScreen for
            // every station, or taps would land beside the drawn points.
            const auto back = fit.toDrawing(fit.toScreen(*s.x, *s.y));
            QVERIFY(std::abs(back.x - *s.x) < 1e-9 && std::abs(back.y - *s.y) < 1e-9);
        }
        // Survey y grows to the north and screen y grows downwards, so the fit has to flip the
        // axis.
        QVERIFY(fit.toScreen(0, 90).y() < fit.toScreen(0, -20).y()); // north is up
        ostrakel::VizuProfile bare;
        // Stations without coordinates leave nothing to measure; the fit then falls back to scale
        // 1 and origin 0.
        bare.stations = {{.id = "a"}, {.id = "b"}};
        const auto none = VizuRouteNativeCanvas::fit(bare, QSizeF(10, 10));
        QCOMPARE(none.scale, 1.0);
        QCOMPARE(none.minX, 0.0);
        ostrakel::VizuProfile one;
        // A single station spans no width or height, and dividing the view size by that span would
        // give an infinite scale.
        one.stations = {station("a", 5, 5, 0)};
        QVERIFY(std::isfinite(VizuRouteNativeCanvas::fit(one, QSizeF(400, 280)).scale));
    }

    void looksRightInGermanAndImperial() {
        for (const auto& [language, imperial] :
             {std::pair{"de", false}, std::pair{"ru", true}, std::pair{"en", true}}) {
            ostrakel::I18n::setLanguage(language);
            ostrakel::Units::set(imperial ? ostrakel::UnitSystem::imperial
                                          : ostrakel::UnitSystem::metric);
            auto net = cave();
            // Index 4 is S4. With its depth unknown, the depth section is part of the picture too.
            net.stations[4].depthKnown = false;
            VizuRouteNativeView view(net, plan(), {});
            view.resize(720, 1500);
            view.show();
            view.tap({1, 1});
            view.tap({250, -5});
            QVERIFY(settled(view));
            // Only the presence of a result is checked. The look itself is judged from the
            // pictures, which are written when the shots folder is set.
            QVERIFY(view.current()->result);
            if (auto* toggle = view.findChild<QAbstractButton*>("route.steps.toggle")) {
                toggle->click();
            }
            settleLayouts();
            shoot(view,
                  QString("route-planner-%1%2").arg(language).arg(imperial ? "-imperial" : ""));
        }
    }

    void gasLinesTurnAndExitAsTheOtherCaveOutputs() {
        // Thirds of 200 bar: a turn the gauge reaches no later than planned (taken up), what is
        // left at the exit never more than the cylinder holds, a turn at the fill the fill.
        struct Case {
            const char* name;
            const char* language;
            ostrakel::UnitSystem units;
            RP::GasRow row;
            QString shown;
        };
        // Traced for thirds: 133.33 bar at the turn goes up to 134, and 66.67 at the exit goes
        // down to 66. The stage's 199.999 is a hair under the fill, so it shows as 200 even at the
        // exit, where plain rounding down would give 199.
        const Case cases[] = {
            {"thirds",
             "en",
             ostrakel::UnitSystem::metric,
             {"Back gas", 200, 400.0 / 3, 200.0 / 3},
             QString::fromUtf8("Back gas: 200 bar \u2192 134 bar \u2192 66 bar")},
            {"stage kept full",
             "en",
             ostrakel::UnitSystem::metric,
             {"S1", 200, 199.999, 199.999},
             QString::fromUtf8("S1: 200 bar \u2192 200 bar \u2192 200 bar")},
            {"russian",
             "ru",
             ostrakel::UnitSystem::metric,
             {"Back gas", 230, 153.2, 76.4},
             QString::fromUtf8("Back gas: 230 бар \u2192 154 бар \u2192 76 бар")},
            {"imperial",
             "en",
             ostrakel::UnitSystem::imperial,
             {"Back gas", 200, 400.0 / 3, 200.0 / 3},
             QString::fromUtf8("Back gas: 2\u202F901 psi \u2192 1\u202F934 psi \u2192 967 psi")},
        };
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::Units::set(c.units);
            // The result is filled in by hand and given straight to the panel, so no planning runs
            // and the label can be read at once.
            RP::Result result{.input = plan(), .network = {}};
            result.gas = {c.row};
            VizuRouteResultPanel panel(result, RP::Options{}, std::nullopt, {});
            auto* gas = panel.findChild<QLabel*>("route.gas.0");
            QVERIFY2(gas, c.name);
            // Compared inside QVERIFY2 so that a failure prints the name of the row along with the
            // text found.
            QVERIFY2(gas->text() == c.shown, qPrintable(QString(c.name) + ": " + gas->text()));
        }
    }

    void routePanelHostsThePlannerWhenReviewed() {
        ostrakel::PlanInput input = plan();
        std::optional<ostrakel::PlanInput> applied;
        VizuGoPanel shown(
            cave(), std::nullopt, input, [&](const ostrakel::PlanInput& p) { applied = p; }, true);
        // The last argument decides: with true the panel holds a route planner, with false
        // routePlanner() returns null.
        QVERIFY(shown.routePlanner());
        VizuGoPanel hidden(cave(), std::nullopt, input, {}, false);
        QVERIFY(!hidden.routePlanner());
    }
};

TREVANOR_QT_MAIN(VizuRouteNativeViewTest)
} // namespace trevanor::tests::vizu_route_native_view_test
#include "vizu_route_native_view_test.moc"
