// The focus stays on the control the diver edited when its rows are built anew, or goes on to
// the next one Tab reaches; never back to the window's first control.
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/stay_still_check.hpp"
#include "trevanor/cave/ux/vizu_point_list_panel.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/planner/model_section.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/cave/edit/vizu_point_list.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"

#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace trevanor::tests::stay_still_focus_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

/// A window as the planners stand: a back button first, then rows rebuilt from the state, then
/// a field after them.
struct RowsWindow {
    QWidget window;
    QPushButton* back = new QPushButton(QStringLiteral("Back"), &window);
    QWidget* rows = new QWidget(&window);
    QVBoxLayout* column = new QVBoxLayout(rows);
    QLineEdit* after = new QLineEdit(&window);

    RowsWindow() {
        back->setObjectName(QStringLiteral("back"));
        after->setObjectName(QStringLiteral("after"));
        auto* outer = new QVBoxLayout(&window);
        outer->addWidget(back);
        outer->addWidget(rows);
        outer->addWidget(after);
    }

    /// Rows as a list of cylinders or points has them: one box each, alike, holding a field
    /// with no name of its own and a named one.
    void build(int count) {
        Rebuild::clear(column);
        for (int i = 0; i < count; ++i) {
            auto* row = new QWidget(rows);
            auto* line = new QHBoxLayout(row);
            line->addWidget(new QLineEdit(row));
            auto* named = new QLineEdit(row);
            named->setObjectName(QStringLiteral("named"));
            line->addWidget(named);
            column->addWidget(row);
        }
    }

    QLineEdit* field(int row, int index) const {
        const auto boxes = rows->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        int shown = 0;
        for (QWidget* box : boxes) {
            if (box->isHidden() && box->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
                continue;
            }
            if (shown++ == row) {
                return box->findChildren<QLineEdit*>()[index];
            }
        }
        return nullptr;
    }
};

/// Lets the posted layouts run, so the window stands as the diver sees it.
void settle() {
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

/// A line of three points, the middle one of unknown depth.
ostrakel::PlanInput lineWithUnknownDepth() {
    using namespace ostrakel;
    using namespace ostrakel::testing;
    VizuPlan plan = lineOf({{0, 5}, {50, 10}, {100, 15}});
    plan.points.front().kind = VizuPointKind::entry;
    plan.points.back().kind = VizuPointKind::target;
    plan.points[1].depthKnown = false;
    return inputOf({cylinderOf(1, GasRole::bottom)}, std::move(plan));
}

} // namespace

