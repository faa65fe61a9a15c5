// The plan's totals block and the manual setpoint and stop padding editors over the state.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/plan_totals_view.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/planner/manual_setpoints_view.hpp"
#include "trevanor/planner/padding_list_view.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "../state/store_fixture.hpp"
#include "controls_gallery.hpp"

#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

namespace trevanor::tests::plan_editors_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ManualSetpoint;
using ostrakel::StopPadding;
using ostrakel::UnitSystem;

namespace {

// An absent list counts as 0, the same as an empty one; tests that care about the difference read
// the optional itself.
std::size_t setpointRows(const Store& store) {
    const auto& rows = store.tech().settings.manualSetpoints;
    return rows ? rows->size() : 0;
}

// Enters a value as a user would. Selecting all makes the keys replace the old text, so "30" over
// "21" does not become a mix of both, and Return finishes the edit so that the field hands its
// value on.
void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

/// Lets deferred deletions of rebuilt rows run.
void settleWidgets() {
    // Deferred deletions are sent by name because processEvents() alone may leave them waiting
    // outside a running event loop. Until they run, findChild() could still return an old row with
    // the same object name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

class PlanEditorsTest : public QObject {
    Q_OBJECT
private slots:
    // Language, units and locale are global to the process and some tests change them, so each
    // test starts from the same values. Expected texts such as "21" and "1.3" rest on them.
    void init() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(UnitSystem::metric);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Follows one list through its states: off, on with a first row, edited, reset, filled up, off
    // again, and emptied by its remove button. After the steps the state is compared, and where it
    // matters the widgets too.
    void manualSetpointsTurnOnEditRemoveAndAdd() {
        Folders folders;
        Session session(folders);
        ManualSetpointsView view(*session.store);
        QCOMPARE(view.rowCount(), 0);
        QVERIFY(view.addButton()->isHidden());
        // The chips carry a boolean: chip 0 stands for off and chip 1 for on.
        QCOMPARE(view.chips()->selection(), QVariant(false));

        view.chips()->chip(1)->click();
        settleWidgets();
        QCOMPARE(session->tech().settings.decoSetpoint, 1.3);
        // Turning the changes on adds one row, setpoint 1.5 at 21 m, and leaves the deco setpoint
        // at 1.3.
        QCOMPARE(*session->tech().settings.manualSetpoints,
                 (std::vector<ManualSetpoint>{{1.5, 21}}));
        QCOMPARE(view.rowCount(), 1);
        QVERIFY(!view.addButton()->isHidden());

        // An edited row is discarded when "on" is chosen again.
        type(view.findChild<QLineEdit*>("plan.setpoints.0.depth.field"), "30");
        QCOMPARE(session->tech().settings.manualSetpoints->front().depthM, 30.0);
        // 1.9 is refused: the field reports a rejection and the state keeps 1.5.
        type(view.findChild<QLineEdit*>("plan.setpoints.0.setpoint.field"), "1.9");
        QVERIFY(!view.findChild<NumField*>("plan.setpoints.0.setpoint")->rejected().isEmpty());
        QCOMPARE(session->tech().settings.manualSetpoints->front().setpoint, 1.5);
        // Chip 1 is already selected here; clicking it again still replaces the list, so the depth
        // goes from 30 back to 21.
        view.chips()->chip(1)->click();
        settleWidgets();
        QCOMPARE(*session->tech().settings.manualSetpoints,
                 (std::vector<ManualSetpoint>{{1.5, 21}}));
        QCOMPARE(view.findChild<QLineEdit*>("plan.setpoints.0.depth.field")->text(),
                 QStringLiteral("21"));

        // Starts with one row, so nine clicks give ten. The button must be offered before each
        // click and be gone at ten, which is the limit.
        for (int rows = 1; rows < 10; ++rows) {
            QVERIFY(!view.addButton()->isHidden());
            view.addButton()->click();
            settleWidgets();
        }
        QCOMPARE(setpointRows(*session.store), std::size_t{10});
        QCOMPARE(session->tech().settings.manualSetpoints->back(), (ManualSetpoint{1.6, 6}));
        QVERIFY(view.addButton()->isHidden());

        view.chips()->chip(0)->click();
        settleWidgets();
        // Off is stored as no list at all, not as an empty one.
        QVERIFY(!session->tech().settings.manualSetpoints);

        // Removing the last row turns manual changes off.
        view.chips()->chip(1)->click();
        settleWidgets();
        view.findChild<QToolButton*>("plan.setpoints.0.remove")->click();
        settleWidgets();
        QVERIFY(!session->tech().settings.manualSetpoints);
        QCOMPARE(view.rowCount(), 0);
        QCOMPARE(view.chips()->selection(), QVariant(false));
        QVERIFY(view.addButton()->isHidden());
    }

    void setpointPresetIsWrittenWithTheLanguagesDecimalSign() {
        Folders folders;
        Session session(folders);
        // Sets English again even when a failed check leaves the function early. It is declared
        // after the session, so it runs while the session still exists.
        const auto english = qScopeGuard([&] { session->changeLanguage("en"); });
        for (const auto& [language, preset] :
             {std::pair{"ru", "1,3"}, std::pair{"de", "1,3"}, std::pair{"en", "1.3"}}) {
            session->changeLanguage(language);
            // A new view for each language, so its captions are made after the change.
            ManualSetpointsView view(*session.store);
            const QString chip = view.chips()->chip(1)->text();
            QVERIFY2(chip.contains(QLatin1String(preset)), qPrintable(chip));
        }
    }

    // Adds in feet, then in metres, and expects one row throughout, though the stored depths of
    // the two systems differ slightly.
    void paddingButtonMergesIntoOneStopInEitherUnitSystem() {
        Folders folders;
        Session session(folders);
        PaddingListView view(*session.store);
        QVERIFY(view.findChild<QLabel*>("plan.padding.none"));

        session->setUnits(UnitSystem::imperial);
        settleWidgets();
        view.addButton()->click();
        settleWidgets();
        view.addButton()->click();
        settleWidgets();
        // The added stop is 20 ft, and 20 × 0.3048 = 6.096 m. The second click raises the value of
        // that row to 2 instead of adding another row.
        QCOMPARE(*session->tech().settings.stopPadding,
                 (std::vector<StopPadding>{StopPadding(6.096, 2)}));
        QCOMPARE(view.rowCount(), 1);
        QCOMPARE(view.row(0)->lineEdit()->text(), QStringLiteral("2"));

        session->setUnits(UnitSystem::metric);
        settleWidgets();
        view.addButton()->click();
        settleWidgets();
        // In metric the stop is 6 m. The row at 6.096 m is taken as the same stop, so it moves to
        // 6 and its value becomes 2 + 1 = 3.
        QCOMPARE(*session->tech().settings.stopPadding,
                 (std::vector<StopPadding>{StopPadding(6, 3)}));

        // Zero removes the row, and with the last row gone the list itself is dropped from the
        // settings.
        type(view.row(0)->lineEdit(), "0");
        settleWidgets();
        QVERIFY(!session->tech().settings.stopPadding);
        QCOMPARE(view.rowCount(), 0);
        QVERIFY(view.findChild<QLabel*>("plan.padding.none"));
    }

    void totalsShowFourOrFiveLinesAndNothingForAFailure() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        ostrakel::PlanResult result = session->result();
        QVERIFY(!result.error);

        PlanTotalsView totals;
        totals.setResult(result, nullptr);
        QVERIFY(!totals.isHidden());
        // One layout item for each line, so the count is the number of lines shown.
        QCOMPARE(totals.layout()->count(), 4);

        // Only the plan and the input are filled in; that is enough to bring the fifth line.
        ostrakel::Vizu::VizuResult cave{.plan = result, .input = session->tech()};
        QCOMPARE(PlanTotalsView::lines(result, &cave).size(), std::size_t{5});
        totals.setResult(result, &cave);
        settleWidgets();
        // Names count from zero, so "totals.4" is the fifth line.
        auto* fifth = totals.findChild<QLabel*>("totals.4");
        QVERIFY(fifth && fifth->font().bold() && fifth->wordWrap());

        result.error = "No cylinders";
        totals.setResult(result, nullptr);
        QVERIFY(totals.isHidden());
        // Read without settling first, so the layout must be emptied at once and not by a later
        // deletion.
        QCOMPARE(totals.layout()->count(), 0);
    }

    // Draws the three parts on one page for a person to judge; the only check made here is that an
    // image came out.
    void looksRightInEnglishAndGerman() {
        for (const char* language : {"en", "de"}) {
            ostrakel::I18n::setLanguage(language);
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            auto plan = session->tech();
            plan.settings.manualSetpoints = std::vector<ManualSetpoint>{{1.5, 21}, {1.6, 6}};
            plan.settings.stopPadding = std::vector<StopPadding>{{9, 2}, {6, 3}};
            session->setTech(plan);
            // Waits for the changed plan to settle, so the totals below are taken from the result
            // that belongs to it.
            QVERIFY(session.settled());
            QWidget page;
            auto* column = new QVBoxLayout(&page);
            auto* totals = new PlanTotalsView(&page);
            totals->setResult(session->result(), nullptr);
            column->addWidget(totals);
            column->addWidget(new ManualSetpointsView(*session.store, &page));
            column->addWidget(new PaddingListView(*session.store, &page));
            // The language is part of the name, so the two pictures do not overwrite each other.
            const QImage image =
                renderControl(page, 440, QStringLiteral("plan-editors-") + language);
            QVERIFY(!image.isNull());
        }
    }
};

TREVANOR_QT_MAIN(PlanEditorsTest)
} // namespace trevanor::tests::plan_editors_test
#include "plan_editors_test.moc"
