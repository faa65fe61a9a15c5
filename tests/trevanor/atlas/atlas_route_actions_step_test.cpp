// The timed actions step and the route's own schematic: rows per action type, the minutes,
// count and name fields, own actions, estimates and total; nodes, drawing and playthrough.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/atlas_route_actions_step.hpp"
#include "trevanor/atlas/atlas_route_bad_fields.hpp"
#include "trevanor/atlas/vizu_own_schematic_view.hpp"

#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include "ostrakel/atlas/vizu_atlas_route_actions.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <cmath>

namespace trevanor::tests::atlas_route_actions_step_test {

using namespace trevanor;
using ostrakel::VizuAtlasLine;
using ostrakel::VizuAtlasRoute;
using ostrakel::testing::atlasRoute;
using ostrakel::testing::atlasSection;
namespace Routes = ostrakel::VizuAtlasRoutes;

namespace {

// Expected texts come from the same table the widgets use, so the checks follow the wording and
// the current language.
QString key(const char* name) {
    return QString::fromStdString(Routes::text(name));
}

// Entry at 5 m, then 100 m of passage to a depth of 10 m and 50 m to 20 m. The first section is a
// junction with a continuous line; the tests below look for an action of type "cookie" among those
// generated from this route.
VizuAtlasRoute withJunction() {
    auto route = atlasRoute(5.0, {atlasSection("a", 100.0, 10.0), atlasSection("b", 50.0, 20.0)});
    route.sections[0].junction = true;
    route.sections[0].branch = "left";
    route.sections[0].line = VizuAtlasLine::continuous;
    return route;
}

// Plays the part of the screen around the step: it owns the route, takes each edit and presents
// the result back, so an edit goes through the same circle of write and redraw as in use.
struct Host {
    VizuAtlasRoute route;
    int sets = 0;
    // Declared before the step, which gets a pointer to it. Members are destroyed in reverse
    // order, so the step goes first and its pointer stays good until then.
    AtlasRouteBadFields fields;
    std::unique_ptr<AtlasRouteActionsStep> step;

    explicit Host(VizuAtlasRoute r) : route(std::move(r)) {
        // The setter stores the route before presenting it; the other way round the rows would be
        // redrawn from the old one.
        step = std::make_unique<AtlasRouteActionsStep>(
            [this](VizuAtlasRoute next) {
                route = std::move(next);
                ++sets;
                step->present(route);
            },
            nullptr, &fields);
        step->present(route);
    }
    // Asks for isHidden because this step is never shown, so isVisible would be false for every
    // child. isHidden tells the state of the label itself.
    bool totalShown() const {
        return !step->findChild<QWidget*>("atlas-route-actions-total")->isHidden();
    }
    QWidget* row(int index) const {
        // Rows replaced by a redraw go on the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The flush just above may delete rows and fields returned by earlier calls, so after an
        // edit a test has to look its widgets up again and not keep the old pointers.
        return step->findChild<QWidget*>(QStringLiteral("atlas-route-act-%1").arg(index));
    }
    // Null when either the row or the field is missing, so the tests can use it to check that a
    // field is absent.
    template <class T> T* inRow(int index, const char* name) const {
        QWidget* r = row(index);
        return r ? r->findChild<T*>(name) : nullptr;
    }
    // setText does not emit textEdited, which Qt keeps for the user's own typing, so the signal is
    // emitted by hand. A failed QVERIFY2 leaves only this helper; the calling test goes on.
    void type(int index, const char* name, const QString& text) const {
        auto* e = inRow<QLineEdit>(index, name);
        QVERIFY2(e, name);
        e->setText(text);
        emit e->textEdited(text);
    }
    // Needs a stored action list. A route built without one has none until the first edit, so call
    // this only after an edit or on a route passed through syncActions.
    const ostrakel::VizuAtlasAction& action(int index) const {
        return route.actions->at(static_cast<std::size_t>(index));
    }
};

/// Whether any pixel of the image differs from its top-left corner.
bool drawnSomething(const QImage& image) {
    // The corner pixel stands for the ground, so the image must be filled beforehand and the
    // corner left free. An image painted over in one colour counts as empty.
    const QRgb ground = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != ground) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

class AtlasRouteActionsStepTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void anEmptyActionListShowsTheNoneLine() {
        // The list is first generated and then cleared, so it is present but empty. That differs
        // from an absent list, for which the step shows generated rows.
        auto route = Routes::syncActions(atlasRoute(5.0, {}));
        route.actions->clear();
        Host host(route);
        QVERIFY(host.step->findChild<QWidget*>("atlas-route-actions-draft"));
        QVERIFY(!host.step->findChild<QWidget*>("atlas-route-actions-none")->isHidden());
        QVERIFY(host.step->findChild<QWidget*>("atlas-route-actions-total")->isHidden());
        QVERIFY(!host.row(0));
        host.step->findChild<QPushButton*>("atlas-route-actions-add")->click();
        QCOMPARE(host.route.actions->size(), std::size_t{1});
        QCOMPARE(host.action(0).type, std::string("other"));
        // Section indices start at 0, so -1 ties the added action to no section.
        QCOMPARE(host.action(0).section, std::int64_t{-1});
        QCOMPARE(host.action(0).distanceM, std::optional<double>(0.0));
    }

