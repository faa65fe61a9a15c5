// The cave route step stands still while the diver works on it: the questions that open and
// close once the route can be calculated move nothing the diver is using.
#include "tests/trevanor/app/screen_families.hpp"
#include "tests/trevanor/cave/board/board_fixture.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/stay_still_check.hpp"
#include "trevanor/tech/tech_planner_view.hpp"
#include "trevanor/tech/vizu_wizard_host.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdlib>
#include <utility>
#include <vector>

namespace trevanor::tests::vizu_route_still_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::VizuSteps::Step;

namespace {

// Three rounds, because laying out one widget can post a layout request to its parent, and a
// single pass could leave the outer ones at their old size. It does not wait for work still
// running: the tests wait for the session or for a named widget first, then call this just before
// they read positions.
void settleLayouts() {
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

/// The technical planner's cave wizard on the route step, its entry's depth not known.
struct Planner {
    // The order of these three members matters. The session is built on the folders and the window
    // on the session's store, so they are declared in that order, and C++ destroys them in
    // reverse: the window goes first, while the store it refers to still exists.
    Folders folders;
    Session session{folders};
    MainWindow window{{.store = *session.store, .env = {}, .isolated = true}};

    /// `entryKnown` false leaves the entry's depth to be typed.
    bool open(QSize size, bool entryKnown = false) {
        // The sample is copied and given an id of its own, so planners opened one after another in
        // a test do not work on the same plan id.
        auto plan = boardSample().input;
        plan.id = ostrakel::Uuid::random();
        // Point 0 is the entry. Only its `depthKnown` flag is cleared, which is enough for the
        // step to open on the list that asks for the depth. `update` hands back the changed plan,
        // so its result has to be assigned.
        if (!entryKnown) {
            plan = ostrakel::VizuEdit::update(
                plan, [](ostrakel::VizuPlan& p) { p.points[0].depthKnown = false; });
        }
        // The plan goes in, and the session settles, before the window is shown, so the wizard
        // first appears with this plan. A session that does not settle ends `open` with false, and
        // the caller's check then names the case.
        session->setTech(plan);
        if (!session.settled()) {
            return false;
        }
        window.resize(size);
        window.show();
        window.activateWindow();
        // Being exposed is not enough here: Qt gives keyboard focus to a widget only in the active
        // window, and several tests ask where the focus is after a change.
        if (!QTest::qWaitForWindowExposed(&window) || !QTest::qWaitForWindowActive(&window)) {
            return false;
        }
        window.navigate([](Navigation& nav) { nav.setSection(AppSection::ocTech); });
        // The wizard may not exist until the section has been opened, so the condition tests for
        // null on each try. `setStep` below relies on this wait, as it uses `host()` without a
        // check.
        if (!QTest::qWaitFor([&] { return host() != nullptr && host()->isVisible(); },
                             workBoundMs)) {
            return false;
        }
        host()->setStep(Step::path);
        return session.settled();
    }
    VizuWizardHost* host() const {
        // Looked up at each call instead of being kept, so a call made before the planner view
        // exists gives null and not a stale pointer.
        auto* view = window.findChild<TechPlannerView*>();
        return view != nullptr ? view->wizardHost() : nullptr;
    }
    /// The shown one of that name: a step keeps the views it is not showing.
    template <class T = QWidget> T* shown(const QString& name) const {
        // `findChild` would stop at the first widget of that name, even a hidden one. This goes on
        // until one is visible, which in Qt also means that its parents are shown. If several are
        // visible, the first one found is returned, so a caller that needs a certain one must
        // choose for itself, as `settingTheMissingDepthMovesNoRow` does.
        for (T* widget : window.findChildren<T*>(name)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }
    /// Types `text` in the entry's depth field and clicks its button, or presses Return in the
    /// field, as the diver does.
    bool setEntryDepth(const QString& text, bool byKey = false) {
        // The field is looked for once, without waiting, so callers first wait for the list that
        // holds it. False means that nothing was submitted.
        auto* field = shown<QLineEdit>(QStringLiteral("vizu.pt.depth.0.field"));
        if (field == nullptr) {
            return false;
        }
        // Focus given for a mouse reason leaves the text unselected, where Tab would select it
        // all. The typed keys therefore add to what the field holds: "3" gives "3" only in an
        // empty field.
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, text);
        // Looked up after the typing, since the text decides whether the depth can be applied. The
        // button must be enabled for Return as well, so both ways in start from the same state.
        auto* apply = shown<QAbstractButton>(QStringLiteral("vizu.pt.depth.0.apply"));
        if (apply == nullptr || !apply->isEnabled()) {
            return false;
        }
        // The scrolling is done for Return too, so that the page stands at the same place
        // whichever way the depth is set. Without a shown page it is left out and the input is
        // still sent.
        auto* scroll = shown<QScrollArea>(QStringLiteral("vizu.pageScroll"));
        if (scroll != nullptr) {
            scroll->ensureWidgetVisible(apply);
        }
        settleLayouts();
        if (byKey) {
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            QTest::mouseClick(apply, Qt::LeftButton);
        }
        // True says only that the click or key was sent. The plan and the step change later, so
        // callers wait for what they expect to see.
        return true;
    }
    /// Shows the route's points as a list rather than on the map.
    bool showList() {
        if (!QTest::qWaitFor([&] { return shown(QStringLiteral("vizu.listToggle")) != nullptr; },
                             workBoundMs)) {
            return false;
        }
        QTest::mouseClick(shown<QAbstractButton>(QStringLiteral("vizu.listToggle")),
                          Qt::LeftButton);
        // The first add button stands for the whole list being up. Once this returns true, callers
        // fetch that button and use it without a null check.
        return QTest::qWaitFor([&] { return shown(QStringLiteral("vizu.pt.add.0")) != nullptr; },
                               workBoundMs);
    }
    /// The focused control and its parents, for a failure to name.
    QString focusTrail() const {
        // Runs from the focused control outwards, as in "a(QLineEdit) < b(QWidget, hidden)". A
        // window remembers its focus widget even while that is hidden, so the mark tells a focus
        // lost to a hidden view from one that went to another control.
        QStringList trail;
        for (QWidget* at = window.focusWidget(); at != nullptr; at = at->parentWidget()) {
            trail << QStringLiteral("%1(%2%3)")
                         .arg(at->objectName(), QLatin1String(at->metaObject()->className()),
                              at->isVisible() ? QString() : QStringLiteral(", hidden"));
        }
        return trail.isEmpty() ? QStringLiteral("nothing") : trail.join(QStringLiteral(" < "));
    }
    // Empty when nothing has the focus, when the focused control is hidden and when it has no
    // name. A wait for a given name thus goes on until a visible control of that name has the
    // focus.
    QString focused() const {
        QWidget* focus = window.focusWidget();
        return focus != nullptr && focus->isVisible() ? focus->objectName() : QString();
    }
};

// Screen coordinates, so a shift caused by scrolling counts just as much as one caused by the
// layout. Places are comparable only while the window itself stays where it is.
QPoint placeOf(const QWidget* widget) {
    return widget->mapToGlobal(QPoint(0, 0));
}

/// Where each shown control of `root` stands on screen.
std::vector<std::pair<QPointer<QWidget>, QPoint>> placesOf(QWidget* root) {
    // `QPointer` turns null when its widget is deleted, so a list taken before a change can still
    // be walked after the step has rebuilt its views.
    std::vector<std::pair<QPointer<QWidget>, QPoint>> out;
    for (auto* widget : root->findChildren<QWidget*>()) {
        // All the bits of `Qt::TabFocus` must be set: `StrongFocus` and `WheelFocus` contain them
        // and pass, while `ClickFocus` and `NoFocus` do not. Labels and plain containers, which
        // normally take no focus, are left out this way.
        if (widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            out.emplace_back(widget, widget->mapToGlobal(QPoint(0, 0)));
        }
    }
    return out;
}

/// The controls still shown that stand elsewhere than in `before`.
QStringList moved(const std::vector<std::pair<QPointer<QWidget>, QPoint>>& before) {
    QStringList out;
    for (const auto& [widget, place] : before) {
        // A control that was deleted or hidden is passed over, so a question that closes is not
        // reported as a move. Controls that appeared later are not in `before` and are not looked
        // at either.
        if (widget && widget->isVisible() && widget->mapToGlobal(QPoint(0, 0)) != place) {
            out << QStringLiteral("%1 from %2,%3 to %4,%5")
                       .arg(widget->objectName())
                       .arg(place.x())
                       .arg(place.y())
                       .arg(widget->mapToGlobal(QPoint(0, 0)).x())
                       .arg(widget->mapToGlobal(QPoint(0, 0)).y());
        }
    }
    return out;
}

/// Where each shown, named control of `root` stands on screen, by name.
std::vector<std::pair<QString, QPoint>> namedPlaces(QWidget* root) {
    // Names are kept instead of pointers, because the list measured here is swapped for another
    // one and its controls must be found again by name. Unnamed controls could not be, so they are
    // skipped. A name used twice gives two entries, each with its own place.
    std::vector<std::pair<QString, QPoint>> out;
    for (auto* widget : root->findChildren<QWidget*>()) {
        if (widget->isVisible() && !widget->objectName().isEmpty() &&
            (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            out.emplace_back(widget->objectName(), widget->mapToGlobal(QPoint(0, 0)));
        }
    }
    return out;
}

} // namespace

// Each case builds a new `Planner`, so no plan, scroll position or focus carries over to the next.
// The checks keep one order: wait for the widget that marks the new state, let the session settle,
// run `settleLayouts`, and only then compare places. Measuring sooner could catch the page halfway
// through a change. As the class has `Q_OBJECT` in a .cpp file, the .moc include at the end is
// required.
class VizuRouteStillTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function, so the tests that loop over sizes alone run in
    // English.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void theQuestionsAboutTheWaterComeBelowTheRoute() {
        struct Case {
            const char* language;
            QSize size;
        };
        const Case cases[] = {{"en", {1200, 760}}, {"ru", {1200, 760}}, {"en", {1600, 1000}}};
        for (const Case& c : cases) {
            const ostrakel::tests::ScopedLanguage language(c.language);
            const QString where = QStringLiteral("%1 %2x%3")
                                      .arg(QLatin1String(c.language))
                                      .arg(c.size.width())
                                      .arg(c.size.height());
            // Declared after `language`, so the window is built with the case's language set and
            // is destroyed before that scope ends.
            Planner planner;
            QVERIFY2(planner.open(c.size), qPrintable(where));
            QTRY_VERIFY2(planner.shown(QStringLiteral("vizu.path.repair.list")), qPrintable(where));
            QVERIFY2(planner.setEntryDepth(QStringLiteral("3")), qPrintable(where));
            // The route is worked out after the depth is set, so this wait is given `workBoundMs`
            // instead of the default limit of `QTRY_VERIFY2`.
            QTRY_VERIFY2_WITH_TIMEOUT(planner.shown(QStringLiteral("vizu.pathBody")),
                                      qPrintable(where), workBoundMs);
            QVERIFY(planner.session.settled());
            settleLayouts();
            // The questions about the water come under the route, not between it and the
            // controls the diver was using.
            auto* asks = planner.shown(QStringLiteral("vizu.asks.scroll"));
            QVERIFY2(asks, qPrintable(where));
            auto* body = planner.shown(QStringLiteral("vizu.pathBody"));
            // The point at the body's full height is the first row below it. With a body at y 200
            // that is 300 high, the questions must start at 500 or lower; touching is allowed,
            // overlapping is not.
            QVERIFY2(asks->mapToGlobal(QPoint(0, 0)).y() >=
                         body->mapToGlobal(QPoint(0, body->height())).y(),
                     qPrintable(where));
        }
    }

