// The wizard's result step: which rows a state shows, the actions, kept view state, the place
// block and the log-from-plan button.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/wizard/vizu_result_step.hpp"

#include "trevanor/cave/fix/vizu_log_from_plan_button.hpp"
#include "trevanor/cave/fix/vizu_place_block.hpp"
#include "trevanor/cave/line/vizu_line_cards.hpp"
#include "trevanor/help/help_why_block.hpp"

#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/cave/board/board_fixture.hpp"

#include "ostrakel/cave/route/vizu_place_card.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/settings.hpp"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace trevanor::tests::vizu_result_step_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// The actions hold a reference to this object, so it must outlive every context and widget that
// was given them.
struct Counts {
    int details = 0;
    int check = 0;
    int slate = 0;
    int save = 0;
    int log = 0;
};

/// A context of the sample cave plan whose actions count their calls.
VizuWizardContext context(Counts& counts, bool busy = false) {
    // The name, the share text and the two actions are set here so that the tests can recognise
    // them later on the page.
    VizuWizardContext ctx{.input = boardSample().input};
    ctx.input.name = "Sump two";
    // This is the good sample result in every state; a failed calculation is expressed only
    // through the shown value from shownOf().
    ctx.result = boardSample().result;
    ctx.busy = busy;
    ctx.shareText = "wet notes";
    ctx.save = [&counts] { ++counts.save; };
    ctx.logFromPlan = [&counts] { ++counts.log; };
    return ctx;
}

// Every call makes a new object, so two calls with the same argument still count as two
// calculations. For a failure only the error text is set and the other figures stay, so a page
// that hides its totals must be going by the error.
std::shared_ptr<VizuShown> shownOf(bool failed) {
    auto result = boardSample().result;
    if (failed) {
        result.error = "The line cannot be calculated";
    }
    return std::make_shared<VizuShown>(boardSample().input, std::move(result), std::nullopt);
}

// The member order matters: ui is built on defaults, and members are destroyed in reverse, so the
// window with the step inside goes before the counts and the board state the step refers to.
struct Rig {
    ostrakel::MemorySettings defaults;
    VizuBoardUI ui{defaults};
    Counts counts;
    QWidget window;
    // Owned by the window through its parent, so it is never deleted here.
    VizuResultStep* step;
    QString shared;

    // The callbacks capture this, so a Rig has to stay where it was built.
    Rig() {
        auto* layout = new QVBoxLayout(&window);
        step = new VizuResultStep(ui,
                                  {.onDetails = [this] { ++counts.details; },
                                   .onCheck = [this] { ++counts.check; },
                                   .onSlate = [this] { ++counts.slate; }},
                                  &window);
        // Catches the shared text in a member, where a test can compare it.
        step->setShare([this](const QString& text) { shared = text; });
        layout->addWidget(step);
        window.resize(700, 1400);
        window.show();
    }