    void rowsFollowTheGeneratedActions() {
        Host host(withJunction());
        const auto& actions = *host.step->synced().actions;
        QVERIFY(!host.route.actions); // nothing is stored until an edit
        for (std::size_t i = 0; i < actions.size(); ++i) {
            const int n = static_cast<int>(i);
            QVERIFY(host.row(n));
            const bool move = actions[i].type == "move";
            // A move has no minutes field, since its time is estimated from the route; other types
            // have one. Only a cookie has a count field as well. Comparing both sides as bool
            // catches a missing field and a surplus one alike.
            QVERIFY(bool(host.inRow<QLineEdit>(n, "atlas-route-act-min")) == !move);
            QVERIFY(bool(host.inRow<QLineEdit>(n, "atlas-route-act-count")) ==
                    (actions[i].type == "cookie"));
            QVERIFY(!host.inRow<QWidget>(n, "atlas-route-act-tools"));
        }
        // The move out of section 1 shows the estimate of the way out.
        const auto estimates = Routes::moveEstimates(host.step->synced());
        // Section 1 is the second one, as indices start at 0. Its estimate for the way out,
        // written with one decimal, has to occur in the last label of the row; the rest of that
        // text is left open.
        for (std::size_t i = 0; i < actions.size(); ++i) {
            if (actions[i].type == "move" && actions[i].section == 1 && actions[i].leg == "out") {
                const auto text =
                    host.row(static_cast<int>(i))->findChildren<QLabel*>().last()->text();
                QVERIFY2(text.contains(QString::fromStdString(
                             ostrakel::I18n::decimal(*estimates.perOut[1], ostrakel::Digits(1)))),
                         qPrintable(text));
            }
        }
        // The cookie field shows the standard count until one is typed.
        int cookie = -1;
        // The row is found by its type, so the test does not depend on where the generated list
        // puts the cookie.
        for (std::size_t i = 0; i < actions.size(); ++i) {
            if (actions[i].type == "cookie") {
                cookie = static_cast<int>(i);
                break;
            }
        }
        QVERIFY(cookie >= 0);
        QCOMPARE(host.inRow<QLineEdit>(cookie, "atlas-route-act-count")->text(),
                 QStringLiteral("2"));
        // The fraction is cut off, not rounded: "2.9" is stored as 2, where rounding would give 3.
        host.type(cookie, "atlas-route-act-count", "2.9");
        QCOMPARE(host.action(cookie).count, std::optional<std::int64_t>(2));
        // A negative count is refused and the stored 2 stays, but the field now holds a text that
        // stands for no count.
        host.type(cookie, "atlas-route-act-count", "-1");
        QCOMPARE(host.action(cookie).count, std::optional<std::int64_t>(2));
        // The refused text is no count: the total does not sum the 2 it replaced.
        QVERIFY(!host.totalShown());
        host.type(cookie, "atlas-route-act-count", "3");
        QVERIFY(host.totalShown());
    }

