// The trip page's dive sections and places: the order of logged and planned dives, the planned
// dive the add button prepares, the rows that open the editor, and what the trip switch hides.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/trips/photo_test_support.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/texts/date_forms.hpp"
#include "trevanor/trips/trip_controls.hpp"
#include "trevanor/trips/trip_detail.hpp"
#include "trevanor/trips/trip_editors.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/trips/trip_time.hpp"

#include "tests/support/scoped_globals.hpp"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>

namespace trevanor::tests::trip_sections_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

/// A trip model with a log, three plans, sites, cards and the trip switch.
struct SectionsRig : PhotoRig {
    // The hooks hand out these members as they are at the time of the call. Assigning one sends no
    // change signal, so tests fill them before they build the page.
    std::vector<ostrakel::DiveLogEntry> log;
    std::vector<ostrakel::PlanInput> plans;
    std::vector<ostrakel::DiveSite> sites;
    std::vector<ostrakel::DiverCertification> cards;
    bool fixOn = true;

    // The hooks and the book's callback hold this rig's address, so a rig has to stay where it was
    // built for as long as its model or book is in use.
    SectionsRig() {
        for (const char* name : {"A", "B", "C"}) {
            auto plan = ostrakel::PlanInput::sampleTech();
            // The three plans are copies of one sample, so each gets a fresh id; the planned dive
            // tests tell them apart by id alone.
            plan.id = ostrakel::Uuid::random();
            plan.name = name;
            plans.push_back(plan);
        }
        TripUI::Hooks hooks;
        hooks.show = [this](const trevanor::Said& text) { messages.push_back(text.shown()); };
        hooks.log = [this] { return log; };
        hooks.plans = [this] { return plans; };
        hooks.sites = [this] { return sites; };
        hooks.certs = [this] { return cards; };
        hooks.fixOn = [this] { return fixOn; };
        ui = std::make_unique<TripUI>(*book, std::move(hooks));
        // A change of the book becomes the model's changed signal, which is how an open page
        // learns of an upsert or a removed dive. The callback goes through ui when it fires, so ui
        // is set first.
        book->setOnChange([this] { emit ui->changed(); });
    }
};

// The id is fixed because the tests open their pages by "t", so a rig's book holds one trip at a
// time. There is no end date; tests that need suggestions over several days set one.
ostrakel::Trip trip(std::string start = "2025-03-14") {
    ostrakel::Trip t;
    t.id = "t";
    t.name = "Red Sea";
    t.startDate = std::move(start);
    t.timeZone = "UTC";
    return t;
}

// Takes a UTC wall time such as "2025-03-15T09:00". The parsed result is dereferenced unchecked,
// so the text has to be a valid time. The entry keeps the id it was constructed with, and that id
// is what links it to a trip.
ostrakel::DiveLogEntry loggedAt(std::string_view local) {
    ostrakel::DiveLogEntry entry;
    entry.date = ostrakel::Date::fromMillisecondsSince1970(
        static_cast<double>(*ostrakel::TripTime::epoch(local, "UTC", "UTC")));
    entry.site = "Reef";
    return entry;
}

// An empty time is allowed and means the dive has no time yet; an empty plan id means no plan is
// linked.
ostrakel::PlannedDive plannedAt(std::string at, std::string planId = {}) {
    ostrakel::PlannedDive dive;
    dive.at = std::move(at);
    dive.planId = std::move(planId);
    return dive;
}

/// The object names of the visible widgets whose name starts with `stem`, in creation order.
QStringList named(QWidget& root, const QString& stem) {
    QStringList out;
    for (auto* widget : root.findChildren<QWidget*>()) {
        // isHidden() rather than isVisible(): many tests never show the page, and then isVisible()
        // is false for every child, while isHidden() still picks out a widget that was hidden by
        // itself.
        if (widget->objectName().startsWith(stem) && !widget->isHidden()) {
            // Only what follows the stem is kept, usually a dive's id. A widget named exactly like
            // the stem adds an empty string, so the list is still not empty and works as a test of
            // presence.
            out << widget->objectName().mid(stem.size());
        }
    }
    return out;
}

} // namespace

