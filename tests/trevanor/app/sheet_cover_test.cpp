// A sheet covers the page it was opened over: no text of that page shows beside it or under its
// foot as if it were part of the form.
#include "tests/trevanor/app/screen_families.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
#include "trevanor/atlas/atlas_pin_review_sheet.hpp"
#include "trevanor/atlas/atlas_route_sheet.hpp"
#include "trevanor/cave/wizard/vizu_sheet_frame.hpp"
#include "trevanor/log/dive_log_view.hpp"
#include "trevanor/log/dive_profile_sheet.hpp"
#include "trevanor/planner/cylinder_edit_sheet.hpp"
#include "trevanor/planner/oxygen_sheet.hpp"
#include "trevanor/state/store_log_draft.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/trips/trip_detail.hpp"
#include "trevanor/trips/trips_page.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"

#include "tests/support/scoped_globals.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace trevanor::tests::sheet_cover_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// Opens sheets in a live MainWindow and judges the result by grabbed pixels, rectangles and the
// active modal widget. Two tables feed the tests: one reaches sheets through the window's own
// actions and store calls, the other mostly constructs them over a given page. Each case builds
// fresh folders, session and window in that order, waits until the window is exposed, opens a
// sheet, measures, then rejects it and waits for the modal state to end. The helpers poll up to
// workBoundMs and report failure by return value, so the verify macros stay in the test slots,
// where their early return ends the test.
bool openSection(MainWindow& window, AppSection section) {
    window.navigate([section](Navigation& nav) { nav.setSection(section); });
    return QTest::qWaitFor(
        [&] { return window.currentPage() != nullptr && window.currentPage()->isVisible(); },
        workBoundMs);
}

// Polls until a visible dialog is found among the window's descendants. If several are visible in
// one pass, the last one found wins. The wait's result can be dropped, because the pointer stays
// null exactly when the time ran out.
QDialog* shownSheet(MainWindow& window) {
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

/// Brings `widget` to the front of every stack and tab holding it.
void bringForward(QWidget* widget) {
    // Climbs one parent at a time, so `at` is always the direct child of `holder`. A stack accepts
    // only its own page as current, not a widget deep inside that page.
    for (QWidget* at = widget; at != nullptr && at->parentWidget() != nullptr;
         at = at->parentWidget()) {
        QWidget* holder = at->parentWidget();
        if (auto* stack = qobject_cast<QStackedWidget*>(holder)) {
            // A QTabWidget keeps its pages in an inner QStackedWidget. Switching through the tab
            // widget keeps the tab bar and the page in step; switching the inner stack alone would
            // leave the old tab marked.
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
                tabs->setCurrentWidget(at);
            } else {
                stack->setCurrentWidget(at);
            }
        }
    }
}

/// The text a widget shows, if it is one that shows text.
QString shownText(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
        // A tab bar is judged by its first tab alone. An empty bar gives an empty string, which
        // the caller skips.
        return tabs->count() > 0 ? tabs->tabText(0) : QString();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        // An empty field still paints its placeholder, so that counts as text on the screen.
        return edit->text().isEmpty() ? edit->placeholderText() : edit->text();
    }
    return {};
}

// One way to reach a sheet by the application's own path. `open` gives true only after a sheet was
// seen; the caller then fetches the dialog with shownSheet. `name` labels the failure message.
struct Opening {
    const char* name;
    std::function<bool(MainWindow&, Session&)> open;
};

