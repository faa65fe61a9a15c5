// What a diver takes underwater of a guided cave plan: the slate pages as drawn carry the
// figures of the result on screen, in metric and imperial, English and Russian, after a change
// of slate format too; and "Save as PNG" writes the file name chosen.
#include "tests/trevanor/guided/summary_fixture.hpp"
#include "tests/trevanor/output/outputs_agree_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/board/vizu_board_data.hpp"
#include "trevanor/cave/playback/vizu_slate_pages_view.hpp"
#include "trevanor/cave/ux/vizu_ux_fix.hpp"
#include "trevanor/cave/vizu_itinerary_list.hpp"
#include "trevanor/cave/wizard/vizu_gas_details.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/plan_summary_text.hpp"
#include "trevanor/guided/plan_summary_view.hpp"
#include "trevanor/guided/prov_profile_geometry.hpp"
#include "trevanor/planner/results/gas_view.hpp"
#include "trevanor/plans/saved_plans_view.hpp"
#include "trevanor/state/vizu_board_ui.hpp"

#include "tests/support/scoped_globals.hpp"

#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_itinerary.hpp"
#include "ostrakel/cave/engine/vizu_results_rows.hpp"
#include "ostrakel/cave/sheet/vizu_inventory_sheet.hpp"
#include "ostrakel/cave/team/vizu_max_edit.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/cave/timeline/vizu_what_if.hpp"
#include "ostrakel/cave/timeline/vizu_what_if_text.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/gas_tools.hpp"
#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_mapper_internal.hpp"
#include "ostrakel/guided/node_value.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_sample_name.hpp"
#include "ostrakel/model/units_planning.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/settings.hpp"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <set>
#include <string>

namespace trevanor::tests::outputs_agree_test {

using namespace trevanor;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;
using namespace std::string_view_literals;

using namespace outputs_agree_fixture;

/// The limit's name in the language shown: Russian says it in its own words.
QString rockBottomName() {
    // The language is read at the moment of the call, so this must be called while the case's
    // ScopedLanguage is alive. Callers search the card with Qt::CaseInsensitive, so the lower-case
    // wording here also matches where the limit's name opens a sentence.
    return ostrakel::I18n::language() == "ru" ? QStringLiteral("резерв на двоих")
                                              : QStringLiteral("rock bottom");
}

// The tests share no members. What they do share is the process-wide units and language, which the
// text helpers read when they format, so each test puts its ScopedUnits and ScopedLanguage ahead
// of the code that formats. Expected strings mostly come from the formatters other outputs use, so
// a change of wording passes while two outputs that drift apart fail.
class OutputsAgreeTest : public QObject {
    Q_OBJECT

private slots:
    // Works out the title, the turn line and the headline from the result, then looks for them in
    // the text the pages draw. After that it changes only the slate format and looks for the same
    // title and turn line again.
    void slatePagesDrawTheFiguresOfTheResultShown() {
        struct Case {
            const char* name;
            ostrakel::UnitSystem units;
            const char* language;
            Extra extra;
        };
        // Units and language are crossed for the plain plan. The jump and the scooter get two
        // cases each, paired so that either limit meets both unit systems and both languages: the
        // jump in metric English and imperial Russian, the scooter in metric Russian and imperial
        // English.
        const Case cases[] = {
            {"metric en", ostrakel::UnitSystem::metric, "en", Extra::none},
            {"metric ru", ostrakel::UnitSystem::metric, "ru", Extra::none},
            {"imperial en", ostrakel::UnitSystem::imperial, "en", Extra::none},
            {"imperial ru", ostrakel::UnitSystem::imperial, "ru", Extra::none},
            {"metric en jump", ostrakel::UnitSystem::metric, "en", Extra::jump},
            {"imperial ru jump", ostrakel::UnitSystem::imperial, "ru", Extra::jump},
            {"metric ru scooter", ostrakel::UnitSystem::metric, "ru", Extra::scooter},
            {"imperial en scooter", ostrakel::UnitSystem::imperial, "en", Extra::scooter}};
        for (const auto& c : cases) {
            // The guards come before the run, the expected strings and the view, since all of
            // these must be made under one setting. They are locals of the loop body, so they end
            // with their case and the next one sets its own.
            const ScopedUnits units(c.units);
            const ScopedLanguage language(c.language);
            const auto run = caveRun(c.units, c.extra);
            // The null check comes first because the error is read through run.vizu. The message
            // takes the error of run.result, and value_or gives an empty text where the cave
            // result is what is missing and no error was recorded.
            QVERIFY2(run.vizu && !run.vizu->error,
                     qPrintable(QString::fromUtf8(c.name) + ": " +
                                QString::fromStdString(run.result.error.value_or(""))));
            // The guided sheet names the plan before it draws it.
            auto plan = run.input;
            plan.name = "Line";
            // The view's callback writes into this copy by reference, so it is declared before the
            // view and outlives it. The plan itself stays unchanged, because the expected strings
            // below are made from it.
            ostrakel::PlanInput edited = plan;
            VizuSlatePagesView view(
                plan, *run.vizu, false,
                [&](const std::function<void(ostrakel::PlanInput&)>& change) { change(edited); });
            // In the words the pages use for gases, as the view draws them.
            const auto words = [&plan](const std::string& text) {
                // The expected text goes through the same gas wording as the pages. A line taken
                // straight from a formatter could name a gas differently from the page and fail
                // with its figures right.
                return QString::fromStdString(ostrakel::PlatformWording::gasWords(text, plan));
            };
            const auto title = words(ostrakel::VizuFormatter::title(plan, *run.vizu));
            const auto turnLine = ostrakel::VizuTrackText::turnLine(plan, *run.vizu);
            // The turn line is optional and is dereferenced on the next line, so a result without
            // one has to stop the case here, with the case's name as the message.
            QVERIFY2(turnLine, c.name);
            const auto turn = words(*turnLine);
            QVERIFY2(drawn(view).contains(title), c.name);
            QVERIFY2(drawn(view).contains(turn), c.name);
            // The turn the headline names, jump and scooter limits too, as the pages draw it.
            const auto track = ostrakel::VizuTrack::of(*run.vizu);
            QVERIFY2(track, c.name);
            // The headline is compared through flowing() on both sides, while the title and the
            // turn line above are looked for exactly as drawn. If only one side were passed
            // through it, the two texts would not be in the same form.
            const auto headline = words(ostrakel::VizuVerdict::shown(*track, *run.vizu).headline);
            QVERIFY2(flowing(drawn(view)).contains(flowing(headline)),
                     qPrintable(QString::fromUtf8(c.name) + ": " + headline));
            // Another format prints the same figures: the result is still the plan's own.
            edited = ostrakel::VizuMaxEdit::setSlate(plan, ostrakel::VizuSlateFormat::bigFont,
                                                     std::nullopt);
            // The result passed here is the old one and nothing is calculated again. The title and
            // turn strings made before the change are reused on purpose: they can only be found if
            // the format alters the layout and not the figures.
            view.setPlan(edited, *run.vizu);
            QVERIFY2(drawn(view).contains(title), c.name);
            QVERIFY2(drawn(view).contains(turn), c.name);
        }
    }

    // Gives the plan a stored name whose number is in metres whatever the units, then checks that
    // the pages carry the name as PlanCodes::shownName gives it and nowhere the stored one.
    void thePagesAreTitledWithTheNameTheScreensShow() {
        // The imperial slate read "Tx 5 ft" (metres under a feet label) beside "Tx 16 ft" on
        // screen, the Russian one "Tx 5 m" beside "Tx 5 м".
        for (const auto units : {ostrakel::UnitSystem::metric, ostrakel::UnitSystem::imperial}) {
            for (const char* code : {"en", "ru"}) {
                const ScopedUnits scopedUnits(units);
                const ScopedLanguage language(code);
                auto plan = caveRun(units).input;
                // The name below is built from a depth that is dereferenced without a check of its
                // own, and that depth comes from the plan's levels, so a plan without levels has
                // to fail here first.
                QVERIFY(!plan.levels.empty());
                // A sample's name states the plan's deepest level, never the cave's entry.
                plan.name = "Tx " +
                            ostrakel::Units::number(*ostrakel::sampleNameDepthM(plan),
                                                    ostrakel::UnitQuantity::depth, std::nullopt,
                                                    ostrakel::UnitSystem::metric) +
                            (units == ostrakel::UnitSystem::metric ? " m" : " ft");
                // The plan was taken from an earlier run with the same arguments and only its name
                // was changed since. Pairing it with this result holds as long as caveRun builds
                // the same plan for the same arguments.
                const auto run = caveRun(units);
                VizuSlatePagesView view(plan, *run.vizu, true, {});
                const QString shown = q(ostrakel::PlanCodes::shownName(plan));
                const QString where = QStringLiteral("%1 %2: %3").arg(int(units)).arg(code, shown);
                // The middle dot after the name marks where the name ends on the page. Without it
                // a shown name of "Tx 5 m" would also be found inside a longer text such as "Tx 5
                // min".
                QVERIFY2(drawn(view).contains(shown + QStringLiteral(" \u00B7 ")),
                         qPrintable(where));
                // Renamed in every case: the sample's air plan is named for its gas family as
                // well as in the units and language shown, and no page keeps the stored name.
                QVERIFY2(shown != q(plan.name), qPrintable(where));
                // The check above proves the stored name differs from the shown one, so this
                // search is meaningful: finding the stored name means some page still prints the
                // raw field.
                QVERIFY2(!drawn(view).contains(q(plan.name)), qPrintable(where));
            }
        }
    }