    void confirmingTheAssumedValuesMovesNothing() {
        for (const QSize size : {QSize(1200, 760), QSize(1600, 1000)}) {
            const QString where = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            Planner planner;
            QVERIFY2(planner.open(size), qPrintable(where));
            QTRY_VERIFY2(planner.shown(QStringLiteral("vizu.path.repair.list")), qPrintable(where));
            QVERIFY2(planner.setEntryDepth(QStringLiteral("3")), qPrintable(where));
            QTRY_VERIFY2_WITH_TIMEOUT(
                planner.shown<QAbstractButton>(QStringLiteral("vizu.proposed.accept")),
                qPrintable(where), workBoundMs);
            QVERIFY(planner.session.settled());
            auto* accept = planner.shown<QAbstractButton>(QStringLiteral("vizu.proposed.accept"));
            // The diver scrolls down to the button, to the page's end at most.
            auto* scroll = planner.shown<QScrollArea>(QStringLiteral("vizu.pageScroll"));
            QVERIFY2(scroll, qPrintable(where));
            scroll->ensureWidgetVisible(accept, 0, 0);
            // The page's end is the most sensitive place for this check. If the page lost height
            // when the question closes, the scroll bar's range would shrink, its value would be
            // pulled back and everything on the page would shift.
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            settleLayouts();
            // Taken after the scrolling has settled and just before the click, so the test's own
            // scrolling is not counted as a move. Only controls inside the page are recorded.
            const auto before = placesOf(scroll->widget());
            QTest::mouseClick(accept, Qt::LeftButton);
            // Looked up by name again instead of through `accept`, which may point to a deleted
            // widget by now.
            QTRY_VERIFY2_WITH_TIMEOUT(!planner.shown(QStringLiteral("vizu.proposed.accept")),
                                      qPrintable(where), workBoundMs);
            QVERIFY(planner.session.settled());
            settleLayouts();
            const QStringList found = moved(before);
            QVERIFY2(found.isEmpty(), qPrintable(where + QStringLiteral(": ") + found.join('\n')));
        }
    }

