// The saved plans page: filters and cell texts, duplicate and delete, run times worked out per
// calculation input, and the box of records that failed to load.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/plans/damaged_plans_box.hpp"
#include "trevanor/plans/saved_plans_view.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"

#include "../state/store_fixture.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/text/units.hpp"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTableWidget>

#include <nlohmann/json.hpp>

namespace trevanor::tests::saved_plans_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;

namespace {

// Deletes posted with deleteLater() are not delivered by a plain processEvents() call, so a
// replaced widget can still be a child of the view. Sending them here, for every object, keeps a
// lookup by name from finding the old one.
void dropStale() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Searches the whole tree under root and gives null when nothing has both that name and type T.
// Stale widgets are dropped first, so a pointer from an earlier find() may be dead after this
// call: look widgets up again after anything that rebuilds the page.
template <class T = QWidget> T* find(QWidget& root, const QString& name) {
    dropStale();
    return root.findChild<T*>(name);
}

// Each plan gets its own id, since plans made from the same sample must not be taken for one
// another in the list. The vizu part is cleared so that the plan does not count as a cave plan;
// the filter test relies on it.
PlanInput named(const char* name, bool ccr = false) {
    PlanInput plan = ccr ? PlanInput::sampleCCR() : PlanInput::sampleTech();
    plan.id = ostrakel::Uuid::random();
    plan.name = name;
    plan.vizu.reset();
    return plan;
}

QTableWidget* table(QWidget& view) {
    return find<QTableWidget>(view, "plans.table");
}

// Runs the event loop until done() holds or ms have passed. The condition is tested after each
// round of events, never before the first, so queued results have a chance to arrive. It gives
// false on a timeout and leaves the verdict to the caller's QVERIFY.
bool waitFor(const std::function<bool()>& done, int ms = workBoundMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (done()) {
            return true;
        }
    }
    return false;
}

} // namespace

