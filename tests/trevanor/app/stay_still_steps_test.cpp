// Nothing moves under the pointer in the planners' steps and sheets: a button that comes or goes
// keeps its room, a notice stands below the choice that brought it, and a step that opens is
// brought into view.
#include "tests/trevanor/guided/tree/tree_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/stay_still_check.hpp"
#include "trevanor/cave/fix/vizu_calc_facts_card.hpp"
#include "trevanor/guided/editors/node_editor.hpp"
#include "trevanor/guided/kit_review_sheet.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/vizu_wizard_context.hpp"
#include "trevanor/tech/tech_editor.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/guided/onboarding_seed.hpp"
#include "ostrakel/util/settings.hpp"

#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace trevanor::tests::stay_still_steps_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ProvMode;
using ostrakel::ProvNode;

namespace {

/// Lets the posted layouts run, so the page stands as the diver sees it.
void settleLayouts() {
    // A step that opens can change the height of the column, which changes the scroll range, which
    // moves the steps, and each of these may wait in the event queue for the one before it. Three
    // rounds let such a chain run out.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

/// The step whose editor is open, if any.
StepRow* openRow(StepTreePage& page) {
    // Rows are searched at all depths of the page and the first one showing its editor is
    // returned, so the answer is meaningful while one step is open at a time. A row inside a
    // hidden parent does not count.
    for (auto* row : page.findChildren<StepRow*>()) {
        if (row->isVisibleTo(&page) && row->body() == StepRow::Body::editor) {
            return row;
        }
    }
    return nullptr;
}

/// The top of `row` stands inside the page's view, and the focus is on one of its controls.
bool inView(StepTreePage& page, StepRow* row) {
    auto* scroll = page.findChild<QScrollArea*>("plan.treeScroll");
    // mapTo() needs the viewport to be an ancestor of the row, so a row outside the scrolled
    // content is turned away before it is measured.
    if (scroll == nullptr || row == nullptr || !scroll->viewport()->isAncestorOf(row)) {
        return false;
    }
    const int top = row->mapTo(scroll->viewport(), QPoint(0, 0)).y();
    QWidget* focus = QApplication::focusWidget();
    // Zero is the upper edge of the view. In a view 400 high the row's top may lie from 0 to 359,
    // which leaves a strip of about 40 pixels to see it in; a row that begins above the edge fails
    // even if its lower part shows. focusWidget() is null while the application is not active, so
    // the tests that come here activate the window first.
    return top >= 0 && top < scroll->viewport()->height() - 40 && focus != nullptr &&
           row->isAncestorOf(focus);
}

} // namespace

// The rounds over languages, heights and cases build their fixtures and widgets anew, so an answer
// given in one round is not there in the next. Pages are declared after the world whose context
// they use, and so go first when a round ends.
class StayStillStepsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    // Two moves in one visit: the plus of the bottom factor makes the rule button appear, and
    // pressing that button makes it go again. The reserve's plus is held through both, so room
    // kept for the button in just one of the two states would show.
    void theRuleButtonKeepsItsRoomSoTheReserveStays() {
        for (const char* language : {"en", "ru"}) {
            ostrakel::tests::ScopedLanguage scoped(language);
            TreeWorld world;
            ostrakel::I18n::setLanguage(language);
            NodeEditor editor(world.ctx, ProvMode::ocTech, ProvNode::env);
            editor.resize(520, 760);
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            // Without this the wait after the click could be met by a button that was there from
            // the start, and the check would pass with nothing having happened.
            QVERIFY2(!shown<QPushButton>(editor, "plan.sacUseRule"), language);
            auto* factor = shown<QAbstractButton>(editor, "plan.sacFactorBottom.plus");
            auto* reserve = shown<QAbstractButton>(editor, "plan.reserve.plus");
            QVERIFY2(factor && reserve, language);
            // A factor of the plan's own brings the button that puts the rule back.
            QVERIFY(staysStill(
                reserve, [&] { QTest::mouseClick(factor, Qt::LeftButton); },
                [&] { return shown<QPushButton>(editor, "plan.sacUseRule") != nullptr; },
                QStringLiteral("water and RMV step (%1): the rule button comes")
                    .arg(QLatin1String(language))));
            auto* rule = shown<QPushButton>(editor, "plan.sacUseRule");
            QVERIFY(staysStill(
                reserve, [&] { QTest::mouseClick(rule, Qt::LeftButton); },
                [&] { return !shown<QPushButton>(editor, "plan.sacUseRule"); },
                QStringLiteral("water and RMV step (%1): the rule button goes")
                    .arg(QLatin1String(language))));
        }
    }