// Each entry stops with false at the first step that is missing, so a renamed control fails the
// test under the entry's name instead of crashing it. The lambdas hold their captures by value and
// can outlive this call.
std::vector<Opening> openings() {
    const auto tripDetail = [](MainWindow& window, Session& session) -> TripsPage* {
        ostrakel::Trip trip;
        trip.id = "t";
        trip.name = "Bali 2030";
        trip.startDate = "2030-02-15";
        trip.endDate = "2030-02-25";
        trip.notes = "Bring the spare mask.";
        // The trip goes into the book before the section opens, and the id "t" is what select()
        // asks for further down.
        session->trips().tripBook().upsert(trip);
        if (!openSection(window, AppSection::trips)) {
            return nullptr;
        }
        // findChild searches below an object and never returns the object itself, so the cast
        // covers the case where the current page is the TripsPage.
        auto* trips = window.currentPage()->findChild<TripsPage*>();
        if (!trips) {
            trips = qobject_cast<TripsPage*>(window.currentPage());
        }
        if (!trips) {
            return nullptr;
        }
        trips->select("t");
        return QTest::qWaitFor([&] { return trips->detail() && trips->detail()->isVisible(); },
                               workBoundMs)
                   ? trips
                   : nullptr;
    };
    return {
        {"trips: add flight",
         [tripDetail](MainWindow& window, Session& session) {
             auto* trips = tripDetail(window, session);
             if (!trips) {
                 return false;
             }
             trips->detail()->addItem(TripDetailView::Item::flight);
             return shownSheet(window) != nullptr;
         }},
        {"trips: new trip",
         [](MainWindow& window, Session&) {
             if (!openSection(window, AppSection::trips)) {
                 return false;
             }
             auto* add = window.findChild<QAbstractButton*>("trip-new");
             if (!add) {
                 return false;
             }
             add->click();
             return shownSheet(window) != nullptr;
         }},
        {"log: new dive over an empty log",
         [](MainWindow& window, Session& session) {
             if (!openSection(window, AppSection::log)) {
                 return false;
             }
             // No button is pressed here. Setting a default draft in the store is what brings up
             // the editor, so the section must already be open and shownSheet waits for the dialog
             // to follow.
             session->logDrafts().setLogDraft(LogDraft{});
             return shownSheet(window) != nullptr;
         }},
        {"sites: new site",
         [](MainWindow& window, Session&) {
             if (!openSection(window, AppSection::sites)) {
                 return false;
             }
             auto* action = window.findChild<QAction*>("sites.add.site");
             if (!action) {
                 return false;
             }
             action->trigger();
             return shownSheet(window) != nullptr;
         }},
        {"certifications: new card",
         [](MainWindow& window, Session&) {
             if (!openSection(window, AppSection::profile)) {
                 return false;
             }
             auto* add = window.findChild<QAbstractButton*>("cert.add");
             if (!add) {
                 return false;
             }
             // The button may lie on a tab or stack page that is not in front. click() would work
             // on a hidden button too, so the wait below is what makes sure the sheet opens over
             // the page that holds it.
             bringForward(add);
             if (!QTest::qWaitFor([&] { return add->isVisible(); }, workBoundMs)) {
                 return false;
             }
             add->click();
             return shownSheet(window) != nullptr;
         }},
    };
}

