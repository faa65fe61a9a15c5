// The cave results column's sheet card and extended result cards: the worked sample's sheet and
// report cards, a failed result without cards, the report body's colours and tables, the target
// action, the logged dives list with its comparison, the sheet's waiting, failure and rewording
// rules, and a handed-over guided plan's stage table after a change the deco plan ignores.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/atlas_route_result_section.hpp"
#include "trevanor/cards/vizu_sheet_card.hpp"
#include "trevanor/cave/board/vizu_shown.hpp"
#include "trevanor/cave/vizu_card.hpp"
#include "trevanor/cave/vizu_cells_grid.hpp"
#include "trevanor/cave/vizu_compare_body.hpp"
#include "trevanor/cave/vizu_map_body.hpp"
#include "trevanor/cave/vizu_max_card_body.hpp"
#include "trevanor/cave/vizu_max_result_cards.hpp"
#include "trevanor/cave/vizu_results_view.hpp"
#include "trevanor/cave/vizu_stage_table.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_vizu.hpp"
#include "trevanor/state/vizu_ux_drafts.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/edit/vizu_stage_edit.hpp"
#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/nav/vizu_inventory.hpp"
#include "ostrakel/cave/network/vizu_atlas_route_display.hpp"
#include "ostrakel/cave/sheet/vizu_sheet.hpp"
#include "ostrakel/cave/team/vizu_max_report.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include "tests/support/scoped_globals.hpp"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace trevanor::tests::vizu_result_cards_test {

using namespace trevanor;
using namespace trevanor::tests;
namespace Report = ostrakel::VizuMaxReport;
namespace Sheet = ostrakel::VizuSheet;

namespace {

// Pumps the event loop in slices of up to 20 ms until the store is neither calculating nor
// checking and holds a result made for the plan now in tech(). The isFor test is what makes it
// usable straight after setTech: an older plan's result does not end the wait. It gives false once
// timeoutMs has passed, so callers wrap it in QVERIFY. A plan refused without any result would run
// into the timeout; such a test waits in another way.
bool waitForVizu(Session& session, int timeoutMs = workBoundMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!session->vizu().vizuBusy() && !session->vizu().vizuChecking() &&
            session->vizu().vizuResult() && session->vizu().vizuResult()->isFor(session->tech())) {
            // Layout work posted by the last events is finished before returning, so a caller may
            // measure widgets at once.
            settleLayouts();
            return true;
        }
    }
    return false;
}

/// The widest line of a wrapping label's text laid out at the label's width.
qreal widestLine(const QLabel* label) {
    // QTextLayout does not break at a newline character, so the text is split into paragraphs
    // first and the widest line of them all is kept. The result can exceed the label's width:
    // under WordWrap a word that does not fit still gets a line of its own. With 50 px to lay out
    // in and a word of 70 px, this returns 70, which is how a cut word is found.
    qreal widest = 0;
    for (const auto& paragraph : label->text().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, label->font());
        QTextOption option;
        option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // A line takes up its text only when its width is set, so the width has to come before
            // the measurement.
            line.setLineWidth(label->contentsRect().width());
            widest = std::max(widest, line.naturalTextWidth());
        }
        layout.endLayout();
    }
    return widest;
}

// Collects the texts of labels not hidden anywhere between them and the window, so folded or
// replaced parts do not count as shown. The entries come in the order findChildren gives them; the
// sheet test relies on that when it reads the first entry of the turn block as its heading.
QStringList texts(const QWidget* root) {
    QStringList out;
    for (const auto* label : root->findChildren<QLabel*>()) {
        if (label->isVisibleTo(root->window())) {
            out << label->text();
        }
    }
    return out;
}

// Deferred deletes are sent by hand because processEvents leaves them waiting when it is called
// from a test function. Without that step findChild could still return a widget that has already
// been replaced. Widgets given up during the second step stay until the next flush.
void flush() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Reads the core's text as UTF-8, so words outside ASCII compare equal to what a label shows.
QString q(const std::string& text) {
    return QString::fromStdString(text);
}

/// Saves a picture of `widget` when the test run asks for pictures.
void snapshot(QWidget& widget, const QString& name) {
    // With the variable unset or empty nothing is drawn or written, so a picture is no part of
    // what a test checks.
    const QByteArray dir = qgetenv("TREVANOR_TEST_SHOTS");
    if (!dir.isEmpty()) {
        // Wrapped lines settle their heights over a few layout passes.
        settleLayouts();
        QDir().mkpath(QString::fromUtf8(dir));
        widget.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
    }
}

// The starting plan for tests that hand a widget its inputs directly. It is not calculated here;
// such tests pair it with a result put together by hand.
ostrakel::PlanInput cavePlan() {
    return ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech());
}

/// A result of `input` without rows, error or analysis.
ostrakel::Vizu::VizuResult bareResult(const ostrakel::PlanInput& input) {
    return ostrakel::Vizu::VizuResult{.plan = ostrakel::Planning::failure(input, ""),
                                      .input = input};
}

/// A result of `input` that carries the extended analysis and no error.
ostrakel::Vizu::VizuResult analysedResult(const ostrakel::PlanInput& input) {
    auto result = bareResult(input);
    // A default analysis is enough: the blocks under test ask whether `max` is there, and the
    // tests that need figures in it fill them in themselves.
    result.max = ostrakel::VizuMax::Result{};
    return result;
}

/// The sample plan's line replaced by an atlas route: entry at 5 m, 200 m to 20 m, 100 m to
/// 30 m.
ostrakel::PlanInput atlasPlan() {
    ostrakel::VizuAtlasRoute route;
    route.source.recordId = "rec";
    route.source.placeName = "Spring";
    route.entryLabel = "Spring";
    route.entryDepthM = 5.0;
    route.entryDepthOrigin = ostrakel::VizuValueOrigin::user;
    // Each pair is a section's length and the depth at its end, so the line is 300 m long in
    // total: 200 m going from 5 m to 20 m, then 100 m down to 30 m.
    for (auto [length, depth] : {std::pair{200.0, 20.0}, std::pair{100.0, 30.0}}) {
        ostrakel::VizuAtlasSection section;
        section.lengthM = length;
        section.lengthOrigin = ostrakel::VizuValueOrigin::user;
        section.depthM = depth;
        section.depthOrigin = ostrakel::VizuValueOrigin::user;
        route.sections.push_back(section);
    }
    auto plan = ostrakel::PlanInput::sampleTech();
    // A cave part already in the sample would mix with the route, so it is dropped before applyTo
    // builds the new one.
    plan.vizu.reset();
    return ostrakel::VizuAtlasRoutes::applyTo(plan, route);
}

// Unlike texts(), this counts hidden labels too. That makes a check for a missing wording
// stricter, and it lets a block be read without the window ever being shown.
QStringList labelTexts(const QWidget* root) {
    QStringList out;
    for (const auto* label : root->findChildren<QLabel*>()) {
        out << label->text();
    }
    return out;
}

// Holds a sheet content together with everything it reports to. `content` is declared last on
// purpose: it is built from the pool and the callbacks that fill the two vectors, and as the last
// member it is destroyed first, while those still exist. Edits are recorded as functions and not
// applied, so a test can run one on a plan of its choice and look at the outcome.
struct SheetFixture {
    QThreadPool pool;
    std::vector<std::function<ostrakel::PlanInput(const ostrakel::PlanInput&)>> edits;
    std::vector<std::string> copies;
    VizuSheetContent content;

