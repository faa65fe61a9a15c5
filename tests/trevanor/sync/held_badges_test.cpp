// Records held in a sync conflict carry a badge on the lists that show them, and both the badge
// and the record's own way in lead to its conflict sheet.
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/certs/certifications_view.hpp"
#include "trevanor/controls/held_badge.hpp"
#include "trevanor/guided/four/four_parts.hpp"
#include "trevanor/guided/four/four_plan_pages.hpp"
#include "trevanor/guided/pane/plan_tab_context.hpp"
#include "trevanor/log/dive_log_view.hpp"
#include "trevanor/plans/saved_plans_view.hpp"
#include "trevanor/shell/main_window.hpp"
#include "trevanor/state/store_cert_cards.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_sync.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/sync/sync_conflict_view.hpp"
#include "trevanor/trips/trips_page.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/util/sync_coding.hpp"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <functional>

namespace trevanor::tests::held_badges_test {

using ostrakel::SyncItem;
using ostrakel::SyncRecordConflict;

namespace {

// Puts records into sync conflict in a Store and follows each from the list that shows it to the
// conflict sheet of a MainWindow. The conflicts come from held, whose two sides differ in the name
// alone, and reach the views through setSyncConflicts, which also makes an open window raise its
// sheets one after another. The tests with a window put those sheets off first, so that a sheet
// seen later is the answer to a click. The badge and the record's own way in must then each bring
// up the sheet with the matching id, and once the conflict list is emptied the record opens
// normally.
SyncRecordConflict held(const std::string& collection, const std::string& id,
                        const std::string& mine, const std::string& theirs) {
    const auto side = [&](const std::string& name) {
        return SyncItem{collection, id, ostrakel::SyncCoding::json({{"id", id}, {"name", name}}), 5,
                        false};
    };
    return SyncRecordConflict{collection, id, side(mine), side(theirs)};
}

/// The conflict the main window's sheet shows, if one is shown.
std::string shownConflict(const MainWindow& window) {
    // The cast gives null both for no sheet and for a sheet of another type, so the empty string
    // covers either case.
    const auto* sheet = qobject_cast<SyncConflictView*>(window.conflictSheet());
    return sheet ? sheet->conflict().id() : std::string();
}

/// Picks Later on the sheet shown; true once that sheet has gone (another may follow it).
bool putOff(MainWindow& window) {
    // The id is taken before the click, since afterwards the window may already show the next
    // conflict.
    const auto shown = shownConflict(window);
    auto* later = window.conflictSheet() != nullptr
                      ? window.conflictSheet()->findChild<QPushButton*>("conflict.later")
                      : nullptr;
    if (shown.empty() || later == nullptr) {
        return false;
    }
    later->click();
    // Waits for a different id, not for an empty one: with several conflicts queued, the next
    // sheet replaces this one directly. The same conflict coming straight back would count as not
    // put off.
    return waitUntil([&] { return shownConflict(window) != shown; });
}

QList<HeldBadge*> visibleBadges(QWidget& root) {
    // A row rebuilt by its list may leave its old badge waiting for deferred deletion, still a
    // child of the root. Delivering those deletions first keeps such a badge out of the count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<HeldBadge*> out;
    for (auto* badge : root.findChildren<HeldBadge*>()) {
        // Visibility is asked relative to the root, so a badge inside a hidden page or row is left
        // out whether or not the root itself is on screen.
        if (badge->isVisibleTo(&root)) {
            out.append(badge);
        }
    }
    return out;
}

ostrakel::DiveLogEntry dive(double startS, const std::string& site) {
    ostrakel::DiveLogEntry entry;
    // The id is fixed here because the same entry is both written to the log file and named in a
    // conflict.
    entry.id = ostrakel::Uuid::random();
    entry.date = ostrakel::Date::fromSecondsSince1970(startS);
    entry.maxDepthM = 30;
    entry.durationMin = 40;
    entry.site = site;
    return entry;
}

// Looks the text up in the current language, which init sets, so a badge is compared with the
// catalogue and not with wording copied into the test.
QString T(int id) {
    return QString::fromStdString(ostrakel::I18n::text(id));
}

} // namespace

class HeldBadgesTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function, so the language does not depend on the machine
    // or on a class that ran earlier in the process.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void aHeldPlansNameIsCutBeforeItsBadgeNeverUnderIt() {
        Folders folders;
        Session session(folders);
        Store& store = *session.store;
        auto plan = ostrakel::PlanInput::sampleTech();
        plan.id = ostrakel::Uuid::random();
        plan.name = "Wreck of the long name, second dive after the deco stop practice";
        plan.vizu.reset();
        store.plans().setSaved({plan});
        std::string id = plan.id.text();
        // The conflict names the plan by its id in lower case. The cast to unsigned char is needed
        // because tolower is undefined for negative char values.
        std::transform(id.begin(), id.end(), id.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        store.sync().setSyncConflicts({held("plans", id, "mine", "theirs")});
        SavedPlansView plans(store, {});
        plans.show();
        const QString name = QString::fromStdString(plan.name);
        // The widths rise, so the loop ends at 2600, the width at which the check after it expects
        // the uncut name.
        for (const int width : {1200, 1500, 2600}) {
            plans.resize(width, 500);
            // Label and badge are looked up again at each width, so no pointer is carried over a
            // resize that might rebuild the row.
            auto* shown = plans.findChild<QLabel*>("plans.row.0.name");
            auto* badge = plans.findChild<HeldBadge*>("plans.row.0.held");
            QVERIFY(shown && badge);
            QTRY_VERIFY(shown->isVisible() && badge->isVisible());
            // right() is the last pixel column inside the label, so a strict comparison means that
            // the two share no column.
            QTRY_VERIFY2(shown->geometry().right() < badge->geometry().left(),
                         qPrintable(QString::number(width)));
            // All of the name, or its start and "…", fits the room beside the badge.
            QTRY_VERIFY(shown->fontMetrics().horizontalAdvance(shown->text()) <=
                        shown->contentsRect().width());
            // A cut name must be a true start of the full one: for "Wreck of…", chopping the last
            // character leaves "Wreck of", which the name begins with. The size check rejects a
            // lone ellipsis.
            QTRY_VERIFY2(shown->text() == name ||
                             (shown->text().size() > 1 && shown->text().endsWith(QChar(0x2026)) &&
                              name.startsWith(shown->text().chopped(1))),
                         qPrintable(QStringLiteral("%1: %2").arg(width).arg(shown->text())));
        }
        // With room to spare the whole name shows.
        QTRY_COMPARE(plans.findChild<QLabel*>("plans.row.0.name")->text(), name);
    }

