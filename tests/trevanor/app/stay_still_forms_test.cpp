// Nothing moves under the pointer in the forms: trip and flight editors, settings, choice
// chips on every family, the atlas view choice and the log editor.
#include "tests/trevanor/app/screen_families.hpp"
#include "tests/trevanor/cave/board/board_fixture.hpp"
#include "tests/trevanor/guided/tree/tree_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/stay_still_check.hpp"
#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/guided/diluent_node.hpp"
#include "trevanor/log/dive_log_editor.hpp"
#include "trevanor/shell/notice_bar.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/tech/vizu_wizard_host.hpp"
#include "trevanor/tools/tools_view.hpp"
#include "trevanor/trips/local_date_field.hpp"
#include "trevanor/trips/proposal_line.hpp"
#include "trevanor/trips/trip_editors.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/trips/trip_book.hpp"

#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/app/stay_still_helpers.hpp"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <vector>

namespace trevanor::tests::stay_still_forms_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ProvMode;
using ostrakel::ProvNode;
using ostrakel::VizuSteps::Step;

using namespace stay_still_helpers;

// Drives real editors and windows with key presses, clicks and setter calls, and checks that a
// control the pointer may rest on keeps its place while messages, hints or rebuilt rows appear
// around it. Most slots build Folders and a Session over them, then an editor or a MainWindow,
// wait until it is exposed, and hand staysStill a control, an action and a condition telling that
// the action took effect. The chip and atlas slots compare rectangles themselves, because a click
// there may replace the very widget being watched. Objects live inside one slot or one loop pass,
// and later stages of a slot start from what earlier ones left in the form.
class StayStillFormsTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls a slot named init before each test function, so the Russian cases of one slot
    // cannot decide the text widths of the next.
    void init() { ostrakel::I18n::setLanguage("en"); }

    // Two checks on one editor, in sequence. The zone check starts from the state the name check
    // left, with the name still empty.
    void tripEditorMessagesComeBelowTheEditedField() {
        Folders folders;
        Session session(folders);
        ostrakel::Trip trip;
        trip.id = "t";
        trip.name = "Red Sea";
        trip.startDate = "2030-05-01";
        trip.endDate = "2030-05-09";
        // The trip goes into the book before the editor opens on it, so the editor works on a trip
        // that is already stored. Its dates run forwards, 1 to 9 May; the emptied name is the
        // change that save is to object to.
        QVERIFY(session->trips().tripBook().upsert(trip));
        TripEditor editor(session->trips().tripUI(), trip, {});
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // The name emptied: the name line says so below it.
        auto* name = editor.findChild<QLineEdit*>("trip-name");
        QVERIFY(name);
        QVERIFY(staysStill(
            name,
            [&] {
                // Select all and one Delete empty the name the way a user does, through the
                // field's own key handling, before save is called directly.
                name->setFocus();
                name->selectAll();
                QTest::keyClick(name, Qt::Key_Delete);
                editor.save();
            },
            [&] { return !editor.problem()->text().isEmpty(); }, "trip editor: name needed"));
        // The notes field keeps its place while the zone's problem line comes and goes above.
        auto* notes = editor.findChild<QWidget*>("trip-notes");
        QVERIFY(notes);
        // "Mars/Olympus" is no zone of the tz database, so the zone's problem line appears.
        // isVisibleTo(&editor) asks whether the line would show along with the editor, which reads
        // the line's own hidden state.
        QVERIFY(staysStill(
            notes, [&] { editor.zoneField()->setValue("Mars/Olympus"); },
            [&] { return editor.zoneProblem()->isVisibleTo(&editor); }, "trip editor: zone"));
    }

    // Three stages share one editor: the departure code goes from IST to I1, then to BKK, and last
    // the arrival moves to the day before the departure.
    void theFlightEditorsMessagesKeepTheFieldsBelowThemStill() {
        Folders folders;
        Session session(folders);
        ostrakel::Trip trip;
        trip.id = "t";
        trip.name = "Red Sea";
        ostrakel::Flight flight;
        flight.from = "IST";
        flight.to = "HRG";
        flight.departLocal = "2030-05-01T08:15";
        flight.departZone = "Europe/Istanbul";
        flight.arriveLocal = "2030-05-01T10:05";
        flight.arriveZone = "Africa/Cairo";
        trip.flights = {flight};
        QVERIFY(session->trips().tripBook().upsert(trip));
        // The editor is given the trip's id "t", not the trip, which is why the upsert comes
        // first.
        FlightEditor editor(session->trips().tripUI(), "t", flight, false);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto* from = editor.findChild<QLineEdit*>("flight-from");
        auto* depart = editor.findChild<QWidget*>("flight-depart");
        auto* seat = editor.findChild<QLineEdit*>("flight-seat");
        // A failed QVERIFY returns from the slot, so a null result of findChild is not used
        // further down.
        QVERIFY(from && depart && seat);
        // The diver's next stop is the departure time, just below the code being typed.
        QVERIFY(staysStill(
            depart,
            [&] {
                from->setFocus();
                from->selectAll();
                // "I1" is too short and holds a digit, unlike the three letters of IST, so the
                // line for a bad code comes up.
                QTest::keyClicks(from, QStringLiteral("I1"));
            },
            [&] { return editor.badCode(true)->isVisibleTo(&editor); }, "flight editor: bad code"));
        QVERIFY(staysStill(
            depart,
            [&] {
                // BKK is well formed and lies in another zone than the Europe/Istanbul entered.
                // One line has to go (bad code) and another has to come (airport proposal or zone
                // hint), and the departure field must hold still through both.
                from->selectAll();
                QTest::keyClicks(from, QStringLiteral("BKK"));
            },
            [&] {
                return !editor.badCode(true)->isVisibleTo(&editor) &&
                       (editor.airportProposal()->isVisibleTo(&editor) ||
                        editor.zoneHint()->isVisibleTo(&editor));
            },
            "flight editor: zone from the airport"));
        QVERIFY(staysStill(
            seat,
            [&] {
                // Arriving on 30 April at 10:05 is 22 h 10 min before the departure on 1 May at
                // 08:15 by the clock. That is more than the few hours between the zones involved,
                // so the order is wrong whichever zone the departure now has.
                editor.findChild<LocalDateField*>("flight-arrive")->setValue("2030-04-30T10:05");
            },
            [&] { return editor.badTime()->isVisibleTo(&editor); },
            "flight editor: arrival before departure"));
    }

    // Each visible, enabled number field has to reject 99999, and has to keep both its place and
    // the keyboard focus while its message appears.
    void aRangeMessageOnTheSettingsPageKeepsTheFieldStill() {
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.resize(1100, 620);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const auto& family : screenFamilies()) {
            // The family is found by its text. Comparing through string_view compares characters,
            // where == on two plain char pointers would compare addresses.
            if (std::string_view(family.name) != "settings") {
                continue;
            }
            openFamily(window, family);
        }
        // The session has to be at rest before the fields are gathered, because the loop below
        // works on raw pointers to them.
        QVERIFY(session.settled());
        // Every number field of the page in turn, each scrolled to the middle of the view.
        int tried = 0;
        for (auto* field : window.currentPage()->findChildren<NumField*>()) {
            if (!field->isVisible() || !field->isEnabled()) {
                continue;
            }
            auto* edit = field->findChild<QLineEdit*>();
            QVERIFY(edit);
            toMiddle(edit);
            // The object name goes into the label, so a failure tells which of the page's fields
            // moved.
            const QString what = QStringLiteral("settings: ") + field->objectName();
            QVERIFY(staysStill(
                edit, [&] { typeInto(edit, QStringLiteral("99999")); },
                [&] { return !field->rejected().isEmpty(); }, what));
            // A field that kept its place but lost the focus would swallow the rest of the typing,
            // so the focus is checked apart from the position.
            QVERIFY2(QApplication::focusWidget() == edit, qPrintable(what));
            ++tried;
        }
        // Without this, a page with no usable number field would pass with nothing checked.
        QVERIFY(tried > 0);
    }

    // Each case builds a fresh window and walks the screen families, clicking the chips of the
    // visible groups and comparing the chips' rectangles before and after. Moves are collected in
    // `moved` and reported together at the end of a case, so one run lists them instead of
    // stopping at the first.
    void choosingAChipMovesNoChipOnAnyFamily() {
        // The widest window and the smallest, where rows of chips wrap.
        const struct {
            const char* language;
            bool smallest;
        } cases[] = {{"en", false}, {"en", true}, {"ru", false}, {"ru", true}};
        for (const auto& c : cases) {
            // Declared first in the loop body, so it is destroyed last, after the window and the
            // session. The session's kits get the same language, so the global setting and the
            // session agree.
            ostrakel::tests::ScopedLanguage scoped(c.language);
            Folders folders;
            Session session(folders);
            session->kits().changeLanguage(c.language);
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(1400, 950);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            if (c.smallest) {
                // expandedTo takes the larger value in each direction: a minimum of 800×500 and a
                // hint of 760×560 give 800×560. A window without an explicit minimum (0×0) falls
                // back to its hint.
                window.resize(window.minimumSize().expandedTo(window.minimumSizeHint()));
            }
            int tried = 0;
            QStringList moved;
            for (const auto& family : screenFamilies()) {
                openFamily(window, family);
                QVERIFY(session.settled());
                // A choice may rebuild the section that holds the chips: they are found anew
                // after each click, by their name (or their place among the page's rows).
                const auto groups = [&window] {
                    // The groups now visible, in the order of findChildren. For a group without an
                    // object name, its index in this list is its only identity.
                    std::vector<ChoiceChips*> out;
                    for (auto* group : window.currentPage()->findChildren<ChoiceChips*>()) {
                        if (group->isVisible()) {
                            out.push_back(group);
                        }
                    }
                    return out;
                };
                const auto find = [&groups](std::size_t at, const QString& name) -> ChoiceChips* {
                    // A named group is found by name alone: once it is gone the result is null,
                    // not a neighbour that slid into its index. An unnamed one is taken by index,
                    // or null if the list became too short.
                    const auto all = groups();
                    for (auto* group : all) {
                        if (!name.isEmpty() && group->objectName() == name) {
                            return group;
                        }
                    }
                    return name.isEmpty() && at < all.size() ? all[at] : nullptr;
                };
                // Each chip's place in its row: a result landing above the row later moves the
                // whole row, which is the page's to hold still, not the chips'.
                const auto places = [](ChoiceChips* group) {
                    // QWidget::geometry is relative to the parent, which is what leaves a shift of
                    // the whole row out of the comparison. A null group gives an empty list.
                    std::vector<QRect> out;
                    for (int i = 0; group && i < group->chipCount(); ++i) {
                        out.push_back(group->chip(i)->geometry());
                    }
                    return out;
                };
                // Names are copied before the first click, since pointers to the groups may dangle
                // after it.
                QStringList names;
                for (auto* group : groups()) {
                    names << group->objectName();
                }
                for (std::size_t at = 0; at < std::size_t(names.size()); ++at) {
                    const QString name = names[qsizetype(at)];
                    // The planner's kind turns the page into another planner: not a choice
                    // made on the page that stays.
                    if (name == QStringLiteral("vizuMode.mode")) {
                        continue;
                    }
                    ChoiceChips* initial = find(at, name);
                    // Counts down, so three chips are clicked as 2, 1, 0. A group that has gone
                    // since the names were taken gives -1 and skips the loop.
                    for (int i = initial ? initial->chipCount() - 1 : -1; i >= 0; --i) {
                        settlePostedLayouts();
                        ChoiceChips* group = find(at, name);
                        if (group == nullptr || group->chip(i) == nullptr) {
                            break;
                        }
                        const auto before = places(group);
                        QTest::mouseClick(group->chip(i), Qt::LeftButton);
                        // The session comes first and the layouts second: what the session's work
                        // changes on the page can be laid out only once it has arrived.
                        QVERIFY(session.settled());
                        settlePostedLayouts();
                        ++tried;
                        // A question answered by its chips goes with its answer.
                        ChoiceChips* still = find(at, name);
                        if (still == nullptr) {
                            break;
                        }
                        // Comparing the whole vectors also catches a chip added or lost, not just
                        // one that shifted.
                        if (const auto after = places(still); after != before) {
                            // Finds the first difference. If `before` holds three rectangles and
                            // `after` the same first two, this stops at 2, and the message shows
                            // the third rectangle against "none".
                            std::size_t first = 0;
                            while (first < std::min(before.size(), after.size()) &&
                                   before[first] == after[first]) {
                                ++first;
                            }
                            const auto rect = [](const std::vector<QRect>& list, std::size_t k) {
                                if (k >= list.size()) {
                                    return QStringLiteral("none");
                                }
                                const QRect& r = list[k];
                                return QStringLiteral("%1,%2 %3×%4")
                                    .arg(r.x())
                                    .arg(r.y())
                                    .arg(r.width())
                                    .arg(r.height());
                            };
                            moved << QStringLiteral("%1 (%2%3) / %4: choosing chip %5 moved chip "
                                                    "%6 from %7 to %8")
                                         .arg(QLatin1String(family.name), QLatin1String(c.language),
                                              QLatin1String(c.smallest ? ", smallest" : ""), name)
                                         .arg(i)
                                         .arg(first)
                                         .arg(rect(before, first), rect(after, first));
                        }
                    }
                }
            }
            QVERIFY(tried > 0);
            QVERIFY2(moved.isEmpty(), qPrintable(moved.join('\n')));
        }
    }

    void theAtlasViewChoiceKeepsItsButtonsWhenTheListGetsShort() {
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.resize(1200, 760);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.navigate([](Navigation& nav) { nav.setPane(MacPane::atlas()); });
        // The buttons may arrive some turns after the pane is switched, so each try looks them up
        // afresh.
        QTRY_VERIFY(window.findChild<QPushButton*>("atlas-view-favorites") &&
                    window.findChild<QPushButton*>("atlas-view-favorites")->isVisible());
        settlePostedLayouts();
        // Favorites comes first because it shortens the list; "all" then starts from that short
        // list and lengthens it again.
        for (const char* view : {"atlas-view-favorites", "atlas-view-all"}) {
            auto* button = window.findChild<QPushButton*>(view);
            QVERIFY2(button, view);
            // The place is mapped into the window, so a move of any container in between counts
            // too, not just a move within the parent.
            const QRect before(button->mapTo(&window, QPoint(0, 0)), button->size());
            QTest::mouseClick(button, Qt::LeftButton);
            settlePostedLayouts();
            // The click may replace the button, hence the second lookup. Being checked shows that
            // the choice was really taken.
            auto* after = window.findChild<QPushButton*>(view);
            QVERIFY2(after && after->isChecked(), view);
            QCOMPARE(QRect(after->mapTo(&window, QPoint(0, 0)), after->size()), before);
        }
    }

    void theLogEditorsMessagesKeepTheFormStill() {
        Folders folders;
        Session session(folders);
        // A default-constructed entry, saved with nothing filled in, is what makes the editor
        // refuse.
        ostrakel::DiveLogEntry entry;
        DiveLogEditor editor(*session.store, entry, true, false, {});
        editor.resize(700, 500);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto* save = editor.findChild<QPushButton*>("log.save");
        QVERIFY(save);
        QVERIFY(staysStill(
            save, [&] { editor.save(); }, [&] { return editor.problem().has_value(); },
            "log editor: refused save"));
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included after it;
// without that include the meta-object would be missing at link time.
TREVANOR_QT_MAIN(trevanor::tests::stay_still_forms_test::StayStillFormsTest)

} // namespace trevanor::tests::stay_still_forms_test

#include "stay_still_forms_test.moc"
