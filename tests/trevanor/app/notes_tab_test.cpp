// Tab leaves every multi-line text box of the sheets and forms for the next control, as it
// leaves every other field: a tab character is never typed into a note.
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/certs/certification_editor.hpp"
#include "trevanor/log/dive_log_editor.hpp"
#include "trevanor/planner/results/notes_view.hpp"
#include "trevanor/profile/insurance_editor.hpp"
#include "trevanor/profile/personal_tab.hpp"
#include "trevanor/shell/report_problem_view.hpp"
#include "trevanor/sites/site_sheets.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/trips/trip_editors.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <vector>

namespace trevanor::tests::notes_tab_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// A row pairs a label for failure messages with a factory. The widget is built against a Session
// that the caller keeps, so it has to be destroyed before that Session.
struct Sheet {
    const char* name;
    std::function<std::unique_ptr<QWidget>(Session&)> make;
};

// Returns factories rather than widgets, so nothing is built until the test calls make with the
// session for that row.
std::vector<Sheet> sheets() {
    // Puts a trip with the id "t" into the session's book before handing out its TripUI, so the
    // editors below that are given "t" name a trip that is already stored. It captures nothing, so
    // each factory can hold its own copy.
    const auto trip = [](Session& session) -> TripUI& {
        ostrakel::Trip t;
        t.id = "t";
        t.name = "Bali";
        t.startDate = "2030-05-01";
        t.endDate = "2030-05-09";
        session.store->trips().tripBook().upsert(t);
        return session.store->trips().tripUI();
    };
    return {
        {"trip editor",
         [trip](Session& s) {
             // A second object that shares just the id with the stored trip; name and dates are
             // not set here.
             ostrakel::Trip t;
             t.id = "t";
             return std::make_unique<TripEditor>(trip(s), t,
                                                 std::function<void(const std::string&)>{});
         }},
        {"flight editor",
         [trip](Session& s) {
             return std::make_unique<FlightEditor>(trip(s), "t", ostrakel::Flight{}, true);
         }},
        {"transfer editor",
         [trip](Session& s) {
             return std::make_unique<TransferEditor>(trip(s), "t", ostrakel::Transfer{}, true);
         }},
        {"stay editor",
         [trip](Session& s) {
             return std::make_unique<StayEditor>(trip(s), "t", ostrakel::Stay{}, true);
         }},
        {"planned dive editor",
         [trip](Session& s) {
             return std::make_unique<PlannedDiveEditor>(trip(s), "t", ostrakel::PlannedDive{},
                                                        true);
         }},
        {"new dive site",
         [](Session&) {
             return std::make_unique<SiteEditor>(ostrakel::DiveSite{},
                                                 [](const ostrakel::DiveSite&) {});
         }},
        {"new dive centre",
         [](Session&) {
             return std::make_unique<CenterEditor>(ostrakel::DiveCenter{},
                                                   [](const ostrakel::DiveCenter&) {});
         }},
        {"log editor",
         [](Session& s) {
             return std::make_unique<DiveLogEditor>(*s.store, ostrakel::DiveLogEntry{}, true, false,
                                                    DiveLogEditor::OnSave{});
         }},
        {"certification editor",
         [](Session& s) {
             return std::make_unique<CertificationEditor>(*s.store, ostrakel::DiverCertification{},
                                                          nullptr);
         }},
        {"insurance editor",
         [](Session& s) {
             return std::make_unique<InsuranceEditor>(*s.store, ostrakel::InsurancePolicy{},
                                                      nullptr);
         }},
        {"personal tab", [](Session& s) { return std::make_unique<PersonalTab>(*s.store); }},
        {"report a problem",
         [](Session& s) { return std::make_unique<ReportProblemView>(*s.store); }},
        {"plan notes", [](Session& s) { return std::make_unique<NotesView>(*s.store); }},
    };
}

/// The multi-line text boxes of `root` a diver can reach with the keys.
std::vector<QWidget*> textBoxes(QWidget* root) {
    // Visibility is part of the filter, so the widget must be shown before this is called; on a
    // hidden root the result is empty.
    std::vector<QWidget*> found;
    for (QWidget* each : root->findChildren<QWidget*>()) {
        // Neither class derives from the other, so both casts are needed. The mask keeps a box
        // with Qt::StrongFocus, which includes Qt::TabFocus, and drops one with Qt::ClickFocus,
        // where the result is 0.
        if ((qobject_cast<QPlainTextEdit*>(each) != nullptr ||
             qobject_cast<QTextEdit*>(each) != nullptr) &&
            each->isVisible() && each->isEnabled() && (each->focusPolicy() & Qt::TabFocus) != 0) {
            found.push_back(each);
        }
    }
    return found;
}

// The box must be one of the two types textBoxes() accepts: the second cast is used without a
// check.
QString textOf(QWidget* box) {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
        return plain->toPlainText();
    }
    return qobject_cast<QTextEdit*>(box)->toPlainText();
}

} // namespace

// Q_OBJECT in a source file needs the generated notes_tab_test.moc, which is included at the end.
class NotesTabTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() before each test function.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void tabLeavesEveryNotesField() {
        for (const Sheet& sheet : sheets()) {
            // Destruction runs in reverse order: the widget goes first, then the session, then the
            // folders. Keep the three declared in this order.
            Folders folders;
            Session session(folders);
            const std::unique_ptr<QWidget> shown = sheet.make(session);
            shown->resize(800, 900);
            shown->show();
            shown->activateWindow();
            // QApplication::focusWidget() reports a widget of the active window, so without this
            // wait the focus checks below could not succeed.
            QVERIFY2(QTest::qWaitForWindowActive(shown.get()), sheet.name);
            const auto boxes = textBoxes(shown.get());
            // A sheet without a reachable box would skip the inner loop and pass unchecked, so an
            // empty list fails.
            QVERIFY2(!boxes.empty(), sheet.name);
            for (QWidget* box : boxes) {
                const QString what = QStringLiteral("%1: %2").arg(QString::fromLatin1(sheet.name),
                                                                  box->objectName());
                box->setFocus(Qt::TabFocusReason);
                // Focus must have arrived before the key is sent; otherwise the check that it left
                // the box would pass without Tab doing anything.
                QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box, 5000);
                const QString before = textOf(box);
                QTest::keyClick(box, Qt::Key_Tab);
                QVERIFY2(QApplication::focusWidget() != box, qPrintable(what));
                QVERIFY2(!textOf(box).contains(QLatin1Char('\t')), qPrintable(what));
                // Catches what the tab check cannot, such as selected text being replaced or other
                // characters being typed.
                QCOMPARE(textOf(box), before);
                // Back again with Shift+Tab, as from any field.
                box->setFocus(Qt::TabFocusReason);
                QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box, 5000);
                // Qt delivers Shift+Tab as Key_Backtab with the shift modifier, not as Key_Tab.
                QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
                QVERIFY2(QApplication::focusWidget() != box, qPrintable(what));
                QCOMPARE(textOf(box), before);
            }
        }
    }
};

TREVANOR_QT_MAIN(trevanor::tests::notes_tab_test::NotesTabTest)

} // namespace trevanor::tests::notes_tab_test

#include "notes_tab_test.moc"