    void thePlanHomesLastPlanIsBadgedAndOpensItsConflict() {
        Folders folders;
        Session session(folders);
        Store& store = *session.store;
        // Set before the window and the pages are built, so both start with this setting on.
        session->defaults().setBool(ostrakel::FourSectionNav::defaultsKey, true);
        auto older = ostrakel::PlanInput::sampleTech();
        older.id = ostrakel::Uuid::random();
        older.name = "older plan";
        older.savedAt = ostrakel::Date{1000};
        // The copy differs from the older plan in id, name and save time alone; 2000 against 1000
        // makes it the later one.
        auto newest = older;
        newest.id = ostrakel::Uuid::random();
        newest.name = "newest plan";
        newest.savedAt = ostrakel::Date{2000};
        store.plans().setSaved({older, newest});
        const auto lower = [](std::string text) {
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return text;
        };
        const auto heldNewest = held("plans", lower(newest.id.text()), "mine", "theirs");
        const auto heldOlder = held("plans", lower(older.id.text()), "mine", "theirs");

        MainWindow window({.store = store, .env = {}, .isolated = true});
        window.show();
        // Collects the sections the pages ask to open. The context's callback holds it by
        // reference, so it is declared before the context and outlives it.
        std::vector<AppSection> opened;
        PlanTabContext ctx(store, [&](AppSection s) { opened.push_back(s); });
        FourPlanPages pages(ctx);
        pages.resize(900, 1400);
        pages.show();
        auto* last = pages.findChild<FourRowButton*>("nav.plan.last");
        auto* badge = pages.findChild<HeldBadge*>("nav.plan.last.held");
        QVERIFY(last && badge);
        QTRY_VERIFY(last->isVisibleTo(&pages));
        QCOMPARE(last->title(), QString("newest plan"));
        // The badge already exists while nothing is held and is merely hidden, which is why one
        // pointer to it serves the whole test.
        QVERIFY(!badge->isVisibleTo(&pages));

        store.sync().setSyncConflicts({heldNewest});
        QTRY_VERIFY(window.conflictSheet());
        QVERIFY(putOff(window));
        // The badge the list of plans shows, beside the row of the held plan, in the diver's words.
        QTRY_VERIFY(badge->isVisibleTo(&pages));
        // Counted over all the pages, so a badge on any other row would fail here.
        QCOMPARE(visibleBadges(pages).size(), 1);
        QCOMPARE(badge->accessibleName(), T(19425));
        QCOMPARE(badge->toolTip(), T(20000));
        QVERIFY(badge->geometry().left() >= last->geometry().right());
        badge->click();
        // This conflict was put off just above, so its sheet can only have come back through the
        // badge.
        QTRY_COMPARE(shownConflict(window), heldNewest.id());
        QVERIFY(putOff(window));
        // The row itself leads to the conflict too, and the plan is not opened unsettled.
        QTest::mouseClick(last, Qt::LeftButton);
        QTRY_COMPARE(shownConflict(window), heldNewest.id());
        // The sheet has appeared by now, so the click has been handled: no section was asked for,
        // and the plan being worked on is still another one.
        QVERIFY(opened.empty());
        QVERIFY(store.tech().id != newest.id);
        QVERIFY(putOff(window));

        // A conflict on another plan badges that plan's list row, not the newest plan's.
        store.sync().setSyncConflicts({heldOlder});
        QTRY_VERIFY(window.conflictSheet());
        QVERIFY(putOff(window));
        QTRY_VERIFY(!badge->isVisibleTo(&pages));
        QTest::mouseClick(last, Qt::LeftButton);
        QTRY_COMPARE(store.tech().id, newest.id);
        QCOMPARE(opened.size(), std::size_t{1});
        QVERIFY(!window.conflictSheet());

        // Settled: the row opens its plan as ever.
        store.sync().setSyncConflicts({heldNewest});
        // The newest plan's conflict was put off earlier but has left the list since; on its
        // return it raises its sheet anew.
        QTRY_VERIFY(window.conflictSheet());
        QVERIFY(putOff(window));
        QTRY_VERIFY(badge->isVisibleTo(&pages));
        store.sync().setSyncConflicts({});
        QTRY_VERIFY(!badge->isVisibleTo(&pages));
        // The earlier opening is still recorded and the store already holds the newest plan, so
        // neither could prove this click. An emptied list can.
        opened.clear();
        QTest::mouseClick(last, Qt::LeftButton);
        QTRY_COMPARE(opened.size(), std::size_t{1});
        QVERIFY(!window.conflictSheet());
    }