    void minutesFieldAcceptsZeroToSixHundred() {
        Host host(withJunction());
        struct Case {
            const char* typed;
            std::optional<double> stored;
        };
        // The cases share one host and run in order, so a refused text has to leave the value of
        // the case before it: after "600" is stored, "600.1", "-1" and "abc" all leave 600. In "
        // 12,5 " the spaces are dropped and the comma is read as a decimal point, giving 12.5.
        const Case cases[] = {{" 12,5 ", 12.5}, {"600", 600.0}, {"600.1", 600.0},
                              {"-1", 600.0},    {"abc", 600.0}, {"", std::nullopt}};
        for (const auto& c : cases) {
            host.type(0, "atlas-route-act-min", c.typed);
            QVERIFY2(host.route.actions && host.action(0).minutes == c.stored, c.typed);
        }
        // Two levels of optional can tell a field without a figure from a refused text, which one
        // level could not. For "0" both are filled: zero is a figure, not a missing one.
        QCOMPARE(AtlasRouteActionText::minutes("0"), std::optional<std::optional<double>>(0.0));
    }

    void aRefusedMinutesOrCountIsSummedAsNoFigure() {
        // Typing "4O0" stored the "4" read before the letter and the total went on counting it,
        // as it counted the 10 minutes a refused "-1" had replaced.
        struct Case {
            const char* name;
            const char* field;
            const char* type;
            std::vector<const char*> typed;
        };
        // Each list holds the whole text of the field after one more step of typing, as an edit
        // signal would report it. The first entry is valid and gets stored, so the later ones show
        // what happens to a value that has been replaced by a bad text.
        for (const Case& c :
             {Case{"letter in minutes", "atlas-route-act-min", "entry", {"4", "4O", "4O0"}},
              Case{"negative minutes", "atlas-route-act-min", "entry", {"10", "-1"}},
              Case{"minutes past the bound", "atlas-route-act-min", "entry", {"10", "600.1"}},
              Case{"letter in count", "atlas-route-act-count", "cookie", {"3", "3x"}}}) {
            Host host(withJunction());
            int at = -1;
            // Searches the synced list, because the host's own route has no actions before the
            // first edit.
            for (int i = 0; i < static_cast<int>(host.step->synced().actions->size()); ++i) {
                if (host.step->synced().actions->at(static_cast<std::size_t>(i)).type == c.type) {
                    at = i;
                    break;
                }
            }
            QVERIFY2(at >= 0, c.name);
            for (const char* typed : c.typed) {
                host.type(at, c.field, QString::fromLatin1(typed));
            }
            auto* edit = host.inRow<QLineEdit>(at, c.field);
            QCOMPARE(edit->text(), QString::fromLatin1(c.typed.back())); // kept to be mended
            // The refused text is drawn in another colour than the step's ordinary text. Only the
            // difference is checked, not the colour itself.
            QVERIFY2(edit->palette().color(QPalette::Text) !=
                         host.step->palette().color(QPalette::Text),
                     c.name);
            QVERIFY2(!host.totalShown(), c.name);
            QVERIFY2(!host.fields.empty(), c.name); // the route is not calculated meanwhile

            // The row redrawn by another edit still shows the refused text, not the old value.
            host.step->present(host.route);
            QCOMPARE(host.inRow<QLineEdit>(at, c.field)->text(),
                     QString::fromLatin1(c.typed.back()));

            // "2" is valid both as minutes and as a count, so one text mends all the cases. The
            // total, the list of bad fields and the colour have to recover together.
            host.type(at, c.field, QStringLiteral("2"));
            QVERIFY2(host.totalShown(), c.name);
            QVERIFY2(host.fields.empty(), c.name);
            QCOMPARE(host.inRow<QLineEdit>(at, c.field)->palette().color(QPalette::Text),
                     host.step->palette().color(QPalette::Text));
        }
    }

