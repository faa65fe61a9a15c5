// The Trips section: the empty page and a new trip, the list by phase, the trip page's header,
// rows, suggestions, places, copying, deleting and the requests from other screens.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/trips/photo_test_support.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/trips/trip_controls.hpp"
#include "trevanor/trips/trip_detail.hpp"
#include "trevanor/trips/trip_editors.hpp"
#include "trevanor/trips/trips_page.hpp"

#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/trips/trip_time.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>

namespace trevanor::tests::trips_page_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

/// A rig whose model also knows a log, sites and cards.
struct TripsRig : PhotoRig {
    std::vector<ostrakel::DiveLogEntry> log;
    std::vector<ostrakel::DiveSite> sites;
    std::vector<ostrakel::DiverCertification> cards;
    // The hook below reads this each time it is called, as it does the three lists above, so a
    // test may set any of them after the rig is built.
    bool fixOn = true;

    // Builds the model with hooks that capture the rig by address, so a rig has to stay where it
    // was made. What the model would show the user is gathered in messages, which lets a test
    // count what was told.
    TripsRig() {
        TripUI::Hooks hooks;
        hooks.show = [this](const trevanor::Said& text) { messages.push_back(text.shown()); };
        hooks.log = [this] { return log; };
        hooks.sites = [this] { return sites; };
        hooks.certs = [this] { return cards; };
        hooks.fixOn = [this] { return fixOn; };
        ui = std::make_unique<TripUI>(*book, std::move(hooks));
        // Both handlers look ui up through the rig when they run, and raise the same signal: a
        // changed trip and a changed photo both reach the pages as one kind of change.
        book->setOnChange([this] { emit ui->changed(); });
        book->setOnPhotoChange([this] { emit ui->changed(); });
    }
};

// A trip with no dates given is undated. The zone is set to UTC, so a test that wants the page to
// offer a zone has to clear it first.
ostrakel::Trip named(std::string id, std::string name, std::string start = {},
                     std::string end = {}) {
    ostrakel::Trip trip;
    trip.id = std::move(id);
    trip.name = std::move(name);
    trip.startDate = std::move(start);
    trip.endDate = std::move(end);
    trip.timeZone = "UTC";
    return trip;
}

// The time is read in UTC, and the result is dereferenced unchecked, so it must be one that
// parses, such as "2030-05-02T09:00". The id is whatever the entry was made with; tests read it
// back from the entry to find its widgets.
ostrakel::DiveLogEntry dive(std::string_view local, std::string site = "Reef") {
    ostrakel::DiveLogEntry entry;
    entry.date = ostrakel::Date::fromMillisecondsSince1970(
        static_cast<double>(*ostrakel::TripTime::epoch(local, "UTC", "UTC")));
    entry.site = std::move(site);
    entry.maxDepthM = 18;
    entry.durationMin = 45;
    return entry;
}

// The UTC date that many days from now, negative for the past, cut to its first ten characters as
// in "2030-05-01". The LL keeps the product in 64 bits: 25 days are already 2,160,000,000 ms, more
// than a 32-bit int holds.
std::string today(int days) {
    return ostrakel::TripTime::local(ostrakel::nowMs() + days * 86'400'000LL, "UTC", "UTC")
        .substr(0, 10);
}

// The first widget of that name not itself hidden, or null, so it serves to check absence too. It
// asks isHidden rather than isVisible because several tests never show their page, and nothing on
// an unshown page counts as visible.
template <class W> W* child(QWidget& root, const QString& name) {
    for (auto* widget : root.findChildren<W*>(name)) {
        if (!widget->isHidden()) {
            return widget;
        }
    }
    return nullptr;
}

// The second round takes what the first one left queued. It does not wait for timers or work still
// to come; where a test must wait, it uses the QTRY macros.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