    /// A point added after the entry has no depth yet, so the route cannot be calculated and
    /// the step shows the list that asks for it: the button pressed stays under the pointer
    /// and keeps the focus, and the entry's depth shows what the plan holds.
    void addingAPointKeepsTheButtonUnderThePointer() {
        for (const QSize size : {QSize(1200, 760), QSize(1600, 1000)}) {
            const QString where = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            Planner planner;
            // The entry's depth is known here, so the step opens on the board, where `showList`
            // finds its toggle.
            QVERIFY2(planner.open(size, true), qPrintable(where));
            QVERIFY2(planner.showList(), qPrintable(where));
            auto* add = planner.shown<QAbstractButton>(QStringLiteral("vizu.pt.add.0"));
            auto* scroll = planner.shown<QScrollArea>(QStringLiteral("vizu.pageScroll"));
            QVERIFY2(scroll, qPrintable(where));
            // A margin of half the viewport asks for the button in the middle of the page: at 600
            // px high, for 300 px above and below it. The page can then move either way, as far as
            // its range allows, to make up for rows that change above the button.
            scroll->ensureWidgetVisible(add, 0, scroll->viewport()->height() / 2);
            settleLayouts();
            const QPoint before = placeOf(add);
            const QPoint inside = add->rect().center();
            QTest::mouseMove(add, inside);
            QTest::mouseClick(add, Qt::LeftButton, {}, inside);
            QTRY_VERIFY2_WITH_TIMEOUT(planner.shown(QStringLiteral("vizu.path.repair.list")),
                                      qPrintable(where), workBoundMs);
            QVERIFY(planner.session.settled());
            settleLayouts();
            // Compared by name, because the list now shown may hold a new button in place of the
            // one pressed. The wait allows for a focus that is handed over after the layout has
            // settled.
            const bool kept = QTest::qWaitFor(
                [&] { return planner.focused() == QStringLiteral("vizu.pt.add.0"); }, workBoundMs);
            QVERIFY2(kept,
                     qPrintable(where + QStringLiteral(": focus on ") + planner.focusTrail()));
            // `add` may no longer exist, so the place is read from the control that has the focus
            // now; the check above has made sure that there is one.
            QCOMPARE(placeOf(planner.window.focusWidget()), before);

            // The added point's depth typed, the board is back with the entry's depth as the
            // plan holds it, not as the field was left when the step last showed the board.
            const QString depth = QStringLiteral("vizu.pt.depth.1.field");
            auto* typed = planner.shown<QLineEdit>(depth);
            QVERIFY2(typed, qPrintable(where));
            typed->setFocus(Qt::MouseFocusReason);
            QTest::keyClicks(typed, QStringLiteral("5"));
            QTest::keyClick(typed, Qt::Key_Return);
            QTRY_VERIFY2_WITH_TIMEOUT(planner.shown(QStringLiteral("vizu.pathBody")),
                                      qPrintable(where), workBoundMs);
            QVERIFY(planner.session.settled());
            auto* entry = planner.shown<QLineEdit>(QStringLiteral("vizu.pt.depth.0.field"));
            QVERIFY2(entry, qPrintable(where));
            QVERIFY2(!entry->text().isEmpty(), qPrintable(where));
        }
    }