// Most tests build their own Folders and Session, so saved plans do not pass from one to the next.
// Language and units are process-wide, though: a test that changes them has to end in English and
// metric, by a scoped guard or by setting them back, because the expected texts of later tests are
// written for those.
class SavedPlansTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first test, not before each one.
    void initTestCase() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void cellTexts() {
        // Minutes are rounded up, so 62.49 gives 63 just as 62.5 does. Rounding to the nearest
        // would give 62 for the first. A missing value and a NaN both show the waiting sign
        // instead of a number.
        QCOMPARE(SavedPlansView::runtimeText(62.5), QString("63′"));
        QCOMPARE(SavedPlansView::runtimeText(62.49), QString("63′"));
        QCOMPARE(SavedPlansView::runtimeText(std::nullopt), QString("…"));
        QCOMPARE(SavedPlansView::runtimeText(std::nan("")), QString("…"));
        PlanInput off = named("off");
        // Only enabled cylinders are named: with all of them off the cell is empty, though the
        // plan still holds them.
        for (auto& c : off.cylinders) {
            c.enabled = false;
        }
        QCOMPARE(SavedPlansView::gasesText(off), QString());
        // A rebreather row names its diluent and bailout gases, not its setpoints.
        PlanInput ccr = named("ccr", true);
        // Both setpoints are given values so that one slipping into the cell would break the exact
        // comparison below.
        ccr.settings.bottomSetpoint = 1.2;
        ccr.settings.decoSetpoint = 1.3;
        ccr.cylinders.clear();
        const auto tx = ostrakel::Gas::trimix(18, 45);
        const auto ean50 = ostrakel::Gas::nitrox(50);
        ccr.cylinders.emplace_back(ostrakel::Uuid::random(), tx, ostrakel::GasRole::diluent, 3.0,
                                   200.0, true);
        ccr.cylinders.emplace_back(ostrakel::Uuid::random(), ean50, ostrakel::GasRole::bailout, 7.0,
                                   200.0, true);
        // The expected text goes through the same wording call as the application's gas names, so
        // this checks which gases are listed, their order and the separator, not how a gas is
        // spelled.
        const auto shown = [](const ostrakel::Gas& gas) {
            return QString::fromStdString(ostrakel::GasWords::shown(gas.name()));
        };
        QCOMPARE(SavedPlansView::gasesText(ccr),
                 shown(tx) + QString::fromUtf8(" · ") + shown(ean50));
        // A plan with no levels gives an empty cell, not a placeholder.
        PlanInput none = named("none");
        none.levels.clear();
        QCOMPARE(SavedPlansView::levelsText(none), QString());
    }

    void caveRowNamesTheLineNotLevels() {
        // A cave plan keeps its swim legs as levels; the row must not read them as stays.
        PlanInput cave = ostrakel::testing::ocLineWithStage();
        // Read as stays, these legs would give a text such as "30 m × 67 min". That is why the
        // loop below looks for the "×" sign, which the line's own wording does not have.
        cave.levels = {{ostrakel::Uuid::random(), 30, 67, 0}, {ostrakel::Uuid::random(), 5, 67, 0}};
        // The feet are the converted metres, rounded: 300 m is 984.25 ft and shows as 984, 30 m is
        // 98.4 ft and shows as 98.
        const struct {
            const char* name;
            ostrakel::UnitSystem units;
            const char* language;
            const char* row;
        } cases[] = {
            {"metric", ostrakel::UnitSystem::metric, "en", "300 m of line, target at 30 m"},
            {"imperial", ostrakel::UnitSystem::imperial, "en", "984 ft of line, target at 98 ft"},
            {"russian", ostrakel::UnitSystem::metric, "ru", "линия 300 м, цель на глубине 30 м"},
        };
        for (const auto& c : cases) {
            // The guards put units and language back at the end of each pass, also when a failed
            // check returns early.
            ostrakel::tests::ScopedUnits units(c.units);
            ostrakel::tests::ScopedLanguage language(c.language);
            const QString row = SavedPlansView::levelsText(cave);
            QVERIFY2(!row.contains(QString::fromUtf8("×")), c.name);
            QCOMPARE(row, QString::fromUtf8(c.row));
        }
    }

    void rowMinutesAreTheResultScreensMinutes() {
        // The row reads the same whole minutes as the result screen's clock, which never
        // shows a started minute as done.
        for (const double minutes : {0.0, 62.49, 74.2, 75.0, 75.0004, 75.5, 119.999}) {
            const QString clock = QString::fromStdString(ostrakel::PlanFormatter::clock(minutes));
            QCOMPARE(SavedPlansView::runtimeText(minutes), clock.section(' ', 0, 0) + "′");
        }
        // Each kind of plan takes its run time from the calculation its own screen shows.
        const auto caveTotal = [](const PlanInput& plan) {
            ostrakel::Vizu::CalcOptions options;
            options.ndl = true;
            return ostrakel::Vizu::plan(plan, options, ostrakel::VizuFullEngine::hooks())
                .times.totalMin;
        };
        const auto scheduleTotal = [](const PlanInput& plan) {
            return ostrakel::Planning::plan(plan).runtimeMin;
        };
        const struct {
            const char* name;
            PlanInput plan;
            std::function<double(const PlanInput&)> screen;
        } cases[] = {
            {"open circuit", named("oc"), scheduleTotal},
            {"rebreather", named("ccr", true), scheduleTotal},
            {"cave, open circuit", ostrakel::testing::ocLineWithStage(), caveTotal},
            {"cave, rebreather", ostrakel::testing::ccrLine(), caveTotal},
        };
        for (const auto& c : cases) {
            // The result is optional, so it is checked for a value before it is read.
            const auto row = SavedPlansView::planRuntime(c.plan, std::nullopt);
            QVERIFY2(row.has_value(), c.name);
            const double shown = c.screen(c.plan);
            // The raw minutes are compared as well as the text, because rounding up hides
            // differences: 62.49 and 62.5 both read 63′. The tolerance leaves room for floating
            // point noise only.
            QVERIFY2(std::abs(*row - shown) < 1e-9, c.name);
            QCOMPARE(
                SavedPlansView::runtimeText(row),
                QString::fromStdString(ostrakel::PlanFormatter::clock(shown)).section(' ', 0, 0) +
                    "′");
        }
        // A cave plan's engine total is not its open-water schedule: the row must not read that.
        const PlanInput cave = ostrakel::testing::ocLineWithStage();
        // This keeps the cave cases above meaningful. If both calculations gave the same total for
        // this plan, a row using the wrong one would pass unnoticed.
        QVERIFY(std::abs(caveTotal(cave) - scheduleTotal(cave)) > 0.5);
    }

    void multiLevelRowsUseTheDiversUnits() {
        PlanInput plan = named("levels");
        // 21.3 m tells whether feet come from the stored depth or from the rounded metres: 21.3 m
        // is 69.9 ft and shows as 70, while 21 m would be 68.9 ft and show as 69.
        plan.levels = {ostrakel::DiveLevel(ostrakel::Uuid::random(), 30, 12, 0),
                       ostrakel::DiveLevel(ostrakel::Uuid::random(), 21.3, 8, 0)};
        const struct {
            const char* name;
            ostrakel::UnitSystem units;
            const char* language;
            const char* expected;
        } cases[] = {
            {"metric en", ostrakel::UnitSystem::metric, "en", "30 m × 12 min, 21 m × 8 min"},
            {"imperial en", ostrakel::UnitSystem::imperial, "en", "98 ft × 12 min, 70 ft × 8 min"},
            {"metric ru", ostrakel::UnitSystem::metric, "ru", "30 м × 12 мин, 21 м × 8 мин"},
        };
        for (const auto& c : cases) {
            // Set without a scoped guard, so the last lines of this test have to put metric and
            // English back.
            ostrakel::Units::set(c.units);
            ostrakel::I18n::setLanguage(c.language);
            QCOMPARE(SavedPlansView::levelsText(plan), QString::fromUtf8(c.expected));
        }
        // Russian imperial: feet, never metres, in every level.
        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        ostrakel::I18n::setLanguage("ru");
        const QString ru = SavedPlansView::levelsText(plan);
        // The spaces on both sides matter: they match the metre sign before "×" but not the start
        // of the word for minutes, which begins with the same letter.
        QVERIFY2(!ru.contains(QString::fromUtf8(" м ")), qPrintable(ru));
        // The feet text is taken from the formatter, so the test does not depend on the Russian
        // spelling of the unit. Only the first level is looked for; the check above rules out
        // metres in both.
        QVERIFY2(ru.contains(QString::fromStdString(
                     ostrakel::Units::format(30, ostrakel::UnitQuantity::depth, 0))),
                 qPrintable(ru));
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        ostrakel::I18n::setLanguage("en");
    }

    void aLevelOfNoMinutesIsNotListed() {
        // A cave plan's legs: the way down to the entrance is travel only, and once read
        // "9 m × 0 min" at the head of the row.
        const auto level = [](double depthM, double minutes) {
            return ostrakel::DiveLevel(ostrakel::Uuid::random(), depthM, minutes, 0);
        };
        // Minutes of a level are rounded to the nearest, unlike the run time: 8.47 reads 8 and
        // 16.87 reads 17. The cut for leaving a level out lies between 0.5, which is dropped, and
        // 0.6, which reads 1 min. Equal neighbours stay separate, a dropped level leaves no double
        // comma, and a plan whose only level is dropped gives an empty text.
        const struct {
            const char* name;
            std::vector<ostrakel::DiveLevel> levels;
            const char* expected;
        } cases[] = {
            {"cave legs",
             {level(9, 0.5), level(30, 8.47), level(30, 16.87), level(30, 16.87), level(9, 8.47)},
             "30 m × 8 min, 30 m × 17 min, 30 m × 17 min, 9 m × 8 min"},
            {"a pass between two levels",
             {level(30, 12), level(21, 0.3), level(15, 8)},
             "30 m × 12 min, 15 m × 8 min"},
            {"one level not timed yet", {level(30, 0)}, ""},
            {"a short level still counts",
             {level(30, 12), level(21, 0.6)},
             "30 m × 12 min, 21 m × 1 min"},
        };
        for (const auto& c : cases) {
            PlanInput plan = named(c.name);
            plan.levels = c.levels;
            QCOMPARE(SavedPlansView::levelsText(plan), QString::fromUtf8(c.expected));
        }
    }

    void theLevelsColumnTakesTheRoomTheNamesLeave() {
        Folders folders;
        Session session(folders);
        PlanInput legs = named("Caves · 30 m / 52 min");
        // Adds six levels to those the sample already has, from 30 m for 8 min to 25 m for 13 min,
        // to make a text long enough to compete with the names for width.
        for (int i = 0; i < 6; ++i) {
            legs.levels.emplace_back(ostrakel::Uuid::random(), 30 - i, 8 + i, 0);
        }
        session->plans().setSaved({legs, named("Tech · OC · 60 m / 29 min")});
        SavedPlansView view(*session.store, {});
        view.resize(1600, 600);
        view.show();
        // The levels cell has to exist before the code below reads it through the table pointer.
        QTRY_VERIFY_WITH_TIMEOUT(table(view) && table(view)->item(0, 2), workBoundMs);
        auto* t = table(view);
        auto* head = t->horizontalHeader();
        // A cell fits when its column is at least as wide as its text in the table's font. Column
        // 0 holds the names and column 2 the levels.
        const auto fits = [t, head](int row, int column) {
            return head->sectionSize(column) >=
                   t->fontMetrics().horizontalAdvance(t->item(row, column)->text());
        };
        const QString levels = t->item(0, 2)->text();
        // Column widths may settle only after further events, so this waits; the names are checked
        // afterwards, once the levels have taken their room.
        QTRY_VERIFY2_WITH_TIMEOUT(fits(0, 2), qPrintable(levels), workBoundMs);
        QVERIFY(fits(0, 0) && fits(1, 0));
        // Narrower, the names keep their words and the levels their whole text as help.
        view.resize(900, 600);
        // First wait until the levels are really cut short. Checked too early, the names would
        // still be measured in the wide layout and prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(!fits(0, 2), workBoundMs);
        QVERIFY(fits(0, 0) && fits(1, 0));
        QCOMPARE(t->item(0, 2)->toolTip(), levels);
    }

    void aMadeNameFollowsTheLanguageAndUnitsAndATypedOneStays() {
        Folders folders;
        Session session(folders);
        auto cave = ostrakel::Duzedurid::newTree(ostrakel::ProvMode::vizu);
        cave.answers.depth = 30;
        cave.answers.time = 50;
        const ostrakel::DuzeduridContext context(
            ostrakel::PlanSettings{}, ostrakel::DiveEnvironment(0, ostrakel::WaterType::fresh));
        PlanInput made = ostrakel::DuzeduridMapper::input(cave, context);
        made.id = ostrakel::Uuid::random();
        // Builds the name under the given language and units, then returns to English and metric
        // before handing it back, so neither call changes what the rest of the test starts from.
        // isRu() has to be read after the language is set.
        const auto nameIn = [&](const char* language, ostrakel::UnitSystem units) {
            ostrakel::I18n::setLanguage(language);
            ostrakel::Units::set(units);
            auto name = ostrakel::PlanCodes::planName(cave, context, ostrakel::PlanCodes::isRu());
            ostrakel::I18n::setLanguage("en");
            ostrakel::Units::set(ostrakel::UnitSystem::metric);
            return name;
        };
        const std::string ruMetric = nameIn("ru", ostrakel::UnitSystem::metric);
        const std::string enImperial = nameIn("en", ostrakel::UnitSystem::imperial);
        made.name = ruMetric;
        // A copy that differs from the made plan only in id and name. The answers behind both are
        // equal, so the name alone decides whether the list may reword it.
        PlanInput typed = made;
        typed.id = ostrakel::Uuid::random();
        typed.name = "Пещера у моста";
        session->plans().setSaved({made, typed});
        SavedPlansView view(*session.store, {});
        view.show();
        // Gives an empty text while the table or the cell is not there, so the waiting comparisons
        // below try again instead of reading through null.
        const auto cell = [&view](int row) {
            return table(view) && table(view)->item(row, 0) ? table(view)->item(row, 0)->text()
                                                            : QString();
        };
        // The units change through the session while the view is open, and the view has to follow.
        // The language is still English, so a name stored in Russian with metric units must now
        // read in English with feet.
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        QTRY_COMPARE_WITH_TIMEOUT(cell(0), QString::fromStdString(enImperial), workBoundMs);
        QVERIFY2(!cell(0).contains(QString::fromUtf8("мин")), qPrintable(cell(0)));
        QCOMPARE(cell(1), QString::fromUtf8("Пещера у моста"));
        // The stored name is left as it was written: the list only reads it.
        QCOMPARE(session->saved().front().name, ruMetric);
        session->kits().changeLanguage("ru");
        session->kits().setUnits(ostrakel::UnitSystem::metric);
        QTRY_COMPARE_WITH_TIMEOUT(cell(0), QString::fromStdString(ruMetric), workBoundMs);
        QCOMPARE(cell(1), QString::fromUtf8("Пещера у моста"));
        // The units are metric again already; only the language is left to put back for the tests
        // that follow.
        session->kits().changeLanguage("en");
    }

    void headersAreWholeInEveryLanguage() {
        Folders folders;
        Session session(folders);
        session->plans().setSaved({named("oc one"), named("ccr one", true)});
        SavedPlansView view(*session.store, {});
        view.resize(640, 480);
        view.show();
        for (const char* language : {"en", "ru", "de", "es", "zh", "zh-Hant"}) {
            session->kits().changeLanguage(language);
            dropStale();
            auto* head = table(view)->horizontalHeader();
            // The style keeps this margin on both sides of a header's words, so a section needs
            // the width of the text plus twice the margin to show it whole.
            const int margins =
                2 * head->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, head);
            // The first column stretches into what is left; every other keeps its words.
            for (int c = 1; c < head->count() - 1; ++c) {
                const QString words = table(view)->horizontalHeaderItem(c)->text();
                QVERIFY2(head->sectionSize(c) >=
                             head->fontMetrics().horizontalAdvance(words) + margins,
                         qPrintable(QString::fromLatin1(language) + ": " + words));
            }
            // A Russian screen's headers are Russian words, the run time's too.
            if (std::string_view(language) == "ru") {
                static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
                for (int c = 0; c < head->count(); ++c) {
                    const QString words = table(view)->horizontalHeaderItem(c)->text();
                    QVERIFY2(!words.contains(latin), qPrintable(words));
                }
            }
        }
        session->kits().changeLanguage("en");
    }

    void aGuidedPlanAChangeOfUnitsLeftOutOfDateReadsAsItOpens() {
        // Only the units are guarded here, and that is enough: the language does not change in
        // this test. They go back to what they were even if a check fails midway.
        const ostrakel::tests::ScopedUnits metric(ostrakel::UnitSystem::metric);
        Folders folders;
        Session session(folders);
        auto& vm = session->guided().duzedurid();
        const auto mode = ostrakel::ProvMode::ocTech;
        vm.selectMode(mode);
        vm.edit(mode, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
            a.depth = 30;
            a.time = 25;
            return a;
        });
        vm.computePlan(mode, true, true);
        QVERIFY(vm.tree(mode).summary);
        // The expected text comes from the summary stored with the guided plan, so the row is held
        // to the figure the plan itself shows. The check above makes sure there is a summary to
        // read.
        const QString calculated = SavedPlansView::runtimeText(vm.tree(mode).summary->runtime);
        vm.savePlan(mode, "Thirty");
        SavedPlansView view(*session.store, {});
        view.show();
        // The cell is looked up on every call because the rows may be made anew between checks. It
        // may be null, and text() turns that into an empty string so the waits go on.
        const auto cell = [&view] {
            return table(view) && table(view)->item(0, 3) ? table(view)->item(0, 3)
                                                          : static_cast<QTableWidgetItem*>(nullptr);
        };
        const auto text = [&cell] { return cell() ? cell()->text() : QString(); };
        QTRY_COMPARE_WITH_TIMEOUT(text(), calculated, workBoundMs);

        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        QVERIFY(vm.tree(mode).staleByUnits);
        // The figure the opened plan shows, marked as it is, not one worked out afresh.
        QTRY_COMPARE_WITH_TIMEOUT(text(), QString::fromUtf8("\u26a0") + calculated, workBoundMs);
        // The help text belongs to the warning sign: it is there while the row is marked and gone
        // again once the units match, as checked below.
        QVERIFY(!cell()->toolTip().isEmpty());

        session->kits().setUnits(ostrakel::UnitSystem::metric);
        // Going back to the units of the calculation clears the mark with no new calculation,
        // since the stored figure holds for them.
        QVERIFY(!vm.tree(mode).staleByUnits);
        QVERIFY(!vm.tree(mode).stale);
        QTRY_COMPARE_WITH_TIMEOUT(text(), calculated, workBoundMs);
        QVERIFY(cell()->toolTip().isEmpty());

        // Calculated again in the new units: the row gives the plan's figure of those units.
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        vm.recalc(mode);
        QVERIFY(!vm.tree(mode).stale);
        // The new figure is not fixed here, as it need not equal the metric one. Both conditions
        // are needed: without the second, the waiting sign would pass as an unmarked result.
        QTRY_VERIFY_WITH_TIMEOUT(!text().startsWith(QString::fromUtf8("\u26a0")) &&
                                     text() != QStringLiteral("…"),
                                 workBoundMs);
    }

    void filtersCountAndEmptyState() {
        Folders folders;
        Session session(folders);
        {
            // This view lives in its own block, so it is gone before plans are saved and the
            // second view is built.
            SavedPlansView view(*session.store, {});
            QVERIFY(find(view, "plans.empty"));
        }
        session->plans().setSaved({named("oc one"), named("ccr one", true), named("oc two")});
        SavedPlansView view(*session.store, {});
        view.show();
        QVERIFY(!find(view, "plans.empty"));
        // Kind 0 lists all plans, 1 open circuit, 2 rebreather and 3 caves. None of the three
        // saved plans is a cave plan, so kind 3 gives no rows.
        const struct {
            int kind;
            int rows;
        } cases[] = {{0, 3}, {1, 2}, {2, 1}, {3, 0}};
        for (const auto& c : cases) {
            find<ChoiceChips>(view, "plans.kind")->setSelection(c.kind);
            // The signal is emitted by hand because setting the selection from code stands in for
            // a click only in part: the page filters on the signal.
            emit find<ChoiceChips>(view, "plans.kind")->selectionWritten(c.kind);
            QCOMPARE(table(view)->rowCount(), c.rows);
            // The count is of all saved plans, not of the rows shown: it stays at 3 even where the
            // filter leaves none.
            QCOMPARE(find<QLabel>(view, "plans.count")->text(), QStringLiteral("3 plans"));
        }
        // The count agrees with its noun in each language's forms.
        const struct {
            const char* language;
            std::vector<ostrakel::PlanInput> plans;
            const char* shown;
        } counts[] = {
            {"en", {named("one")}, "1 plan"},
            {"ru", {named("one")}, "1 план"},
            {"ru", {named("a"), named("b")}, "2 плана"},
            {"ru", {named("a"), named("b"), named("c"), named("d"), named("e")}, "5 планов"}};
        // Russian has three forms, so 1, 2 and 5 plans are needed to reach each of them. A new
        // view is built for each case, after the language and plans are set.
        for (const auto& c : counts) {
            ostrakel::I18n::setLanguage(c.language);
            session->plans().setSaved(c.plans);
            SavedPlansView counted(*session.store, {});
            QCOMPARE(find<QLabel>(counted, "plans.count")->text(), QString::fromUtf8(c.shown));
        }
        ostrakel::I18n::setLanguage("en");
        session->plans().setSaved({named("oc one"), named("ccr one", true), named("oc two")});
        // A page opened for cave plans starts at caves, once.
        SavedPlansView::cavesOnlyOnce() = true;
        SavedPlansView caves(*session.store, {});
        QCOMPARE(caves.kind(), 3);
        SavedPlansView next(*session.store, {});
        QCOMPARE(next.kind(), 0);
    }

    // The count beside the paste button keeps its gap and its whole text in every language, at
    // the narrowest width the page allows as at a wide one.
    void theCountNeverTouchesThePasteButton() {
        Folders folders;
        Session session(folders);
        for (const char* language : {"en", "ru", "de", "es", "zh", "zh-Hant"}) {
            ostrakel::I18n::setLanguage(language);
            for (std::size_t saved : {std::size_t{0}, std::size_t{5}}) {
                std::vector<PlanInput> plans;
                for (std::size_t i = 0; i < saved; ++i) {
                    plans.push_back(named(std::to_string(i).c_str()));
                }
                session->plans().setSaved(plans);
                SavedPlansView view(*session.store, {});
                view.show();
                // The narrowest width is asked of each view anew, since it can change with the
                // language and the length of the count.
                for (const int width : {view.minimumSizeHint().width(), 1400}) {
                    view.resize(width, 700);
                    // Applies the layout at once. Otherwise the geometry read below could still be
                    // that of the previous width.
                    view.layout()->activate();
                    const auto* count = find<QLabel>(view, "plans.count");
                    const auto* paste = find<QPushButton>(view, "plans.paste");
                    const QString what = QStringLiteral("%1, %2 plans, %3 px")
                                             .arg(QString::fromLatin1(language))
                                             .arg(saved)
                                             .arg(width);
                    // right() is the last pixel inside the label, so at least four free pixels
                    // must lie between the two: a label ending at 200 needs the button to start at
                    // 205 or later.
                    QVERIFY2(count->geometry().right() + 4 < paste->geometry().left(),
                             qPrintable(what));
                    // A gap alone could come from squeezing the label, so it must also be as wide
                    // as its text asks for.
                    QVERIFY2(count->width() >= count->sizeHint().width(), qPrintable(what));
                }
            }
        }
        ostrakel::I18n::setLanguage("en");
    }

    void duplicateDeleteAndOpen() {
        Folders folders;
        Session session(folders);
        std::vector<PlanInput> five;
        for (const char* n : {"a", "b", "c", "d", "e"}) {
            five.push_back(named(n));
        }
        session->plans().setSaved(five);
        int opened = 0;
        SavedPlansView view(*session.store, [&opened] { ++opened; });
        view.show();
        // The copy goes in straight after its original: row 2 stays as it was and the copy becomes
        // index 3. It has an id of its own and a name made from the original's.
        find<QAbstractButton>(view, "plans.row.2.dup")->click();
        QCOMPARE(session->saved().size(), 6u);
        const PlanInput& copy = session->saved()[3];
        QVERIFY(copy.id != five[2].id);
        QCOMPARE(copy.name, ostrakel::I18n::text(1024, "c"));
        QCOMPARE(session->saved()[2], five[2]);

        // Deleting asks first. Cancel must leave all six plans, and the question has to come up
        // again on the next click before the plan is dropped.
        find<QAbstractButton>(view, "plans.row.0.delete")->click();
        QVERIFY(view.deleteQuestion());
        find<QAbstractButton>(*view.deleteQuestion(), "plans.deleteAsk.cancel")->click();
        QCOMPARE(session->saved().size(), 6u);
        find<QAbstractButton>(view, "plans.row.0.delete")->click();
        find<QAbstractButton>(*view.deleteQuestion(), "plans.deleteAsk.delete")->click();
        QCOMPARE(session->saved().size(), 5u);
        QCOMPARE(session->saved().front().name, std::string("b"));

        // Rows are numbered afresh after a delete, so row 0 is now plan "b". Opening it makes it
        // the session's tech plan and calls the view's callback exactly once.
        find<QAbstractButton>(view, "plans.row.0.open")->click();
        QCOMPARE(session->tech().id, session->saved().front().id);
        QCOMPARE(opened, 1);
    }

    void rowsFarDownGetTheirButtonsWhenScrolledTo() {
        Folders folders;
        Session session(folders);
        std::vector<PlanInput> many;
        for (int i = 0; i < 300; ++i) {
            many.push_back(named(("plan " + std::to_string(i)).c_str()));
        }
        session->plans().setSaved(many);
        int opened = 0;
        SavedPlansView view(*session.store, [&opened] { ++opened; });
        view.resize(900, 500);
        view.show();
        // What is on screen decides which rows have buttons, so the window has to be up before the
        // scroll.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(table(view)->rowCount(), 300);
        QCOMPARE(table(view)->item(250, 0)->text(), QString("plan 250"));
        table(view)->scrollToItem(table(view)->item(250, 0));
        // All 300 rows have their texts from the start, but the buttons of row 250 may come only
        // after the scroll, hence the wait. The id check then shows that the button acts on its
        // own row's plan.
        QTRY_VERIFY(find<QAbstractButton>(view, "plans.row.250.open"));
        find<QAbstractButton>(view, "plans.row.250.open")->click();
        QCOMPARE(session->tech().id, many[250].id);
        QCOMPARE(opened, 1);
        // Another filter makes the rows anew, with the buttons of its own plans.
        emit find<ChoiceChips>(view, "plans.kind")->selectionWritten(2);
        QCOMPARE(table(view)->rowCount(), 0);
        emit find<ChoiceChips>(view, "plans.kind")->selectionWritten(0);
        table(view)->scrollToTop();
        QTRY_VERIFY(find<QAbstractButton>(view, "plans.row.0.open"));
    }

    void runTimesFollowTheCalculationInput() {
        Folders folders;
        Session session(folders);
        PlanInput plan = named("timed");
        session->plans().setSaved({plan});
        SavedPlansView view(*session.store, {});
        view.show();
        QVERIFY(waitFor([&] { return view.runtime(session->saved().front()).has_value(); }));
        const double first = *view.runtime(session->saved().front());
        // The minute sign shows that the cell was updated as well, not just the stored value: a
        // row still waiting reads "…".
        QVERIFY(table(view)->item(0, 3)->text().endsWith("′"));
        // Saved again under its id with a longer bottom time: worked out anew.
        plan.levels.front().durationMin += 10;
        session->plans().setSaved({plan});
        QVERIFY(!view.runtime(plan));
        QVERIFY(waitFor([&] { return view.runtime(plan).has_value(); }));
        QVERIFY(*view.runtime(plan) > first);
        // Hidden, the page works nothing out.
        view.hide();
        plan.levels.front().durationMin += 5;
        session->plans().setSaved({plan});
        // Waiting for the pool gives the last check its meaning: a calculation started by the
        // hidden page would have had time to finish, so a missing value means that none was taken
        // up.
        QVERIFY(session->calcPool().waitForDone(workBoundMs));
        settleLayouts();
        QVERIFY(!view.runtime(plan));
    }

    void damagedRecords() {
        Folders folders;
        {
            // The first session only writes a valid plans.json. It is closed before the file is
            // edited, and the broken entries are then read by a second session.
            Session first(folders);
            first->plans().setSaved({named("good")});
            QVERIFY(first->persist());
        }
        auto plans = nlohmann::json::parse(folders.read("plans.json"));
        // Two kinds of damage: an object whose id is a number but whose name can still be read,
        // and an array with no name at all. The good plan beside them must still load.
        plans.push_back({{"name", "Bad/plan:1"}, {"id", 5}});
        plans.push_back(nlohmann::json::array({1, 2}));
        folders.write("plans.json", plans.dump());
        Session session(folders);
        QCOMPARE(session->plans().damagedPlans().size(), 2u);
        SavedPlansView view(*session.store, {});
        view.show();
        DamagedPlansBox* box = view.damagedBox();
        QVERIFY(box);
        QCOMPARE(find<QLabel>(*box, "plans.damaged.name.1")->text(),
                 QString::fromStdString(ostrakel::PlatformWording::text("PLAN_DAMAGED_UNNAMED")));
        // The file name is built from the record's name, with "/" and ":" each replaced by "-" so
        // that it can be used as a file name.
        QCOMPARE(session->plans().damagedPlans()[0].fileName(),
                 std::string("Trevanor-Bad-plan-1.json"));

        // Saved as the bytes held; a failed write is said.
        const QString target = folders.data.path() + "/out.json";
        QString proposed;
        // The picker stands in for the file dialog, which would stop the test, and keeps the name
        // the box proposes.
        box->setSavePicker([&](QWidget*, const QString& name) {
            proposed = name;
            return target;
        });
        find<QAbstractButton>(*box, "plans.damaged.export.0")->click();
        QCOMPARE(proposed, QString("Trevanor-Bad-plan-1.json"));
        QCOMPARE(folders.read("out.json"), session->plans().damagedPlans()[0].json);
        // The folder in this path does not exist, so the write fails, and the message shown has to
        // name the file.
        box->setSavePicker([&](QWidget*, const QString&) {
            return folders.data.path() + "/missing/folder/out.json";
        });
        find<QAbstractButton>(*box, "plans.damaged.export.0")->click();
        QVERIFY(session->showMessage());
        QVERIFY(QString::fromStdString(session->message()).contains("out.json"));

        // Cancel keeps it; delete drops it and rewrites the file without it.
        find<QAbstractButton>(*box, "plans.damaged.delete.0")->click();
        find<QAbstractButton>(*box->question(), "plans.damaged.ask.cancel")->click();
        QCOMPARE(session->plans().damagedPlans().size(), 2u);
        find<QAbstractButton>(*box, "plans.damaged.delete.0")->click();
        find<QAbstractButton>(*box->question(), "plans.damaged.ask.delete")->click();
        QCOMPARE(session->plans().damagedPlans().size(), 1u);
        // Nothing in this test asks for a save after the delete, so the file can lack the record
        // only if deleting it wrote the file.
        QVERIFY(!QString::fromStdString(folders.read("plans.json")).contains("Bad/plan"));
        QCOMPARE(session->saved().size(), 1u);
        // With no saved plans the empty state shows under the box.
        session->plans().setSaved({});
        QVERIFY(find(view, "plans.empty"));
        // One damaged record is still left, so the box has to stay although the list of saved
        // plans is empty.
        QVERIFY(view.damagedBox());
    }
};

TREVANOR_QT_MAIN(SavedPlansTest)
} // namespace trevanor::tests::saved_plans_test
#include "saved_plans_test.moc"