class TripsPageTest : public QObject {
    Q_OBJECT

private slots:
    void theEmptyPageStartsTheFirstTrip() {
        TripsRig rig;
        TripsPage page(*rig.ui);
        page.show();
        auto* add = child<QPushButton>(page, "trip-new");
        QVERIFY(add);
        add->click();
        QVERIFY(page.editor());
        auto* save = page.editor()->saveButton();
        save->click(); // neither a name nor a destination yet: told under the name, kept open
        QVERIFY(!page.editor()->problem()->text().isEmpty());
        // The refused save must not have left a nameless trip in the book.
        QVERIFY(rig.book->trips().empty());
        auto* name = page.editor()->findChild<QLineEdit*>("trip-name");
        QTest::keyClicks(name, "Dahab");
        QVERIFY(save->isEnabled());
        save->click();
        settle();
        QCOMPARE(rig.book->trips().size(), 1u);
        QCOMPARE(rig.book->trips()[0].name, std::string("Dahab"));
        // Saving also selects the new trip by the id the book holds. Its page is then waited for,
        // as it may come later than the two rounds of settle.
        QCOMPARE(page.selected(), rig.book->trips()[0].id);
        QTRY_VERIFY(page.detail());
        QVERIFY(child<QLabel>(*page.detail(), "trip-title")->text() == "Dahab");
        QVERIFY(!child<QWidget>(page, "trips-empty"));
    }

