// The proposed gas sets over a real guided model: computed off the main thread, the optimal
// card chosen by default unless it fails the check, a choice written as one model call, and older
// cards dimmed while the cards of the new answers are computed. The cylinder chips: one row or one
// column, by role.
#include "guided_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/calc_cards_view.hpp"
#include "trevanor/guided/flow_chips.hpp"
#include "trevanor/state/store_guided.hpp"

#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_gas_fork.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/plan_texts.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>

namespace trevanor::tests::calc_cards_view_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ProvMode;

// Tests that need the guided model follow one path: set the language, open a session on its own
// folders, write the answers with model.edit, build a CalcCardsView on the session's store, let
// the event loop run until the cards arrive, then read the captions from child widgets found by
// object name. Expected words come mostly from the same text helpers and card data, so the tests
// compare widget and model rather than fixed sentences.
class CalcCardsViewTest : public QObject {
    Q_OBJECT

private slots:
    // For each language the labels in a card's button are compared with that card's own
    // gasWarnings(), so the test doesn't depend on the wording of a warning.
    void aCardSaysTheGasWarningsItsPlanRaises() {
        // Tx19/55 with EAN50 at 60 m: the switch's counter-diffusion warning was read only on
        // the result, after the set was taken.
        for (const char* language : {"en", "ru"}) {
            // Declared first in the loop body, so it is destroyed last, after the view and the
            // session of this pass. Keep it ahead of setLanguage.
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(language);
            // The session is built on these folders and must go before them; the order of the two
            // declarations ensures that.
            Folders folders;
            Session session(folders);
            auto& model = session->guided().duzedurid();
            // The answers are written before the view exists, so its first calculation is already
            // for this dive. The lambda gets a copy of the answers and returns the changed one.
            model.edit(ProvMode::ocTech, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
                a.depth = 60;
                a.time = 25;
                return a;
            });
            CalcCardsView view(*session.store, ProvMode::ocTech);
            // The spy has to be attached before the event loop runs. A cardsShown emitted earlier
            // would not be counted, and wait() would then run to its time limit.
            QSignalSpy shown(&view, &CalcCardsView::cardsShown);
            QVERIFY(shown.wait(workBoundMs));
            QVERIFY(view.cards() && !view.cards()->empty());
            bool said = false;
            for (const auto& card : *view.cards()) {
                // Each card's button is named after the raw value of its pick, as in
                // "plan.pick.optimal", so card and button are matched by name and not by position.
                auto* button =
                    view.findChild<QPushButton*>("plan.pick." + q(ostrakel::rawValue(card.pick)));
                // QVERIFY leaves the test function on failure, so the lines below it never use a
                // null button.
                QVERIFY(button);
                QStringList lines;
                for (const auto* label : button->findChildren<QLabel*>("plan.pick.gasWarning")) {
                    lines << label->text();
                }
                const auto warnings = card.gasWarnings();
                // The count catches a surplus or a missing label, and the loop below catches wrong
                // words. The cast is there because QCOMPARE wants the same type on both sides.
                QCOMPARE(lines.size(), qsizetype(warnings.size()));
                for (const auto& warning : warnings) {
                    // The warning sign and the space after it are part of the label's text, so the
                    // bare warning would not match an entry of the list.
                    QVERIFY2(lines.contains(QStringLiteral("\u26a0 ") + q(warning)),
                             qPrintable(q(warning)));
                    said = true;
                }
            }
            // Without this the test would pass on cards that raise no warning at all, since both
            // lists would be empty. It is asked of each language separately.
            QVERIFY2(said, language);
        }
    }

    // Walks one view through its states: no cards and a busy label, fresh cards, stale cards after
    // a click, fresh cards again, then stale through a change made outside the view. One spy
    // serves all the waits, because wait() asks for a new emission each time.
    void cardsComeOffMainAndAChoiceDimsThemUntilRecomputed() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        auto& model = session->guided().duzedurid();
        model.edit(ProvMode::ocTech, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
            a.depth = 50;
            a.time = 20;
            return a;
        });
        CalcCardsView view(*session.store, ProvMode::ocTech);
        QSignalSpy shown(&view, &CalcCardsView::cardsShown);
        // The event loop has not run since the constructor, so there can be no cards yet, only the
        // busy label. The wait below is what lets the result in.
        QVERIFY(!view.cards());
        QVERIFY(view.findChild<QLabel*>("plan.pick.busy"));
        QVERIFY(shown.wait(workBoundMs));
        QVERIFY(view.cards() && !view.cards()->empty());
        auto* optimal = view.findChild<QPushButton*>("plan.pick.optimal");
        // Nobody has clicked yet, so the checked state comes from the default choice alone.
        QVERIFY(optimal && optimal->isChecked());
        const auto line = optimal->findChild<QLabel*>("plan.pick.line")->text();
        QVERIFY2(line.startsWith("TTS ") && line.contains("CNS") && line.contains("reserve"),
                 qPrintable(line));
        QPushButton* other = nullptr;
        // Takes whichever alternative to the optimal card is offered. With both present the later
        // name wins, so "plan.pick.reserve" is clicked; with only one present, that one is.
        for (const char* pick : {"plan.pick.min", "plan.pick.reserve"}) {
            if (auto* b = view.findChild<QPushButton*>(pick)) {
                other = b;
            }
        }
        QVERIFY(other);
        // The name is copied before the click because the cards are shown anew after the
        // calculation. The button is then looked up by name instead of through a pointer taken
        // earlier.
        const QString otherName = other->objectName();
        QTest::mouseClick(other, Qt::LeftButton);
        // Checked before the next wait: the click itself must mark the cards stale, not the
        // arrival of the new result.
        QVERIFY(view.stale());
        QVERIFY(view.findChild<QLabel*>("plan.pick.busy"));
        QVERIFY(shown.wait(workBoundMs));
        // Fresh cards must clear the stale mark, and the clicked pick must have survived the
        // recalculation as the checked one.
        QVERIFY(!view.stale());
        QVERIFY(view.findChild<QPushButton*>(otherName)->isChecked());
        QVERIFY(!view.findChild<QLabel*>("plan.pick.busy"));

        // A change of depth elsewhere dims the cards at once.
        model.edit(ProvMode::ocTech, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
            a.depth = 45;
            return a;
        });
        // The edit went to the model and not through the view, so the view can be stale here only
        // if it follows the model's changes. No wait stands between the two, so it must react
        // within the edit.
        QVERIFY(view.stale());
        QVERIFY(shown.wait(workBoundMs));
        QVERIFY(!view.stale());
    }

    // Rebuilds the start and the runtime part of each caption from the card's summary and looks
    // for them in the button's line.
    void aSetNamesItsTimesAsTheResultDoes() {
        // The result shows whole minutes; a set's caption names the same figures, not tenths.
        struct Case {
            const char* language;
            ProvMode mode;
            double depthM;
            double timeMin;
        };
        // Both languages meet both kinds of caption: whole minutes for ocTech and clock time for
        // vizu.
        const Case cases[] = {{"en", ProvMode::ocTech, 50, 20},
                              {"ru", ProvMode::ocTech, 62, 23},
                              {"ru", ProvMode::vizu, 20, 40},
                              {"en", ProvMode::vizu, 25, 30}};
        // Gathered over all cases and checked once at the end, so a single open-circuit card with
        // a fractional time fails the test.
        bool fractional = false;
        for (const auto& c : cases) {
            const char* language = c.language;
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(language);
            Folders folders;
            Session session(folders);
            session->guided().duzedurid().edit(c.mode, ostrakel::ProvNode::dt,
                                               [&c](ostrakel::TreeAnswers a) {
                                                   a.depth = c.depthM;
                                                   a.time = c.timeMin;
                                                   return a;
                                               });
            CalcCardsView view(*session.store, c.mode);
            QSignalSpy shown(&view, &CalcCardsView::cardsShown);
            QVERIFY(shown.wait(workBoundMs));
            QVERIFY(view.cards() && !view.cards()->empty());
            for (const auto& card : *view.cards()) {
                const auto* button =
                    view.findChild<QPushButton*>("plan.pick." + q(ostrakel::rawValue(card.pick)));
                QVERIFY(button);
                const QString line = button->findChild<QLabel*>("plan.pick.line")->text();
                // Selects the clock format for the caption and also takes the card out of the
                // whole-minute check below.
                const bool cave = c.mode == ProvMode::vizu;
                // A time is whole when rounding leaves it unchanged: 38 passes, while 37.5 rounds
                // to 38, differs and sets the flag. Cave cards are left out because their captions
                // carry seconds.
                fractional = fractional ||
                             (!cave && (card.summary.tts != std::round(card.summary.tts) ||
                                        card.summary.runtime != std::round(card.summary.runtime)));
                // A cave set's time is from the target, named as the result's tile names it: in
                // minutes and seconds, as its time lines read.
                const auto figure = [cave](double minutes) {
                    // The summary holds minutes, so a cave figure is first turned into seconds and
                    // then into clock text. The other modes print the rounded number through
                    // I18n::number, in the form of the current language.
                    return cave ? q(ostrakel::PlanFormatter::clockText(
                                      ostrakel::PlanFormatter::momentSeconds(minutes), 0))
                                : q(ostrakel::I18n::number(std::round(minutes)));
                };
                // The title depends on the mode, and the separator after the figure is part of the
                // match. For a time of 38 under the title "TTS" the line must begin "TTS 38 · ",
                // so "TTS 38.5 · " would fail.
                const QString tts =
                    q(ostrakel::PT::ttsTitle(c.mode)) + " " + figure(card.summary.tts) + " · ";
                // The space before and the "· CNS" after pin the figure to its place: a runtime of
                // 62 is not found inside 162 or 62.5.
                const QString runtime = " " + figure(card.summary.runtime) + " · CNS";
                QVERIFY2(line.startsWith(tts) && line.contains(runtime),
                         qPrintable(QString(language) + ": " + line));
            }
        }
        // These open-circuit sets stop on the minute grid: no tenths can reach a caption.
        QVERIFY(!fractional);
    }

    // One session serves both cases. Language and units are set before each view is built, and the
    // view of the first case is gone before the second begins.
    void chipSizesKeepTheirUnitWhateverTheDecimalMark() {
        LocaleGuard locale;
        Folders folders;
        Session session(folders);
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
            const char* unit;
        };
        // The imperial unit holds a full stop of its own, which must survive when the number's
        // decimal point is written as a comma. The metric unit starts with a space, so the gap
        // between number and unit is checked too.
        const Case cases[] = {
            {"ru", ostrakel::UnitSystem::imperial, "\u043a\u0443\u0431. \u0444\u0442"},
            {"ru", ostrakel::UnitSystem::metric, " \u043b"}};
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::Units::set(c.units);
            auto& model = session->guided().duzedurid();
            model.edit(ProvMode::ocTech, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
                a.depth = 45;
                a.time = 25;
                return a;
            });
            CalcCardsView view(*session.store, ProvMode::ocTech);
            QSignalSpy shown(&view, &CalcCardsView::cardsShown);
            QVERIFY(shown.wait(workBoundMs));
            const auto rows = view.findChildren<FlowChips*>();
            // With no rows the loops below would check nothing and the test would pass.
            QVERIFY(!rows.isEmpty());
            for (auto* row : rows) {
                for (auto* chip : row->chips()) {
                    const QString text = chip->text();
                    // Asked of every chip in every row, so each cylinder's text has to carry its
                    // size with the unit.
                    QVERIFY2(text.contains(QString::fromUtf8(c.unit)), qPrintable(text));
                    // Looks for the unit with its full stop turned into a comma, the form left
                    // behind if the decimal mark were replaced across the whole text and not just
                    // in the number.
                    QVERIFY2(!text.contains(QString::fromUtf8("\u043a\u0443\u0431, ")),
                             qPrintable(text));
                }
            }
        }
    }

    // Only cards whose gas all ends above the reserve are examined. On those the caption must not
    // name the reserve, and if the card is flagged by reserveShort() it must name the plan
    // instead.
    void aSetFailedByAnotherDangerDoesNotBlameItsReserve() {
        // At 62 m for 20 min every set fails by a danger other than its gas, with more than the
        // 50 bar reserve left: the caption read "reserve ✗". (At 23 min a bottom mix within the
        // density limit now takes the gas below the reserve too.)
        struct Case {
            const char* language;
            double depthM;
            double timeMin;
            const char* reserveFails;
            const char* planFails;
        };
        const Case cases[] = {{"ru", 62, 20, "резерв ✗", "план ✗"},
                              {"en", 62, 20, "reserve ✗", "plan ✗"},
                              {"en", 50, 20, "reserve ✗", "plan ✗"}};
        // Set once a card with enough gas is still flagged. It spans all cases, so not every dive
        // has to produce such a card.
        bool dangerOnly = false;
        for (const auto& c : cases) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(c.language);
            Folders folders;
            Session session(folders);
            session->guided().duzedurid().edit(ProvMode::ocTech, ostrakel::ProvNode::dt,
                                               [&c](ostrakel::TreeAnswers a) {
                                                   a.depth = c.depthM;
                                                   a.time = c.timeMin;
                                                   return a;
                                               });
            // Read from the session's own settings, so the test uses the same limit as the
            // calculation and not a copy of the number.
            const double reserve = session->guided().duzedurid().context().settings.reserveBar;
            CalcCardsView view(*session.store, ProvMode::ocTech);
            QSignalSpy shown(&view, &CalcCardsView::cardsShown);
            QVERIFY(shown.wait(workBoundMs));
            QVERIFY(view.cards() && !view.cards()->empty());
            for (const auto& card : *view.cards()) {
                const auto* button =
                    view.findChild<QPushButton*>("plan.pick." + q(ostrakel::rawValue(card.pick)));
                QVERIFY(button);
                const QString line = button->findChild<QLabel*>("plan.pick.line")->text();
                // Every gas must end strictly above the reserve. With a reserve of 50, end
                // pressures of 80 and 51 count as above, while 80 and 50 do not. An empty gas list
                // counts as above, as all_of is true for an empty range.
                const bool above =
                    std::all_of(card.summary.gas.begin(), card.summary.gas.end(),
                                [&](const auto& g) { return g.endPressure > reserve; });
                // A card with gas at or below the reserve may rightly blame it, so its caption
                // says nothing about this rule.
                if (!above) {
                    continue;
                }
                QVERIFY2(!line.contains(QString::fromUtf8(c.reserveFails)), qPrintable(line));
                // The flag can be set although every cylinder ends above the reserve, so it does
                // not by itself mean too little gas. That is why the caption has to tell the two
                // apart.
                if (card.reserveShort()) {
                    dangerOnly = true;
                    QVERIFY2(line.contains(QString::fromUtf8(c.planFails)), qPrintable(line));
                }
            }
        }
        // Shows that the wording check for a failed plan really ran on some card; otherwise the
        // loop could skip them all.
        QVERIFY(dangerOnly);
    }

    // Works out the expected figure from the card's data, choosing the bailout plan or the main
    // plan, and expects it in the caption under the matching label.
    void eachSetNamesItsOwnGasFigure() {
        // Two rebreather sets, 2 and 3 bailout cylinders, both read "175 bar": the loop's
        // oxygen, the same on every card. A rebreather card names its bailout's gas left, an
        // open-circuit card its lowest gas left, each under a label that says which it is.
        struct Case {
            const char* language;
            ProvMode mode;
            double depthM;
            double timeMin;
            const char* bailoutLabel;
            const char* lowestLabel;
        };
        // Both labels stand in each case although one of them is expected. The choice follows the
        // card's data, and the last check in the loop ties that choice to the mode.
        const Case cases[] = {
            {"en", ProvMode::ccrTech, 45, 28, "bailout left ", "lowest left "},
            {"ru", ProvMode::ccrTech, 45, 28, "бейлаут: остаток ", "мин. остаток "},
            {"en", ProvMode::ocTech, 60, 25, "bailout left ", "lowest left "},
        };
        for (const auto& c : cases) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(c.language);
            Folders folders;
            Session session(folders);
            session->guided().duzedurid().edit(c.mode, ostrakel::ProvNode::dt,
                                               [&c](ostrakel::TreeAnswers a) {
                                                   a.depth = c.depthM;
                                                   a.time = c.timeMin;
                                                   return a;
                                               });
            CalcCardsView view(*session.store, c.mode);
            QSignalSpy shown(&view, &CalcCardsView::cardsShown);
            QVERIFY(shown.wait(workBoundMs));
            QVERIFY(view.cards() && !view.cards()->empty());
            for (const auto& card : *view.cards()) {
                const auto* button =
                    view.findChild<QPushButton*>("plan.pick." + q(ostrakel::rawValue(card.pick)));
                QVERIFY(button);
                const QString line = button->findChild<QLabel*>("plan.pick.line")->text();
                const auto& bailout = card.summary.bailout;
                // The bailout counts only if it exists, was calculated without an error and lists
                // some gas. Otherwise the main plan's gas is used, as on an open-circuit card.
                const bool bailoutGas = bailout && !bailout->error && !bailout->gas.empty();
                const auto& gas = bailoutGas ? bailout->gas : card.summary.gas;
                // There is no lowest figure without gas, and front() below needs at least one
                // entry.
                if (gas.empty()) {
                    continue;
                }
                // The highest start pressure among the card's cylinders: starts of 200 and 232
                // give 232. It goes to GasWords::left together with the lowest end pressure.
                double fill = 0;
                for (const auto& cylinder : card.cylinders) {
                    fill = std::max(fill, cylinder.startBar);
                }
                // Starts from the first gas, not from zero, since a zero start would always remain
                // the minimum. End pressures of 80 and 65 give 65.
                double lowest = gas.front().endPressure;
                for (const auto& g : gas) {
                    lowest = std::min(lowest, g.endPressure);
                }
                const QString expected =
                    QString::fromUtf8(bailoutGas ? c.bailoutLabel : c.lowestLabel) +
                    q(ostrakel::GasWords::left(lowest, fill));
                QVERIFY2(line.contains(expected), qPrintable(line + " / " + expected));
                // Works both ways: a rebreather card without usable bailout gas fails here, and so
                // does an open-circuit card that has some.
                QVERIFY2(bailoutGas == (c.mode == ProvMode::ccrTech),
                         qPrintable(QString(c.language) + ": " + line));
            }
        }
    }

    // Three texts are checked against each other: the caption with the loop's CNS, the diluent
    // chip in the current language, and the banner over the sets with the bailout's CNS.
    void aRebreatherCardsCnsIsTheLoopsBesideTheBailoutsWarning() {
        // 60 m for 25 min on air diluent: the step warns of the bailout's CNS above 100 % while
        // the cards carry the loop's, about half of it. Each figure names its plan; an
        // open-circuit card, with no second plan, keeps its plain "CNS".
        struct Case {
            const char* language;
            ProvMode mode;
            bool loop;
        };
        const Case cases[] = {{"en", ProvMode::ccrTech, true},
                              {"ru", ProvMode::ccrTech, true},
                              {"en", ProvMode::ocTech, false}};
        for (const auto& c : cases) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(c.language);
            Folders folders;
            Session session(folders);
            auto& model = session->guided().duzedurid();
            model.edit(c.mode, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
                a.depth = 60;
                a.time = 25;
                a.diluent = "Air";
                return a;
            });
            model.selectBranch(c.mode, ostrakel::GasBranch::calc);
            CalcCardsView view(*session.store, c.mode);
            // Polls, with the event loop running, until cards are present, none are stale and the
            // busy label is gone. This waits for a settled view, where a single cardsShown could
            // be followed by another calculation.
            QTRY_VERIFY_WITH_TIMEOUT(view.cards() && !view.stale() &&
                                         !view.findChild<QLabel*>("plan.pick.busy"),
                                     workBoundMs);
            const QString what = QString::fromLatin1(c.language);
            QVERIFY2(!view.cards()->empty(), qPrintable(what));
            // The text filled with an empty figure leaves only its fixed words, which serve below
            // to tell a loop caption from a plain one.
            const QString loopMark = q(ostrakel::I18n::text(29020, std::string()));
            for (const auto& card : *view.cards()) {
                auto* button =
                    view.findChild<QPushButton*>("plan.pick." + q(ostrakel::rawValue(card.pick)));
                QVERIFY(button);
                const QString line = button->findChild<QLabel*>("plan.pick.line")->text();
                // The caption's form has no space before the percent sign, for instance "45%". The
                // banner check further down looks for a form with a space.
                const QString cns =
                    QString::number(ostrakel::PlanFormatter::cnsPercent(card.summary.cns)) + "%";
                const QString expected = c.loop ? q(ostrakel::I18n::text(29020, cns.toStdString()))
                                                : QStringLiteral("· CNS ") + cns;
                QVERIFY2(line.contains(expected), qPrintable(what + ": " + line));
                // Checks both directions: the loop's words must be there on a rebreather card and
                // absent on an open-circuit one.
                QVERIFY2(c.loop == line.contains(loopMark.trimmed()),
                         qPrintable(what + ": " + line));
            }
            // The loop's diluent chip reads in the diver's language, as the step's summary does.
            for (auto* row : view.findChildren<FlowChips*>()) {
                // A chip may begin with the translated name of air, which in some language can be
                // "Air" itself. Failing that, it must not begin with the untranslated "Air ".
                // Chips of other gases pass through the second condition.
                for (auto* chip : row->chips()) {
                    QVERIFY2(chip->text().startsWith(q(ostrakel::GasWords::shown("Air"))) ||
                                 !chip->text().startsWith(QStringLiteral("Air ")),
                             qPrintable(what + ": " + chip->text()));
                }
            }
            // The rest concerns the banner about the bailout, which an open-circuit dive doesn't
            // have.
            if (!c.loop) {
                continue;
            }
            // The step's banner names the bailout's CNS as the bailout's, and its figure is
            // not the loop's.
            auto* banner = view.findChild<QLabel*>("plan.pick.nonePasses");
            QVERIFY2(banner, qPrintable(what));
            // Keeps what stands before "CNS" in the template: from "a CNS b" it takes "a". Those
            // words mark the figure as the bailout's.
            const QString bailoutMark = q(ostrakel::I18n::text(28700, std::string()))
                                            .section(QStringLiteral("CNS"), 0, 0)
                                            .trimmed();
            // The mark must not be empty, because contains() is true for an empty string and the
            // check would then prove nothing.
            QVERIFY2(!bailoutMark.isEmpty() && banner->text().contains(bailoutMark),
                     qPrintable(what + ": " + banner->text()));
            const QString loopCns = QString::number(
                ostrakel::PlanFormatter::cnsPercent(view.cards()->front().summary.cns));
            // The leading space keeps a loop figure of 45 from matching inside a bailout figure
            // such as 145: " 45 %" does not occur in " 145 %".
            QVERIFY2(!banner->text().contains(QStringLiteral("CNS ") + loopCns + " %") &&
                         !banner->text().contains(QStringLiteral(" ") + loopCns + " %"),
                     qPrintable(what + ": " + banner->text()));
        }
    }

    // Runs in two stages: first the card chosen without any click, compared with the rule in
    // DuzeduridGasFork, then a card taken by a click, which must stay taken.
    void aFailingSetIsNeitherTitledNorPreselectedAsOptimal() {
        // 60 m for 25 min on the loop: every set failed ("plan ✗", "no offered set passes"),
        // yet the first stayed "Optimal" and chosen. Until the diver takes a card, the one
        // taken passes, or none does and it is the one that fails least, marked as failing.
        for (const char* language : {"en", "ru"}) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(language);
            Folders folders;
            Session session(folders);
            auto& model = session->guided().duzedurid();
            const auto mode = ProvMode::ccrTech;
            model.edit(mode, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
                a.depth = 60;
                a.time = 25;
                a.diluent = "Tx 18/45";
                return a;
            });
            model.selectBranch(mode, ostrakel::GasBranch::calc);
            CalcCardsView view(*session.store, mode);
            QTRY_VERIFY_WITH_TIMEOUT(view.cards() && !view.stale() &&
                                         !view.findChild<QLabel*>("plan.pick.busy"),
                                     workBoundMs);
            const auto& cards = *view.cards();
            QVERIFY(!cards.empty());
            // A condition on the dive itself: if every set passed, the checks for failing cards
            // below would never run.
            QVERIFY2(
                std::any_of(cards.begin(), cards.end(), [](const auto& c) { return !c.passes(); }),
                "the dive fails some set");
            const QString optimal = q(ostrakel::PT::pick(ostrakel::CalcPick::optimal));
            // Read from the model's memory of the calc branch, not from the buttons, so the
            // default choice must have been written back and not merely drawn.
            const auto pick = model.tree(mode).answers.memory(ostrakel::GasBranch::calc).calcPick;
            // The result is an optional and is dereferenced here, which relies on the earlier
            // check that there are cards.
            QCOMPARE(pick, *ostrakel::DuzeduridGasFork::preselectedPick(cards));
            const bool anyPasses =
                std::any_of(cards.begin(), cards.end(), [](const auto& c) { return c.passes(); });
            for (const auto& card : cards) {
                auto* button =
                    view.findChild<QPushButton*>("plan.pick." + q(ostrakel::rawValue(card.pick)));
                QVERIFY(button);
                const QString title = button->findChild<QLabel*>("plan.pick.title")->text();
                const QString line = button->findChild<QLabel*>("plan.pick.line")->text();
                // Compared on every card, so the chosen one must be checked and all the others
                // unchecked.
                QCOMPARE(button->isChecked(), card.pick == pick);
                if (!card.passes()) {
                    QVERIFY2(!title.contains(optimal), qPrintable(title));
                    QVERIFY2(line.contains(QStringLiteral("\u2717")), qPrintable(line));
                    // A failing card may be checked only when no card passes; a checked card that
                    // failed beside a passing one breaks the rule.
                    QVERIFY2(!button->isChecked() || !anyPasses, qPrintable(title));
                }
            }
            // The diver's own card stays, failing or not.
            auto* other = view.findChild<QPushButton*>(
                "plan.pick." + q(ostrakel::rawValue(pick == ostrakel::CalcPick::optimal
                                                        ? cards.back().pick
                                                        : ostrakel::CalcPick::optimal)));
            QVERIFY(other);
            const QString otherName = other->objectName();
            QTest::mouseClick(other, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!view.stale() && !view.findChild<QLabel*>("plan.pick.busy"),
                                     workBoundMs);
            // After the recalculation the clicked card must still be checked, so the default rule
            // may not replace a choice the diver has made.
            QVERIFY(view.findChild<QPushButton*>(otherName)->isChecked());
        }
    }

    // The note belongs to one card only, the reserve pick, and only when its noLargerBottom flag
    // is set.
    void aBiggerSetThatCannotGrowItsBottomGasSaysSo() {
        for (const char* language : {"en", "ru"}) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(language);
            Folders folders;
            Session session(folders);
            auto& model = session->guided().duzedurid();
            model.edit(ProvMode::ocTech, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
                a.depth = 60;
                a.time = 25;
                return a;
            });
            model.selectBranch(ProvMode::ocTech, ostrakel::GasBranch::calc);
            CalcCardsView view(*session.store, ProvMode::ocTech);
            QTRY_VERIFY_WITH_TIMEOUT(view.cards() && !view.stale() &&
                                         !view.findChild<QLabel*>("plan.pick.busy"),
                                     workBoundMs);
            for (const auto& card : *view.cards()) {
                auto* button =
                    view.findChild<QPushButton*>("plan.pick." + q(ostrakel::rawValue(card.pick)));
                QVERIFY(button);
                auto* note = button->findChild<QLabel*>("plan.pick.note");
                const bool said = card.pick == ostrakel::CalcPick::reserve && card.noLargerBottom;
                // Compares presence with expectation, so a missing note and a needless one both
                // fail, including a note on another card that carries the flag.
                QVERIFY2((note != nullptr) == said, language);
                if (note) {
                    // cardNote returns an optional. It is dereferenced only once the label exists,
                    // which the check above allows only for a flagged reserve card.
                    QCOMPARE(note->text(), q(*ostrakel::DuzeduridGasFork::cardNote(card)));
                }
            }
            // Makes sure the dive raises the flag on some card; without it the loop could pass
            // with no note expected anywhere.
            QVERIFY2(std::any_of(view.cards()->begin(), view.cards()->end(),
                                 [](const auto& c) { return c.noLargerBottom; }),
                     "at 60 m the balanced set is already the largest offered");
        }
    }

    // Finds the taken card through the model's pick, then requires its failure text in the
    // sentence and forbids the differing texts of the other cards.
    void theSentenceOverFailingSetsGivesTheTakenSetsFigures() {
        // 30 m for 50 min in a cave: "Red zone from 293 m" over the sets, the balanced set's
        // figure, while the set taken ("More gas") and its result said 306 m.
        for (const char* language : {"en", "ru"}) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(language);
            Folders folders;
            Session session(folders);
            auto& model = session->guided().duzedurid();
            const auto mode = ProvMode::vizu;
            model.edit(mode, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
                a.depth = 30;
                a.time = 50;
                return a;
            });
            model.selectBranch(mode, ostrakel::GasBranch::calc);
            CalcCardsView view(*session.store, mode);
            QTRY_VERIFY_WITH_TIMEOUT(view.cards() && !view.stale() &&
                                         !view.findChild<QLabel*>("plan.pick.busy"),
                                     workBoundMs);
            const auto& cards = *view.cards();
            const auto pick = model.tree(mode).answers.memory(ostrakel::GasBranch::calc).calcPick;
            // The pick in the model is a value, not a position, so the card is searched for. The
            // check on the next line comes before the iterator is used.
            const auto taken = std::find_if(cards.begin(), cards.end(),
                                            [&](const auto& c) { return c.pick == pick; });
            QVERIFY(taken != cards.end());
            // The dive has to fail for the taken set, and the optional must hold a text before it
            // is read below.
            QVERIFY2(taken->checkFailure.has_value(), "the walked set fails its check");
            auto* sentence = view.findChild<QLabel*>("plan.pick.nonePasses");
            QVERIFY(sentence);
            QString failure = q(*taken->checkFailure);
            // Trailing full stops are removed because the sentence may go on after the failure:
            // "Red zone from 306 m." is searched as "Red zone from 306 m". An empty text ends the
            // loop, as it has no last character to match.
            while (failure.endsWith('.')) {
                failure.chop(1);
            }
            QVERIFY2(sentence->text().contains(failure), qPrintable(sentence->text()));
            for (const auto& card : cards) {
                // A card that fails with the very same words as the taken one is skipped, since
                // its text rightly appears in the sentence.
                if (card.pick != pick && card.checkFailure &&
                    *card.checkFailure != *taken->checkFailure) {
                    QString other = q(*card.checkFailure);
                    while (other.endsWith('.')) {
                        other.chop(1);
                    }
                    QVERIFY2(!sentence->text().contains(other), qPrintable(sentence->text()));
                }
            }
        }
    }

    // Tells "calculated, nothing to offer" from "not calculated yet": cardsShown is still emitted,
    // cards() holds a value, and that value is an empty list with its own label.
    void recreationalModeHasNoSet() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        CalcCardsView view(*session.store, ProvMode::rec);
        QSignalSpy shown(&view, &CalcCardsView::cardsShown);
        QVERIFY(shown.wait(workBoundMs));
        QVERIFY(view.cards() && view.cards()->empty());
        QVERIFY(view.findChild<QLabel*>("plan.pick.none"));
    }

    // Needs no session or calculation: the chips are given as texts and roles directly, with one
    // role for each text in the same order.
    void chipsInARowOrAColumnColouredByRole() {
        // With no chips the widget must ask for no height, so an empty row leaves no gap in a
        // layout.
        FlowChips empty({}, {});
        QCOMPARE(empty.sizeHint().height(), 0);
        FlowChips chips(
            {"2 × Tx 18/45 12 L", "EAN50 7 L", "O2 7 L"},
            {ostrakel::GasRole::bottom, ostrakel::GasRole::diluent, ostrakel::GasRole::bailout});
        // Shown before it is resized, because Qt holds back the resize event of a hidden widget
        // until it is shown, and the arrangement could not be read straight after resize().
        chips.show();
        chips.resize(800, 40);
        QVERIFY(chips.inRow());
        const int rowHeight = chips.heightForWidth(800);
        chips.resize(80, 200);
        QVERIFY(!chips.inRow());
        // Three chips under one another need more than twice the height of one row, which shows
        // that heightForWidth follows the arrangement and not only the current size.
        QVERIFY(chips.heightForWidth(80) > 2 * rowHeight);
        for (auto* chip : chips.chips()) {
            QCOMPARE(chip->x(), 0);
        }
        // Widening again must bring the row back, so the arrangement depends on the present width
        // and not on the one before.
        chips.resize(800, 40);
        QVERIFY(chips.inRow());
        const auto purple = FlowChips::roleColour(ostrakel::GasRole::diluent);
        // The fill is kept as text with decimal colour parts. For the diluent only the red part is
        // looked for; the bailout chip is matched on all three parts.
        QVERIFY(
            chips.chips()[1]->property("fill").toString().contains(QString::number(purple.red())));
        QVERIFY(chips.chips()[2]->property("fill").toString().contains("255, 149, 0"));
    }
};

// The class has Q_OBJECT and is defined in a .cpp, so the .moc include must follow it at the end;
// without that its meta-object functions would be undefined at link time.
TREVANOR_QT_MAIN(CalcCardsViewTest)
} // namespace trevanor::tests::calc_cards_view_test
#include "calc_cards_view_test.moc"