    // Builds one reading, cylinder label, pressure and unit, from the calculation's turn, and
    // requires it in the turn line. It then finds the block of the target in the listed itinerary,
    // checks that this block names no turn but does say what is carried, and last looks for the
    // turn line on the drawn pages.
    void aTurnSetByALimitIsOneFigureInTheItineraryAndOnThePages() {
        // The itinerary read "turn on Back gas at 155 bar" over "Carried: Back gas 154 bar".
        // The turn line names the turn; the itinerary the plan as written, one reading a row.
        struct Case {
            const char* name;
            ostrakel::UnitSystem units;
            const char* language;
            Extra extra;
        };
        const Case cases[] = {
            {"rock bottom metric en", ostrakel::UnitSystem::metric, "en", Extra::none},
            {"rock bottom imperial ru", ostrakel::UnitSystem::imperial, "ru", Extra::none},
            {"stage metric ru", ostrakel::UnitSystem::metric, "ru", Extra::farStage},
            {"stage imperial en", ostrakel::UnitSystem::imperial, "en", Extra::farStage}};
        for (const auto& c : cases) {
            const ScopedUnits units(c.units);
            const ScopedLanguage language(c.language);
            const auto run = caveRun(c.units, c.extra);
            QVERIFY2(run.vizu && !run.vizu->error && run.vizu->turn, c.name);
            // The checks on the itinerary further down hold only for a dive that turns short of
            // its target. A case whose plan reaches the target would need other expectations, so
            // it is stopped here.
            QVERIFY2(run.vizu->turn->beforeTarget, c.name);
            auto plan = run.input;
            plan.name = "Line";
            const auto named = ostrakel::VizuTrackText::turnCylinders(*run.vizu);
            QVERIFY2(!named.empty(), c.name);
            // Only the first cylinder of the turn is followed here, and the emptiness check above
            // is what allows front(). The test of the gas card's headline goes through the whole
            // list.
            const auto& turned = named.front();
            const std::string label =
                ostrakel::VizuFormatter::cylinderLabel(plan, *plan.vizu, turned.cylinderIndex);
            // turnPressure takes the turn together with the cylinder's fill and returns the number
            // alone, so the unit label is added separately when the reading is put together. Both
            // values belong to the same cylinder index; mixing cylinders would give a figure no
            // output shows.
            const std::string figure = ostrakel::VizuFormat::turnPressure(
                turned.turnBar, ostrakel::VizuFormatter::fill(plan, turned.cylinderIndex));
            const QString reading =
                QString::fromStdString(label + " " + figure + " " +
                                       ostrakel::Units::label(ostrakel::UnitQuantity::pressure));
            const auto turnLine = ostrakel::VizuTrackText::turnLine(plan, *run.vizu);
            QVERIFY2(turnLine && QString::fromStdString(*turnLine).contains(reading),
                     qPrintable(QString::fromUtf8(c.name) + ": " + reading));

            // The itinerary as listed: the turn block's events and its carried line.
            const VizuItineraryList list(plan, *run.vizu);
            // The labels are taken as a flat list of texts, so the block is found by its head text
            // and its lines by their place after it. A change in the order in which the list
            // creates its labels would break this search.
            const auto texts = labelTexts(list);
            // As the list makes them: the row the dive turns on is titled with that turn.
            const auto blocks = ostrakel::VizuResultsRows::itineraryBlocks(
                plan, *run.vizu, ostrakel::VizuTrackText::nearerTurnMin(*run.vizu),
                ostrakel::VizuTrackText::shortTurnLines(plan, *run.vizu),
                ostrakel::VizuTrackText::shortTurnM(plan, *run.vizu));
            const auto& rows = run.vizu->itinerary;
            // The search stops at the first row with leg 1. The row's position is used below as an
            // index, so the end iterator has to be ruled out before it is turned into a number.
            const auto turnRow = std::find_if(rows.begin(), rows.end(),
                                              [](const auto& row) { return row.leg == 1; });
            QVERIFY2(turnRow != rows.end(), c.name);
            // The blocks are made from the same itinerary and are taken to run parallel to its
            // rows, one block a row in the same order. If rows were ever merged or left out of the
            // blocks, this index would point at the wrong block.
            const auto& block = blocks[static_cast<std::size_t>(turnRow - rows.begin())];
            // indexOf looks for a label whose whole text equals the head, and gives -1 when there
            // is none. That is why the check below asks for zero or more: the head may well be the
            // very first label.
            const auto head = texts.indexOf(QString::fromStdString(block.head));
            QVERIFY2(head >= 0, qPrintable(QString::fromUtf8(c.name) + ": " +
                                           QString::fromStdString(block.head)));
            // The carried line is recognised by the itinerary's own column heading, the fifth one,
            // followed by a colon and a space. Taking it from header() keeps the test in step with
            // the wording in both languages, but it depends on the order of the columns.
            const QString carriedTitle =
                QString::fromStdString(ostrakel::VizuItinerary::header().at(4)) + ": ";
            // The turn comes short of the target: the plan fails, and its itinerary is the plan
            // as written, its block at the target reading what is carried there. The dive does
            // not turn there: the block names no turn, whose pressure would stand beside the
            // turn line's.
            QVERIFY2(turnRow->distanceM == plan.vizu->points.back().distanceM, c.name);
            // Both arguments of the text are filled with a control character that cannot occur in
            // the wording, and the text is then cut at the first one. A text of the form "turn on
            // X at Y" leaves "turn on ". The words must stand before the first argument: an empty
            // head is contained in any label and would fail the checks below.
            const std::string turnWords =
                ostrakel::I18n::text(ostrakel::TextId{27650}, "\x01", "\x01");
            const QString turnHead =
                QString::fromStdString(turnWords.substr(0, turnWords.find('\x01')));
            QString carried;
            // Looks at no more than four labels after the head, and stops at the end of the list,
            // so that lines of later blocks are not taken for this one's. If no carried line turns
            // up, the string stays empty and the check on the back gas's label fails.
            for (auto i = head + 1; i < texts.size() && i <= head + 4; ++i) {
                if (texts[i].startsWith(carriedTitle)) {
                    carried = texts[i];
                }
                QVERIFY2(!texts[i].contains(turnHead),
                         qPrintable(QString::fromUtf8(c.name) + ": " + texts[i]));
            }
            const std::string back = ostrakel::VizuFormatter::cylinderLabel(
                plan, *plan.vizu, ostrakel::VizuRoute::bottomCylinder(plan, *plan.vizu));
            QVERIFY2(carried.contains(QString::fromStdString(back)),
                     qPrintable(QString::fromUtf8(c.name) + ": " + carried));

            // The slate pages as drawn name the turn line.
            VizuSlatePagesView view(plan, *run.vizu, false, {});
            const auto words = [&plan](const std::string& text) {
                return QString::fromStdString(ostrakel::PlatformWording::gasWords(text, plan));
            };
            QVERIFY2(drawn(view).contains(words(*turnLine)), c.name);
        }
    }