    /// The depth that mends the route swaps the list that asked for it for the board's list:
    /// every row the diver can reach stands where it stood, in either language.
    void settingTheMissingDepthMovesNoRow() {
        struct Case {
            const char* language;
            QSize size;
        };
        const Case cases[] = {{"en", {1200, 760}}, {"ru", {1200, 760}}, {"en", {1600, 1000}}};
        for (const Case& c : cases) {
            const ostrakel::tests::ScopedLanguage language(c.language);
            const QString where = QStringLiteral("%1 %2x%3")
                                      .arg(QLatin1String(c.language))
                                      .arg(c.size.width())
                                      .arg(c.size.height());
            Planner planner;
            QVERIFY2(planner.open(c.size, true), qPrintable(where));
            QVERIFY2(planner.showList(), qPrintable(where));
            // The point added after point 0 becomes point 1, which is why the field looked for
            // below is "vizu.pt.depth.1.field".
            QTest::mouseClick(planner.shown<QAbstractButton>(QStringLiteral("vizu.pt.add.0")),
                              Qt::LeftButton);
            QTRY_VERIFY2_WITH_TIMEOUT(planner.shown(QStringLiteral("vizu.path.repair.list")),
                                      qPrintable(where), workBoundMs);
            QVERIFY(planner.session.settled());
            settleLayouts();
            auto* typed = planner.shown<QLineEdit>(QStringLiteral("vizu.pt.depth.1.field"));
            QVERIFY2(typed, qPrintable(where));
            auto* scroll = planner.shown<QScrollArea>(QStringLiteral("vizu.pageScroll"));
            QVERIFY2(scroll, qPrintable(where));
            // The two scroll values serve only the failure message. They help to tell rows that
            // moved because the page scrolled from rows that the layout moved.
            const int scrolled = scroll->verticalScrollBar()->value();
            auto* list = planner.shown(QStringLiteral("vizu.path.repair.list"));
            // Read before the depth is typed, since Return replaces this list and `list` must not
            // be used after that.
            const auto before = namedPlaces(list);
            const QPoint field = placeOf(typed);
            typed->setFocus(Qt::MouseFocusReason);
            QTest::keyClicks(typed, QStringLiteral("5"));
            QTest::keyClick(typed, Qt::Key_Return);
            QTRY_VERIFY2_WITH_TIMEOUT(planner.shown(QStringLiteral("vizu.pathBody")),
                                      qPrintable(where), workBoundMs);
            QVERIFY(planner.session.settled());
            settleLayouts();
            const int scrolledAfter = scroll->verticalScrollBar()->value();
            QStringList found;
            for (const auto& [name, place] : before) {
                // Of the shown controls of that name (a point's stage rows share theirs), the
                // one nearest to where it stood.
                QWidget* now = nullptr;
                for (QWidget* each : planner.window.findChildren<QWidget*>(name)) {
                    // The first visible match is taken as it is, and a later one replaces it only
                    // when strictly nearer. For a row that stood at 100,300, with candidates at
                    // 100,340 and 100,300, the distances are 40 and 0, so the second wins and no
                    // move is reported.
                    if (each->isVisible() &&
                        (now == nullptr || (placeOf(each) - place).manhattanLength() <
                                               (placeOf(now) - place).manhattanLength())) {
                        now = each;
                    }
                }
                // A name with no visible match is skipped: the board's list need not show every
                // control that the other list had.
                if (now != nullptr && placeOf(now) != place) {
                    found << QStringLiteral("%1 from %2,%3 to %4,%5")
                                 .arg(name)
                                 .arg(place.x())
                                 .arg(place.y())
                                 .arg(placeOf(now).x())
                                 .arg(placeOf(now).y());
                }
            }
            QVERIFY2(found.isEmpty(),
                     qPrintable(
                         where +
                         QStringLiteral(": scrolled %1 to %2: ").arg(scrolled).arg(scrolledAfter) +
                         found.join('\n')));
            // The loop above lets a vanished control pass, so the field that was typed in is
            // checked by itself: it must still be shown, and at the same place.
            auto* kept = planner.shown(QStringLiteral("vizu.pt.depth.1.field"));
            QVERIFY2(kept, qPrintable(where));
            QCOMPARE(placeOf(kept), field);
        }
    }

