// The notice bar stands in one place on every page: inside the window, clear of scroll bars and
// of the sheets and editors open over the page, with the same edges everywhere, and hovering it
// moves nothing.
#include "tests/trevanor/app/screen_families.hpp"
#include "tests/trevanor/guided/summary_fixture.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
#include "trevanor/planner/results/notes_view.hpp"
#include "trevanor/planner/results/slate_view.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_log_draft.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/tech/tech_results.hpp"
#include "trevanor/trips/trip_detail.hpp"
#include "trevanor/trips/trips_page.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"

#include "tests/support/scoped_globals.hpp"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace trevanor::tests::notice_placement_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// Handling one batch of events can post the next: a layout request resizes a widget, and that
// resize may ask for another layout. Three passes let such chains run without waiting for a fixed
// time.
void settleLayouts() {
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The rectangle covers the widget without any window frame, in global coordinates, so widgets with
// different parents or in different windows can be compared directly.
QRect onScreen(const QWidget* widget) {
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

/// What the bar's place is measured against: its edges inside the area it lies over.
struct Edges {
    int left = 0;
    int right = 0;
    bool operator==(const Edges&) const = default;
};

/// The page as the diver reaches it, with what is open over it.
struct Page {
    const char* name;
    /// Opens the page in the window; false when it could not.
    std::function<bool(MainWindow&, Session&)> open;
};

// The section change goes through navigate(), and the wait ends as soon as the window has a
// visible current page. On false the time limit has passed and the caller gives up on the page.
bool openSection(MainWindow& window, AppSection section) {
    window.navigate([section](Navigation& nav) { nav.setSection(section); });
    return QTest::qWaitFor(
        [&] { return window.currentPage() != nullptr && window.currentPage()->isVisible(); },
        workBoundMs);
}

// The id "t" is what the flight editor's row later passes to select().
void addTrip(Session& session) {
    ostrakel::Trip trip;
    trip.id = "t";
    trip.name = "Red Sea";
    trip.startDate = "2030-05-01";
    trip.endDate = "2030-05-09";
    session->trips().tripBook().upsert(trip);
}

// The wait's own result is dropped because the pointer already carries it: null means no dialog
// became visible in time. If several are visible, the last one found is returned. The window's
// object tree keeps ownership.
QDialog* openSheet(MainWindow& window) {
    QDialog* sheet = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (auto* dialog : window.findChildren<QDialog*>()) {
                if (dialog->isVisible()) {
                    sheet = dialog;
                }
            }
            return sheet != nullptr;
        },
        workBoundMs);
    return sheet;
}