    /// Widgets added to a shown window appear once the event loop has run.
    void set(const VizuPageState& state) {
        step->setState(state);
        QCoreApplication::processEvents();
    }
    // Searches all levels below the window and gives null when nothing has the name or when it is
    // of another type than T.
    template <class T = QWidget> T* find(const char* name) const {
        return window.findChild<T*>(QString::fromLatin1(name));
    }
    // isVisibleTo asks whether the widget would be seen if the window were, so the answer does not
    // hang on the window system. A missing widget counts as not shown, so a row may be either
    // hidden or absent.
    bool shows(const char* name) const {
        const auto* widget = find(name);
        return widget && widget->isVisibleTo(&window);
    }
    // A missing widget counts as disabled, so where false is expected the presence has to be
    // checked separately, as rowsFollowTheState does for its buttons. A disabled parent also makes
    // this false.
    bool enabled(const char* name) const {
        const auto* widget = find(name);
        return widget && widget->isEnabled();
    }
    // A failed check records the failure and returns from this helper only; the lines after the
    // call in the test still run.
    void click(const char* name) const {
        auto* button = find<QPushButton>(name);
        QVERIFY2(button, name);
        // A disabled or hidden button would not react to the mouse, and the test would then blame
        // the missing call instead of the button's state.
        QVERIFY2(button->isVisibleTo(&window) && button->isEnabled(), name);
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

/// The level of the sample's verdict: the back button follows it.
bool sampleAsksToFix() {
    auto shown = shownOf(false);
    // The level is worked out from the sample itself, so the tests keep up if the sample changes:
    // yellow and red bring the fix button, other levels do not.
    const auto level = ostrakel::VizuVerdict::shown(*shown->track(), shown->result()).level;
    return level == ostrakel::VizuVerdict::Level::yellow ||
           level == ostrakel::VizuVerdict::Level::red;
}

} // namespace

// QtTest finds the private slots through moc and runs them in the order of declaration. Each test
// builds its own widgets, so none depends on an earlier one.
class VizuResultStepTest : public QObject {
    Q_OBJECT

private slots:
    void rowsFollowTheState();
    void printButtonSitsBetweenNoteAndShare();
    void actionsCallTheHost();
    void viewStateSurvivesRedraws();
    void columnKeepsItsWidth();
    void placeBlockRows();
    void logButton();
    void aMadeNameReadsInTheLanguageAndUnitsOfTheMoment();
    void snapshots();
};

void VizuResultStepTest::rowsFollowTheState() {
    // The first four flags describe the state handed to the page; those after them are what must
    // be seen.
    struct Case {
        const char* name;
        bool shown;
        bool failed;
        bool busy;
        bool line;
        // Expected:
        bool progress;
        bool verdict;
        bool totals;
        bool slateEnabled;
        bool shareEnabled;
        bool logEnabled;
        bool tissue;
    };
    // A failed result hides verdict and totals and disables slate and log, but sharing stays
    // possible. The last row sets busy and line together: the old verdict and totals remain, while
    // share is disabled and the tissue row goes, so its expectations hold for the pair.
    const Case cases[] = {
        {"nothing shown yet", false, false, false, false, true, false, false, false, true, true,
         true},
        {"shown", true, false, false, false, false, true, true, true, true, true, true},
        {"shown failed", true, true, false, false, false, false, false, false, true, false, true},
        {"busy", true, false, true, true, false, true, true, true, false, true, false},
    };
    for (const auto& c : cases) {
        // A new Rig for each case, because the step keeps widgets between states and a leftover
        // from the case before could satisfy a check.
        Rig rig;
        rig.set({.ctx = context(rig.counts, c.busy),
                 .shown = c.shown ? shownOf(c.failed) : nullptr,
                 .line = c.line});
        QVERIFY2(rig.shows("vizu.result.progress") == c.progress, c.name);
        QVERIFY2(rig.shows("vizu.result.verdict") == c.verdict, c.name);
        // The details button has no column of its own: it must come and go with the verdict.
        QVERIFY2(rig.shows("vizu.result.details") == c.verdict, c.name);
        QVERIFY2(rig.shows("vizu.result.totals") == c.totals, c.name);
        QVERIFY2(rig.shows("vizu.result.tissue") == c.tissue, c.name);
        // Needs both a visible verdict and a level that asks for a fix.
        QVERIFY2(rig.shows("vizu.result.fix") == (c.verdict && sampleAsksToFix()), c.name);
        QVERIFY2(rig.enabled("vizu.result.slate") == c.slateEnabled, c.name);
        QVERIFY2(rig.enabled("vizu.result.share") == c.shareEnabled, c.name);
        // The log button is visible in every case and only its enabled state changes, since
        // context() always supplies the action.
        QVERIFY2(rig.shows("vizu.result.logFromPlan"), c.name);
        QVERIFY2(rig.enabled("vizu.result.logFromPlan") == c.logEnabled, c.name);
        QVERIFY2(rig.shows("line.print") == c.line, c.name);
        // These must be visible in all four states, whether or not a result is there, so only
        // their enabled state may vary.
        for (const char* always : {"vizu.result.name", "vizu.result.slate", "vizu.result.slateNote",
                                   "vizu.result.share", "vizu.result.save", "vizu.checklist"}) {
            QVERIFY2(rig.shows(always), (std::string(c.name) + ": " + always).c_str());
        }
        QCOMPARE(rig.find<QLabel>("vizu.result.name")->text(), QStringLiteral("Sump two"));
    }
}

void VizuResultStepTest::printButtonSitsBetweenNoteAndShare() {
    Rig rig;
    VizuPageState state{.ctx = context(rig.counts), .shown = shownOf(false), .line = true};
    rig.set(state);
    auto* note = rig.find("vizu.result.slateNote");
    // The named button sits inside a wrapper widget, and it is the wrapper that the column's
    // layout holds; asking for the index of the button itself would give -1.
    auto* print = rig.find("line.print")->parentWidget();
    auto* share = rig.find("vizu.result.share");
    // The column is reached through the note's parent, so this fails cleanly if the rows ever move
    // into another kind of layout.
    auto* column = qobject_cast<QVBoxLayout*>(note->parentWidget()->layout());
    QVERIFY(column);
    // Neighbouring indexes are demanded, not just the order, so nothing may slip in between note,
    // print and share.
    QCOMPARE(column->indexOf(print), column->indexOf(note) + 1);
    QCOMPARE(column->indexOf(share), column->indexOf(print) + 1);
    // The same button is kept across redraws, and goes when the line flow is left.
    rig.set(state);
    QCOMPARE(rig.find("line.print")->parentWidget(), print);
    state.line = false;
    rig.set(state);
    // The button must have left the widget tree, as a merely hidden one would still be found.
    QVERIFY(!rig.find("line.print"));
}

void VizuResultStepTest::actionsCallTheHost() {
    Rig rig;
    // A good result that is not busy, because only then are all the buttons clicked below enabled.
    rig.set({.ctx = context(rig.counts), .shown = shownOf(false)});
    rig.click("vizu.result.details");
    rig.click("vizu.result.slate");
    rig.click("vizu.result.save");
    rig.click("vizu.result.share");
    rig.click("vizu.result.logFromPlan");
    // The calls arrive by three routes: details and slate through the step's own callbacks, save
    // and log through the context, and the share text through setShare.
    QCOMPARE(rig.counts.details, 1);
    QCOMPARE(rig.counts.slate, 1);
    QCOMPARE(rig.counts.save, 1);
    QCOMPARE(rig.counts.log, 1);
    QCOMPARE(rig.shared, QStringLiteral("wet notes"));
    // The button exists only for a yellow or red verdict, so with any other level there is nothing
    // to click.
    if (sampleAsksToFix()) {
        rig.click("vizu.result.fix");
        QCOMPARE(rig.counts.check, 1);
    }
}

void VizuResultStepTest::viewStateSurvivesRedraws() {
    Rig rig;
    // Passed twice with the same shown pointer, so the second call is a redraw and not a new
    // calculation.
    const VizuPageState state{.ctx = context(rig.counts), .shown = shownOf(false)};
    rig.set(state);
    auto* why = rig.find<HelpWhyBlock>("help.why");
    QVERIFY(why);
    why->setOpen(true);
    auto* checklist = rig.find("vizu.checklist");
    rig.set(state);
    // Comparing pointers proves that the widget was kept. A rebuilt block would have the same name
    // but would be closed again.
    QCOMPARE(rig.find<HelpWhyBlock>("help.why"), why);
    QVERIFY(why->isOpen());
    QCOMPARE(rig.find("vizu.checklist"), checklist);

    // Each new calculation is drawn afresh: failed, then good again.
    auto next = state;
    // Only the shown object changes, the context stays, so the rows can change for no other
    // reason.
    next.shown = shownOf(true);
    rig.set(next);
    QVERIFY(!rig.shows("vizu.result.totals"));
    QVERIFY(!rig.shows("vizu.result.verdict"));
    next.shown = shownOf(false);
    rig.set(next);
    QVERIFY(rig.shows("vizu.result.totals"));
    QVERIFY(rig.shows("vizu.result.verdict"));
    // The opened block has to outlive the failed result in between, during which the verdict is
    // hidden. The pointer from the first drawing is used again here, so a rebuild would break this
    // line.
    QVERIFY(why->isOpen());
}

void VizuResultStepTest::columnKeepsItsWidth() {
    Rig rig;
    rig.set({.ctx = context(rig.counts), .shown = shownOf(false)});
    auto* column = rig.find("vizu.result.column");
    // One width above the limit of 720 and one below: at 1600 the column must stop growing, at 480
    // it must be between 420 and 720.
    for (const int width : {1600, 480}) {
        rig.window.resize(width, 900);
        // The new size reaches the column only when the layout events have run.
        QCoreApplication::processEvents();
        QVERIFY(column->width() <= 720);
        if (width < 720) {
            // A narrow window: the column takes what there is, less the scroll bar.
            QVERIFY(column->width() >= width - 60);
        }
    }
}

void VizuResultStepTest::placeBlockRows() {
    QWidget host;
    VizuWizardContext ctx{.input = boardSample().input};
    ctx.siteName = "Blue Spring";
    auto* block = new VizuPlaceBlock(ctx, &host);
    // The expected rows come from the same function with the same site name, so the test checks
    // how rows are drawn, not what they say.
    const auto rows = ostrakel::VizuFix181Cards::placeRows(ctx.input, ctx.siteName, nullptr);
    QVERIFY(!rows.empty());
    // The host is never shown in this test, which is why visibility is asked relative to it.
    QVERIFY(block->isVisibleTo(&host));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows are named by their number from 0 on, so the name also fixes the order.
        auto* row = block->findChild<QLabel*>(QString("vizu.result.place.%1").arg(i));
        QVERIFY(row);
        // A screen reader gets label and value as one text, joined by a colon.
        QCOMPARE(row->accessibleName(),
                 QString::fromStdString(rows[i].first + ": " + rows[i].second));
    }
    // The number after the last row must not exist, which catches a surplus row.
    QVERIFY(!block->findChild<QLabel*>(QString("vizu.result.place.%1").arg(rows.size())));