// Drives the real trip page over a SectionsRig: a test fills the rig, stores a trip in the book,
// opens the page on id "t" and finds its widgets by object name. Tests of order and presence leave
// the page unshown. Tests of position show it at a fixed size, let the layouts settle, note
// coordinates in the page's own system, click, wait for the button that proves the page has caught
// up, and measure again. Widgets are looked up afresh after a change, since the old ones may be
// gone.
class TripSectionsTest : public QObject {
    Q_OBJECT

private slots:
    void loggedDivesShowInDiveDateOrder() {
        SectionsRig rig;
        const auto late = loggedAt("2025-03-16T10:00");
        const auto early = loggedAt("2025-03-15T09:00");
        const auto sameAsEarly = loggedAt("2025-03-15T09:00");
        // The log holds early before sameAsEarly and the trip lists them the other way round, so
        // the tie between equal dates shows which of the two orders counts: the trip's.
        rig.log = {early, late, sameAsEarly};
        auto t = trip();
        // Stored later in the list but earlier in time; equal dates keep the list's order.
        t.diveIds = {late.id.lowercaseText(), sameAsEarly.id.lowercaseText(),
                     early.id.lowercaseText(), "gone-from-the-log"};
        QVERIFY(rig.book->upsert(t));
        TripDetailView page(*rig.ui, "t", {});
        // Four ids are stored but three rows expected: an id with no dive in the log gets no row.
        const QStringList expected = {QString::fromStdString(sameAsEarly.id.lowercaseText()),
                                      QString::fromStdString(early.id.lowercaseText()),
                                      QString::fromStdString(late.id.lowercaseText())};
        QCOMPARE(named(page, "dive-unlink-"), expected);
    }

    void aStaysDatesReadInTheShortDateFormOfThePage() {
        // A stay read "10.07 \u2013 20.07" on a page whose every other date read 07/10/2024.
        struct Case {
            const char* language;
            const char* shown;
        };
        const Case cases[] = {{"en", "07/10/2024 \u2013 07/20/2024"},
                              {"ru", "10.07.2024 \u2013 20.07.2024"}};
        for (const auto& c : cases) {
            // Set before the page is built, because the labels take their text in the language of
            // that moment.
            ostrakel::tests::ScopedLanguage language(c.language);
            SectionsRig rig;
            auto t = trip("2024-07-10");
            t.endDate = "2024-07-20";
            ostrakel::Stay stay;
            stay.name = "Reef Lodge";
            stay.checkIn = "2024-07-10";
            stay.checkOut = "2024-07-20";
            t.stays.push_back(stay);
            QVERIFY(rig.book->upsert(t));
            TripDetailView page(*rig.ui, "t", {});
            QStringList texts;
            for (auto* label : page.findChildren<QLabel*>()) {
                texts << label->text();
            }
            // Two steps: the page has to show what DateForms gives, and DateForms has to give the
            // literal of the table. The first ties the stay to the page's shared form, the second
            // keeps that form from changing unnoticed.
            const QString expected = DateForms::date(QDate(2024, 7, 10)) +
                                     QStringLiteral(" \u2013 ") +
                                     DateForms::date(QDate(2024, 7, 20));
            QCOMPARE(expected, QString::fromUtf8(c.shown));
            QVERIFY2(texts.contains(expected), qPrintable(texts.join(QStringLiteral(" | "))));
        }
    }

