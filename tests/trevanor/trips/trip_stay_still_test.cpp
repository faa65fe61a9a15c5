// The trip page under the pointer: the fly-after-dive lines keep their room as dives come, the
// zone offer's "Correct it" opens the zone picker, and the lines read their times as the
// flight rows do.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
#include "tests/trevanor/trips/photo_test_support.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/texts/date_forms.hpp"
#include "trevanor/trips/proposal_line.hpp"
#include "trevanor/trips/trip_controls.hpp"
#include "trevanor/trips/trip_detail.hpp"
#include "trevanor/trips/trip_editors.hpp"
#include "trevanor/widgets/stay_still.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/trips/trip_time.hpp"

#include "tests/support/scoped_globals.hpp"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <map>
#include <memory>

namespace trevanor::tests::trip_stay_still_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

/// A trip model over a log, with the trip switch on.
struct Rig : PhotoRig {
    std::vector<ostrakel::DiveLogEntry> log;
    Rig() {
        TripUI::Hooks hooks;
        hooks.show = [this](const trevanor::Said& text) { messages.push_back(text.shown()); };
        hooks.log = [this] { return log; };
        hooks.fixOn = [] { return true; };
        ui = std::make_unique<TripUI>(*book, std::move(hooks));
        book->setOnChange([this] { emit ui->changed(); });
    }
};

ostrakel::Flight flightAt(const char* id, const char* departs, ostrakel::FlightKind kind) {
    ostrakel::Flight flight;
    flight.id = id;
    flight.number = id;
    flight.kind = kind;
    flight.departLocal = departs;
    flight.departZone = "UTC";
    return flight;
}

/// Out on the first morning, home on the last; no zone of its own unless given.
ostrakel::Trip trip(const char* zone = "UTC") {
    ostrakel::Trip t;
    t.id = "t";
    t.name = "Red Sea";
    t.startDate = "2030-05-01";
    t.endDate = "2030-05-09";
    t.timeZone = zone;
    t.flights = {flightAt("out", "2030-05-01T10:00", ostrakel::FlightKind::outbound),
                 flightAt("back", "2030-05-09T17:10", ostrakel::FlightKind::back)};
    return t;
}

ostrakel::DiveLogEntry loggedAt(std::string_view local) {
    ostrakel::DiveLogEntry entry;
    entry.date = ostrakel::Date::fromMillisecondsSince1970(
        static_cast<double>(*ostrakel::TripTime::epoch(local, "UTC", "UTC")));
    entry.site = "Reef";
    entry.durationMin = 45;
    entry.maxDepthM = 18;
    return entry;
}