// Both page tests walk this list, each with a new session and window for every row, so a row must
// set up the data it needs. The first row also matters for its position: its edges become the
// reference for the rows after it.
std::vector<Page> pages() {
    return {
        {"log", [](MainWindow& window, Session&) { return openSection(window, AppSection::log); }},
        {"guided result with its scroll bar",
         [](MainWindow& window, Session& session) {
             if (!computed(*session.store, ostrakel::ProvMode::ocTech, 45, 30)) {
                 return false;
             }
             // The save names only the mode and the title, so the result has to be computed first.
             // The plans section is opened after that, with the plan there to be listed as row 0.
             session->guided().duzedurid().savePlan(ostrakel::ProvMode::ocTech, "Reef");
             if (!openSection(window, AppSection::plans)) {
                 return false;
             }
             QAbstractButton* open = nullptr;
             if (!QTest::qWaitFor(
                     [&] {
                         // The assignment is intended: a null pointer keeps the wait going, and
                         // the first button found is kept for the click below.
                         return (open = window.findChild<QAbstractButton*>("plans.row.0.open"));
                     },
                     workBoundMs)) {
                 return false;
             }
             open->click();
             // The click alone does not prove the result is up. The row counts as open once the
             // scroll area is visible, since the bar's place is measured against the scroll bars.
             return QTest::qWaitFor(
                 [&] {
                     auto* tree = window.findChild<QAbstractScrollArea*>("plan.treeScroll");
                     return tree && tree->isVisible();
                 },
                 workBoundMs);
         }},
        {"trips: new trip editor",
         [](MainWindow& window, Session&) {
             if (!openSection(window, AppSection::trips)) {
                 return false;
             }
             auto* add = window.findChild<QAbstractButton*>("trip-new");
             if (!add) {
                 return false;
             }
             add->click();
             return openSheet(window) != nullptr;
         }},
        {"trips: add flight editor",
         [](MainWindow& window, Session& session) {
             // Stored before the section opens, so the trip is in the book when it is selected.
             addTrip(session);
             if (!openSection(window, AppSection::trips)) {
                 return false;
             }
             auto* trips = window.currentPage()->findChild<TripsPage*>();
             if (!trips) {
                 // findChild() searches descendants and does not consider the page itself, so the
                 // page is tried separately.
                 trips = qobject_cast<TripsPage*>(window.currentPage());
             }
             if (!trips) {
                 return false;
             }
             trips->select("t");
             // addItem() is called on the detail view, so that view must exist and be visible
             // first.
             if (!QTest::qWaitFor([&] { return trips->detail() && trips->detail()->isVisible(); },
                                  workBoundMs)) {
                 return false;
             }
             trips->detail()->addItem(TripDetailView::Item::flight);
             return openSheet(window) != nullptr;
         }},
        {"log: new dive editor",
         [](MainWindow& window, Session& session) {
             if (!openSection(window, AppSection::log)) {
                 return false;
             }
             // No button is pressed here: setting a draft in the store is what should bring up the
             // editor, and openSheet() confirms that it did.
             session->logDrafts().setLogDraft(LogDraft{});
             return openSheet(window) != nullptr;
         }},
        {"settings",
         [](MainWindow& window, Session&) { return openSection(window, AppSection::settings); }},
        {"tools",
         [](MainWindow& window, Session&) { return openSection(window, AppSection::tools); }},
    };
}

/// Where the bar fails its place on the page shown, or nothing.
QStringList misplaced(MainWindow& window, QWidget* bar) {
    // Faults are collected instead of stopping at the first, so one run tells everything wrong
    // with a page. Positions are read anew on each call, which lets placed() poll this function.
    // The bar must have a parent widget.
    QStringList faults;
    const QRect barRect = onScreen(bar);
    // Inside the window and inside the area it lies over: nothing of it cut away.
    if (!onScreen(&window).contains(barRect)) {
        faults << QStringLiteral("outside the window");
    }
    // The position is relative to the parent, whose rect starts at 0,0. In a parent 1200 wide, a
    // bar at x 20 may be 1180 wide, ending on pixel 1199; at 1181 it is reported.
    if (!bar->parentWidget()->rect().contains(QRect(bar->pos(), bar->size()))) {
        faults << QStringLiteral("outside its area");
    }
    // A layout short of room can squeeze the bar while its rectangle still lies inside the window,
    // so height is checked separately.
    if (bar->height() < bar->minimumSizeHint().height()) {
        faults << QStringLiteral("shorter than its text");
    }
    // No scroll bar of the window's under it.
    for (auto* scroll : window.findChildren<QScrollBar*>()) {
        // findChildren() also descends into dialogs parented to the window; comparing window()
        // leaves out their scroll bars.
        if (scroll->window() == &window && scroll->isVisible() &&
            onScreen(scroll).intersects(barRect)) {
            // In a Qt scroll area the scroll bar sits in a small container widget, so the area
            // that has the useful object name is two parents up.
            faults << QStringLiteral("over the scroll bar of ") +
                          scroll->parentWidget()->parentWidget()->objectName();
        }
    }
    // No sheet or editor of the window's over it.
    for (auto* top : QApplication::topLevelWidgets()) {
        // The list holds the top-level widgets of the whole application. What remains after this
        // test is visible and has a parent inside this window, such as a sheet or an editor.
        if (top == &window || !top->isVisible() || top->parentWidget() == nullptr ||
            top->parentWidget()->window() != &window) {
            continue;
        }
        // frameGeometry() includes the title bar and borders, so a sheet whose frame alone touches
        // the bar is reported too.
        if (top->frameGeometry().intersects(barRect)) {
            faults << QStringLiteral("under the sheet ") + top->objectName();
        }
    }
    // What a click at the OK's middle lands on is the OK.
    auto* ok = bar->findChild<QWidget*>("alert.bar.ok");
    if (ok == nullptr || !ok->isVisible()) {
        faults << QStringLiteral("no OK");
    } else {
        // childAt() expects window coordinates, hence mapTo(). It finds child widgets of this
        // window and not separate top-level ones, so it complements the sheet check above.
        const QPoint middle = ok->mapTo(&window, ok->rect().center());
        QWidget* under = window.childAt(middle);
        if (under != ok) {
            faults << QStringLiteral("its OK is covered by ") +
                          (under ? under->objectName() : QStringLiteral("nothing"));
        }
    }
    return faults;
}