    // The builder comes from the test, which thereby decides what sheet appears or which exception
    // is thrown. The callbacks capture `this`, so the fixture has to stay where it was
    // constructed.
    explicit SheetFixture(VizuSheetContent::Builder builder)
        : content(
              pool, std::chrono::seconds(30),
              [this](const auto& transform) { edits.push_back(transform); },
              [this](const std::string& text) { copies.push_back(text); }, std::move(builder)) {}
};

} // namespace

// Qt Test runs the private slots as separate tests and takes the rows for a test from the slot
// with the same name plus "_data". The class is declared in a source file, so its moc output has
// to be included at the end of that file; without it the Q_OBJECT members would not link.
class VizuResultCardsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row. The language is global and several tests change it
    // without putting it back, so the start state is set here rather than left to the order of the
    // tests.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void sampleShowsTheSheetAndTheExtendedCards_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("zh") << "zh";
    }

    // Compares the widgets with the core's own sheet and report for the same plan and result
    // instead of with fixed sentences. A new wording in the core therefore passes, while a line
    // lost on its way to the screen fails. The later steps work on the map of the same view, after
    // the pictures of its first state are taken.
    void sampleShowsTheSheetAndTheExtendedCards() {
        QFETCH(QString, language);
        ostrakel::I18n::setLanguage(language.toStdString());
        Folders folders;
        Session session(folders, ostrakel::LaunchEnvironment{{"TREVANOR_SAMPLE", "vizu"}});
        QVERIFY(waitForVizu(session));
        const auto& input = session->tech();
        const auto& result = *session->vizu().vizuResult();
        // Both are preconditions of what follows: the extended cards appear only for a result
        // without an error that carries an analysis.
        QVERIFY(!result.error);
        QVERIFY(result.max);
        VizuResultsView view(*session.store);
        view.resize(1100, 1600);
        view.show();
        flush();

        // The sheet card holds the sheet once it is built for this plan.
        auto* sheetCard = view.findChild<VizuCard*>("vizuResults.sheet");
        QVERIFY(sheetCard);
        QCOMPARE(sheetCard->title()->text(), ResultWidgets::text(1954));
        auto* content = sheetCard->findChild<VizuSheetContent*>();
        QVERIFY(content);
        // The sheet is not there as soon as the card is, so this keeps the event loop running
        // until it arrives; the flush after it clears out the widgets shown while waiting.
        QTRY_VERIFY(content->shownSheet());
        flush();
        // A copy, since the content drops its sheet as soon as its inputs stop being final.
        const Sheet::Sheet sheet = *content->shownSheet();
        auto* title = content->findChild<QLabel*>("vizuSheet.title");
        QVERIFY(title);
        QCOMPARE(title->text(), q(sheet.title));
        // An empty list would let the loop over the turn lines below pass without comparing
        // anything.
        QVERIFY(!sheet.turn.empty());
        auto* turn = content->findChild<QWidget*>("vizuSheet.turn");
        QVERIFY(turn);
        const auto turnTexts = texts(turn);
        QCOMPARE(turnTexts.first(), ResultWidgets::text(1875));
        for (const auto& line : sheet.turn) {
            QVERIFY2(turnTexts.contains(q(line)), line.c_str());
        }
        // Tests presence in both directions: the block must exist when the sheet has stages or a
        // deco part, and must be absent when it has neither. The what-if check below works the
        // same way, so neither depends on what the sample happens to yield.
        QCOMPARE(content->findChild<QWidget*>("vizuSheet.stages") != nullptr,
                 !sheet.stages.empty() || sheet.deco.has_value());
        QCOMPARE(content->findChild<QWidget*>("vizu.sheet.whatif") != nullptr,
                 !sheet.whatIf.empty());
        QVERIFY(content->findChild<QLabel*>("vizuSheet.footer"));
        QVERIFY(content->findChild<QPushButton*>("vizuSheet.share"));
        auto* copy = content->findChild<QPushButton*>("vizuSheet.copy");
        QVERIFY(copy);

        // The extended cards are the core's report cards, figures as the core words them.
        const auto cards = Report::cards(input, result);
        // Guards the loop below, which would otherwise pass on an empty report.
        QVERIFY(!cards.empty());
        for (const auto& card : cards) {
            // The object name is built from the card's id, so a card that is missing fails here
            // with its id in the message.
            auto* widget = view.findChild<VizuCard*>(QStringLiteral("vizuMax.card.") + q(card.id));
            QVERIFY2(widget, card.id.c_str());
            QCOMPARE(widget->title()->text(), q(card.title));
            // Lines and table cells are looked up among all visible labels of the card. This
            // proves that a text is shown, not where; the card may hold further labels such as a
            // note.
            const auto shown = texts(widget);
            for (const auto& line : card.lines) {
                QVERIFY2(shown.contains(q(line.text)), line.text.c_str());
            }
            if (card.table) {
                for (const auto& row : card.table->rows) {
                    for (const auto& cell : row) {
                        QVERIFY2(shown.contains(q(cell)), cell.c_str());
                    }
                }
            }
        }
        for (const char* mark : {"vizuMaxCards", "vizuMaxMap", "vizuMaxDives"}) {
            QVERIFY2(view.findChild<QWidget*>(mark), mark);
        }
        QVERIFY(view.findChild<VizuMapBody*>());
        // No dive log reaches the block yet: the dives card says none was logged.
        auto* none = view.findChild<QLabel*>("vizuMaxDives.none");
        QVERIFY(none);
        QCOMPARE(none->text(), ResultWidgets::text(2287));

        snapshot(view, "cave-results-" + language);
        // The card's position is mapped into the scrolled widget, not the viewport, because that
        // is the scale of the scroll bar. A card 700 px down the content gives the value 700 and
        // so lands at the top edge, unless the bar's range ends earlier.
        view.verticalScrollBar()->setValue(
            view.findChild<QWidget*>("vizuResults.sheet")->mapTo(view.widget(), QPoint()).y());
        snapshot(view, "cave-results-sheet-" + language);
        view.verticalScrollBar()->setValue(
            view.findChild<QWidget*>("vizuMaxCards")->mapTo(view.widget(), QPoint()).y());
        snapshot(view, "cave-results-max-" + language);

        // The map switches to the section drawing and keeps that choice while it lives.
        auto* map = view.findChild<VizuMapBody*>();
        // The click has to turn showsPlan() off and leave a drawing that can tell its height for a
        // width of 600, which shows that the section has something to draw.
        map->findChild<QPushButton*>("vizuMapBody.section")->click();
        flush();
        QVERIFY(!map->showsPlan());
        auto* drawing = map->findChild<VizuDrawingView*>();
        QVERIFY(drawing);
        QVERIFY(drawing->heightForWidth(600) > 0);
        snapshot(*view.findChild<QWidget*>("vizuMaxMap"), "cave-map-section-" + language);

        // The drawing shown can be kept as SVG or PNG.
        QTemporaryDir out;
        const QString svgPath = out.filePath("section.svg");
        // Both save buttons ask this callback for a target, so the test runs without anyone
        // choosing a file. It captures svgPath and `out` by reference; both live until the end of
        // the test.
        map->choosePath = [&](QWidget*, bool svg) {
            return svg ? svgPath : out.filePath("section.png");
        };
        map->findChild<QPushButton*>("vizuMapBody.saveSvg")->click();
        QFile svg(svgPath);
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QVERIFY(svg.readAll().startsWith("<svg"));
        map->findChild<QPushButton*>("vizuMapBody.savePng")->click();
        QFile png(out.filePath("section.png"));
        QVERIFY(png.open(QIODevice::ReadOnly));
        // Compares the first bytes with the PNG signature instead of trusting the file's ending.
        // The escape \x89 ends before the P, as P is no hexadecimal digit.
        QVERIFY(png.read(8).startsWith("\x89PNG"));
        QVERIFY(map->findChild<QLabel*>("vizuMapBody.saved")->isVisibleTo(map));
        // The folder does not exist in the fresh temporary directory, so the write fails and
        // saveShown has to report it by returning false.
        QVERIFY(!map->saveShown(out.filePath("missing/dir/x.svg"), true));
    }

    // Lays the real table out in two languages at four widths and measures it: first the table
    // inside its card, then each visible cell inside the table, then the text inside the cell.
    // Last, the texts are compared with the formatter's figures, so a layout that fits only
    // because it dropped something fails as well.
    void theStageTableShowsWholeAtEveryWidth() {
        for (const char* language : {"ru", "de"}) {
            ostrakel::I18n::setLanguage(language);
            Folders folders;
            Session session(folders, ostrakel::LaunchEnvironment{{"TREVANOR_SAMPLE", "vizu"}});
            QVERIFY(waitForVizu(session));
            auto plan = session->tech();
            // The next statement takes the second cylinder and the second point by index, so both
            // must exist.
            QVERIFY(plan.cylinders.size() > 1 && plan.vizu && plan.vizu->points.size() > 1);
            // Makes the second cylinder a stage tied to the second point of the line. This
            // guarantees the stage table something to show whatever the sample carries.
            plan = ostrakel::VizuEdit::setStage(plan, plan.cylinders[1].id.lowercaseText(), true,
                                                plan.vizu->points[1].id);
            session->setTech(plan);
            // setTech starts a new calculation, so the wait is needed again before the result is
            // read.
            QVERIFY(waitForVizu(session));
            QVERIFY(!session->vizu().vizuResult()->stages.empty());
            VizuResultsView view(*session.store);
            // From the narrowest column the results get to a wide window.
            for (const int width : {360, 520, 620, 900}) {
                const QString what = QStringLiteral("%1 at %2 px").arg(language).arg(width);
                view.resize(width, 1600);
                view.show();
                flush();
                auto* card = view.findChild<QWidget*>("vizuResults.stages");
                // The table must lie inside the card: the loop below climbs from the table's
                // parent until it meets the card.
                auto* table = view.findChild<QWidget*>("vizuResults.stages.table");
                QVERIFY2(card && table && table->isVisible(), qPrintable(what));
                // Nothing scrolls it: a bar would cover its last row and hide its last columns.
                for (QWidget* up = table->parentWidget(); up != card; up = up->parentWidget()) {
                    QVERIFY2(!qobject_cast<QAbstractScrollArea*>(up), qPrintable(what));
                }
                // The table's corner is mapped into the card's coordinates, so that the two
                // rectangles can be compared whatever widgets lie between them.
                const QRect placed(table->mapTo(card, QPoint(0, 0)), table->size());
                QVERIFY2(card->rect().contains(placed), qPrintable(what));
                // Only one form of the table shows at a time: its columns or its blocks.
                QList<QLabel*> cells;
                for (auto* cell : table->findChildren<QLabel*>()) {
                    if (cell->isVisibleTo(table)) {
                        cells << cell;
                    }
                }
                // Keeps the checks on the cells from passing because hardly any were found.
                QVERIFY(cells.size() >= 14);
                // A new width wraps the cells again in posted layouts: wait for them to settle.
                QTRY_VERIFY2_WITH_TIMEOUT(std::all_of(cells.begin(), cells.end(),
                                                      [](QLabel* cell) {
                                                          // heightForWidth gives the height the text needs at
                                                          // the cell's present width. One pixel is allowed for
                                                          // rounding.
                                                          return cell->heightForWidth(
                                                                     cell->width()) <=
                                                                 cell->height() + 1;
                                                      }),
                                          qPrintable(what), workBoundMs);
                // Repeats the height check cell by cell so that a failure names the language, the
                // width and the text concerned. Positions are mapped to the table first, since a
                // cell may sit in a nested widget.
                for (auto* cell : cells) {
                    const QString where = what + QStringLiteral(": ") + cell->text();
                    const QRect inTable(cell->mapTo(table, QPoint(0, 0)), cell->size());
                    QVERIFY2(table->rect().contains(inTable), qPrintable(where));
                    QVERIFY2(cell->heightForWidth(cell->width()) <= cell->height() + 1,
                             qPrintable(where));
                    // A label breaks only between words: a word wider than it is cut.
                    QVERIFY2(widestLine(cell) <= cell->contentsRect().width() + 1,
                             qPrintable(where));
                }
                // Either form shows every figure of the stages, each once, as the sheet has them.
                QStringList shown;
                for (auto* cell : cells) {
                    // Only labels with this name prefix hold figures; other visible labels of the
                    // table are left out of the comparison.
                    if (cell->objectName().startsWith(QStringLiteral("vizuCells."))) {
                        shown << cell->text();
                    }
                }
                QStringList figures;
                const auto& result = *session->vizu().vizuResult();
                // Kept in a variable because the formatter takes its address and needs it for the
                // whole loop.
                const auto turned = ostrakel::VizuTrackText::turnCylinders(result);
                for (const auto& row :
                     ostrakel::VizuFormatter::stageCells(session->tech(), result, &turned)) {
                    for (const auto& each : row) {
                        // Empty cells are skipped on this side, so a figure the core leaves blank
                        // is not expected on the screen.
                        if (!each.empty()) {
                            figures << q(each);
                        }
                    }
                }
                // The two forms of the table put the same figures in a different order, so both
                // lists are sorted. Duplicates survive sorting: a pressure that occurs twice in
                // the core's rows has to be shown twice, and a missing one still fails.
                shown.sort();
                figures.sort();
                QCOMPARE(shown, figures);
                // The narrowest column gets a block per stage; a card of the whole width of a
                // column of one card, the seven columns.
                if (width == 360 || width == 620) {
                    auto* stages = qobject_cast<VizuStageTable*>(table);
                    // At 360 px inColumns() must be false and at 620 px true. The widths 520 and
                    // 900 leave the choice of form open and are held only to the fit and the
                    // figures checked above.
                    QVERIFY2(stages && stages->inColumns() == (width == 620), qPrintable(what));
                }
            }
        }
    }

    void aWrappedColumnBreaksIntoLinesWithinTheCard() {
        // The what-if verdict was one line in a side-scrolled box, cut off at the card's edge.
        const std::string verdict = "short by 626 bar (that takes 4 more cylinders at 200 bar) "
                                    "before the exit, floor 20 bar";
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        auto* grid = new VizuCellsGrid({}, {{"Target going in", "68 min", verdict, "✗", ""}}, {1},
                                       {{.danger = true}}, &host, {2});
        column->addWidget(grid);
        host.resize(360, 400);
        host.show();
        // The layout cannot squeeze the grid below its minimum. A minimum of 360 px or more would
        // widen the host or push the row past its edge, and the wrapping would never be put to the
        // test.
        QVERIFY(grid->minimumSizeHint().width() < 360);
        // Row and column count from zero, so this is the third cell of the only row, the long
        // verdict. The text is compared in full to rule out that it was shortened to fit.
        auto* cell = grid->findChild<QLabel*>("vizuCells.0.2");
        QVERIFY(cell && cell->wordWrap());
        QCOMPARE(cell->text(), QString::fromStdString(verdict));
        QTRY_VERIFY(cell->geometry().right() <= grid->width());
        // Two line spacings are the least height of a text that really broke: with a spacing of 17
        // px the cell must be at least 34 px high. The label and its row get their final height
        // only after layout passes, hence the retry.
        QTRY_VERIFY(cell->height() >= 2 * cell->fontMetrics().lineSpacing());
    }

    void theStagesCardStaysWhereItWasWhenThePlanIsRecalculated() {
        // The diver has scrolled to the stages and changes the swim speed: the same stages come
        // back in the same place and at the same height, in a column of one card (the stages in
        // blocks) and in a wide one, while the check runs and once it is done.
        ostrakel::I18n::setLanguage("ru");
        Folders folders;
        Session session(folders, ostrakel::LaunchEnvironment{{"TREVANOR_SAMPLE", "vizu"}});
        QVERIFY(waitForVizu(session));
        auto plan = session->tech();
        plan = ostrakel::VizuEdit::setStage(plan, plan.cylinders[1].id.lowercaseText(), true,
                                            plan.vizu->points[1].id);
        session->setTech(plan);
        QVERIFY(waitForVizu(session));
        VizuResultsView view(*session.store);
        view.show();
        // Grows by one at each width, so each setTech brings a plan that differs from the one
        // before. Starting from s, the first width calculates with s + 1 and the second with s +
        // 2.
        double speed = plan.vizu->swimSpeedMpm;
        for (const int width : {440, 1300}) {
            const QString what = QStringLiteral("at %1 px").arg(width);
            view.resize(width, 500);
            flush();
            // Looks the card up anew on each call. A new result may make the view rebuild its
            // cards, and a pointer kept from before could then be dangling.
            const auto card = [&view] { return view.findChild<QWidget*>("vizuResults.stages"); };
            QTRY_VERIFY2(card() && card()->isVisible(), qPrintable(what));
            settleLayouts();
            // Puts the top of the card 40 px below the top of the view: for a card 640 px down the
            // content, the bar goes to 600.
            view.verticalScrollBar()->setValue(card()->mapTo(view.widget(), QPoint()).y() - 40);
            settleLayouts();
            // Measured in the view's coordinates, so a moved scroll bar and cards above that
            // changed height both show up as a difference, along with a change in the card's own
            // size.
            const QRect before(card()->mapTo(&view, QPoint()), card()->size());
            const auto stages = session->vizu().vizuResult()->stages.size();
            speed += 1;
            auto faster = session->tech();
            faster.vizu.mutate().swimSpeedMpm = speed;
            session->setTech(faster);
            // A card that has gone yields an empty rectangle. That differs from `before`, so the
            // check fails with a message instead of following a null pointer.
            const auto placed = [&] {
                return card() ? QRect(card()->mapTo(&view, QPoint()), card()->size()) : QRect();
            };
            // Writes the old and the new rectangle into the failure message, position first and
            // then size.
            const auto from = [&](const QRect& at) {
                return QStringLiteral(": from %1,%2 %3x%4 to %5,%6 %7x%8")
                    .arg(before.x())
                    .arg(before.y())
                    .arg(before.width())
                    .arg(before.height())
                    .arg(at.x())
                    .arg(at.y())
                    .arg(at.width())
                    .arg(at.height());
            };
            // The quick result stands while the check runs, when the machine lets it be seen.
            QTRY_VERIFY_WITH_TIMEOUT(!session->vizu().vizuBusy(), workBoundMs);
            // The check may already be over on a fast machine; this intermediate look is then
            // skipped and the comparison after the wait decides alone.
            if (session->vizu().vizuChecking()) {
                QVERIFY(timersFired(1));
                flush();
                settleLayouts();
                // Asked again because handling events in between can let the check finish. The
                // view would then no longer show the quick result this comparison is meant for.
                if (session->vizu().vizuChecking()) {
                    QVERIFY2(placed() == before,
                             qPrintable(what + QStringLiteral(", checking") + from(placed())));
                }
            }
            QVERIFY2(waitForVizu(session), qPrintable(what));
            QCOMPARE(session->vizu().vizuResult()->stages.size(), stages);
            // The end of the calculation and the view's redraw are separate steps. Timers and
            // layouts have to run first, or the old placement would be compared with itself.
            QVERIFY(timersFired(1));
            flush();
            settleLayouts();
            QVERIFY2(placed() == before, qPrintable(what + from(placed())));
        }
    }

    void aHandedOverStageStaysListedAfterAChangeTheDecoPlanIgnores() {
        // The walked plan: imperial, guided, an EAN32 stage carried full and never breathed,
        // handed to the technical planner, then the diver's own equipment chosen.
        const ostrakel::tests::ScopedUnits units(ostrakel::UnitSystem::imperial);
        Folders folders;
        Session session(folders);
        // The units are held in two places, globally for formatting and in the store for the kits.
        // Both are switched before the guided answers are given.
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        auto& model = session->guided().duzedurid();
        model.selectMode(ostrakel::ProvMode::vizu);
        ostrakel::ManualGas twin{"Air", std::nullopt, 12.0, 2, 232};
        twin.role = std::string(ostrakel::ManualGas::roleBottom);
        ostrakel::ManualGas stage{"EAN32", std::nullopt, 5.7, 1, 207};
        stage.role = std::string(ostrakel::ManualGas::roleStage);
        model.setManual(ostrakel::ProvMode::vizu, {twin, stage});
        // The edit is a function from the old answers to the new ones; what it does not touch
        // stays as the model has it.
        model.edit(ostrakel::ProvMode::vizu, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
            a.branch = ostrakel::GasBranch::manual;
            a.depth = 20;
            a.time = 30;
            a.routeOn = true;
            a.routeEntry = 6;
            a.routePenetration = 300;
            return a;
        });
        // Hands the answers over to the full form. From here on the plan is read from tech(), like
        // one typed in there.
        session->guided().openDuzeduridFullForm(ostrakel::ProvMode::vizu);
        QVERIFY(waitForVizu(session));
        VizuResultsView view(*session.store);
        view.resize(900, 1600);
        view.show();
        auto plan = session->tech();
        // With exactly two cylinders, the twin and the stage, index 1 below is the stage whose
        // fill is looked for.
        QVERIFY(plan.vizu && plan.vizu->stages.size() == 1 && plan.cylinders.size() == 2);
        // Formatted through the same units as the screen, then stripped of the unit, because the
        // table's cells are compared as bare figures.
        const auto fill = q(ostrakel::Units::format(plan.cylinders[1].startPressureBar,
                                                    ostrakel::UnitQuantity::pressure))
                              .remove(QStringLiteral(" psi"));
        plan.equipmentChoice = std::string(ostrakel::PlanInput::equipmentOwn);
        // The interview's stage is left at the line's end and breathed; the walk had it carried.
        plan.vizu.mutate().stages.front().dropPointId.reset();
        // Both changes go in as one plan, so the result waited for next already reflects the two
        // together.
        session->setTech(plan);
        QVERIFY(waitForVizu(session));
        // The view redraws on a zero timer after each change it hears of.
        QVERIFY(timersFired(1));
        settleLayouts();
        auto* table = view.findChild<QWidget*>("vizuResults.stages.table");
        QVERIFY(table && table->isVisible());
        // The stage's row: its fill, and the same on reaching the turn, as it is never breathed.
        QVERIFY2(texts(table).count(fill) >= 2, qPrintable(texts(table).join(" | ")));
        const QString stale = q(ostrakel::I18n::text(ostrakel::TextId{21471}, "")).trimmed();
        const auto lines = texts(&view);
        QVERIFY2(std::none_of(lines.begin(), lines.end(),
                              [&](const QString& line) { return line.contains(stale); }),
                 qPrintable(lines.join(" | ")));
    }

    void resultWithErrorShowsTheErrorAndNoCards() {
        Folders folders;
        Session session(folders, ostrakel::LaunchEnvironment{{"TREVANOR_SAMPLE", "vizu"}});
        QVERIFY(waitForVizu(session));
        auto plan = session->tech();
        // Cuts the line down to a single point, which the calculation has to refuse; the check of
        // `failed` below makes sure that it did.
        plan.vizu.mutate().points.resize(1);
        session->setTech(plan);
        // waitForVizu would be the wrong wait here, since it needs a result for the plan, and a
        // refusal may leave only an error in the store.
        QVERIFY(session.settled());
        VizuResultsView view(*session.store);
        view.show();
        flush();
        // A refusal can arrive as the store's error or as an error inside a result. Either is
        // accepted, and so is either of the two widgets that may show it.
        const bool failed = session->vizu().vizuError() ||
                            (session->vizu().vizuResult() && session->vizu().vizuResult()->error);
        QVERIFY(failed);
        QVERIFY(view.findChild<QWidget*>("vizuResults.routeError") ||
                view.findChild<QWidget*>("vizuResults.error"));
        for (const char* card : {"vizuResults.sheet", "vizuMaxCards", "vizuMaxMap", "vizuMaxDives",
                                 "vizuResults.points"}) {
            auto* found = view.findChild<QWidget*>(card);
            // A card may be absent or merely hidden; both count as not shown.
            QVERIFY2(!found || !found->isVisibleTo(&view), card);
        }
    }

    void reportCardBodyShowsLinesTableActionsAndNote() {
        Report::Card card{.id = "c", .title = "T"};
        card.lines = {
            {"plain", Report::Sev::none, false},      {"fine", Report::Sev::ok, false},
            {"aside", Report::Sev::info, false},      {"aside bold", Report::Sev::info, true},
            {"careful", Report::Sev::warning, false}, {"stop", Report::Sev::danger, true}};
        // Three rows against flag lists of one: rows past the lists are plain; the third row is
        // longer than the header.
        card.table = Report::Table{.header = {"a", "b"},
                                   .rows = {{"1", "2"}, {"3", "4"}, {"5", "6", "7"}},
                                   .bad = {true},
                                   .bold = {false}};
        // Two actions with the same distance: each gets its own button, and each click has to
        // reach the callback once, which gives {120, 120}.
        card.actions = {{Report::ActionKind::makeTarget, "to 120", 120},
                        {Report::ActionKind::makeTarget, "again 120", 120}};
        card.note = "small print";
        std::vector<double> moved;
        VizuMaxCardBody body(card, [&moved](double d) { moved.push_back(d); });

        struct Case {
            int line;
            QColor colour;
        };
        // Taken from the body's own palette, so the plain line is compared correctly under a light
        // or a dark theme.
        const QColor primary = body.palette().color(QPalette::WindowText);
        const Case cases[] = {{0, primary},
                              {1, ResultWidgets::Colours::green},
                              {2, ResultWidgets::secondary(&body)},
                              {4, ResultWidgets::Colours::orange},
                              {5, ResultWidgets::Colours::red}};
        for (const auto& c : cases) {
            auto* l =
                body.findChild<QLabel*>(QStringLiteral("vizuMaxCardBody.line.%1").arg(c.line));
            QVERIFY(l);
            QCOMPARE(l->palette().color(QPalette::WindowText), c.colour);
        }
        // A plain info line is set smaller; a bold one keeps the body size.
        const auto size = [&body](int line) {
            return body.findChild<QLabel*>(QStringLiteral("vizuMaxCardBody.line.%1").arg(line))
                ->font()
                .pointSizeF();
        };
        QVERIFY(size(2) < size(0));
        QCOMPARE(size(3), size(0));

        const auto cell = [&body](int r, int c) {
            return body.findChild<QLabel*>(QStringLiteral("vizuMaxTable.cell.%1.%2").arg(r).arg(c));
        };
        // The flag list has one entry, true, so only row 0 is red. Rows 1 and 2 lie past its end
        // and must be drawn plain without reading beyond it.
        QCOMPARE(cell(0, 0)->palette().color(QPalette::WindowText), ResultWidgets::Colours::red);
        QVERIFY(cell(1, 0)->palette().color(QPalette::WindowText) != ResultWidgets::Colours::red);
        QVERIFY(cell(2, 0)->palette().color(QPalette::WindowText) != ResultWidgets::Colours::red);
        QVERIFY(cell(2, 0)->font().weight() < QFont::Bold);
        // The third row has a cell the header has no column for; it has to be kept and not cut to
        // the header's two columns.
        QVERIFY(cell(2, 2));
        QCOMPARE(cell(2, 2)->text(), QStringLiteral("7"));

        for (int i = 0; i < 2; ++i) {
            body.findChild<QPushButton*>(QStringLiteral("vizuMaxCardBody.action.%1").arg(i))
                ->click();
        }
        QCOMPARE(moved, (std::vector<double>{120, 120}));
        QCOMPARE(body.findChild<QLabel*>("vizuMaxCardBody.note")->text(),
                 QStringLiteral("small print"));

        // An empty card draws nothing.
        VizuMaxCardBody empty(Report::Card{.id = "e", .title = "E"}, {});
        // Neither the missing lines, table and note nor the empty callback may leave a widget
        // behind.
        QVERIFY(empty.findChildren<QWidget*>().isEmpty());
    }

    void extendedBlockHidesWithoutAnalysisOrWithAnError() {
        Folders folders;
        Session session(folders);
        const auto input = cavePlan();
        struct Case {
            const char* name;
            bool analysed;
            bool error;
            bool shown;
        };
        const Case cases[] = {{"analysed", true, false, true},
                              {"no analysis", false, false, false},
                              {"error", true, true, false}};
        for (const auto& c : cases) {
            // A fresh block for each case, so that nothing shown for one result can be left over
            // in the next.
            VizuMaxResultCards block(*session.store);
            auto result = analysedResult(input);
            if (!c.analysed) {
                result.max.reset();
            }
            if (c.error) {
                result.error = "refused";
            }
            block.setResult(input, result);
            // The test never shows the block itself, so this reads what setResult decided. Hidden
            // and shown must be opposites: for the case "error" isHidden() is true and `shown`
            // false, which passes. An analysis alone is therefore not enough; an error outweighs
            // it.
            QVERIFY2(block.isHidden() != c.shown, c.name);
            QCOMPARE(block.findChild<QWidget*>("vizuMaxCards") != nullptr, c.shown);
        }
    }

    void targetActionThatChangesNothingAssignsNothing() {
        Folders folders;
        Session session(folders, ostrakel::LaunchEnvironment{{"TREVANOR_SAMPLE", "vizu"}});
        QVERIFY(session.settled());
        VizuMaxResultCards block(*session.store);
        int assigned = 0;
        QObject::connect(session.store.get(), &Store::techChanged, &block,
                         [&assigned] { ++assigned; });
        // NaN is unequal to every number, itself included, so a test for "same distance as before"
        // would not stop it. It must be turned down before a plan is assigned.
        block.makeTarget(std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(assigned, 0);
        const double last = session->tech().vizu->points.back().distanceM;
        // Half the distance rounded down, for example 150 for 301. A whole number can be compared
        // exactly afterwards, and the count of one shows that a single click assigns the plan once
        // and not point by point.
        const double to = std::floor(last / 2);
        block.makeTarget(to);
        QCOMPARE(assigned, 1);
        QCOMPARE(session->tech().vizu->points.back().distanceM, to);
    }

    void divesListShowsLinkedDivesWithProfiles() {
        Folders folders;
        Session session(folders, ostrakel::LaunchEnvironment{{"TREVANOR_SAMPLE", "cavemaxlog"}});
        const auto input = cavePlan();
        // Three entries carry the plan's id and count as its dives. `other` has none and must stay
        // out of the list, although the callback below returns all four.
        ostrakel::DiveLogEntry noProfile;
        noProfile.planId = input.id;
        noProfile.site = "Lost";
        ostrakel::DiveLogEntry named;
        named.planId = input.id;
        named.site = "Blue Spring";
        ostrakel::DiveLogEntry unnamed;
        unnamed.planId = input.id;
        ostrakel::DiveLogEntry other;
        other.site = "Elsewhere";
        ostrakel::DiveProfile profile;
        // One sample a minute from 0 to 1800 s, 31 in all. The depth figures rise by two a second
        // to 1800 at the middle and fall back to 0: s = 840 gives 1680, s = 900 gives 1800, s =
        // 960 gives 1680 again.
        for (std::int64_t s = 0; s <= 1800; s += 60) {
            profile.t.push_back(s);
            profile.d.push_back(s < 900 ? s * 2 : (1800 - s) * 2);
        }
        // The block gets its dives through two callbacks, one for the entries and one for the
        // profile of an entry. They capture by value, so they hold copies with the same ids and
        // can be called at any later time; the profile is withheld by matching the id.
        VizuMaxResultCards::Dives dives{
            [=] {
                return std::vector{noProfile, named, unnamed, other};
            },
            [=](const ostrakel::DiveLogEntry& entry) -> std::optional<ostrakel::DiveProfile> {
                if (entry.id == noProfile.id) {
                    return std::nullopt;
                }
                return profile;
            }};
        VizuMaxResultCards block(*session.store, dives);
        block.setResult(input, analysedResult(input));

        // The first linked dive opens by itself even though it has no profile to show.
        QCOMPARE(block.open(), (std::set<ostrakel::Uuid>{noProfile.id}));
        // Two buttons for three linked dives: the one without a profile counts as open but has
        // nothing to unfold, so it gets no button.
        const auto toggles = block.findChildren<QToolButton*>();
        QCOMPARE(toggles.size(), 2);
        QVERIFY(!block.findChild<QLabel*>("vizuMaxDives.none"));
        const auto toggleOf = [&block](const ostrakel::DiveLogEntry& e) {
            return block.findChild<QToolButton*>(QStringLiteral("vizuMaxDives.dive.") +
                                                 q(e.id.lowercaseText()));
        };
        // The separator follows the site's name, so a dive without a site must not begin with a
        // bare one.
        QVERIFY(toggleOf(named)->text().startsWith(QStringLiteral("Blue Spring · ")));
        QVERIFY(!toggleOf(unnamed)->text().contains(QStringLiteral(" · ")));
        QVERIFY(!toggleOf(other));
        // Nothing is compared until a dive is unfolded.
        QVERIFY(!block.findChild<VizuCompareBody*>());
        toggleOf(named)->click();
        QVERIFY(block.open().contains(named.id));
        auto* body = block.findChild<VizuCompareBody*>();
        QVERIFY(body);
        // The comparison is ready only some time after the unfolding, so the test waits for a
        // result before it looks at the widgets.
        QTRY_VERIFY(body->result().has_value());
        flush();
        // The result here was put together by hand, so the comparison may come out as a table or
        // as a refusal. Both are accepted as long as the body shows the matching form.
        if (body->result()->error) {
            QCOMPARE(body->findChild<QLabel*>("vizuCompare.error")->text(),
                     q(*body->result()->error));
        } else {
            QVERIFY(body->findChild<VizuMaxTable*>("vizuCompare.points"));
        }
        // The same button folds the dive again and takes its id out of the open set.
        toggleOf(named)->click();
        QVERIFY(!block.open().contains(named.id));
    }

    void divesCardSaysNoneWhenNoLinkedDiveHasAProfile() {
        Folders folders;
        Session session(folders);
        const auto input = cavePlan();
        ostrakel::DiveLogEntry linked;
        // The dive is linked, yet no linked dive has a profile. That is the difference from the
        // list test above, where other dives had one: there the first dive was opened, here
        // nothing is, and the card says there are none.
        linked.planId = input.id;
        VizuMaxResultCards block(
            *session.store,
            {[=] { return std::vector{linked}; },
             [](const ostrakel::DiveLogEntry&) -> std::optional<ostrakel::DiveProfile> {
                 return std::nullopt;
             }});
        block.setResult(input, analysedResult(input));
        QVERIFY(block.open().empty());
        QVERIFY(block.findChild<QLabel*>("vizuMaxDives.none"));
    }

    // A Russian sheet was titled "Tx 45 m · бета" under a name field reading "Tx 45 м".
    void theSheetIsTitledWithThePlansNameAsTheScreensShowIt() {
        const ostrakel::tests::ScopedLanguage russian("ru");
        auto input = ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech());
        input.name = "Tx 45 m";
        // Clears the name kept in the navigation part, leaving the plan's own name as the one the
        // title can use.
        if (input.vizu->nav) {
            input.vizu.mutate().nav->vizuName.clear();
        }
        const std::string shown = ostrakel::PlanCodes::shownName(input);
        // Pins the translated form first. The title is then compared with it, and a title made
        // from the raw "Tx 45 m" fails.
        QCOMPARE(shown, std::string("Tx 45 м"));
        // The key is filled in by hand and build is called directly, so the title is tested
        // without a widget, a pool or any waiting.
        const VizuSheetContent::Key key{input, std::nullopt, "ru", false, std::nullopt};
        const auto sheet = VizuSheetContent::build(key, ostrakel::Vizu::plan(input));
        QCOMPARE(sheet.title,
                 shown + " · " + ostrakel::I18n::text(ostrakel::VizuProfileText::beta));
    }

    // The details of a calculated rebreather plan said its gas was not yet known: a rebreather
    // has no back gas to judge, and its bailout and supplies were left out.
    void aRebreatherPlansDetailsNameItsBailoutAndSupplies() {
        const ostrakel::tests::ScopedLanguage english("en");
        const auto input = ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleCCR());
        const auto result = ostrakel::Vizu::plan(input);
        QVERIFY(!result.error);
        const auto ccr = ostrakel::VizuSheet::ccrLines(input, result);
        // The lines come back as an optional; an empty list would make the loop at the end prove
        // nothing.
        QVERIFY(ccr && !ccr->lines.empty());
        VizuShown shown(input, result, std::nullopt, {});
        QVERIFY(shown.track());
        std::vector<std::string> texts;
        for (const auto& line : shown.summary()) {
            texts.push_back(line.text);
        }
        // Two sides of the same rule: the phrase that gives no verdict on the gas must be gone,
        // and each rebreather line from the sheet must stand word for word in the summary.
        QVERIFY(std::ranges::find(texts, ostrakel::I18n::text(ostrakel::VizuGasText::noVerdict)) ==
                texts.end());
        for (const auto& line : ccr->lines) {
            QVERIFY2(std::ranges::find(texts, line) != texts.end(), line.c_str());
        }
    }

    void sheetWaitsFailsOrShowsByItsInputs() {
        const auto input = cavePlan();
        auto result = bareResult(input);
        result.checked = true;
        // Counts the calls of the builder, which tells a sheet that was reused from one that was
        // built again.
        int builds = 0;
        SheetFixture f([&builds](const VizuSheetContent::Key&, const ostrakel::Vizu::VizuResult&) {
            ++builds;
            Sheet::Sheet sheet;
            sheet.title = "Sheet";
            return sheet;
        });
        // A result that is not final: waiting, nothing built.
        f.content.setInputs(input, result, false, std::nullopt, std::nullopt);
        flush();
        QVERIFY(f.content.findChild<QWidget*>("vizuSheet.waiting"));
        // Waits out whatever was handed to the pool before the count is read, so a build started
        // too early would be seen.
        QVERIFY(f.pool.waitForDone(workBoundMs));
        flush();
        QCOMPARE(builds, 0);
        // The same plan and result as before; only the third argument now says that they are
        // final, and that alone has to start the one build.
        f.content.setInputs(input, result, true, std::nullopt, std::nullopt);
        QTRY_VERIFY(f.content.shownSheet());
        QCOMPARE(builds, 1);
        // The same inputs again build nothing; a new check hides the old sheet.
        f.content.setInputs(input, result, true, std::nullopt, std::nullopt);
        f.content.setInputs(input, result, false, std::nullopt, std::nullopt);
        // Asked before any event is handled: the old sheet has to be gone as soon as setInputs
        // returns. The waiting text may follow with the flush.
        QVERIFY(!f.content.shownSheet());
        flush();
        QVERIFY(f.content.findChild<QWidget*>("vizuSheet.waiting"));

        // A failed build says so rather than waiting for ever.
        SheetFixture broken(
            [](const VizuSheetContent::Key&, const ostrakel::Vizu::VizuResult&) -> Sheet::Sheet {
                throw std::runtime_error("no sheet");
            });
        broken.content.setInputs(input, result, true, std::nullopt, std::nullopt);
        QTRY_VERIFY(broken.content.findChild<SeverityLine*>("vizuSheet.failed"));
        // The exception's own message is what the user gets to read.
        QCOMPARE(broken.content.findChild<SeverityLine*>("vizuSheet.failed")->text(),
                 QStringLiteral("no sheet"));

        // A result with an error: its words stand until the sheet is ready.
        const auto gate =
            ostrakel::VizuPhotoPlan::Text::text("GATE_DEPTH_MISSING", std::int64_t{2});
        // Takes the usable result and adds only the refusal, so the error text below can come from
        // nowhere else.
        auto failed = result;
        failed.error = gate;
        SheetFixture slow(
            [](const VizuSheetContent::Key&, const ostrakel::Vizu::VizuResult&) -> Sheet::Sheet {
                throw std::runtime_error("later");
            });
        slow.content.setInputs(input, failed, true, std::nullopt, std::nullopt);
        flush();
        auto* error = slow.content.findChild<SeverityLine*>("vizuSheet.error");
        QVERIFY(error);
        // The content shows the words errorWords makes of the refusal, which name the point, and
        // not the numbered gate text stored in the result.
        QCOMPARE(error->text(), q(VizuUxDrafts::errorWords(input, gate)));
    }

    void sheetLayoutFollowsTheSheet() {
        const auto input = cavePlan();
        // The gate text speaks of point 3, which is index 2 below, so the plan needs at least
        // three points.
        QVERIFY(input.vizu->points.size() >= 3);
        const auto gate =
            ostrakel::VizuPhotoPlan::Text::text("GATE_DEPTH_MISSING", std::int64_t{3});
        struct Case {
            const char* name;
            bool turnOk;
            std::vector<std::vector<std::string>> runs;
            std::optional<double> farthestM;
            bool sixth;
        };
        const Case cases[] = {
            {"turn fails, no route, no target", false, {}, 0.0, false},
            {"turn holds, empty run, both fixes", true, {{"", ""}}, 150.0, true},
        };
        for (const auto& c : cases) {
            // Each case has its own fixture, so the recorded edits and copies start empty. The
            // builder refers to the case and the gate text, which both outlive the fixture.
            SheetFixture f(
                [&c, &gate](const VizuSheetContent::Key&, const ostrakel::Vizu::VizuResult&) {
                    Sheet::Sheet sheet;
                    sheet.title = "Sheet";
                    sheet.turnOk = c.turnOk;
                    sheet.turn = {gate, "second"};
                    sheet.runs = c.runs;
                    sheet.farthestM = c.farthestM;
                    sheet.sixthSuggested = c.sixth;
                    return sheet;
                });
            const auto result = bareResult(input);
            f.content.setInputs(input, result, true, std::nullopt, std::nullopt);
            QTRY_VERIFY2(f.content.shownSheet(), c.name);
            flush();
            auto* turn = f.content.findChild<QWidget*>("vizuSheet.turn");
            QVERIFY2(turn, c.name);
            const auto lines = turn->findChildren<QLabel*>();
            // The heading and the two turn lines. Index 1 is therefore the first line, which
            // carries the verdict's weight and colour, and index 2 the plain second one.
            QVERIFY2(lines.size() == 3, c.name);
            const auto reworded =
                ostrakel::VizuDepths::Text::text("POINT_DEPTH_MISSING", input.vizu->pointName(2));
            // The rewording belongs to a turn that fails. If it holds, the same text is shown as
            // it came; in the first case point 3 is named, red, and in the second the gate text
            // stays, not red.
            QCOMPARE(lines[1]->text(), q(c.turnOk ? gate : reworded));
            QCOMPARE(lines[1]->palette().color(QPalette::WindowText) == ResultWidgets::Colours::red,
                     !c.turnOk);
            QCOMPARE(lines[1]->font().weight(), QFont::DemiBold);
            QVERIFY(lines[2]->font().weight() < QFont::DemiBold);

            auto* route = f.content.findChild<QWidget*>("vizuSheet.route");
            QCOMPARE(route != nullptr, !c.runs.empty());
            if (route) {
                const auto routeLines = route->findChildren<QLabel*>();
                // One label is the heading, the other the line of the single run.
                QCOMPARE(routeLines.size(), 2);
                QCOMPARE(routeLines[1]->text(), QString());
            }
            auto* farthest = f.content.findChild<QPushButton*>("vizuSheet.farthest");
            // A distance of 0 offers nothing to move to, so the first case has no button though
            // the value is set; 150 in the second case gives one.
            QCOMPARE(farthest != nullptr, c.farthestM && *c.farthestM > 0);
            QCOMPARE(f.content.findChild<QPushButton*>("vizuSheet.sixth") != nullptr, c.sixth);
            if (farthest) {
                // The click only records the edit. Running it on the plan shows what it does: the
                // last point moves to 150 m.
                farthest->click();
                QCOMPARE(f.edits.size(), std::size_t{1});
                const auto moved = f.edits[0](input);
                QCOMPARE(moved.vizu->points.back().distanceM, *c.farthestM);
            }
            if (auto* sixth = f.content.findChild<QPushButton*>("vizuSheet.sixth")) {
                sixth->click();
                // The button for the farthest point may have recorded its edit before, so the
                // newest one is taken.
                const auto ruled = f.edits.back()(input);
                QCOMPARE(ruled.vizu->turnRule, ostrakel::TurnRule::sixth);
                // The rule replaces a fraction set by hand; the edit has to clear it so that the
                // plan does not carry both.
                QVERIFY(!ruled.vizu->turnFraction);
            }
            f.content.findChild<QPushButton*>("vizuSheet.copy")->click();
            QCOMPARE(f.copies.size(), std::size_t{1});
            // The clipboard text is made from the sheet now shown, so it is compared with the same
            // function applied to that sheet.
            QCOMPARE(f.copies[0], VizuSheetContent::sheetText(input, *f.content.shownSheet()));
        }
    }

    void atlasRouteFormShowsWithItsResultAndHidesWhileCalculating() {
        Folders folders;
        Session session(folders);
        session->setTech(atlasPlan());
        QVERIFY(session->tech().vizu && session->tech().vizu->atlasRoute);
        QVERIFY(waitForVizu(session));
        VizuResultsView view(*session.store);
        view.resize(900, 1200);
        view.show();
        flush();
        auto* section = view.findChild<AtlasRouteResultSection*>("atlas-route-result");
        QVERIFY(section);
        QVERIFY(section->isVisibleTo(&view));
        // The form's texts come from this display, so the test builds it from the same plan and
        // result and compares the two.
        const auto display =
            ostrakel::VizuAtlasRoutes::display(session->tech(), &*session->vizu().vizuResult());
        QVERIFY(display);
        QCOMPARE(section->title(), q(display->head));
        QVERIFY(labelTexts(section).contains(q(display->total)));
        QVERIFY(!section->more());
        snapshot(view, "cave-results-atlas-en");

        // A new calculation takes the form away until its result is in.
        auto plan = session->tech();
        plan.vizu.mutate().swimSpeedMpm += 1;
        session->setTech(plan);
        // The store has to report the new calculation at once, before any event is handled. That
        // is what lets the view take the old form away.
        QVERIFY(session->vizu().vizuBusy());
        flush();
        QTRY_VERIFY(!view.findChild<QWidget*>("vizuResults.atlasRoute"));
        QVERIFY(waitForVizu(session));
        QTRY_VERIFY(view.findChild<QWidget*>("vizuResults.atlasRoute"));
        // Uses the pointer found before the change on purpose: the view has to keep the section
        // and put it back, not make a new one, or a part the user unfolded would close with each
        // calculation.
        QVERIFY(section->isVisibleTo(&view));
    }

    void atlasRouteSectionShowsRefusalOrResultBlock() {
        const auto input = atlasPlan();
        auto refused = ostrakel::Vizu::VizuResult{.plan = ostrakel::Planning::failure(input, ""),
                                                  .input = input};
        // The error alone makes this a refusal; the second half of the test removes it and fills
        // in the figures.
        refused.error = "refused";
        AtlasRouteResultSection section;
        section.setInputs(input, refused);
        QVERIFY(!section.isHidden());
        QVERIFY(section.findChild<SeverityLine*>("atlas-route-refused"));
        const auto heads = labelTexts(&section);
        // Hidden labels are counted too, so the headings of the result block must be missing
        // entirely and not just out of sight.
        for (const char* key : {"TIME_HEAD", "TURNAROUND", "GAS_HEAD"}) {
            QVERIFY2(!heads.contains(q(ostrakel::VizuAtlasRoutes::text(key))), key);
        }

        // Three limits: the deciding one as the limiting text, then the second and third.
        auto computed = refused;
        computed.error.reset();
        // Three turning points for a line of 300 m: 150 m by the rule, 120 m by the gas reserve
        // and 250 m from the analysis. `limit` names the rule as the deciding one, whatever the
        // order of the figures.
        computed.turn = ostrakel::Vizu::TurnInfo{.beforeTarget = true,
                                                 .limit = ostrakel::Vizu::TurnLimit::rule,
                                                 .ruleM = 150,
                                                 .rockBottomM = 120.0};
        computed.max = ostrakel::VizuMax::Result{.currentTurnM = 250.0};
        computed.checked = true;
        section.setInputs(input, computed);
        flush();
        const auto display = ostrakel::VizuAtlasRoutes::display(input, &computed);
        QVERIFY(display);
        QCOMPARE(display->limits.size(), std::size_t{3});
        QVERIFY(!section.findChild<SeverityLine*>("atlas-route-refused"));
        QCOMPARE(section.findChild<QLabel*>("atlas-route-limiting")->text(), q(*display->limiting));
        const auto shown = labelTexts(&section);
        // The deciding limit appears only in the limiting text, so its entry in the list must not
        // be repeated among the others.
        QVERIFY(!shown.contains(q(display->limits[0])));
        QVERIFY(shown.contains(q(display->limits[1])));
        QVERIFY(shown.contains(q(display->limits[2])));
        // The turn was set to come before the target, so the goal is out of reach and the verdict
        // takes the gravest severity.
        QVERIFY(section.findChild<SeverityLine*>("atlas-route-verdict")->severity() ==
                ostrakel::WarningSeverity::danger);

        // The assumptions start folded; unfolding shows each with its bullet.
        auto* assumptions = section.findChild<QWidget*>("atlas-route-assumptions");
        QVERIFY(assumptions && assumptions->isHidden());
        section.findChild<QToolButton*>("atlas-route-assumptions.toggle")->click();
        QVERIFY(section.more());
        QVERIFY(!assumptions->isHidden());
        const auto bullets = labelTexts(assumptions);
        // One label for each assumption and no others, so the block holds neither a heading nor an
        // empty line.
        QCOMPARE(bullets.size(), qsizetype(display->assumptions.size()));
        for (const auto& line : bullets) {
            QVERIFY(line.startsWith(QStringLiteral("\u2022 ")));
        }
        // The choice outlives a new result.
        section.setInputs(input, computed);
        QVERIFY(section.more());

        // A plan without an atlas route shows no section.
        section.setInputs(cavePlan(), computed);
        // The computed result is still handed over, so it is the plan alone that hides the
        // section.
        QVERIFY(section.isHidden());
    }

    void errorWordsNameThePointWhoseDepthIsMissing() {
        const auto input = cavePlan();
        // The gate texts take their number as a 64-bit integer, and the cases below count past the
        // last point with it.
        const auto count = static_cast<std::int64_t>(input.vizu->points.size());
        struct Case {
            const char* name;
            std::string error;
            std::string expected;
        };
        const Case cases[] = {
            {"first point",
             ostrakel::VizuPhotoPlan::Text::text("GATE_DEPTH_MISSING", std::int64_t{1}),
             ostrakel::VizuDepths::Text::text("POINT_DEPTH_MISSING", input.vizu->pointName(0))},
            {"last point", ostrakel::VizuPhotoPlan::Text::text("GATE_DEPTH_MISSING", count),
             ostrakel::VizuDepths::Text::text("POINT_DEPTH_MISSING",
                                              input.vizu->pointName(count - 1))},
            {"beyond the points",
             ostrakel::VizuPhotoPlan::Text::text("GATE_DEPTH_MISSING", count + 1),
             ostrakel::VizuPhotoPlan::Text::text("GATE_DEPTH_MISSING", count + 1)},
            {"other text", "something else", "something else"},
        };
        // Gate numbers start at 1 and point names at index 0, so gate 1 belongs to pointName(0)
        // and the last gate to pointName(count - 1). Number count + 1 has no point, and an
        // unrelated text has no number; both have to come back unchanged.
        for (const auto& c : cases) {
            QVERIFY2(VizuUxDrafts::errorWords(input, c.error) == c.expected, c.name);
        }
        // Without a cave plan the text stays.
        const auto open = ostrakel::PlanInput::sampleTech();
        // The same text was reworded in the first case above. That it stays here shows that the
        // cave plan supplies the names and that its absence is handled.
        QCOMPARE(VizuUxDrafts::errorWords(open, cases[0].error), cases[0].error);
    }
};

TREVANOR_QT_MAIN(VizuResultCardsTest)
} // namespace trevanor::tests::vizu_result_cards_test
#include "vizu_result_cards_test.moc"