    void ownActionsAreNamedMovedAndRemoved() {
        auto route = Routes::syncActions(withJunction());
        ostrakel::VizuAtlasAction own;
        own.id = "own";
        own.type = "other";
        // Appended after the generated actions, so it takes the last row, where only a move up is
        // possible.
        route.actions->push_back(own);
        Host host(route);
        const int last = static_cast<int>(route.actions->size()) - 1;
        QCOMPARE(host.row(last)->findChildren<QLabel*>().first()->text(), key("ACT_OTHER"));
        host.type(last, "atlas-route-act-label", QString(70, QChar('n')));
        // The label is cut to 60 characters when stored: 70 go in and 60 come out. The row's title
        // then shows the cut label in place of the type's name.
        QCOMPARE(host.action(last).label, std::string(60, 'n'));
        QCOMPARE(host.row(last)->findChildren<QLabel*>().first()->text(), QString(60, QChar('n')));
        QVERIFY(!host.inRow<QToolButton>(last, "atlas-route-act-down")->isEnabled());
        QVERIFY(host.inRow<QToolButton>(last, "atlas-route-act-up")->isEnabled());
        // The id of the neighbour is noted before the move, to show that the two actions change
        // places and none is lost.
        const std::string generated = host.action(last - 1).id;
        host.inRow<QToolButton>(last, "atlas-route-act-up")->click();
        QCOMPARE(host.action(last - 1).id, std::string("own"));
        QCOMPARE(host.action(last).id, generated);
        // The own action now sits at last - 1. The list had last + 1 entries, so one removal
        // leaves exactly last; the loop after it makes sure the right one went.
        host.inRow<QToolButton>(last - 1, "atlas-route-act-remove")->click();
        QCOMPARE(host.route.actions->size(), static_cast<std::size_t>(last));
        for (const auto& a : *host.route.actions) {
            QVERIFY(a.id != "own");
        }
    }

    void totalIsHiddenWhileAnActionHasNoMinutes() {
        auto route = withJunction();
        // Without a length no minutes can be worked out for the way through section 0, and no
        // total is shown, not even a sum of the minutes that are known. The origin is set to
        // unknown along with the value so the two agree.
        route.sections[0].lengthM.reset();
        route.sections[0].lengthOrigin = ostrakel::VizuValueOrigin::unknown;
        Host host(route); // the line of section 0 has no length to count over
        QVERIFY(host.step->findChild<QWidget*>("atlas-route-actions-total")->isHidden());
    }

    void nodesZigzagWithEqualSegments() {
        // A route without sections still has one node, the entry; each section adds one more.
        QCOMPARE(VizuOwnSchematic::nodes(atlasRoute(5.0, {})).size(), std::size_t{1});
        const auto nodes = VizuOwnSchematic::nodes(
            atlasRoute(5.0, {atlasSection("a", 10.0, 1.0), atlasSection("b", 900.0, 2.0)}));
        QCOMPARE(nodes.size(), std::size_t{3});
        // Each segment is 150 long and turned by 30 degrees, so the nodes lie about 129.9 apart in
        // x: 0, 129.9, 259.8. The lengths of 10 m and 900 m make no difference, as the drawing is
        // a scheme and not to scale.
        QVERIFY(std::abs(nodes[1].x - 150 * std::cos(M_PI / 6)) < 1e-9);
        QVERIFY(nodes[1].y > 0);              // down to the right
        QVERIFY(std::abs(nodes[2].y) < 1e-9); // and up again, whatever the lengths
        QVERIFY(std::abs(nodes[2].x - 2 * 150 * std::cos(M_PI / 6)) < 1e-9);
        QCOMPARE(nodes[0].depthM, std::optional<double>(5.0));

        // The index is clamped to the frames there are: 5 of 3 frames gives the last, 2, and -2
        // gives the first, 0. With no frames it is -1, so callers must check for that before using
        // it.
        QCOMPARE(VizuOwnSchematic::playIndex(5, 0), -1);
        QCOMPARE(VizuOwnSchematic::playIndex(5, 3), 2);
        QCOMPARE(VizuOwnSchematic::playIndex(-2, 3), 0);
    }

