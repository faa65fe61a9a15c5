// Nothing moves under the pointer on any screen family: plates, notices and messages that come
// with an edit leave the control the diver used where it was.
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
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <vector>

namespace trevanor::tests::stay_still_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ProvMode;
using ostrakel::ProvNode;
using ostrakel::VizuSteps::Step;

using namespace stay_still_helpers;

namespace {

/// A page that opens with a question (a new plan's equipment) blocks the window, the notice
/// bar's buttons with it: the diver answers it first, with its safe answer.
bool answerOpenQuestion() {
    // One answer can bring up the next question, so up to four are turned down in turn. True means
    // that no dialog is left; false means that one would not close in time or that a fifth window
    // is still waiting.
    for (int asked = 0; asked < 4; ++asked) {
        auto* question = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (question == nullptr) {
            return true;
        }
        question->reject();
        // The wait ends when another window, or none, is the active modal one. The pointer is
        // compared and not followed, because rejecting may already have deleted the dialog.
        if (!QTest::qWaitFor([question] { return QApplication::activeModalWidget() != question; },
                             workBoundMs)) {
            return false;
        }
    }
    return QApplication::activeModalWidget() == nullptr;
}

} // namespace

// Many of the tests share one shape: bring a page to a known state, let its layouts finish, note
// where a control stands, act, and compare once the expected change is on screen. Guided steps run
// on a bare StepTreePage over a TreeWorld, the screen families on a whole MainWindow, and the
// tools and cave steps on their own views over a Session.
class StayStillTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    // The plate can come only once there is a result to be out of date, so the plan is computed
    // before the page is built. One edit brings the plate and undoing it takes it away, with the
    // same row held both times.
    void theOutOfDatePlateLeavesTheEditedStepInPlace() {
        TreeWorld world;
        QVERIFY(computed(*world.session.store, ProvMode::ocTech, 30, 25));
        auto page = std::make_unique<StepTreePage>(world.ctx, ProvMode::ocTech);
        // Short enough to scroll, as on a laptop screen.
        page->resize(700, 520);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        settle(*page);
        QVERIFY(shown<QWidget>(*page, "plan.stale") == nullptr);
        auto* row = page->row(ProvNode::gf);
        QVERIFY(row);
        auto* scroll = page->findChild<QScrollArea*>("plan.treeScroll");
        scroll->ensureWidgetVisible(row, 0, 200);
        settle(*page);
        QVERIFY(staysStill(
            row,
            [&] {
                // The edit goes through the view model and not through a control of the page, so
                // what is watched is the redraw alone. The function gets the answers by value and
                // has to return them; changing its copy without returning it would edit nothing.
                world.vm().edit(ProvMode::ocTech, ProvNode::gf, [](ostrakel::TreeAnswers a) {
                    a.gfLow = 40;
                    return a;
                });
            },
            [&] { return !page->redrawPending() && shown<QWidget>(*page, "plan.stale"); },
            "guided step page: out-of-date plate"));
        // And back: the plate goes, the step stays.
        QVERIFY(staysStill(
            row, [&] { world.vm().undoEdit(ProvMode::ocTech); },
            [&] { return !page->redrawPending() && !shown<QWidget>(*page, "plan.stale"); },
            "guided step page: plate gone"));
    }

    // Two rounds on one page, the first at the top of the steps and the second scrolled to the
    // quick edit. In each, plus makes the plan differ from its result, recalculating brings the
    // list of changes, and keeping it clears the way for the next round. The plus button is looked
    // up again after the redraws, since pointers from before may be stale.
    void recalculatingFromTheFootLeavesTheQuickEditWhereItWas() {
        // "Recalculated · what changed" came in at the top of the steps and pushed them down by
        // its height: the next "+" of the quick edit landed on empty space.
        for (const char* language : {"en", "ru"}) {
            ostrakel::tests::ScopedLanguage scoped(language);
            TreeWorld world;
            ostrakel::I18n::setLanguage(language);
            QVERIFY(computed(*world.session.store, ProvMode::rec, 18, 31));
            auto page = std::make_unique<StepTreePage>(world.ctx, ProvMode::rec);
            page->resize(700, 620);
            page->show();
            QVERIFY(QTest::qWaitForWindowExposed(page.get()));
            settle(*page);
            auto* scroll = page->findChild<QScrollArea*>("plan.treeScroll");
            auto* plus = shown<QPushButton>(*page, "plan.quick.timePlus");
            QVERIFY2(scroll && plus, language);
            for (const int top : {0, 1}) {
                // At the top of the steps, and scrolled to the quick edit.
                if (top == 1) {
                    // The keep of the first round rebuilt the steps: the button is a new one.
                    plus = shown<QPushButton>(*page, "plan.quick.timePlus");
                    QVERIFY2(plus, language);
                    scroll->ensureWidgetVisible(plus, 0, 120);
                }
                settle(*page);
                QVERIFY2(waitFor([&] {
                             plus = shown<QPushButton>(*page, "plan.quick.timePlus");
                             return plus != nullptr;
                         }),
                         language);
                QTest::mouseMove(plus, plus->rect().center());
                QTest::mouseClick(plus, Qt::LeftButton);
                QVERIFY(waitFor([&] {
                    return !page->redrawPending() && shown<QPushButton>(*page, "plan.recalc");
                }));
                settle(*page);
                plus = shown<QPushButton>(*page, "plan.quick.timePlus");
                QVERIFY2(plus, language);
                // Noted after the plus press has settled and the recalculate button can be
                // pressed, so a difference found later comes from recalculating and not from the
                // edit before it.
                const QPoint before = plus->mapToGlobal(QPoint(0, 0));
                auto* recalc = shown<QPushButton>(*page, "plan.recalc");
                QVERIFY2(recalc, language);
                QTest::mouseMove(recalc, recalc->rect().center());
                QTest::mouseClick(recalc, Qt::LeftButton);
                // All three are needed: the calculation has produced a difference, the page has
                // redrawn for it, and the list of changes is on screen. Measuring sooner could
                // read the old layout and pass by chance.
                QVERIFY(waitFor([&] {
                    return world.vm().lastDiff().has_value() && !page->redrawPending() &&
                           shown<QWidget>(*page, "plan.diff");
                }));
                settle(*page);
                settleLayouts();
                auto* again = shown<QPushButton>(*page, "plan.quick.timePlus");
                QVERIFY2(again, language);
                // The button found now may be a new object, so the screen positions of the old and
                // the new one are compared instead of following one widget.
                const QPoint after = again->mapToGlobal(QPoint(0, 0));
                QVERIFY2(after == before, qPrintable(QStringLiteral("%1, %2: moved from %3 to %4")
                                                         .arg(QLatin1String(language),
                                                              top == 0 ? "at the top" : "scrolled")
                                                         .arg(before.y())
                                                         .arg(after.y())));
                // Keeping the new result ends the round; otherwise the second one could start with
                // the list of changes already showing and its wait would be met too early.
                press(*page, "plan.keep");
                settle(*page);
            }
        }
    }

    // The page starts tall and is then cut to just above the height of its steps, so the rows of
    // the custom factors are what makes it scroll. The second half moves the model on and holds
    // the calculate button while the hint below it disappears.
    void theInterviewKeepsItsControlsStillAsItsStepsGrowAndItsHintGoes() {
        for (const char* language : {"en", "ru"}) {
            ostrakel::tests::ScopedLanguage scoped(language);
            TreeWorld world;
            ostrakel::I18n::setLanguage(language);
            world.answerDt(ProvMode::ocTech);
            auto page = std::make_unique<StepTreePage>(world.ctx, ProvMode::ocTech);
            page->resize(700, 1400);
            page->show();
            QVERIFY(QTest::qWaitForWindowExposed(page.get()));
            settle(*page);
            // Just tall enough for the steps as they stand: the custom factors' rows overflow.
            auto* scroll = page->findChild<QScrollArea*>("plan.treeScroll");
            QVERIFY(scroll);
            // With a viewport of 1200 and steps that ask for 900, spare is 1200 - 900 - 10 = 290,
            // so the page shrinks from 1400 to 1110 and its view keeps 10 pixels more than the
            // steps need. max() leaves the page as it is when the steps are already taller than
            // the view.
            const int spare =
                scroll->viewport()->height() - scroll->widget()->sizeHint().height() - 10;
            page->resize(700, page->height() - std::max(0, spare));
            settle(*page);
            auto* custom = shown<QPushButton>(*page, "plan.gfCustom");
            QVERIFY2(custom, language);
            // The rows make the page scroll: the centred column must not shift sideways as the
            // bar comes, nor the page jump with the passing layouts.
            QVERIFY(staysStill(
                custom, [&] { QTest::mouseClick(custom, Qt::LeftButton); },
                [&] { return !page->redrawPending() && shown<QWidget>(*page, "plan.gfLow"); },
                "guided interview: custom factors"));
            // Proves that there really is something to scroll. If the rows had fitted, the check
            // above would have said nothing about a sideways shift.
            QVERIFY2(scroll->verticalScrollBar()->maximum() > 0, language);
            // The model answered: the hint under the calculate button goes, the button stays.
            auto* fast = shown<QPushButton>(*page, "plan.fast");
            QVERIFY2(fast && shown<QLabel>(*page, "plan.fastHint"), language);
            QVERIFY(staysStill(
                fast, [&] { world.vm().next(ProvMode::ocTech); },
                [&] { return !page->redrawPending() && !shown<QLabel>(*page, "plan.fastHint"); },
                "guided interview: hint gone"));
        }
    }

    // Seven of the eight answers are given first, and the eighth, the oxygen fill, is the press
    // under test. Next is the control held, since the line that goes would pull it along if the
    // line's room went too.
    void theRebreatherStepsNextStaysWhenItsLastAnswerComes() {
        for (const char* language : {"en", "ru"}) {
            ostrakel::tests::ScopedLanguage scoped(language);
            TreeWorld world;
            ostrakel::I18n::setLanguage(language);
            world.answerDt(ProvMode::ccrTech, 40);
            world.vm().open(ProvMode::ccrTech, ProvNode::dil);
            auto page = openPage(world, ProvMode::ccrTech);
            QVERIFY2(shown<QLabel>(*page, "plan.dil.missing"), language);
            // Every answer but the oxygen fill: the line asking for the rest still shows.
            for (const char* chip :
                 {"plan.dil.chip.Air", "plan.dil.down.chip1", "plan.dil.up.chip0",
                  "plan.dil.dilVol.chip1", "plan.dil.o2Vol.chip1", "plan.dil.spLow.chip0",
                  "plan.dil.spHigh.chip1"}) {
                // Settled after each press: an answer can redraw the step, and the next chip has
                // to be looked for in the page as it then stands.
                press(*page, QString::fromLatin1(chip));
                settle(*page);
            }
            // Still showing after seven answers, so its going can be put down to the eighth.
            QVERIFY2(shown<QLabel>(*page, "plan.dil.missing"), language);
            auto* next = shown<QPushButton>(*page, "plan.next");
            QVERIFY2(next, language);
            auto* fill = shown<QPushButton>(*page, "plan.dil.o2Bar.chip0");
            QVERIFY2(fill, language);
            QVERIFY(staysStill(
                next, [&] { QTest::mouseClick(fill, Qt::LeftButton); },
                [&] { return !page->redrawPending() && !shown<QLabel>(*page, "plan.dil.missing"); },
                "guided rebreather step: the missing-answers line goes"));
            QVERIFY2(next->isEnabled(), language);
        }
    }

    void theRebreatherStepsNextStaysWhenADiluentWarningComesOrGoes() {
        // Every answer in, the diver changes the diluent: the warnings it brings or takes (a
        // narcotic air at 40 m, a hypoxic mix, air at 60 m beyond the high setpoint as well)
        // keep their room, and Next stays where it was.
        const struct {
            double depthM;
            const char* from;
            const char* to;
            const char* warning;
            // True when changing to the new diluent has to bring the warning, false when it has to
            // take it away. The start state is checked to be the opposite.
            bool comes;
        } changes[] = {
            {40, "plan.dil.chip.Tx 18/45", "plan.dil.chip.Air", "plan.dil.endHigh", true},
            {40, "plan.dil.chip.Air", "plan.dil.chip.Tx 18/45", "plan.dil.endHigh", false},
            {40, "plan.dil.chip.Tx 10/70", "plan.dil.chip.Tx 18/45", "plan.dil.hypoxic", false},
            {60, "plan.dil.chip.Air", "plan.dil.chip.Tx 18/45", "plan.dil.check", false}};
        for (const char* language : {"en", "ru"}) {
            for (const auto& change : changes) {
                ostrakel::tests::ScopedLanguage scoped(language);
                TreeWorld world;
                ostrakel::I18n::setLanguage(language);
                world.answerDt(ProvMode::ccrTech, change.depthM);
                world.vm().open(ProvMode::ccrTech, ProvNode::dil);
                auto page = openPage(world, ProvMode::ccrTech);
                const QString what = QStringLiteral("guided rebreather step (%1, %2 m): %3 to %4")
                                         .arg(QLatin1String(language))
                                         .arg(change.depthM)
                                         .arg(QLatin1String(change.from), QLatin1String(change.to));
                // The first chip is the starting diluent, the other seven are the same in all
                // rounds. With all eight answers in, Next is enabled before the change and the
                // line asking for the rest plays no part.
                for (const char* chip :
                     {change.from, "plan.dil.down.chip1", "plan.dil.up.chip0",
                      "plan.dil.dilVol.chip1", "plan.dil.o2Vol.chip1", "plan.dil.spLow.chip0",
                      "plan.dil.spHigh.chip1", "plan.dil.o2Bar.chip0"}) {
                    press(*page, QString::fromLatin1(chip));
                    settle(*page);
                }
                const auto warned = [&] {
                    return shown<QLabel>(*page, QString::fromLatin1(change.warning)) != nullptr;
                };
                // For Tx 18/45 to Air, comes is true, so no warning may show yet; for Air to Tx
                // 18/45 it is false, so the warning must be there. Without this the wait below
                // could be met before the click.
                QVERIFY2(warned() != change.comes, qPrintable(what));
                auto* next = shown<QPushButton>(*page, "plan.next");
                QVERIFY2(next && next->isEnabled(), qPrintable(what));
                auto* diluent = shown<QPushButton>(*page, QString::fromLatin1(change.to));
                QVERIFY2(diluent, qPrintable(what));
                QVERIFY(staysStill(
                    next, [&] { QTest::mouseClick(diluent, Qt::LeftButton); },
                    [&] { return !page->redrawPending() && warned() == change.comes; }, what));
            }
        }
    }

    // Here the diluent is the first answer given, where the test before changes it with everything
    // filled in. The held control is a chip of another question, so a warning that opened a new
    // line between the two would push it away.
    void pickingAWarnedDiluentLeavesTheSetpointChipsStill() {
        // Air at 40 m is too narcotic, Tx 10/70 hypoxic at the surface: each brings its warning.
        const struct {
            const char* chip;
            const char* warning;
        } picks[] = {{"plan.dil.chip.Air", "plan.dil.endHigh"},
                     {"plan.dil.chip.Tx 10/70", "plan.dil.hypoxic"}};
        for (const char* language : {"en", "ru"}) {
            for (const auto& pick : picks) {
                ostrakel::tests::ScopedLanguage scoped(language);
                TreeWorld world;
                ostrakel::I18n::setLanguage(language);
                world.answerDt(ProvMode::ccrTech, 40);
                world.vm().open(ProvMode::ccrTech, ProvNode::dil);
                auto page = openPage(world, ProvMode::ccrTech);
                const QString what = QStringLiteral("guided rebreather step (%1): %2")
                                         .arg(QLatin1String(language), QLatin1String(pick.chip));
                QVERIFY2(!shown<QLabel>(*page, pick.warning), qPrintable(what));
                auto* diluent = shown<QPushButton>(*page, QString::fromLatin1(pick.chip));
                QVERIFY2(diluent, qPrintable(what));
                // The low setpoint's first chip is the diver's next click.
                auto* chip = shown<QPushButton>(*page, "plan.dil.spLow.chip0");
                QVERIFY2(chip, qPrintable(what));
                QVERIFY(staysStill(
                    chip, [&] { QTest::mouseClick(diluent, Qt::LeftButton); },
                    [&] {
                        return !page->redrawPending() &&
                               shown<QLabel>(*page, QString::fromLatin1(pick.warning));
                    },
                    what));
            }
        }
    }

    // One window serves all families, so a bar left showing would spoil the next round: its wait
    // would be met at once. The notice is therefore dismissed and seen to go before the next
    // family opens.
    void noticesLieOverEveryFamily() {
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.resize(1300, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const auto& family : screenFamilies()) {
            openFamily(window, family);
            QVERIFY(session.settled());
            // Answering a question may set off work of its own, so the session has to be settled a
            // second time after the dialogs are gone.
            QVERIFY2(answerOpenQuestion() && session.settled(), family.name);
            // Any visible button of the page stands in for the control under the pointer.
            QAbstractButton* control = nullptr;
            // The loop does not stop at the first hit, so the last visible and enabled button in
            // child order is the one held. A page with none has nothing to hold and is passed
            // over.
            for (auto* button : window.currentPage()->findChildren<QAbstractButton*>()) {
                if (button->isVisible() && button->isEnabled()) {
                    control = button;
                }
            }
            if (!control) {
                continue;
            }
            const auto text = std::string("Saved ") + family.name + ".";
            auto* bar = window.findChild<QFrame*>("alert.bar");
            QVERIFY(staysStill(
                control, [&] { session->sayAsGiven(text); }, [&] { return bar->isVisible(); },
                QString::fromLatin1(family.name) + QStringLiteral(": notice")));
            window.findChild<QAbstractButton*>("alert.bar.ok")->click();
            QTRY_VERIFY(!bar->isVisible());
        }
    }

    // The counterpart of the test above: here the notice is up before the control's place is
    // noted, and pressing OK is the watched change. A second notice left waiting would keep the
    // bar visible after OK, so each round has to end with none.
    void aDismissedNoticeMovesNothingOnAnyFamily() {
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.resize(1300, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* bar = window.findChild<QFrame*>("alert.bar");
        QVERIFY(bar);
        for (const auto& family : screenFamilies()) {
            openFamily(window, family);
            QVERIFY(session.settled());
            QVERIFY2(answerOpenQuestion() && session.settled(), family.name);
            QAbstractButton* control = nullptr;
            for (auto* button : window.currentPage()->findChildren<QAbstractButton*>()) {
                if (button->isVisible() && button->isEnabled()) {
                    control = button;
                }
            }
            if (!control) {
                continue;
            }
            session->sayAsGiven(std::string("Saved ") + family.name + ".");
            QTRY_VERIFY(bar->isVisible());
            // Lets the arrival of the bar finish first; a shift caused by its coming would
            // otherwise be blamed on its going.
            settlePostedLayouts();
            // The diver's OK, with the pointer back on the page: the bar goes from over it.
            QVERIFY(staysStill(
                control, [&] { window.findChild<QAbstractButton*>("alert.bar.ok")->click(); },
                [&] { return !bar->isVisible(); },
                QString::fromLatin1(family.name) + QStringLiteral(": notice dismissed")));
        }
    }

    // Page and bar share a plain parent without margins, so the page area can be given exact
    // sizes. Their rectangles are compared in its coordinates with the notice up, again after
    // growing by 60 and again after going back, so a height of 560 becomes 620 and then 560.
    void theNoticeBarLeavesThePlanButtonFree() {
        struct Case {
            const char* language;
            QSize size; ///< the page area beside the sidebar
        };
        // As at the narrowest window the shell allows, and at a usual one.
        const Case cases[] = {
            {"en", {640, 560}}, {"ru", {640, 560}}, {"en", {1060, 860}}, {"ru", {1060, 860}}};
        for (const auto& c : cases) {
            ostrakel::tests::ScopedLanguage scoped(c.language);
            const QString what = QStringLiteral("%1 at %2x%3")
                                     .arg(QString::fromLatin1(c.language))
                                     .arg(c.size.width())
                                     .arg(c.size.height());
            TreeWorld world;
            ostrakel::I18n::setLanguage(c.language);
            world.answerDt(ProvMode::ocTech);
            QWidget over;
            auto* column = new QVBoxLayout(&over);
            column->setContentsMargins(0, 0, 0, 0);
            auto* page = new StepTreePage(world.ctx, ProvMode::ocTech, &over);
            column->addWidget(page);
            // Declared after its parent, so it is destroyed first and takes itself off the
            // parent's list of children; the other way round the parent would delete an object on
            // the stack. Being the newer child, it also lies above the page.
            NoticeBar bar(*world.session.store, &over);
            over.resize(c.size);
            over.show();
            QVERIFY(QTest::qWaitForWindowExposed(&over));
            settle(*page);
            auto* button = shown<QPushButton>(*page, "plan.fast");
            QVERIFY2(button, qPrintable(what));
            // A long notice, two lines deep at the narrow width.
            world.session.store->sayAsGiven(std::string(160, 'x') + " " + std::string(160, 'y'));
            // The text has gone to the store, and the bar is then told directly to show it, so its
            // visibility can be checked on the next line without waiting.
            bar.showNotice();
            QVERIFY2(bar.isVisible(), qPrintable(what));
            const auto onPage = [&](QWidget* widget) {
                return QRect(widget->mapTo(&over, QPoint(0, 0)), widget->size());
            };
            auto* ok = bar.findChild<QAbstractButton*>("alert.bar.ok");
            QTRY_VERIFY2(!onPage(&bar).intersects(onPage(button)),
                         qPrintable(what + QStringLiteral(": the notice covers the button")));
            // Both stay pressable: what lies under each one's middle is that control.
            const auto under = [&](QWidget* widget) {
                // childAt() gives the topmost visible child at a point, which is where a mouse
                // press would land. Another widget in the answer means that something lies over
                // the control.
                return over.childAt(widget->mapTo(&over, widget->rect().center()));
            };
            QVERIFY2(ok->isVisible() && under(ok) == ok, qPrintable(what));
            // A label or icon inside the button counts as the button, so the widget found may also
            // be a descendant of it.
            QVERIFY2(button->isAncestorOf(under(button)) || under(button) == button,
                     qPrintable(what));
            // The page grows and shrinks: the bar follows the button.
            over.resize(c.size + QSize(0, 60));
            QTRY_VERIFY2(!onPage(&bar).intersects(onPage(button)), qPrintable(what));
            over.resize(c.size);
            QTRY_VERIFY2(!onPage(&bar).intersects(onPage(button)), qPrintable(what));
        }
    }

    // Three windows: short, tall, and short with a notice already up from the page before. The
    // notice comes with the page half way down, then the page is taken to its end, where both last
    // buttons must be free, and finally the notice is dismissed and the page is brought back to
    // the top.
    void theNoticeBarLeavesTheFootOfALongPageFree() {
        // The More page ends in Settings and About: at a short window it scrolls, at a tall one
        // it shows whole; either way the notice covers neither once the page is at its end,
        // whether the notice came on the page or on another one before it.
        struct Case {
            int height;
            bool noticeFirst;
        };
        for (const Case c : {Case{600, false}, Case{1000, false}, Case{600, true}}) {
            const int height = c.height;
            const QString what = QStringLiteral("window %1 high%2")
                                     .arg(height)
                                     .arg(QLatin1String(c.noticeFirst ? ", notice first" : ""));
            Folders folders;
            Session session(folders);
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(1100, height);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            if (c.noticeFirst) {
                session->sayAsGiven("Saved before.");
                QTRY_VERIFY(window.findChild<QFrame*>("alert.bar")->isVisible());
            }
            window.navigate([](Navigation& nav) { nav.setPane(MacPane::more()); });
            QTRY_VERIFY(window.currentPage() && window.currentPage()->isVisible());
            auto* about = shown<QPushButton>(window, "nav.more.about");
            QVERIFY2(about, qPrintable(what));
            QScrollArea* area = nullptr;
            // Climbs from the button to the nearest scroll area around it, so the test does not
            // depend on the area's name or on how deep the button sits. It ends with null if the
            // button is in no scroll area.
            for (QWidget* up = about->parentWidget(); up && !area; up = up->parentWidget()) {
                area = qobject_cast<QScrollArea*>(up);
            }
            QVERIFY(area);
            // Half way down, the pointer on About: the notice comes without moving it.
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2);
            settlePostedLayouts();
            auto* bar = window.findChild<QFrame*>("alert.bar");
            // With a notice already up, the bar is visible from the start and this wait can be met
            // at once. The new text then takes the bar over, as the OK further down shows by
            // bringing the first one back.
            QVERIFY(staysStill(
                about, [&] { session->sayAsGiven(std::string(120, 'x') + " " + "saved."); },
                [&] { return bar->isVisible(); }, what + QStringLiteral(": notice")));
            // The maximum is read again and not reused: the notice can add room at the foot of the
            // page, and the old end would then stop short of the new one.
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            settlePostedLayouts();
            const auto onWindow = [&](QWidget* widget) {
                return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
            };
            for (const char* name : {"nav.more.settings", "nav.more.about"}) {
                auto* button = shown<QPushButton>(window, name);
                QVERIFY2(button, name);
                QVERIFY2(!onWindow(bar).intersects(onWindow(button)),
                         qPrintable(what + QStringLiteral(": the notice covers ") + name));
                // What a click at its middle lands on is the button.
                const QPoint middle = button->mapTo(&window, button->rect().center());
                QVERIFY2(window.childAt(middle) == button ||
                             button->isAncestorOf(window.childAt(middle)),
                         qPrintable(what + QStringLiteral(": ") + name));
            }
            // Gone with OK at the page's end: the page stays and its room goes as it scrolls up.
            if (c.noticeFirst) {
                // The newer notice is on top, so OK on it brings back "Saved before." and leaves
                // the bar visible. It takes the second OK, in the check below, to make the bar go.
                window.findChild<QAbstractButton*>("alert.bar.ok")->click();
                QTRY_COMPARE(window.findChild<QLabel*>("alert.bar.text")->text(),
                             QStringLiteral("Saved before."));
                settlePostedLayouts();
            }
            auto* settings = shown<QPushButton>(window, "nav.more.settings");
            QVERIFY(staysStill(
                settings, [&] { window.findChild<QAbstractButton*>("alert.bar.ok")->click(); },
                [&] { return !bar->isVisible(); }, what + QStringLiteral(": notice dismissed")));
            area->verticalScrollBar()->setValue(0);
            // The viewport fills the scroll area again, so no strip is kept for a bar that has
            // gone.
            QTRY_COMPARE(area->viewport()->height(), area->height());
        }
    }

    // The card's place without a notice is noted first. Two notices then come without being
    // dismissed, one short and one of 401 characters (200, a space, 200), and the card and the bar
    // have to stay apart with each. When the last one is gone the card must be back in exactly the
    // same rectangle.
    void theCoachCardAndTheNoticeBarNeverCoverEachOther() {
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.resize(1300, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const auto& family : screenFamilies()) {
            if (std::string_view(family.name) == "technical planner") {
                openFamily(window, family);
            }
        }
        QVERIFY(session.settled());
        auto* tour = window.currentPage()->findChild<QFrame*>("help.tour");
        QTRY_VERIFY(tour && tour->isVisible());
        const auto onWindow = [&](QWidget* widget) {
            return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        };
        const QRect alone = onWindow(tour);
        auto* bar = window.findChild<QFrame*>("alert.bar");
        // A one-line notice and one three lines deep.
        for (const std::string& text :
             {std::string("Saved."), std::string(200, 'x') + " " + std::string(200, 'y')}) {
            session->sayAsGiven(text);
            QTRY_VERIFY(bar->isVisible());
            // Waited for, because the bar may become visible before the card has had time to move
            // out of its way.
            QTRY_VERIFY2(!onWindow(bar).intersects(onWindow(tour)),
                         qPrintable(QStringLiteral("the card at %1,%2, the bar from %3")
                                        .arg(onWindow(tour).top())
                                        .arg(onWindow(tour).bottom())
                                        .arg(onWindow(bar).top())));
            // Each stays pressable.
            for (auto* button : {tour->findChild<QWidget*>("help.tour.next"),
                                 bar->findChild<QWidget*>("alert.bar.ok")}) {
                QVERIFY(button && button->isVisible());
                const QPoint middle = button->mapTo(&window, button->rect().center());
                QCOMPARE(window.childAt(middle), button);
            }
        }
        // With the notices gone the card is back at the foot of the page.
        for (int shown = 0; shown < 10 && bar->isVisible(); ++shown) {
            // Neither notice has been dismissed so far, and others may be waiting, so OK is
            // pressed until the bar goes. The bound of ten in the loop ends it even if the bar
            // stays, and the wait after it then fails.
            window.findChild<QAbstractButton*>("alert.bar.ok")->click();
            QCoreApplication::processEvents();
        }
        QTRY_VERIFY(!bar->isVisible());
        QTRY_COMPARE(onWindow(tour), alone);
    }

    // The card sits in the scroll area of the page, so hiding it could move the page along with
    // it, for example when the focus passes from the hidden button to a control elsewhere. The
    // scroll value before and after the press tells.
    void theTechnicalPlannersTourSkipLeavesThePageWhereItWas() {
        // The page at its top, as the tour first shows, and scrolled half way down.
        for (const int half : {0, 1}) {
            Folders folders;
            Session session(folders);
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(1300, 700);
            window.show();
            // Keyboard focus belongs to an active window; in an inactive one, hiding the pressed
            // button might not pass the focus on as it does for a diver.
            QApplication::setActiveWindow(&window);
            QVERIFY(QTest::qWaitForWindowActive(&window));
            for (const auto& family : screenFamilies()) {
                if (std::string_view(family.name) == "technical planner") {
                    openFamily(window, family);
                }
            }
            QVERIFY(session.settled());
            auto* tour = window.currentPage()->findChild<QFrame*>("help.tour");
            QTRY_VERIFY(tour && tour->isVisible());
            auto* area = qobject_cast<QScrollArea*>(tour->parentWidget());
            QVERIFY(area);
            auto* bar = area->verticalScrollBar();
            // A page that fits has a maximum of 0, and half way down would then be the same as the
            // top. The wait gives the layout time to find its full height.
            QTRY_VERIFY(bar->maximum() > 0);
            // Worked from the left in whole numbers: with a maximum of 301 the first round gives 0
            // and the second 301 / 2 = 150.
            bar->setValue(half * bar->maximum() / 2);
            QCoreApplication::processEvents();
            const int before = bar->value();
            auto* skip = tour->findChild<QPushButton*>("help.tour.skip");
            QVERIFY(skip);
            QTest::mouseMove(skip, skip->rect().center());
            QTest::mouseClick(skip, Qt::LeftButton, {}, skip->rect().center());
            QTRY_VERIFY(!tour->isVisible());
            // A scroll caused by the hiding can still be queued when the card is gone, so the
            // events are run out before the value is read.
            for (int pass = 0; pass < 3; ++pass) {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
            }
            QVERIFY2(bar->value() == before,
                     qPrintable(QStringLiteral("%1: from %2 to %3")
                                    .arg(QLatin1String(half ? "half way down" : "at the top"))
                                    .arg(before)
                                    .arg(bar->value())));
        }
    }

    void aRangeMessageInToolsKeepsTheFieldUnderThePointer() {
        Folders folders;
        Session session(folders);
        ToolsView tools(*session.store);
        tools.resize(900, 500);
        tools.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tools));
        // The last number field of the page, scrolled to the middle of the view.
        NumField* field = nullptr;
        for (auto* each : tools.findChildren<NumField*>()) {
            if (each->isVisibleTo(&tools)) {
                field = each;
            }
        }
        QVERIFY(field);
        auto* scroll = tools.findChild<QScrollArea*>("tools.scroll");
        scroll->ensureWidgetVisible(field, 0, 200);
        auto* edit = field->findChild<QLineEdit*>();
        QVERIFY(edit);
        QVERIFY(staysStill(
            edit,
            [&] {
                // The typed 99999 replaces the whole text, because everything is selected first,
                // and Return hands it in. rejected() then holds the message, and the edited field
                // itself is the control that has to stay.
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, QStringLiteral("99999"));
                QTest::keyClick(edit, Qt::Key_Return);
            },
            [&] { return !field->rejected().isEmpty(); }, "tools: range message"));
    }

    // Two refusals on one page. The first is left by Tab and must not disturb the focus, the
    // scroll position or six controls around it. The second is followed by a press on END's plus,
    // which has to reach that button although a message has just come up near it.
    void aToolsRangeMessageIsReadWholeAndTakesNoClick() {
        const ostrakel::tests::ScopedUnits units(ostrakel::UnitSystem::imperial);
        Folders folders;
        Session session(folders);
        ToolsView tools(*session.store);
        tools.resize(930, 720);
        tools.show();
        tools.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tools));
        settlePostedLayouts();
        auto* scroll = tools.findChild<QScrollArea*>("tools.scroll");
        QVERIFY(scroll);
        const auto named = [&tools](const char* name) {
            return tools.findChild<QWidget*>(QString::fromLatin1(name));
        };
        // The whole message inside what the view shows.
        const auto readWhole = [&](NumField* field) {
            // An empty string means that the message can be read; otherwise the text says what is
            // wrong. A label counts as whole if it is as tall as its wrapped text needs and its
            // rectangle lies inside the visible part of the page.
            const QLabel* note = field->note();
            if (note == nullptr || !note->isVisible() || note->text() != field->rejected()) {
                return QStringLiteral("no message on screen");
            }
            // geometry() is in the coordinates of the label's parent, so the viewport is brought
            // into them. If the parent is the scrolled content and the page is 300 down, the view
            // starts at y = 300, and a view 600 high covers 300 to 899.
            const QRect view(note->parentWidget()->mapFrom(scroll->viewport(), QPoint(0, 0)),
                             scroll->viewport()->size());
            if (note->height() < note->heightForWidth(note->width()) ||
                !view.contains(note->geometry())) {
                return QStringLiteral("message cut: %1 in %2")
                    .arg(note->height())
                    .arg(view.height());
            }
            return QString();
        };

        // Gas at depth, left by Tab: the focus and everything below stay put.
        auto* depth = tools.findChild<NumField*>(QStringLiteral("tools.gasAtDepth.depth"));
        QVERIFY(depth);
        // A QPointer turns null when its widget is deleted, so a control rebuilt by the refusal is
        // noticed by the check below instead of being read after its end.
        std::vector<std::pair<QPointer<QWidget>, QPoint>> before;
        for (const char* name :
             {"tools.gasAtDepth.ppO2.field", "tools.gasAtDepth.ppO2.plus", "tools.gasAtDepth.mod",
              "tools.gasAtDepth.surface", "tools.card.blend", "tools.bestMix.depth.field"}) {
            QWidget* widget = named(name);
            QVERIFY2(widget && widget->isVisible(), name);
            before.emplace_back(widget, widget->mapToGlobal(QPoint(0, 0)));
        }
        const int scrolled = scroll->verticalScrollBar()->value();
        depth->lineEdit()->setFocus();
        depth->lineEdit()->selectAll();
        QTest::keyClicks(depth->lineEdit(), QStringLiteral("2000"));
        QTest::keyClick(depth->lineEdit(), Qt::Key_Tab);
        QTRY_VERIFY(!depth->rejected().isEmpty());
        settlePostedLayouts();
        // Tab has to land on the next field as if there were no message: the note may not take the
        // focus or hold the edit back.
        QCOMPARE(QApplication::focusWidget(), named("tools.gasAtDepth.ppO2.field"));
        QVERIFY2(depth->rejected().contains(QStringLiteral("ft")), qPrintable(depth->rejected()));
        QCOMPARE(scroll->verticalScrollBar()->value(), scrolled);
        for (const auto& [widget, was] : before) {
            QVERIFY(widget);
            QVERIFY2(widget->mapToGlobal(QPoint(0, 0)) == was,
                     qPrintable(widget->objectName() + QStringLiteral(" moved")));
        }
        QVERIFY2(readWhole(depth).isEmpty(), qPrintable(readWhole(depth)));

        // Best mix: the message leaves END's "+" in sight, and the diver's click on it lands.
        auto* mixDepth = tools.findChild<NumField*>(QStringLiteral("tools.bestMix.depth"));
        auto* end = tools.findChild<NumField*>(QStringLiteral("tools.bestMix.end"));
        QVERIFY(mixDepth && end);
        auto* plus = end->findChild<QWidget*>(QStringLiteral("tools.bestMix.end.plus"));
        QVERIFY(plus && plus->isEnabled());
        const QPoint plusAt = plus->mapToGlobal(QPoint(0, 0));
        mixDepth->lineEdit()->setFocus();
        mixDepth->lineEdit()->selectAll();
        QTest::keyClicks(mixDepth->lineEdit(), QStringLiteral("2000"));
        QTest::keyClick(mixDepth->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!mixDepth->rejected().isEmpty());
        settlePostedLayouts();
        QVERIFY2(readWhole(mixDepth).isEmpty(), qPrintable(readWhole(mixDepth)));
        QCOMPARE(plus->mapToGlobal(QPoint(0, 0)), plusAt);
        // Taken in the window's coordinates, for childAt() and for the press on the window handle
        // below. An event sent to the button itself would reach it even under a message.
        const QPoint aim = plus->mapTo(&tools, plus->rect().center());
        const QLabel* note = mixDepth->note();
        QVERIFY2(!QRect(note->mapTo(&tools, QPoint(0, 0)), note->size())
                      .intersects(QRect(plus->mapTo(&tools, QPoint(0, 0)), plus->size())),
                 "the message lies over the END field's +");
        QCOMPARE(tools.childAt(aim), plus);
        const double endWas = end->value();
        // Through the window, as the platform delivers it: the press finds its widget by place.
        QTest::mouseClick(tools.windowHandle(), Qt::LeftButton, {}, aim);
        QTRY_VERIFY_WITH_TIMEOUT(end->value() > endWas, workBoundMs);
        // The diver went on: the message goes, the refused field keeps its refusal.
        QVERIFY(!note->isVisible());
        QVERIFY(!mixDepth->rejected().isEmpty());
    }

    // Depth 40 and last stop 6 are set before the view is built, and the chip for the descent
    // switch is pressed first, so the ascent switch has something to be compared with. The cases
    // then run on one view, each starting from the fields the one before left.
    void theRebreatherStepsMessagesMoveNoQuestionBelow() {
        Folders folders;
        Session session(folders);
        session->guided().duzedurid().edit(ProvMode::ccrTech, ProvNode::dt,
                                           [](ostrakel::TreeAnswers a) {
                                               a.depth = 40;
                                               a.lastStop = 6;
                                               return a;
                                           });
        DiluentNode view(session->guided(), ProvMode::ccrTech);
        view.resize(520, 1000);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::mouseClick(view.findChild<QPushButton*>("plan.dil.down.chip1"), Qt::LeftButton);
        struct Case {
            const char* name;
            const char* field;
            const char* typed;
            const char* shown; ///< what the answer brings
        };
        const Case cases[] = {
            {"ascent switch not shallower than the descent's", "plan.dil.up", "12",
             "plan.dil.depthError"},
            {"ascent switch above the last stop", "plan.dil.up", "3", "plan.dil.switchNote"},
            {"descent switch below the dive", "plan.dil.down", "45", "plan.dil.down.err"},
        };
        // Traced on the answers above: 3 for the ascent switch lies above the last stop at 6, and
        // 45 for the descent switch lies below the dive's 40. The third case changes the other
        // field, with the 3 of the second case already entered.
        for (const Case& c : cases) {
            auto* edit = view.findChild<QLineEdit*>(QString::fromLatin1(c.field));
            QVERIFY2(edit, c.name);
            // The next question's chip under the pointer, the one after it in sight.
            auto* next = view.findChild<QWidget*>(QStringLiteral("plan.dil.dilVol.chip0"));
            auto* after = view.findChild<QWidget*>(QStringLiteral("plan.dil.o2Bar"));
            QVERIFY2(next && after, c.name);
            // staysStill() holds the next question's chip; the question after it is measured here
            // separately, so a message that opened between the two would show.
            const QPoint afterWas = after->mapToGlobal(QPoint(0, 0));
            QVERIFY(staysStill(
                next,
                [&] {
                    edit->setFocus();
                    edit->selectAll();
                    // Backspace clears the selected text first, so the typed digits go into an
                    // empty field and not over the old value.
                    QTest::keyClick(edit, Qt::Key_Backspace);
                    QTest::keyClicks(edit, QString::fromLatin1(c.typed));
                    QTest::keyClick(edit, Qt::Key_Return);
                },
                [&] {
                    auto* shown = view.findChild<QWidget*>(QString::fromLatin1(c.shown));
                    return shown && shown->isVisible();
                },
                QString::fromLatin1(c.name)));
            QVERIFY2(after->mapToGlobal(QPoint(0, 0)) == afterWas, c.name);
        }
    }

    // Each case runs on a view of its own, so a refusal from one does not remain in the next. The
    // first two are known to have happened by a refused depth; the third has its effect in the
    // surface line instead.
    void toolsMessagesAndResultLinesMoveNothingAroundThem() {
        // Where the diver's eye and pointer go next: the controls beside and below the edit.
        struct Case {
            const char* name;
            const char* field;
            const char* typed;
            bool tab; ///< left by Tab rather than Return
            std::vector<const char*> held;
        };
        const Case cases[] = {
            {"best mix: a refused depth",
             "tools.bestMix.depth.field",
             "2000",
             false,
             {"tools.bestMix.end.plus", "tools.bestMix.ppO2.field", "tools.bestMix.use"}},
            {"gas at depth: a refused depth left by Tab",
             "tools.gasAtDepth.depth.field",
             "2000",
             true,
             {"tools.gasAtDepth.ppO2.field", "tools.gasAtDepth.mod", "tools.card.blend"}},
            {"gas at depth: a hypoxic gas",
             "tools.gasAtDepth.gas.o2.field",
             "5",
             false,
             {"tools.gasAtDepth.surface", "tools.card.blend", "tools.blend.start.o2.field"}},
        };
        for (const Case& c : cases) {
            const ostrakel::tests::ScopedUnits units(ostrakel::UnitSystem::imperial);
            Folders folders;
            Session session(folders);
            ToolsView tools(*session.store);
            // The page beside the sidebar of a laptop window: two columns of cards.
            tools.resize(930, 720);
            tools.show();
            QVERIFY(QTest::qWaitForWindowExposed(&tools));
            settlePostedLayouts();
            auto* edit = tools.findChild<QLineEdit*>(QString::fromLatin1(c.field));
            QVERIFY2(edit && edit->isVisible(), c.name);
            std::vector<std::pair<QPointer<QWidget>, QPoint>> before;
            for (const char* name : c.held) {
                auto* widget = tools.findChild<QWidget*>(QString::fromLatin1(name));
                QVERIFY2(widget && widget->isVisible(), name);
                before.emplace_back(widget, widget->mapToGlobal(QPoint(0, 0)));
            }
            // The pointer rests on the first of them, ready for the next click.
            QTest::mouseMove(before.front().first, before.front().first->rect().center());
            // Kept from before the edit, since the case with 5 as the oxygen refuses no depth: the
            // wait below recognises it by this text having changed.
            const QString surface =
                tools.findChild<QLabel*>(QStringLiteral("tools.gasAtDepth.surface"))->text();
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(c.typed));
            QTest::keyClick(edit, c.tab ? Qt::Key_Tab : Qt::Key_Return);
            const auto refused = [&tools](const char* stem) {
                return !tools.findChild<NumField*>(QString::fromLatin1(stem))->rejected().isEmpty();
            };
            // One condition serves the three cases: a refusal of either depth or a new surface
            // text. As each view is fresh, a refusal found here comes from the edit just made.
            QTRY_VERIFY2(
                refused("tools.gasAtDepth.depth") || refused("tools.bestMix.depth") ||
                    tools.findChild<QLabel*>(QStringLiteral("tools.gasAtDepth.surface"))->text() !=
                        surface,
                c.name);
            settlePostedLayouts();
            if (c.tab) {
                QCOMPARE(QApplication::focusWidget(),
                         tools.findChild<QWidget*>(QStringLiteral("tools.gasAtDepth.ppO2.field")));
            }
            for (const auto& [widget, was] : before) {
                QVERIFY2(widget, c.name);
                const QPoint now = widget->mapToGlobal(QPoint(0, 0));
                QVERIFY2(now == was,
                         qPrintable(QStringLiteral("%1: %2 moved from %3 to %4")
                                        .arg(QLatin1String(c.name), widget->objectName())
                                        .arg(was.y())
                                        .arg(now.y())));
            }
        }
    }

    // Compared by hand and not with staysStill(), because more than the place matters: after the
    // edit the field must be the same object, with new text, the caret at its end and the focus
    // still on it. A rebuilt field could lose these even if it stood in the same spot.
    void caveAndGasStepEditsKeepTheFieldAndItsFocus() {
        struct Case {
            const char* name;
            Step step;
            bool more; ///< the cave step's extra sections opened first
            const char* field;
            const char* typed;
        };
        const Case cases[] = {
            {"cave step: a point's depth", Step::vizu, true, "vizuRoute.point.2.depth.field", "27"},
            {"cave step: a point's distance", Step::vizu, true, "vizuRoute.point.3.distance.field",
             "320"},
            {"gas step: the back gas reserve", Step::gear, false, "vizu.reserve.field.field", "40"},
        };
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            session->setTech(boardSample().input);
            QVERIFY(session.settled());
            VizuWizardHost host(*session.store, c.step, {});
            host.resize(900, 560);
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            QVERIFY(session.settled());
            // The field has to be visible further down, so the sections are opened before it is
            // looked up.
            if (c.more) {
                auto* more = host.findChild<QPushButton*>("vizu.more");
                QVERIFY2(more, c.name);
                more->click();
                QCoreApplication::processEvents();
            }
            auto* edit = host.findChild<QLineEdit*>(QString::fromLatin1(c.field));
            QVERIFY2(edit && edit->isVisible(), c.name);
            toMiddle(edit);
            // A figure changes no row: the field under the pointer is the same object after the
            // edit, where it was, with the focus and the caret where the diver left them.
            const QPointer<QLineEdit> held(edit);
            QTest::mouseMove(edit, edit->rect().center());
            // The centre is used, so a field that grew or shrank on one side shows as moved even
            // if its corner stayed.
            const QPoint before = edit->mapToGlobal(edit->rect().center());
            const QString was = edit->text();
            typeInto(edit, QString::fromLatin1(c.typed));
            QVERIFY2(session.settled(), c.name);
            // The QPointer is asked first: it is null if the field was deleted, and the calls
            // after it are then not made.
            QTRY_VERIFY2(held && held->isVisible() && held->text() != was, c.name);
            for (int pass = 0; pass < 3; ++pass) {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
            }
            QLineEdit* const again = held.data();
            QVERIFY2(again, c.name);
            QCOMPARE(host.findChild<QLineEdit*>(QString::fromLatin1(c.field)), again);
            QCOMPARE(again->cursorPosition(), again->text().size());
            const QPoint after = again->mapToGlobal(again->rect().center());
            QVERIFY2(after == before, qPrintable(QStringLiteral("%1: moved from %2,%3 to %4,%5")
                                                     .arg(QString::fromLatin1(c.name))
                                                     .arg(before.x())
                                                     .arg(before.y())
                                                     .arg(after.x())
                                                     .arg(after.y())));
            QVERIFY2(QApplication::focusWidget() == again, c.name);
        }
    }

    // A swimming speed of 0 leaves a need open and brings the band. The answer is then given from
    // outside, by handing the session the plan with 12, so no field of the page is involved, and
    // the scrolled view is what is held.
    void theCaveStepsNeedsBandKeepsItsRoomWhenANeedIsAnswered() {
        Folders folders;
        Session session(folders);
        auto input = boardSample().input;
        input.vizu.mutate().swimSpeedMpm = 0;
        session->setTech(input);
        QVERIFY(session.settled());
        VizuWizardHost host(*session.store, Step::vizu, {});
        host.resize(900, 700);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(session.settled());
        QTRY_VERIFY(host.findChild<QWidget*>("vizu.required") &&
                    host.findChild<QWidget*>("vizu.required")->isVisible());
        auto* scroll = host.findChild<QScrollArea*>("vizu.pageScroll");
        QVERIFY(scroll);
        // The swimming speed answered: the band's need goes, the page under it stays.
        input.vizu.mutate().swimSpeedMpm = 12;
        QVERIFY(staysStill(
            scroll->viewport(), [&] { session->setTech(input); },
            [&] {
                // The band may be hidden or removed altogether; both count as gone.
                auto* band = host.findChild<QWidget*>("vizu.required");
                return session.settled() && (!band || !band->isVisible());
            },
            "cave step: needs band"));
    }

    // The same need as in the test above, but answered by typing in the page's own field. The
    // block goes as a result of an edit to the very field that is held, so the focus is checked at
    // the end too.
    void theCaveRouteStepsNeedsBlockGoesAfterAnEditWithoutMovingTheField() {
        Folders folders;
        Session session(folders);
        auto input = boardSample().input;
        input.vizu.mutate().swimSpeedMpm = 0;
        session->setTech(input);
        QVERIFY(session.settled());
        VizuWizardHost host(*session.store, Step::vizu, {});
        host.resize(900, 700);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(session.settled());
        QTRY_VERIFY(host.findChild<QWidget*>("vizu.required") &&
                    host.findChild<QWidget*>("vizu.required")->isVisible());
        // The swimming speed typed: the "Needed before…" block above the field goes.
        if (auto* more = shown<QPushButton>(host, "vizu.more")) {
            // Pressed only if the button is there; the swimming speed field has to be visible for
            // the next step.
            more->click();
            settlePostedLayouts();
        }
        auto* swim = shown<QLineEdit>(host, "vizuRoute.swim.field");
        QVERIFY(swim && swim->isVisible());
        QVERIFY(staysStill(
            swim, [&] { typeInto(swim, QStringLiteral("12")); },
            [&] {
                auto* band = host.findChild<QWidget*>("vizu.required");
                return session.settled() && (!band || !band->isVisible());
            },
            "cave route step: the needs block"));
        QCOMPARE(QApplication::focusWidget(), swim);
    }

    // Three answers in turn, with the keep button held through the first two: the water, a change
    // elsewhere in the plan, and the altitude itself. The offer is 0 in both unit systems, so the
    // altitude in the plan is 0 metres in either round.
    void theCaveRouteStepOffersTheAltitudeItAssumes() {
        // A plan whose water and altitude are not answered yet: the route step's panel asks,
        // with the altitude the plan assumes to keep at one press, in the diver's units.
        struct Case {
            ostrakel::UnitSystem units;
            const char* keep;
        };
        for (const Case c : {Case{ostrakel::UnitSystem::metric, "Keep 0 m"},
                             Case{ostrakel::UnitSystem::imperial, "Keep 0 ft"}}) {
            const ostrakel::tests::ScopedUnits units(c.units);
            Folders folders;
            Session session(folders);
            session->setTech(boardSample().input);
            QVERIFY(session.settled());
            VizuWizardHost host(*session.store, Step::path, {});
            host.resize(900, 700);
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            QVERIFY(session.settled());
            QTRY_VERIFY2(shown<QPushButton>(host, "vizu.env.altAccept"), c.keep);
            auto* keep = shown<QPushButton>(host, "vizu.env.altAccept");
            QCOMPARE(keep->text(), QString::fromUtf8(c.keep));
            // The water answered beside it: the line stays where it is, under the pointer.
            QVERIFY(staysStill(
                keep, [&] { shown<QPushButton>(host, "vizu.env.water.salt")->click(); },
                [&] {
                    // The water counts as answered on its own; the altitude stays open, which is
                    // why the keep button is still there afterwards.
                    const auto& answer = session->tech().vizu->envAnswer;
                    return session.settled() && answer && answer->water;
                },
                "cave route step: the water answered"));
            // The pointer has to be the same as before, so the line was kept and not built again
            // in its old place.
            QVERIFY(shown<QPushButton>(host, "vizu.env.altAccept") == keep);
            // An edit elsewhere in the plan redraws the step: the panel stays open, the line
            // in its place.
            auto input = session->tech();
            input.vizu.mutate().swimSpeedMpm = 14;
            QVERIFY(staysStill(
                keep, [&] { session->setTech(input); },
                [&] { return session.settled() && session->tech().vizu->swimSpeedMpm == 14; },
                "cave route step: another edit"));
            QCOMPARE(shown<QPushButton>(host, "vizu.env.altAccept"), keep);
            keep->click();
            // The press records the assumed altitude as an answer. A bare 0 would not tell an
            // answer from an assumption, so the presence of the answer is checked besides the
            // value.
            QTRY_VERIFY(session->tech().vizu->envAnswer->altitude);
            QCOMPARE(session->tech().env.altitudeM(), 0.0);
            QTRY_VERIFY(!shown<QPushButton>(host, "vizu.env.altAccept"));
        }
    }
};

TREVANOR_QT_MAIN(trevanor::tests::stay_still_test::StayStillTest)

} // namespace trevanor::tests::stay_still_test

#include "stay_still_test.moc"