    // Changes the cave so that rock bottom turns the dive before the stage and the jump are
    // reached, then compares outputs in pairs: the what-if base row with the track, the details
    // with both, the stage's drop and pickup across legend, details and stage table, and the gas
    // lines with the drawn pages.
    void aDiveTurnedShortIsOneDiveOnTheScreensAndThePages() {
        // The walk: an EAN32 stage left at T1 300 m in and a jump from T1 to the target; rock
        // bottom turns the dive long before T1. The details read the dive cut at the turn ("Back
        // gas ends at 200 bar; the reserve is kept") while the gas summary, the time bar and the
        // pages read the dive to the target, a stage "used 224 bar" of its 200 bar fill among it.
        const auto walked = [](ostrakel::VizuPlan& cave) {
            // The second point moves to 300 m, and the stages and the jump are tied to it through
            // its id. The line is 1,000 m long, which leaves the target 700 m beyond the point
            // where the stage is left.
            cave.points[1].distanceM = 300;
            for (auto& stage : cave.stages) {
                stage.dropPointId = cave.points[1].id;
            }
            // The list is assigned whole, so the plan has exactly this one jump, from the second
            // point to the last, whatever jumps it had before.
            cave.manualJumps = std::vector<ostrakel::VizuJump>{
                {.id = "J", .fromPointId = cave.points[1].id, .toPointId = cave.points.back().id}};
        };
        struct Case {
            const char* name;
            ostrakel::UnitSystem units;
            const char* language;
        };
        const Case cases[] = {{"metric en", ostrakel::UnitSystem::metric, "en"},
                              {"imperial ru", ostrakel::UnitSystem::imperial, "ru"}};
        for (const auto& c : cases) {
            const ScopedUnits units(c.units);
            const ScopedLanguage language(c.language);
            const auto run = caveRun(c.units, Extra::farStage, 1000, walked);
            QVERIFY2(run.vizu && !run.vizu->error && run.vizu->turn, c.name);
            QVERIFY2(run.vizu->turn->beforeTarget, c.name);
            auto plan = run.input;
            plan.name = "Line";
            const auto& result = *run.vizu;
            const auto track = ostrakel::VizuTrack::of(result);
            QVERIFY2(track && track->backEndBar() && track->backReserveBar(), c.name);
            // The reserve is formatted once, in the case's units, and the same string is looked
            // for in the details and in the what-if text. A screen that rounded the reserve in its
            // own way would not contain it.
            const QString reserve = QString::fromStdString(ostrakel::Units::format(
                *track->backReserveBar(), ostrakel::UnitQuantity::pressure));

            // The details at the board name the end of the dive the what-if row "As planned"
            // ends, and the one reserve figure.
            const auto table = ostrakel::VizuWhatIf::table(plan, &result, std::nullopt);
            const auto* base = table.base();
            QVERIFY2(base && base->backEndBar, c.name);
            // The two ends are compared in bar before any rounding. Figures that merely round to
            // the same bar, such as 199.6 and 200.4, would read alike on screen and still come
            // from two different dives.
            QVERIFY2(std::abs(*base->backEndBar - *track->backEndBar()) < 1e-6, c.name);
            ostrakel::MemorySettings defaults;
            // The settings live in memory, so the board's choices start empty for each case and
            // nothing is read from or left on the machine. They are declared before the board
            // state that is given them, and so outlive it.
            VizuBoardUI ui(defaults);
            VizuShown shown(plan, result, std::nullopt);
            const auto data = VizuBoardData::of(shown, 0, true);
            QVERIFY2(data, c.name);
            VizuGasDetails details(*data, ui);
            const auto summary = ostrakel::VizuTrackText::summary(data->track);
            QVERIFY2(!summary.empty(), c.name);
            // The labels are joined with line breaks into one text. A figure may then stand in any
            // label, but a match cannot run from the end of one label straight into the next.
            const auto detailTexts = labelTexts(details).join('\n');
            // A shortfall counts its cylinders keeping the back gas's reserve, as the cylinder
            // lines beside it do.
            const auto end = QString::fromStdString(ostrakel::GasWords::left(
                *track->backEndBar(),
                track->cylinderSet(track->backCylinder()).keeping(*track->backReserveBar())));
            QVERIFY2(detailTexts.contains(end),
                     qPrintable(QString::fromUtf8(c.name) + ": " + end + "\n" + detailTexts));
            QVERIFY2(detailTexts.contains(reserve), c.name);
            const auto backLine = ostrakel::VizuWhatIf::backText(*base);
            QVERIFY2(backLine && QString::fromStdString(*backLine).contains(reserve), c.name);

            // The time bar's marks, the details and the stage table drop and pick up the stage
            // at one moment each.
            QCOMPARE(track->stages().size(), std::size_t{1});
            // The count just above is exactly one, so front() is the stage of the walk, and the
            // legend, the details and the table below are all asked about that same stage.
            const auto& stage = track->stages().front();
            const auto legend =
                VizuUxFix::legend(*track, track->redIntervals(0.1), track->totalMin());
            QVERIFY2(legend, c.name);
            const auto pickup =
                QString::fromStdString(ostrakel::PlanFormatter::momentClock(stage.pickupMin));
            const auto drop =
                QString::fromStdString(ostrakel::PlanFormatter::momentClock(stage.dropMin));
            QVERIFY2(QString::fromStdString(*legend).contains(drop), c.name);
            QVERIFY2(QString::fromStdString(*legend).contains(pickup), c.name);
            const auto stageLines = details.findChildren<QLabel*>("vizu.details.stage");
            QCOMPARE(stageLines.size(), 1);
            QVERIFY2(stageLines.front()->text().contains(drop), c.name);
            QVERIFY2(stageLines.front()->text().contains(pickup), c.name);
            const auto stageCells = ostrakel::VizuFormatter::stageCells(plan, result);
            // The fifth cell must hold something other than the dash. A table that gave the stage
            // no value there could not be said to agree with the details, so this is checked
            // before the pickup cell is compared.
            QVERIFY2(!stageCells.empty() && stageCells.front()[4] != "—", c.name);
            // The cell holds the number alone, the pickup text the number and its unit. The space
            // added after the cell makes the whole number match: a cell of "5" must not pass for a
            // pickup at "52 min".
            QVERIFY2(pickup.startsWith(QString::fromStdString(stageCells.front()[6]) + " "),
                     qPrintable(pickup + " / " + QString::fromStdString(stageCells.front()[6])));

            // The pages as drawn carry the gas left of that dive, and no use beyond a fill as a
            // pressure.
            VizuSlatePagesView view(plan, result, false, {});
            const auto words = [&plan](const std::string& text) {
                return QString::fromStdString(ostrakel::PlatformWording::gasWords(text, plan));
            };
            const auto gasRows = ostrakel::GasRemaining::rows(
                plan, result.plan, ostrakel::GasRemaining::Scenario::plan);
            bool over = false;
            for (const auto& row : gasRows) {
                // Half a bar over the fill is let pass, so that small differences in the
                // arithmetic do not count as use beyond it. A stage that used 224 bar of a 200 bar
                // fill is well past the limit of 200.5 and is checked.
                if (row.usedBar > row.startBar + 0.5) {
                    over = true;
                    const auto used = words(ostrakel::GasRemaining::usedBarText(row));
                    // Such a row may still say how much gas was used, but not as this pressure: a
                    // 200 bar cylinder cannot give 224 bar. The figure looked for is made by
                    // formatUp, taken up in the case's units.
                    QVERIFY2(!used.contains(QString::fromStdString(ostrakel::Units::formatUp(
                                 row.usedBar, ostrakel::UnitQuantity::pressure))),
                             qPrintable(used));
                }
            }
            // Without a row over its fill the loop above would check nothing and pass. This makes
            // sure that the walk still produces the case the test is about.
            QVERIFY2(over, c.name);
            // A paragraph broken over a page reads on across the footer.
            const auto body = flowing(drawnBody(view));
            // The loop takes the gas lines made for the same plan and result and requires each of
            // them in the body of the pages. Both sides pass through flowing(), and the line also
            // through the gas wording, in that order.
            for (const auto& line : ostrakel::GasRemaining::lines(
                     plan, result.plan, ostrakel::GasRemaining::Scenario::plan)) {
                QVERIFY2(body.contains(flowing(words(line))),
                         qPrintable(QString::fromUtf8(c.name) + ": " + words(line)));
            }
        }
    }