    void titlesAndNowTexts() {
        auto route = withJunction();
        route.sections[1].toLabel = "  Sump ";
        ostrakel::VizuAtlasAction own;
        own.type = "other";
        QCOMPARE(VizuOwnSchematic::actionTitle(own), Routes::text("ACT_OTHER"));
        own.label = "Photo";
        QCOMPARE(VizuOwnSchematic::actionTitle(own), std::string("Photo"));
        QCOMPARE(VizuOwnSchematic::sectionName(route, 1), std::string("Sump"));
        // Section 0 gets no label here, so its name falls back to a number counted from 1. Section
        // 1 above has one, shown without the spaces around it.
        QCOMPARE(VizuOwnSchematic::sectionName(route, 0), Routes::text("SECTION_N", 1));
        const auto frames = Routes::playFrames(route);
        QCOMPARE(VizuOwnSchematic::nowText(route, frames.front()),
                 Routes::text("ACT_ENTRY") + " · " + Routes::text("ACT_AT_ENTRY"));
    }

    void playthroughStepsAndClamps() {
        auto route = atlasRoute(5.0, {atlasSection("a", 100.0, 10.0)}); // entry, move in, move out
        VizuOwnSchematicView view(route);
        auto* prev = view.findChild<QPushButton*>("atlas-route-play-prev");
        auto* next = view.findChild<QPushButton*>("atlas-route-play-next");
        auto* step = view.findChild<QLabel*>("atlas-route-play-step");
        QCOMPARE(view.frames().size(), std::size_t{3});
        QVERIFY(!prev->isEnabled());
        QVERIFY(next->isEnabled());
        QCOMPARE(step->text(), QString::fromStdString(Routes::text("PLAY_STEP", 1, 3)));
        next->click();
        // The second click reaches the last of the three frames; from there the view can only go
        // back.
        next->click();
        QVERIFY(!next->isEnabled());
        QVERIFY(prev->isEnabled());
        QCOMPARE(step->text(), QString::fromStdString(Routes::text("PLAY_STEP", 3, 3)));
        // The last frame is the move out, and its depth is the middle of the section: between 5 m
        // at the entry and 10 m at the end, that is 7.5 m.
        QCOMPARE(
            view.findChild<QLabel*>("atlas-route-play-depth")->text(),
            QString::fromStdString(Routes::text("PLAY_DEPTH", ostrakel::VizuFormat::metres(7.5))));

        // A shorter route shows its last frame; unknown minutes show "?".
        route.sections[0].lengthM.reset();
        route.sections[0].lengthOrigin = ostrakel::VizuValueOrigin::unknown;
        view.setRoute(route);
        // Setting a new route keeps the step that was reached, so the player does not jump back to
        // the start after an edit.
        QCOMPARE(view.play(), 2);
        QCOMPARE(view.playIndex(), 2);
        QCOMPARE(view.findChild<QLabel*>("atlas-route-play-time")->text(),
                 QString::fromStdString(Routes::text("PLAY_TIME", std::string("?"))));
        // The section still has its depth of 10 m; taking away the length alone makes the depth
        // shown during the move unknown too.
        QCOMPARE(view.findChild<QLabel*>("atlas-route-play-depth")->text(),
                 key("PLAY_DEPTH_UNKNOWN"));

        auto silent = Routes::syncActions(atlasRoute(5.0, {}));
        silent.actions->clear();
        view.setRoute(silent);
        // With an empty action list there is no frame to show, so the whole player is hidden and
        // not just its buttons.
        QVERIFY(view.findChild<QWidget*>("atlas-route-play")->isHidden());
    }