    // A plan without a cave plan has no rows; the switch off hides the block.
    VizuWizardContext plain{.input = ostrakel::PlanInput::sampleTech()};
    block->setContext(plain);
    QVERIFY(!block->isVisibleTo(&host));
    // Brings the rows back first, so that the next hiding can only come from the switch.
    block->setContext(ctx);
    QVERIFY(block->isVisibleTo(&host));
    block->setFixOn(false);
    QVERIFY(!block->isVisibleTo(&host));
}

void VizuResultStepTest::logButton() {
    struct Case {
        const char* name;
        bool action;
        bool enabled;
        bool fixOn;
        bool shown;
    };
    // Two things hide the button, a missing action and the switch, while the enabled flag only
    // greys it out. The first two rows expect it to stay enabled although hidden, so the two
    // states are independent.
    const Case cases[] = {
        {"no log action", false, true, true, false},
        {"switch off", true, true, false, false},
        {"disabled", true, false, true, true},
        {"enabled", true, true, true, true},
    };
    for (const auto& c : cases) {
        QWidget host;
        int calls = 0;
        VizuWizardContext ctx{.input = boardSample().input};
        // Without this the context has no log action at all, which is the first case.
        if (c.action) {
            ctx.logFromPlan = [&calls] { ++calls; };
        }
        auto* button = new VizuLogFromPlanButton(ctx, c.enabled, &host);
        button->setFixOn(c.fixOn);
        // The host must be shown for the mouse click further down to reach a visible button.
        host.show();
        auto* push = button->findChild<QPushButton*>("vizu.result.logFromPlan");
        QVERIFY2(push, c.name);
        QVERIFY2(push->isVisibleTo(&host) == c.shown, c.name);
        QVERIFY2(push->isEnabled() == c.enabled, c.name);
        // A hidden button is not clicked; its count is simply expected to stay 0.
        if (c.shown) {
            QTest::mouseClick(push, Qt::LeftButton);
        }
        // Only the last case gives 1. In the disabled case the click is sent as well and must be
        // swallowed.
        QVERIFY2(calls == (c.shown && c.enabled ? 1 : 0), c.name);
    }
}