    // Takes the minute of arrival from the last row of the point table and requires it in the line
    // on the furthest point reached, then requires that line on the drawn pages. The table is the
    // reference; the sentence has to follow it.
    void aShortLineIsReachedAtOneMinuteOnThePages() {
        // A 50 m line on a full twin set: the pages read "reached at 3 min" over a point table
        // and a time line that reach the end at 4.
        struct Case {
            const char* name;
            ostrakel::UnitSystem units;
            const char* language;
        };
        const Case cases[] = {{"metric en", ostrakel::UnitSystem::metric, "en"},
                              {"imperial ru", ostrakel::UnitSystem::imperial, "ru"},
                              {"metric ru", ostrakel::UnitSystem::metric, "ru"}};
        for (const auto& c : cases) {
            const ScopedUnits units(c.units);
            const ScopedLanguage language(c.language);
            const auto run = caveRun(c.units, Extra::none, 50);
            QVERIFY2(run.vizu && !run.vizu->error && run.vizu->turn, c.name);
            // The line is meant to be short enough for the gas to reach its end. Were the dive
            // turned early, the furthest point would not be the last row of the table and the two
            // minutes could rightly differ.
            QVERIFY2(!run.vizu->turn->beforeTarget, c.name);
            auto plan = run.input;
            plan.name = "Line";
            const auto line = ostrakel::VizuFormatter::maxPenetrationLine(*run.vizu);
            QVERIFY2(line, c.name);
            const auto points = ostrakel::VizuFormatter::pointCells(plan, *run.vizu);
            QVERIFY2(!points.empty(), c.name);
            // The fourth cell of the last row is a bare number, so the minute label in the
            // language shown is added. With it the text cannot be found by chance in a distance or
            // a depth of the same line.
            const auto arrival =
                QString::fromStdString(points.back()[3] + " " + ostrakel::Units::minuteLabel());
            QVERIFY2(QString::fromStdString(*line).contains(arrival),
                     qPrintable(QString::fromUtf8(c.name) + ": " + QString::fromStdString(*line)));
            VizuSlatePagesView view(plan, *run.vizu, false, {});
            const auto words = [&plan](const std::string& text) {
                return QString::fromStdString(ostrakel::PlatformWording::gasWords(text, plan));
            };
            QVERIFY2(flowing(drawn(view)).contains(flowing(words(*line))),
                     qPrintable(QString::fromUtf8(c.name) + ": " + QString::fromStdString(*line)));
        }
    }

    // Calculates the same route twice with different typed times, 50 and then 40 minutes. The
    // first run is compared with the plan's name, the step line and the result's head, and the
    // second with the first: run time, cylinders, gases and name have to stay the same.
    void aCaveRouteNamesOneBottomTimeAndTypedTimeMovesNothing() {
        // The walked plan: 1,000 m at 20 m from a surface entry, by thirds, the set picked.
        // At 310 m the route's levels last as long as its way in and out, to the second and not
        // to the minute: the head gave the whole minute the name takes them up to.
        struct Case {
            const char* name;
            ostrakel::UnitSystem units;
            const char* language;
            double penetrationM;
        };
        const Case cases[] = {{"metric en", ostrakel::UnitSystem::metric, "en", 1000},
                              {"metric ru", ostrakel::UnitSystem::metric, "ru", 1000},
                              {"imperial en", ostrakel::UnitSystem::imperial, "en", 1000},
                              {"metric en 310 m", ostrakel::UnitSystem::metric, "en", 310},
                              {"imperial ru 310 m", ostrakel::UnitSystem::imperial, "ru", 310}};
        const auto vizu = ostrakel::ProvMode::vizu;
        for (const auto& c : cases) {
            const ScopedUnits units(c.units);
            const ScopedLanguage language(c.language);
            Folders folders;
            Session session(folders);
            auto& model = session.store->guided().duzedurid();
            model.selectMode(vizu);
            // The route is set first and the answers are changed on the tree that setRoute
            // returns. Rule and branch are then part of the same single update, so the model never
            // holds the route with the answers half set.
            model.update(vizu, [&c](ostrakel::ModeTree t) {
                t = ostrakel::Duzedurid::setRoute(t, 0.0, c.penetrationM);
                t.answers.gasRule = ostrakel::TurnRule::thirds;
                t.answers.branch = ostrakel::GasBranch::calc;
                return t;
            });
            const auto at50 = computed(*session.store, vizu, 20, 50);
            QVERIFY2(at50 && at50->vizu && !at50->vizu->error, c.name);
            // The name states whole minutes, so the bottom time is rounded before the comparison.
            // A time that cannot be made an integer becomes 0, which then fails the search in the
            // name and not the conversion.
            const auto bottom = QString::number(
                ostrakel::roundedInt64(ostrakel::PlanFormatter::bottomTimeMinutes(at50->input))
                    .value_or(0));
            const bool ru = std::string_view(c.language) == "ru";
            const auto name = QString::fromStdString(
                ostrakel::PlanCodes::planName(model.tree(vizu), model.context(), ru));
            // The slash before and the space after enclose the number. A bottom time of 5 would
            // otherwise be found in "/ 55" as well, and the depth in front of the slash could be
            // taken for the time.
            QVERIFY2(name.contains(QStringLiteral("/ ") + bottom + QLatin1Char(' ')),
                     qPrintable(QString::fromUtf8(c.name) + ": " + name + " / " + bottom));

            // The step's summary line names that time, not the typed one.
            const auto step = QString::fromStdString(
                ostrakel::NodeValue::text(model.tree(vizu), ostrakel::ProvNode::dt, model));
            // The typed 50 minutes must be absent, so a route added to the table must not itself
            // have a bottom time whose figures end in 50: the two halves of this check would then
            // contradict each other.
            QVERIFY2(step.contains(bottom + QLatin1Char(' ')) &&
                         !step.contains(QStringLiteral("50 ")),
                     qPrintable(QString::fromUtf8(c.name) + ": " + step));

            PlanSummaryView view(*session.store, vizu);
            view.resize(900, 1200);
            view.show();
            QLabel* shown = nullptr;
            // The view may build its widgets after it is shown, so the label is looked up anew on
            // each try and kept in shown for the checks below. isVisibleTo asks whether the label
            // would show within the view, whatever the state of the window itself.
            QVERIFY2(waitFor([&] {
                         shown = view.findChild<QLabel*>(QStringLiteral("plan.quick.time"));
                         return shown && shown->isVisibleTo(&view);
                     }),
                     c.name);
            // The head names the bottom time the result's time line names beside the way in and
            // out, and offers no time that does nothing.
            const auto figure = ostrakel::VizuFormatter::routeBottomTime(*at50->vizu);
            QVERIFY2(figure, c.name);
            // Here the time is compared as a clock reading, not as the whole minute used for the
            // name. This is what the 310 m cases are for: rounding to the minute would hide a
            // difference of seconds between the head and the time line.
            QCOMPARE(QString::fromStdString(*figure),
                     QString::fromStdString(ostrakel::PlanFormatter::clock(
                         ostrakel::PlanFormatter::bottomTimeMinutes(at50->input))));
            QLabel* times = nullptr;
            QVERIFY2(waitFor([&] {
                         times = view.findChild<QLabel*>(QStringLiteral("plan.times"));
                         return times != nullptr;
                     }),
                     c.name);
            const QString said = shown->text() + " / " + times->text();
            QVERIFY2(shown->text().contains(QString::fromStdString(*figure)) &&
                         times->text().contains(QString::fromStdString(*figure)),
                     qPrintable(QString::fromUtf8(c.name) + ": " + said));
            // The two buttons must exist and be hidden. A button that cannot be found fails as
            // well, so renaming one cannot turn this into a check of nothing; the message is the
            // name of the button at fault.
            for (const auto* button : {"plan.quick.timeMinus", "plan.quick.timePlus"}) {
                const auto* b = view.findChild<QPushButton*>(QLatin1String(button));
                QVERIFY2(b && !b->isVisibleTo(&view), button);
            }

            // A time typed elsewhere leaves the plan, its set and its name as they are.
            const auto at40 = computed(*session.store, vizu, 20, 40);
            QVERIFY2(at40 && at40->vizu && !at40->vizu->error, c.name);
            QCOMPARE(at40->summary.runtime, at50->summary.runtime);
            // The number of cylinders is compared before the loop, and QCOMPARE leaves the test
            // when it fails, so the index below stays inside both lists.
            QCOMPARE(at40->input.cylinders.size(), at50->input.cylinders.size());
            for (std::size_t i = 0; i < at40->input.cylinders.size(); ++i) {
                QCOMPARE(at40->input.cylinders[i].volumeL, at50->input.cylinders[i].volumeL);
                QCOMPARE(at40->input.cylinders[i].gas.name(), at50->input.cylinders[i].gas.name());
            }
            // The name is made anew from the model after the second calculation and compared with
            // the one kept from the first. If the typed 40 reached the name in any way, the two
            // would differ.
            QCOMPARE(QString::fromStdString(
                         ostrakel::PlanCodes::planName(model.tree(vizu), model.context(), ru)),
                     name);
        }
    }