class StayStillFocusTest : public QObject {
    Q_OBJECT

private slots:
    void rowsBuiltAnewGiveTheFocusBack() {
        struct Case {
            const char* what;
            int row;   ///< the row of the field edited
            int index; ///< 0: the field without a name, 1: the named one
            /// What happens between the rebuild and the rows coming back.
            std::function<void(RowsWindow&)> meanwhile;
            int rowsAfter;   ///< rows built anew
            bool buildLater; ///< the part builds its rows on a later turn of the event loop
            int expectedRow; ///< -1: the focus is on the field after the rows
            bool diverMoved; ///< the diver put the focus elsewhere: it stays there
        };
        const auto activated = [](RowsWindow& w) {
            // The window, activated again, hands the focus to its first control.
            w.back->setFocus(Qt::ActiveWindowFocusReason);
        };
        const auto tabbed = [](RowsWindow& w) { w.after->setFocus(Qt::TabFocusReason); };
        const Case cases[] = {
            {"a field without a name, in the second of three rows", 1, 0, {}, 3, false, 1, false},
            {"a named field, in the third of three rows", 2, 1, {}, 3, false, 2, false},
            {"rows built on a later turn", 1, 1, {}, 3, true, 1, false},
            {"the window activated again meanwhile", 1, 0, activated, 3, true, 1, false},
            {"the edited row gone: the next control by Tab", 2, 1, {}, 2, false, -1, false},
            {"the diver tabbed on meanwhile", 1, 1, tabbed, 3, true, -1, true},
        };
        for (const auto& c : cases) {
            RowsWindow w;
            w.build(3);
            w.window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w.window));
            QTRY_VERIFY(w.field(c.row, c.index) && w.field(c.row, c.index)->isVisible());
            QLineEdit* edited = w.field(c.row, c.index);
            edited->setFocus();
            QVERIFY2(edited->hasFocus(), c.what);
            if (c.buildLater) {
                // The part asks for its rows now and builds them once the event loop runs.
                Rebuild::clear(w.column);
                QTimer::singleShot(30, &w.window, [&w, &c] {
                    for (int i = 0; i < c.rowsAfter; ++i) {
                        auto* row = new QWidget(w.rows);
                        auto* line = new QHBoxLayout(row);
                        line->addWidget(new QLineEdit(row));
                        auto* named = new QLineEdit(row);
                        named->setObjectName(QStringLiteral("named"));
                        line->addWidget(named);
                        w.column->addWidget(row);
                    }
                });
            } else {
                w.build(c.rowsAfter);
            }
            if (c.meanwhile) {
                c.meanwhile(w);
            }
            QWidget* expected = nullptr;
            QTRY_VERIFY2((expected = c.expectedRow >= 0 ? w.field(c.expectedRow, c.index)
                                                        : static_cast<QWidget*>(w.after)) &&
                             expected->hasFocus(),
                         c.what);
            // It stays so: nothing takes the focus on a later turn.
            for (int pass = 0; pass < 3; ++pass) {
                QCoreApplication::processEvents();
            }
            QVERIFY2(expected->hasFocus(), c.what);
            QVERIFY2(c.diverMoved || !w.back->hasFocus(), c.what);
        }
    }

    void theModelChoiceKeepsItsChipFocusedAndInPlace() {
        // The technical planner's model section is built anew by a choice of model; the chip
        // chosen stays focused, even when the window hands its first control the focus on the
        // way, and stays under the pointer.
        Folders folders;
        Session session(folders);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* back = new QPushButton(QStringLiteral("‹ Plan"), &window);
        back->setObjectName(QStringLiteral("nav.back"));
        column->addWidget(back);
        auto* section = new ModelSection(*session.store, &window);
        column->addWidget(section);
        column->addStretch(1);
        window.resize(700, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // There and back: the chip of the model not chosen, twice.
        for (int turn = 0; turn < 2; ++turn) {
            const char* name = session.store->tech().settings.model.isVPM() ? "plan.model.kind.0"
                                                                            : "plan.model.kind.1";
            auto* chip = uniqueShown<QAbstractButton>(window, QString::fromLatin1(name));
            QVERIFY2(chip, name);
            settle();
            QTest::mouseMove(chip, chip->rect().center());
            const QPoint before = chip->mapToGlobal(chip->rect().center());
            // The press focuses the chip, as the window system's press does; then the window,
            // activated again, hands its first control the focus before the rows are back.
            chip->setFocus(Qt::MouseFocusReason);
            QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
            back->setFocus(Qt::ActiveWindowFocusReason);
            QWidget* focus = nullptr;
            QTRY_VERIFY2((focus = QApplication::focusWidget()) != nullptr &&
                             focus->objectName() == QLatin1String(name) && focus->isVisible(),
                         name);
            settle();
            // The chip built anew stands where the one clicked stood.
            QCOMPARE(focus->mapToGlobal(focus->rect().center()), before);
        }
    }

    void aDepthSetOnAnUnknownPointKeepsTheFocusOnThePoint() {
        // Set by its button or by Return in the field: the focus stays on the point's depth, or
        // goes on to the next control, never back to the window's first one.
        for (const bool byReturn : {false, true}) {
            const char* what = byReturn ? "Return" : "button";
            ostrakel::PlanInput input = lineWithUnknownDepth();
            VizuPointListPanel* panel = nullptr;
            QWidget window;
            auto* column = new QVBoxLayout(&window);
            auto* back = new QPushButton(QStringLiteral("‹ Plan"), &window);
            back->setObjectName(QStringLiteral("nav.back"));
            column->addWidget(back);
            panel = new VizuPointListPanel(
                input,
                [&](const VizuUx::Transform& transform) {
                    input = transform(input);
                    panel->setInput(input);
                },
                [](std::optional<std::int64_t>) {}, nullptr, &window);
            column->addWidget(panel);
            window.resize(560, 900);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            const QString id = QStringLiteral("vizu.pt.depth.1");
            QLineEdit* field = nullptr;
            QTRY_VERIFY2(
                (field = window.findChild<QLineEdit*>(id + ".field")) && field->isVisible(), what);
            auto* apply = window.findChild<QPushButton*>(id + ".apply");
            QVERIFY2(apply, what);
            field->setFocus();
            QTest::keyClicks(field, QStringLiteral("12"));
            QTRY_VERIFY2(apply->isEnabled(), what);
            if (byReturn) {
                QTest::keyClick(field, Qt::Key_Return);
            } else {
                QTest::mouseClick(apply, Qt::LeftButton, {}, apply->rect().center());
            }
            QTRY_VERIFY2(input.vizu->points[1].depthKnown, what);
            QWidget* focus = nullptr;
            QTRY_VERIFY2((focus = QApplication::focusWidget()) != nullptr && focus->isVisible() &&
                             panel->isAncestorOf(focus),
                         what);
            if (byReturn) {
                QCOMPARE(focus->objectName(), id + ".field");
            }
        }
    }
};

} // namespace trevanor::tests::stay_still_focus_test

TREVANOR_QT_MAIN(trevanor::tests::stay_still_focus_test::StayStillFocusTest)
#include "stay_still_focus_test.moc"