    void aRemovedDiveKeepsItsRowSoNothingMovesUnderThePointer() {
        // Taking a dive out of the trip used to close its row, and the suggestions' "Add all"
        // came up under the pointer: the next click added every suggested dive.
        const auto shown = [](QWidget& page, const std::string& name) -> QPushButton* {
            // Several buttons may bear one name, hidden ones among them, so the first visible one
            // is taken and null means none. It works only on a shown page, as isVisible() needs
            // the ancestors visible too.
            for (auto* button : page.findChildren<QPushButton*>(QString::fromStdString(name))) {
                if (button->isVisible()) {
                    return button;
                }
            }
            return nullptr;
        };
        // Removes the upper and then the lower of the two linked dives, so the row is tested both
        // with a dive below it and with one above it.
        for (const int removed : {0, 1}) {
            SectionsRig rig;
            rig.log = {loggedAt("2025-03-15T09:00"), loggedAt("2025-03-16T09:00"),
                       loggedAt("2025-03-17T09:00")};
            const std::string first = rig.log[0].id.lowercaseText();
            const std::string second = rig.log[1].id.lowercaseText();
            auto t = trip();
            // The end date opens the range up to 20 March. The dive of 17 March is in it but not
            // linked, so it is a suggestion and "Add all" is on the page from the start.
            t.endDate = "2025-03-20";
            t.diveIds = {first, second};
            QVERIFY(rig.book->upsert(t));
            TripDetailView page(*rig.ui, "t", {});
            page.resize(700, 1600);
            page.show();
            const std::string key = removed == 0 ? first : second;
            auto* unlink = shown(page, "dive-unlink-" + key);
            QVERIFY(unlink && shown(page, "dive-add-all"));
            // Positions are true only once pending layout work is done; measured earlier, rowY
            // could be that of an unfinished page.
            settleLayouts();
            // Noted in page coordinates before the click, since the button itself may be replaced
            // by the change. It stands for a pointer that stays put.
            const QPoint pointer = unlink->mapTo(&page, unlink->rect().center());
            const int rowY = unlink->mapTo(&page, QPoint()).y();
            unlink->click();
            QTRY_VERIFY(shown(page, "dive-relink-" + key));
            settleLayouts();
            QCOMPARE(rig.book->trip("t")->diveIds.size(), std::size_t(1));
            // The same row is under the pointer, now offering to add the dive back.
            auto* under = page.childAt(pointer);
            QVERIFY(under);
            auto* relink = shown(page, "dive-relink-" + key);
            // childAt gives the deepest widget, which may be the button, a label or the row's own
            // background, so both the row and anything inside it count.
            QVERIFY2(relink->parentWidget()->isAncestorOf(under) || relink->parentWidget() == under,
                     qPrintable(under->objectName()));
            QCOMPARE(relink->mapTo(&page, QPoint()).y(), rowY);
            // Nor is the dive offered twice: the suggestions name only the third.
            QCOMPARE(named(page, "dive-suggested-"),
                     QStringList{QString::fromStdString(rig.log[2].id.lowercaseText())});
            // Adding back has to work from the same row and bring the trip to two dives again.
            relink->click();
            QTRY_VERIFY(shown(page, "dive-unlink-" + key));
            QCOMPARE(rig.book->trip("t")->diveIds.size(), std::size_t(2));
        }
    }

    void anAddedSuggestionKeepsItsRowSoNothingMovesUnderThePointer() {
        // Adding the last suggested dive used to take the suggestions' line away above the
        // pointer: everything under it moved up by a line.
        const auto shown = [](QWidget& page, const std::string& name) -> QPushButton* {
            // Same look-up as in the test above: the first visible button of that name, or null.
            // The null answer is used below to see whether "Add all" is gone.
            for (auto* button : page.findChildren<QPushButton*>(QString::fromStdString(name))) {
                if (button->isVisible()) {
                    return button;
                }
            }
            return nullptr;
        };
        // With one suggestion the click adds the last of them, the case where the line above could
        // vanish; with two, one suggestion stays and so does the line.
        for (const int suggestions : {1, 2}) {
            SectionsRig rig;
            rig.log = {loggedAt("2025-03-15T09:00"), loggedAt("2025-03-16T09:00")};
            // Cuts the log to the wanted number; the first dive is the one added in both passes.
            rig.log.resize(static_cast<std::size_t>(suggestions));
            auto t = trip();
            t.endDate = "2025-03-20";
            QVERIFY(rig.book->upsert(t));
            TripDetailView page(*rig.ui, "t", {});
            page.resize(700, 1600);
            page.show();
            const std::string key = rig.log[0].id.lowercaseText();
            auto* add = shown(page, "dive-add-" + key);
            QVERIFY(add);
            // The gallery lies below the dive section, so its y stands for everything under the
            // rows: if any line above came or went, it would move.
            auto* below = page.findChild<QWidget*>(QStringLiteral("trip-gallery"));
            QVERIFY(below);
            settleLayouts();
            const QPoint pointer = add->mapTo(&page, add->rect().center());
            // Measured on the row, not on the button, because the add and unlink buttons need not
            // sit at the same height within it.
            const int rowY = add->parentWidget()->mapTo(&page, QPoint()).y();
            const int belowY = below->mapTo(&page, QPoint()).y();
            add->click();
            QTRY_VERIFY(shown(page, "dive-unlink-" + key));
            settleLayouts();
            QCOMPARE(rig.book->trip("t")->diveIds, std::vector<std::string>{key});
            // The dive's row is still under the pointer, now offering to take it out again.
            auto* unlink = shown(page, "dive-unlink-" + key);
            auto* under = page.childAt(pointer);
            QVERIFY(under);
            QVERIFY2(unlink->parentWidget()->isAncestorOf(under) || unlink->parentWidget() == under,
                     qPrintable(under->objectName()));
            QCOMPARE(unlink->parentWidget()->mapTo(&page, QPoint()).y(), rowY);
            QCOMPARE(below->mapTo(&page, QPoint()).y(), belowY);
            // "Add all" has something to offer only while an unlinked suggestion remains, so it
            // shows after the click in the pass with two dives and not in the pass with one.
            QCOMPARE(shown(page, "dive-add-all") != nullptr, suggestions == 2);
            // Taking it out again leaves the row where it is, a suggestion again.
            unlink->click();
            QTRY_VERIFY(shown(page, "dive-add-" + key));
            settleLayouts();
            QVERIFY(rig.book->trip("t")->diveIds.empty());
            // The row is looked up again through its new add button; the widget it had before the
            // two clicks may no longer exist.
            QCOMPARE(shown(page, "dive-add-" + key)->parentWidget()->mapTo(&page, QPoint()).y(),
                     rowY);
            QCOMPARE(below->mapTo(&page, QPoint()).y(), belowY);
        }
    }