    void theListShowsOnlyPhasesThatHaveTrips() {
        TripsRig rig;
        // A day's margin on both sides keeps the trip under way even if midnight passes between
        // the two calls or before the list is drawn.
        auto now = named("a", "Under way", today(-1), today(1));
        now.flights = {ostrakel::Flight{}, ostrakel::Flight{}};
        QVERIFY(rig.book->upsert(now));
        // Neither name nor dates: this one trip covers both the undated phase and the row that
        // falls back to the general word for a trip.
        QVERIFY(rig.book->upsert(named("b", "", "")));
        TripsListSections list(*rig.ui);
        QVERIFY(list.findChild<QLabel*>("trips-phase-now"));
        QVERIFY(list.findChild<QLabel*>("trips-phase-undated"));
        QVERIFY(!list.findChild<QLabel*>("trips-phase-upcoming"));
        QVERIFY(!list.findChild<QLabel*>("trips-phase-past"));
        auto* row = list.findChild<TripRowButton*>("trip-row-Under way");
        QVERIFY(row);
        // The expected text is looked up with the count of 2, for the two blank flights above, so
        // the check holds in whichever language the tests run.
        QCOMPARE(
            row->findChild<QLabel*>("trip-row-counts")->text(),
            QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{29265}, std::int64_t{2})));
        const auto unnamed = "trip-row-" + ostrakel::I18n::text(ostrakel::TripText::trip);
        QVERIFY(list.findChild<TripRowButton*>(QString::fromStdString(unnamed)));
        QSignalSpy opened(&list, &TripsListSections::open);
        QTest::mouseClick(row, Qt::LeftButton);
        // One click gives one signal, and it carries the trip's id, "a", not the name shown on the
        // row.
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0][0].toString(), QStringLiteral("a"));
    }

    void theCardsCountsReadAlikeInEveryLanguage() {
        // One label form for every count of a card: in Russian the genitive plural throughout,
        // in Chinese one full-width colon.
        const std::string was = ostrakel::I18n::language();
        const struct {
            const char* language;
            const char* counts;
        } languages[] = {
            {"en", "Dives: 1 · Flights: 1 · Photos: 1"},
            {"ru", "Погружений: 1 · Перелётов: 1 · Фото: 1"},
            {"de", "Tauchgänge: 1 · Flüge: 1 · Fotos: 1"},
            {"es", "Inmersiones: 1 · Vuelos: 1 · Fotos: 1"},
            {"zh", "潜水：1 · 航班：1 · 照片：1"},
            {"zh-Hant", "潛水：1 · 航班：1 · 照片：1"},
        };
        for (const auto& language : languages) {
            ostrakel::I18n::setLanguage(language.language);
            // The count of 1 is the telling one: a text with a singular form of its own would
            // differ here. The three parts are joined by the test itself, so it checks the texts
            // and not how a card lays them out.
            const std::string counts =
                ostrakel::I18n::text(ostrakel::TripText::tripDiveCount, std::int64_t{1}) + " · " +
                ostrakel::I18n::text(ostrakel::TextId{29265}, std::int64_t{1}) + " · " +
                ostrakel::I18n::text(ostrakel::TripText::photoCount, std::int64_t{1});
            QCOMPARE(QString::fromStdString(counts), QString::fromUtf8(language.counts));
        }
        // The language belongs to the whole process, so it is put back for the tests that follow.
        ostrakel::I18n::setLanguage(was);
    }

    void aRequestFromAnotherScreenSelectsTheTrip() {
        TripsRig rig;
        QVERIFY(rig.book->upsert(named("a", "First", today(1))));
        QVERIFY(rig.book->upsert(named("b", "Second", today(5))));
        rig.ui->openTrip("b"); // asked before the page exists
        TripsPage page(*rig.ui);
        // No events are run in between: the page takes up the waiting request while it is being
        // built, and the next request moves both the selection and the detail within the call.
        QCOMPARE(page.selected(), std::string("b"));
        rig.ui->openTrip("a");
        QCOMPARE(page.selected(), std::string("a"));
        QCOMPARE(page.detail()->tripId(), std::string("a"));
    }

    void zoneProposalFlightOrderAndCopying() {
        TripsRig rig;
        auto trip = named("t", "Red Sea", "2030-05-01", "2030-05-09");
        // With the UTC from named left in place the trip would already have a zone, and there
        // would be nothing to accept below.
        trip.timeZone.clear();
        ostrakel::Flight late;
        late.id = "late";
        late.number = "TK1";
        late.departLocal = "2030-05-01T10:00";
        late.departZone = "UTC";
        late.arriveZone = "Africa/Cairo";
        late.bookingRef = "QX7K2P";
        // The copies share the arrival zone and the booking; only id, number and departure differ,
        // so the departure alone decides the order.
        ostrakel::Flight none = late;
        none.id = "none";
        none.number = "TK2";
        none.departLocal.clear();
        ostrakel::Flight early = late;
        early.id = "early";
        early.number = "TK3";
        early.departLocal = "2030-05-01T08:00";
        trip.flights = {late, none, early};
        QVERIFY(rig.book->upsert(trip));
        // Given as 10:00, no time, 08:00, the flights come back as 08:00, 10:00, no time: one
        // without a departure goes last.
        const auto order = TripDetailView::stableFlights(trip);
        QCOMPARE(order[0].id, std::string("early"));
        QCOMPARE(order[1].id, std::string("late"));
        QCOMPARE(order[2].id, std::string("none"));
        QCOMPARE(TripDetailView::flightName(trip, "gone"),
                 ostrakel::I18n::text(ostrakel::TripText::flight));

        TripDetailView page(*rig.ui, "T", {}); // the id in other letter case still finds it
        QVERIFY(child<QLabel>(page, "trip-title"));
        QVERIFY(child<QWidget>(page, "flight-row-TK3"));
        auto* accept = child<QPushButton>(page, "zone-accept");
        QVERIFY(accept);
        accept->click();
        settle();
        QCOMPARE(rig.book->trip("t")->timeZone, std::string("Africa/Cairo"));
        QVERIFY(!child<QPushButton>(page, "zone-accept"));
        QVERIFY(child<QLabel>(page, "trip-dates")->text().endsWith(" · Africa/Cairo"));

        page.copyBooking("QX7K2P");
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("QX7K2P"));
        // The notice shows at once and then hides by itself, which has to happen within the five
        // seconds QTRY_VERIFY waits by default.
        QVERIFY(!page.copiedNotice()->isHidden());
        QTRY_VERIFY(page.copiedNotice()->isHidden());

        TripDetailView nothing(*rig.ui, "", {});
        QVERIFY(child<QLabel>(nothing, "trip-missing"));
        QVERIFY(!child<QLabel>(nothing, "trip-title"));
    }

    void suggestionsAreLinkedExcludedAndRestored() {
        TripsRig rig;
        // The first two dives fall within the trip's dates, 1 to 9 May 2030; the third, in 2031,
        // must not be suggested.
        rig.log = {dive("2030-05-02T09:00"), dive("2030-05-03T09:00"), dive("2031-01-01T09:00")};
        QVERIFY(rig.book->upsert(named("t", "Red Sea", "2030-05-01", "2030-05-09")));
        TripDetailView page(*rig.ui, "t", {});
        const auto a = rig.log[0].id.lowercaseText();
        const auto b = rig.log[1].id.lowercaseText();
        QVERIFY(child<QWidget>(page, QString::fromStdString("dive-suggested-" + a)));
        QVERIFY(!child<QWidget>(
            page, QString::fromStdString("dive-suggested-" + rig.log[2].id.lowercaseText())));
        // Buttons are looked up afresh for each step, since a change to the trip may have the page
        // draw its rows anew and leave an old pointer dangling.
        child<QPushButton>(page, QString::fromStdString("dive-add-" + a))->click();
        settle();
        QCOMPARE(rig.book->trip("t")->diveIds, std::vector<std::string>{a});
        QVERIFY(child<QPushButton>(page, QString::fromStdString("dive-unlink-" + a)));
        child<QPushButton>(page, QString::fromStdString("dive-exclude-" + b))->click();
        settle();
        QCOMPARE(rig.book->trip("t")->excludedDiveIds, std::vector<std::string>{b});
        child<QPushButton>(page, QString::fromStdString("dive-restore-" + b))->click();
        settle();
        QVERIFY(rig.book->trip("t")->excludedDiveIds.empty());
        child<QPushButton>(page, "dive-add-all")->click();
        settle();
        // The first dive was linked already and the second is a suggestion again after its
        // restore, so adding all gives two: the first is not doubled and the one from 2031 stays
        // out.
        QCOMPARE(rig.book->trip("t")->diveIds.size(), 2u);
    }

    void aFailedWriteIsToldAndTheDeleteKeepsTheTrip() {
        TripsRig rig;
        QVERIFY(rig.book->upsert(named("t", "Red Sea", "2030-05-01")));
        rig.log = {dive("2030-05-01T09:00")};
        bool deleted = false;
        TripDetailView page(*rig.ui, "t", [&] { deleted = true; });
        const auto file = rig.dir() / "data" / "trips.json";
        std::filesystem::remove(file);
        // A directory standing where the book's file belongs makes the write fail, whatever rights
        // the tests run with. Being empty, it can be removed again below with a plain remove.
        std::filesystem::create_directory(file);
        child<QPushButton>(page,
                           QString::fromStdString("dive-add-" + rig.log[0].id.lowercaseText()))
            ->click();
        QCOMPARE(rig.messages.size(), 1u);
        page.deleteTrip();
        // The failed delete adds a second message to the one from the failed link. The callback
        // has not run and the book still has the trip, so a screen is not closed over a trip that
        // remains.
        QCOMPARE(rig.messages.size(), 2u);
        QVERIFY(!deleted);
        QVERIFY(rig.book->trip("t"));
        std::filesystem::remove(file);
        page.deleteTrip();
        QVERIFY(deleted);
        QVERIFY(!rig.book->trip("t"));
    }

    void placesSuggestCertifyAndPick() {
        TripsRig rig;
        ostrakel::DiveSite wreck;
        wreck.name = "Thistlegorm";
        wreck.latitude = 27.81;
        wreck.longitude = 33.92;
        wreck.certification = "AOW / Nitrox";
        ostrakel::DiveSite reef;
        reef.name = "Blue Hole";
        reef.latitude = 28.57;
        reef.longitude = 34.54;
        rig.sites = {wreck, reef};
        // Lower case and a doubled space on purpose: the logged name must still be matched to the
        // site "Blue Hole".
        auto logged = dive("2030-05-02T09:00", "blue  hole");
        rig.log = {logged};
        auto trip = named("t", "Red Sea", "2030-05-01", "2030-05-09");
        // Only the wreck is in the trip. The reef is suggested through the linked dive logged
        // there, so adding all the suggested sites makes two.
        trip.siteIds = {wreck.id.lowercaseText()};
        trip.diveIds = {logged.id.lowercaseText()};
        QVERIFY(rig.book->upsert(trip));
        ostrakel::DiverCertification card;
        card.level = "Advanced Open Water";
        rig.cards = {card};
        TripDetailView page(*rig.ui, "t", {});
        // The wreck asks for "AOW / Nitrox" and the card covers the first half only, so a single
        // warning is left and it names Nitrox.
        const auto warnings = page.findChildren<QLabel*>("trip-cert-warning");
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings[0]->text().contains("Nitrox"));
        child<QPushButton>(page, "sites-add-all")->click();
        settle();
        QCOMPARE(rig.book->trip("t")->siteIds.size(), 2u);

        page.openPlacePicker(TripDetailView::Places::atlas);
        auto* picker = qobject_cast<PickerSheet*>(page.sheet());
        QVERIFY(picker);
        QVERIFY(!picker->save()); // nothing ticked: told, kept open
        QVERIFY(!picker->findChild<QLabel*>("field-problem")->isHidden());
        const auto boxes = picker->boxes();
        // The two ticks need two boxes, and how many there are depends on the atlas. The second is
        // ticked before the first, but only the number of stored ids is checked, not their order.
        if (boxes.size() >= 2) {
            boxes[1]->setChecked(true);
            boxes[0]->setChecked(true);
            QVERIFY(picker->save());
            QCOMPARE(rig.book->trip("t")->atlasIds.size(), 2u);
        }
    }
};

TREVANOR_QT_MAIN(TripsPageTest)
} // namespace trevanor::tests::trips_page_test
#include "trips_page_test.moc"