    // Compares the row's three texts, run time, levels and gases, with a source apart from the
    // list: the cave result's run time, the points of the line and the gas word for air.
    void myPlansRowNamesTheFiguresOfTheHeadlinesPlan() {
        struct Case {
            const char* name;
            ostrakel::UnitSystem units;
            const char* language;
            Extra extra;
        };
        const Case cases[] = {
            {"metric en", ostrakel::UnitSystem::metric, "en", Extra::none},
            {"metric ru", ostrakel::UnitSystem::metric, "ru", Extra::none},
            {"imperial en", ostrakel::UnitSystem::imperial, "en", Extra::none},
            {"imperial ru scooter", ostrakel::UnitSystem::imperial, "ru", Extra::scooter},
            {"metric ru jump", ostrakel::UnitSystem::metric, "ru", Extra::jump}};
        for (const auto& c : cases) {
            const ScopedUnits units(c.units);
            const ScopedLanguage language(c.language);
            const auto run = caveRun(c.units, c.extra);
            QVERIFY2(run.vizu && !run.vizu->error, c.name);
            auto plan = run.input;
            plan.name = "Line";
            // The row's run time is calculated from the stored plan, as the list does.
            const auto listed = ostrakel::Planning::plan(plan);
            QVERIFY2(!listed.error, c.name);
            // The run times are compared as the text the row shows, not as raw minutes. The two
            // calculations may differ by less than the row can display, which a diver would never
            // see.
            QCOMPARE(SavedPlansView::runtimeText(listed.runtimeMin),
                     SavedPlansView::runtimeText(run.vizu->plan.runtimeMin));
            // Its depth is the line's deepest, in the diver's units, as the headline's dive.
            double deepest = 0;
            // The deepest point is taken from the cave's own points and not from the plan's
            // levels, since the levels are what the row is made from and would agree with
            // themselves.
            for (const auto& point : plan.vizu->points) {
                deepest = std::max(deepest, point.depthM);
            }
            const auto depth = QString::fromStdString(
                ostrakel::Units::format(deepest, ostrakel::UnitQuantity::depth, 0));
            QVERIFY2(SavedPlansView::levelsText(plan).contains(depth),
                     qPrintable(QString::fromUtf8(c.name) + ": " +
                                SavedPlansView::levelsText(plan) + " / " + depth));
            // Its gases in the diver's words.
            const auto gases = SavedPlansView::gasesText(plan);
            QVERIFY2(gases.contains(QString::fromStdString(ostrakel::GasWords::shown("Air"))),
                     qPrintable(QString::fromUtf8(c.name) + ": " + gases));
        }
    }

    // Finds the one gas that ends below zero and turns its shortfall into a figure. The cave
    // details, the gas words, the slate, the warning and the chart's mark must then all contain
    // that figure.
    void aShortfallIsOneFigureOnEveryOutput() {
        // The warning code keeps whole bar, the chart rounded to the nearest psi: the walk read
        // 9 094, 9 088 and 9 089 psi for the one shortfall.
        struct Case {
            const char* name;
            ostrakel::UnitSystem units;
            const char* language;
        };
        const Case cases[] = {{"metric en", ostrakel::UnitSystem::metric, "en"},
                              {"imperial en", ostrakel::UnitSystem::imperial, "en"},
                              {"metric ru", ostrakel::UnitSystem::metric, "ru"},
                              {"imperial ru", ostrakel::UnitSystem::imperial, "ru"}};
        for (const auto& c : cases) {
            const ScopedUnits units(c.units);
            const ScopedLanguage language(c.language);
            const auto [tree, run] = stagedRun(c.units);
            QVERIFY2(run.vizu && !run.vizu->error, c.name);
            const auto& summary = run.summary;
            // A gas counts as short only from more than half a bar below zero, so an end pressure
            // that is zero but for the arithmetic is not taken for a shortfall. The count further
            // down uses the same limit, so both speak of the same lines.
            const auto line = std::find_if(summary.gas.begin(), summary.gas.end(),
                                           [](const auto& g) { return g.endPressure < -0.5; });
            QVERIFY2(line != summary.gas.end(), c.name);
            // The sign is turned so that the amount is positive, and the amount is taken up. At
            // about 14.504 psi to the bar, 626.6 bar is 9,088.1 psi: taken up that is 9,089, to
            // the nearest 9,088, and by way of a whole 627 bar 9,094.
            const auto figure = QString::fromStdString(
                ostrakel::Units::numberUp(-line->endPressure, ostrakel::UnitQuantity::pressure));
            // The figure is looked for as a number without its unit, since a sentence and a chart
            // mark may write the unit differently. The lambda refers to the figure of the current
            // case, so it is made anew for each.
            const auto named = [&](const std::string& text) {
                return QString::fromStdString(text).contains(figure);
            };
            // The stage breathed beyond its fill gives its fill; the back gas carries the rest,
            // so the one shortfall is the back gas's, by the figure the cave details read.
            const auto track = ostrakel::VizuTrack::of(*run.vizu);
            QVERIFY2(track, c.name);
            // More than one litre must have moved between the cylinders at the end of the dive.
            // Otherwise the stage would not have been breathed past its fill, and the checks that
            // the back gas carries the rest would prove nothing.
            QVERIFY2(track->orderShiftL(ostrakel::Vizu::endOfDive) > 1, c.name);
            const auto back = ostrakel::VizuRoute::bottomCylinder(run.input, *run.input.vizu);
            QCOMPARE(line->id, ostrakel::DuzeduridMapper::gasId(tree, run.input, back));
            QVERIFY2(std::count_if(summary.gas.begin(), summary.gas.end(),
                                   [](const auto& g) { return g.endPressure < -0.5; }) == 1,
                     c.name);
            const auto end = track->ownerBars(ostrakel::Vizu::endOfDive);
            // The pressures by owner are indexed by cylinder, hence the cast of the back gas's
            // index. The comparison is made in bar to a millionth, so the summary has to use this
            // value itself and not one rounded or worked out on its own.
            QVERIFY2(std::abs(line->endPressure - end.at(std::size_t(back))) < 1e-6, c.name);
            const auto details = ostrakel::VizuTrackText::summary(*track);
            QVERIFY2(std::any_of(details.begin(), details.end(),
                                 [&](const auto& l) { return named(l.text); }),
                     qPrintable(QString::fromUtf8(c.name) + ": " + figure));
            // The gas lines and the slate.
            QVERIFY2(named(ostrakel::GasWords::left(line->endPressure, 0)), c.name);
            auto plan = run.input;
            plan.name = "Line";
            QVERIFY2(named(ostrakel::VizuInventorySheet::slate(plan, *run.vizu)),
                     qPrintable(QString::fromUtf8(c.name) + ": " + figure));
            // The warning shown with the summary.
            const auto code = std::find_if(
                summary.warnings.begin(), summary.warnings.end(),
                [&](const std::string& w) { return w.starts_with("Reserve(" + line->id + ",-"); });
            // The prefix searched for holds the whole id, the comma and the minus sign. The comma
            // keeps an id that merely begins alike from matching, and the minus picks the code of
            // a shortage and not of a reserve kept.
            QVERIFY2(code != summary.warnings.end(), c.name);
            const auto names = ostrakel::PlanCodes::cylinderNames(tree, run.input);
            // The text is given the summary's gas lines besides the code. The code holds whole bar
            // only, too coarse for psi, so the exact shortfall has to come from those lines.
            const auto warning = VizuUxWarning::text(*code, names, summary.gas);
            QVERIFY2(named(warning), qPrintable(QString::fromUtf8(c.name) + ": " +
                                                QString::fromStdString(warning) + " / " + figure));
            // The chart's mark.
            const auto marks = ProvProfileGeometry::shortMarks(run.result, &run.input);
            QVERIFY2(!marks.empty(), c.name);
            QVERIFY2(named(marks.front().label),
                     qPrintable(QString::fromUtf8(c.name) + ": " +
                                QString::fromStdString(marks.front().label) + " / " + figure));
        }
    }

    // The figures show where the error arises. 45.72 m rounded to 46 m is 150.9 ft, read as 151,
    // and 21.336 m rounded to 21 m is 68.9 ft, read as 69. Converting the unrounded depth gives
    // 150 and 70, so the line must not round before it converts.
    void theMinimumGasLineNamesItsDepthsAsTheTableDoes() {
        // 150 ft is 45.72 m and the 70 ft switch 21.336 m: whole metres made feet again read
        // 151 ft and 69 ft beside the table's 150 and 70.
        for (const char* language : {"en", "ru"}) {
            for (const auto system :
                 {ostrakel::UnitSystem::imperial, ostrakel::UnitSystem::metric}) {
                const ScopedUnits units(system);
                const ScopedLanguage scoped(language);
                const auto input = ostrakel::PlanInput::sampleTech();
                const auto minimum = ostrakel::GasTools::minimumGas(input);
                // The switch depth has to be a real one, below the surface. With a zero the loop
                // would look for the surface's depth in the line and no longer test the switch.
                QVERIFY(minimum.switchM > 0);
                const auto lines = GasView::openCircuitLines(input);
                QVERIFY(lines);
                // openCircuitLines returns two texts, the minimum gas first and the turn second.
                // This test reads the first, the tests of the gas card's turn read the second.
                const QString first = QString::fromStdString(lines->first);
                for (const double depth : {minimum.bottomM, minimum.switchM}) {
                    const auto shown = QString::fromStdString(
                        ostrakel::Units::format(depth, ostrakel::UnitQuantity::depth));
                    QVERIFY2(first.contains(shown), qPrintable(first + " / " + shown));
                }
                const auto& bottom =
                    input.cylinders[std::size_t(input.levels.back().cylinderIndex)];
                // The sample's 24 L bottom gas is a twin set: the line names it as its gas row
                // does, never as one 24 L (170 cu ft) cylinder.
                const auto size = QString::fromStdString(ostrakel::SetName::of(bottom));
                // The set's name is checked by itself before it is looked for in the line. If the
                // naming fell back to a single cylinder, the line and the name would still agree,
                // and only this check would notice.
                QVERIFY2(size.startsWith(QStringLiteral("2 × ")), qPrintable(size));
                QVERIFY2(first.contains(size), qPrintable(first + " / " + size));
                // 24 L over two cylinders is 12 L each, so the metric line must say "2 × 12 ". The
                // figure is fixed for metric only, since the imperial name gives the size in other
                // units.
                if (system == ostrakel::UnitSystem::metric) {
                    QVERIFY2(first.contains(QStringLiteral("2 × 12 ")), qPrintable(first));
                }
            }
        }
    }