    void theLastSuggestionLeftOutKeepsTheSuggestionsLineSoNothingBelowMoves() {
        // Leaving out the last suggested dive took the suggestions' line away: with another dive
        // already left out, everything below the pointer moved up by that line.
        SectionsRig rig;
        rig.log = {loggedAt("2025-03-15T09:00"), loggedAt("2025-03-16T09:00")};
        auto t = trip();
        t.endDate = "2025-03-20";
        QVERIFY(rig.book->upsert(t));
        const std::string early = rig.log[0].id.lowercaseText();
        const std::string late = rig.log[1].id.lowercaseText();
        // Left out before the page opens, so the left-out dives already have their place there.
        // Without that, the first one left out would add a line as the suggestions' line went, and
        // the two changes could hide each other.
        rig.book->exclude(late, "t");
        TripDetailView page(*rig.ui, "t", {});
        page.resize(700, 1600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        settleLayouts();
        auto* no = page.findChild<QPushButton*>(QString::fromStdString("dive-exclude-" + early));
        QVERIFY(no && no->isVisible());
        // Confirms the starting state: one dive is still suggested and the other can already be
        // restored.
        QVERIFY(page.findChild<QPushButton*>(QString::fromStdString("dive-restore-" + late)));
        auto* below = page.findChild<QWidget*>(QStringLiteral("trip-gallery"));
        QVERIFY(below);
        const int belowY = below->mapTo(&page, QPoint()).y();
        no->click();
        // The restore button of this dive appears only once the page has taken in the change, so
        // it marks the moment from which measuring makes sense.
        QTRY_VERIFY(page.findChild<QPushButton*>(QString::fromStdString("dive-restore-" + early)));
        settleLayouts();
        QCOMPARE(below->mapTo(&page, QPoint()).y(), belowY);
        // Brought back, it is a suggestion again and still nothing below moves.
        page.findChild<QPushButton*>(QString::fromStdString("dive-restore-" + early))->click();
        QTRY_VERIFY(page.findChild<QPushButton*>(QString::fromStdString("dive-exclude-" + early)));
        settleLayouts();
        QCOMPARE(below->mapTo(&page, QPoint()).y(), belowY);
    }

    void aLoggedDiveWithoutASiteIsNamedAsSuch() {
        // The program that wrote an imported file, or "by hand", is where a dive came from; a
        // dive with no site is named for that, in the diver's language.
        const ostrakel::tests::ScopedLanguage english("en");
        auto imported = loggedAt("2026-11-14T10:30");
        imported.site.clear();
        // The source is set here and on the dive with a site, so the test can show that the word
        // reaches no label in either case.
        imported.importSource = "hand";
        auto typed = loggedAt("2026-11-14T14:00");
        typed.site.clear();
        auto sited = loggedAt("2026-11-15T09:00");
        sited.site = "Blue Heron Bridge";
        sited.importSource = "hand";
        auto garmin = loggedAt("2026-11-16T09:00");
        garmin.site.clear();
        // With no site but a Garmin number, the name is the numbered text with 12 in it and not
        // "No site".
        garmin.garminDiveNumber = 12;
        const struct {
            const char* name;
            const ostrakel::DiveLogEntry& entry;
            std::string en;
            // Empty means the Russian name is not compared for this case.
            std::string ru;
        } cases[] = {
            {"imported, no site", imported, "No site", "Без места"},
            {"typed in, no site", typed, "No site", "Без места"},
            {"imported with a site", sited, "Blue Heron Bridge", "Blue Heron Bridge"},
            {"Garmin's numbered dive", garmin, ostrakel::I18n::text(573, 12), ""},
        };
        for (const auto& c : cases) {
            QCOMPARE(TripControls::diveName(c.entry), QString::fromStdString(c.en));
            // A fresh parent for each case; it owns the line and takes it down at the end of the
            // pass.
            QWidget host;
            auto* line = TripControls::diveLine(c.entry, &host);
            QStringList texts;
            for (auto* label : line->findChildren<QLabel*>()) {
                texts << label->text();
            }
            QVERIFY2(texts.contains(QString::fromStdString(c.en)), c.name);
            QVERIFY2(!texts.join(' ').contains(QStringLiteral("hand")), c.name);
            if (!c.ru.empty()) {
                // Scoped to this block, so English is back before the next case compares its
                // English name.
                ostrakel::tests::ScopedLanguage russian("ru");
                QCOMPARE(TripControls::diveName(c.entry), QString::fromStdString(c.ru));
            }
        }
    }

    void aLoggedDiveShowsItsTimeInTheFormOfTheTripsOtherTimes() {
        // A logged dive reads in the form of the planned dives, flights and stays beside it.
        auto entry = loggedAt("2025-03-15T09:05");
        entry.maxDepthM = 24.6;
        entry.durationMin = 52;
        // The date is held as seconds in a floating number. Rounding to the nearest millisecond,
        // not cutting off, keeps a value a hair under the whole from falling one millisecond
        // short.
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(
            static_cast<qint64>(std::llround(entry.date.secondsSince1970() * 1000)));
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
            const char* depth;
        };
        // Units and language vary apart from each other: 24.6 m is 80.7 ft and shows as 81, the
        // unit's name follows the language, and German writes the decimal comma.
        const Case cases[] = {{"en", ostrakel::UnitSystem::metric, "24.6 m"},
                              {"en", ostrakel::UnitSystem::imperial, "81 ft"},
                              {"ru", ostrakel::UnitSystem::imperial, "81 фт"},
                              {"de", ostrakel::UnitSystem::metric, "24,6 m"}};
        for (const auto& c : cases) {
            ostrakel::tests::ScopedLanguage language(c.language);
            ostrakel::tests::ScopedUnits units(c.units);
            QWidget host;
            auto* line = TripControls::diveLine(entry, &host);
            QStringList texts;
            for (auto* label : line->findChildren<QLabel*>()) {
                texts << label->text();
            }
            const QString shown = texts.join(QStringLiteral(" | "));
            const QString expected = DateForms::dateTime(when);
            // The entry was set at 09:05 UTC and is formatted on the device's clock, so this holds
            // where that clock reads UTC on the day. It also proves that logged dives and the
            // trip's stored wall times share one form.
            QCOMPARE(expected, QString::fromStdString(TripUI::local("2025-03-15T09:05")));
            const QString zoned = QString::fromStdString(ostrakel::I18n::text(
                ostrakel::TextId{28650}, expected.toStdString(),
                ostrakel::TripTime::resolve({}, ostrakel::TripTime::deviceZone()).id));
            // The time carries its zone's name, and the separator after it shows that it opens a
            // longer line, not that it stands as a label of its own.
            QVERIFY2(shown.contains(zoned + QStringLiteral(" · ")), qPrintable(shown));
            QVERIFY2(shown.contains(QString::fromUtf8(c.depth)), qPrintable(shown));
        }
    }