/// The texts of the page under `sheet` that the window still shows: each lies on pixels of more
/// than one colour. Bars above the sheet's top, kept in sight on purpose, are not under it.
QStringList showingThrough(MainWindow& window, QDialog* sheet, int& looked) {
    // A sheet without a parent, or with the window as its parent, names no page of its own; the
    // section's current page then stands in for it.
    QWidget* page = sheet->parentWidget();
    if (page == nullptr || page->isWindow()) {
        page = window.currentPage();
    }
    // grab() paints the window's own widget tree. The sheet is a separate top-level window and is
    // not in the image, so text vanishes from it only if something inside the window, the cover,
    // is painted over it.
    const QImage shot = window.grab().toImage();
    // Global coordinates, because the sheet and the page's widgets belong to different windows.
    // The frame geometry of a top-level window is global as well.
    const int top = sheet->mapToGlobal(QPoint(0, 0)).y();
    const QRect sheetRect = sheet->frameGeometry();
    QStringList through;
    // The shell's header above the page too: its back button beside a sheet read as the form's.
    QList<QWidget*> shown = window.currentPage()->findChildren<QWidget*>();
    if (auto* header = window.findChild<QWidget*>("nav.bar")) {
        shown += header->findChildren<QWidget*>();
    }
    for (QWidget* widget : shown) {
        const QString text = shownText(widget);
        // The page under the sheet, and whatever else of the section lies where the sheet is.
        const bool under =
            page->isAncestorOf(widget) || !window.currentPage()->isAncestorOf(widget) ||
            sheetRect.intersects(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
        // Widgets of another window are dropped because a sheet made over the page is a descendant
        // of it, and its own labels turn up in the search. With the sheet's top at y 200, a label
        // starting at 180 is skipped even if it reaches down to 220, while one starting at 200 is
        // examined.
        if (text.trimmed().isEmpty() || !under || !widget->isVisible() ||
            widget->window() != &window || widget->mapToGlobal(QPoint(0, 0)).y() < top) {
            continue;
        }
        // Cut by what holds it (a scrolled page), not by what lies over it: that is the test.
        QRect seen(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        // Each holder up to the window trims the rectangle. A label 30 high at y 700 in a viewport
        // that ends at 720 keeps its upper 20 rows; one scrolled out entirely ends up empty and is
        // not counted.
        for (const QWidget* holder = widget->parentWidget(); holder != nullptr && holder != &window;
             holder = holder->parentWidget()) {
            seen &= QRect(holder->mapTo(&window, QPoint(0, 0)), holder->size());
        }
        // Keeps the pixel reads below inside the image.
        seen &= shot.rect();
        if (seen.isEmpty()) {
            continue;
        }
        // Counts the texts really examined, so the caller can tell a covered page from one where
        // nothing was found to look at.
        ++looked;
        // Drawn letters need at least two colours, so a single pixel that differs from the top
        // left one marks the text as showing. The cover's actual colour does not matter.
        const QRgb first = shot.pixel(seen.topLeft());
        bool plain = true;
        // The inner break leaves one row only; testing `plain` here ends the outer loop too.
        for (int y = seen.top(); plain && y <= seen.bottom(); ++y) {
            for (int x = seen.left(); x <= seen.right(); ++x) {
                if (shot.pixel(x, y) != first) {
                    plain = false;
                    break;
                }
            }
        }
        if (!plain) {
            // Only the first 40 characters are kept, enough to recognise the text in the failure
            // message.
            through << text.left(40);
        }
    }
    return through;
}

/// Where every visible widget of the window's right-hand side stands, by widget.
std::map<const QWidget*, QRect> placesOf(MainWindow& window) {
    // Positions are relative to the window, so a move of the whole window on the screen does not
    // count as a change. The widget pointers serve as identity between two looks.
    std::map<const QWidget*, QRect> places;
    for (QWidget* widget : window.currentPage()->findChildren<QWidget*>()) {
        if (widget->isVisible()) {
            places[widget] = QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        }
    }
    return places;
}

/// `placesOf` once the window's layouts are done: two looks in a row agree.
std::map<const QWidget*, QRect> settledPlaces(MainWindow& window) {
    // Starts empty, so the first look can agree only if the page has no visible widgets. Otherwise
    // at least two looks are needed.
    std::map<const QWidget*, QRect> last;
    (void)QTest::qWaitFor(
        [&] {
            // Layout requests wait in the event queue. Delivering them for all receivers first
            // keeps two equal looks from agreeing on positions that are about to change.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            auto now = placesOf(window);
            const bool same = now == last;
            // Must follow the comparison, since `now` is moved from here.
            last = std::move(now);
            return same;
        },
        workBoundMs);
    // If the places never agree within the bound, the last look is returned and no error is
    // raised.
    return last;
}

QRect globalRect(const QWidget* widget) {
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

QWidget* shownCover(MainWindow& window) {
    // Goes through all covers of that name and picks by visibility, since a hidden one may come
    // first in the search.
    for (auto* cover : window.findChildren<QWidget*>("sheet.veil")) {
        if (cover->isVisible()) {
            return cover;
        }
    }
    return nullptr;
}

/// A sheet of one kind, made over `page` (or the window) as its screen makes it.
struct SheetKind {
    const char* name;
    AppSection section;
    // `page` is the parent for sheets made over the section; entries that go through the window
    // leave it unused. A null result means that no sheet could be opened, which the tests report
    // under `name`.
    std::function<QDialog*(MainWindow&, Session&, QWidget* page)> open;
};

std::vector<SheetKind> sheetKinds() {
    // Modality is set before open() because it has no effect on a window already visible. open()
    // returns at once, so the test can go on measuring. With WA_DeleteOnClose the dialog deletes
    // itself after reject(), so its pointer must not be used from then on.
    const auto opened = [](QDialog* sheet) {
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setWindowModality(Qt::WindowModal);
        sheet->open();
        return sheet;
    };
    return {
        {"log: dive profile", AppSection::log,
         [opened](MainWindow&, Session& session, QWidget* page) {
             ostrakel::DiveLogEntry entry;
             entry.maxDepthM = 18;
             entry.durationMin = 42;
             return opened(new DiveProfileSheet(*session.store, entry, page));
         }},
        {"log: Garmin import", AppSection::log,
         [](MainWindow& window, Session&, QWidget*) {
             // The window makes this dialog itself and hands back no pointer, so it has to be
             // searched for.
             window.showGarminSheet();
             return shownSheet(window);
         }},
        {"cave: wizard sheet", AppSection::caves,
         [opened](MainWindow&, Session&, QWidget* page) {
             auto* sheet = new VizuSheetFrame(QStringLiteral("Stage"), std::nullopt, {}, page);
             // The content is set before the sheet is shown, so it is measured with something in
             // it.
             sheet->setContent(new QLabel(QStringLiteral("S1"), sheet));
             return opened(sheet);
         }},
        {"atlas: route sheet", AppSection::caves,
         [opened](MainWindow& window, Session&, QWidget*) {
             // Parented to the window instead of the page: the cover has to span the section in
             // this case too.
             return opened(new AtlasRouteSheet(QStringLiteral("Route"), std::nullopt, &window));
         }},
        {"atlas: pin review", AppSection::caves,
         [opened](MainWindow&, Session& session, QWidget* page) {
             return opened(
                 new AtlasPinReviewSheet(session->tech(), ostrakel::AtlasCache{}, {}, page));
         }},
        {"planner: cylinder", AppSection::ocTech,
         [opened](MainWindow&, Session& session, QWidget* page) -> QDialog* {
             // front() on an empty vector is undefined, so null is returned and the test fails
             // with this kind's name. The return type is spelled out because the two returns have
             // different types.
             if (session->tech().cylinders.empty()) {
                 return nullptr;
             }
             return opened(
                 new CylinderEditSheet(*session.store, session->tech().cylinders.front(), page));
         }},
        {"planner: oxygen", AppSection::ocTech,
         [opened](MainWindow&, Session& session, QWidget* page) {
             return opened(new OxygenSheet(session->tech(), {}, page));
         }},
    };
}

} // namespace

// The slots share no state: each builds its own session and window, and the table-driven ones do
// so again for every entry, so a sheet or draft from one case cannot reach the next.
class SheetCoverTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init() before each test function, so they all measure English texts whatever
    // language was set earlier.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void noTextOfThePageUnderASheetShowsThrough() {
        for (const auto& opening : openings()) {
            // The session is built on the folders and the window on the session's store. Locals
            // are destroyed in reverse order, so the window goes before the store it refers to.
            Folders folders;
            Session session(folders);
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(1200, 760);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY2(opening.open(window, session), opening.name);
            QDialog* sheet = shownSheet(window);
            QVERIFY2(sheet != nullptr, opening.name);
            QVERIFY(QTest::qWaitForWindowExposed(sheet));
            int looked = 0;
            QStringList through;
            // The page settles after the sheet shows; what it shows then is what counts.
            (void)QTest::qWaitFor(
                [&] {
                    // Reset on each pass, so the count belongs to the last look and does not add
                    // up over the polling.
                    looked = 0;
                    through = showingThrough(window, sheet, looked);
                    // The first clean look ends the wait. When the time runs out, `through` still
                    // holds the texts of the last look, and these become the failure message.
                    return through.isEmpty();
                },
                workBoundMs);
            // An empty list proves something only if at least one text was examined.
            QVERIFY2(looked > 0, opening.name);
            QVERIFY2(through.isEmpty(),
                     qPrintable(QString::fromLatin1(opening.name) + QStringLiteral(": ") +
                                through.join(QStringLiteral(" | "))));
            sheet->reject();
            QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
            // Checked once, without polling: by the time no modal widget is left, the cover must
            // be gone or hidden.
            QVERIFY2(window.findChild<QWidget*>("sheet.veil") == nullptr ||
                         !window.findChild<QWidget*>("sheet.veil")->isVisible(),
                     opening.name);
        }
    }

    // Each kind of sheet lies on a cover of the whole section, the shell's header and back
    // button too, and opening it moves nothing on the page.
    void everyKindOfSheetLiesOnItsCover() {
        for (const auto& kind : sheetKinds()) {
            Folders folders;
            Session session(folders);
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(1200, 760);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY2(openSection(window, kind.section), kind.name);
            // Taken before the sheet opens and only once the layouts agree, so a late layout of
            // the page itself is not blamed on the sheet.
            const auto before = settledPlaces(window);
            QDialog* sheet = kind.open(window, session, window.currentPage());
            QVERIFY2(sheet != nullptr, kind.name);
            QVERIFY(QTest::qWaitForWindowExposed(sheet));
            QWidget* cover = nullptr;
            // The assignment sits inside the macro so that each retry searches again; the cover
            // need not exist yet when the sheet is exposed.
            QTRY_VERIFY2((cover = shownCover(window)) != nullptr, kind.name);
            // Below the sheet: the cover is the window's, the sheet a window over it.
            QVERIFY2(sheet->isWindow() && cover->window() == &window, kind.name);
            QVERIFY2(QApplication::activeModalWidget() == sheet, kind.name);
            const QRect covered = globalRect(cover);
            QVERIFY2(covered.contains(globalRect(window.currentPage())), kind.name);
            auto* header = window.findChild<QWidget*>("nav.bar");
            QVERIFY(header != nullptr);
            QVERIFY2(covered.contains(globalRect(header)), kind.name);
            const auto after = settledPlaces(window);
            // Only widgets present in both looks are compared, so ones that vanish or appear are
            // no failure. A label at (300, 120) before and (300, 124) after fails with its object
            // name. The pointer is read only once it is found in the later look.
            for (const auto& [widget, place] : before) {
                const auto now = after.find(widget);
                if (now != after.end()) {
                    QVERIFY2(now->second == place,
                             qPrintable(QString::fromLatin1(kind.name) + QStringLiteral(": ") +
                                        widget->objectName() + QStringLiteral(" moved")));
                }
            }
            sheet->reject();
            QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
            QTRY_VERIFY2(shownCover(window) == nullptr, kind.name);
        }
    }

    // Every sheet and its cover lie within the section: the sidebar, the item the diver is on
    // among them, and the whole menu bar stay in sight, in a small window as in a large one.
    void sheetsLeaveTheSidebarAndTheMenuBarInSight() {
        struct Size {
            int width;
            int height;
        };
        const Size sizes[] = {{900, 600}, {1200, 760}};
        // Brings both tables to one signature that returns the dialog, so that a single loop can
        // run them all.
        std::vector<std::pair<std::string, std::function<QDialog*(MainWindow&, Session&)>>> ways;
        for (const auto& kind : sheetKinds()) {
            // Captured by value, because the vector from sheetKinds() lives only as long as this
            // loop while the lambda is called later.
            ways.emplace_back(kind.name, [kind](MainWindow& window, Session& session) -> QDialog* {
                // Entries of this table do not navigate on their own, unlike those from
                // openings(), so the section is opened here.
                if (!openSection(window, kind.section)) {
                    return nullptr;
                }
                return kind.open(window, session, window.currentPage());
            });
        }
        for (const auto& opening : openings()) {
            ways.emplace_back(
                opening.name, [opening](MainWindow& window, Session& session) -> QDialog* {
                    return opening.open(window, session) ? shownSheet(window) : nullptr;
                });
        }
        ways.emplace_back("caves: new cave", [](MainWindow& window, Session&) -> QDialog* {
            if (!openSection(window, AppSection::caves)) {
                return nullptr;
            }
            auto* add = window.findChild<QAbstractButton*>("cavesAdd");
            if (add == nullptr) {
                return nullptr;
            }
            bringForward(add);
            add->click();
            return shownSheet(window);
        });
        // Two sizes by thirteen ways, seven kinds, five openings and the new cave, give 26
        // windows, each built from scratch.
        for (const auto& size : sizes) {
            for (const auto& [name, open] : ways) {
                // Reads, for example, "trips: new trip at 900×600", so a failure names both the
                // sheet and the size.
                const QString label = QStringLiteral("%1 at %2×%3")
                                          .arg(QString::fromStdString(name))
                                          .arg(size.width)
                                          .arg(size.height);
                Folders folders;
                Session session(folders);
                MainWindow window({.store = *session.store, .env = {}, .isolated = true});
                window.resize(size.width, size.height);
                window.show();
                QVERIFY(QTest::qWaitForWindowExposed(&window));
                QDialog* sheet = open(window, session);
                QVERIFY2(sheet != nullptr, qPrintable(label));
                QVERIFY(QTest::qWaitForWindowExposed(sheet));
                auto* sidebar = window.findChild<QWidget*>("sidebar");
                QVERIFY(sidebar != nullptr && sidebar->isVisible());
                const QRect side = globalRect(sidebar);
                const QRect menu = globalRect(window.menuBar());
                // A menu bar without size would intersect nothing, and the checks below would pass
                // with nothing tested.
                QVERIFY(!menu.isEmpty());
                QWidget* cover = nullptr;
                QTRY_VERIFY2((cover = shownCover(window)) != nullptr, qPrintable(label));
                // Placed and fitted as the sheet settles: what it holds then is what counts.
                const auto clear = [&] {
                    // Sheet and cover are measured anew at each retry, because both may still be
                    // moving. The frame is used so that a title bar counts too: with a sidebar
                    // over x 0 to 219, the frame may start at 220 but not at 219.
                    const QRect frame = sheet->frameGeometry();
                    const QRect covered = globalRect(cover);
                    return !frame.intersects(side) && !frame.intersects(menu) &&
                           !covered.intersects(side) && !covered.intersects(menu);
                };
                QTRY_VERIFY2(clear(), qPrintable(label + QStringLiteral(": sheet ") +
                                                 QString::number(sheet->frameGeometry().x()) +
                                                 QLatin1Char(',') +
                                                 QString::number(sheet->frameGeometry().y())));
                // The window resized while the sheet is open: still clear.
                window.resize(size.width + 40, size.height + 30);
                QTRY_VERIFY2(clear(), qPrintable(label + QStringLiteral(" resized")));
                sheet->reject();
                // A sheet that asks before typed work is lost has none here: it closes.
                QTRY_VERIFY2(QApplication::activeModalWidget() == nullptr, qPrintable(label));
            }
        }
    }

    // A new dive's editor opened over the log keeps the log's toolbar in sight, greyed: it
    // answers nothing while the editor is open.
    void theLogToolbarBesideANewDiveIsGreyed() {
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.resize(1200, 760);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(openSection(window, AppSection::log));
        auto* log = window.currentPage()->findChild<DiveLogView*>();
        if (log == nullptr) {
            log = qobject_cast<DiveLogView*>(window.currentPage());
        }
        QVERIFY(log != nullptr);
        QWidget* toolbar = log->toolbar();
        QTRY_VERIFY(toolbar->isVisible());
        // Establishes the starting state, so that the greying seen later comes from the draft set
        // below.
        QVERIFY(toolbar->isEnabled());
        session->logDrafts().setLogDraft(LogDraft{});
        QDialog* sheet = shownSheet(window);
        QVERIFY(sheet != nullptr);
        QVERIFY(toolbar->isVisible());
        // A modal dialog blocks input without changing isEnabled(), so this holds only if the
        // toolbar or a parent of it was disabled on purpose.
        QVERIFY(!toolbar->isEnabled());
        sheet->reject();
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        // No retry here: the toolbar must be usable again as soon as the editor has stopped being
        // modal.
        QVERIFY(toolbar->isEnabled());
    }

    // A sheet narrower than the page starts where the cover does not end: the left edge of the
    // section, its back button included, stays plain.
    void theBackButtonBesideASheetIsCovered() {
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.resize(1200, 760);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Reaches the profile through the More pane instead of openSection(), because this test
        // needs the back button in sight; its visibility is checked after the click.
        window.navigate([](Navigation& nav) { nav.setPane(MacPane::more()); });
        QAbstractButton* profile = nullptr;
        QTRY_VERIFY((profile = window.findChild<QAbstractButton*>("nav.common.profile")) !=
                    nullptr);
        profile->click();
        auto* back = window.findChild<QWidget*>("nav.back");
        QVERIFY(back != nullptr);
        QTRY_VERIFY(back->isVisible());
        auto* add = window.findChild<QAbstractButton*>("cert.add");
        QVERIFY(add != nullptr);
        bringForward(add);
        QTRY_VERIFY(add->isVisible());
        add->click();
        QDialog* sheet = shownSheet(window);
        QVERIFY(sheet != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        QWidget* cover = nullptr;
        QTRY_VERIFY((cover = shownCover(window)) != nullptr);
        // Geometry alone does not prove that the button is hidden, since a cover can span it and
        // still lie beneath it or let it through. The pixel check below settles that.
        QVERIFY(globalRect(cover).contains(globalRect(back)));
        // Whatever lies over the window, the window itself shows none of the button.
        const QImage shot = window.grab().toImage();
        const QRect button(back->mapTo(&window, QPoint(0, 0)), back->size());
        // The top left pixel is the reference, so any single colour passes. The first pixel that
        // differs ends the test.
        const QRgb plain = shot.pixel(button.topLeft());
        for (int y = button.top(); y <= button.bottom(); ++y) {
            for (int x = button.left(); x <= button.right(); ++x) {
                QVERIFY2(shot.pixel(x, y) == plain, "the back button shows");
            }
        }
        sheet->reject();
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    }
};

TREVANOR_QT_MAIN(trevanor::tests::sheet_cover_test::SheetCoverTest)

} // namespace trevanor::tests::sheet_cover_test

#include "sheet_cover_test.moc"
