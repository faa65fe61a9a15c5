// The route step: entry rows and atlas entrances, section rows with their labels and marks,
// adding sections, the total, the cut and the list of what is missing.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/atlas_route_bad_fields.hpp"
#include "trevanor/atlas/atlas_route_step.hpp"
#include "trevanor/atlas/atlas_section_editor.hpp"
#include "trevanor/atlas/atlas_segments.hpp"
#include "trevanor/controls/severity_line.hpp"

#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"
#include "tests/support/atlas_bundle_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include "ostrakel/atlas/vizu_atlas_route_edit.hpp"
#include "ostrakel/cave/network/vizu_atlas_route_display.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace trevanor::tests::atlas_route_step_test {

using namespace trevanor;
using ostrakel::VizuAtlasRoute;
using ostrakel::VizuValueOrigin;
using ostrakel::testing::atlasRoute;
using ostrakel::testing::atlasSection;
namespace Routes = ostrakel::VizuAtlasRoutes;

namespace {

// Expected texts come from the route text lookup by key, so a test compares with what the current
// language gives and not with fixed wording.
QString key(const char* name) {
    return QString::fromStdString(Routes::text(name));
}

/// Widgets replaced by a redraw go on the next turn of the event loop.
void flushDeletes() {
    // A null receiver means every object. Only deferred deletes are sent, so replaced widgets are
    // gone when this returns; without it a lookup by name could still find the old widget beside
    // its successor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// A step whose host keeps the route and the open section and shows them again on each change.
struct Host {
    // The tests read results from here: the step's hook overwrites the whole route, and redraw()
    // hands it back to the step.
    VizuAtlasRoute route;
    std::optional<std::string> open;
    ostrakel::VizuAtlasBundle bundle = ostrakel::tests::atlasBundleFixture();
    // Declared before step and so destroyed after it, because the step is given a pointer to this
    // object. The bundle, whose address goes to present(), is placed before step as well.
    AtlasRouteBadFields fields;
    std::unique_ptr<AtlasRouteStep> step;

    explicit Host(VizuAtlasRoute r) : route(std::move(r)) {
        // Both hooks capture this, so a Host has to stay where it was built; the tests construct
        // each one in place.
        step = std::make_unique<AtlasRouteStep>(
            AtlasRouteStep::Hooks{[this](VizuAtlasRoute next) {
                                      // The new route is stored first, because redraw() presents
                                      // the member and would otherwise show the old one.
                                      route = std::move(next);
                                      redraw();
                                  },
                                  [this](std::optional<std::string> id) {
                                      // An empty id means that no row is open. One optional id
                                      // holds the state, so two rows can't be open together.
                                      open = std::move(id);
                                      redraw();
                                  }},
            &fields);
        // Presents the route once at construction, so a test can look up widgets straight after
        // building the Host.
        redraw();
    }
    void redraw() {
        // A plan id that is set but empty counts as no plan, just like one that is not set.
        step->present(route, &bundle, route.source.planId && !route.source.planId->empty(), open);
    }
    template <class T> T* find(const QString& name) const { return step->findChild<T*>(name); }
    // False both for a widget that doesn't exist and for one that is hidden. The Host never shows
    // the step, so isVisible() would be false throughout; isVisibleTo() asks whether the widget
    // would appear if the step did.
    bool visible(const QString& name) const {
        auto* w = find<QWidget>(name);
        return w && w->isVisibleTo(step.get());
    }
};

VizuAtlasRoute planned() {
    // The fixture has to hold a record "cave-a" and plans, since both are dereferenced directly.
    // The bundle ends with this function; the route is returned by value, and Host brings its own
    // copy of the fixture.
    const auto b = ostrakel::tests::atlasBundleFixture();
    return Routes::start(*b.catalog->record("cave-a"), "1", &*b.plans, std::string("a-other"),
                         std::nullopt, "2025-01-05", "r", "e");
}

} // namespace

class AtlasRouteStepTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() before each test function, so a language set by one test doesn't reach
    // the next.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void aRouteWithoutSectionsShowsTheEntryAndWhatIsMissing() {
        Host host(atlasRoute(std::nullopt, {}));
        QVERIFY(host.visible("atlas-route-entry-label"));
        QVERIFY(!host.visible("atlas-route-entrances")); // no plan: no entrances
        QVERIFY(host.visible("atlas-route-entry-depth"));
        // With no entry depth there is nothing to give an origin to, so the unknown mark shows
        // from the start.
        QVERIFY(host.visible("atlas-route-entry-origin-unknown"));
        QVERIFY(host.visible("atlas-route-add"));
        QCOMPARE(host.find<QLabel>("atlas-route-total")->text(), key("TOTAL_UNKNOWN"));
        QVERIFY(!host.visible("atlas-route-cut"));
        QVERIFY(host.visible("atlas-route-missing"));
        // The ready line is expected not to exist at all, which is stricter than being hidden, so
        // the check uses find() and not visible().
        QVERIFY(!host.find<QWidget>("atlas-route-ready"));
        // Asking for a row past the end gives null, so callers can test the result without
        // checking the number of sections first.
        QVERIFY(!host.step->row(0));
    }

    void entrancesMarkTheChosenOneAndTypingTakesItsMarkAway() {
        Host host(planned());
        QVERIFY(host.visible("atlas-route-entrances"));
        // This pointer is good only up to the click: the route changes, the step is redrawn and
        // the button may be replaced. Later checks look the button up again by name.
        auto* east = host.find<QPushButton>("atlas-route-entrance-East");
        QVERIFY(east);
        east->click();
        // The old and new entrance buttons share their object names, so the old ones have to go
        // before the texts are compared.
        flushDeletes();
        QCOMPARE(host.route.entryLabel, std::string("East"));
        // Picking an entrance records the label as coming from the source; typing into the field
        // below turns the origin into user.
        QCOMPARE(host.route.entryLabelOrigin, VizuValueOrigin::source);
        QCOMPARE(host.find<QPushButton>("atlas-route-entrance-East")->text(),
                 QStringLiteral("✓ East"));
        QCOMPARE(host.find<QPushButton>("atlas-route-entrance-West")->text(),
                 QStringLiteral("West"));
        QCOMPARE(host.find<QLineEdit>("atlas-route-entry-label")->text(), QStringLiteral("East"));

        auto* label = host.find<QLineEdit>("atlas-route-entry-label");
        // "East " has 5 characters and 40 more follow, 45 in all, so the stored label has to be
        // cut to 40.
        const QString typed = QStringLiteral("East ") + QString(40, QChar('y'));
        label->setText(typed);
        // QLineEdit::setText() emits textChanged but not textEdited, which stands for typing by
        // the user, so the signal is sent by hand.
        emit label->textEdited(typed);
        QCOMPARE(host.route.entryLabel.size(), std::size_t{40});
        QCOMPARE(host.route.entryLabelOrigin, VizuValueOrigin::user);
        flushDeletes();
        // The typed label still begins with "East", but that isn't enough to keep the check mark
        // on the button.
        QCOMPARE(host.find<QPushButton>("atlas-route-entrance-East")->text(),
                 QStringLiteral("East"));
    }

    void entryDepthAndItsOrigin() {
        auto route = atlasRoute(5.0, {});
        route.entryDepthOrigin = VizuValueOrigin::source; // left from a plan no longer named
        Host host(route);
        auto* depth = host.find<QLineEdit>("atlas-route-entry-depth");
        QCOMPARE(depth->text(), QStringLiteral("5")); // the stored depth shows when it appears
        // Here setText() alone reaches the route, with no textEdited sent: the number field
        // follows every change of its text.
        depth->setText("8");
        QCOMPARE(host.route.entryDepthM, std::optional<double>(8.0));
        QCOMPARE(host.route.entryDepthOrigin, VizuValueOrigin::user);
        // Segments are addressed by the integer value of VizuValueOrigin, so their order has to
        // follow the order of that enum.
        host.find<AtlasSegments>("atlas-route-entry-origin")
            ->segment(static_cast<int>(VizuValueOrigin::demo))
            ->click();
        QCOMPARE(host.route.entryDepthOrigin, VizuValueOrigin::demo);
        // An origin doesn't outlive its value: clearing the text empties the depth and drops the
        // demo origin just chosen back to unknown.
        depth->setText("");
        QVERIFY(!host.route.entryDepthM);
        QCOMPARE(host.route.entryDepthOrigin, VizuValueOrigin::unknown);
        QVERIFY(host.visible("atlas-route-entry-origin-unknown"));
    }

    void rowLabelsNameBothEndsAndMarkProblems() {
        const ostrakel::tests::ScopedLanguage en("en");
        // One row of each kind: "a" is complete, "b" has no depth and "c" has no length. The last
        // two have to carry the warning sign.
        auto route = atlasRoute(5.0, {atlasSection("a", 120.0, 18.0), atlasSection("b", 50.0, {}),
                                      atlasSection("c", {}, 7.0)});
        // A label of blanks only counts as none, so the first row starts at the general word for
        // the entry.
        route.entryLabel = "  ";
        route.sections[0].toLabel = "Hall";
        route.sections[2].toLabel = "Sump 1";
        const QString m = QString::fromStdString(ostrakel::VizuFormat::metres(120));
        QCOMPARE(QString::fromStdString(AtlasRouteStepText::rowLabel(route, 0)),
                 "1. " + key("ENTRY") + " → Hall: " + m + " · 18 m");
        // A row starts where the one before it ends, here "Hall". Its own end has no label, so it
        // is named by its number counted from one: index 1 becomes section 2.
        QCOMPARE(QString::fromStdString(AtlasRouteStepText::rowLabel(route, 1)),
                 "2. Hall → " + QString::fromStdString(Routes::text("SECTION_N", 2)) + ": " +
                     QString::fromStdString(ostrakel::VizuFormat::metres(50)) + " · " +
                     key("UNKNOWN_VALUE") + " ⚠");
        // The third row has a depth but no length, and one unknown value is enough for the mark.
        // Its start is the unnamed end of row two, so it repeats that section's numbered name.
        QVERIFY(QString::fromStdString(AtlasRouteStepText::rowLabel(route, 2)).endsWith(" ⚠"));
        QVERIFY(QString::fromStdString(AtlasRouteStepText::rowLabel(route, 2))
                    .startsWith("3. " + QString::fromStdString(Routes::text("SECTION_N", 2)) +
                                " → Sump 1: " + key("UNKNOWN_VALUE") + " · 7 m"));
        // A problem of the route as a whole marks no row.
        auto whole = atlasRoute(std::nullopt, {atlasSection("a", 120.0, 18.0)});
        QVERIFY(!QString::fromStdString(AtlasRouteStepText::rowLabel(whole, 0)).contains("⚠"));

        // The route keeps metres and only the label converts: 18 m × 3.281 is about 59.06, shown
        // as 59 ft.
        const ostrakel::tests::ScopedUnits feet(ostrakel::UnitSystem::imperial);
        QVERIFY(
            QString::fromStdString(AtlasRouteStepText::rowLabel(route, 0)).endsWith(" · 59 ft"));
    }

    void totalNeedsEveryLengthAndSomeDepth() {
        const auto total = [](VizuAtlasRoute r) {
            return QString::fromStdString(AtlasRouteStepText::total(r));
        };
        // The lengths add up to 100 + 50 = 150 m. The depth is the deepest one known, 10 m against
        // the entry's 5 m; that "b" has no depth doesn't stop the total.
        QCOMPARE(
            total(atlasRoute(5.0, {atlasSection("a", 100.0, 10.0), atlasSection("b", 50.0, {})})),
            QString::fromStdString(
                Routes::text("TOTAL", ostrakel::VizuFormat::metres(150), std::string("10 m"))));
        // A single unknown length spoils the sum, although 20 m would be known as the deepest
        // point.
        QCOMPARE(
            total(atlasRoute(5.0, {atlasSection("a", 100.0, 10.0), atlasSection("b", {}, 20.0)})),
            key("TOTAL_UNKNOWN"));
        // The length is complete here, but neither the entry nor the section has a depth, so no
        // total is given.
        QCOMPARE(total(atlasRoute(std::nullopt, {atlasSection("a", 100.0, {})})),
                 key("TOTAL_UNKNOWN"));
        // The entry depth alone is enough: with no section depth known, 30 m is the deepest point.
        QCOMPARE(total(atlasRoute(30.0, {atlasSection("a", 100.0, {})})),
                 QString::fromStdString(Routes::text("TOTAL", ostrakel::VizuFormat::metres(100),
                                                     std::string("30 m"))));
    }

    void rowsFoldAndUnfoldOneAtATime() {
        Host host(atlasRoute(5.0, {atlasSection("a", 10.0, 1.0), atlasSection("b", 20.0, 2.0)}));
        auto* first = host.find<QAbstractButton>("atlas-route-section-0");
        QVERIFY(first);
        // The row widget and the button that folds it have different object names:
        // atlasRouteSection-0 and atlas-route-section-0.
        QCOMPARE(host.step->row(0)->objectName(), QStringLiteral("atlasRouteSection-0"));
        // editor() takes a section id, not an index, and gives null while that row is folded.
        QVERIFY(!host.step->editor("a"));
        first->click();
        QCOMPARE(host.open, std::optional<std::string>("a"));
        QVERIFY(host.step->editor("a"));
        host.find<QAbstractButton>("atlas-route-section-1")->click();
        QCOMPARE(host.open, std::optional<std::string>("b"));
        // Opening "b" replaced the one open id, so the editor of "a" is gone without a click on
        // its own row.
        QVERIFY(!host.step->editor("a"));
        QVERIFY(host.step->editor("b"));
        // A click on the row already open passes an empty id to the host, which folds it.
        host.find<QAbstractButton>("atlas-route-section-1")->click();
        QVERIFY(!host.open);
    }

    void addingTheThirtiethSectionOpensItAndHidesTheButton() {
        VizuAtlasRoute route = atlasRoute(5.0, {});
        for (int i = 0; i < 29; ++i) {
            // addSection() returns the changed route, so the result is assigned back. The loop
            // gives ids s0 to s28, one short of the limit.
            route = Routes::addSection(route, "s" + std::to_string(i));
        }
        Host host(route);
        QVERIFY(host.visible("atlas-route-add"));
        host.find<QPushButton>("atlas-route-add")->click();
        QCOMPARE(host.route.sections.size(), std::size_t{30});
        // The test doesn't choose the id of the new section, so it is read from the route's last
        // entry and compared with the id the step asked to open.
        QCOMPARE(host.open, std::optional<std::string>(host.route.sections.back().id));
        QVERIFY(host.step->editor(host.route.sections.back().id));
        QVERIFY(!host.visible("atlas-route-add"));
    }

    void anUnreadableNumberLeavesTheRouteUnfinishedAndPlansNoPartOfIt() {
        // Typing "4O0" once planned the "4" read before the letter: a route of 4 m, marked
        // complete, while the field said it held no number.
        struct Case {
            const char* name;
            const char* field;
            // A section's fields exist only in the editor of an open row, so such a case has to
            // click the row first; the entry depth field is there without that.
            bool openRow;
        };
        for (const Case& c : {Case{"section length", "atlas-route-length-0", true},
                              Case{"entry depth", "atlas-route-entry-depth", false}}) {
            Host host(atlasRoute(5.0, {atlasSection("a", 400.0, 25.0)}));
            if (c.openRow) {
                host.find<QAbstractButton>("atlas-route-section-0")->click();
            }
            // This pointer is used again after deletes are flushed, so a redraw caused by typing
            // has to keep the field being typed in.
            auto* edit = host.find<QLineEdit>(c.field);
            QVERIFY2(edit, c.name);
            const VizuAtlasRoute before = host.route;
            // The texts arrive as keystrokes would. "4" is a valid number and reaches the route
            // first; "4O", with the letter O, then has to take it out again.
            for (const char* typed : {"4", "4O", "4O0"}) {
                edit->setText(QString::fromLatin1(typed));
            }
            flushDeletes();
            QVERIFY2(!host.find<QWidget>("atlas-route-ready"), c.name);
            QVERIFY2(host.visible("atlas-route-missing"), c.name);
            QVERIFY2(host.visible("atlas-route-unread"), c.name);
            QCOMPARE(host.find<QLabel>("atlas-route-unread")->text(), "• " + key("FIX_FIELDS"));
            // The total is checked only for the length, which it can't do without. With the entry
            // depth unread, the section still has its own depth of 25 m.
            if (c.openRow) {
                QCOMPARE(host.find<QLabel>("atlas-route-total")->text(), key("TOTAL_UNKNOWN"));
                QVERIFY2(!host.route.sections[0].lengthM, c.name);
                // The folded row's button must not show the 4 m read on the way, so its label has
                // to follow the emptied length.
                QVERIFY2(!host.find<QAbstractButton>("atlas-route-section-0")
                              ->text()
                              .contains(QString::fromStdString(ostrakel::VizuFormat::metres(4))),
                         c.name);
            } else {
                QVERIFY2(!host.route.entryDepthM, c.name);
            }
            QCOMPARE(edit->text(), QStringLiteral("4O0")); // the text typed stays to be mended

            // The original figures are typed again, 400 or 5, so the route can be compared with
            // the copy taken before.
            edit->setText(c.openRow ? QStringLiteral("400") : QStringLiteral("5"));
            flushDeletes();
            QVERIFY2(host.find<QWidget>("atlas-route-ready"), c.name);
            QVERIFY2(!host.find<QWidget>("atlas-route-unread"), c.name);
            QCOMPARE(host.route.sections[0].lengthM, before.sections[0].lengthM);
            QCOMPARE(host.route.entryDepthM, before.entryDepthM);
        }
    }

    void aRefusedNumberIsSummarisedAsNoFigure() {
        // A section depth of −25 m was refused as a problem while the total still read "deepest
        // 5 m", the entry's depth: a figure the route does not have.
        struct Case {
            const char* name;
            const char* field;
            bool openRow;
            const char* typed;
            ostrakel::UnitSystem units;
        };
        // Unlike unreadable text, these are proper numbers outside the allowed range. The case in
        // feet mirrors the first one: −82 ft is about −25 m.
        for (const Case& c : {Case{"negative section depth", "atlas-route-depth-0", true, "-25",
                                   ostrakel::UnitSystem::metric},
                              Case{"section depth past the bound", "atlas-route-depth-0", true,
                                   "400", ostrakel::UnitSystem::metric},
                              Case{"negative section depth in feet", "atlas-route-depth-0", true,
                                   "-82", ostrakel::UnitSystem::imperial},
                              Case{"negative entry depth", "atlas-route-entry-depth", false, "-25",
                                   ostrakel::UnitSystem::metric},
                              Case{"negative section length", "atlas-route-length-0", true, "-100",
                                   ostrakel::UnitSystem::metric}}) {
            // The units are set before the Host is built, so the fields are created and read in
            // the units of the case.
            const ostrakel::tests::ScopedUnits units(c.units);
            Host host(atlasRoute(5.0, {atlasSection("a", 100.0, 18.0)}));
            if (c.openRow) {
                host.find<QAbstractButton>("atlas-route-section-0")->click();
            }
            auto* edit = host.find<QLineEdit>(c.field);
            QVERIFY2(edit, c.name);
            edit->setText(QString::fromLatin1(c.typed));
            flushDeletes();
            // The value is kept as typed and named as a problem, never summarised as another.
            QVERIFY2(!Routes::problems(host.route).empty(), c.name);
            QVERIFY2(host.visible("atlas-route-missing"), c.name);
            QVERIFY2(!host.find<QWidget>("atlas-route-ready"), c.name);
            QCOMPARE(host.find<QLabel>("atlas-route-total")->text(), key("TOTAL_UNKNOWN"));

            // The length goes back to 100 and either depth becomes 18. In the imperial case that
            // is 18 ft, about 5.5 m, which is accepted as well.
            edit->setText(c.openRow && std::string_view(c.field) == "atlas-route-length-0"
                              ? QStringLiteral("100")
                              : QStringLiteral("18"));
            flushDeletes();
            QVERIFY2(host.find<QWidget>("atlas-route-ready"), c.name);
            // Only a difference from the unknown text is checked, since the mended figures vary
            // with the case.
            QVERIFY2(host.find<QLabel>("atlas-route-total")->text() != key("TOTAL_UNKNOWN"),
                     c.name);
        }
    }

    void aRefusedNumberRingsItsFieldRed() {
        // A refused −25 m was marked only by its row's warning sign while the field looked as
        // if it held a depth: every other refused field of the application is ringed red.
        struct Case {
            const char* name;
            const char* field;
            bool openRow;
            const char* typed;
            const char* mended;
            ostrakel::UnitSystem units;
        };
        const auto metric = ostrakel::UnitSystem::metric;
        const auto imperial = ostrakel::UnitSystem::imperial;
        // Mended values in feet stay near the metric ones: 59 ft is about 18 m, 16 ft about 4.9 m
        // and 330 ft about 100.6 m. The excessive ones are 1000 ft, about 305 m deep, and 200000
        // ft, about 61 km long.
        for (const Case& c : {
                 Case{"negative section depth", "atlas-route-depth-0", true, "-25", "18", metric},
                 Case{"section depth past the bound", "atlas-route-depth-0", true, "400", "18",
                      metric},
                 Case{"negative section depth in feet", "atlas-route-depth-0", true, "-82", "59",
                      imperial},
                 Case{"section depth past the bound in feet", "atlas-route-depth-0", true, "1000",
                      "59", imperial},
                 Case{"negative entry depth", "atlas-route-entry-depth", false, "-25", "5", metric},
                 Case{"negative entry depth in feet", "atlas-route-entry-depth", false, "-82", "16",
                      imperial},
                 Case{"negative section length", "atlas-route-length-0", true, "-100", "100",
                      metric},
                 Case{"section length past the bound in feet", "atlas-route-length-0", true,
                      "200000", "330", imperial},
                 Case{"speed past the bound", "atlas-route-speed-0", true, "200", "10", metric},
                 Case{"way-in factor below the bound", "atlas-route-in-0", true, "0.1", "1",
                      metric},
                 Case{"way-out factor past the bound", "atlas-route-out-0", true, "5", "1", metric},
                 Case{"text that is no number", "atlas-route-length-0", true, "4O0", "100", metric},
             }) {
            const ostrakel::tests::ScopedUnits units(c.units);
            Host host(atlasRoute(5.0, {atlasSection("a", 100.0, 18.0)}));
            if (c.openRow) {
                host.find<QAbstractButton>("atlas-route-section-0")->click();
            }
            auto* edit = host.find<QLineEdit>(c.field);
            QVERIFY2(edit, c.name);
            const QString ring = QString::fromLatin1(c.field) + "-ring";
            // The ring exists from the start and is only shown or hidden, so finding it proves
            // nothing; its visibility relative to the field is what counts.
            QVERIFY2(host.find<QWidget>(ring), c.name);
            QVERIFY2(!host.find<QWidget>(ring)->isVisibleTo(edit), c.name);

            edit->setText(QString::fromLatin1(c.typed));
            flushDeletes();
            // Ring and field are both looked up again after the flush, because pointers taken
            // before the change may belong to replaced widgets.
            QVERIFY2(host.find<QWidget>(ring)->isVisibleTo(host.find<QLineEdit>(c.field)), c.name);
            // A redraw keeps the mark: the field built again from the route is ringed too.
            host.redraw();
            flushDeletes();
            QVERIFY2(host.find<QWidget>(ring)->isVisibleTo(host.find<QLineEdit>(c.field)), c.name);

            // The value is typed into the field as it is after the forced redraw, not through the
            // earlier pointer, which may be gone by now.
            host.find<QLineEdit>(c.field)->setText(QString::fromLatin1(c.mended));
            flushDeletes();
            QVERIFY2(!host.find<QWidget>(ring)->isVisibleTo(host.find<QLineEdit>(c.field)), c.name);
            // The ring and the route's list of problems have to clear together; a field without a
            // ring over a route still refused would mislead.
            QVERIFY2(Routes::problems(host.route).empty(), c.name);
        }
    }

    void cutLineAndItsReset() {
        auto route =
            atlasRoute(5.0, {atlasSection("a", 100.0, 10.0), atlasSection("b", 100.0, 12.0)});
        // The two sections make 200 m, more than the target of 150 m, so there is a cut to report
        // and cutLine() has a value to dereference.
        route.targetM = 150;
        Host host(route);
        QVERIFY(host.visible("atlas-route-cut"));
        QCOMPARE(host.find<SeverityLine>("atlas-route-cut")->text(),
                 QString::fromStdString(*Routes::cutLine(route)));
        host.find<QPushButton>("atlas-route-cut-reset")->click();
        QVERIFY(!host.route.targetM);
        // visible() takes hidden and absent widgets alike, so these checks can run before the
        // flush. The find() checks below can't, since they would still see a widget waiting for
        // its deletion.
        QVERIFY(!host.visible("atlas-route-cut"));
        QVERIFY(!host.visible("atlas-route-cut-reset"));
        flushDeletes();
        QVERIFY(host.find<QWidget>("atlas-route-ready"));
        QVERIFY(!host.find<QWidget>("atlas-route-missing"));
    }
};

TREVANOR_QT_MAIN(AtlasRouteStepTest)
} // namespace trevanor::tests::atlas_route_step_test
#include "atlas_route_step_test.moc"