    // Tries four cylinder volumes in both unit systems and requires the pressure and the volume of
    // the minimum gas in the line, both taken up. The counter makes sure that the table includes
    // values for which the direction of rounding matters.
    void theMinimumGasIsTakenUpInLitresAndInTheCylinder() {
        // The line read "that is 43 bar" for 43.4 bar: a minimum rounded down leaves the diver
        // short of the gas the ascent needs.
        std::size_t roundedDown = 0;
        for (const auto system : {ostrakel::UnitSystem::metric, ostrakel::UnitSystem::imperial}) {
            for (const double volumeL : {24.0, 22.2, 15.0, 11.1}) {
                const ScopedUnits units(system);
                const ScopedLanguage scoped("en");
                auto input = ostrakel::PlanInput::sampleTech();
                // A reference into the input, so the new volume is in place before the minimum gas
                // and the card's lines are worked out from it. A copy would leave both on the
                // sample's own cylinder.
                auto& bottom = input.cylinders[std::size_t(input.levels.back().cylinderIndex)];
                bottom.volumeL = volumeL;
                const auto minimum = ostrakel::GasTools::minimumGas(input);
                // The pressure is the minimum gas spread over the cylinder's volume: 1,041.6 L in
                // 24 L is 43.4 bar. To the nearest that would read 43, which holds only 1,032 L;
                // taken up it reads 44.
                const double bar = minimum.litres / volumeL;
                const auto shown = ostrakel::Units::display(bar, ostrakel::UnitQuantity::pressure);
                // Counts the values whose fraction, in the units shown, is under one half, the
                // ones ordinary rounding takes down. 43.4 counts, 43.6 does not, because there
                // rounding to the nearest and rounding up give the same 44.
                roundedDown += shown - std::floor(shown) < 0.5 ? 1 : 0;
                const auto lines = GasView::openCircuitLines(input);
                QVERIFY(lines);
                const QString first = QString::fromStdString(lines->first);
                for (const auto& figure :
                     {ostrakel::Units::formatUp(bar, ostrakel::UnitQuantity::pressure),
                      ostrakel::Units::formatUp(minimum.litres,
                                                ostrakel::UnitQuantity::gasVolume)}) {
                    QVERIFY2(first.contains(QString::fromStdString(figure)),
                             qPrintable(first + " / " + QString::fromStdString(figure)));
                }
            }
        }
        // The table holds cylinders whose pressure ordinary rounding would take down.
        QVERIFY(roundedDown > 0);
    }

    void myPlansRowAndTheNameStateOneDepth() {
        // A name read "45.7 m" beside "46 m" in its own row.
        for (const auto system : {ostrakel::UnitSystem::metric, ostrakel::UnitSystem::imperial}) {
            for (const char* language : {"en", "ru"}) {
                const ScopedUnits units(system);
                const ScopedLanguage scoped(language);
                // The depth of 45.7 m is not whole in either system: without decimals it reads 46
                // m, and as 149.9 ft it reads 150 ft. An output that kept a decimal would
                // therefore show another text than the rest.
                const auto tree =
                    guidedTree(ostrakel::ProvMode::ocTech,
                               {{"Tx21/35", {}, 24.0, 1}, {"EAN50", 21.0, 11.1, 1}}, 45.7, 18);
                const ostrakel::DuzeduridContext context(
                    ostrakel::Units::planningSettings({}, system),
                    ostrakel::DiveEnvironment(0, ostrakel::WaterType::fresh));
                auto plan = ostrakel::DuzeduridMapper::input(tree, context);
                // The name is stored as the planner makes it in this language and is read back
                // through shownName below, so both the making of the name and its later display
                // have to give the depth in whole units.
                plan.name = ostrakel::PlanCodes::planName(tree, context,
                                                          std::string_view(language) == "ru");
                const auto depth = QString::fromStdString(
                    ostrakel::Units::format(45.7, ostrakel::UnitQuantity::depth, 0));
                const auto row = SavedPlansView::levelsText(plan);
                const auto name = QString::fromStdString(ostrakel::PlanCodes::shownName(plan));
                // The row and the name are each compared with the same third text and not only
                // with each other. Two outputs that both showed a decimal would agree and still
                // fail here.
                QVERIFY2(row.contains(depth) && name.contains(depth),
                         qPrintable(row + " / " + name + " / " + depth));
            }
        }
    }