/// Waits for the queued placing to have run; false when the bar stays misplaced.
bool placed(MainWindow& window, QWidget* bar) {
    // An empty list means well placed. After a timeout the caller runs misplaced() again to get
    // the wording of the faults.
    return QTest::qWaitFor([&] { return misplaced(window, bar).isEmpty(); }, workBoundMs);
}

// Rejects the visible dialogs, then waits until no modal widget is active, so that what follows
// acts on the page again. With no sheet open it returns without changing anything.
void closeSheets(MainWindow& window) {
    for (auto* dialog : window.findChildren<QDialog*>()) {
        if (dialog->isVisible()) {
            dialog->reject();
        }
    }
    (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, workBoundMs);
}

/// Where every widget of `page` stands on screen, by its place in the tree.
std::vector<QRect> standing(QWidget* page) {
    // A hidden widget still adds an entry, a null rectangle. That keeps the positions in the list
    // aligned, and two lists differ when a widget moves, appears, disappears, or is added or
    // removed.
    std::vector<QRect> out;
    for (auto* widget : page->findChildren<QWidget*>()) {
        out.push_back(widget->isVisible() ? onScreen(widget) : QRect());
    }
    return out;
}

} // namespace

class NoticePlacementTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void theBarHasOnePlaceOnEveryPage() {
        const struct {
            const char* language;
            QSize size;
        } windows[] = {{"en", {1600, 1000}}, {"ru", {1200, 760}}};
        QStringList faults;
        for (const auto& w : windows) {
            ostrakel::tests::ScopedLanguage scoped(w.language);
            ostrakel::I18n::setLanguage(w.language);
            // Reset for each language and size, so edges are compared within one window size and
            // not between 1600 and 1200 wide windows.
            std::optional<Edges> first;
            QString firstName;
            for (const auto& page : pages()) {
                const QString what = QStringLiteral("%1 at %2x%3, %4")
                                         .arg(QLatin1String(w.language))
                                         .arg(w.size.width())
                                         .arg(w.size.height())
                                         .arg(QLatin1String(page.name));
                // The window refers to the session's store, so it is declared last and destroyed
                // first.
                Folders folders;
                Session session(folders);
                MainWindow window({.store = *session.store, .env = {}, .isolated = true});
                window.resize(w.size);
                window.show();
                QVERIFY(QTest::qWaitForWindowExposed(&window));
                // This first notice is the older one that the step back further down expects to
                // find.
                session->sayAsGiven("Imported 3 dives.");
                QVERIFY2(page.open(window, session), qPrintable(what));
                QVERIFY(session.settled());
                // Said while the page, and what is open over it, stands.
                session->sayAsGiven("The file reef.uddf is not a dive file.");
                auto* bar = window.findChild<QFrame*>("alert.bar");
                QTRY_VERIFY2(bar->isVisible(), qPrintable(what));
                settleLayouts();
                // Recorded rather than verified on the spot, so the remaining pages are still
                // measured; the list is checked once at the end.
                if (!placed(window, bar)) {
                    faults << what + QStringLiteral(": ") +
                                  misplaced(window, bar).join(QStringLiteral("; "));
                }
                const QWidget* over = bar->parentWidget();
                // The right edge is what is left of the parent's width: in a parent 1200 wide, a
                // bar at x 20 and 1160 wide gives 1200 - (20 + 1160) = 20, the same as the left
                // edge.
                const Edges edges{bar->x(), over->width() - (bar->x() + bar->width())};
                // The first page always matches itself here, since its own edges were just stored.
                if (!first) {
                    first = edges;
                    firstName = what;
                }
                if (!(edges == *first)) {
                    faults << what + QStringLiteral(": edges %1/%2, on %3 %4/%5")
                                         .arg(edges.left)
                                         .arg(edges.right)
                                         .arg(firstName)
                                         .arg(first->left)
                                         .arg(first->right);
                }
                // Stepping to the older notice keeps the bar where it is.
                const QRect shown = onScreen(bar);
                // A modal sheet blocks input to the window behind it, so the step is tried only
                // when none is active and the button can be used.
                if (auto* older = bar->findChild<QAbstractButton*>("alert.bar.older");
                    older && older->isVisible() && older->isEnabled() &&
                    QApplication::activeModalWidget() == nullptr) {
                    older->click();
                    settleLayouts();
                    // Shows that the step really happened; without it the place check below could
                    // pass with the same notice still up.
                    QCOMPARE(bar->findChild<QLabel*>("alert.bar.text")->text(),
                             QStringLiteral("Imported 3 dives."));
                    QCOMPARE(onScreen(bar), shown);
                }
                // Pages without a sheet go through the same steps, so for them the bar is simply
                // measured a second time.
                closeSheets(window);
                // With the sheet gone the bar stays where it was.
                settleLayouts();
                if (!placed(window, bar)) {
                    faults << what + QStringLiteral(", sheet closed: ") +
                                  misplaced(window, bar).join(QStringLiteral("; "));
                } else if (onScreen(bar) != shown) {
                    // Reached only when the bar is well placed but differs from the rectangle
                    // taken while the sheet was open, so a misplaced bar is not reported twice.
                    faults << what + QStringLiteral(": moved as the sheet closed");
                }
            }
        }
        // Every page's faults at once: the framework cuts long messages, the log keeps them.
        for (const QString& fault : faults) {
            qWarning().noquote() << fault;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void hoveringTheBarMovesNothing() {
        for (const auto& page : pages()) {
            const QString what = QString::fromLatin1(page.name);
            Folders folders;
            Session session(folders);
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(1200, 760);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY2(page.open(window, session), qPrintable(what));
            // Sheets are closed before the notice is given, because a modal one would keep the
            // pointer from reaching the bar.
            closeSheets(window);
            QVERIFY(session.settled());
            session->sayAsGiven("Saved.");
            auto* bar = window.findChild<QFrame*>("alert.bar");
            QTRY_VERIFY2(bar->isVisible(), qPrintable(what));
            settleLayouts();
            // QPointer turns null if the page is deleted, so the checks below fail on a replaced
            // page instead of reading a dead one.
            QPointer<QWidget> shownPage = window.currentPage();
            const auto before = standing(shownPage);
            const QRect barBefore = onScreen(bar);
            // Without a position the pointer goes to the middle of the text label, so it is over
            // the bar.
            QTest::mouseMove(bar->findChild<QWidget*>("alert.bar.text"));
            settleLayouts();
            QVERIFY2(shownPage && standing(shownPage) == before,
                     qPrintable(what + QStringLiteral(": the pointer on the bar")));
            QCOMPARE(onScreen(bar), barBefore);
            // The pointer leaves for a point on the page, halfway across and a third of the way
            // down. Both directions are tested because a hover effect could shift the layout on
            // entering or on leaving.
            QTest::mouseMove(shownPage, QPoint(shownPage->width() / 2, shownPage->height() / 3));
            settleLayouts();
            QVERIFY2(shownPage && standing(shownPage) == before,
                     qPrintable(what + QStringLiteral(": the pointer off the bar")));
            QCOMPARE(onScreen(bar), barBefore);
        }
    }
    // Each case measures the button row three times: before the save, with the notice up, and
    // after OK. All three must agree, and the bar must not overlap a button while it shows.
    void aSavedNoticeNeitherCoversNorMovesTheButtonsItFollows() {
        // Saved from the planner's notes or slate, the "Saved" notice lay over the row of Copy,
        // Save and Print until OK was pressed.
        using Save = std::function<bool(MainWindow&, const std::filesystem::path&)>;
        // The order counts: the first name is the one whose appearance signals that the row is
        // ready.
        const QStringList notesRow{"notesView.copy", "notesView.saveText", "notesView.savePdf",
                                   "tech.print"};
        const QStringList slateRow{"slateView.copy", "slateView.savePng", "slateView.savePdf",
                                   "slate.print"};
        struct Case {
            const char* name;
            const char* language;
            ResultTab tab;
            QStringList buttons;
            Save save;
        };
        const Case cases[] = {
            {"notes", "en", ResultTab::notes, notesRow,
             [](MainWindow& w, const std::filesystem::path& dir) {
                 return w.findChild<NotesView*>("notesView")->saveText(dir / "plan.txt");
             }},
            {"slate", "en", ResultTab::slate, slateRow,
             [](MainWindow& w, const std::filesystem::path& dir) {
                 return w.findChild<SlateView*>("slateView")->savePdf(dir / "slate.pdf");
             }},
            {"notes, Russian", "ru", ResultTab::notes, notesRow,
             [](MainWindow& w, const std::filesystem::path& dir) {
                 return w.findChild<NotesView*>("notesView")->savePdf(dir / "plan.pdf");
             }},
        };
        for (const auto& c : cases) {
            const ostrakel::tests::ScopedLanguage language(c.language);
            Folders folders;
            Session session(folders);
            QVERIFY2(session.settled(), c.name);
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(1200, 760);
            window.show();
            QVERIFY2(QTest::qWaitForWindowExposed(&window), c.name);
            session->setShowMessage(false);
            QVERIFY2(openSection(window, AppSection::ocTech), c.name);
            // A narrow window shows the form and the results as tabs of their own.
            if (auto* tabs = window.findChild<QTabWidget*>("plan.tabs");
                tabs && tabs->isVisible()) {
                // Index 1 is the results tab; the wait below for a visible TechResults fails if
                // the results did not come up.
                tabs->setCurrentIndex(1);
            }
            TechResults* results = nullptr;
            // The assignment inside the condition is repeated on each try, so the pointer is set
            // once the view exists.
            QTRY_VERIFY2((results = window.findChild<TechResults*>()) && results->isVisible(),
                         c.name);
            // The plan has to be built before the tab is chosen and its notes or slate are saved.
            QTRY_VERIFY2(session->plans().built(), c.name);
            results->setTab(c.tab);
            // Fetched while no notice has been saved yet, because its parent supplies the
            // coordinates for the measurements.
            auto* bar = window.findChild<QFrame*>("alert.bar");
            // Maps each button into the bar's parent, the same coordinates bar->geometry() uses,
            // so the two can be intersected directly. A missing or hidden button yields a null
            // rectangle, which keeps index i in step with c.buttons.
            const auto boxes = [&] {
                std::vector<QRect> out;
                for (const QString& name : c.buttons) {
                    const auto* button = window.findChild<QWidget*>(name);
                    out.push_back(
                        button && button->isVisible()
                            ? QRect(button->mapTo(bar->parentWidget(), QPoint()), button->size())
                            : QRect());
                }
                return out;
            };
            // This waits for the first button alone; the loop after the save checks that none of
            // the row was missing.
            QTRY_VERIFY2(!boxes().front().isNull(), c.name);
            settleLayouts();
            const auto before = boxes();
            // The files go into the folder of this case's fixture, and the save must report
            // success before the notice is awaited.
            QVERIFY2(c.save(window, folders.dir()), c.name);
            QTRY_VERIFY2(bar->isVisible(), c.name);
            settleLayouts();
            // Catches a bar that makes room for itself by pushing the row aside, which the overlap
            // check below would accept.
            QVERIFY2(boxes() == before, c.name);
            for (std::size_t i = 0; i < before.size(); ++i) {
                // The null check is needed because a null rectangle intersects nothing, so an
                // absent button would otherwise count as clear of the bar.
                QVERIFY2(!before[i].isNull() && !before[i].intersects(bar->geometry()),
                         qPrintable(QStringLiteral("%1: %2 under the bar")
                                        .arg(QString::fromLatin1(c.name), c.buttons[int(i)])));
            }
            bar->findChild<QAbstractButton*>("alert.bar.ok")->click();
            QTRY_VERIFY2(!bar->isVisible(), c.name);
            settleLayouts();
            // Dismissing the notice must not shift the row either, so it is compared with the
            // positions from before the save.
            QVERIFY2(boxes() == before, c.name);
        }
    }
};

TREVANOR_QT_MAIN(trevanor::tests::notice_placement_test::NoticePlacementTest)

} // namespace trevanor::tests::notice_placement_test

#include "notice_placement_test.moc"