    void pointLabelsGiveUpTheNameNeverTheDepth() {
        // With many sections each label has little room; the label was cut in its middle, so a
        // point at 11 m read "Hal…1 m" and one at 10 m "Sum…0 m".
        QFont font;
        font.setPointSizeF(7);
        const QFontMetricsF metrics(font);
        struct Case {
            const char* name;
            QString point;
            QString depth;
        };
        for (const Case& c :
             {Case{"short name", QStringLiteral("Sump 1"), QStringLiteral("10 m")},
              Case{"long name", QStringLiteral("Hall of the long name 11"), QStringLiteral("11 m")},
              Case{"feet", QStringLiteral("Hall of the long name 11"), QStringLiteral("36 ft")},
              Case{"Russian", QStringLiteral("Зал с очень длинным названием"),
                   QStringLiteral("11 м")},
              Case{"unknown depth", QStringLiteral("Hall of the long name"),
                   QStringLiteral("?")}}) {
            const QString tail = " · " + c.depth;
            // With 1000 px even the longest case fits, so name and depth come out whole.
            QCOMPARE(VizuOwnSchematic::pointLabel(c.point, c.depth, metrics, 1000), c.point + tail);
            // The room shrinks until, at 5 px, not even the depth fits. The label must then still
            // hold the full depth: a cut number could be read as another depth.
            for (const double room : {120.0, 60.0, 40.0, 5.0}) {
                const QString label = VizuOwnSchematic::pointLabel(c.point, c.depth, metrics, room);
                const QString where =
                    QStringLiteral("%1 in %2 px: %3").arg(c.name).arg(room).arg(label);
                QVERIFY2(label == c.depth || label.endsWith(tail), qPrintable(where));
                // The width is checked only where the separator and the depth fit by themselves;
                // below that the label may run over. The half pixel allows for fractions in the
                // font metrics.
                if (metrics.horizontalAdvance(tail) < room) {
                    QVERIFY2(metrics.horizontalAdvance(label) <= room + 0.5, qPrintable(where));
                }
            }
        }
    }

    void drawingsLeaveThePlanEmptyWithoutSections() {
        const QPalette palette;
        QImage plan(300, 150, QImage::Format_ARGB32);
        plan.fill(Qt::white);
        {
            // The painter lives in a block of its own, so it has finished with the image before
            // the pixels are read.
            QPainter p(&plan);
            // No frames go with the index -1, the value playIndex gives for an empty list.
            VizuOwnSchematic::drawPlan(p, 300, 150, atlasRoute(5.0, {}), {}, -1, palette);
        }
        QVERIFY(!drawnSomething(plan));
        QImage profile(300, 120, QImage::Format_ARGB32);
        profile.fill(Qt::white);
        {
            QPainter p(&profile);
            VizuOwnSchematic::drawProfile(p, 300, 120, atlasRoute(5.0, {}), palette);
        }
        QVERIFY(drawnSomething(profile)); // the entry point and the baseline
        plan.fill(Qt::white);
        {
            QPainter p(&plan);
            const auto route = withJunction();
            // The same size of image, now with sections and the first frame, has to change. This
            // shows that the blank result above comes from the route and not from drawPlan drawing
            // nothing at all.
            VizuOwnSchematic::drawPlan(p, 300, 150, route, Routes::playFrames(route), 0, palette);
        }
        QVERIFY(drawnSomething(plan));
    }
};

TREVANOR_QT_MAIN(AtlasRouteActionsStepTest)
} // namespace trevanor::tests::atlas_route_actions_step_test
#include "atlas_route_actions_step_test.moc"
