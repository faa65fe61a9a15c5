// The result screen over a real guided model: its sections by name, quick edits at the bounds
// and in imperial units, the stale guard with its questions, saving, logging the dive once,
// the today card of the dive log, and the slate sheet at its smallest.
#include "summary_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/resize_settle.hpp"

#include "trevanor/guided/guided_run.hpp"
#include "trevanor/guided/plan_slate_sheet.hpp"
#include "trevanor/guided/plan_summary_text.hpp"
#include "trevanor/guided/plan_summary_view.hpp"
#include "trevanor/guided/today_plan_card.hpp"
#include "trevanor/planner/slate_cards.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/deco/plan_slate.hpp"
#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/docs/slate_blocks.hpp"
#include "ostrakel/guided/node_value.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/ow_ui_text.hpp"
#include "ostrakel/text/units.hpp"

#include <QApplication>
#include <QGraphicsEffect>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

namespace trevanor::tests::plan_summary_view_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ProvMode;

namespace {

// Finds the first descendant of the given type and name that is not hidden relative to root, or
// null if there is none. Several widgets can share a name, so hidden ones are passed over. The
// root itself is not a candidate, because findChildren looks below it.
template <class W> W* visibleNamed(QWidget& root, const char* name) {
    for (auto* w : root.findChildren<W*>(name)) {
        // isVisibleTo asks whether the widget would show once root is shown, so the answer does
        // not depend on root being on screen. It also holds for a widget scrolled out of sight.
        if (w->isVisibleTo(&root)) {
            return w;
        }
    }
    return nullptr;
}

// Polls the application's top-level windows until a visible one bears this name, then gives it
// back as a message box. The callers press a button first and look for the box afterwards, which
// works only while the box opens without blocking the click that raised it.
QMessageBox* question(const char* name) {
    QMessageBox* found = nullptr;
    waitFor([&] {
        for (auto* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String(name) && w->isVisible()) {
                found = qobject_cast<QMessageBox*>(w);
            }
        }
        // A visible window of that name that is no QMessageBox leaves found null, so the wait goes
        // on.
        return found != nullptr;
    });
    // Null when the wait ran out. Callers check the pointer before they look for a button in it.
    return found;
}

/// Every text shown, with its widget's name and whether a button takes a click, sorted: what a
/// diver reads, whatever order the widgets were made in.
QStringList shownTexts(QWidget& root) {
    // Each entry is the widget name, a bar and the text; a button adds "|on" or "|off". A greyed
    // Save therefore differs from an active one even when both have the same caption.
    QStringList texts;
    for (auto* label : root.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&root)) {
            texts.append(label->objectName() + QLatin1Char('|') + label->text());
        }
    }
    for (auto* button : root.findChildren<QPushButton*>()) {
        if (button->isVisibleTo(&root)) {
            texts.append(button->objectName() + QLatin1Char('|') + button->text() +
                         (button->isEnabled() ? QStringLiteral("|on") : QStringLiteral("|off")));
        }
    }
    // Sorting keeps duplicates, so two screens compare equal only if they also show each text the
    // same number of times.
    texts.sort();
    return texts;
}

// Clicks a button the way a user would: it has to be shown and enabled, otherwise the test fails
// under the button's name. QVERIFY2 returns from this helper alone, so a failed press is recorded
// but the calling test runs on to its next line.
void press(QWidget& root, const char* name) {
    auto* b = visibleNamed<QPushButton>(root, name);
    QVERIFY2(b && b->isEnabled(), name);
    QTest::mouseClick(b, Qt::LeftButton);
}

/// Whether `card` lies whole inside what the sheet's page scrolls over.
bool cardInsideArea(QWidget& sheet, QWidget& card) {
    // Only a direct child counts as the page's scroll area. The tables inside the card sit in
    // scroll areas of their own, and a recursive search could return one of those.
    auto* area = sheet.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    if (!area || !area->widget()) {
        return false;
    }
    // The card's corner is expressed in the coordinates of the scrolled content, not of the
    // viewport, so the result does not change with the scroll position. A card that exactly fills
    // the content still counts as inside.
    const QRect inContent(card.mapTo(area->widget(), QPoint(0, 0)), card.size());
    return area->widget()->rect().contains(inContent);
}

} // namespace

