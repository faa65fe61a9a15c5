// The start page of each guided mode over a real state: the buttons and where they lead, the
// cave start with the line flow or the start buttons, the question about an unsaved cave plan,
// continuing each kind of cave work and cave work that vanished meanwhile.
#include "../guided_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/controls/inline_question.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/pane/plan_tab_context.hpp"
#include "trevanor/guided/start/plan_start_page.hpp"
#include "trevanor/guided/start/start_buttons.hpp"
#include "trevanor/plans/saved_plans_view.hpp"
#include "trevanor/state/store_drafts.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/vizu_line.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/platform_wording.hpp"

#include <QAction>
#include <QLabel>
#include <QMessageBox>

#include <vector>

namespace trevanor::tests::plan_start_page_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;
using ostrakel::ProvMode;

namespace {

// Builds a cave plan from the sample technical plan. The circuit matters to the tests because it
// decides which planner opens: open circuit leads to ocTech, CCR to the ccr section.
PlanInput caveWithWork(const std::string& name, bool ccr = false) {
    auto plan = ostrakel::VizuEdit::enable(PlanInput::sampleTech());
    plan.name = name;
    if (ccr) {
        plan.settings.mode = ostrakel::BreathingMode::ccr;
    }
    return plan;
}

/// A state with the Plan pane's context, its sections recorded instead of shown.
struct Pane {
    // The order of the members is the order they are built in: folders, then the session over
    // them, then the list, then the context that uses the store and writes to the list.
    Folders folders;
    Session session{folders};
    std::vector<AppSection> went;
    PlanTabContext ctx{*session.store, [this](AppSection s) { went.push_back(s); }};

    // The body runs once all members exist and before a test makes its page, so the page finds the
    // switch already set: true gives the line flow on the cave start, false the start buttons.
    explicit Pane(bool line) { session->defaults().setBool(ostrakel::VizuLine::gateKey, line); }
    Store& store() { return *session.store; }
};

// Returns null for a missing button after a warning with its name. Callers either check the result
// or pass it to title(), which accepts null.
QPushButton* button(QWidget& root, const QString& name) {
    auto* found = root.findChild<QPushButton*>(name);
    if (!found) {
        qWarning("no button %s", qPrintable(name));
    }
    return found;
}

// The button is found afresh for each click, since the page may have redrawn its column since the
// last one. A missing button ends this helper only, not the test that called it.
void click(QWidget& root, const QString& name) {
    auto* found = button(root, name);
    QVERIFY2(found, qPrintable(name));
    QTest::mouseClick(found, Qt::LeftButton);
}

// Null in, empty text out: a comparison with the expected title then fails and shows both texts,
// where a plain dereference would end the whole run.
QString title(QWidget* big) {
    auto* label = big ? big->findChild<QLabel*>("start.title") : nullptr;
    return label ? label->text() : QString();
}

/// Lets the page take in the state's changes.
void settle() {
    // Two rounds, because handling the first events may post more, and a redraw can hang on those.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

class PlanStartPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }

    void guidedModesStartContinueAndOpenSavedPlans() {
        for (const ProvMode mode : {ProvMode::rec, ProvMode::ocTech, ProvMode::ccrTech}) {
            Pane pane(true);
            PlanStartPage page(pane.ctx, mode);
            // The checks run in a loop, so a failure carries the mode's name; without it the
            // message would not tell which round failed.
            const QString tag = q(ostrakel::rawValue(mode));
            QCOMPARE(title(button(page, "plan.new")), QStringLiteral("New plan"));
            // Without a cave plan open and with a fresh interview: no continue buttons.
            QVERIFY2(!page.findChild<QWidget*>("vizu.start.continue"), qPrintable(tag));
            QVERIFY2(!page.findChild<QWidget*>("plan.continue"), qPrintable(tag));

            click(page, "plan.saved");
            // My plans is asked for and the pane's state still equals a default one, so this
            // button neither starts an interview nor touches the state.
            QCOMPARE(pane.went, std::vector<AppSection>{AppSection::plans});
            QVERIFY(pane.ctx.state() == PlanTabState{});

            click(page, "plan.new");
            QCOMPARE(pane.ctx.vm().activeMode(), std::optional<ProvMode>(mode));
            QVERIFY(pane.ctx.state().started);

            // One answered step beyond the mode is not enough to offer continuing; two are.
            pane.ctx.update([](PlanTabState& s) { s.started = false; });
            // The interview is moved on by one step after its start was undone, so the page is
            // shown again with something to come back to. Only then does the continue button
            // appear; it was absent for the fresh interview above.
            pane.ctx.vm().next(mode);
            settle();
            QVERIFY2(page.findChild<QPushButton*>("plan.continue"), qPrintable(tag));
            click(page, "plan.continue");
            // Continuing sets started again, the same flag New plan sets; the difference is that
            // the interview is kept where it was.
            QVERIFY(pane.ctx.state().started);
        }
    }