    // Runs the cave under several turn rules and reserves and checks that the card ends with the
    // calculated turn pressure, which the turn line has to show too. Then come the plans that rock
    // bottom may turn, the card before any calculation, and a plan that has no cave.
    void theGasCardTurnsByTheCavePlansOwnRule() {
        struct Case {
            const char* name;
            ostrakel::TurnRule rule;
            std::optional<double> fraction;
            double reserveBar;
            ostrakel::UnitSystem units;
            const char* language;
        };
        // The fraction is given for the custom rule only and stays empty for the named ones. The
        // reserve is in bar in every case, the imperial ones included, since it goes straight into
        // the plan and is not a typed value in the units shown.
        const Case cases[] = {
            {"thirds", ostrakel::TurnRule::thirds, {}, 0, ostrakel::UnitSystem::metric, "en"},
            {"thirds reserve",
             ostrakel::TurnRule::thirds,
             {},
             30,
             ostrakel::UnitSystem::metric,
             "en"},
            {"thirds reserve imperial ru",
             ostrakel::TurnRule::thirds,
             {},
             30,
             ostrakel::UnitSystem::imperial,
             "ru"},
            {"half + 15",
             ostrakel::TurnRule::halfPlus15,
             {},
             0,
             ostrakel::UnitSystem::metric,
             "ru"},
            {"quarter imperial",
             ostrakel::TurnRule::quarter,
             {},
             0,
             ostrakel::UnitSystem::imperial,
             "en"},
            {"custom 40 % reserve", ostrakel::TurnRule::custom, 0.4, 20,
             ostrakel::UnitSystem::metric, "en"}};
        for (const auto& c : cases) {
            const ScopedUnits units(c.units);
            const ScopedLanguage language(c.language);
            // The callback changes the cave's rule, fraction and reserve as caveRun builds the
            // plan, so the result and run.input belong together. Changing run.input afterwards
            // would leave a result worked out by the old rule.
            const auto run = caveRun(c.units, Extra::none, 1000, [&c](ostrakel::VizuPlan& cave) {
                cave.turnRule = c.rule;
                cave.turnFraction = c.fraction;
                cave.turnReserveBar = c.reserveBar;
            });
            QVERIFY2(run.vizu && !run.vizu->error && run.vizu->turn, c.name);
            const auto turnLine = ostrakel::VizuTrackText::turnLine(run.input, *run.vizu);
            const auto named = ostrakel::VizuTrackText::turnCylinders(*run.vizu);
            QVERIFY2(turnLine && !named.empty(), c.name);
            const auto& back = run.input.cylinders[std::size_t(named.front().cylinderIndex)];
            // The engine's own turn by the rule; the slate shows it where the rule turns the dive
            // (a short line may turn it at its end first).
            const std::string figure =
                ostrakel::VizuFormat::turnPressure(named.front().ruleBar, back.startPressureBar) +
                " " + ostrakel::Units::label(ostrakel::UnitQuantity::pressure);
            // ruleBar is the turn the rule alone would give, turnBar the turn actually taken.
            // Where another limit turns the dive first, the two differ and the turn line need not
            // show the rule's figure, so it is only looked for when they are equal.
            if (std::abs(named.front().ruleBar - named.front().turnBar) < 1e-9) {
                QVERIFY2(QString::fromStdString(*turnLine).contains(QString::fromStdString(figure)),
                         qPrintable(QString::fromStdString(*turnLine + " / " + figure)));
            }
            // With the cave result passed in, the card can read the calculated turn. The same call
            // without it, further down, has only the plan to go by.
            const auto lines = GasView::openCircuitLines(run.input, &*run.vizu);
            QVERIFY2(lines, c.name);
            const auto card = QString::fromStdString(lines->second);
            // The card's figure is the calculation's turn, the one the turn line shows.
            const std::string turned =
                ostrakel::VizuFormat::turnPressure(named.front().turnBar, back.startPressureBar) +
                " " + ostrakel::Units::label(ostrakel::UnitQuantity::pressure);
            // The pressure has to stand at the very end of the card. A mere search would also
            // accept the figure elsewhere in the sentence, as part of the start pressure for
            // instance.
            QVERIFY2(card.endsWith(QString::fromStdString(turned)),
                     qPrintable(QString::fromUtf8(c.name) + ": " + card + " / " +
                                QString::fromStdString(turned)));
            QVERIFY2(QString::fromStdString(*turnLine).contains(QString::fromStdString(turned)),
                     qPrintable(QString::fromStdString(*turnLine + " / " + turned)));
            // The rule's name is asked for only when the rule is what set the turn. For a dive
            // turned by another limit the card names that limit, so the name of the rule would be
            // the wrong thing to expect.
            if (run.vizu->turn->limit == ostrakel::Vizu::TurnLimit::rule) {
                const auto rule =
                    QString::fromStdString(ostrakel::VizuFormat::ruleName(*run.input.vizu));
                QVERIFY2(card.contains(rule), qPrintable(card + " / " + rule));
            }
        }
        // Rock bottom turns this line before the thirds do: the card names that turn and its
        // pressure, not the thirds of the back gas alone.
        for (const auto system : {ostrakel::UnitSystem::metric, ostrakel::UnitSystem::imperial}) {
            for (const char* lang : {"en", "ru"}) {
                const ScopedUnits units(system);
                const ScopedLanguage language(lang);
                // The plain line and the one with a stage at its far end are both run, because the
                // cylinder that the turn is read on need not be the back gas. The fill is
                // therefore taken from the cylinder that turnCylinders names first.
                for (const auto extra : {Extra::none, Extra::farStage}) {
                    const auto run = caveRun(system, extra);
                    QVERIFY(run.vizu && !run.vizu->error && run.vizu->turn);
                    const auto turnLine = ostrakel::VizuTrackText::turnLine(run.input, *run.vizu);
                    const auto named = ostrakel::VizuTrackText::turnCylinders(*run.vizu);
                    QVERIFY(turnLine && !named.empty());
                    const auto& turnedCyl =
                        run.input.cylinders[std::size_t(named.front().cylinderIndex)];
                    const std::string turned = ostrakel::VizuFormat::turnPressure(
                        named.front().turnBar, turnedCyl.startPressureBar);
                    const auto lines = GasView::openCircuitLines(run.input, &*run.vizu);
                    QVERIFY(lines);
                    const auto card = QString::fromStdString(lines->second);
                    const auto unit =
                        " " + ostrakel::Units::label(ostrakel::UnitQuantity::pressure);
                    QVERIFY2(card.endsWith(QString::fromStdString(turned + unit)),
                             qPrintable(card + " / " + QString::fromStdString(*turnLine)));
                    QVERIFY2(QString::fromStdString(*turnLine).contains(
                                 QString::fromStdString(turned + unit)),
                             qPrintable(card + " / " + QString::fromStdString(*turnLine)));
                    if (run.vizu->turn->limit == ostrakel::Vizu::TurnLimit::rockBottom) {
                        QVERIFY2(card.contains(rockBottomName(), Qt::CaseInsensitive),
                                 qPrintable(card));
                    }
                    // Before the calculation the card can only read the rule over the back gas.
                    const auto before = GasView::openCircuitLines(run.input);
                    QVERIFY(before);
                    const auto rule =
                        QString::fromStdString(ostrakel::VizuFormat::ruleName(*run.input.vizu));
                    QVERIFY2(QString::fromStdString(before->second).contains(rule),
                             qPrintable(QString::fromStdString(before->second)));
                }
            }
        }
        // A plan without a cave still turns by thirds of its fill.
        const ScopedLanguage language("en");
        // The sample has no cave, and no result is passed. Only the opening words are compared and
        // they hold no figure, so the language is fixed for this check but the units are not.
        const auto plain = GasView::openCircuitLines(ostrakel::PlanInput::sampleTech());
        QVERIFY(plain);
        QVERIFY2(QString::fromStdString(plain->second).startsWith("Rule of thirds for "),
                 qPrintable(QString::fromStdString(plain->second)));
    }

    // Goes through the limits that can turn a cave dive, in both units and languages, and requires
    // two things of the card: every cylinder of the turn with its pressure, as the headline has
    // them, and the name of the limit that really set the turn.
    void theGasCardNamesTheTurnTheHeadlineNames() {
        // The card read "Turn rule “Thirds” for Air: turn at 163 bar", the first cylinder alone
        // and in the rule's words, beside a headline turned by the scooter at a nearer point.
        struct Case {
            const char* name;
            Extra extra;
            double lengthM;
        };
        const Case cases[] = {{"rock bottom", Extra::none, 1000},
                              {"stage at the far end", Extra::farStage, 1000},
                              {"jump", Extra::jump, 1000},
                              {"scooter", Extra::scooter, 1000},
                              {"scooter on a long line", Extra::scooter, 3000}};
        // Counts the runs in which an extended limit names the turn. The branch that checks it is
        // skipped when there is no such label, so without this count the test could pass without
        // ever having looked at one.
        std::size_t limited = 0;
        for (const auto& c : cases) {
            for (const auto system :
                 {ostrakel::UnitSystem::metric, ostrakel::UnitSystem::imperial}) {
                for (const char* lang : {"en", "ru"}) {
                    const ScopedUnits units(system);
                    const ScopedLanguage language(lang);
                    const QString name =
                        QString("%1 %2 %3")
                            .arg(c.name)
                            .arg(system == ostrakel::UnitSystem::metric ? "metric" : "imperial")
                            .arg(lang);
                    const auto run = caveRun(system, c.extra, c.lengthM);
                    QVERIFY2(run.vizu && !run.vizu->error && run.vizu->turn, qPrintable(name));
                    const auto turnLine = ostrakel::VizuTrackText::turnLine(run.input, *run.vizu);
                    const auto named = ostrakel::VizuTrackText::turnCylinders(*run.vizu);
                    QVERIFY2(turnLine && !named.empty(), qPrintable(name));
                    const auto lines = GasView::openCircuitLines(run.input, &*run.vizu);
                    QVERIFY2(lines, qPrintable(name));
                    const auto card = QString::fromStdString(lines->second);
                    const auto headline = QString::fromStdString(*turnLine);
                    // Every cylinder the headline turns on, with its pressure, in its words.
                    for (const auto& turned : named) {
                        const auto reading = QString::fromStdString(
                            ostrakel::VizuFormatter::cylinderLabel(run.input, *run.input.vizu,
                                                                   turned.cylinderIndex) +
                            " " +
                            ostrakel::VizuFormat::turnPressure(
                                turned.turnBar,
                                ostrakel::VizuFormatter::fill(run.input, turned.cylinderIndex)) +
                            " " + ostrakel::Units::label(ostrakel::UnitQuantity::pressure));
                        QVERIFY2(card.contains(reading),
                                 qPrintable(name + ": " + card + " / " + reading));
                        QVERIFY2(headline.contains(reading),
                                 qPrintable(name + ": " + headline + " / " + reading));
                    }
                    // The limit that sets the turn, named where the verdict names it.
                    const auto track = ostrakel::VizuTrack::of(*run.vizu);
                    QVERIFY2(track, qPrintable(name));
                    const auto rule =
                        QString::fromStdString(ostrakel::VizuFormat::ruleName(*run.input.vizu));
                    // The order of the branches matters. An extended label, where there is one,
                    // decides what the card says; only without it is the turn's own limit asked,
                    // rock bottom first, and the rule is what remains.
                    if (const auto label =
                            ostrakel::VizuVerdict::extendedTurnLabel(*track, *run.vizu)) {
                        ++limited;
                        // The distance of the limit is looked for next to its name, as the verdict
                        // works it out and in the units shown. The name alone would not tell a
                        // card that gives the right limit at the wrong place.
                        const auto at = QString::fromStdString(ostrakel::VizuFormat::metres(
                            ostrakel::VizuVerdict::turnLimitM(*track, *run.vizu)));
                        QVERIFY2(card.contains(QString::fromStdString(*label)) && card.contains(at),
                                 qPrintable(name + ": " + card));
                        // The rule's name has to be absent as well. A card that named both the
                        // limit and the rule would leave the diver with two reasons for one turn.
                        QVERIFY2(!card.contains(rule), qPrintable(name + ": " + card));
                    } else if (run.vizu->turn->limit == ostrakel::Vizu::TurnLimit::rockBottom) {
                        QVERIFY2(card.contains(rockBottomName(), Qt::CaseInsensitive),
                                 qPrintable(name + ": " + card));
                    } else {
                        QVERIFY2(card.contains(rule), qPrintable(name + ": " + card));
                    }
                }
            }
        }
        // At least one of the runs above must have been turned by an extended limit; with the
        // counter at zero, the checks of its name and distance were never reached.
        QVERIFY(limited > 0);
    }