    void theFlyAfterBoxNamesItsZoneBesideADiveLoggedInAnother() {
        // A Cairo trip with a dive logged on a computer kept on UTC: the box's clock and the
        // dive's clock are two hours apart, and neither may pass for the other.
        ostrakel::tests::ScopedLanguage language("en");
        SectionsRig rig;
        auto dive = loggedAt("2026-12-30T10:00");
        dive.durationMin = 46;
        rig.log = {dive};
        auto t = trip("2026-12-28");
        t.timeZone = "Africa/Cairo";
        t.diveIds = {dive.id.lowercaseText()};
        ostrakel::Flight back;
        back.id = "back";
        back.number = "MS2";
        // 14:00 in Cairo is 12:00 UTC, an hour and fourteen minutes after the wait ends at 10:46
        // UTC, so the box gives its "clear" wording and not a warning.
        back.departLocal = "2026-12-31T14:00";
        back.departZone = "Africa/Cairo";
        back.arriveZone = "UTC";
        t.flights = {back};
        QVERIFY(rig.book->upsert(t));
        TripDetailView page(*rig.ui, "t", {});
        page.resize(800, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Reads the visible labels afresh on every call, one per line, so it can be polled while
        // the page fills in.
        const auto texts = [&page] {
            QStringList out;
            for (const auto* label : page.findChildren<QLabel*>()) {
                if (label->isVisible()) {
                    out << label->text();
                }
            }
            return out.join(QLatin1Char('\n'));
        };
        const auto zoned = [](const char* wall, const char* zone) {
            return QString::fromStdString(ostrakel::I18n::text(
                ostrakel::TextId{28650}, std::string(wall), std::string(zone)));
        };
        // 10:46 UTC, the dive's end, and a day's wait: 12:46 on Cairo's clock the next day. The
        // zone leads the line, so the departure's clock is named as much as the clear time's.
        const QString clear = QString::fromStdString(ostrakel::I18n::text(
            ostrakel::TextId{28781}, std::string("Africa/Cairo"),
            ostrakel::I18n::text(ostrakel::TripText::noflyFlightOk, std::string("02:00 PM"),
                                 std::string("12:46 PM"))));
        // The checks are worked out off the main thread, so the box comes some time after the page
        // and has to be waited for.
        QTRY_VERIFY2(texts().contains(clear), qPrintable(texts()));
        // The zone already leads the line; the clear time must not name it a second time.
        QVERIFY2(!texts().contains(zoned("12:46 PM", "Africa/Cairo")), qPrintable(texts()));
        const std::string device =
            ostrakel::TripTime::resolve({}, ostrakel::TripTime::deviceZone()).id;
        // The dive's own row keeps the device's clock: 10:00 there beside 12:46 in the box, each
        // with its zone named.
        QVERIFY2(texts().contains(zoned("12/30/2026 10:00 AM", device.c_str())),
                 qPrintable(texts()));
        // Asked after the box has appeared: the page and this call share one model, so the result
        // is ready. Asked sooner, the list could still be empty.
        const auto checks = rig.ui->checks(*rig.book->trip("t"));
        QCOMPARE(checks.size(), std::size_t{1});
        const auto end = *ostrakel::TripTime::epoch("2026-12-30T10:46", "UTC", "UTC");
        // The wait is 24 hours in milliseconds, 86,400,000, counted from the dive's end at 10:46
        // and not from its start at 10:00.
        QCOMPARE(checks[0].until, end + 24 * 3'600'000LL);
        QCOMPARE(QString::fromStdString(
                     ostrakel::TripTime::local(checks[0].until, "Africa/Cairo", "UTC")),
                 QStringLiteral("2026-12-31T12:46"));
    }

    void aFlightWhoseArrivalsClockReadsEarlierNamesBothZones() {
        // Moscow to Cairo lands at 12:00 on Cairo's clock after leaving at 12:30 on Moscow's:
        // the row names each clock's zone rather than show an arrival before its departure.
        // Clocks of one zone, or an arrival reading later, keep the bare times.
        ostrakel::tests::ScopedLanguage language("en");
        struct Case {
            const char* name;
            const char* arriveLocal;
            const char* arriveZone;
            bool zonesNamed;
        };
        // Each flight leaves Moscow at 12:30. Cairo's clock is an hour behind, so 12:00 there is
        // 13:00 in Moscow: a true arrival that reads as if it came before the departure. At 13:30
        // the zones still differ, but the order reads right and they stay unnamed.
        const Case cases[] = {
            {"the arrival's clock reads earlier", "2026-12-18T12:00", "Africa/Cairo", true},
            {"the arrival's clock reads later", "2026-12-18T13:30", "Africa/Cairo", false},
            {"one zone", "2026-12-18T16:00", "Europe/Moscow", false},
        };
        for (const auto& c : cases) {
            SectionsRig rig;
            auto t = trip("2026-12-18");
            ostrakel::Flight out;
            out.id = "out";
            out.number = "SU420";
            out.departLocal = "2026-12-18T12:30";
            out.departZone = "Europe/Moscow";
            out.arriveLocal = c.arriveLocal;
            out.arriveZone = c.arriveZone;
            t.flights = {out};
            QVERIFY(rig.book->upsert(t));
            TripDetailView page(*rig.ui, "t", {});
            page.resize(800, 900);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            const QString departs = QString::fromStdString(TripUI::local(out.departLocal));
            QString line;
            QTRY_VERIFY2(
                [&] {
                    for (const auto* label : page.findChildren<QLabel*>()) {
                        // The arrow and the departure time together pick the flight's row out of
                        // the other labels that may show either alone.
                        if (label->isVisible() && label->text().contains(QChar(0x2192)) &&
                            label->text().contains(departs)) {
                            // Kept outside the lambda, so the checks after the wait read the very
                            // text that ended it.
                            line = label->text();
                            return true;
                        }
                    }
                    return false;
                }(),
                c.name);
            const QString zoned = QString::fromStdString(ostrakel::I18n::text(
                ostrakel::TextId{28650}, TripUI::local(out.departLocal), out.departZone));
            // Checked for both ends: the departure with its zone as one piece of text, then the
            // arrival's zone by name. In the last case both zones are Moscow, so neither may show.
            QVERIFY2(line.contains(zoned) == c.zonesNamed, qPrintable(line));
            QVERIFY2(line.contains(QString::fromStdString(out.arriveZone)) == c.zonesNamed,
                     qPrintable(line));
        }
    }

    void plannedDivesShowInTimeOrder() {
        SectionsRig rig;
        auto t = trip();
        // By index: 0 at 14:00, 1 with no time, 2 at 08:30, 3 at 14:00. The expected order is 1,
        // 2, 0, 3: the untimed dive leads, and the two equal times keep the order of the list.
        t.plannedDives = {plannedAt("2025-03-15T14:00"), plannedAt(""),
                          plannedAt("2025-03-15T08:30"), plannedAt("2025-03-15T14:00")};
        QVERIFY(rig.book->upsert(t));
        const auto& d = t.plannedDives;
        const auto ordered = TripDetailView::plannedInOrder(t);
        const std::vector<std::string> ids = {ordered[0].id, ordered[1].id, ordered[2].id,
                                              ordered[3].id};
        QCOMPARE(ids, (std::vector<std::string>{d[1].id, d[2].id, d[0].id, d[3].id}));
        TripDetailView page(*rig.ui, "t", {});
        QStringList rows;
        for (const auto& id : ids) {
            rows << QString::fromStdString(id);
        }
        // The page's rows are compared with the same ids, so the order worked out by
        // plannedInOrder is also the one shown.
        QCOMPARE(named(page, "planned-row-"), rows);
    }

    void theAddButtonPreparesTheNextPlannedDive() {
        SectionsRig rig;
        const auto id = [&rig](int i) { return rig.plans[static_cast<std::size_t>(i)].id; };
        struct Case {
            const char* name;
            bool fixOn;
            std::vector<int> planned;
            const char* start;
            // Index into the rig's plans of the one expected in the new dive.
            int plan;
            bool timed;
        };
        // With the switch on, plans A and C used leave B; with all three used it starts over at A,
        // and no time is set. With it off, A comes even though it is already planned, and the time
        // is 09:00 on the start day, or today if there is none.
        const Case cases[] = {
            {"the first plan not planned yet", true, {0, 2}, "2025-03-14", 1, false},
            {"every plan planned: the first", true, {0, 1, 2}, "2025-03-14", 0, false},
            {"switch off: first plan, first morning", false, {0}, "2025-03-14", 0, true},
            {"switch off, no start: today", false, {}, "", 0, true},
        };
        // One rig serves all the cases: each stores its trip under the same id and opens a new
        // page, after the switch has been set.
        for (const auto& c : cases) {
            auto t = trip(c.start);
            for (const int i : c.planned) {
                // Stored in upper case: the comparison ignores letter case.
                t.plannedDives.push_back(plannedAt("2025-03-15T08:00", id(i).text()));
            }
            rig.fixOn = c.fixOn;
            QVERIFY(rig.book->upsert(t));
            TripDetailView page(*rig.ui, "t", {});
            const auto dive = page.newPlanned(t);
            // The trip holds the ids in upper case, yet the prepared dive carries its plan's id in
            // lower case.
            QVERIFY2(dive.planId == id(c.plan).lowercaseText(), c.name);
            const std::string today =
                ostrakel::TripTime::dateString(ostrakel::nowMs(), "UTC", "UTC");
            // Today is taken in UTC because that is the trip's zone. An untimed dive has an empty
            // string here, not a date without an hour.
            const std::string at =
                c.timed ? (std::string(c.start).empty() ? today : c.start) + "T09:00" : "";
            QVERIFY2(dive.at == at, c.name);
        }
    }

    void aPlannedRowAndTheAddButtonOpenTheEditor() {
        SectionsRig rig;
        auto t = trip();
        t.plannedDives = {plannedAt("2025-03-15T08:30", rig.plans[0].id.lowercaseText())};
        QVERIFY(rig.book->upsert(t));
        TripDetailView page(*rig.ui, "t", {});
        auto* row = page.findChild<TripRowButton*>(
            QString::fromStdString("planned-row-" + t.plannedDives[0].id));
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton);
        // The cast gives null if the open sheet is some other editor, so the check after it covers
        // both that a sheet opened and that it is the right kind.
        auto* editor = qobject_cast<PlannedDiveEditor*>(page.sheet());
        QVERIFY(editor);
        QCOMPARE(editor->draft(), t.plannedDives[0]);
        // isVisibleTo() asks whether the button would show along with the editor, so the answer
        // does not depend on the page being on screen.
        QVERIFY(editor->deleteButton()->isVisibleTo(editor));
        editor->close();

        page.addItem(TripDetailView::Item::planned);
        editor = qobject_cast<PlannedDiveEditor*>(page.sheet());
        QVERIFY(editor);
        // Plan A is already used by the stored dive, so the new one gets the next, B.
        QCOMPARE(editor->draft().planId, rig.plans[1].id.lowercaseText());
        QVERIFY(editor->timeProposal()); // no time yet: the editor offers the first morning
        // A dive that is not yet in the trip has nothing to delete.
        QVERIFY(!editor->deleteButton()->isVisibleTo(editor));
    }