    void heldRecordsAreBadgedAndOpenTheirConflict() {
        Folders folders;
        const auto heldDive = dive(1.7e9, "Blue Hole");
        const auto freeDive = dive(1.7e9 + 86400, "Quarry");
        nlohmann::json logFile = nlohmann::json::array();
        for (const auto& entry : {heldDive, freeDive}) {
            logFile.push_back(nlohmann::json(ostrakel::toJson(entry, ostrakel::DateCoding::store)));
        }
        // The log is written before the session is built on the folders, so the store finds it on
        // disk; the other records go in through the store itself.
        folders.write("divelog.json", logFile.dump());
        Session session(folders);
        Store& store = *session.store;

        // Each kind of record comes as a pair, one held and one free, so a list that badged every
        // row would fail the count of one.
        auto heldPlan = ostrakel::PlanInput::sampleTech();
        heldPlan.id = ostrakel::Uuid::random();
        heldPlan.name = "held plan";
        heldPlan.vizu.reset();
        auto freePlan = heldPlan;
        freePlan.id = ostrakel::Uuid::random();
        freePlan.name = "free plan";
        store.plans().setSaved({freePlan, heldPlan});

        ostrakel::DiverCertification heldCard;
        heldCard.level = "Nitrox";
        store.certCards().upsertCertification(heldCard);
        ostrakel::DiverCertification freeCard;
        freeCard.level = "Rescue";
        store.certCards().upsertCertification(freeCard);
        const auto cards = store.certCards().certificationCards();
        QCOMPARE(cards.size(), std::size_t{2});
        // The id is read back from the store and matched by level, because the order in which the
        // cards are listed is not taken for granted.
        const auto heldCardId = cards[0].level == "Nitrox" ? cards[0].id : cards[1].id;

        TripUI& trips = store.trips().tripUI();
        for (const char* id : {"trip-held", "trip-free"}) {
            ostrakel::Trip trip;
            trip.id = id;
            trip.name = id;
            QVERIFY(trips.save(trip));
        }

        const auto lower = [](std::string text) {
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return text;
        };
        // The order matters: the cases below pick their conflict by index, 0 for the plan, 1 for
        // the log entry, 2 for the card and 3 for the trip.
        const std::vector<SyncRecordConflict> conflicts{
            held("plans", lower(heldPlan.id.text()), "mine", "theirs"),
            held("log", heldDive.id.lowercaseText(), "mine", "theirs"),
            held("certifications", lower(heldCardId.text()), "mine", "theirs"),
            held("trips", "trip-held", "mine", "theirs"),
        };

        MainWindow window({.store = store, .env = {}, .isolated = true});
        window.show();
        store.sync().setSyncConflicts(conflicts);
        // Every sheet put off: none comes back by itself in this session.
        for (std::size_t i = 0; i < conflicts.size(); ++i) {
            QTRY_VERIFY(window.conflictSheet());
            QVERIFY(putOff(window));
        }
        // Nothing waits to be shown any more, yet all four records are still held: putting off is
        // not settling.
        QVERIFY(store.sync().waitingConflicts().empty());

        // The lists are built after the conflicts were set, so they must badge their rows from the
        // state they find, without a change signal to prompt them.
        SavedPlansView plans(store, {});
        plans.resize(1200, 500);
        plans.show();
        CertificationsView certs(store);
        certs.resize(1200, 500);
        certs.show();
        TripsPage tripsPage(trips);
        tripsPage.resize(1200, 600);
        tripsPage.show();
        DiveLogView log(store, {});
        log.resize(1200, 500);
        log.show();

        auto* plansTable = plans.findChild<QTableWidget*>("plans.table");
        QVERIFY(plansTable);
        // The table chooses its own order, so the held row is found by its name; the badge and
        // button names are then built from that row number.
        const int heldPlanRow = plansTable->item(0, 0)->text() == "held plan" ? 0 : 1;
        QCOMPARE(plansTable->item(heldPlanRow, 0)->text(), QString("held plan"));
        const QString planStem = QStringLiteral("plans.row.%1.").arg(heldPlanRow);
        const int heldCardRow = cards[0].id == heldCardId ? 0 : 1;
        auto* certTable = certs.findChild<QTableWidget*>("cert.table");
        QVERIFY(certTable);
        // Searches the model at each call, since rows may arrive or move between two steps; -1
        // means the entry is not listed.
        const auto logRow = [&] {
            auto* table = log.table();
            for (int r = 0; r < table->model()->rowCount(); ++r) {
                if (table->model()->index(r, DiveLogModel::site).data().toString() == "Blue Hole") {
                    return r;
                }
            }
            return -1;
        };

        // One kind of record and how to reach it in its list. Row, way in and editor are
        // functions, so they are evaluated at the moment of each check and not when the table of
        // cases is built; they refer to locals of this test.
        struct Case {
            const char* name;
            QWidget* list;
            QString badgeName; ///< empty where the list paints its badge itself
            std::string conflictId;
            std::function<QWidget*()> row; ///< the held record's row
            std::function<void()> open;    ///< the record's own way in
            std::function<bool()> editing; ///< an editor of the record opened
        };
        const std::vector<Case> cases{
            {"plan", &plans, planStem + "held", conflicts[0].id(),
             [&] { return plansTable->cellWidget(heldPlanRow, 0); },
             [&] { plans.findChild<QPushButton*>(planStem + "open")->click(); },
             [&] { return store.tech().id == heldPlan.id; }},
            {"certification card", &certs, "cert.row.held", conflicts[2].id(),
             [&] { return certTable->cellWidget(heldCardRow, 5); },
             [&] {
                 certTable->cellWidget(heldCardRow, 7)
                     ->findChild<QPushButton*>("cert.row.edit")
                     ->click();
             },
             [&] { return certs.editor() != nullptr; }},
            {"trip", &tripsPage, "trip-row-held", conflicts[3].id(),
             [&] { return tripsPage.findChild<QWidget*>("trip-row-trip-held"); },
             [&] {
                 // The trip row is opened from the keyboard, so this case covers the key path as
                 // the others cover clicks.
                 auto* row = tripsPage.findChild<QWidget*>("trip-row-trip-held");
                 QTest::keyClick(row, Qt::Key_Return);
             },
             [&] { return tripsPage.editor() != nullptr; }},
            {"log entry",
             &log,
             {},
             conflicts[1].id(),
             [] { return nullptr; },
             [&] {
                 auto* table = log.table();
                 // The log draws its buttons through a delegate, so there is no widget to click.
                 // The cell's rectangle is in viewport coordinates, and the delegate tells where
                 // in it the edit button lies.
                 const QRect cell =
                     table->visualRect(table->model()->index(logRow(), DiveLogModel::actions));
                 QTest::mouseClick(
                     table->viewport(), Qt::LeftButton, {},
                     DiveLogDelegate::buttonRect(cell, DiveLogDelegate::Action::edit).center());
             },
             [&] { return log.editor() != nullptr; }},
        };
        for (const auto& c : cases) {
            if (!c.badgeName.isEmpty()) {
                // One badge, on the held record's row, saying why in the diver's words.
                QTRY_COMPARE(visibleBadges(*c.list).size(), 1);
                auto* badge = visibleBadges(*c.list).front();
                QCOMPARE(badge->objectName(), c.badgeName);
                // The row is tested for null first; being its ancestor proves that the badge
                // belongs to the held record and not to its free neighbour.
                QVERIFY2(c.row() && c.row()->isAncestorOf(badge), c.name);
                QCOMPARE(badge->accessibleName(), T(19425));
                QCOMPARE(badge->toolTip(), T(20000));
                badge->click();
                QTRY_VERIFY2(shownConflict(window) == c.conflictId, c.name);
                QVERIFY(putOff(window));
            } else {
                QTRY_VERIFY(logRow() >= 0);
                // The log's badges are texts in the model under a role of their own. The list may
                // hold others as well, so the check asks whether this one is among them.
                const auto badges = log.table()
                                        ->model()
                                        ->index(logRow(), DiveLogModel::source)
                                        .data(DiveLogModel::badgesRole);
                QVERIFY2(badges.toStringList().contains(T(19425)), c.name);
            }
            if (c.badgeName.isEmpty()) {
                // The painted badge opens the conflict as a badge button does.
                auto* table = log.table();
                QTest::mouseClick(
                    table->viewport(), Qt::LeftButton, {},
                    table->visualRect(table->model()->index(logRow(), DiveLogModel::source))
                        .center());
                QTRY_VERIFY2(shownConflict(window) == c.conflictId, c.name);
                // The click on the badge must not fall through to the row and start editing the
                // entry.
                QVERIFY2(!c.editing(), c.name);
                QVERIFY(putOff(window));
            }
            c.open();
            QTRY_VERIFY2(shownConflict(window) == c.conflictId, c.name);
            // For the plan, editing means that the store has switched to it; for the other kinds,
            // that the view has an editor open. Neither may happen while the record is held.
            QVERIFY2(!c.editing(), c.name);
            QVERIFY(putOff(window));
            // The conflict id is collection and record id joined by a slash: "trips/trip-held"
            // splits at the first one into "trips" and "trip-held". The record stays held after
            // all these sheets were put off.
            QVERIFY2(store.sync().heldInConflict(c.conflictId.substr(0, c.conflictId.find('/')),
                                                 c.conflictId.substr(c.conflictId.find('/') + 1)),
                     c.name);
        }

        // Settled: the badges go, and the records open as ever.
        store.sync().setSyncConflicts({});
        // The log has no badge widgets, so it passes this loop at once; its painted badge is
        // checked through the model below.
        for (const auto& c : cases) {
            QTRY_VERIFY2(visibleBadges(*c.list).isEmpty(), c.name);
        }
        QVERIFY(!log.table()
                     ->model()
                     ->index(logRow(), DiveLogModel::source)
                     .data(DiveLogModel::badgesRole)
                     .toStringList()
                     .contains(T(19425)));
        // The first case is the plan. The same action that led to the sheet in the loop now makes
        // true the very condition that had to stay false there.
        cases.front().open();
        QTRY_VERIFY(store.tech().id == heldPlan.id);
        QVERIFY(!window.conflictSheet());
    }
};

} // namespace trevanor::tests::held_badges_test

// Outside the namespace the class needs its full name here, but the runner compares only what
// follows the last colon, so "--class HeldBadgesTest" is enough to select it.
TREVANOR_QT_MAIN(trevanor::tests::held_badges_test::HeldBadgesTest)
#include "held_badges_test.moc"