void VizuResultStepTest::aMadeNameReadsInTheLanguageAndUnitsOfTheMoment() {
    // A walk read "Пещеры · 67 фт / 134 мин" over an English metric result.
    const ostrakel::tests::ScopedLanguage english("en");
    const ostrakel::tests::ScopedUnits metric(ostrakel::UnitSystem::metric);
    auto tree = ostrakel::Duzedurid::newTree(ostrakel::ProvMode::vizu);
    // 20.4 m are about 66.9 ft, which is the 67 a name made in imperial units carries; in metric
    // it has to read in metres again.
    tree.answers.depth = 20.4;
    tree.answers.time = 134;
    const ostrakel::DuzeduridContext made(ostrakel::PlanSettings{},
                                          ostrakel::DiveEnvironment(0, ostrakel::WaterType::fresh));
    auto input = ostrakel::DuzeduridMapper::input(tree, made);
    {
        // Both scopes end with this block, so the name is made in Russian and feet while
        // everything after it runs in English and metric.
        const ostrakel::tests::ScopedLanguage russian("ru");
        const ostrakel::tests::ScopedUnits imperial(ostrakel::UnitSystem::imperial);
        input.name = ostrakel::PlanCodes::planName(tree, made, true);
    }
    // shownName works from the whole input, so a name made by the program can be written anew for
    // the current language and units.
    const auto shown = QString::fromStdString(ostrakel::PlanCodes::shownName(input));
    QVERIFY2(shown.startsWith(QStringLiteral("Caves")) && shown.contains(QStringLiteral(" m / ")),
             qPrintable(shown));
    // The second pair is a name typed by a person: it must appear letter for letter, although the
    // rest of the input is the same.
    for (const auto& [name, expected] :
         {std::pair{input.name, shown}, std::pair{std::string("Sump two"), QString("Sump two")}}) {
        Rig rig;
        auto ctx = context(rig.counts);
        ctx.input = input;
        ctx.input.name = name;
        rig.set({.ctx = ctx, .shown = shownOf(false)});
        QCOMPARE(rig.find<QLabel>("vizu.result.name")->text(), expected);
    }
}