    void theTripSwitchHidesTheAtlasPlacesAndCertificationWarnings() {
        // The bundled catalogue may be absent or empty; the check of the atlas rows is then
        // skipped and the others still run.
        const auto& catalog = ostrakel::VizuAtlas::bundled().catalog;
        for (const bool fixOn : {true, false}) {
            SectionsRig rig;
            rig.fixOn = fixOn;
            ostrakel::DiveSite wreck;
            wreck.name = "Thistlegorm";
            // The rig holds no cards, so a site that asks for a certification is enough to raise
            // the warning while the switch is on.
            wreck.certification = "AOW / Nitrox";
            rig.sites = {wreck};
            auto t = trip();
            t.siteIds = {wreck.id.lowercaseText()};
            if (catalog && !catalog->records().empty()) {
                t.atlasIds = {catalog->records().front().id};
            }
            QVERIFY(rig.book->upsert(t));
            TripDetailView page(*rig.ui, "t", {});
            // With the switch off the warning goes although the site and the missing card are
            // unchanged: the switch alone decides.
            QCOMPARE(!named(page, "trip-cert-warning").isEmpty(), fixOn);
            QCOMPARE(!named(page, "trip-atlas-add").isEmpty(), fixOn);
            if (!t.atlasIds.empty()) {
                QCOMPARE(!named(page, "atlas-remove-").isEmpty(), fixOn);
            }
            QVERIFY(!named(page, "trip-site-add").isEmpty());    // the sites' own button stays
            QCOMPARE(rig.book->trip("t")->atlasIds, t.atlasIds); // hidden, never dropped
        }
    }
};

TREVANOR_QT_MAIN(TripSectionsTest)
} // namespace trevanor::tests::trip_sections_test
#include "trip_sections_test.moc"