// Each private slot is run by Qt Test as a test of its own and builds its own Folders and Session,
// so plans, log and saved list start anew. Language and units are set through static calls outside
// the session, which is why tests that change them set them explicitly and put them back. The
// usual path is computed(), then a view on the same store, then clicks checked against both the
// widgets and the model.
class PlanSummaryViewTest : public QObject {
    Q_OBJECT

private slots:
    void showsNothingWithoutASummaryAndEverySectionWithOne() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        // Nothing has been computed in this session yet, so the view has no summary to draw and
        // must leave the whole section out.
        PlanSummaryView empty(*session.store, ProvMode::ocTech);
        empty.show();
        QVERIFY(visibleNamed<QWidget>(empty, "plan.summary") == nullptr);
        // 12 m for 30 min stays within the no-stop limit, which is what makes the plan.noDeco
        // check below meaningful.
        QVERIFY(computed(*session.store, ProvMode::rec, 12, 30));
        PlanSummaryView view(*session.store, ProvMode::rec);
        view.resize(700, 1200);
        view.show();
        // The stops table is waited for first; the checks after it look once and do not wait.
        QVERIFY(waitFor([&] { return visibleNamed<QWidget>(view, "plan.stops") != nullptr; }));
        QVERIFY(visibleNamed<QWidget>(view, "plan.summary"));
        // This count takes hidden tiles in as well, since findChildren does not filter by
        // visibility.
        QCOMPARE(view.findChildren<QWidget*>("plan.tile").size(), 4);
        QVERIFY(visibleNamed<QWidget>(view, "plan.noDeco"));
        QVERIFY(visibleNamed<QWidget>(view, "plan.profile"));
        QVERIFY(visibleNamed<QWidget>(view, "plan.staleNumbers") == nullptr);
        // Only the first three characters are compared, so the test holds whatever pair of numbers
        // follows them.
        QCOMPARE(visibleNamed<QPushButton>(view, "plan.planGf")->text().left(3), QString("GF "));
        // The caption is the minus sign U+2212, not the ASCII hyphen; a comparison with "-" would
        // fail.
        QCOMPARE(visibleNamed<QPushButton>(view, "plan.quick.depthMinus")->text(),
                 QString(QChar(0x2212)));
        QCOMPARE(visibleNamed<QLabel>(view, "plan.quick.time")->text(), QString("30 min"));
        // The typed time says what it is and which bottom time the name and print give, as
        // the time step does: the step and the name read 31 min beside the 30 typed here.
        QVERIFY2(visibleNamed<QLabel>(view, "plan.quick.timeMeaning")
                     ->text()
                     .startsWith("Time at depth after the descent. Bottom time with the descent: "
                                 "31 min"),
                 qPrintable(visibleNamed<QLabel>(view, "plan.quick.timeMeaning")->text()));
    }

    void aWarningComputedInEnglishReadsInRussianAfterARestart() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        // Deep and long on the interview's gases: the planner has warnings to give.
        QVERIFY(computed(*session.store, ProvMode::ocTech, 90, 40));
        // Builds a new view on each call and destroys it on return, so no label drawn in the first
        // language can be read in the second round. It reads whatever session.store points to at
        // that moment, which matters because the session is started again between the two calls.
        const auto warningsOf = [&] {
            PlanSummaryView view(*session.store, ProvMode::ocTech);
            view.resize(700, 1400);
            view.show();
            // The result of the wait is not checked here. A summary that never came would give an
            // empty list, which the emptiness check catches in English and the line count catches
            // in Russian.
            waitFor([&] { return visibleNamed<QWidget>(view, "plan.summary") != nullptr; });
            QStringList out;
            // A CNS past its limit stands in a banner of its own above the lines.
            for (const char* name : {"plan.danger", "plan.warning"}) {
                for (auto* label : view.findChildren<QLabel*>(name)) {
                    out << label->text();
                }
            }
            return out;
        };
        const QStringList english = warningsOf();
        // Without warnings in the first round the comparison after the restart would have nothing
        // to compare.
        QVERIFY2(!english.isEmpty(), "the deep plan warns");
        QVERIFY(session.settled());

        // The language changes before the restart, so the second session has to word the warnings
        // in Russian although the plan was computed under English.
        ostrakel::I18n::setLanguage("ru");
        session.start();
        const QStringList russian = warningsOf();
        // Both lists go into one string so that a failure message shows the two rounds side by
        // side.
        const QString both = english.join(" | ") + " // " + russian.join(" | ");
        // The planner's own warnings of this plan: each was shown in English, each now reads
        // in Russian.
        const char* const planner[] = {"CNS oxygen toxicity", "Oxygen dose",
                                       "is hypoxic at the shallow end", "Switch from"};
        for (const char* part : planner) {
            const QString words = QString::fromUtf8(part);
            const auto has = [&words](const QStringList& lines) {
                return std::any_of(lines.begin(), lines.end(),
                                   [&words](const QString& line) { return line.contains(words); });
            };
            // The fragment has to be present in English first. Its absence in Russian would prove
            // nothing if the plan had never given that warning.
            QVERIFY2(has(english), part);
            QVERIFY2(!has(russian), qPrintable(both));
        }
        const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
        // A warning that vanished would also pass the "no English words" check above. Counting
        // lines with a Cyrillic letter closes that gap: there are four fragments, so at least four
        // such lines must be there.
        const auto inRussian = std::count_if(
            russian.begin(), russian.end(), [&](const QString& l) { return l.contains(cyrillic); });
        QVERIFY2(inRussian >= qsizetype(std::size(planner)), qPrintable(both));
        ostrakel::I18n::setLanguage("en");
    }

    // 25 min typed at 60 m: the level's row holds 25:40, to the run's next whole minute. The
    // result says so beside the table, with the slate's words and figure.
    void aLevelHeldPastTheTypedTimeSaysSoBesideTheTable() {
        LocaleGuard locale;
        // Both unit systems are tried because the stops and the level's times depend on the depth
        // grid in use, while the typed answers, 60 m and 25 min, are the same in both rounds.
        for (const auto units : {ostrakel::UnitSystem::metric, ostrakel::UnitSystem::imperial}) {
            ostrakel::I18n::setLanguage("en");
            ostrakel::Units::set(units);
            Folders folders;
            Session session(folders);
            QVERIFY(computed(*session.store, ProvMode::ocTech, 60, 25));
            PlanSummaryView view(*session.store, ProvMode::ocTech);
            view.resize(700, 1400);
            view.show();
            QVERIFY(waitFor([&] { return visibleNamed<QWidget>(view, "plan.stops") != nullptr; }));
            // The model's cached run is the source for the expected figure, so the note is held to
            // the very plan on the screen and not to a number written into the test.
            const auto run = session.store->guided().duzedurid().cachedRun(ProvMode::ocTech);
            QVERIFY(run);
            const auto table = PlanSummaryText::stopsTable(run->result, &run->input);
            // Row 1 is read next, so the table must have at least two rows.
            QVERIFY(table.rows.size() >= 2);
            const std::string hold = table.rows[1].time;
            // If the level were held for exactly 25:00 there would be nothing to tell the diver,
            // and the rest of the test would not exercise the note.
            QVERIFY2(hold != "25:00", hold.c_str());
            const std::string said = ostrakel::OwUiText::text("owBottomLonger", hold);
            auto* note = visibleNamed<QLabel>(view, "plan.stopsLevelHeld");
            QVERIFY(note);
            QVERIFY2(note->text().contains(QString::fromStdString(said)), qPrintable(note->text()));
            // The spaces around the number make it match the typed 25 as a word of its own; the
            // "25" inside "25:40" does not satisfy it.
            QVERIFY2(note->text().contains(QStringLiteral(" 25 ")), qPrintable(note->text()));
            // The slate is written from the same run and must contain the same sentence, so a
            // change of wording or rounding on one side alone fails here.
            const auto slate = ostrakel::PlanFormatter::slate(run->input, run->input.name,
                                                              run->result, nullptr, {});
            QVERIFY2(slate.find(said) != std::string::npos, slate.c_str());
        }
        // The loop ends in imperial units, so metric is set again.
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void theRunTimeTileReadsThePlanItsTableShowsAfterARestartInOtherUnits() {
        // Planned in feet, started again in metres: the stops move to the metre grid, and the
        // tile read the run time kept from the session in feet beside the new table's.
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        const auto feet = computed(*session.store, ProvMode::ocTech, 60, 30);
        QVERIFY(feet);
        // The session has to settle before it is started again; the test depends on the summary of
        // the plan in feet being there after the restart.
        QVERIFY(session.settled());
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        session.start();
        // Metric is set once before the start and once after it, so the view below is drawn in
        // metres whatever units the start itself leaves behind.
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        auto& model = session.store->guided().duzedurid();
        // Starting point of the test: the tree still carries the summary computed in feet. The
        // view drawn next has to get past it.
        QCOMPARE(model.tree(ProvMode::ocTech).summary, std::optional(feet->summary));
        PlanSummaryView view(*session.store, ProvMode::ocTech);
        view.resize(700, 1400);
        view.show();
        QVERIFY(waitFor([&] { return visibleNamed<QWidget>(view, "plan.stops") != nullptr; }));
        const auto run = model.cachedRun(ProvMode::ocTech);
        QVERIFY(run);
        const auto metres = PlanSummaryText::tiles(run->summary, ProvMode::ocTech);
        // Guards the test itself. If both grids gave the same run time, the tile would look right
        // even while showing the old figure.
        QVERIFY2(metres[0].value !=
                     PlanSummaryText::tiles(feet->summary, ProvMode::ocTech)[0].value,
                 "the plan's run time differs between the two grids");
        // The tile names the run time of the run the table is drawn from.
        QVERIFY(waitFor([&] {
            // The tiles are looked up again on each poll, because the row may be drawn before the
            // new run is there and replaced afterwards. The first value label is the run time, the
            // same index 0 used for the expected text.
            auto* tiles = visibleNamed<QWidget>(view, "plan.tiles");
            const auto values =
                tiles ? tiles->findChildren<QLabel*>("plan.tile.value") : QList<QLabel*>{};
            return !values.isEmpty() &&
                   values.front()->text() == QString::fromStdString(metres[0].value);
        }));
        // The model's kept summary has been replaced as well, so other readers of the tree get the
        // figure the tile shows.
        QCOMPARE(model.tree(ProvMode::ocTech).summary, std::optional(run->summary));
        QVERIFY(session.settled());
    }

    void quickEditsStepTheAnswersAndTurnThePlanStale() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        QVERIFY(computed(*session.store, ProvMode::rec, 18, 40));
        auto& model = session.store->guided().duzedurid();
        PlanSummaryView view(*session.store, ProvMode::rec);
        view.show();
        press(view, "plan.quick.depthPlus");
        // One press adds 3 m in metric units: 18 becomes 21.
        QCOMPARE(model.tree(ProvMode::rec).answers.depth, 21.0);
        QVERIFY(model.tree(ProvMode::rec).stale.has_value());
        QVERIFY(visibleNamed<QWidget>(view, "plan.staleNumbers"));
        // The dimming is a graphics effect on the plan.result container, so its presence is how
        // the tests tell faded numbers from current ones.
        QVERIFY(visibleNamed<QWidget>(view, "plan.result")->graphicsEffect());
        // Advice belongs to the computed plan, so the button that applies it must be gone as soon
        // as the answers differ from that plan.
        QVERIFY(visibleNamed<QWidget>(view, "plan.adviceApply") == nullptr);
        // The numbers shown stay the previous plan's.
        QCOMPARE(model.shownTree(ProvMode::rec).answers.depth, 18.0);
        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        press(view, "plan.quick.depthPlus");
        // In imperial units the step is 10 ft, or 3.048 m, added to the stored metres without
        // snapping to a round number of feet: 21 + 3.048 = 24.048. The tolerance only allows for
        // floating-point error.
        QVERIFY(std::abs(model.tree(ProvMode::rec).answers.depth - 24.048) < 1e-9);
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void theQuickEditsButtonsStayAsTheirFiguresGainADigit() {
        // "6 min" to "11 min" moved the time's "−" by a character's width.
        LocaleGuard locale;
        // One edit that makes a figure longer: press is the button clicked, still the one whose
        // position must not change. For the time the minus is watched while the plus is clicked;
        // for the depth the plus is watched under its own click.
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
            double depthM;
            double minutes;
            const char* press;
            const char* still;
        };
        // Each start value is one step short of another digit: 6 to 11 min, 96 to 101 min, 9 to 12
        // m, and 27.432 m, which is 90 ft, to 100 ft. A changed step size would need new start
        // values here.
        const Case cases[] = {
            {"en", ostrakel::UnitSystem::metric, 18, 6, "plan.quick.timePlus",
             "plan.quick.timeMinus"},
            {"ru", ostrakel::UnitSystem::metric, 18, 96, "plan.quick.timePlus",
             "plan.quick.timeMinus"},
            {"en", ostrakel::UnitSystem::metric, 9, 20, "plan.quick.depthPlus",
             "plan.quick.depthPlus"},
            {"en", ostrakel::UnitSystem::imperial, 27.432, 20, "plan.quick.depthPlus",
             "plan.quick.depthPlus"},
        };
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::Units::set(c.units);
            Folders folders;
            Session session(folders);
            QVERIFY(computed(*session.store, ProvMode::rec, c.depthM, c.minutes));
            PlanSummaryView view(*session.store, ProvMode::rec);
            view.resize(700, 1400);
            view.show();
            // Positions are read in global coordinates, so the window must be on screen before the
            // first one is taken.
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            QVERIFY(waitFor([&] { return visibleNamed<QPushButton>(view, c.still) != nullptr; }));
            // Pending layout passes have to finish before the position is measured; otherwise a
            // late pass would look like movement caused by the click.
            settleLayouts();
            // The figure to watch follows from the button's name: the "plan.quick.time" prefix
            // covers both time buttons, and anything else in the table is a depth button.
            const char* figure = std::string_view(c.press).starts_with("plan.quick.time")
                                     ? "plan.quick.time"
                                     : "plan.quick.depth";
            const QString was = visibleNamed<QLabel>(view, figure)->text();
            // Sideways only: the page's own scrolling holds the rows in place up and down.
            const int before = visibleNamed<QPushButton>(view, c.still)->mapToGlobal(QPoint()).x();
            QTest::mouseClick(visibleNamed<QPushButton>(view, c.press), Qt::LeftButton);
            // Waiting for more characters, not just for another text, proves that the figure did
            // gain a digit, as "6 min" with five characters turns into "11 min" with six.
            QVERIFY(waitFor([&] {
                auto* now = visibleNamed<QLabel>(view, figure);
                return now && now->text().size() > was.size();
            }));
            settleLayouts();
            const int after = visibleNamed<QPushButton>(view, c.still)->mapToGlobal(QPoint()).x();
            // The positions must be equal to the pixel. The message gives the button, the old
            // figure and both positions.
            QVERIFY2(after == before, qPrintable(QStringLiteral("%1 from %2: x %3 to %4")
                                                     .arg(QLatin1String(c.still), was)
                                                     .arg(before)
                                                     .arg(after)));
        }
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        ostrakel::I18n::setLanguage("en");
    }

    void answersTypedIntoAPlanOutOfDateRedrawOnlyTheirTexts() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        QVERIFY(computed(*session.store, ProvMode::ocTech, 30, 25));
        auto& model = session.store->guided().duzedurid();
        PlanSummaryView view(*session.store, ProvMode::ocTech);
        view.show();
        // Edits go straight to the model, as from another form, and not through the quick buttons.
        // Events are processed after each one so that an update the view has queued is done before
        // the next line looks at it.
        const auto edit = [&](ostrakel::ProvNode node, auto change) {
            model.edit(ProvMode::ocTech, node, change);
            QCoreApplication::processEvents();
        };
        // The first edit takes the plan out of date, and the result widget is fetched only after
        // that. From there on the pointer stands for the faded numbers that later edits must leave
        // alone.
        edit(ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
            a.depth = 33;
            return a;
        });
        auto* result = visibleNamed<QWidget>(view, "plan.result");
        QVERIFY(result && result->graphicsEffect());
        // Depth and time change in one edit. The checks below expect 36 m and 31 min, so the texts
        // must follow a second edit of a plan that is already out of date.
        edit(ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
            a.depth = 36;
            a.time = 31;
            return a;
        });
        edit(ostrakel::ProvNode::gf, [](ostrakel::TreeAnswers a) {
            a.gfLow = 45;
            a.gfHigh = 75;
            return a;
        });
        edit(ostrakel::ProvNode::opts, [](ostrakel::TreeAnswers a) {
            a.ppO2Bottom = 1.2;
            return a;
        });
        // The previous plan's numbers stay drawn; the answers' own texts follow.
        QCOMPARE(visibleNamed<QWidget>(view, "plan.result"), result);
        QCOMPARE(visibleNamed<QLabel>(view, "plan.quick.depth")->text(), QString("36 m"));
        QCOMPARE(visibleNamed<QLabel>(view, "plan.quick.time")->text(), QString("31 min"));
        QCOMPARE(visibleNamed<QPushButton>(view, "plan.planGf")->text(), QString("GF 45/75"));
        QVERIFY(visibleNamed<QLabel>(view, "plan.planPpO2")->text().contains("1.2"));
        // Undoing brings back the current plan: its numbers stay drawn, without the dimming.
        model.undoEdit(ProvMode::ocTech);
        QCoreApplication::processEvents();
        auto* fresh = visibleNamed<QWidget>(view, "plan.result");
        // The container survives the way back as well; only its effect is taken off.
        QCOMPARE(fresh, result);
        QVERIFY(!fresh->graphicsEffect());
        QCOMPARE(visibleNamed<QLabel>(view, "plan.quick.depth")->text(), QString("30 m"));
    }

    void aPlanOutOfDateNamesTheAnswersItsVerdictWasComputedFor() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        QVERIFY(computed(*session.store, ProvMode::rec, 18, 40));
        auto& model = session.store->guided().duzedurid();
        PlanSummaryView view(*session.store, ProvMode::rec);
        view.show();
        // 40 min at 18 m is past the no-stop limit, so the verdict label is there from the start.
        QVERIFY(waitFor([&] { return visibleNamed<QLabel>(view, "plan.ndlOver") != nullptr; }));
        QVERIFY2(visibleNamed<QLabel>(view, "plan.ndlOver")->text().contains("(40 min)"),
                 qPrintable(visibleNamed<QLabel>(view, "plan.ndlOver")->text()));
        // Past the limit the tile says so in words; no time below zero is shown.
        for (const auto* value : view.findChildren<QLabel*>("plan.tile.value")) {
            // Both the ASCII hyphen and U+2212 are looked for at the start of the text, since the
            // view writes its minus signs with the latter.
            QVERIFY2(!value->text().contains(QRegularExpression(QStringLiteral("^[-\u2212]"))),
                     qPrintable(value->text()));
        }
        // The values are taken in the order findChildren returns them; index 1 is the tile with
        // the remaining no-stop time.
        QVERIFY(view.findChildren<QLabel*>("plan.tile.value")[1]->text() == "used up");
        // One press takes 5 min off: the quick edit reads 35 min while the verdict below still has
        // to say 40.
        press(view, "plan.quick.timeMinus");
        QCoreApplication::processEvents();
        QVERIFY(model.tree(ProvMode::rec).stale.has_value());
        QCOMPARE(visibleNamed<QLabel>(view, "plan.quick.time")->text(), QString("35 min"));
        // The verdict stays the computed plan's, with the time it was computed for.
        auto* verdict = visibleNamed<QLabel>(view, "plan.ndlOver");
        QVERIFY(verdict);
        // Checking for "(40 min)" alone would let a text through that names both times, so the
        // edited figure is excluded too.
        QVERIFY2(verdict->text().contains("(40 min)") && !verdict->text().contains("35"),
                 qPrintable(verdict->text()));
    }

    void aDiveOverItsNoStopLimitNamesTheLimitAndOffersIt() {
        // "NDL used up" and a warning without a figure: the limit stood only among all the
        // parameters, and nothing offered it.
        LocaleGuard locale;
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
            double depthM;
        };
        // The imperial depth is written as 60 × 0.3048, which is 18.288 m, so that it reads as a
        // round 60 ft when the text is compared.
        const Case cases[] = {{"en", ostrakel::UnitSystem::metric, 18},
                              {"ru", ostrakel::UnitSystem::metric, 18},
                              {"en", ostrakel::UnitSystem::imperial, 60 * 0.3048}};
        for (const auto& c : cases) {
            const QString name = QStringLiteral("%1 %2").arg(
                c.language, c.units == ostrakel::UnitSystem::metric ? "metric" : "imperial");
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::Units::set(c.units);
            Folders folders;
            Session session(folders);
            const auto run = computed(*session.store, ProvMode::rec, c.depthM, 45);
            // A negative ndl is how the summary says the limit was exceeded. It is optional, so
            // its presence is checked before the value is read.
            QVERIFY2(run && run->summary.ndl && *run->summary.ndl < 0, qPrintable(name));
            QVERIFY2(run->summary.noStopLimit, qPrintable(name));
            const std::int64_t limit = *run->summary.noStopLimit;
            // The limit has to be something a diver could type, at least one minute, and below the
            // planned 45, or offering it would not shorten the dive.
            QVERIFY2(limit >= 1 && limit < 45, qPrintable(name));
            auto& model = session.store->guided().duzedurid();
            PlanSummaryView view(*session.store, ProvMode::rec);
            view.resize(700, 1400);
            view.show();
            QVERIFY2(waitFor([&] { return visibleNamed<QPushButton>(view, "plan.useNdl"); }),
                     qPrintable(name));
            // The sentence must name three things: the limit, the planned 45 min and the depth.
            // The expected pieces come from the formatters, so the check holds in each language
            // and unit system of the table.
            const QString over = visibleNamed<QLabel>(view, "plan.ndlOver")->text();
            QVERIFY2(over.contains(
                         QString::fromStdString(PlanSummaryText::minutesText(double(limit)))) &&
                         over.contains(QString::fromStdString(PlanSummaryText::minutesText(45))),
                     qPrintable(name + ": " + over));
            QVERIFY2(over.contains(QString::fromStdString(ostrakel::NodeValue::depth(c.depthM))),
                     qPrintable(name + ": " + over));
            auto* use = visibleNamed<QPushButton>(view, "plan.useNdl");
            // The caption is built from the same limit as the banner, so the button cannot offer
            // another time than the text beside it.
            QCOMPARE(use->text(), QString::fromStdString(ostrakel::I18n::text(882, limit)));
            QTest::mouseClick(use, Qt::LeftButton);
            // The click writes the limit into the time answer but is not expected to compute
            // anything; the recalculation is asked for separately below.
            QVERIFY2(
                waitFor([&] { return model.tree(ProvMode::rec).answers.time == double(limit); }),
                qPrintable(name));
            model.recalc(ProvMode::rec);
            // At its own limit the dive needs no stop: the limit is the time the diver types.
            QVERIFY2(waitFor([&] {
                         // The conditions are polled together because the new run and the redrawn
                         // view need not arrive at once. A single level in the input, a known ndl
                         // and the absence of banner and button together describe a dive back
                         // within its limit.
                         const auto now = model.cachedRun(ProvMode::rec);
                         return now && now->input.levels.size() == 1 && now->summary.ndl &&
                                !visibleNamed<QLabel>(view, "plan.ndlOver") &&
                                !visibleNamed<QPushButton>(view, "plan.useNdl");
                     }),
                     qPrintable(name));
            // Zero is accepted: a dive planned for exactly its limit has no time left but has not
            // gone past it.
            QVERIFY2(*model.cachedRun(ProvMode::rec)->summary.ndl >= 0, qPrintable(name));
        }
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        ostrakel::I18n::setLanguage("en");
    }

    void theWaterAndAltitudeLineSaysDefaultsOnlyOfWhatWasNotChosen() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        QVERIFY(computed(*session.store, ProvMode::rec, 12, 30));
        auto& model = session.store->guided().duzedurid();
        PlanSummaryView view(*session.store, ProvMode::rec);
        view.show();
        // Gives the button's text after pending updates, or an empty string when the button is not
        // shown. That lets a table row with an empty text stand for "no line at all".
        const auto line = [&]() -> QString {
            QCoreApplication::processEvents();
            auto* b = visibleNamed<QPushButton>(view, "plan.envDefault");
            return b ? b->text() : QString();
        };
        // Both answers are replaced on each call, with nullopt clearing a choice, so a row of the
        // table does not depend on the one before it.
        const auto env = [&](std::optional<std::string> water, std::optional<double> altitude) {
            model.edit(ProvMode::rec, ostrakel::ProvNode::env, [=](ostrakel::TreeAnswers a) {
                a.water = water;
                a.altitudeM = altitude;
                return a;
            });
        };
        struct Case {
            const char* language;
            std::optional<std::string> water;
            std::optional<double> altitude;
            const char* shown; ///< empty: no line
        };
        // The last row shows that an altitude of 0 counts as chosen: with fresh water and 0 m
        // nothing is left at its default and the line disappears. The "en13319" row shows that
        // this value is worded as salt water.
        const Case cases[] = {
            {"en", std::nullopt, std::nullopt, "Water and altitude — defaults (change)"},
            {"en", "fresh", std::nullopt,
             "Water and altitude — fresh water, altitude default (change)"},
            {"en", std::nullopt, 300.0,
             "Water and altitude — water default, altitude 300 m (change)"},
            {"ru", "salt", std::nullopt,
             "Вода и высота — солёная вода, высота по умолчанию (изменить)"},
            {"en", "en13319", std::nullopt,
             "Water and altitude — salt water, altitude default (change)"},
            {"en", "fresh", 0.0, ""},
        };
        for (const auto& c : cases) {
            // The language is set before the edit, so the line drawn in answer to the edit is
            // already in the language of its row.
            ostrakel::I18n::setLanguage(c.language);
            env(c.water, c.altitude);
            QCOMPARE(line(), QString::fromUtf8(c.shown));
        }
    }

    void comingBackToTheComputedAnswersKeepsTheDrawnPlan() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        QVERIFY(computed(*session.store, ProvMode::ocTech, 30, 25));
        auto& model = session.store->guided().duzedurid();
        PlanSummaryView view(*session.store, ProvMode::ocTech);
        view.show();
        QVERIFY(waitFor([&] { return visibleNamed<QWidget>(view, "plan.profile") != nullptr; }));
        // What holds the numbers: the answers going out of date and coming back keep it.
        const char* const names[] = {"plan.result", "plan.tiles", "plan.stops", "plan.profile"};
        // Pointers to the containers as first drawn, in the order of names. Comparing with them
        // later tells a kept widget from one drawn again with equal content.
        QList<QWidget*> drawn;
        for (const char* name : names) {
            drawn.append(visibleNamed<QWidget>(view, name));
            QVERIFY2(drawn.back(), name);
        }
        // QCOMPARE returns from this lambda alone: a mismatch is recorded as a failure, but the
        // test goes on with its next step.
        const auto same = [&] {
            for (qsizetype i = 0; i < drawn.size(); ++i) {
                QCOMPARE(visibleNamed<QWidget>(view, names[i]), drawn[i]);
            }
        };
        // The texts of the current plan, taken before any edit; the screen must read exactly like
        // this once the edit is taken back.
        const QStringList current = shownTexts(view);

        press(view, "plan.quick.depthPlus");
        QCoreApplication::processEvents();
        QVERIFY(model.tree(ProvMode::ocTech).stale.has_value());
        same();
        QVERIFY(drawn.front()->graphicsEffect());
        QVERIFY(visibleNamed<QWidget>(view, "plan.staleNumbers"));
        // Save is switched off while the answers and the drawn numbers disagree.
        QVERIFY(!visibleNamed<QPushButton>(view, "plan.save")->isEnabled());
        QVERIFY(visibleNamed<QWidget>(view, "plan.adviceApply") == nullptr);
        {
            // What a screen drawn afresh shows, word for word.
            PlanSummaryView afresh(*session.store, ProvMode::ocTech);
            afresh.show();
            QCoreApplication::processEvents();
            QCOMPARE(shownTexts(view), shownTexts(afresh));
        }

        // 30 m went to 33 with one press and returns to 30 with this one. The answers equal the
        // computed ones again, which alone clears the stale mark; no recalculation is asked for.
        press(view, "plan.quick.depthMinus");
        QCoreApplication::processEvents();
        QVERIFY(!model.tree(ProvMode::ocTech).stale.has_value());
        same();
        QVERIFY(!drawn.front()->graphicsEffect());
        QVERIFY(visibleNamed<QWidget>(view, "plan.staleNumbers") == nullptr);
        QCOMPARE(shownTexts(view), current);
        // press demands an enabled button, so this step also proves that Save came back to life
        // together with the plan.
        press(view, "plan.save");
        QVERIFY(waitFor([&] { return model.savedFor().contains(ProvMode::ocTech); }));
    }

    void theSlateSavesAsPdfAndPrintsInTheDiversUnitsAndLanguage() {
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
            const char* depthUnit;
        };
        // The unit text is searched for both on the sheet and in the PDF. The metric one starts
        // with a space, which matters for the order of the checks further down.
        const Case cases[] = {{"en", ostrakel::UnitSystem::metric, " m"},
                              {"ru", ostrakel::UnitSystem::imperial, "фт"}};
        for (const auto& c : cases) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::Units::set(c.units);
            Folders folders;
            Session session(folders);
            QVERIFY(computed(*session.store, ProvMode::rec, 18, 40));
            PlanSummaryView view(*session.store, ProvMode::rec);
            view.show();
            press(view, "plan.slate");
            // slateSheet() is used elsewhere as a plain widget; the cast reaches the slate text
            // and the PDF export, and gives null if it is some other type.
            auto* sheet = qobject_cast<PlanSlateSheet*>(view.slateSheet());
            QVERIFY(sheet);
            auto* pdf = sheet->findChild<QPushButton*>("plan.slatePdf");
            auto* print = sheet->findChild<QPushButton*>("plan.slatePrint");
            QVERIFY(pdf && pdf->isVisibleTo(sheet) && !pdf->text().isEmpty());
            QVERIFY(print && print->isVisibleTo(sheet) && !print->text().isEmpty());
            QVERIFY2(sheet->slateText().find(c.depthUnit) != std::string::npos, c.language);
            const auto file = folders.dir() / "slate.pdf";
            // The file is written straight to the test's own folder, so no file dialog takes part.
            QVERIFY(sheet->savePdf(file, "Reef", false));
            std::ifstream in(file, std::ios::binary);
            // The whole file is read into memory and poppler parses it from there. The string has
            // to outlive doc, because load_from_raw_data does not take the bytes over.
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            std::unique_ptr<poppler::document> doc(
                poppler::document::load_from_raw_data(bytes.data(), int(bytes.size())));
            QVERIFY(doc && doc->pages() >= 1);
            std::unique_ptr<poppler::page> first(doc->create_page(0));
            // Poppler measures pages in points of 1/72 inch; an A4 sheet is 210 mm wide, about 595
            // points.
            QVERIFY(std::abs(first->page_rect().width() - 595) < 2); // A4
            const auto shown = first->text().to_utf8();
            std::string words(shown.begin(), shown.end());
            // This search has to come before the spaces are removed, since the metric unit text
            // begins with one.
            QVERIFY2(words.find(c.depthUnit) != std::string::npos, c.language);
            std::erase(words, ' '); // poppler spaces the footer as it likes
            // The first page has to carry its own number and the total, for example "1/2" in a
            // document of two pages.
            QVERIFY2(words.find("1/" + std::to_string(doc->pages())) != std::string::npos,
                     words.c_str());
            sheet->close();
            ostrakel::Units::set(ostrakel::UnitSystem::metric);
        }
    }

    void theSheetComesToRestAtItsMinimumAndAroundIt() {
        // At 520 × 440 the sheet's layout resized itself over 17,000 times, one inside the
        // other, and never returned.
        struct Case {
            const char* language;
            ProvMode mode;
            const char* name;
        };
        const Case cases[] = {{"ru", ProvMode::rec, "ru recreational"},
                              {"de", ProvMode::rec, "de recreational"},
                              {"ru", ProvMode::ocTech, "ru technical"},
                              {"ru", ProvMode::vizu, "ru cave"},
                              {"de", ProvMode::vizu, "de cave"}};
        // The list begins and ends with the minimum, so it is reached once from the opening size
        // and once after larger sizes. The neighbours one pixel wider or higher cover the edge
        // around it.
        std::vector<QSize> sizes = {{520, 440}, {521, 440}, {520, 441}, {523, 447}, {530, 440},
                                    {540, 460}, {560, 560}, {600, 440}, {520, 900}, {520, 440}};
        // A bar that comes and goes settles at some widths only: every few pixels are tried.
        for (int width = 520; width <= 640; width += 3) {
            // Adds 41 widths from 520 to 640. The remainder by 11 varies the height between 440
            // and 450 along with the width: 520 gives 443, 523 gives 446.
            sizes.emplace_back(width, 440 + (width % 11));
        }
        for (const Case& c : cases) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::Units::set(ostrakel::UnitSystem::metric);
            Folders folders;
            Session session(folders);
            // The recreational plan is 18 m for 40 min, the others 45 m for 25 min, so the slates
            // differ in length as well as in language.
            const auto run = computed(*session.store, c.mode, c.mode == ProvMode::rec ? 18 : 45,
                                      c.mode == ProvMode::rec ? 40 : 25);
            QVERIFY2(run, c.name);
            PlanSummaryView view(*session.store, c.mode);
            view.show();
            auto* button = view.findChild<QPushButton*>("plan.slate");
            QVERIFY2(button && button->isEnabled(), c.name);
            QTest::mouseClick(button, Qt::LeftButton);
            QWidget* sheet = view.slateSheet();
            QVERIFY2(sheet && sheet->isVisible(), c.name);
            // The sizes above start at this minimum. With a larger one Qt would refuse the
            // smallest sizes and the size check below would fail for a reason unrelated to the
            // layout.
            QCOMPARE(sheet->minimumSize(), QSize(520, 440));
            auto* card = sheet->findChild<QWidget*>("plan.slateCard");
            QVERIFY2(card, c.name);
            for (const QSize& size : sizes) {
                const QByteArray what = QByteArray(c.name) + " at " +
                                        QByteArray::number(size.width()) + "x" +
                                        QByteArray::number(size.height());
                // resizes counts the sheet's way to rest and has to stay within resizeBound, which
                // is also handed in as the limit. resizesAfter has to be zero: a layout that still
                // moves afterwards has not come to rest.
                const Settled settled = settleAt(*sheet, size, resizeBound);
                QVERIFY2(settled.resizes <= resizeBound, what.constData());
                QVERIFY2(settled.resizesAfter == 0, what.constData());
                QCOMPARE(sheet->size(), size);
                // The card is looked up again at each size, so the checks below do not use a
                // pointer kept across a resize.
                card = sheet->findChild<QWidget*>("plan.slateCard");
                QVERIFY2(card && card->isVisibleTo(sheet), what.constData());
                // An empty string means that no row is cut off; anything else describes the row
                // and goes into the failure message.
                const QString clipped = clippedSlateRow(*card);
                QVERIFY2(clipped.isEmpty(), (what + ": " + clipped.toUtf8()).constData());
                QVERIFY2(cardInsideArea(*sheet, *card), what.constData());
            }
            sheet->close();
        }
    }
    void everyRowOfACaveSlateTableStaysOnOneLine() {
        // In Russian in a sheet of about 530 px the point table's "Давление/бар" and each
        // gas and pressure cell dropped to a line of their own, so a row read as two. A row is
        // drawn whole on one line; a table wider than the card scrolls sideways to its end.
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
        };
        for (const Case& c :
             {Case{"ru", ostrakel::UnitSystem::metric}, Case{"ru", ostrakel::UnitSystem::imperial},
              Case{"de", ostrakel::UnitSystem::metric}}) {
            const QByteArray name =
                QByteArray(c.language) +
                (c.units == ostrakel::UnitSystem::metric ? " metric" : " imperial");
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::Units::set(c.units);
            Folders folders;
            Session session(folders);
            const auto run = computed(*session.store, ProvMode::vizu, 20, 40);
            QVERIFY2(run && run->vizu, name.constData());
            PlanSummaryView view(*session.store, ProvMode::vizu);
            view.show();
            press(view, "plan.slate");
            QWidget* sheet = view.slateSheet();
            QVERIFY(sheet && sheet->isVisible());
            // The size the sheet opens at, as narrow as the walked one.
            QVERIFY(sheet->width() <= 560);
            auto* card = sheet->findChild<QWidget*>("plan.slateCard");
            QVERIFY(card);
            // Layouts have to be final before the card is grabbed. The grab paints it into a
            // pixmap, so the table labels have really been drawn by the time drawnLines is read.
            settleLayouts();
            (void)card->grab();
            std::vector<QStringList> slateTables;
            // The expected tables are cut from the slate text itself. Blocks that are not tables
            // are skipped, leaving one list of lines per table in slate order.
            for (const auto& block :
                 ostrakel::SlateText::blocks(qobject_cast<PlanSlateSheet*>(sheet)->slateText())) {
                if (block.table) {
                    QStringList lines;
                    for (const auto& line : block.lines) {
                        lines << QString::fromStdString(line);
                    }
                    slateTables.push_back(lines);
                }
            }
            const auto tables = card->findChildren<SlateTableLabel*>();
            // The tables are paired by index below, so the counts must match first.
            QCOMPARE(std::size_t(tables.size()), slateTables.size());
            QVERIFY2(!tables.isEmpty(), name.constData());
            bool scrolled = false;
            for (qsizetype i = 0; i < tables.size(); ++i) {
                SlateTableLabel* table = tables[i];
                QCOMPARE(table->lines(), slateTables[std::size_t(i)]);
                // As many lines drawn as the table has means that none was wrapped into a second
                // one.
                QCOMPARE(table->drawnLines(), int(table->lines().size()));
                const QFontMetricsF metrics(table->font());
                for (const QString& line : table->lines()) {
                    // Measured in the label's own font. The half pixel allows for fractional text
                    // widths against a whole-pixel rectangle.
                    QVERIFY2(metrics.horizontalAdvance(line) <= table->contentsRect().width() + 0.5,
                             qPrintable(line));
                }
                // Qt puts the widget of a scroll area inside its viewport, so the area is two
                // parents up from the table.
                auto* strip = qobject_cast<QScrollArea*>(table->parentWidget()->parentWidget());
                QVERIFY2(strip, name.constData());
                // The visible window of the strip, in the card's coordinates. It must lie inside
                // the card, and be high enough for the whole table, since only sideways scrolling
                // is meant.
                const QRect port(strip->viewport()->mapTo(card, QPoint(0, 0)),
                                 strip->viewport()->size());
                QVERIFY2(card->rect().contains(port), name.constData());
                QVERIFY(strip->viewport()->height() >= table->height());
                if (table->width() > strip->viewport()->width()) {
                    scrolled = true;
                    QScrollBar* bar = strip->horizontalScrollBar();
                    QVERIFY2(bar->isVisible(), name.constData());
                    // The scroll range must be exactly the part that does not fit. With a table of
                    // 600 px in a viewport of 500 the maximum is 100, and at that value the
                    // table's right edge, 600, lands on 500, the viewport's right edge.
                    QCOMPARE(bar->maximum(), table->width() - strip->viewport()->width());
                    bar->setValue(bar->maximum());
                    QCOMPARE(table->mapTo(strip->viewport(), QPoint(table->width(), 0)).x(),
                             strip->viewport()->width());
                } else {
                    QVERIFY(!strip->horizontalScrollBar()->isVisible());
                }
            }
            // At this width the point table is wider than the card in every one of these.
            QVERIFY2(scrolled, name.constData());
            sheet->close();
            ostrakel::Units::set(ostrakel::UnitSystem::metric);
        }
    }

    void aCaveResultNamesTheTurnItsLimitAndItsTimesAsTheSlateDoes() {
        // The result read "2 × 12 L · EAN32: turn at 169 bar" with nothing saying rock bottom
        // set it, beside a reserve of the Thirds whose own turn is 155 bar.
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
        };
        for (const Case& c :
             {Case{"en", ostrakel::UnitSystem::metric}, Case{"ru", ostrakel::UnitSystem::imperial},
              Case{"en", ostrakel::UnitSystem::imperial}}) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::Units::set(c.units);
            const QString name =
                QString::fromUtf8(c.language) +
                (c.units == ostrakel::UnitSystem::metric ? " metric" : " imperial");
            Folders folders;
            Session session(folders);
            const auto run = computed(*session.store, ProvMode::vizu, 30, 50);
            QVERIFY2(run && run->vizu && run->vizu->turn, qPrintable(name));
            // The plan is chosen so that rock bottom sets the turn, not the reserve rule. If the
            // engine's answer changed, the wording checked below would belong to another case.
            QVERIFY2(run->vizu->turn->limit == ostrakel::Vizu::TurnLimit::rockBottom,
                     qPrintable(name));
            PlanSummaryView view(*session.store, ProvMode::vizu);
            view.show();
            QVERIFY(waitFor([&] { return visibleNamed<QWidget>(view, "plan.stops") != nullptr; }));
            // Only the labels actually shown are collected, since the count is checked below.
            QStringList turns;
            for (auto* label : view.findChildren<QLabel*>("plan.turn")) {
                if (label->isVisibleTo(&view)) {
                    turns << label->text();
                }
            }
            press(view, "plan.slate");
            QVERIFY(view.slateSheet() && view.slateSheet()->isVisible());
            const auto* sheet = qobject_cast<PlanSlateSheet*>(view.slateSheet());
            QVERIFY(sheet);
            const QString slate = QString::fromStdString(sheet->slateText());
            // The turn and the limit that sets it, word for word as the slate gives them.
            QCOMPARE(turns.size(), 2);
            // The slate is split into lines and each label must equal one of them entirely; a
            // label that is merely part of a longer line would not pass.
            for (const QString& line : turns) {
                QVERIFY2(slate.split('\n').contains(line),
                         qPrintable(name + ": " + line + "\n" + slate));
            }
            // The expected line takes the same route as the one on the screen: the formatter
            // builds it, then gasWords puts the gas names into the platform's wording.
            const auto maxLine = ostrakel::VizuFormatter::maxPenetrationLine(*run->vizu);
            QVERIFY2(maxLine && turns.contains(QString::fromStdString(
                                    ostrakel::PlatformWording::gasWords(*maxLine, run->input))),
                     qPrintable(name + ": " + turns.join(" / ")));
            // The time line: the bottom time and the whole dive, as the slate counts them.
            auto* times = visibleNamed<QLabel>(view, "plan.times");
            QVERIFY2(times, qPrintable(name));
            QVERIFY2(slate.split('\n').contains(times->text()),
                     qPrintable(name + ": " + times->text() + "\n" + slate));
            // Levels that last the route to the second are its in and out added up, never the
            // name's whole minute taken up from them ("52 min" beside 25:50 + 25:20).
            const QString bottom = QString::fromStdString(ostrakel::PlanFormatter::momentClock(
                ostrakel::PlanFormatter::levelMinutes(run->input)));
            QVERIFY2(times->text().contains(bottom), qPrintable(name + ": " + times->text()));
            view.slateSheet()->close();
        }
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void aStalePlanIsRecalculatedBeforeItsSlateOpens() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        QVERIFY(computed(*session.store, ProvMode::rec, 18, 40));
        PlanSummaryView view(*session.store, ProvMode::rec);
        view.show();
        press(view, "plan.slate");
        QVERIFY(view.slateSheet() && view.slateSheet()->isVisible());
        auto* card = view.slateSheet()->findChild<QWidget*>("plan.slateCard");
        QVERIFY(card);
        const auto* sheet = qobject_cast<PlanSlateSheet*>(view.slateSheet());
        // The slate has to name the gas, so the sheet is known to carry the plan and not just to
        // be open.
        QVERIFY(sheet && sheet->slateText().find("Air") != std::string::npos);
        settleLayouts();
        // The card shows the whole slate, not a strip.
        QVERIFY2(card->height() > 100, qPrintable(QString::number(card->height())));
        view.slateSheet()->close();
        // After closing, the view may still hold the sheet for a moment. The test waits for null,
        // so that a later non-null value can only be a newly opened sheet.
        QVERIFY(waitFor([&] { return view.slateSheet() == nullptr; }));
        // 40 min becomes 45, which takes the plan out of date; the slate press that follows has to
        // ask instead of opening.
        press(view, "plan.quick.timePlus");
        press(view, "plan.slate");
        QVERIFY(view.slateSheet() == nullptr);
        auto* ask = question("plan.recalcAsk");
        QVERIFY(ask);
        QTest::mouseClick(ask->findChild<QPushButton*>("plan.staleSlateRecalc"), Qt::LeftButton);
        // The answer both recalculates and carries on with the action that was asked for: the
        // sheet opens without a second press on Slate.
        QVERIFY(waitFor([&] { return view.slateSheet() != nullptr; }));
        QVERIFY(!session.store->guided().duzedurid().tree(ProvMode::rec).stale);
        // The slate is now drawn from the edited time, so the shown tree has caught up with the 45
        // min.
        QCOMPARE(session.store->guided().duzedurid().shownTree(ProvMode::rec).answers.time, 45.0);
        view.slateSheet()->close();
        // Turning stale closes an open sheet.
        press(view, "plan.share");
        QVERIFY(waitFor([&] { return view.shareSheet() != nullptr; }));
        // The share sheet was opened on a current plan. Once the answers move on it would hand out
        // outdated numbers, so the view has to close it by itself.
        press(view, "plan.quick.timePlus");
        QVERIFY(waitFor([&] { return view.shareSheet() == nullptr; }));
    }

    void savingAndLoggingSayWhatHappened() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        QVERIFY(computed(*session.store, ProvMode::rec, 18, 40));
        auto& store = *session.store;
        PlanSummaryView view(store, ProvMode::rec);
        view.show();
        press(view, "plan.save");
        QVERIFY2(store.message().find("saved to My plans") != std::string::npos,
                 store.message().c_str());
        // The button remembers the save in a dynamic property, which tests can read without
        // depending on its translated caption.
        QVERIFY(visibleNamed<QPushButton>(view, "plan.save")->property("saved").toBool());
        // The log size is compared relative to this count, so the test does not assume that the
        // log starts empty.
        const auto before = store.log().size();
        press(view, "plan.dived");
        QVERIFY(waitFor([&] { return store.log().size() == before + 1; }));
        QVERIFY2(store.message().find("In the log") != std::string::npos, store.message().c_str());
        // The same numbers are not logged twice.
        QVERIFY(
            waitFor([&] { return !visibleNamed<QPushButton>(view, "plan.dived")->isEnabled(); }));
        // A stale plan asks first; Cancel drops the action, Continue logs once.
        press(view, "plan.quick.timeMinus");
        press(view, "plan.dived");
        auto* ask = question("plan.staleAsk");
        QVERIFY(ask);
        QTest::mouseClick(ask->findChild<QPushButton*>("plan.staleCancel"), Qt::LeftButton);
        // Gives an action that was wrongly kept after Cancel the chance to run; only then does an
        // unchanged log size mean that it was dropped.
        QCoreApplication::processEvents();
        QCOMPARE(store.log().size(), before + 1);
        press(view, "plan.dived");
        ask = question("plan.staleAsk");
        QVERIFY(ask);
        // Continue logs although the plan is out of date, without a recalculation being asked for.
        // Together with the first entry that makes two.
        QTest::mouseClick(ask->findChild<QPushButton*>("plan.staleGo"), Qt::LeftButton);
        QVERIFY(waitFor([&] { return store.log().size() == before + 2; }));
        // No question is left pending, so a later action is free to ask again.
        QVERIFY(!view.asking());
    }

    void aPlanNotBuiltIsNeverLogged() {
        // "xyz" as the gas stopped the plan, yet "Dived as planned" logged 0 m on EAN32.
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        auto& store = *session.store;
        auto& model = store.guided().duzedurid();
        model.selectMode(ProvMode::rec);
        // The gas is spoilt before the calculation, so the plan is never built in the first place.
        model.edit(ProvMode::rec, ostrakel::ProvNode::rgas, [](ostrakel::TreeAnswers a) {
            a.recGas = "xyz";
            return a;
        });
        // computed() gives back a run even when the planner failed, so a non-null result does not
        // mean there is a plan. The error inside the result is what tells.
        const auto run = computed(store, ProvMode::rec, 18, 40);
        QVERIFY(run && run->result.error);
        PlanSummaryView view(store, ProvMode::rec);
        view.show();
        auto* dived = visibleNamed<QPushButton>(view, "plan.dived");
        QVERIFY(dived);
        QVERIFY(!dived->isEnabled());
        const auto before = store.log().size();
        bool finished = false;
        // logged starts out true, so only the callback can turn it false; a callback that never
        // came is caught by finished.
        bool logged = true;
        // Calls the logging step directly, past the disabled button. The refusal must be in
        // logDive itself, as other screens can reach it without this view's button state.
        GuidedRun::logDive(store, ProvMode::rec, model.shownTree(ProvMode::rec), &view,
                           [&](bool ok) {
                               logged = ok;
                               finished = true;
                           });
        QVERIFY(waitFor([&] { return finished; }));
        QVERIFY(!logged);
        QCOMPARE(store.log().size(), before);
        // The diver is told about the refusal as well; the entry is not dropped in silence.
        QVERIFY2(store.message().find("not logged") != std::string::npos, store.message().c_str());
    }

    void aPlanNotBuiltIsNeitherSavedNorPrinted() {
        // "32%" as the gas stopped the plan, yet Save stored it in My plans as a plan and the
        // slate opened on the error alone.
        struct Case {
            // unreadable puts one answer into a form the planner cannot read; the table then runs
            // the same checks for each such answer.
            const char* name;
            ProvMode mode;
            std::function<void(ostrakel::TreeAnswers&)> unreadable;
        };
        const Case cases[] = {
            {"recreational gas", ProvMode::rec, [](ostrakel::TreeAnswers& a) { a.recGas = "32%"; }},
            {"recreational cylinder", ProvMode::rec,
             [](ostrakel::TreeAnswers& a) { a.recCylinder = "twelve"; }},
        };
        for (const auto& c : cases) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage("en");
            Folders folders;
            Session session(folders);
            auto& store = *session.store;
            auto& model = store.guided().duzedurid();
            model.selectMode(c.mode);
            // The callback gets a copy of the answers, changes it and gives it back. c is captured
            // by reference, which holds only because the edit is made while the case is still in
            // scope.
            model.edit(c.mode, ostrakel::ProvNode::dt, [&c](ostrakel::TreeAnswers a) {
                c.unreadable(a);
                return a;
            });
            const auto run = computed(store, c.mode, 30, 22);
            QVERIFY2(run && run->result.error, c.name);
            PlanSummaryView view(store, c.mode);
            view.show();
            // These three actions all hand the plan on, so each must be visible but switched off
            // when there is only an error to show.
            for (const char* name : {"plan.save", "plan.slate", "plan.share"}) {
                auto* button = visibleNamed<QPushButton>(view, name);
                QVERIFY2(button, name);
                QVERIFY2(!button->isEnabled(), qPrintable(QString(c.name) + ": " + name));
            }
            const auto before = store.saved().size();
            // A raw click is used here because press would fail on a disabled button. Qt ignores
            // the click, and the saved list and the message are checked to prove it.
            QTest::mouseClick(visibleNamed<QPushButton>(view, "plan.save"), Qt::LeftButton);
            QCoreApplication::processEvents();
            QCOMPARE(store.saved().size(), before);
            QVERIFY2(store.message().find("saved to My plans") == std::string::npos,
                     store.message().c_str());
        }
    }

    void savingMovesNoButtonBesideSave() {
        // The caption of Save has a different length in each language, and so has whatever it
        // shows once the plan is saved, so the row is checked in three of them.
        for (const char* language : {"en", "ru", "de"}) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(language);
            Folders folders;
            Session session(folders);
            QVERIFY(computed(*session.store, ProvMode::rec, 18, 40));
            PlanSummaryView view(*session.store, ProvMode::rec);
            view.resize(900, 700);
            view.show();
            // A position relative to the view, or (-1, -1) while the button is not shown, which no
            // laid-out button in the row would have.
            const auto at = [&](const char* name) {
                auto* b = visibleNamed<QPushButton>(view, name);
                return b ? b->mapTo(&view, QPoint(0, 0)) : QPoint(-1, -1);
            };
            QTRY_VERIFY(at("plan.share") != QPoint(-1, -1));
            const QPoint slate = at("plan.slate");
            const QPoint share = at("plan.share");
            press(view, "plan.save");
            // The positions are compared only after Save has switched to its saved state, since
            // that change is what could push its neighbours aside.
            QTRY_VERIFY(visibleNamed<QPushButton>(view, "plan.save") &&
                        visibleNamed<QPushButton>(view, "plan.save")->property("saved").toBool());
            // The first comparison retries until the layout has settled; after that the second can
            // be made at once.
            QTRY_COMPARE(at("plan.slate"), slate);
            QCOMPARE(at("plan.share"), share);
        }
    }

    void saveThenSlateAtOnceOnARebreatherPlanWithAnAutomaticBailout() {
        // Save and then Slate a moment later, on a plan whose bailout is picked automatically;
        // and the same pressed while a new calculation of the plan still runs.
        for (const bool computing : {false, true}) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage("en");
            Folders folders;
            Session session(folders);
            auto& store = *session.store;
            auto& model = store.guided().duzedurid();
            model.edit(ProvMode::ccrTech, ostrakel::ProvNode::dil, [](ostrakel::TreeAnswers a) {
                a.diluent = "Tx 21/35";
                a.setpointLow = 0.7;
                a.setpointHigh = 1.3;
                a.spDescentDepth = 12;
                a.spAscentDepth = 9;
                a.diluentVolumeL = 2;
                a.o2VolumeL = 2;
                a.o2Bar = 200;
                return a;
            });
            QVERIFY(computed(store, ProvMode::ccrTech, 45, 25));
            // The bailout way is changed on a plan that already exists, so a second calculation is
            // needed before the view is opened; otherwise the run would still be the one without
            // the automatic choice.
            model.setBailoutWay(ProvMode::ccrTech, ostrakel::BailoutWay::automatic);
            QVERIFY(computed(store, ProvMode::ccrTech, 45, 25));
            PlanSummaryView view(store, ProvMode::ccrTech);
            view.show();
            QVERIFY(waitFor([&] { return visibleNamed<QPushButton>(view, "plan.slate"); }));
            if (computing) {
                // The calculation is started without waiting for it, so that the clicks below fall
                // into its running time.
                model.computePlan(ProvMode::ccrTech, true, true);
            }
            const auto before = store.saved().size();
            // During a calculation the buttons may be switched off, so each is clicked only if it
            // is enabled.
            if (auto* save = visibleNamed<QPushButton>(view, "plan.save");
                save && save->isEnabled()) {
                QTest::mouseClick(save, Qt::LeftButton);
            }
            auto* slate = visibleNamed<QPushButton>(view, "plan.slate");
            QVERIFY(slate);
            if (slate->isEnabled()) {
                QTest::mouseClick(slate, Qt::LeftButton);
            }
            // Nothing is checked until the model is idle, so both rounds end in the same resting
            // state.
            QVERIFY(waitFor([&] { return !model.computing(); }));
            if (!computing) {
                // Exactly one plan more: opening the slate directly after saving must not store it
                // again.
                QCOMPARE(store.saved().size(), before + 1);
                QVERIFY(waitFor([&] { return view.slateSheet() != nullptr; }));
            }
            if (view.slateSheet()) {
                view.slateSheet()->close();
            }
            // Lets the closing of the sheet finish before the view and then the session are
            // destroyed at the end of the round.
            QCoreApplication::processEvents();
        }
    }

    void anOutOfDateRebreatherResultStaysInItsPlaces() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        auto& model = session.store->guided().duzedurid();
        model.edit(ProvMode::ccrTech, ostrakel::ProvNode::dil, [](ostrakel::TreeAnswers a) {
            a.diluent = "Tx 15/55";
            a.setpointLow = 0.7;
            a.setpointHigh = 1.3;
            a.spDescentDepth = 12;
            a.spAscentDepth = 9;
            a.diluentVolumeL = 2;
            a.o2VolumeL = 2;
            a.o2Bar = 200;
            return a;
        });
        QVERIFY(computed(*session.store, ProvMode::ccrTech, 60, 25));
        // The scroll area takes ownership of the view through setWidget, so the view is not
        // deleted by hand. The area is declared after the session and is therefore destroyed
        // first, while the store the view refers to still exists.
        QScrollArea area;
        auto* view = new PlanSummaryView(*session.store, ProvMode::ccrTech);
        area.setWidget(view);
        area.setWidgetResizable(true);
        area.resize(900, 700);
        area.show();
        QVERIFY(waitFor([&] { return visibleNamed<QWidget>(*view, "plan.bailout") != nullptr; }));
        // Out of date, as after an edit in the full form: the numbers fade in their places.
        press(*view, "plan.quick.depthPlus");
        QVERIFY(waitFor([&] { return visibleNamed<QWidget>(*view, "plan.staleNumbers"); }));
        auto* bailout = visibleNamed<QWidget>(*view, "plan.bailout");
        QVERIFY(bailout);
        // A faded part inside a faded part is painted away from its place.
        for (auto* w : view->findChildren<QWidget*>()) {
            if (!w->graphicsEffect()) {
                continue;
            }
            for (QWidget* up = w->parentWidget(); up && up != view; up = up->parentWidget()) {
                QVERIFY2(!up->graphicsEffect(), qPrintable(w->objectName()));
            }
        }
        // The block and the lines beside it do not overlap.
        const auto box = [&](QWidget* w) { return QRect(w->mapTo(view, QPoint()), w->size()); };
        // Only direct siblings of the block are tested. Deeper widgets lie inside one of them, and
        // those without height cannot cover anything.
        for (auto* w : bailout->parentWidget()->findChildren<QWidget*>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            if (w != bailout && w->isVisibleTo(view) && w->height() > 0) {
                QVERIFY2(!box(w).intersects(box(bailout)), qPrintable(w->objectName()));
            }
        }
        // And the wheel still scrolls the pane over it.
        QVERIFY(area.verticalScrollBar()->maximum() > 0);
        area.verticalScrollBar()->setValue(0);
        const QPoint at = bailout->mapTo(area.viewport(), QPoint(4, 4));
        // An angle delta of -120 is one notch of an ordinary wheel, turned towards the user, which
        // scrolls down. The position lies 4 px inside the corner of the bailout block.
        QWheelEvent wheel(QPointF(at), QPointF(area.viewport()->mapToGlobal(at)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area.viewport(), &wheel);
        QTRY_VERIFY(area.verticalScrollBar()->value() > 0);
    }

    void theTodayCardOffersTodaysPlanUntilItIsLogged() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        auto& store = *session.store;
        TodayPlanCard card(store);
        card.show();
        // The card exists before any plan does, so it must stay without an offer now and pick the
        // plan up from the store by itself after the calculation.
        QVERIFY(!card.offered());
        QVERIFY(computed(store, ProvMode::rec, 18, 40));
        QVERIFY(card.offered() && card.isVisible());
        auto& model = store.guided().duzedurid();
        const auto line = named<QLabel>(card, "log.todayLine")->text();
        // 40 min at depth and the descent: the bottom time the plan's print names.
        QVERIFY2(line.endsWith(QStringLiteral(" · 18 m / 41 min")), qPrintable(line));
        // The edit leaves the plan out of date. The card still offers it, but marks it and asks
        // before logging.
        model.edit(ProvMode::rec, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
            a.depth = 20;
            return a;
        });
        QVERIFY(named<QWidget>(card, "log.todayStale"));
        QTest::mouseClick(named<QPushButton>(card, "log.todayDived"), Qt::LeftButton);
        auto* ask = question("log.todayAsk");
        QVERIFY(ask);
        // The count is taken while the question is open, so the entry made after the recalculation
        // can be measured from it too.
        const auto before = store.log().size();
        QTest::mouseClick(ask->findChild<QPushButton*>("log.todayCancel"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(store.log().size(), before);
        // Once recalculated, the plan is current again, so the next click logs it without a
        // question and the offer goes away.
        model.recalc(ProvMode::rec);
        QVERIFY(card.offered());
        QTest::mouseClick(named<QPushButton>(card, "log.todayDived"), Qt::LeftButton);
        QVERIFY(waitFor([&] { return !card.offered(); }));
        QCOMPARE(store.log().size(), before + 1);
        // Another day's plan is not today's.
        model.edit(ProvMode::rec, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
            a.diveDate = "2001-02-03";
            a.time = 30;
            return a;
        });
        model.recalc(ProvMode::rec);
        QVERIFY(!card.offered());
    }
};

// The test class is declared in a .cpp file with Q_OBJECT, so the code moc generates for it has to
// be included here, after the class. It stands outside the namespace because moc writes the
// class's full name itself.
TREVANOR_QT_MAIN(PlanSummaryViewTest)
} // namespace trevanor::tests::plan_summary_view_test
#include "plan_summary_view_test.moc"