    /// The entry's depth set from the list that asks for it, by the button or by Return: the
    /// route shows its list still (the view the diver was on), with the depth field under the
    /// pointer and the focus in it.
    void settingTheEntrysDepthKeepsTheList() {
        struct Case {
            const char* language;
            QSize size;
            bool byKey;
        };
        const Case cases[] = {{"en", {1200, 760}, false},
                              {"en", {1200, 760}, true},
                              {"ru", {1200, 760}, false},
                              {"en", {1600, 1000}, false}};
        for (const Case& c : cases) {
            const ostrakel::tests::ScopedLanguage language(c.language);
            const QString where = QStringLiteral("%1 %2x%3%4")
                                      .arg(QLatin1String(c.language))
                                      .arg(c.size.width())
                                      .arg(c.size.height())
                                      .arg(c.byKey ? QStringLiteral(" Return") : QString());
            Planner planner;
            QVERIFY2(planner.open(c.size), qPrintable(where));
            QTRY_VERIFY2(planner.shown(QStringLiteral("vizu.path.repair.list")), qPrintable(where));
            auto* field = planner.shown<QLineEdit>(QStringLiteral("vizu.pt.depth.0.field"));
            QVERIFY2(field, qPrintable(where));
            // The last argument finds the field by name afresh, as `field` belongs to the list
            // that is about to be swapped. A `QVERIFY` inside a lambda returns from that lambda
            // only; the failure is still recorded, but the test runs on to the checks below.
            const bool still = staysStill(
                field, [&] { QVERIFY(planner.setEntryDepth(QStringLiteral("3"), c.byKey)); },
                [&] {
                    // Both are needed: the body shows that the route can be drawn again, and the
                    // settled session that no change is still on its way.
                    return planner.shown(QStringLiteral("vizu.pathBody")) != nullptr &&
                           planner.session.settled();
                },
                where,
                [&] { return planner.shown<QWidget>(QStringLiteral("vizu.pt.depth.0.field")); });
            QVERIFY2(still, qPrintable(where));
            QVERIFY2(planner.shown(QStringLiteral("vizu.pointList")), qPrintable(where));
            // The list being shown does not by itself rule out the map, so its absence is checked
            // as well.
            QVERIFY2(!planner.shown(QStringLiteral("vizu.path.map")), qPrintable(where));
            const bool kept = QTest::qWaitFor(
                [&] { return planner.focused() == QStringLiteral("vizu.pt.depth.0.field"); },
                workBoundMs);
            QVERIFY2(kept,
                     qPrintable(where + QStringLiteral(": focus on ") + planner.focusTrail()));
            auto* depth = planner.shown<QLineEdit>(QStringLiteral("vizu.pt.depth.0.field"));
            // The text is compared exactly, so a field that came back empty, or with the depth
            // written in another form such as "3.0", fails here.
            QVERIFY2(depth && depth->text() == QStringLiteral("3"), qPrintable(where));
        }
    }
};

TREVANOR_QT_MAIN(trevanor::tests::vizu_route_still_test::VizuRouteStillTest)

} // namespace trevanor::tests::vizu_route_still_test

#include "vizu_route_still_test.moc"