    // Sets the slate format on a calculated plan, lets the view lay out its pages, and collects
    // the type sizes of the drawn items in a set. One size left in the set means that text and
    // tables share it.
    void slateTablesAreSetInTheBodyType() {
        struct Case {
            const char* name;
            ostrakel::UnitSystem units;
            const char* language;
            ostrakel::VizuSlateFormat format;
        };
        const Case cases[] = {
            {"metric en a5", ostrakel::UnitSystem::metric, "en", ostrakel::VizuSlateFormat::a5},
            {"metric ru two columns", ostrakel::UnitSystem::metric, "ru",
             ostrakel::VizuSlateFormat::twoColumn},
            {"imperial en big", ostrakel::UnitSystem::imperial, "en",
             ostrakel::VizuSlateFormat::bigFont},
            {"imperial ru a5", ostrakel::UnitSystem::imperial, "ru", ostrakel::VizuSlateFormat::a5},
            {"imperial ru big", ostrakel::UnitSystem::imperial, "ru",
             ostrakel::VizuSlateFormat::bigFont},
            {"metric ru big", ostrakel::UnitSystem::metric, "ru",
             ostrakel::VizuSlateFormat::bigFont}};
        for (const auto& c : cases) {
            const ScopedUnits units(c.units);
            const ScopedLanguage language(c.language);
            const auto run = caveRun(c.units);
            QVERIFY2(run.vizu && !run.vizu->error, c.name);
            // The format is set on the plan after the calculation and the result is used as it is,
            // since the format concerns only how the pages are laid out.
            const auto plan = ostrakel::VizuMaxEdit::setSlate(run.input, c.format, std::nullopt);
            VizuSlatePagesView view(plan, *run.vizu, false, {});
            // Every line of every page, the point and stage tables too, in one type; only the
            // footer and the failed-check stamp have their own.
            std::set<double> sizes;
            // The set keeps distinct sizes over the pages of one case, so a different size on a
            // later page is noticed too. Sizes are compared exactly, and pages without any text
            // leave the set empty, which fails the check for one size just as two sizes do.
            for (const auto& page : view.pages()) {
                for (const auto& item : page.items) {
                    if (!item.text.empty() && item.text != page.title &&
                        item.style != ostrakel::VizuDraw::Style::danger) {
                        sizes.insert(item.size);
                    }
                }
            }
            QVERIFY2(sizes.size() == 1, c.name);
        }
    }

    // Exports into an empty folder and compares the folder's whole listing with the names
    // expected, so a missing file, an extra one and a wrongly numbered one all fail.
    void pngIsSavedUnderTheNameChosen() {
        const ScopedLanguage language("en");
        const ScopedUnits units(ostrakel::UnitSystem::metric);
        const auto run = caveRun(ostrakel::UnitSystem::metric);
        QVERIFY(run.vizu);
        VizuSlatePagesView view(run.input, *run.vizu, true, {});
        // The folder is removed with this object at the end of the test, so it must live until the
        // listing has been read.
        QTemporaryDir dir;
        QVERIFY(view.exportPngAs(dir.filePath("dive.png").toStdString()));
        const auto pages = view.pages().size();
        QStringList expected;
        // A single page keeps the chosen name as it is. With more pages a number counted from 1
        // goes between the name and its ending: three pages saved as "dive.png" become
        // "dive-1.png", "dive-2.png" and "dive-3.png".
        if (pages == 1) {
            expected << "dive.png";
        } else {
            for (std::size_t n = 1; n <= pages; ++n) {
                expected << QString("dive-%1.png").arg(n);
            }
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), expected);
        // The message names what was written.
        for (const auto& name : expected) {
            QVERIFY2(view.message().contains(name), qPrintable(view.message()));
        }
    }
    // Splits the guided result's warnings as the screen does and checks that each warning of the
    // plan and its bailout is either listed word for word or replaced by a shortage line at the
    // top. The lines are also searched for pressures below zero.
    void theGuidedResultListsEveryWarningItsSlateLists() {
        // Matches a hyphen or a true minus sign directly followed by a digit. A range written with
        // a hyphen, such as "10-12", would match too, so the lines checked must not write ranges
        // that way.
        const QRegularExpression negative(QStringLiteral("[-\u2212]\\d"));
        for (const auto& [plan, tree] : walkedTechPlans()) {
            for (const auto units :
                 {ostrakel::UnitSystem::metric, ostrakel::UnitSystem::imperial}) {
                for (const char* language : {"en", "ru"}) {
                    const ScopedUnits scopedUnits(units);
                    const ScopedLanguage scopedLanguage(language);
                    const auto run = guidedRun(tree, units);
                    const QString name =
                        QStringLiteral("%1 · %2 · %3").arg(plan, language).arg(int(units));
                    QVERIFY2(!run.result.error, qPrintable(name));
                    const auto split = PlanSummaryText::shortageSplit(
                        run.summary, &run, ostrakel::PlanCodes::cylinderNames(tree, run.input));
                    // The bailout runs short on both cylinders: said at the top, as an
                    // open-circuit shortage is.
                    if (run.bailout) {
                        QVERIFY2(split.need.size() >= 2, qPrintable(name));
                    }
                    // A copy, because the bailout's warnings are appended to it; the run itself
                    // has to stay as it was. The list then holds the plan's warnings first and the
                    // bailout's after them.
                    std::vector<ostrakel::PlanWarning> slate = run.result.warnings;
                    if (run.bailout) {
                        slate.insert(slate.end(), run.bailout->warnings.begin(),
                                     run.bailout->warnings.end());
                    }
                    QVERIFY(!slate.empty());
                    for (const auto& warning : slate) {
                        const bool listed = std::find(split.rest.begin(), split.rest.end(),
                                                      warning.text) != split.rest.end();
                        // A cylinder's own shortage gives way to the line at the top naming
                        // the cylinders it takes.
                        const bool replaced =
                            warning.severity == ostrakel::WarningSeverity::danger &&
                            std::any_of(
                                split.need.begin(), split.need.end(), [&](const std::string& need) {
                                    // The gas is the part of the warning before its first colon,
                                    // and a line at the top replaces the warning if it contains
                                    // that name. In a warning without a colon the whole text is
                                    // taken, which then has to stand in the top line in full.
                                    const auto gas = warning.text.substr(0, warning.text.find(':'));
                                    return need.find(gas) != std::string::npos;
                                });
                        QVERIFY2(listed || replaced,
                                 qPrintable(name + QStringLiteral(": ") + q(warning.text)));
                    }
                    // The three groups together are what the split hands to the screen, so the
                    // search for negative figures covers the shortage lines, the tight ones and
                    // the rest alike.
                    for (const auto* lines : {&split.need, &split.tight, &split.rest}) {
                        for (const auto& line : *lines) {
                            QVERIFY2(!q(line).contains(negative),
                                     qPrintable(name + QStringLiteral(": ") + q(line)));
                        }
                    }
                }
            }
        }
        // A stored shortage code reads as a shortage, never as a pressure below zero.
        const ScopedLanguage english("en");
        // The codes carry the shortfall as a negative whole number of bar after the id. Its sign
        // has to turn into words: -236 must read "short by 236", for the plan's own reserve and
        // for the bailout's, even with no cylinder names given.
        for (const char* code : {"Reserve(x,-236)", "BailoutReserve(x,-236)"}) {
            const auto text = ostrakel::PlanCodes::warning(code, {}, false);
            QVERIFY2(q(text).contains(QStringLiteral("short by 236")), text.c_str());
        }
    }
};

TREVANOR_QT_MAIN(OutputsAgreeTest)
} // namespace trevanor::tests::outputs_agree_test
#include "outputs_agree_test.moc"
