// The wizard's check step: content choice, layout, panel rows, fix offers and printing.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/board/vizu_map_canvas.hpp"
#include "trevanor/cave/line/vizu_line_cards.hpp"
#include "trevanor/cave/playback/vizu_playback_driver.hpp"
#include "trevanor/cave/wizard/vizu_check_step.hpp"
#include "trevanor/cave/wizard/vizu_verdict_card.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/output/plan_file_name.hpp"
#include "trevanor/platform/work_pool.hpp"
#include "trevanor/state/vizu_ux_drafts.hpp"
#include "trevanor/texts/vizu_playback_text.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/cave/board/board_fixture.hpp"

#include "ostrakel/cave/edit/vizu_section.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/cave/timeline/vizu_through_text.hpp"
#include "ostrakel/caveplan/vizu_drawing_text.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_max_turn.hpp"
#include "ostrakel/drawing/vizu_map.hpp"
#include "ostrakel/gas/cylinder_catalog.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/settings.hpp"

#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <memory>

namespace trevanor::tests::vizu_check_step_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;
using ostrakel::VizuVerdict::Fix;
using ostrakel::VizuVerdict::FixKind;
using ostrakel::VizuVerdict::Level;

namespace {

QString text(int id) {
    return QString::fromStdString(ostrakel::I18n::text(id));
}

/// A computed cave plan reduced to what the page sees.
struct Sample {
    PlanInput input;
    ostrakel::Vizu::VizuResult result;
    ostrakel::VizuVerdict::Verdict verdict;
};

// Runs the plan through the test engine and derives track and verdict from the result. A plan
// without a track ends the whole run, since no test could use it. The verdict is worked out before
// the return moves input and result away.
Sample computed(PlanInput input) {
    input.name = "Sample cave";
    auto result = ostrakel::testing::calculated(input);
    const auto track = ostrakel::VizuTrack::of(result);
    if (!track) {
        qFatal("the cave sample gives no track");
    }
    auto verdict = ostrakel::VizuVerdict::shown(*track, result);
    return {std::move(input), std::move(result), std::move(verdict)};
}

/// A checked plan shown at `level`: a comfortable line, the same with a tight end margin, a
/// line too long for its gas; `gated` a rebreather line held back by its danger warning.
const Sample& sampleOf(Level level, bool gated = false) {
    // The samples are calculated once, on the first call, and shared from then on; the references
    // handed out stay valid for the run. A test that wants to alter a sample has to copy it first.
    static const std::map<std::pair<Level, bool>, Sample> samples = [] {
        namespace fx = ostrakel::testing;
        std::map<std::pair<Level, bool>, Sample> out;
        const auto comfortable = computed(fx::comfortableLine());
        PlanInput tight = fx::comfortableLine();
        const auto easy = ostrakel::VizuTrack::of(comfortable.result);
        // Sets the reserve 10 bar below what the comfortable line ends with, which leaves a narrow
        // margin. If that line ended at 126 bar, the fraction would be (126 - 10) / 232 = 0.5.
        tight.vizu.mutate().backReserveFraction = (*easy->backEndBar() - 10) / 232;
        // Its bailout reaches the target; a diluent too rich for the depth is its danger.
        PlanInput held = fx::ccrLine(24, 11.1);
        held.cylinders[0].gas = ostrakel::Gas(0.5, 0);
        for (Sample s : {comfortable, computed(tight), computed(fx::ocLine()), computed(held)}) {
            // The key comes from the verdict the engine gave, not from what the sample was meant
            // to be. Should a change in the engine move a sample to another level, sampleOf finds
            // no entry and stops the run. Of two samples with the same key, emplace keeps the
            // first. The key must be made before the sample is moved.
            const auto key = std::make_pair(s.verdict.level, s.verdict.gated);
            out.emplace(key, std::move(s));
        }
        return out;
    }();
    const auto it = samples.find({level, gated});
    if (it == samples.end()) {
        qFatal("no cave sample of the asked level");
    }
    return it->second;
}

// Builds the board data from a freshly made shown plan. With keep, the caller gets that same shown
// plan, so that the data and shown parts of a page state describe one result. Without it, the
// shown plan is let go on return.
VizuBoardData dataOf(const Sample& s, std::shared_ptr<VizuShown>* keep = nullptr) {
    auto shown = std::make_shared<VizuShown>(s.input, s.result, std::nullopt);
    auto data = VizuBoardData::of(*shown, 0, false);
    if (!data) {
        qFatal("the cave sample gives no board");
    }
    if (keep) {
        *keep = shown;
    }
    return *data;
}

/// A page with its board state, a recording context and scripted fix search and full checks.
struct Rig {
    ostrakel::MemorySettings defaults;
    VizuBoardUI ui{defaults};
    int gear = 0;
    int whatIf = 0;
    int details = 0;
    int undos = 0;
    // Edits are recorded and not carried out, so the plan on the page stays as it is until a test
    // calls show() again.
    std::vector<VizuWizardContext::Transform> edits;
    // The page's requests for a full check, with the callback that takes the answer. Nothing is
    // calculated: a test answers with checks[i].second(result) and so decides when and how each
    // check ends.
    std::vector<std::pair<PlanInput, VizuWizardContext::CheckDone>> checks;
    std::vector<std::string> said;
    // Handed out by the fix search, which runs on a worker. Change it while no search is running,
    // as the tests do by waiting for fixes() first.
    std::vector<Fix> candidates;
    bool canUndo = true;
    std::unique_ptr<VizuCheckStep> page;

    Rig() {
        VizuPageCallbacks callbacks;
        callbacks.onGear = [this] { ++gear; };
        callbacks.onWhatIf = [this] { ++whatIf; };
        callbacks.onDetails = [this] { ++details; };
        page = std::make_unique<VizuCheckStep>(ui, callbacks);
        page->setFixSearch([this](const PlanInput&, std::int64_t budget) {
            // A QVERIFY would return from the lambda without a value, so a wrong budget stops the
            // run with qFatal instead.
            if (budget != VizuCheckStep::fixBudget) {
                qFatal("the fix search got another budget");
            }
            return candidates;
        });
        // A wide window, with the panel beside the map. Tests of the tall layout resize the page
        // themselves.
        page->resize(1000, 700);
    }

