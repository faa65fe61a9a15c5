// A sheet covers the page it was opened over: no text of that page shows beside it or under its
// foot as if it were part of the form.
#include "tests/trevanor/app/screen_families.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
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
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include <functional>

namespace trevanor::tests::sheet_cover_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

bool openSection(MainWindow& window, AppSection section) {
    window.navigate([section](Navigation& nav) { nav.setSection(section); });
    return QTest::qWaitFor(
        [&] { return window.currentPage() != nullptr && window.currentPage()->isVisible(); },
        workBoundMs);
}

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
    for (QWidget* at = widget; at != nullptr && at->parentWidget() != nullptr;
         at = at->parentWidget()) {
        QWidget* holder = at->parentWidget();
        if (auto* stack = qobject_cast<QStackedWidget*>(holder)) {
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
        return tabs->count() > 0 ? tabs->tabText(0) : QString();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        return edit->text().isEmpty() ? edit->placeholderText() : edit->text();
    }
    return {};
}

struct Opening {
    const char* name;
    std::function<bool(MainWindow&, Session&)> open;
};

std::vector<Opening> openings() {
    const auto tripDetail = [](MainWindow& window, Session& session) -> TripsPage* {
        ostrakel::Trip trip;
        trip.id = "t";
        trip.name = "Bali 2030";
        trip.startDate = "2030-02-15";
        trip.endDate = "2030-02-25";
        trip.notes = "Bring the spare mask.";
        session->trips().tripBook().upsert(trip);
        if (!openSection(window, AppSection::trips)) {
            return nullptr;
        }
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
    QWidget* page = sheet->parentWidget();
    if (page == nullptr || page->isWindow()) {
        page = window.currentPage();
    }
    const QImage shot = window.grab().toImage();
    const int top = sheet->mapToGlobal(QPoint(0, 0)).y();
    const QRect sheetRect = sheet->frameGeometry();
    QStringList through;
    for (QWidget* widget : window.currentPage()->findChildren<QWidget*>()) {
        const QString text = shownText(widget);
        // The page under the sheet, and whatever else of the section lies where the sheet is.
        const bool under =
            page->isAncestorOf(widget) ||
            sheetRect.intersects(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
        if (text.trimmed().isEmpty() || !under || !widget->isVisible() ||
            widget->window() != &window || widget->mapToGlobal(QPoint(0, 0)).y() < top) {
            continue;
        }
        // Cut by what holds it (a scrolled page), not by what lies over it: that is the test.
        QRect seen(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        for (const QWidget* holder = widget->parentWidget(); holder != nullptr && holder != &window;
             holder = holder->parentWidget()) {
            seen &= QRect(holder->mapTo(&window, QPoint(0, 0)), holder->size());
        }
        seen &= shot.rect();
        if (seen.isEmpty()) {
            continue;
        }
        ++looked;
        const QRgb first = shot.pixel(seen.topLeft());
        bool plain = true;
        for (int y = seen.top(); plain && y <= seen.bottom(); ++y) {
            for (int x = seen.left(); x <= seen.right(); ++x) {
                if (shot.pixel(x, y) != first) {
                    plain = false;
                    break;
                }
            }
        }
        if (!plain) {
            through << text.left(40);
        }
    }
    return through;
}

} // namespace

class SheetCoverTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void noTextOfThePageUnderASheetShowsThrough() {
        for (const auto& opening : openings()) {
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
                    looked = 0;
                    through = showingThrough(window, sheet, looked);
                    return through.isEmpty();
                },
                workBoundMs);
            QVERIFY2(looked > 0, opening.name);
            QVERIFY2(through.isEmpty(),
                     qPrintable(QString::fromLatin1(opening.name) + QStringLiteral(": ") +
                                through.join(QStringLiteral(" | "))));
            sheet->reject();
            QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
            QVERIFY2(window.findChild<QWidget*>("sheet.veil") == nullptr ||
                         !window.findChild<QWidget*>("sheet.veil")->isVisible(),
                     opening.name);
        }
    }
};

TREVANOR_QT_MAIN(trevanor::tests::sheet_cover_test::SheetCoverTest)

} // namespace trevanor::tests::sheet_cover_test

#include "sheet_cover_test.moc"