template <class W = QWidget> W* shown(const QWidget& page, const QString& name) {
    for (auto* widget : page.findChildren<W*>(name)) {
        if (widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

std::map<QString, int> placesOf(const QWidget& page, const QStringList& names) {
    std::map<QString, int> places;
    for (const QString& name : names) {
        if (auto* widget = shown(page, name)) {
            places[name] = widget->mapToGlobal(QPoint(0, 0)).y();
        }
    }
    return places;
}

QString visibleTexts(const QWidget& root) {
    QStringList texts;
    for (const auto* label : root.findChildren<QLabel*>()) {
        if (label->isVisible()) {
            texts << label->text();
        }
    }
    return texts.join(QLatin1Char('\n'));
}

bool over(const QWidget& page, const QPoint& global) {
    return QRect(page.mapToGlobal(QPoint(0, 0)), page.size()).contains(global);
}

/// The zone picker open in one of the sheets, if any.
ZonePicker* openPicker() {
    for (auto* window : QApplication::topLevelWidgets()) {
        for (auto* picker : window->findChildren<ZonePicker*>()) {
            if (picker->isVisible()) {
                return picker;
            }
        }
    }
    return nullptr;
}

/// Chooses `zone` in the open picker as a diver does: typed into its search, then Return.
void chooseIn(ZonePicker& picker, const QString& zone) {
    QTest::keyClicks(picker.search(), zone);
    QTest::keyClick(picker.search(), Qt::Key_Return);
}

} // namespace

class StayStillTripsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { StayStill::install(*QCoreApplication::instance()); }
    void init() { ostrakel::I18n::setLanguage("en"); }

    void aDiveLoggedMovesNothingOnTheTripPage_data() {
        QTest::addColumn<bool>("onThePage");
        // Added from the page's suggestions, under the pointer; or linked from the log while
        // the pointer rests on the way home.
        QTest::newRow("a suggestion added") << true;
        QTest::newRow("a dive linked from the log") << false;
    }

    void aDiveLoggedMovesNothingOnTheTripPage() {
        QFETCH(bool, onThePage);
        Rig rig;
        // Seven hours before the way home: too soon.
        rig.log = {loggedAt("2030-05-09T09:00")};
        const std::string key = rig.log[0].id.lowercaseText();
        QVERIFY(rig.book->upsert(trip()));
        TripDetailView page(*rig.ui, "t", {});
        page.resize(800, 900);
        page.move(0, 0);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QString add = QString::fromStdString("dive-add-" + key);
        QTRY_VERIFY(shown(page, add) != nullptr && !rig.ui->checking(*rig.book->trip("t")));
        QVERIFY(poolDrained());
        settleLayouts();
        const QStringList names{"trip-edit", "flight-row-out", "flight-row-back", "trip-dive-pick"};
        const auto before = placesOf(page, names);
        QCOMPARE(before.size(), std::size_t(names.size()));
        QWidget* pointed = onThePage ? shown(page, add) : shown(page, "flight-row-back");
        const QPoint pointer = pointed->mapToGlobal(pointed->rect().center());
        QTest::mouseMove(pointed, pointed->rect().center());
        if (onThePage) {
            QTest::mouseClick(pointed, Qt::LeftButton, {}, pointed->rect().center());
        } else {
            rig.book->link({key}, "t");
        }
        QTRY_VERIFY(shown(page, "trip-nofly-warning") != nullptr);
        QVERIFY(poolDrained());
        settleLayouts();
        QCOMPARE(placesOf(page, names), before);
        const QString under = onThePage ? QString::fromStdString("dive-unlink-" + key)
                                        : QStringLiteral("flight-row-back");
        // The same control is under the pointer: the added dive's own button in its offer's
        // row, or the way home.
        QWidget* there = shown(page, under);
        QVERIFY2(there != nullptr, qPrintable(under));
        const QRect span(there->mapToGlobal(QPoint(0, 0)), there->size());
        QVERIFY2(span.top() <= pointer.y() && pointer.y() <= span.bottom(), qPrintable(under));
        // The warning says which flight, in the room the line kept.
        QVERIFY(visibleTexts(page).contains(QStringLiteral("back")));
    }

    void anAnsweredProposalKeepsItsRoom_data() {
        QTest::addColumn<bool>("stay");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("stay dates accepted") << true << true;
        QTest::newRow("stay dates set aside") << true << false;
        QTest::newRow("planned time accepted") << false << true;
        QTest::newRow("planned time set aside") << false << false;
    }

    void anAnsweredProposalKeepsItsRoom() {
        // After Accept the stay's Phone rose from 261 to 235 and the planned dive's site from
        // 224 to 198: the next click landed on the field above.
        QFETCH(bool, stay);
        QFETCH(bool, accepted);
        Rig rig;
        QVERIFY(rig.book->upsert(trip()));
        std::unique_ptr<TripItemSheet> sheet;
        ProposalLine* proposal = nullptr;
        QString below;
        if (stay) {
            auto editor = std::make_unique<StayEditor>(*rig.ui, "t", ostrakel::Stay{}, true);
            proposal = editor->datesProposal();
            below = QStringLiteral("stay-phone");
            sheet = std::move(editor);
        } else {
            auto editor =
                std::make_unique<PlannedDiveEditor>(*rig.ui, "t", ostrakel::PlannedDive{}, true);
            proposal = editor->timeProposal();
            below = QStringLiteral("planned-site");
            sheet = std::move(editor);
        }
        QVERIFY(proposal != nullptr);
        sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(sheet.get()));
        QTRY_VERIFY(proposal->isVisible());
        settleLayouts();
        const auto before = placesOf(*sheet, {below});
        QCOMPARE(before.size(), std::size_t(1));
        QPushButton* answer = accepted ? proposal->acceptButton() : proposal->fixButton();
        QTest::mouseClick(answer, Qt::LeftButton, {}, answer->rect().center());
        QTRY_VERIFY(!proposal->isVisible());
        settleLayouts();
        QCOMPARE(placesOf(*sheet, {below}), before);
    }

    void correctingTheZoneOpensItsPicker() {
        // "Correct it" is there to choose the zone: on the card, in the trip's sheet and in the
        // flight's, it opens the zone picker with the keys in its search, and the zone chosen
        // is the one taken.
        enum class From { card, tripSheet, flightSheet };
        for (const From from : {From::card, From::tripSheet, From::flightSheet}) {
            Rig rig;
            auto t = trip("");
            t.flights.front().arriveZone = "Africa/Cairo";
            QVERIFY(rig.book->upsert(t));
            TripDetailView page(*rig.ui, "t", {});
            page.resize(800, 900);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            ZoneField* field = nullptr;
            std::unique_ptr<FlightEditor> flight;
            std::unique_ptr<TripEditor> sheet;
            if (from == From::card) {
                QPushButton* fix = nullptr;
                QTRY_VERIFY((fix = shown<QPushButton>(page, "zone-fix")) != nullptr);
                QTest::mouseClick(fix, Qt::LeftButton, {}, fix->rect().center());
                auto* editor = qobject_cast<TripEditor*>(page.sheet());
                QVERIFY(editor != nullptr);
                field = editor->zoneField();
            } else if (from == From::tripSheet) {
                sheet = std::make_unique<TripEditor>(*rig.ui, t,
                                                     std::function<void(const std::string&)>{});
                sheet->resize(700, 700);
                sheet->show();
                QVERIFY(QTest::qWaitForWindowActive(sheet.get()));

                auto* fix = sheet->zoneProposal()->fixButton();
                QTRY_VERIFY(fix->isVisible());
                QTest::mouseClick(fix, Qt::LeftButton, {}, fix->rect().center());
                field = sheet->zoneField();
            } else {
                flight = std::make_unique<FlightEditor>(*rig.ui, "t", ostrakel::Flight{}, true);
                flight->show();
                QVERIFY(QTest::qWaitForWindowExposed(flight.get()));
                auto* to = flight->findChild<QLineEdit*>("flight-to");
                to->setFocus();
                QTest::keyClicks(to, QStringLiteral("HRG"));
                auto* fix = flight->airportProposal()->fixButton();
                QTRY_VERIFY(fix->isVisible());
                QTest::mouseClick(fix, Qt::LeftButton, {}, fix->rect().center());
                field = flight->findChild<ZoneField*>("flight-arrive-zone");
            }
            ZonePicker* picker = nullptr;
            QTRY_VERIFY((picker = openPicker()) != nullptr);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(picker->search()));
            chooseIn(*picker, QStringLiteral("Asia/Makassar"));
            QTRY_VERIFY(openPicker() == nullptr);
            QCOMPARE(field->value(), std::string("Asia/Makassar"));
            // Nothing is stored before the sheet's Save.
            QVERIFY(rig.book->trip("t")->timeZone.empty());
            if (auto* open = page.sheet()) {
                open->close();
            }
        }
    }

    void aZoneCorrectedInTheSheetLeavesThePageWhereItWas() {
        // "Correct it" goes with the offer once the sheet's zone is applied: the page used to
        // come back pushed down by the card's height, holding for the pointer what stood below
        // the card, and the next click landed on the empty band.
        Rig rig;
        auto t = trip("");
        t.flights.front().arriveZone = "Africa/Cairo";
        QVERIFY(rig.book->upsert(t));
        TripDetailView page(*rig.ui, "t", {});
        page.resize(800, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QPushButton* fix = nullptr;
        QTRY_VERIFY((fix = shown<QPushButton>(page, "zone-fix")) != nullptr);
        settleLayouts();
        // The page draws itself anew as its checks come: the button found first may be gone.
        QTRY_VERIFY((fix = shown<QPushButton>(page, "zone-fix")) != nullptr);
        const QStringList still{"trip-title", "trip-edit", "trip-flight-add"};
        const auto before = placesOf(page, still);
        QCOMPARE(before.size(), std::size_t(still.size()));
        QTest::mouseMove(fix, fix->rect().center());
        QTest::mouseClick(fix, Qt::LeftButton, {}, fix->rect().center());
        ZonePicker* picker = nullptr;
        QTRY_VERIFY((picker = openPicker()) != nullptr);
        chooseIn(*picker, QStringLiteral("Africa/Cairo"));
        QTRY_VERIFY(openPicker() == nullptr);
        auto* editor = qobject_cast<TripEditor*>(page.sheet());
        QVERIFY(editor != nullptr);
        QPushButton* save = editor->saveButton();
        QTest::mouseMove(save, save->rect().center());
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        QTRY_COMPARE(rig.book->trip("t")->timeZone, std::string("Africa/Cairo"));
        QTRY_VERIFY(page.sheet() == nullptr || !page.sheet()->isVisible());
        QTRY_VERIFY(shown(page, "zone-fix") == nullptr);
        settleLayouts();
        QVERIFY(over(page, QCursor::pos()));
        QCOMPARE(placesOf(page, still), before);
    }

    void theCardsAnswersTakeTheKeys() {
        // A click on the offer's buttons gives them the keys; once accepted, the offer goes and
        // the keys move on to the control after it.
        Rig rig;
        auto t = trip("");
        t.flights.front().arriveZone = "Africa/Cairo";
        QVERIFY(rig.book->upsert(t));
        TripDetailView page(*rig.ui, "t", {});
        page.resize(800, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QPushButton* accept = nullptr;
        QTRY_VERIFY((accept = shown<QPushButton>(page, "zone-accept")) != nullptr);
        QVERIFY(accept->focusPolicy() & Qt::ClickFocus);
        QVERIFY(shown<QPushButton>(page, "zone-fix")->focusPolicy() & Qt::ClickFocus);
        QTest::mouseClick(accept, Qt::LeftButton, {}, accept->rect().center());
        QTRY_COMPARE(rig.book->trip("t")->timeZone, std::string("Africa/Cairo"));
        QTRY_VERIFY(QApplication::focusWidget() != nullptr &&
                    QApplication::focusWidget()->objectName() == "trip-transfer-add");
    }

    void flyLinesReadTheirTimesAsTheFlightRowsDo() {
        // One clock on the page: a 12-hour language reads the lines in 12 hours, as the rows.
        for (const char* language : {"en", "ru", "de", "zh"}) {
            ostrakel::tests::ScopedLanguage scoped(language);
            ostrakel::I18n::setLanguage(language);
            Rig rig;
            auto t = trip();
            t.diveIds = {};
            QVERIFY(rig.book->upsert(t));
            rig.log = {loggedAt("2030-05-09T09:00")};
            rig.book->link({rig.log[0].id.lowercaseText()}, "t");
            TripDetailView page(*rig.ui, "t", {});
            page.resize(800, 900);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            QTRY_VERIFY(shown(page, "trip-nofly-warning") != nullptr);
            settleLayouts();
            const QString departs = DateForms::time(QTime(17, 10));
            const QString row = visibleTexts(*shown(page, "flight-row-back"));
            QVERIFY2(row.contains(departs), qPrintable(QString(language) + ": " + row));
            const QString warning = visibleTexts(*shown(page, "trip-nofly-warning"));
            QVERIFY2(warning.contains(departs), qPrintable(QString(language) + ": " + warning));
            if (DateForms::timePattern().contains(QLatin1String("ap"), Qt::CaseInsensitive)) {
                QVERIFY2(!warning.contains(QStringLiteral("17:10")), qPrintable(warning));
            }
        }
    }
};

TREVANOR_QT_MAIN(trevanor::tests::trip_stay_still_test::StayStillTripsTest)

} // namespace trevanor::tests::trip_stay_still_test

#include "trip_stay_still_test.moc"
