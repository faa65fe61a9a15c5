// The cave route table keeps its rows when a leg's own speed or scooter choice changes: the
// edited field stays where the pointer is and keeps the focus.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/stay_still_check.hpp"
#include "trevanor/cave/vizu_max_field.hpp"
#include "trevanor/cave/vizu_route_section.hpp"
#include "trevanor/state/store_wizard.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/team/vizu_max_edit.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>

#include <functional>

namespace trevanor::tests::vizu_route_rows_still_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;

namespace {

/// A cave line of three points ridden on a scooter, the legs at the plan's speed.
PlanInput scooterLine() {
    // Builds a plan whose third point has no speed or scooter choice of its own, shows the route
    // section in a scroll area and edits that point's row through real key presses and clicks. For
    // each case, staysStill gets the control, the edit and a check of the stored point. Pointers
    // to the table and the control, taken before the edit, are then compared with a new lookup.
    // The cases run on one session and build on each other. A final step changes the plan past the
    // widgets and waits for the row to follow.
    auto plan = ostrakel::VizuEdit::enable(PlanInput::sampleTech());
    // The cases read points[2] and the widgets named vizuLeg.2, so at least three points must
    // exist.
    while (plan.vizu->points.size() < 3) {
        plan = ostrakel::VizuEdit::addPoint(plan);
    }
    // With both values empty, the first speed typed is a real change and not a repeat of a stored
    // one.
    for (auto& point : plan.vizu.mutate().points) {
        point.speedMpm.reset();
        point.dpv.reset();
    }
    return ostrakel::VizuMaxEdit::setDpv(plan, true);
}

} // namespace

class VizuRouteRowsStillTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void aLegsOwnSpeedAndScooterChoiceKeepTheRows() {
        Folders folders;
        Session session(folders);
        session->setTech(scooterLine());
        QScrollArea page;
        page.setWidgetResizable(true);
        // The section has no parent until setWidget hands it to the page. The page is declared
        // after the session, so it goes first and the store outlives the section.
        auto* section = new VizuRouteSection(*session.store, false);
        page.setWidget(section);
        page.resize(900, 420);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        struct Case {
            const char* name;
            const char* control; ///< the widget under the pointer
            std::function<void(QWidget*)> edit;
            std::function<bool(const ostrakel::VizuPoint&)> stored;
        };
        // The order matters: the second case clears the 14 stored by the first, and the fourth
        // click turns back on what the third turned off.
        const Case cases[] = {
            {"own speed typed", "vizuLeg.2.speed.field",
             [](QWidget* w) {
                 auto* edit = qobject_cast<QLineEdit*>(w);
                 edit->setFocus();
                 edit->selectAll();
                 QTest::keyClicks(edit, QStringLiteral("14"));
                 QTest::keyClick(edit, Qt::Key_Return);
             },
             [](const ostrakel::VizuPoint& p) { return p.speedMpm == std::optional<double>(14); }},
            {"own speed cleared", "vizuLeg.2.speed.field",
             [](QWidget* w) {
                 auto* edit = qobject_cast<QLineEdit*>(w);
                 edit->setFocus();
                 edit->selectAll();
                 // Backspace on the selected text leaves the field empty, which must be stored as
                 // no value, not as zero.
                 QTest::keyClick(edit, Qt::Key_Backspace);
                 QTest::keyClick(edit, Qt::Key_Return);
             },
             [](const ostrakel::VizuPoint& p) { return !p.speedMpm; }},
            {"scooter off", "vizuLeg.2.dpv",
             [](QWidget* w) { qobject_cast<QCheckBox*>(w)->click(); },
             [](const ostrakel::VizuPoint& p) { return p.dpv == std::optional<bool>(false); }},
            {"scooter on", "vizuLeg.2.dpv",
             [](QWidget* w) { qobject_cast<QCheckBox*>(w)->click(); },
             [](const ostrakel::VizuPoint& p) { return p.dpv == std::optional<bool>(true); }},
        };
        for (const auto& c : cases) {
            auto* control = section->findChild<QWidget*>(QString::fromLatin1(c.control));
            QVERIFY2(control, c.name);
            // Scrolling comes before the check, so that this movement is not part of what the edit
            // causes.
            page.ensureWidgetVisible(control, 0, 120);
            // QPointer turns null when the table is deleted, so a new table at the same address
            // cannot pass for the old one.
            const QPointer<QWidget> table = section->findChild<QWidget*>("vizuRoute.points");
            QVERIFY2(staysStill(
                         control, [&] { c.edit(control); },
                         [&] { return c.stored(session->tech().vizu->points[2]); }, c.name),
                     c.name);
            // The same rows, not rebuilt ones: the table and the control are the ones shown.
            QVERIFY2(table && table == section->findChild<QWidget*>("vizuRoute.points"), c.name);
            QCOMPARE(section->findChild<QWidget*>(QString::fromLatin1(c.control)), control);
            if (qobject_cast<QLineEdit*>(control)) {
                QVERIFY2(control->hasFocus(), c.name);
            }
        }
        // The fields show what the plan holds after an edit made elsewhere.
        auto other = session->tech();
        // After the loop the point has no own speed and its scooter is on, so both values here are
        // changes.
        other.vizu.mutate().points[2].speedMpm = 9;
        other.vizu.mutate().points[2].dpv = false;
        session->setTech(other);
        auto* speed = section->findChild<VizuMaxField*>("vizuLeg.2.speed");
        // Moves the focus to the page, so no field of the row holds it during the comparison.
        section->window()->setFocus();
        QTRY_COMPARE(speed->value(), std::optional<double>(9));
        QTRY_VERIFY(!section->findChild<QCheckBox*>("vizuLeg.2.dpv")->isChecked());
    }
};

TREVANOR_QT_MAIN(VizuRouteRowsStillTest)
} // namespace trevanor::tests::vizu_route_rows_still_test
#include "vizu_route_rows_still_test.moc"