    // The fix search reads this rig from a worker; one still running when the rig goes would
    // read a test's locals after they are gone.
    ~Rig() {
        // The page goes first, so that it can start no further search while the pool is being
        // waited for.
        page.reset();
        workPool().waitForDone();
    }
    // The callbacks above hold this rig's address; a copy would keep reporting to the original.
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    // Makes a context whose actions just record what the page asked for. canUndo is copied in at
    // this point, so a test that changes it has to show the plan again before the page can know.
    VizuWizardContext ctx(const PlanInput& input) {
        VizuWizardContext c{input};
        c.canUndo = canUndo;
        c.edit = [this](const VizuWizardContext::Transform& t) { edits.push_back(t); };
        c.undo = [this] { ++undos; };
        c.say = [this](const trevanor::Said& s) { said.push_back(s.shown()); };
        // The owner object passed by the page is ignored here. An answer given late therefore
        // still reaches the page's callback, which is what aNewPlanDropsTheRunningVerification
        // needs.
        c.fullCheck = [this](const PlanInput& in, QObject*, VizuWizardContext::CheckDone done) {
            checks.emplace_back(in, std::move(done));
        };
        return c;
    }

    // Hands the page a complete new state. Calling it again with the same sample stands for the
    // same plan shown again, and with another sample for a new plan; several tests depend on the
    // page telling the two apart.
    void show(const Sample& s, bool line = false) {
        VizuPageState state{ctx(s.input)};
        state.data = dataOf(s, &state.shown);
        state.line = line;
        page->setState(state);
    }

    template <class T> T* child(const char* name) const {
        return page->findChild<T*>(QString::fromLatin1(name));
    }
    // Asks whether the widget would be visible if the page were, because most tests do not put the
    // page on screen. A widget that does not exist counts as not shown.
    bool shown(const char* name) const {
        auto* w = child<QWidget>(name);
        return w && w->isVisibleTo(page.get());
    }
    // The content now on top of the stack. Searching from here keeps widgets of the other contents
    // from being found by mistake.
    QWidget* current() const {
        return child<QStackedWidget>("vizu.check.content")->currentWidget();
    }
};

Fix fix(FixKind kind, std::string label) {
    Fix f;
    f.kind = kind;
    f.label = label;
    // The changed plan takes the fix's label as its name. A test can then read from a plan's name
    // which fix produced it, as with checks[0].first.name.
    f.apply = [label](const PlanInput& in) {
        auto out = in;
        out.name = label;
        return out;
    };
    return f;
}

// Lists the offers in the order of the child widgets as name and id, for example
// "vizu.fix.gear#0". The id is the fix's position among the candidates, so it stays the same when
// the offers are reordered. Without a list widget the result is empty.
QStringList offerNames(const VizuCheckStep& page) {
    QStringList out;
    if (auto* list = page.findChild<QWidget*>("vizu.fixes")) {
        for (auto* b : list->findChildren<QPushButton*>()) {
            out << b->objectName() + "#" + b->property("offerId").toString();
        }
    }
    return out;
}

/// 1,000 m at 20 m by thirds, ridden in and out on one scooter: the scooter turns the dive well
/// before rock bottom would; without the scooter, rock bottom turns it.
PlanInput scooterLine(bool scooter) {
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) + "/plan_record/walked_cave_scooter.json");
    auto input =
        ostrakel::planInputFromJson(nlohmann::json::parse(in), ostrakel::DateCoding::store);
    // The two variants differ in nothing but the scooter, so a difference between their turn marks
    // comes from it alone.
    if (!scooter) {
        input.vizu.mutate().dpv.reset();
    }
    return input;
}

// Like computed(), but it asks the planner for the checks and passes it the full engine's hooks.
// The test of the turn marks reads the turn and the maxima from this result.
Sample fullyComputed(PlanInput input) {
    ostrakel::Vizu::CalcOptions options;
    options.checks = true;
    auto result = ostrakel::Vizu::plan(input, options, ostrakel::VizuFullEngine::hooks());
    const auto track = ostrakel::VizuTrack::of(result);
    if (!track) {
        qFatal("the scooter line gives no track");
    }
    auto verdict = ostrakel::VizuVerdict::shown(*track, result);
    return {std::move(input), std::move(result), std::move(verdict)};
}

/// Every text drawn on the page's maps.
QStringList mapTexts(const QWidget& page) {
    QStringList out;
    // Reads the items handed to each canvas and not the painted pixels, so a text is found whether
    // or not its canvas is on screen.
    for (const auto* canvas : page.findChildren<VizuMapCanvas*>()) {
        for (const auto& item : canvas->inputs().drawing.items) {
            if (item.kind == ostrakel::VizuDraw::Kind::text) {
                out << QString::fromStdString(item.text);
            }
        }
    }
    return out;
}

} // namespace

class VizuCheckStepTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so one test's language does
    // not carry over to the next.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void contentChoice() {
        Rig rig;
        const Sample& s = sampleOf(Level::green);

        // No cave plan: nothing at all.
        VizuPageState none{rig.ctx(PlanInput::sampleTech())};
        // One page goes through the states in turn, so the checks also show that each state
        // replaces the content of the one before.
        rig.page->setState(none);
        QVERIFY(!rig.current()->findChild<QWidget*>() && !rig.shown("photoPlanBanner"));

        // Nothing computed yet: the working indicator.
        VizuPageState working{rig.ctx(s.input)};
        rig.page->setState(working);
        QVERIFY(rig.current()->findChild<QWidget*>("vizu.check.working"));

        // A computed plan without board data.
        VizuPageState noBoard{rig.ctx(s.input)};
        noBoard.shown = std::make_shared<VizuShown>(s.input, s.result, std::nullopt);
        rig.page->setState(noBoard);
        auto* label = rig.current()->findChild<QLabel*>("vizu.check.noBoard");
        QVERIFY(label);
        QCOMPARE(label->text(), text(2805));

        // A route error wins over the board data.
        VizuPageState failed{rig.ctx(s.input)};
        auto broken = s.result;
        // The board data set below is complete, so the error has to win by rank and not because
        // there is nothing else to show.
        broken.error = "no route";
        failed.shown = std::make_shared<VizuShown>(s.input, broken, std::nullopt);
        failed.data = dataOf(s);
        rig.page->setState(failed);
        auto* error = rig.current()->findChild<SeverityLine*>("vizu.check.error");
        QVERIFY(error);
        QVERIFY(error->severity() == ostrakel::WarningSeverity::danger);
        QCOMPARE(error->text(),
                 QString::fromStdString(VizuUxDrafts::routeError(s.input, "no route")));

        rig.show(s);
        // With an error-free result and board data, the same page must get from the error line
        // back to map and panel.
        QCOMPARE(rig.current()->objectName(), QStringLiteral("vizu.check.split"));
        QVERIFY(rig.child<QScrollArea>("vizu.panel"));
        QVERIFY(rig.child<QWidget>("vizu.map"));
    }

    void layout_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("measured");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<double>("extent");
        // Wide rows expect the panel's width: 420 for a window of 1000, not less than 400 for 800,
        // and a stop at 460 for 2000. The measured content height plays no part in them.
        QTest::newRow("1000x700 wide") << QSizeF(1000, 700) << 300.0 << true << 420.0;
        QTest::newRow("800x450 low: wide") << QSizeF(800, 450) << 300.0 << true << 400.0;
        QTest::newRow("2000 wide: capped") << QSizeF(2000, 900) << 300.0 << true << 460.0;
        // Tall rows expect the panel's height. It follows its content up to a share of the window:
        // content of 900 is cut to 558, which is 0.62 of 900, while content of 300 fits and is
        // kept. Content of 80 is raised to 120, and the 400 x 600 window stops at 0.45 of 600,
        // which is 270.
        QTest::newRow("700x900 tall, long panel") << QSizeF(700, 900) << 900.0 << false << 558.0;
        QTest::newRow("700x900 tall, short panel") << QSizeF(700, 900) << 300.0 << false << 300.0;
        QTest::newRow("tall, panel of 80 still 120") << QSizeF(700, 900) << 80.0 << false << 120.0;
        QTest::newRow("small tall window: 0.45") << QSizeF(400, 600) << 900.0 << false << 270.0;
    }

    void layout() {
        QFETCH(QSizeF, size);
        QFETCH(double, measured);
        QFETCH(bool, wide);
        QFETCH(double, extent);
        QCOMPARE(VizuCheckStep::isWide(size), wide);
        // One column serves both layouts: the expected extent is a width when the panel stands
        // beside the map and a height when it lies below.
        QCOMPARE(wide ? VizuCheckStep::panelWidth(size)
                      : VizuCheckStep::panelHeight(size, measured),
                 extent);
    }

    void panelFollowsTheWindow() {
        Rig rig;
        rig.show(sampleOf(Level::green));
        rig.page->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.page.get()));
        auto* panel = rig.child<QScrollArea>("vizu.panel");
        // The width that layout_data gives for 1000 x 700, now measured on the real widget. It is
        // polled because the layout is applied with later events.
        QTRY_COMPARE(panel->width(), 420);
        rig.page->resize(700, 900);
        // The exact height depends on fonts and content, so the test checks just the bounds for
        // 700 x 900, the least height of 120 and the cap of 558.
        QTRY_VERIFY(panel->height() <= 558 && panel->height() >= 120);
        QTRY_COMPARE(panel->width(), rig.page->width());
    }

    /// The deco schedule fits its card in a small window, the default one and a large one, in
    /// English and Russian: no sideways bar, no line cut off at the right or at the foot.
    void theLineDecoTableStaysWholeInASmallWindow() {
        // Three sizes in two languages make six cases, each with its own page. The text in where
        // names the case that failed.
        for (const QSize size : {QSize(900, 600), QSize(1200, 760), QSize(1600, 1000)}) {
            for (const char* language : {"en", "ru"}) {
                ostrakel::tests::ScopedLanguage scoped(language);
                const QString where = QStringLiteral("%1 %2x%3")
                                          .arg(QLatin1String(language))
                                          .arg(size.width())
                                          .arg(size.height());
                Rig rig;
                rig.show(sampleOf(Level::green), true);
                // Sized before it is shown, so the first layout already works with the size under
                // test.
                rig.page->resize(size);
                rig.page->show();
                QVERIFY(QTest::qWaitForWindowExposed(rig.page.get()));
                settleLayouts();
                auto* card = rig.page->findChild<VizuLineDecoCard*>();
                QVERIFY2(card && card->isVisible(), qPrintable(where));
                auto* panel = rig.child<QScrollArea>("vizu.panel");
                auto* scroll = card->findChild<QScrollArea*>("line.deco.scroll");
                auto* schedule = card->findChild<QLabel*>("line.deco.schedule");
                QVERIFY(panel && scroll && schedule && !schedule->text().isEmpty());
                // Everything of the panel lies inside the window, and the card inside the panel.
                const QRect window = rig.page->rect();
                // Panel and card have different parents, so both rectangles are mapped to the page
                // before their edges are compared.
                const QRect viewport(panel->viewport()->mapTo(rig.page.get(), QPoint(0, 0)),
                                     panel->viewport()->size());
                QVERIFY2(window.contains(viewport.topRight()), qPrintable(where));
                const QRect shownCard(card->mapTo(rig.page.get(), QPoint(0, 0)), card->size());
                QVERIFY2(shownCard.right() <= viewport.right(), qPrintable(where));
                // The table fits its card: no sideways bar and no line wider than the card.
                QVERIFY2(!scroll->horizontalScrollBar()->isVisible(), qPrintable(where));
                // Checked besides the scroll bar, because a hidden bar alone would not show that
                // the label is cut off.
                QVERIFY2(schedule->width() <= scroll->viewport()->width(), qPrintable(where));
                const QFontMetrics metrics(schedule->font());
                // The line is measured with word wrap at the label's own width, so a long line may
                // wrap. It fails when a part that cannot be broken is wider than the label. The
                // height of 10000 merely keeps the rectangle from limiting the measurement.
                for (const QString& line : schedule->text().split(u'\n')) {
                    QVERIFY2(metrics.boundingRect(QRect(0, 0, schedule->width(), 10000),
                                                  Qt::TextWordWrap, line)
                                     .width() <= schedule->width(),
                             qPrintable(where + QStringLiteral(": ") + line));
                }
                // Its last line is not cut off at the foot either.
                QVERIFY2(scroll->viewport()->height() >=
                             schedule->heightForWidth(schedule->width()),
                         qPrintable(where));
                // The warnings wrap inside the card instead of running past its right edge.
                auto* warnings = card->findChild<QLabel*>("line.deco.warnings");
                QVERIFY2(warnings && warnings->wordWrap(), qPrintable(where));
                // The marked warnings belong in their own label, which can wrap, and must not
                // appear inside the schedule.
                QVERIFY2(!schedule->text().contains(QString::fromUtf8("‼")), qPrintable(where));
                // A plan may have no warnings; an empty label has no text whose edge is worth
                // checking.
                if (!warnings->text().isEmpty()) {
                    const QRect shownWarnings(warnings->mapTo(rig.page.get(), QPoint(0, 0)),
                                              warnings->size());
                    QVERIFY2(shownWarnings.right() <= shownCard.right(), qPrintable(where));
                }
            }
        }
    }

    void buttonsRunTheirActions() {
        Rig rig;
        rig.show(sampleOf(Level::green));
        rig.child<QPushButton>("vizu.details")->click();
        rig.child<QPushButton>("vizu.whatif.open")->click();
        QCOMPARE(rig.details, 1);
        QCOMPARE(rig.whatIf, 1);
        QCOMPARE(rig.child<QPushButton>("vizu.whatif.open")->text(),
                 QStringLiteral("▸ ") +
                     QString::fromStdString(ostrakel::VizuExtraText::text("WI_BUTTON")));
        auto* undo = rig.child<QToolButton>("vizu.check.undo");
        QVERIFY(undo->isEnabled());
        undo->click();
        QCOMPARE(rig.undos, 1);

        rig.canUndo = false;
        // The plan is unchanged, but the undo button still has to follow the new context: what
        // depends on the context must be refreshed even if the page recognises the plan.
        rig.show(sampleOf(Level::green));
        QVERIFY(!rig.child<QToolButton>("vizu.check.undo")->isEnabled());
    }

    void printAndLineRows_data() {
        QTest::addColumn<bool>("line");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("printShown");
        QTest::addColumn<bool>("printEnabled");
        QTest::newRow("checked") << false << true << true << true;
        QTest::newRow("unchecked: shown, disabled") << false << false << true << false;
        QTest::newRow("line flow: no print") << true << true << false << false;
    }

    void printAndLineRows() {
        QFETCH(bool, line);
        QFETCH(bool, checked);
        QFETCH(bool, printShown);
        QFETCH(bool, printEnabled);
        Rig rig;
        // A copy, because the shared sample must keep its own checked value for the other tests.
        Sample s = sampleOf(Level::green);
        s.result.checked = checked;
        rig.show(s, line);
        QCOMPARE(rig.shown("vizu.print"), printShown);
        // In the line flow the print button is not shown, so whether it is enabled is not asked.
        if (printShown) {
            QCOMPARE(rig.child<QPushButton>("vizu.print")->isEnabled(), printEnabled);
        }
        QCOMPARE(rig.page->findChild<VizuLineDecoCard*>() != nullptr, line);
    }

    void lineCardFollowsTheActionRow() {
        Rig rig;
        rig.show(sampleOf(Level::green), true);
        auto* rows = rig.child<QWidget>("vizu.panel.body")->layout();
        auto* card = rig.page->findChild<VizuLineDecoCard*>();
        QVERIFY(card);
        // Both start as not found. Without the check for actions >= 0 below, a missing action row
        // would make the position comparison misleading.
        int actions = -1;
        int deco = -1;
        for (int i = 0; i < rows->count(); ++i) {
            auto* item = rows->itemAt(i);
            if (item->widget() && item->widget()->objectName() == "vizu.check.actions") {
                actions = i;
            }
            // The card is no direct item of the panel's layout: it sits inside a nested one. That
            // is why the loop looks at an item's widget for the action row and at its layout for
            // the card.
            if (item->layout() && item->layout()->indexOf(card) >= 0) {
                deco = i;
            }
        }
        QVERIFY(actions >= 0);
        QCOMPARE(deco, actions + 1);
    }

    void checkingRowWhileTheFullCheckRuns() {
        Rig rig;
        const Sample& s = sampleOf(Level::green);
        // The same page and plan go from checking to checked, so the row has to disappear on an
        // update and not just be absent from a new page.
        for (const bool checking : {true, false}) {
            VizuPageState state{rig.ctx(s.input)};
            state.ctx.checking = checking;
            state.data = dataOf(s, &state.shown);
            rig.page->setState(state);
            QCOMPARE(rig.shown("vizu.check.checking"), checking);
        }
        // The checked sample has its turn-limit line.
        const auto limit = ostrakel::VizuRouteKinds::checkLine(s.input, s.result);
        // The panel's line must appear exactly when checkLine has something to say for this plan,
        // so the expectation is asked for and not fixed.
        QCOMPARE(rig.shown("vizu.turnLimit"), limit.has_value());
    }

    void fixOffersPerVerdict_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("gated");
        QTest::addColumn<bool>("section");
        QTest::newRow("green") << int(Level::green) << false << false;
        QTest::newRow("yellow") << int(Level::yellow) << false << true;
        QTest::newRow("red") << int(Level::red) << false << true;
        QTest::newRow("red, gated") << int(Level::red) << true << false;
    }

    void fixOffersPerVerdict() {
        QFETCH(int, level);
        QFETCH(bool, gated);
        QFETCH(bool, section);
        Rig rig;
        // A fix is on offer in all four rows. If the green and the gated plan show none, that is
        // due to their verdict and not to an empty search.
        rig.candidates = {fix(FixKind::shorter, "shorter")};
        rig.show(sampleOf(static_cast<Level>(level), gated));
        QCOMPARE(rig.shown("vizu.fixSection"), section);
        if (!section) {
            // Nothing to fix: an empty list at once, no search.
            QVERIFY(rig.page->fixes() && rig.page->fixes()->empty());
            return;
        }
        // An empty optional means that the search has not answered; an empty list means that it
        // found nothing. Right after show() the event loop has not run yet, so no answer can have
        // been taken in.
        QVERIFY(!rig.page->fixes());
        QVERIFY(rig.shown("vizu.fix.working"));
        QTRY_VERIFY(rig.page->fixes());
        // The one candidate is of a kind that needs a full check, and the rig does not answer by
        // itself, so the page stays in the verifying state.
        QVERIFY(rig.shown("vizu.fix.verifying"));
    }

    void anEmptySearch() {
        Rig rig;
        rig.show(sampleOf(Level::red));
        QTRY_VERIFY(rig.page->fixes());
        // With no candidates there is nothing to verify, so the page goes from working straight to
        // the notice that there is no fix.
        QVERIFY(rig.shown("vizu.fix.none"));
        QVERIFY(!rig.shown("vizu.fix.verifying"));
        QVERIFY(offerNames(*rig.page).isEmpty());
    }

    void offersAppearAsTheyAreVerified() {
        Rig rig;
        rig.candidates = {fix(FixKind::gear, "gear"), fix(FixKind::shorter, "shorter"),
                          fix(FixKind::turnEarlier, "earlier")};
        rig.show(sampleOf(Level::yellow));
        QTRY_VERIFY(rig.page->fixes());
        QVERIFY(rig.page->verifying());
        QVERIFY(rig.shown("vizu.fix.verifying"));
        QVERIFY(!rig.shown("vizu.fix.none"));
        // The gear fix is offered at once and without a full check. The other two wait for theirs,
        // so just id 0 is listed.
        QCOMPARE(offerNames(*rig.page), (QStringList{"vizu.fix.gear#0"}));

        // Checks run one after another, on the changed plans.
        QCOMPARE(rig.checks.size(), std::size_t{1});
        QCOMPARE(rig.checks[0].first.name, std::string("shorter"));
        // A green answer for a yellow plan is an improvement, so the fix is offered. It goes in
        // front of the gear fix although its id is higher.
        rig.checks[0].second(sampleOf(Level::green).result);
        QCOMPARE(offerNames(*rig.page), (QStringList{"vizu.fix.shorter#1", "vizu.fix.gear#0"}));
        // The verified offer names the level the plan would reach, taken from the answer to its
        // check.
        auto* after =
            rig.child<QPushButton>("vizu.fix.shorter")->findChild<QLabel*>("vizu.fix.after");
        QVERIFY(after);
        QCOMPARE(after->text(), QString::fromStdString(ostrakel::I18n::text(
                                    2779, ostrakel::VizuVerdict::word(Level::green))));

        QCOMPARE(rig.checks.size(), std::size_t{2});
        QCOMPARE(rig.checks[1].first.name, std::string("earlier"));
        // Yellow is no better than what the plan already has, so this fix is not added and the
        // list stays as it was. With the last check answered the verification is over.
        rig.checks[1].second(sampleOf(Level::yellow).result);
        QCOMPARE(offerNames(*rig.page), (QStringList{"vizu.fix.shorter#1", "vizu.fix.gear#0"}));
        QVERIFY(!rig.page->verifying());
        QVERIFY(!rig.shown("vizu.fix.verifying"));
        QVERIFY(!rig.shown("vizu.fix.none"));
    }

    void redPlanWhoseFixesStayRed() {
        Rig rig;
        rig.candidates = {fix(FixKind::addStage, "stage"), fix(FixKind::gear, "gear"),
                          fix(FixKind::shorter, "shorter")};
        rig.show(sampleOf(Level::red));
        QTRY_VERIFY(rig.page->fixes());
        // The stage fix leaves the plan red and is dropped. Its answer also starts the check of
        // the third candidate, which is why checks.at(1) exists on the next step; at() would throw
        // if it did not.
        rig.checks.at(0).second(sampleOf(Level::red).result);
        // A check without a result drops its fix.
        rig.checks.at(1).second(std::nullopt);
        QVERIFY(!rig.page->verifying());
        // The gear fix stood second among the candidates and keeps its id 1 after its neighbours
        // have gone.
        QCOMPARE(offerNames(*rig.page), (QStringList{"vizu.fix.gear#1"}));
        // An unverified gear offer does not count as a way out: as no checked fix improved the
        // plan, the notice stays beside it.
        QVERIFY(rig.shown("vizu.fix.none"));
    }

    void aNewPlanDropsTheRunningVerification() {
        Rig rig;
        rig.candidates = {fix(FixKind::shorter, "shorter")};
        rig.show(sampleOf(Level::yellow));
        QTRY_VERIFY(rig.page->fixes());
        QCOMPARE(rig.checks.size(), std::size_t{1});
        // The first search has finished by now, so no worker reads the candidates while they are
        // replaced.
        rig.candidates = {};
        rig.show(sampleOf(Level::red));
        // The old list has to go as soon as the new plan is shown, before its own search has
        // answered.
        QVERIFY(!rig.page->fixes());
        // The old check answers late: nothing of it is shown.
        rig.checks[0].second(sampleOf(Level::green).result);
        // The new search may or may not have answered by now. Either there is no list yet or it is
        // empty; an offer here could just come from the old check.
        QVERIFY(!rig.page->fixes() || offerNames(*rig.page).isEmpty());
        QTRY_VERIFY(rig.page->fixes());
        QVERIFY(offerNames(*rig.page).isEmpty());
    }

    void choosingOffers() {
        Rig rig;
        rig.candidates = {fix(FixKind::gear, "gear"), fix(FixKind::shorter, "shorter")};
        rig.show(sampleOf(Level::red));
        QTRY_VERIFY(rig.page->fixes());
        // The gear fix makes no check, so the first one recorded belongs to the shorter fix. Its
        // offer button does not exist before this answer.
        rig.checks.at(0).second(sampleOf(Level::green).result);

        rig.child<QPushButton>("vizu.fix.gear")->click();
        QCOMPARE(rig.gear, 1);
        // Choosing the gear fix calls the gear callback and leaves the plan alone, so there is no
        // edit and no note that could offer an undo.
        QVERIFY(rig.edits.empty() && !rig.page->fixNote());

        rig.child<QPushButton>("vizu.fix.shorter")->click();
        QCOMPARE(rig.edits.size(), std::size_t{1});
        // Runs the recorded change on an unrelated plan. The new name shows that it is the chosen
        // fix, applied to whatever plan is passed in.
        QCOMPARE(rig.edits[0](PlanInput::sampleTech()).name, std::string("shorter"));
        QCOMPARE(rig.page->fixNote(), std::optional<std::string>(ostrakel::I18n::text(2781)));
        QVERIFY(rig.shown("vizu.fix.note"));
        QVERIFY(rig.shown("vizu.fix.undo"));
        rig.child<QPushButton>("vizu.fix.undo")->click();
        QCOMPARE(rig.undos, 1);
        // Undoing removes the note and its row as well, since the change they describe has been
        // taken back.
        QVERIFY(!rig.page->fixNote());
        QVERIFY(!rig.shown("vizu.fix.noteRow"));
    }

    void aNewLanguageSearchesAgain() {
        Rig rig;
        int searches = 0;
        // Replaces the rig's scripted search with one that counts its calls and finds nothing.
        rig.page->setFixSearch([&](const PlanInput&, std::int64_t) {
            ++searches;
            return std::vector<Fix>{};
        });
        rig.show(sampleOf(Level::red));
        QTRY_VERIFY(rig.page->fixes());
        rig.show(sampleOf(Level::red));
        // Gives a wrongly queued second search the chance to report before the count is compared.
        QCoreApplication::processEvents();
        QCOMPARE(searches, 1);
        ostrakel::tests::ScopedLanguage german("de");
        // The plan is the same; just the language differs. Fix labels are ready-made text, so the
        // earlier list cannot be reused.
        rig.show(sampleOf(Level::red));
        QTRY_COMPARE(searches, 2);
    }

    void aNewPlanStopsPlaybackAndRewinds() {
        Rig rig;
        rig.show(sampleOf(Level::green));
        rig.page->playback().play(rig.ui, 50);
        // A time other than 0, so that the checks can tell a rewind from a time left as it was.
        rig.ui.change([](VizuBoardUI::Fields& f) { f.t = 7; });
        QVERIFY(rig.page->playback().isPlaying());
        // The same plan at another time changes nothing.
        rig.show(sampleOf(Level::green));
        QVERIFY(rig.page->playback().isPlaying());
        QCOMPARE(rig.ui.fields().t, 7.0);
        rig.show(sampleOf(Level::red));
        QVERIFY(!rig.page->playback().isPlaying());
        // A different plan stops the playback and also puts the time back to its start, since the
        // old time belongs to another dive.
        QCOMPARE(rig.ui.fields().t, 0.0);
    }

    void scrubbingPausesThePlayback() {
        Rig rig;
        rig.show(sampleOf(Level::green));
        rig.page->playback().play(rig.ui, 10);
        auto* slider = rig.child<QSlider>("vizu.slider");
        QVERIFY(slider);
        // Setting the value in code emits the same change signal as dragging does. Half the
        // maximum lies away from the start, so the time has to move with it.
        slider->setValue(slider->maximum() / 2);
        QVERIFY(!rig.page->playback().isPlaying());
        QVERIFY(rig.ui.fields().t > 0);
    }

    void weightsCard_data() {
        QTest::addColumn<bool>("defaults");
        QTest::addColumn<bool>("catalogue");
        QTest::addColumn<bool>("logAction");
        QTest::addColumn<bool>("shown");
        // The card needs all three: user defaults, the catalogue switched on and a log action.
        // Each further row takes away one of them and expects the card to be missing.
        QTest::newRow("all there") << true << true << true << true;
        QTest::newRow("catalogue switched off") << true << false << true << false;
        QTest::newRow("no log action") << true << true << false << false;
        QTest::newRow("no user defaults") << false << true << true << false;
    }

    void weightsCard() {
        QFETCH(bool, defaults);
        QFETCH(bool, catalogue);
        QFETCH(bool, logAction);
        QFETCH(bool, shown);
        Rig rig;
        ostrakel::MemorySettings settings;
        settings.setBool(ostrakel::Cylinders::gateKey, catalogue);
        if (defaults) {
            rig.page->setDefaults(&settings);
        }
        double logged = 0;
        const Sample& s = sampleOf(Level::green);
        VizuPageState state{rig.ctx(s.input)};
        if (logAction) {
            state.ctx.logWithWeights = [&](double kg) { logged = kg; };
        }
        state.data = dataOf(s, &state.shown);
        rig.page->setState(state);
        QCOMPARE(rig.shown("vizu.check.weights"), shown);
        // A later time of the same plan keeps the card as it is.
        auto* card = rig.child<QWidget>("vizu.check.weights");
        // The same state again must leave the widget in place, hence the comparison of pointers. A
        // rebuilt card would lose what a user had entered.
        rig.page->setState(state);
        QCOMPARE(rig.child<QWidget>("vizu.check.weights"), card);
        // Showing and refreshing the card must not log anything by itself.
        QCOMPARE(logged, 0.0);
    }

    void headlineAnnouncedOnlyWhenItChanges() {
        Rig rig;
        rig.show(sampleOf(Level::green));
        rig.show(sampleOf(Level::green));
        // The property has not been set at all: neither the first plan nor the same one shown
        // again counts as a change of headline.
        QVERIFY(!rig.page->property("announced").isValid());
        rig.show(sampleOf(Level::red));
        QVERIFY(rig.page->property("announced").toString().contains(". "));
        // Announced to assistive technologies, never as a message that stops the work.
        QVERIFY(rig.said.empty());
    }

    void photoPlanBanner() {
        Rig rig;
        Sample s = sampleOf(Level::green);
        s.input.vizu.mutate().photoPlan.emplace();
        rig.show(s);
        QVERIFY(rig.shown("photoPlanBanner"));
        // The same page shows a plan without a photo plan next, so the banner must also go away
        // again.
        rig.show(sampleOf(Level::green));
        QVERIFY(!rig.shown("photoPlanBanner"));
    }

    void jobTitles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("job");
        const QString plan = QString::fromStdString(VizuPlaybackText::text("PLAN"));
        QTest::newRow("named") << "Cave A"
                               << "Cave A";
        QTest::newRow("padded name kept") << " Cave A "
                                          << " Cave A ";
        QTest::newRow("blanks only") << "   " << plan;
        QTest::newRow("tabs and line feeds") << "\t\n" << plan;
        QTest::newRow("empty") << "" << plan;
    }

    void jobTitles() {
        QFETCH(QString, name);
        QFETCH(QString, job);
        // A name is replaced by the general word if it has nothing but white space. Otherwise it
        // is passed on untouched, padding included.
        QCOMPARE(QString::fromStdString(VizuCheckPrint::jobTitle(name.toStdString())), job);
    }

    void printBackdrops() {
        QTemporaryDir dir;
        VizuBackdropStore store(dir.path().toStdString());
        const auto id = *ostrakel::Uuid::parse("22222222-2222-4222-8222-222222222222");
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::green);

        // Without a plan id there is nothing to look up, so the backdrops stay empty even though a
        // store is given.
        QVERIFY(!VizuCheckPrint::backdrops(std::nullopt, &store).plan);
        QVERIFY(store.store(id, false, picture));
        auto only = VizuCheckPrint::backdrops(id, &store);
        QVERIFY(only.plan && !only.plan->calibrated && !only.plan->world && !only.section);

        ostrakel::VizuBackdropFiles::Meta meta;
        // Two differing values in two places of the matrix, so that a mix-up between the fields on
        // the way through the file would show.
        meta.a = 2;
        meta.f = 5;
        store.saveMeta(id, false, meta);
        auto calibrated = VizuCheckPrint::backdrops(id, &store);
        // The saved meta is what turns the same picture into a calibrated one; the image itself
        // was not stored again.
        QVERIFY(calibrated.plan && calibrated.plan->calibrated);
        QCOMPARE(calibrated.plan->world->a, 2.0);
        QCOMPARE(calibrated.plan->world->f, 5.0);
    }

    void printPagesOfAPlanWithPhotos() {
        // The board sample has a plan view to lay a photo under.
        const auto& s = boardSample();
        VizuCheckPrint::Job job{s.input,      s.result,     *ostrakel::VizuTrack::of(s.result),
                                s.input.name, s.input.name, {}};
        // The document without photos is the measure for the page counts and the page comparison
        // below.
        const auto bare = VizuCheckPrint::document(job);
        QVERIFY(bare.pageCount() > 0);
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        job.backdrops.plan = VizuCheckPrint::Backdrop{picture, std::nullopt, false};
        // An uncalibrated photo adds its reference page.
        QCOMPARE(VizuCheckPrint::document(job).pageCount(), bare.pageCount() + 1);
        // Calibrated, with the default matrix. The test needs a photo that is laid under the map,
        // not one in a particular position.
        job.backdrops.plan = VizuCheckPrint::Backdrop{picture, ostrakel::VizuBackdrop::Mat{}, true};
        const auto under = VizuCheckPrint::document(job);
        QCOMPARE(under.pageCount(), bare.pageCount());
        // The calibrated photo lies under a map page: some page now differs from the bare one.
        const auto render = [](const PlanPrint::VizuPrintDocument& doc, std::size_t i) {
            QImage page(298, 421, QImage::Format_RGB32);
            // A new QImage has undefined pixels. Without the fill, two equal pages could differ in
            // the places the document leaves unpainted.
            page.fill(Qt::white);
            QPainter painter(&page);
            doc.paintPage(painter, i, QSizeF(page.size()));
            return page;
        };
        bool differs = false;
        // Both documents have the same number of pages, as checked above, so the index fits both.
        // One differing page is enough, and the loop ends there.
        for (std::size_t i = 0; i < bare.pageCount() && !differs; ++i) {
            differs = render(under, i) != render(bare, i);
        }
        QVERIFY(differs);
    }

    void printFailureShowsTheAlert() {
        Rig rig;
        QTemporaryDir dir;
        int printed = 0;
        std::string title;
        std::string documentTitle;
        // Stands in for the real printing and then fails. The titles are copied out first, because
        // the job is just passed by reference.
        rig.page->setPrinter([&](const VizuCheckPrint::Job& job, QWidget*) {
            ++printed;
            title = job.jobTitle;
            documentTitle = job.title;
            throw std::runtime_error("printer on fire");
        });
        Sample s = sampleOf(Level::green);
        // Blanks alone separate the two titles: the job title becomes the general word, while the
        // document title keeps the name as entered.
        s.input.name = "  ";
        rig.show(s);
        rig.child<QPushButton>("vizu.print")->click();
        QCOMPARE(printed, 1);
        QCOMPARE(title, VizuPlaybackText::text("PLAN"));
        QCOMPARE(documentTitle, std::string("  "));
        // The print proposes the file an unnamed plan saves to, not the title's word.
        QCOMPARE(PlanFileName::printDialogName(documentTitle), QStringLiteral("plan.pdf"));
        // The exception has to be caught by the page and its text kept as the note, so it does not
        // travel out through the button's click.
        QCOMPARE(rig.page->printNote(), std::optional<std::string>("printer on fire"));
        auto* alert = rig.child<QMessageBox>("vizu.print.alert");
        QVERIFY(alert && alert->isVisible());
        QCOMPARE(alert->informativeText(), QStringLiteral("printer on fire"));
        // Closing the alert also clears the note, so the failure is not kept after it has been
        // read.
        alert->reject();
        QVERIFY(!rig.page->printNote());
    }

    void oneTurnMarkWhereANearerLimitTurnsTheDive() {
        // The scooter turns the dive at 1,256 ft, yet the maps also marked 2,080 ft "turn by
        // rock bottom": a second turn a diver could act on.
        using ostrakel::UnitSystem;
        for (const auto system : {UnitSystem::metric, UnitSystem::imperial}) {
            for (const char* lang : {"en", "ru"}) {
                const ostrakel::tests::ScopedUnits units(system);
                const ostrakel::tests::ScopedLanguage language(lang);
                const QString where =
                    QString("%1 %2").arg(lang).arg(system == UnitSystem::metric ? "m" : "ft");
                // Looked up inside the loop, after language and units are set, because the
                // expected text depends on them.
                const auto rockBottom =
                    QString::fromStdString(ostrakel::VizuRouteKinds::text("MAP_RB"));
                for (const bool scooter : {true, false}) {
                    const Sample s = fullyComputed(scooterLine(scooter));
                    // The starting point for both variants: rock bottom turns the dive before its
                    // target. Without that, the checks on the marks below would say nothing.
                    QVERIFY2(s.result.turn && s.result.turn->beforeTarget &&
                                 s.result.turn->limit == ostrakel::Vizu::TurnLimit::rockBottom,
                             qPrintable(where));
                    const double gasM = s.result.turn->maxPenetrationM;
                    // Gives the nearer limit and its distance if something turns the dive before
                    // the gas does. A label is expected with the scooter and none without it.
                    const auto nearer = ostrakel::VizuMax::limitingTurn(s.result.max, gasM);
                    QCOMPARE(nearer.label.has_value(), scooter);
                    const auto alone = QString::fromStdString(
                        ostrakel::I18n::text(ostrakel::VizuMaxText::mapRockBottomAlone));

                    Rig rig;
                    rig.show(s);
                    // The map appears with later events, so the texts may be read only once the
                    // section canvas exists.
                    QTRY_VERIFY2(rig.page->findChild<VizuMapCanvas*>("vizu.canvas.section"),
                                 qPrintable(where));
                    const auto drawn = mapTexts(*rig.page);
                    const auto track = ostrakel::VizuTrack::of(s.result);
                    // The marks are collected from their two sources, the map and the section, as
                    // well as from the finished drawings. A second turn mark would then be found
                    // in whichever of them it appears.
                    const auto marks =
                        ostrakel::VizuMap::marks(s.input, s.result, &*track, std::nullopt, false);
                    std::vector<std::pair<double, std::string>> turns;
                    for (const auto& m : marks) {
                        if (m.style == ostrakel::VizuDraw::Style::turn) {
                            turns.emplace_back(m.distanceM, m.label);
                        }
                    }
                    std::vector<std::pair<double, std::string>> sectionTurns;
                    const auto section = ostrakel::VizuEdit::section(s.input, s.result);
                    QVERIFY(section);
                    for (const auto& m : section->marks) {
                        // A turn at the last point of the line is its end and not a limit, so it
                        // is left out. The small tolerance keeps rounding from letting it through.
                        if (m.kind == ostrakel::VizuEdit::MarkKind::turn &&
                            m.distanceM < s.input.vizu->points.back().distanceM - 1e-6) {
                            sectionTurns.emplace_back(m.distanceM, m.label);
                        }
                    }
                    const QString joined = where + ": " + drawn.join(" | ");
                    if (scooter) {
                        const auto limit = ostrakel::I18n::text(*nearer.label);
                        // The whole list is compared, so a second mark fails the test just as a
                        // wrong distance or label does.
                        const decltype(turns) one{{nearer.atM, limit}};
                        QVERIFY2(turns == one, qPrintable(joined));
                        QVERIFY2(sectionTurns == one, qPrintable(where));
                        QVERIFY2(drawn.contains(QString::fromStdString(limit)), qPrintable(joined));
                        QVERIFY2(!drawn.contains(rockBottom), qPrintable(joined));
                        // Rock bottom is not hidden from the diver: it loses its turn mark and is
                        // given in a separate text instead.
                        QVERIFY2(drawn.contains(alone), qPrintable(joined));
                    } else {
                        // Without the scooter the gas limit itself is the turn, so the mark stands
                        // at the gas distance and the separate text is not needed.
                        const decltype(turns) one{{gasM, rockBottom.toStdString()}};
                        QVERIFY2(turns == one, qPrintable(joined));
                        QVERIFY2(sectionTurns == one, qPrintable(where));
                        QVERIFY2(drawn.contains(rockBottom), qPrintable(joined));
                        QVERIFY2(!drawn.contains(alone), qPrintable(joined));
                    }
                }
            }
        }
    }

    void snapshot_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("de") << QStringLiteral("de");
    }

    void snapshot() {
        QFETCH(QString, language);
        ostrakel::tests::ScopedLanguage scoped(language.toStdString());
        Rig rig;
        // The labels are fetched in the language of this row, so the picture shows the offers as a
        // user would read them.
        rig.candidates = {fix(FixKind::gear, ostrakel::I18n::text(2777)),
                          fix(FixKind::turnEarlier, ostrakel::I18n::text(2775, "150 m"))};
        // The board sample carries no verdict, so it is worked out here. It has to be one that
        // gets a fix search, since the test waits for a check to answer.
        const auto track = ostrakel::VizuTrack::of(boardSample().result);
        rig.show({boardSample().input, boardSample().result,
                  ostrakel::VizuVerdict::shown(*track, boardSample().result)});
        rig.page->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.page.get()));
        QTRY_VERIFY(rig.page->fixes());
        // The gear fix asks for no check, so this answers the second candidate and both offers are
        // in the picture.
        rig.checks.at(0).second(sampleOf(Level::green).result);
        settleLayouts();
        const QImage shot = rig.page->grab().toImage();
        QVERIFY(!shot.isNull());
        if (const QString folder = qEnvironmentVariable("TREVANOR_TEST_SHOTS"); !folder.isEmpty()) {
            QVERIFY(shot.save(QDir(folder).filePath("check-step-" + language + ".png")));
        }
        // Tall: the map above, the panel below it.
        rig.page->resize(640, 900);
        // The new size reaches the child widgets with later events; without settling, the picture
        // could still show the wide layout.
        settleLayouts();
        const QImage tall = rig.page->grab().toImage();
        QVERIFY(!tall.isNull());
        if (const QString folder = qEnvironmentVariable("TREVANOR_TEST_SHOTS"); !folder.isEmpty()) {
            QVERIFY(tall.save(QDir(folder).filePath("check-step-tall-" + language + ".png")));
        }
    }
};

TREVANOR_QT_MAIN(VizuCheckStepTest)
} // namespace trevanor::tests::vizu_check_step_test
#include "vizu_check_step_test.moc"