    /// Typed answers are never replaced in silence: Keep leaves them, Discard starts afresh;
    /// answers left as a new plan starts them (steps walked through) go at once.
    void aNewInterviewAsksBeforeTypedAnswersGo() {
        // The button differs by mode: the three guided modes use plan.new, while the cave
        // interview has a button of its own. That one exists only among the start buttons, so its
        // row turns the line switch off.
        struct Case {
            ProvMode mode;
            bool line;
            const char* button;
        };
        const Case cases[] = {{ProvMode::rec, true, "plan.new"},
                              {ProvMode::ocTech, true, "plan.new"},
                              {ProvMode::ccrTech, true, "plan.new"},
                              {ProvMode::vizu, false, "vizu.start.interview"}};
        for (const Case& c : cases) {
            const QString tag = q(ostrakel::rawValue(c.mode));
            Pane pane(c.line);
            PlanStartPage page(pane.ctx, c.mode);
            page.resize(700, 800);
            // The page must really be shown, because isVisible() on the question below is false
            // while its parent is hidden.
            page.show();
            auto& vm = pane.ctx.vm();
            vm.selectMode(c.mode);
            // Walking on by a step without changing an answer leaves nothing typed, so the first
            // press of the button goes through with no question.
            vm.next(c.mode);
            settle();
            QVERIFY2(!vm.holdsTypedAnswers(c.mode), qPrintable(tag));
            click(page, c.button);
            QVERIFY2(!page.findChild<InlineQuestion*>("discardAsk"), qPrintable(tag));
            QVERIFY2(pane.ctx.state().started, qPrintable(tag));

            pane.ctx.update([](PlanTabState& s) { s.started = false; });
            // The changes are added to whatever the defaults are, so the answers differ from a new
            // interview's by 7 in depth and 4 in time without the test having to know the
            // defaults. An absolute value could happen to equal a default and count as untouched.
            vm.edit(c.mode, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
                a.depth += 7;
                a.time += 4;
                return a;
            });
            settle();
            // A copy of the answers as typed. They are compared with it while the question stands,
            // and after Discard the depth must differ from it.
            const auto typed = vm.tree(c.mode).answers;
            QVERIFY2(vm.holdsTypedAnswers(c.mode), qPrintable(tag));
            // Keep has to come first: it leaves the typed answers in place, so the second round
            // meets the same question again. After Discard the answers are gone and there would be
            // nothing left to ask about.
            for (const char* answer : {"discardAsk.keep", "discardAsk.discard"}) {
                click(page, c.button);
                auto* ask = page.findChild<InlineQuestion*>("discardAsk");
                QVERIFY2(ask && ask->isVisible(), qPrintable(tag));
                QVERIFY(ask->findChild<QLabel*>() != nullptr);
                // Asked once however often New plan is pressed meanwhile.
                click(page, c.button);
                QCOMPARE(page.findChildren<InlineQuestion*>("discardAsk").size(), qsizetype{1});
                // While the question is open nothing has been decided, so the answers are still
                // the typed ones and the interview has not started.
                QVERIFY2(vm.tree(c.mode).answers == typed, qPrintable(tag));
                QVERIFY(!pane.ctx.state().started);
                click(*ask, answer);
                // The question may be taken away a moment after the answer, so its going is waited
                // for. Otherwise the next round could find the old one.
                QTRY_VERIFY2(!page.findChild<InlineQuestion*>("discardAsk"), qPrintable(tag));
                settle();
            }
            QVERIFY2(pane.ctx.state().started, qPrintable(tag));
            QVERIFY2(!vm.holdsTypedAnswers(c.mode), qPrintable(tag));
            // The depth was typed as the default plus 7, so a fresh interview must show another
            // value. This proves the answers were really reset and not just marked as untyped.
            QVERIFY2(vm.tree(c.mode).answers.depth != typed.depth, qPrintable(tag));
        }
    }

    /// A plan saved as shown holds nothing to lose, as the Saved mark says; a change after the
    /// save does. The question stands clear of the card that raised it, in any page height.
    void aSavedPlanAsksNothingAndTheQuestionLeavesItsCardInSight() {
        // The page size is part of the case because the question has to find room beside the card.
        // The third case is wide but only 420 high, where a place that works at 800 may run into
        // the card or over the edge.
        struct Case {
            ProvMode mode;
            QSize page;
        };
        const Case cases[] = {{ProvMode::ocTech, {700, 800}},
                              {ProvMode::rec, {700, 800}},
                              {ProvMode::ocTech, {900, 420}}};
        for (const Case& c : cases) {
            // Two cases share a mode, so the height is added to the tag to tell them apart in a
            // failure.
            const QString tag = q(ostrakel::rawValue(c.mode)) + QStringLiteral(" · ") +
                                QString::number(c.page.height());
            Pane pane(true);
            PlanStartPage page(pane.ctx, c.mode);
            page.resize(c.page);
            page.show();
            auto& vm = pane.ctx.vm();
            vm.selectMode(c.mode);
            // Depth is the argument and time stays at 25, so two calls differ in depth alone. The
            // first dive at 30 is saved; the later one at 24 is then a change after the save and
            // nothing else.
            const auto typeDive = [&vm, &c](double depth) {
                vm.edit(c.mode, ostrakel::ProvNode::dt, [depth](ostrakel::TreeAnswers a) {
                    a.depth = depth;
                    a.time = 25;
                    return a;
                });
            };
            typeDive(30);
            // The plan is computed and its summary checked before saving, so a failure to compute
            // shows up here and not as a missing saved plan further down.
            vm.computePlan(c.mode, true, true);
            QVERIFY2(vm.tree(c.mode).summary, qPrintable(tag));
            vm.savePlan(c.mode, "Reef");
            settle();
            QVERIFY2(vm.savedPlanId(c.mode), qPrintable(tag));
            // The answers were typed, but they match what was saved, so they no longer count as
            // something to lose. New plan can go ahead without asking.
            QVERIFY2(!vm.holdsTypedAnswers(c.mode), qPrintable(tag));
            click(page, "plan.new");
            QVERIFY2(!page.findChild<InlineQuestion*>("discardAsk"), qPrintable(tag));
            QVERIFY2(pane.ctx.state().started, qPrintable(tag));

            pane.ctx.update([](PlanTabState& s) { s.started = false; });
            // 24 no longer matches the saved 30, so the same button must now ask.
            typeDive(24);
            settle();
            QVERIFY2(vm.holdsTypedAnswers(c.mode), qPrintable(tag));
            click(page, "plan.new");
            auto* ask = page.findChild<InlineQuestion*>("discardAsk");
            QVERIFY2(ask && ask->isVisible(), qPrintable(tag));
            auto* card = button(page, "plan.new");
            QVERIFY(card);
            // The card may sit inside a scrolled or nested column, so its corner is mapped to the
            // page. The question's geometry is read in the same coordinates, and only then do the
            // two rectangles compare.
            const QRect cardRect(card->mapTo(&page, QPoint(0, 0)), card->size());
            QVERIFY2(!ask->geometry().intersects(cardRect), qPrintable(tag));
            // Keeping clear of the card is not enough, since a question pushed out of the page
            // would also pass that check. It must lie wholly inside.
            QVERIFY2(page.rect().contains(ask->geometry()), qPrintable(tag));
            click(*ask, "discardAsk.keep");
            QTRY_VERIFY2(!page.findChild<InlineQuestion*>("discardAsk"), qPrintable(tag));
        }
    }

    void anOpenCavePlanIsOfferedOnEveryModeAndOpensItsPlanner() {
        struct Case {
            bool ccr;
            AppSection section;
        };
        // The page is the rec one in both rounds, yet the planner opened follows the circuit of
        // the open plan: ocTech for open circuit, ccr for CCR. The page's own mode has no say in
        // it.
        for (const Case c : {Case{false, AppSection::ocTech}, Case{true, AppSection::ccr}}) {
            Pane pane(true);
            // A name is the diver's own text, shown as typed.
            pane.store().setTech(caveWithWork("<b>Sump</b> {0}", c.ccr));
            PlanStartPage page(pane.ctx, ProvMode::rec);
            auto* resume = button(page, "vizu.start.continue");
            QVERIFY(resume);
            // The name holds markup and a {0}, both of which could be swallowed: the tags by rich
            // text, the braces by filling in the text's arguments. The title must show them letter
            // for letter.
            QCOMPARE(title(resume), QStringLiteral("Continue: <b>Sump</b> {0}"));
            // QLabel guesses its format by default and would draw this name in bold, so the format
            // is checked and not the text alone.
            QCOMPARE(resume->findChild<QLabel*>("start.title")->textFormat(), Qt::PlainText);
            QTest::mouseClick(resume, Qt::LeftButton);
            QCOMPARE(pane.went, std::vector<AppSection>{c.section});

            // The row goes once the open plan is no cave plan.
            pane.store().setTech(PlanInput::sampleTech());
            settle();
            QVERIFY(!page.findChild<QWidget*>("vizu.start.continue"));
        }
    }

    void theCaveStartFollowsTheLineSwitch() {
        {
            // The inner block ends before the second Pane is made, so the page with the line flow
            // and its store are gone by then.
            Pane pane(true);
            PlanStartPage page(pane.ctx, ProvMode::vizu);
            // The line flow and the start buttons exclude each other: where the anchor of the line
            // is present, the interview button must be absent. The check after the switch is
            // turned off is the same the other way round.
            QVERIFY(page.findChild<QWidget*>(QString::fromLatin1(ostrakel::VizuLine::startAnchor)));
            QVERIFY(button(page, "line.app.ccr"));
            QVERIFY(!page.findChild<QWidget*>("vizu.start.interview"));
            QCOMPARE(title(button(page, "plan.saved")), q(VizuUxText::text("START_PLANS")));

            // My plans open on their cave plans, this once.
            SavedPlansView::cavesOnlyOnce() = false;
            click(page, "plan.saved");
            // cavesOnlyOnce() gives a reference to a flag shared beyond this page. It was cleared
            // just before the click, so a true value here can only come from the click.
            QVERIFY(SavedPlansView::cavesOnlyOnce());
            // Nothing uses the flag up here, as the section is recorded and never shown. It is put
            // back by hand so that it does not carry over to other tests.
            SavedPlansView::cavesOnlyOnce() = false;
            QCOMPARE(pane.went, std::vector<AppSection>{AppSection::plans});

            // The switch turned off elsewhere shows the start buttons when the page is back.
            pane.store().defaults().setBool(ostrakel::VizuLine::gateKey, false);
            // The switch is written to the defaults directly, and showing the page is the moment
            // at which it reads the switch again.
            page.show();
            settle();
            QVERIFY(page.findChild<QPushButton*>("vizu.start.interview"));
            QVERIFY(
                !page.findChild<QWidget*>(QString::fromLatin1(ostrakel::VizuLine::startAnchor)));
        }
        // With the switch off from the beginning, the saved plans button carries the title of the
        // guided modes instead of the one the line flow uses.
        Pane pane(false);
        PlanStartPage page(pane.ctx, ProvMode::vizu);
        QCOMPARE(title(button(page, "plan.saved")), QStringLiteral("Saved plan"));
        QVERIFY(!page.findChild<QWidget*>("plan.continue"));
        click(page, "vizu.start.interview");
        QCOMPARE(pane.ctx.vm().activeMode(), std::optional<ProvMode>(ProvMode::vizu));
        QVERIFY(pane.ctx.state().started);
        pane.ctx.update([](PlanTabState& s) { s.started = false; });
        // The cave interview offers to continue by the same rule as the other modes: not while
        // fresh, but once a step has been taken.
        pane.ctx.vm().next(ProvMode::vizu);
        settle();
        click(page, "plan.continue");
        QVERIFY(pane.ctx.state().started);
    }

    void aNewCavePlanAsksOnlyWhenWorkWouldBeLost() {
        // The same question must come from both looks of the cave start; they differ only in where
        // the circuit is chosen.
        for (const bool line : {true, false}) {
            Pane pane(line);
            PlanStartPage page(pane.ctx, ProvMode::vizu);
            page.show();
            // Nothing to lose: the new plan is made at once and its planner opens.
            click(page, "plan.new");
            QVERIFY(pane.store().tech().vizu);
            QCOMPARE(pane.went, std::vector<AppSection>{AppSection::ocTech});
            // newAsk has three states: empty means no question, true a question about a new CCR
            // plan, false one about a new open circuit plan. The test for empty must therefore not
            // be confused with false.
            QVERIFY(!pane.ctx.state().newAsk);

            // Unsaved work: the question, carrying the circuit asked for.
            pane.store().setTech(caveWithWork("Doux <b>2</b>"));
            // The id tells whether the open plan is still the same one, whatever else about it
            // changes.
            const auto open = pane.store().tech().id;
            if (line) {
                // Setting the plan makes the page redraw, so it is given the chance before a
                // button on it is clicked.
                settle();
                click(page, "line.app.ccr");
            } else {
                // The start buttons have no circuit choice of their own, so the circuit is written
                // into the answers of the cave interview, from which the new plan takes it.
                pane.ctx.vm().update(ProvMode::vizu, [](ostrakel::ModeTree tree) {
                    tree.answers.circuit = ostrakel::ProvCircuit::ccr;
                    return tree;
                });
            }
            settle();
            click(page, "plan.new");
            // The request is only noted in the state, with CCR remembered in it. The open plan has
            // not been replaced yet.
            QCOMPARE(pane.ctx.state().newAsk, std::optional<bool>(true));
            QCOMPARE(pane.store().tech().id, open);
            QTRY_VERIFY(page.question());
            // The name shows as typed, markup and all.
            auto* message = page.question()->findChild<QLabel*>("qt_msgbox_informativelabel");
            // The informative text of a QMessageBox is a label with this object name, set by Qt.
            // The name must appear there between its quotation marks with the tags intact.
            QVERIFY(message && message->text().contains("“Doux <b>2</b>”"));
            QCOMPARE(message->textFormat(), Qt::PlainText);
            // Three buttons: save, keep as a draft, and cancel. The first two go on to the new
            // plan, the last leaves all as it is.
            QCOMPARE(page.question()->findChildren<QPushButton*>().size(), qsizetype{3});
            click(*page.question(), "vizu.new.cancel");
            QVERIFY(!pane.ctx.state().newAsk);
            QCOMPARE(pane.store().tech().id, open);
            // The one entry is from the first new plan at the top of the round, so cancelling has
            // opened no planner.
            QCOMPARE(pane.went.size(), std::size_t{1});
            QTRY_VERIFY(!page.question());
        }
    }

    void theQuestionsAnswers() {
        // Save: the plan joins My plans and the new one replaces it.
        {
            Pane pane(true);
            pane.store().setTech(caveWithWork("Emergence"));
            const auto open = pane.store().tech().id;
            PlanStartPage page(pane.ctx, ProvMode::vizu);
            page.show();
            // The question is raised by setting the state, with no button pressed: the page has to
            // show it whenever newAsk holds a value. True asks for a CCR plan, which the checks
            // below look for.
            pane.ctx.update([](PlanTabState& s) { s.newAsk = true; });
            QTRY_VERIFY(page.question());
            click(*page.question(), "vizu.new.save");
            QVERIFY(!pane.ctx.state().newAsk);
            QCOMPARE(pane.store().saved().front().id, open);
            // The old plan is found among the saved ones while the open plan has another id, so
            // the new plan took its place without overwriting it.
            QVERIFY(pane.store().tech().id != open);
            QVERIFY(pane.store().tech().isCCR());
            QCOMPARE(pane.went, std::vector<AppSection>{AppSection::ccr});
        }
        // Save of a plan that cannot be stored: it stays open, no new plan.
        {
            Pane pane(true);
            auto broken = caveWithWork("Broken");
            // A plan without cylinders cannot be saved, which is how this block makes the save
            // fail. The question goes away, but the new plan must not be made, because that would
            // throw away the work that was to be saved.
            broken.cylinders.clear();
            pane.store().setTech(broken);
            PlanStartPage page(pane.ctx, ProvMode::vizu);
            page.show();
            pane.ctx.update([](PlanTabState& s) { s.newAsk = false; });
            QTRY_VERIFY(page.question());
            click(*page.question(), "vizu.new.save");
            QVERIFY(!pane.ctx.state().newAsk);
            QCOMPARE(pane.store().tech().id, broken.id);
            QVERIFY(pane.went.empty());
            // Checked as well, so that a failed save leaves no half-stored plan in the list.
            QVERIFY(pane.store().saved().empty());
        }
        // Keep as a draft: the new plan opens and the old one waits among the drafts.
        {
            Pane pane(false);
            pane.store().setTech(caveWithWork("Kept"));
            const auto open = pane.store().tech().id;
            PlanStartPage page(pane.ctx, ProvMode::vizu);
            page.show();
            pane.ctx.update([](PlanTabState& s) { s.newAsk = false; });
            QTRY_VERIFY(page.question());
            click(*page.question(), "vizu.new.draft");
            // Another id than before: the new plan is already open when the old one is looked for
            // among the drafts.
            QVERIFY(pane.store().tech().id != open);
            QCOMPARE(pane.store().drafts().vizuDrafts().front().id, open);
            // newAsk was false, so the new plan is an open circuit one and its planner is ocTech,
            // unlike the save case above.
            QCOMPARE(pane.went, std::vector<AppSection>{AppSection::ocTech});
            settle();
            // The start buttons list it now.
            QVERIFY(title(button(page, "vizu.start.draft")).contains("Kept · "));
        }
        // Closed without an answer: the question goes, nothing else happens.
        {
            Pane pane(true);
            pane.store().setTech(caveWithWork("Left"));
            PlanStartPage page(pane.ctx, ProvMode::vizu);
            page.show();
            pane.ctx.update([](PlanTabState& s) { s.newAsk = false; });
            QTRY_VERIFY(page.question());
            // Stands for closing the message box without pressing one of its buttons. The state
            // must be cleared here too, or the question would come up again at the next change.
            page.question()->reject();
            QVERIFY(!pane.ctx.state().newAsk);
            QCOMPARE(pane.store().tech().name, std::string("Left"));
            QVERIFY(pane.went.empty());
        }
    }

    void theLineFlowContinuesEachKindOfWork() {
        // Open: nothing loaded, its planner opens. The new plan is what the flow comes back to.
        {
            Pane pane(true);
            PlanStartPage page(pane.ctx, ProvMode::vizu);
            click(page, "plan.new");
            // Kept to compare with later: continuing must come back to this very plan by its id,
            // and the button must carry its name.
            const auto made = pane.store().tech();
            settle();
            // A second page over the same state stands for coming back to the start. What can be
            // continued is therefore read from the state and not remembered by the page that made
            // the plan.
            PlanStartPage back(pane.ctx, ProvMode::vizu);
            auto* resume = button(back, "vizu.start.continue");
            QVERIFY(resume);
            QCOMPARE(title(resume), q(VizuUxText::text("START_CONTINUE", made.name)));
            QTest::mouseClick(resume, Qt::LeftButton);
            QCOMPARE(pane.store().tech().id, made.id);
            // Two entries: the first from making the plan, the second from continuing it. Both
            // lead to the open circuit planner.
            QCOMPARE(pane.went, (std::vector<AppSection>{AppSection::ocTech, AppSection::ocTech}));
        }
        // Saved: loaded, then its planner.
        {
            Pane pane(true);
            // A CCR cave, so that the section opened shows which plan was loaded: the sample plan
            // open at that moment would not lead to the ccr planner.
            const auto cave = caveWithWork("Saved cave", true);
            pane.store().setTech(cave);
            pane.store().plans().saveCurrent();
            // The saved cave plan is replaced by one without cave work, so the button has to find
            // it among the saved plans and load it before opening the planner.
            pane.store().setTech(PlanInput::sampleTech());
            PlanStartPage page(pane.ctx, ProvMode::vizu);
            click(page, "vizu.start.continue");
            QCOMPARE(pane.store().tech().id, cave.id);
            QCOMPARE(pane.went, std::vector<AppSection>{AppSection::ccr});
        }
        // Draft: resumed and taken off the drafts.
        {
            Pane pane(true);
            const auto cave = caveWithWork("Draft cave");
            pane.store().setTech(cave);
            // Setting another plan over an unsaved cave plan moves the latter to the drafts, as
            // the next check confirms with a count of one. The tests below use the same step to
            // make their drafts.
            pane.store().setTech(PlanInput::sampleTech());
            QCOMPARE(pane.store().drafts().vizuDrafts().size(), std::size_t{1});
            PlanStartPage page(pane.ctx, ProvMode::vizu);
            click(page, "vizu.start.continue");
            QCOMPARE(pane.store().tech().id, cave.id);
            // A resumed draft must leave the list, or the same work would be there twice, once
            // open and once as a draft.
            QVERIFY(pane.store().drafts().vizuDrafts().empty());
            QCOMPARE(pane.went, std::vector<AppSection>{AppSection::ocTech});
        }
    }

    void vanishedCaveWorkIsReportedNotReplacedByTheOpenPlan() {
        // A saved plan deleted while its button still shows.
        {
            Pane pane(true);
            const auto cave = caveWithWork("Gone cave");
            pane.store().setTech(cave);
            pane.store().plans().saveCurrent();
            pane.store().setTech(PlanInput::sampleTech());
            PlanStartPage page(pane.ctx, ProvMode::vizu);
            // The button is fetched before the plan is deleted and clicked with no settle() in
            // between, so it still stands for a plan that no longer exists. That is the case to be
            // tested; letting the page redraw first would remove it.
            auto* resume = button(page, "vizu.start.continue");
            QVERIFY(resume);
            const auto open = pane.store().tech().id;
            pane.store().plans().deletePlan(cave);
            QTest::mouseClick(resume, Qt::LeftButton);
            // The open plan is the sample one and stays so. Opening a planner now would show that
            // plan under the name on the button, so no section is opened and a message is given
            // instead.
            QCOMPARE(pane.store().tech().id, open);
            QVERIFY(pane.went.empty());
            QCOMPARE(q(pane.store().message()), q(ostrakel::I18n::text(18400, "Gone cave")));
            // The comparison above would also hold if the text had no place for the name, since
            // both sides would lack it. This check makes sure the name is really told.
            QVERIFY(pane.store().message().find("Gone cave") != std::string::npos);
        }
        // A draft removed while its button still shows.
        {
            Pane pane(false);
            const auto cave = caveWithWork("Gone draft");
            pane.store().setTech(cave);
            pane.store().setTech(PlanInput::sampleTech());
            PlanStartPage page(pane.ctx, ProvMode::vizu);
            auto* draft = button(page, "vizu.start.draft");
            QVERIFY(draft);
            // The draft is removed in the same way behind the page's back, with the button already
            // in hand. The message has its own text, different from the one for a saved plan.
            pane.store().drafts().removeVizuDraft(cave.id);
            QTest::mouseClick(draft, Qt::LeftButton);
            QVERIFY(pane.store().tech().id != cave.id);
            QVERIFY(pane.went.empty());
            QCOMPARE(q(pane.store().message()), q(ostrakel::I18n::text(18401, "Gone draft")));
        }
    }

    void theStartButtonsListResumeAndRemoveDrafts() {
        Pane pane(false);
        const auto first = caveWithWork("First");
        const auto second = caveWithWork("Second");
        // Each call pushes the cave plan before it to the drafts: Second displaces First, and the
        // sample plan displaces Second. That leaves two drafts and an open plan without cave work,
        // so there is nothing to continue.
        pane.store().setTech(first);
        pane.store().setTech(second);
        pane.store().setTech(PlanInput::sampleTech());
        PlanStartPage page(pane.ctx, ProvMode::vizu);
        QVERIFY(!page.findChild<QWidget*>("vizu.start.continue"));
        // The newest draft comes first and has the plain name; later rows get a number, so First
        // is vizu.start.draft.1.
        QVERIFY(title(button(page, "vizu.start.draft")).startsWith("Draft: Second · "));
        QVERIFY(title(button(page, "vizu.start.draft.1")).startsWith("Draft: First · "));
        // "Draft: " is 7 characters long, so cutting them from "Draft: Second · …" leaves "Second
        // · …", the name draftName gives by itself.
        QCOMPARE(PlanStartPage::draftName(second),
                 title(button(page, "vizu.start.draft")).mid(QStringLiteral("Draft: ").size()));

        // Removing hangs on an action that belongs to the draft's button, so it can be triggered
        // without opening a menu first.
        auto* remove = button(page, "vizu.start.draft.1")->findChild<QAction*>();
        QVERIFY(remove);
        remove->trigger();
        // One of two is left, and it must be the newer one: the row with the number goes, and the
        // click below resumes Second.
        QCOMPARE(pane.store().drafts().vizuDrafts().size(), std::size_t{1});
        settle();
        QVERIFY(!page.findChild<QWidget*>("vizu.start.draft.1"));

        click(page, "vizu.start.draft");
        QCOMPARE(pane.store().tech().id, second.id);
        QCOMPARE(pane.went, std::vector<AppSection>{AppSection::ocTech});
        settle();
        // The resumed plan is open now: continue names it, no draft row is left.
        QCOMPARE(title(button(page, "vizu.start.continue")), QStringLiteral("Continue: Second"));
        QVERIFY(!page.findChild<QWidget*>("vizu.start.draft"));
    }

    void aRedrawKeepsTheFocusedButton() {
        Pane pane(false);
        PlanStartPage page(pane.ctx, ProvMode::ocTech);
        page.show();
        // A widget gets the keyboard focus only in a window that is really on screen, so the page
        // is waited for before the focus is set.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        button(page, "plan.saved")->setFocus();
        // A change that alters nothing on the page keeps the very same button.
        auto* before = button(page, "plan.saved");
        pane.store().setTech(PlanInput::sampleTech());
        settle();
        // The pointers are compared, not the names: the same object means the column was not
        // rebuilt. Rebuilding for nothing would cost the focus and could take a button away in the
        // middle of a click.
        QCOMPARE(button(page, "plan.saved"), before);
        // One that does redraws the column with the focus where it was.
        pane.store().setTech(caveWithWork("Focus"));
        settle();
        // The new row proves that the page was redrawn this time. Without it the focus check would
        // pass even if nothing had happened.
        QVERIFY(button(page, "vizu.start.continue"));
        // The button is looked up by name again, as the redraw may have made a new one; the focus
        // must be on the one now shown.
        QCOMPARE(QApplication::focusWidget(), button(page, "plan.saved"));
    }

    void bigButtons() {
        QWidget host;
        // An empty subtitle leaves no second line.
        auto* plain = StartButtons::big("doc.text", "Title", QString(), {}, &host);
        QVERIFY(!plain->findChild<QLabel*>("start.subtitle"));
        // This button was given no action, so the click must simply do nothing.
        QTest::mouseClick(plain, Qt::LeftButton);
        auto* both = StartButtons::big("unknown.symbol", "Title", "Sub", {}, &host);
        QCOMPARE(both->findChild<QLabel*>("start.subtitle")->text(), QStringLiteral("Sub"));
        // An unknown symbol name does not leave the place empty: it gets the same glyph as the
        // name "x".
        QCOMPARE(both->findChild<QLabel*>("start.symbol")->text(), StartButtons::glyph("x"));
    }

    void russianTexts() {
        LocaleGuard locale;
        Pane pane(false);
        // The store and the global texts are both set to Russian before the page is built, so its
        // first titles are already the Russian ones.
        pane.store().kits().changeLanguage("ru");
        ostrakel::I18n::setLanguage("ru");
        PlanStartPage page(pane.ctx, ProvMode::ccrTech);
        QCOMPARE(title(button(page, "plan.new")), QStringLiteral("Новый план"));
        QCOMPARE(title(button(page, "plan.saved")), QStringLiteral("Сохранённый план"));
        // Only the store is told of the change this time. The page has to follow once its events
        // are handled, with no new page made.
        pane.store().kits().changeLanguage("en");
        settle();
        QCOMPARE(title(button(page, "plan.new")), QStringLiteral("New plan"));
    }
};

TREVANOR_QT_MAIN(PlanStartPageTest)
} // namespace trevanor::tests::plan_start_page_test
#include "plan_start_page_test.moc"