    void theCaveNoticeStandsBelowTheModeButtons() {
        for (const char* language : {"en", "ru"}) {
            ostrakel::tests::ScopedLanguage scoped(language);
            Folders folders;
            Session session(folders);
            ostrakel::I18n::setLanguage(language);
            QVERIFY(session.settled());
            TechEditor editor(*session.store);
            editor.resize(900, 1000);
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            QVERIFY2(!shown<QWidget>(editor, "plan.vizuOldAppsNotice"), language);
            auto* cave = shown<QAbstractButton>(editor, "vizuMode.mode.1");
            QVERIFY2(cave, language);
            // A cave plan saved elsewhere (from the guided planner) brings no notice to the
            // open-water plan on the form.
            session->plans().addPlan(ostrakel::VizuEdit::enable(session->tech()));
            QVERIFY2(!shown<QWidget>(editor, "plan.vizuOldAppsNotice"), language);
            // "Cave" brings it below the mode buttons, so its coming and going never moves
            // them; going back to open water takes it away.
            QTest::mouseClick(cave, Qt::LeftButton);
            QTRY_VERIFY2(shown<QWidget>(editor, "plan.vizuOldAppsNotice"), language);
            // The notice has to follow the plan and not just the pressed button, so the cave part
            // is looked for in the session's plan. The way back is checked in the same manner, by
            // its absence.
            QVERIFY2(session->tech().vizu.has_value(), language);
            // The notice can be shown before it has its final place, so the queued layouts run
            // before its position is read.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            auto* notice = shown<QWidget>(editor, "plan.vizuOldAppsNotice");
            for (const char* name : {"vizuMode.mode.0", "vizuMode.mode.1"}) {
                auto* button = shown<QAbstractButton>(editor, name);
                QVERIFY2(button, name);
                // Both heights are taken in the editor's coordinates. bottomLeft() is the last row
                // of the button: one at y = 100 and 30 high ends at 129, so the notice has to
                // start at 130 or lower. Both mode buttons are checked, as a layout may put them
                // on different lines.
                const int buttonBottom = button->mapTo(&editor, button->rect().bottomLeft()).y();
                QVERIFY2(notice->mapTo(&editor, QPoint(0, 0)).y() > buttonBottom, name);
            }
            QTest::mouseClick(shown<QAbstractButton>(editor, "vizuMode.mode.0"), Qt::LeftButton);
            QTRY_VERIFY2(!shown<QWidget>(editor, "plan.vizuOldAppsNotice"), language);
            QVERIFY2(!session->tech().vizu, language);
        }
    }

    // The kit is first driven into its refused state, so the sheet already has a problem when the
    // take button is pressed. The held button is the one that adds a cylinder; the take button
    // itself disappears, which serves as the sign that the press worked.
    void takingTheKitLeavesAddCylinderWhereItWas() {
        for (const char* language : {"en", "ru"}) {
            ostrakel::tests::ScopedLanguage scoped(language);
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(language);
            ostrakel::OnboardingAnswers answers;
            answers.mainCylinder = "single12";
            answers.stages = 0;
            const auto kit = ostrakel::OnboardingSeed::kit(answers, "My kit");
            QVERIFY(kit);
            KitReviewSheet sheet(*kit, answers, {}, {});
            sheet.show();
            QVERIFY(QTest::qWaitForWindowExposed(&sheet));
            auto* take = sheet.findChild<QPushButton*>("kitreview.take");
            auto* add = sheet.findChild<QPushButton*>("kitreview.add");
            QVERIFY2(take && add && take->isVisible(), language);
            // As the diver meets it: the kit refused first (helium typed, its oxygen not), then
            // its proposals taken.
            QTest::keyClicks(sheet.findChild<QLineEdit*>("kitreview.h0"), "35");
            QTest::mouseClick(sheet.findChild<QPushButton*>("kitreview.accept"), Qt::LeftButton);
            QVERIFY2(sheet.problem(), language);
            QVERIFY(staysStill(
                add, [&] { QTest::mouseClick(take, Qt::LeftButton); },
                [&] { return !take->isVisible(); },
                QStringLiteral("kit review (%1): the kit taken").arg(QLatin1String(language))));
        }
    }