// Makes pictures for people to look at and compares nothing. Without the variable the test is
// reported as skipped, not as passed.
void VizuResultStepTest::snapshots() {
    const QByteArray dir = qgetenv("TREVANOR_TEST_SHOTS");
    if (dir.isEmpty()) {
        QSKIP("pictures only when TREVANOR_TEST_SHOTS names a folder");
    }
    for (const char* language : {"en", "de"}) {
        // Set before the Rig is built, so that all texts are created in this language.
        const ostrakel::tests::ScopedLanguage scoped(language);
        Rig rig;
        rig.window.resize(760, 1500);
        auto ctx = context(rig.counts);
        ctx.siteName = "Blue Spring";
        rig.set({.ctx = ctx, .shown = shownOf(false), .line = true});
        // The layouts have to come to rest first, or the pictures could show rows in passing
        // positions.
        settleLayouts();
        // Creates missing parent folders too and succeeds when the folder is already there.
        QDir().mkpath(QString::fromUtf8(dir));
        rig.window.grab().save(QString::fromUtf8(dir) + "/vizu-result-" + language + ".png");
        // The whole column, also the part below the window's fold.
        rig.find("vizu.result.column")
            ->grab()
            .save(QString::fromUtf8(dir) + "/vizu-result-column-" + language + ".png");
    }
}

TREVANOR_QT_MAIN(VizuResultStepTest)
} // namespace trevanor::tests::vizu_result_step_test
#include "vizu_result_step_test.moc"