    void theCalculationCardsButtonsKeepTheirRoomWhenAnswered() {
        auto input = ostrakel::testing::caveInput({{0, 5}, {100, 40}, {200, 60}});
        input.settings.model = ostrakel::DecoModel::buhlmannGF(30, 70);
        ostrakel::MemorySettings defaults;
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        VizuCalcFactsCard* card = nullptr;
        ostrakel::PlanDefaults profile{};
        // The profile's 40/85 differs from the plan's 30/70, which gives the card a model to
        // offer; with equal values there might be no button to press.
        profile.gfLow = 40;
        profile.gfHigh = 85;
        // A named std::function is needed because edit builds the next context by calling
        // context() again. Everything is captured by reference: card is still null when the first
        // context is made and is read only when an edit arrives.
        std::function<VizuWizardContext()> context = [&] {
            VizuWizardContext ctx{.input = input};
            ctx.planDefaults = profile;
            ctx.edit = [&](const VizuWizardContext::Transform& transform) {
                // The round trip of an edit: the transform gets the current input, its result
                // replaces it, and the card receives a context built from the new value. Without
                // the last step the card would go on showing an offer already taken.
                input = transform(input);
                card->setContext(context());
            };
            return ctx;
        };
        card = new VizuCalcFactsCard(context(), {}, defaults, &window);
        column->addWidget(card);
        // The stretch takes the spare height, so the card is not pulled taller by the window and a
        // lost button would show as a shift inside it.
        column->addStretch(1);
        window.resize(560, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto showing = [&](const char* name) {
            auto* found = card->findChild<QWidget*>(QString::fromLatin1(name));
            return found != nullptr && found->isVisibleTo(&window);
        };
        QTRY_VERIFY(showing("vizu.facts.backGasAccept"));
        QVERIFY(showing("vizu.facts.modelTake"));
        auto* change = card->findChild<QPushButton*>("vizu.facts.change");
        QVERIFY(staysStill(
            change,
            [&] {
                QTest::mouseClick(card->findChild<QPushButton*>("vizu.facts.modelTake"),
                                  Qt::LeftButton);
            },
            [&] { return !showing("vizu.facts.modelTake"); }, "cave gas step: the model taken"));
        QTRY_VERIFY(showing("vizu.facts.backGasAccept"));
        QVERIFY(staysStill(
            change,
            [&] {
                QTest::mouseClick(card->findChild<QPushButton*>("vizu.facts.backGasAccept"),
                                  Qt::LeftButton);
            },
            [&] { return !showing("vizu.facts.backGasAccept"); },
            "cave gas step: the back gas confirmed"));
    }

    void aCylindersLinesComeInRoomKeptForThem() {
        // A cylinder filled in as a diver does, field by field, with the pointer on each: its
        // check lines come, a mix too rich for the depth brings its warning and takes it away,
        // the line asking for the rest goes, and neither "+ Cylinder" nor Next below them moves.
        const struct {
            const char* field;
            // Null means a bare click with nothing typed, as for the first two entries. The oxygen
            // field is filled twice, 50 and then 32, so the warning has to come and go within one
            // round.
            const char* typed;
        } edits[] = {{"plan.manual.x1.0", nullptr}, {"plan.manual.bottom.0", nullptr},
                     {"plan.manual.vol.0", "12"},   {"plan.manual.bar.0", "200"},
                     {"plan.manual.o2.0", "50"},    {"plan.manual.o2.0", "32"},
                     {"plan.manual.he.0", "0"}};
        for (const char* language : {"en", "ru"}) {
            // Two languages by two heights give four rounds of seven edits, so 28 edits are
            // watched. A low page has less room below the cylinder than a tall one, and added
            // lines could move things in one and not in the other.
            for (const int height : {520, 1400}) {
                ostrakel::tests::ScopedLanguage scoped(language);
                TreeWorld world;
                ostrakel::I18n::setLanguage(language);
                world.answerDt(ProvMode::ocTech);
                world.vm().open(ProvMode::ocTech, ProvNode::gas);
                auto page = std::make_unique<StepTreePage>(world.ctx, ProvMode::ocTech);
                page->resize(700, height);
                page->show();
                QVERIFY(QTest::qWaitForWindowExposed(page.get()));
                settle(*page);
                auto* add = shown<QPushButton>(*page, "plan.manual.add");
                QVERIFY(add);
                QTest::mouseClick(add, Qt::LeftButton);
                QTRY_VERIFY(shown<QWidget>(*page, "plan.manual.row.0"));
                settle(*page);
                auto* scroll = page->findChild<QScrollArea*>("plan.treeScroll");
                scroll->ensureWidgetVisible(shown<QWidget>(*page, "plan.manual.row.0"), 0, 0);
                settleLayouts();
                auto* next = shown<QPushButton>(*page, "plan.next");
                QVERIFY(next);
                for (const auto& edit : edits) {
                    const QString what = QStringLiteral("%1, %2 px, %3")
                                             .arg(QLatin1String(language))
                                             .arg(height)
                                             .arg(QLatin1String(edit.field));
                    auto* field = shown<QWidget>(*page, QLatin1String(edit.field));
                    QVERIFY2(field, qPrintable(what));
                    auto* line = field->findChild<QLineEdit*>();
                    // Some fields wrap a line edit and some are pressed directly. The pointer goes
                    // to the inner edit where there is one; entries with text to type need it,
                    // since the keys are sent there.
                    QWidget* target = line ? static_cast<QWidget*>(line) : field;
                    // Taken anew before each edit, because staysStill() is given the edited field
                    // and not these two. A step that kept the field in place but grew below it
                    // would be caught here.
                    const QPoint addAt = add->mapToGlobal(QPoint(0, 0));
                    const QPoint nextAt = next->mapToGlobal(QPoint(0, 0));
                    QVERIFY(staysStill(
                        target,
                        [&] {
                            QTest::mouseClick(target, Qt::LeftButton);
                            if (edit.typed != nullptr) {
                                QTest::keyClicks(line, QLatin1String(edit.typed));
                                QTest::keyClick(line, Qt::Key_Return);
                            }
                        },
                        [&] { return !page->redrawPending(); }, what));
                    QVERIFY2(add->mapToGlobal(QPoint(0, 0)) == addAt,
                             qPrintable(what + ": + Cylinder moved"));
                    QVERIFY2(next->mapToGlobal(QPoint(0, 0)) == nextAt,
                             qPrintable(what + ": Next moved"));
                }
                // The cylinder is whole and checked: its lines say so.
                QVERIFY2(shown<QLabel>(*page, "plan.manual.mod.0") &&
                             !shown<QLabel>(*page, "plan.manual.missing"),
                         language);
                QVERIFY2(next->isEnabled(), language);
            }
        }
    }

    void aStepOpenedFromTheResultIsBroughtIntoView() {
        TreeWorld world;
        QVERIFY(computed(*world.session.store, ProvMode::ocTech, 30, 25));
        auto page = std::make_unique<StepTreePage>(world.ctx, ProvMode::ocTech);
        // Short enough to scroll, as on a laptop screen.
        page->resize(700, 520);
        page->show();
        // inView() asks for the focused control, and the application has one only while a window
        // of it is active, so being exposed is not enough here.
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        settle(*page);
        auto* gf = shown<QPushButton>(*page, "plan.planGf");
        QVERIFY(gf);
        auto* scroll = page->findChild<QScrollArea*>("plan.treeScroll");
        scroll->ensureWidgetVisible(gf, 0, 100);
        settleLayouts();
        QTest::mouseClick(gf, Qt::LeftButton);
        settle(*page);
        auto* row = page->row(ProvNode::gf);
        QVERIFY(row);
        QTRY_VERIFY(row->body() == StepRow::Body::editor && inView(*page, row));
    }

    void nextBringsTheNextStepIntoView() {
        const struct {
            const char* name;
            ProvMode mode;
            ProvNode node;
            double depth;
        } cases[] = {
            {"rebreather: bailout gases", ProvMode::ccrTech, ProvNode::gas, 40},
            {"cave: cylinders and gases", ProvMode::vizu, ProvNode::gas, 20},
            {"open circuit: cylinders and gases", ProvMode::ocTech, ProvNode::gas, 40},
        };
        for (const auto& c : cases) {
            TreeWorld world;
            world.answerDt(c.mode, c.depth, 30);
            world.vm().open(c.mode, c.node);
            auto page = std::make_unique<StepTreePage>(world.ctx, c.mode);
            page->resize(700, 520);
            page->show();
            page->activateWindow();
            QVERIFY2(QTest::qWaitForWindowActive(page.get()), c.name);
            settle(*page);
            auto* step = page->row(c.node);
            // The step must be open before Next is pressed; the last check compares the open row
            // with this one to see that another step took its place.
            QVERIFY2(step && step->body() == StepRow::Body::editor, c.name);
            auto* next = shown<QPushButton>(*step, "plan.next");
            QVERIFY2(next, c.name);
            // The diver worked down the step to its Next.
            auto* scroll = page->findChild<QScrollArea*>("plan.treeScroll");
            scroll->ensureWidgetVisible(next, 0, 20);
            settleLayouts();
            QTest::mouseMove(next);
            QTest::mouseClick(next, Qt::LeftButton);
            settle(*page);
            settleLayouts();
            // Three things at once: a step is open, it is not the one just left, and its top and
            // the focus are in view. openRow() is repeated on each try, as the opening may still
            // be under way.
            QTRY_VERIFY2(openRow(*page) && openRow(*page) != step && inView(*page, openRow(*page)),
                         c.name);
        }
    }
};

TREVANOR_QT_MAIN(trevanor::tests::stay_still_steps_test::StayStillStepsTest)

} // namespace trevanor::tests::stay_still_steps_test

#include "stay_still_steps_test.moc"
