// The gas proposal card, its review header and alternative block, the required-input banner
// and the cylinder sheet, in the plan form and on their own.
#include "tests/support/gate.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/help/help_required_banner.hpp"
#include "trevanor/planner/cylinder_edit_sheet.hpp"
#include "trevanor/planner/gas_proposal_card.hpp"
#include "trevanor/planner/gas_review_header.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/tech/tech_editor.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/gas_set_text.hpp"
#include "ostrakel/gas/agency_standards.hpp"
#include "ostrakel/help/help_required.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/cancellation.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QThreadPool>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <memory>

namespace trevanor::tests::gas_card_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::GasRole;
using ostrakel::GasSetReview;
using ostrakel::PlanInput;

namespace {

// These tests cover the gas proposal card, its header, the banner of required inputs and the
// cylinder sheet, alone at first and then inside the plan form. Reviews run on a thread pool, so
// most card tests put in a reviewer that waits at a gate and returns an answer set by the test,
// which makes the state during a review observable. Other tests let the card do its own review and
// compare its texts with those of the library. Widgets that are replaced wait for deferred
// deletion, so this helper delivers it and lookups run it first.
void dropStale() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template <class T> T* find(QWidget& root, const char* name) {
    // Without this, a replaced widget could still be found by its name. It also means that a
    // pointer kept across a later lookup may be gone.
    dropStale();
    return root.findChild<T*>(QString::fromLatin1(name));
}

bool shown(QWidget& root, const char* name) {
    auto* widget = find<QWidget>(root, name);
    // isHidden reports an explicit hide. isVisible would be false for every child here, since
    // these cards are not put on screen.
    return widget && !widget->isHidden();
}

QString label(QWidget& root, const char* name) {
    auto* found = find<QLabel>(root, name);
    // A label that does not exist reads as an empty text, so comparisons fail with the texts
    // printed instead of crashing.
    return found ? found->text() : QString();
}

QString catalogue(int id) {
    return QString::fromStdString(ostrakel::I18n::text(id));
}

ostrakel::Cylinder cylinder(GasRole role, double o2 = 0.21) {
    return {ostrakel::Uuid::random(), ostrakel::Gas{o2, 0}, role, 11.1, 200, true};
}

PlanInput withCylinders(PlanInput plan, std::vector<ostrakel::Cylinder> cylinders) {
    plan.cylinders = std::move(cylinders);
    // The levels may point at cylinders of the earlier list. Index 0 is valid for any list that is
    // not empty.
    for (auto& level : plan.levels) {
        level.cylinderIndex = 0;
    }
    return plan;
}

void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // Return ends the entry, for fields that take their value when editing is finished.
    QTest::keyClick(edit, Qt::Key_Return);
}

/// A review function the test holds back until it lets it go, counting its runs.
struct HeldReviewer {
    // The three members are shared with the function handed to the card, so a run still on the
    // pool keeps them alive after this object is gone.
    std::shared_ptr<ostrakel::tests::Gate> gate = std::make_shared<ostrakel::tests::Gate>();
    std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);
    // Read when a run ends, so a test may change it between reviews, but not while a run is under
    // way on another thread.
    std::shared_ptr<GasSetReview> answer = std::make_shared<GasSetReview>();

    GasProposalCard::Reviewer reviewer() const {
        return [gate = gate, runs = runs, answer = answer](
                   const PlanInput&, const std::optional<ostrakel::GasCapabilities>&) {
            // Counted before the wait, so a run held at the gate is already in the number.
            ++*runs;
            // Stops waiting when the run is given up, as the real review does between runs; held
            // for as long as a test waits, so a slow machine never lets it go early.
            const auto token = ostrakel::CancellationToken::current();
            gate->wait(token.stopToken());
            // A run that was given up returns the answer too, so it is the card that must not take
            // it for the current review.
            return *answer;
        };
    }
};

PlanInput ocPlan(int cylinders) {
    auto plan = PlanInput::sampleTech();
    plan.settings.mode = ostrakel::BreathingMode::oc;
    std::vector<ostrakel::Cylinder> list{cylinder(GasRole::bottom)};
    // One bottom cylinder of air comes first, then deco cylinders of 50 % oxygen: ocPlan(1) has no
    // deco gas, ocPlan(2) has one.
    for (int i = 1; i < cylinders; ++i) {
        list.push_back(cylinder(GasRole::deco, 0.5));
    }
    return withCylinders(plan, list);
}

} // namespace

// The tests share one pool, so a worker left waiting in one test would be one fewer for the next.
// Those that change the language or the units put them back at their end.
class GasCardTest : public QObject {
    Q_OBJECT
    QThreadPool pool;

private slots:
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }

    void reviewRunsOffMainAndKeepsTheLastOneDimmed() {
        HeldReviewer held;
        // The last argument limits how long a review may take. Twenty seconds is out of reach for
        // a run that the test lets go.
        GasProposalCard card(pool, {}, held.reviewer(), std::chrono::seconds(20));
        auto plan = ocPlan(1);
        card.setInput(plan, std::nullopt);
        // Looked at while the gate is shut: with no earlier review to show, the card has progress
        // and nothing to dim.
        QVERIFY(shown(card, "gasReviewProgress"));
        held.gate->open();
        QTRY_VERIFY(card.review().has_value());
        QVERIFY(card.fresh());
        QVERIFY(find<QWidget>(card, "gasReviewContent")->isEnabled());
        QVERIFY(!shown(card, "gasReviewBusy"));

        // A new name is no new key: no review runs.
        const int before = *held.runs;
        plan.name = "renamed";
        card.setInput(plan, std::nullopt);
        QVERIFY(card.fresh());
        QCOMPARE(held.runs->load(), before);

        // An edit dims the last review until the next one arrives.
        held.gate->close();
        // With the gate shut again, the run for 180 bar stays pending and the dimmed state can be
        // checked at leisure.
        plan.cylinders[0].startPressureBar = 180;
        card.setInput(plan, std::nullopt);
        QVERIFY(!card.fresh());
        QVERIFY(!find<QWidget>(card, "gasReviewContent")->isEnabled());
        QVERIFY(shown(card, "gasReviewBusy"));
        // A second edit at once: only its key is ever stored.
        plan.cylinders[0].startPressureBar = 190;
        // This input arrives while the run for 180 bar is still held. Once the gate opens, the
        // review that counts must be the one for 190.
        card.setInput(plan, std::nullopt);
        held.gate->open();
        QTRY_VERIFY(card.fresh());
        // The key is worked out anew from the plan at 190 bar, so a stored result of the overtaken
        // run would fail here.
        QVERIFY(*card.reviewKey() == GasProposalCard::keyOf(plan, std::nullopt));
        QVERIFY(!shown(card, "gasReviewBusy"));

        // Another unit system is another key, though the plan is the same.
        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        // No setInput is needed in between: freshness compares the stored key with the units of
        // this moment.
        QVERIFY(!card.fresh());
        // The unit system is global and would otherwise carry over into the following tests.
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void aReviewThatTimesOutShowsItsMessage() {
        HeldReviewer held;
        // The gate stays shut, so the limit of 50 ms is certain to run out.
        GasProposalCard card(pool, {}, held.reviewer(), std::chrono::milliseconds(50));
        card.setInput(ocPlan(1), std::nullopt);
        QTRY_VERIFY(card.reviewError().has_value());
        QVERIFY(!card.review());
        QVERIFY(shown(card, "gasReviewError"));
        // The first review failed, so there is no older content to keep on screen beside the
        // error.
        QVERIFY(!find<QWidget>(card, "gasReviewContent"));
        // Lets go of a run that might still be waiting, so that it does not hold a thread of the
        // shared pool.
        held.gate->open();
    }

    void rowsButtonsAndAdviceNotes() {
        struct Case {
            const char* name;
            int cylinders;
            bool levels;
            bool impossible;
            bool removes;     ///< rows carry a remove button
            const char* note; ///< object name of the advice note
            int noteText;
        };
        // A lone cylinder cannot be removed, so its row has no remove button. A refusal shows
        // under an object name of its own, with the row buttons unaffected.
        const Case cases[] = {
            {"one cylinder, no levels", 1, false, false, false, "gasAdviceNote", 1419},
            {"two cylinders with levels", 2, true, false, true, "gasAdviceNote", 192},
            {"impossible", 2, true, true, true, "gasImpossible", 2521},
        };
        for (const Case& c : cases) {
            HeldReviewer held;
            // The gate is open from the start, because this test looks at finished reviews alone.
            held.gate->open();
            if (c.impossible) {
                held.answer->advice.impossible =
                    ostrakel::GasSetImpossible{ostrakel::GasSetImpossible::Code::noMix, "no mix"};
            }
            std::vector<std::pair<ostrakel::Cylinder, std::int64_t>> edits;
            std::vector<std::int64_t> removals;
            GasProposalCard::Actions actions;
            actions.edit = [&](const ostrakel::Cylinder& cyl, std::int64_t index) {
                edits.emplace_back(cyl, index);
            };
            actions.remove = [&](std::int64_t index) { removals.push_back(index); };
            GasProposalCard card(pool, actions, held.reviewer(), std::chrono::seconds(20));
            auto plan = ocPlan(c.cylinders);
            if (!c.levels) {
                plan.levels.clear();
            }
            card.setInput(plan, std::nullopt);
            QTRY_VERIFY2(card.review().has_value(), c.name);
            auto* row = find<QWidget>(card, "gasRow.c0");
            QVERIFY2(row, c.name);
            QVERIFY2(row->findChild<QToolButton*>("gasRow.edit"), c.name);
            QVERIFY2(bool(row->findChild<QToolButton*>("gasRow.remove")) == c.removes, c.name);
            row->findChild<QToolButton*>("gasRow.edit")->click();
            // Clicking passes on the cylinder as it stands in the plan together with its index, 0
            // for the row c0.
            QVERIFY2(edits.size() == 1 && edits[0].second == 0 &&
                         edits[0].first == plan.cylinders[0],
                     c.name);
            auto* note = find<QWidget>(card, c.note);
            QVERIFY2(note, c.name);
            // The wording is compared for a plain label; for any other widget its presence is
            // enough here.
            if (auto* text = qobject_cast<QLabel*>(note)) {
                QCOMPARE(text->text(), catalogue(c.noteText));
            }
        }
    }

    void aRefusalTheAgencyCheckNamesIsSaidOnce() {
        // The header's check and the advice note both said "Cannot be checked: …" on one card.
        HeldReviewer held;
        held.gate->open();
        auto plan = ocPlan(2);
        plan.settings.gasSetAgency = "tdi";
        const ostrakel::GasSetImpossible refusal{ostrakel::GasSetImpossible::Code::noMix, "no mix"};
        held.answer->advice.impossible = refusal;
        held.answer->standard = ostrakel::StandardCheck{ostrakel::StandardOutcome::impossible,
                                                        ostrakel::GasAgency::tdi};
        // The fixed opening followed by the text of the refusal, so each line that repeats the
        // reason matches exactly.
        const QString sentence = QStringLiteral("Cannot be checked: no mix");
        struct Case {
            const char* name;
            std::optional<ostrakel::GasSetImpossible> checked; ///< the check's own reason
            int times;                                         ///< the card's lines naming ours
        };
        // With the same reason, the check and the advice share one line. With another reason, the
        // check's line says something else and ours still appears once, from the advice.
        const Case cases[] = {
            {"same reason", refusal, 1},
            {"another reason",
             ostrakel::GasSetImpossible{ostrakel::GasSetImpossible::Code::scr, "scr"}, 1},
        };
        for (const Case& c : cases) {
            // The answer is changed before the next card exists, when the run of the previous card
            // has already delivered its review.
            held.answer->standard->impossible = c.checked;
            GasProposalCard card(pool, {}, held.reviewer(), std::chrono::seconds(20));
            card.setInput(plan, std::nullopt);
            QTRY_VERIFY2(card.review().has_value(), c.name);
            // findChildren does not go through the helper, so replaced lines have to be cleared
            // here or they would be counted as well.
            dropStale();
            int times = 0;
            for (auto* line : card.findChildren<SeverityLine*>()) {
                times += line->text() == sentence ? 1 : 0;
            }
            QVERIFY2(times == c.times, qPrintable(QStringLiteral("%1: %2").arg(c.name).arg(times)));
            QVERIFY2(shown(card, "gasStandard"), c.name);
        }
    }

    void anUnsuitableBottomGasSaysWhyBesideItsMark() {
        // Air at the sample's 60 m breaks the narcotic limit: the advice puts a trimix in its
        // place and the mark names the limit with the figures of the row's own line.
        const std::string language = ostrakel::I18n::language();
        for (const char* shownIn : {"en", "ru"}) {
            ostrakel::I18n::setLanguage(shownIn);
            // No reviewer is passed, so the card does its own review, which is why the wait below
            // has a larger bound. The card is built after the language is set.
            GasProposalCard card(pool, GasProposalCard::Actions{});
            const auto plan = ocPlan(1);
            card.setInput(plan, std::nullopt);
            QTRY_VERIFY_WITH_TIMEOUT(card.review().has_value(), workBoundMs);
            // The expected row is worked out from the same advice the card received, so the reason
            // is not written down a second time in the test.
            const auto v =
                ostrakel::GasProposal::view(plan, card.review()->advice.advice, std::nullopt);
            QVERIFY(!v.rows.empty() && v.rows[0].unsuitable);
            QVERIFY(!v.rows[0].unsuitableWhy.empty());
            auto* row = find<QWidget>(card, "gasRow.c0");
            QVERIFY(row);
            const QString title = row->findChild<QLabel*>("gasRow.title")->text();
            // One catalogue text is put into another together with the reason, which gives the
            // sentence in the language of this round.
            const QString mark = QString::fromStdString(
                ostrakel::I18n::text(ostrakel::GasSetText::unsuitableBecause,
                                     ostrakel::I18n::text(1398), v.rows[0].unsuitableWhy));
            // The title is rich text, so the expected mark is escaped the same way before it is
            // searched for.
            QVERIFY2(title.contains(mark.toHtmlEscaped()), qPrintable(title + " / " + mark));
        }
        ostrakel::I18n::setLanguage(language);
    }

    void theEnoughSentenceNamesBailoutGasOnlyOnARebreather() {
        // Works on its own copy: 24 litres in each cylinder and levels cut to at most 15 minutes,
        // so 40 becomes 15 while 10 stays 10. This gives the plans gas to spare, without which the
        // sentence would not appear.
        const auto roomy = [](PlanInput plan) {
            for (auto& cylinder : plan.cylinders) {
                cylinder.volumeL = 24;
            }
            for (auto& level : plan.levels) {
                level.durationMin = std::min(level.durationMin, 15.0);
            }
            return plan;
        };
        // An open-circuit set carries no bailout gas: its sentence is about the gas breathed.
        const std::string language = ostrakel::I18n::language();
        struct Case {
            const char* name;
            PlanInput plan;
            ostrakel::TextId text;
        };
        // Both plans have enough gas; what differs is the breathing mode, which selects the
        // sentence.
        const Case cases[] = {
            {"open circuit", roomy(PlanInput::sampleRec()), ostrakel::CcrText::setEnoughOC},
            {"rebreather", roomy(PlanInput::sampleCCR()), ostrakel::CcrText::setEnough},
        };
        for (const char* shownIn : {"en", "ru"}) {
            ostrakel::I18n::setLanguage(shownIn);
            for (const auto& c : cases) {
                GasProposalCard card(pool, GasProposalCard::Actions{});
                card.setInput(c.plan, std::nullopt);
                QTRY_VERIFY_WITH_TIMEOUT(card.review().has_value(), workBoundMs);
                QVERIFY2(shown(card, "gasEnough"), c.name);
                QCOMPARE(label(card, "gasEnough"),
                         QString::fromStdString(ostrakel::I18n::text(c.text)));
            }
        }
        ostrakel::I18n::setLanguage(language);
    }

    void acceptBlockedAcceptedAndTheAlternative() {
        HeldReviewer held;
        held.gate->open();
        std::vector<std::optional<PlanInput>> accepted;
        GasProposalCard::Actions actions;
        actions.accept = [&](const std::optional<PlanInput>& plan) { accepted.push_back(plan); };
        GasProposalCard card(pool, actions, held.reviewer(), std::chrono::seconds(20));
        auto plan = ocPlan(2);
        auto alternative = ocPlan(1);
        // The name marks this plan, so the accept callback can be seen to receive it and not the
        // plan on the card.
        alternative.name = "alternative";
        held.answer->alternative = alternative;
        held.answer->differences = {"one less"};
        held.answer->acceptBlocked = "missing bailout";
        card.setInput(plan, std::nullopt);
        QTRY_VERIFY(card.review().has_value());

        auto* accept = find<QPushButton>(card, "gasSetAccept");
        // A blocked set keeps its button, disabled, with the reason beside it.
        QVERIFY(accept && !accept->isEnabled());
        QCOMPARE(label(card, "gasSetAcceptBlocked"), QStringLiteral("missing bailout"));
        QVERIFY(find<QWidget>(card, "gasAlternative"));
        QCOMPARE(find<QWidget>(card, "gasAlternative")
                     ->findChildren<QLabel*>("gasAlternative.difference")
                     .size(),
                 1);
        // What blocks the set does not block the alternative: click() has no effect on a disabled
        // button, so the count below shows that this one is enabled.
        find<QPushButton>(card, "gasAlternativeAccept")->click();
        QCOMPARE(accepted.size(), std::size_t{1});
        QVERIFY(accepted[0] && accepted[0]->name == "alternative");

        // Put aside for this agency choice only.
        find<QPushButton>(card, "gasAlternativeEdit")->click();
        // The edit button puts the alternative aside at once, without another review.
        QVERIFY(!find<QWidget>(card, "gasAlternative"));
        // A new agency is a new choice, so the alternative is offered again.
        plan.settings.gasSetAgency = "tdi";
        card.setInput(plan, std::nullopt);
        QTRY_VERIFY(card.fresh());
        QVERIFY(find<QWidget>(card, "gasAlternative"));
        plan.settings.gasSetAgency.reset();
        card.setInput(plan, std::nullopt);
        QTRY_VERIFY(card.fresh());
        // Back at the earlier choice, the alternative is still put aside: the card remembers for
        // which choice that was done.
        QVERIFY(!find<QWidget>(card, "gasAlternative"));

        // An accepted set offers no accept button but still says what blocks.
        held.answer->state = GasSetReview::AcceptState::accepted;
        // The changed answer alone reaches nobody. A pressure of 150 bar makes a new key, which
        // starts the review that reads it.
        plan.cylinders[0].startPressureBar = 150;
        card.setInput(plan, std::nullopt);
        QTRY_VERIFY(card.fresh());
        QVERIFY(!find<QWidget>(card, "gasSetAccept"));
        QVERIFY(shown(card, "gasSetAcceptBlocked"));
    }

    void applyAllAppliesTheAdviceOnceUntilTheNextReview() {
        HeldReviewer held;
        held.gate->open();
        // The third and fourth values are the volume of 7 litres and the start pressure of 200
        // bar.
        const ostrakel::BailoutAdvice::Proposal stage{GasRole::deco,
                                                      ostrakel::Gas{0.5, 0},
                                                      7,
                                                      200,
                                                      0,
                                                      std::nullopt,
                                                      std::nullopt,
                                                      40,
                                                      1.0,
                                                      30,
                                                      5,
                                                      0,
                                                      false};
        held.answer->advice.advice =
            ostrakel::BailoutAdvice{40, 0, {}, 0, {}, stage, {stage}, {}, std::nullopt, {}};
        int applied = 0;
        GasProposalCard::Actions actions;
        // Counts the calls and leaves the plan as it is, so no new review arrives that could
        // enable the buttons again.
        actions.apply = [&](const std::function<PlanInput(const PlanInput&)>&) { ++applied; };
        GasProposalCard card(pool, actions, held.reviewer(), std::chrono::seconds(20));
        card.setInput(ocPlan(1), std::nullopt);
        QTRY_VERIFY(card.review().has_value() && card.fresh());
        auto* all = find<QPushButton>(card, "gasApplyAll");
        QVERIFY(all);
        // A second press before the next review would add the same stages again.
        all->click();
        all->click();
        // The first press disables the button, and click() on a disabled button does nothing, so
        // the second has no effect.
        QCOMPARE(applied, 1);
        QVERIFY(!all->isEnabled());
        for (auto* one : card.findChildren<QPushButton*>("gasMissing.apply")) {
            // The buttons for single stages go off too, since each would add a stage that has just
            // been applied.
            QVERIFY(!one->isEnabled());
        }
    }

    void missingCylinderEditTarget() {
        auto plan = ocPlan(2);
        ostrakel::BailoutAdvice::Proposal proposal{GasRole::deco,
                                                   ostrakel::Gas{0.8, 0},
                                                   7,
                                                   210,
                                                   21,
                                                   std::nullopt,
                                                   std::nullopt,
                                                   21,
                                                   1.6,
                                                   21,
                                                   1.2,
                                                   0,
                                                   false};
        struct Case {
            const char* name;
            std::optional<ostrakel::Uuid> replaces;
            std::int64_t index;
        };
        // An index of -1 stands for a new cylinder. An id found in the plan gives its position,
        // here 1, and an id no longer there is treated like an addition instead of failing.
        const Case cases[] = {
            {"adds", std::nullopt, -1},
            {"replaces the second", plan.cylinders[1].id, 1},
            {"replaces one gone", ostrakel::Uuid::random(), -1},
        };
        for (const Case& c : cases) {
            proposal.replaces = c.replaces;
            const auto [target, index] = GasProposalCard::missingTarget(plan, proposal);
            QVERIFY2(index == c.index, c.name);
            // Gas, 7 litres and 210 bar come from the proposal in every case, whether it adds or
            // replaces.
            QVERIFY2(target.gas == proposal.gas && target.volumeL == 7 &&
                         target.startPressureBar == 210,
                     c.name);
            if (index >= 0) {
                // A replacement stays the same cylinder of the plan: id and role are kept while
                // its contents change.
                QVERIFY2(target.id == plan.cylinders[1].id, c.name);
                QVERIFY2(target.role == plan.cylinders[1].role, c.name);
            }
        }
    }

    void headerAgencyChoice() {
        GasSetReview review;
        std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> calls;
        auto agency = [&](std::optional<std::string> a, std::optional<std::string> p) {
            calls.emplace_back(std::move(a), std::move(p));
        };
        auto plan = ocPlan(1);
        for (const char* stored : {"", "xyz"}) {
            // The empty entry leaves the plan without any agency; the other stores a code that
            // matches none. Neither may select a chip or bring up programmes.
            if (*stored) {
                plan.settings.gasSetAgency = stored;
            }
            GasReviewHeader header(plan, review, agency);
            auto* chips = find<ChoiceChips>(header, "gasAgency");
            QVERIFY(chips && !chips->selection().isValid());
            QVERIFY(!find<QWidget>(header, "gasProgram"));
        }

        plan.settings.gasSetAgency = "tdi";
        plan.settings.gasSetProgram = "x";
        {
            GasReviewHeader header(plan, review, agency);
            auto* chips = find<ChoiceChips>(header, "gasAgency");
            chips->chip(1)->click(); // TDI, already chosen
            // Clicking the chosen agency must not report anything, since a report would drop the
            // stored programme.
            QVERIFY(calls.empty());
            chips->chip(3)->click(); // GUE
            QCOMPARE(calls.size(), std::size_t{1});
            // A programme belongs to its agency, so choosing another agency reports no programme.
            QVERIFY(calls[0].first == std::optional<std::string>("gue") && !calls[0].second);
            auto* programs = find<ChoiceChips>(header, "gasProgram");
            QVERIFY(programs);
            programs->chip(0)->click();
            // The first chip stands for no programme. The agency reported is still tdi, because
            // the header goes by the plan it was built with and not by the click before.
            QVERIFY(calls.back().first == std::optional<std::string>("tdi") &&
                    !calls.back().second);
        }
        // A rebreather plan lists only rebreather programmes, an open-circuit plan the others.
        for (const bool ccr : {false, true}) {
            plan.settings.mode = ccr ? ostrakel::BreathingMode::ccr : ostrakel::BreathingMode::oc;
            GasReviewHeader header(plan, review, agency);
            auto* programs = find<ChoiceChips>(header, "gasProgram");
            // Starts at one for the chip without a programme; the loop adds those that fit the
            // breathing mode.
            int expected = 1;
            for (const auto& program :
                 ostrakel::AgencyStandards::programs(ostrakel::GasAgency::tdi)) {
                expected += program.ccr == ccr ? 1 : 0;
            }
            QCOMPARE(programs->chipCount(), expected);
        }
        // Without an agency action no choice is offered.
        GasReviewHeader bare(plan, review, {});
        QVERIFY(!find<QWidget>(bare, "gasAgency"));
        // Changes are listed with their argument.
        review.changed = {"a", "b", "c"};
        GasReviewHeader changed(plan, review, {});
        // The three changes are joined by commas within one sentence.
        QVERIFY(label(changed, "gasSetChanged").contains(QStringLiteral("a, b, c")));
    }

    void bannerShowsBlockingFirstAndGoesToTheInput() {
        using Need = HelpRequiredBanner::Need;
        // Shared with the function given to the banner, which runs on the pool. The test replaces
        // the contents between two runs.
        auto list = std::make_shared<std::vector<Need>>();
        std::vector<std::string> went;
        // What the last callback returns decides whether a card is asked for once the input has
        // been reached.
        bool opens = true;
        HelpRequiredBanner banner(
            pool, "", [list](const PlanInput&) { return *list; },
            [&](const Need& need) { went.push_back(need.key); },
            [&](const Need&) { return opens; });
        QSignalSpy announced(&banner, &HelpRequiredBanner::announced);
        QSignalSpy cards(&banner, &HelpRequiredBanner::cardRequested);
        *list = {Need{"depth", "req.depth", "Depth", false},
                 Need{std::nullopt, "req.general", "Plan broken", true},
                 Need{"gas", "req.gas", "Gas", false}};
        auto plan = ocPlan(1);
        banner.setInput(plan);
        // The list is worked out on the pool, so the announcement comes some time after setInput.
        QTRY_COMPARE(announced.size(), 1);
        QVERIFY(!banner.isHidden());
        // One blocking entry is enough to make the banner red, although two of the three do not
        // block.
        QCOMPARE(banner.property("level").toString(), QStringLiteral("red"));
        QVERIFY(label(banner, "help.required.title").startsWith(QStringLiteral("✕ ")));
        // Only the blocking entry, and it has no parameter: plain text, nothing to go to.
        QVERIFY(find<QLabel>(banner, "help.required.0"));
        QVERIFY(!find<QWidget>(banner, "help.required.1"));
        // This entry has no parameter, so there is no input to go to and the callback must stay
        // silent.
        banner.go(0);
        QVERIFY(went.empty());

        // The same list again: no new announcement.
        plan.name = "other";
        banner.setInput(plan);
        plan.levels[0].depthM += 1;
        banner.setInput(plan);
        // That nothing happened cannot be polled for. The work is finished and its events are
        // handled first, so a second announcement would have arrived by the count below.
        QVERIFY(pool.waitForDone(workBoundMs));
        settleLayouts();
        QCOMPARE(announced.size(), 1);

        // Non-blocking entries only: all of them, yellow, each with a way to its input.
        *list = {Need{"depth", "req.depth", "Depth", false}, Need{"gas", "req.gas", "Gas", false}};
        // Changing the list does not reach the banner by itself; the altered depth makes it ask
        // again.
        plan.levels[0].depthM += 1;
        banner.setInput(plan);
        QTRY_COMPARE(announced.size(), 2);
        QCOMPARE(banner.property("level").toString(), QStringLiteral("yellow"));
        QVERIFY(label(banner, "help.required.title").startsWith(QStringLiteral("! ")));
        auto* row = find<QPushButton>(banner, "help.required.1");
        QVERIFY(row && row->findChild<QLabel*>("help.required.1.go"));
        // The second row is the gas entry, so the callback gets req.gas and the card requested is
        // gas.
        row->click();
        QCOMPARE(went, std::vector<std::string>{"req.gas"});
        QCOMPARE(cards.size(), 1);
        QVERIFY(banner.card() == std::optional<std::string>("gas"));
        opens = false;
        banner.go(0);
        // The callback is still called, now for the depth entry, but its refusal to open keeps the
        // number of requested cards at one.
        QCOMPARE(went.size(), std::size_t{2});
        QCOMPARE(cards.size(), 1);

        // No plan: empty at once.
        banner.setInput(std::nullopt);
        // Checked without waiting: with no plan there is nothing to work out on the pool.
        QVERIFY(banner.needs().empty());
        QVERIFY(banner.isHidden());
    }

    void sheetConversions() {
        struct Case {
            const char* name;
            double entered;
            double fO2; ///< current oxygen, for helium
            double oxygen;
            double helium;
        };
        // Oxygen is held between 5 % and 100 %, so 120 gives 1.0 and -5 gives 0.05. Helium is held
        // between zero and what the oxygen leaves: 95 beside 0.21 gives 0.79.
        const Case cases[] = {
            {"5 % oxygen", 5, 0.21, 0.05, 0.05},
            {"95 % helium beside air", 95, 0.21, 0.95, 0.79},
            {"oxygen above 100", 120, 0.21, 1.0, 0.79},
            {"negative entry", -5, 0.21, 0.05, 0},
        };
        for (const Case& c : cases) {
            QVERIFY2(qFuzzyCompare(CylinderEditSheet::oxygenFraction(c.entered), c.oxygen), c.name);
            // qFuzzyCompare does not work against zero, which the last case expects, so both sides
            // are raised by one.
            QVERIFY2(qFuzzyCompare(1 + CylinderEditSheet::heliumFraction(c.entered, c.fO2),
                                   1 + c.helium),
                     c.name);
        }
        QVERIFY(!CylinderEditSheet::switchPpO2(0));
        // Values under 0.18 mean no switch limit: 0.17 gives none, while 0.18 itself is kept.
        QVERIFY(!CylinderEditSheet::switchPpO2(0.17));
        QCOMPARE(*CylinderEditSheet::switchPpO2(0.18), 0.18);
    }

    void sheetEditsOneCylinderById() {
        Folders folders;
        Session session(folders);
        auto plan = withCylinders(session->tech(),
                                  {cylinder(GasRole::bottom, 0.21), cylinder(GasRole::deco, 0.5)});
        plan.settings.mode = ostrakel::BreathingMode::oc;
        session->setTech(plan);

        // Bottom gas: no role group.
        {
            CylinderEditSheet sheet(*session.store, plan.cylinders[0]);
            // The role of the bottom gas cannot be changed here, so the group exists but is
            // hidden.
            QVERIFY(find<QWidget>(sheet, "plan.cylinderSheet.roleGroup")->isHidden());
        }
        // Helium is not trimmed when oxygen rises; the name follows the mix.
        CylinderEditSheet sheet(*session.store, plan.cylinders[1]);
        QVERIFY(!find<QWidget>(sheet, "plan.cylinderSheet.roleGroup")->isHidden());
        type(find<QLineEdit>(sheet, "plan.cylinderSheet.he.field"), "35");
        // With 35 % helium in place, 80 % oxygen brings the sum to 115 %. The sheet keeps both
        // figures as typed.
        type(find<QLineEdit>(sheet, "plan.cylinderSheet.o2.field"), "80");
        QCOMPARE(sheet.cylinder().gas.fO2, 0.8);
        QCOMPARE(sheet.cylinder().gas.fHe, 0.35);
        type(find<QLineEdit>(sheet, "plan.cylinderSheet.o2.field"), "3");
        // An entry of 3 lies below the lowest oxygen of 5 % and is refused: the field's value
        // stays at 80 % and is not raised to 5 %.
        QCOMPARE(sheet.cylinder().gas.fO2, 0.8);
        find<ChoiceChips>(sheet, "plan.cylinderSheet.role")->chip(0)->click();
        QVERIFY(sheet.cylinder().role == GasRole::bailout);
        // The new role must not hide the group, or the choice could not be changed again.
        QVERIFY(!find<QWidget>(sheet, "plan.cylinderSheet.roleGroup")->isHidden());
        find<QCheckBox>(sheet, "plan.cylinderSheet.enabled")->setChecked(false);
        type(find<QLineEdit>(sheet, "plan.cylinderSheet.switchPpO2.field"), "0");
        // Zero removes the limit instead of storing a pressure of zero.
        QVERIFY(!sheet.cylinder().switchPpO2);
        // Nothing reaches the plan before confirmation.
        QVERIFY(session->tech().cylinders[1] == plan.cylinders[1]);
        // Writes the edited copy over the cylinder with the same id, so the list keeps its length
        // and order and the bottom cylinder stays untouched.
        find<QPushButton>(sheet, "plan.cylinderSheet.apply")->click();
        const auto& after = session->tech().cylinders;
        QCOMPARE(after.size(), std::size_t{2});
        QCOMPARE(after[1].id, plan.cylinders[1].id);
        QVERIFY(after[1].role == GasRole::bailout);
        QVERIFY(!after[1].enabled);
        QVERIFY(after[0] == plan.cylinders[0]);

        // Cancel after edits leaves the plan alone.
        const auto before = session->tech();
        // Works on a copy of the cylinder, so the typed 120 bar goes away with the sheet.
        CylinderEditSheet cancelled(*session.store, before.cylinders[0]);
        type(find<QLineEdit>(cancelled, "plan.cylinderSheet.pressure.field"), "120");
        find<QPushButton>(cancelled, "plan.cylinderSheet.cancel")->click();
        QVERIFY(session->tech() == before);
    }

    void formCardProposesAndAccepts() {
        Folders folders;
        Session session(folders);
        TechEditor form(*session.store);
        auto plan = ostrakel::GasProposal::markProposed(session->tech());
        plan.settings.mode = ostrakel::BreathingMode::oc;
        plan.vizu.reset();
        plan.settings.scr.reset();
        // The form is already open and follows the store: the card gets the new plan without a
        // call from the test.
        session->setTech(plan);
        auto* card = form.proposalCard();
        QVERIFY(card);
        QVERIFY(shown(form, "plan.section.gasSource"));
        QTRY_VERIFY(card->review().has_value() && card->fresh());
        // Every cylinder of the plan has its row, named by its gas.
        const auto v = ostrakel::GasProposal::view(session->tech(), card->review()->advice.advice,
                                                   card->review()->oxygen);
        QVERIFY(!v.rows.empty());
        for (const auto& row : v.rows) {
            // Rows are named after the id from the view, which ties each widget to its entry
            // without relying on their order.
            auto* title = find<QWidget>(*card, ("gasRow." + row.id()).c_str());
            QVERIFY(title);
            QVERIFY(title->findChild<QLabel*>("gasRow.title")
                        ->text()
                        .contains(QString::fromStdString(row.title).toHtmlEscaped()));
        }
        // The edit button of a row opens the form's sheet on that cylinder.
        find<QWidget>(*card, ("gasRow." + v.rows[0].id()).c_str())
            ->findChild<QToolButton*>("gasRow.edit")
            ->click();
        QVERIFY(form.sheet());
        // The row's index leads back to the cylinder in the plan; comparing ids shows that the
        // sheet opened on that one.
        QCOMPARE(form.sheet()->cylinder().id,
                 session->tech().cylinders[static_cast<std::size_t>(v.rows[0].index)].id);
        // Closed without applying, so the acceptance below works on an unchanged plan.
        form.sheet()->reject();

        // Accepting writes the acceptance into the plan.
        auto* accept = find<QPushButton>(*card, "gasSetAccept");
        // The card's own review decides whether the set can be accepted, and either result is
        // fine. An enabled button must store the acceptance; otherwise the card must give the
        // reason.
        if (accept && accept->isEnabled()) {
            accept->click();
            QTRY_VERIFY(session->tech().settings.gasSetAccepted.has_value());
        } else {
            // A set the review blocks says why.
            QVERIFY(shown(*card, "gasSetAcceptBlocked"));
        }

        // A rebreather plan always has the section; a semi-closed one never.
        auto ccr = session->tech();
        ccr.settings.mode = ostrakel::BreathingMode::ccr;
        session->setTech(ccr);
        QVERIFY(shown(form, "plan.section.gasSource"));
    }

    void formBannerListsWhatThePlanLacks() {
        Folders folders;
        Session session(folders);
        TechEditor form(*session.store);
        auto plan = session->tech();
        plan.levels.clear();
        session->setTech(plan);
        // The full list passes through the same filter the banner uses, so the test expects rows
        // just for the entries that are displayed.
        const auto expected = HelpRequiredBanner::shown(ostrakel::HelpRequired::plan(plan));
        QVERIFY(!expected.empty());
        auto* banner = form.requiredBanner();
        QTRY_VERIFY(!banner->needs().empty());
        // The banner keeps the unfiltered list, so it is compared with the library's result for
        // the plan now in the store.
        QVERIFY(banner->needs() == ostrakel::HelpRequired::plan(session->tech()));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const auto name = "help.required." + std::to_string(i);
            QVERIFY(find<QWidget>(*banner, name.c_str()));
        }
    }

    void snapshotsOfTheForm() {
        // When the variable is not set, the form is still laid out and rendered for each language,
        // but no image is written.
        const QString folder = qEnvironmentVariable("GAS_CARD_SHOT_DIR");
        Folders folders;
        Session session(folders);
        auto plan = ostrakel::GasProposal::markProposed(session->tech());
        plan.settings.mode = ostrakel::BreathingMode::oc;
        plan.vizu.reset();
        plan.settings.scr.reset();
        // Keeps the first level alone; the plan must have at least one for this range to be valid.
        plan.levels.erase(plan.levels.begin() + 1, plan.levels.end());
        // A level without a duration is an input the plan lacks, which brings up the banner the
        // pictures should include.
        plan.levels[0].durationMin = 0;
        session->setTech(plan);
        for (const char* language : {"en", "de"}) {
            // The language is changed before the form is built, so its texts are created in that
            // language.
            session->kits().changeLanguage(language);
            QScrollArea area;
            auto* form = new TechEditor(*session.store);
            // The scroll area takes ownership, so the form is deleted with it at the end of each
            // round.
            area.setWidget(form);
            area.setWidgetResizable(true);
            area.resize(560, 1400);
            area.show();
            // A review that failed is as good as one that succeeded here: both leave the card in a
            // settled state worth drawing.
            QTRY_VERIFY(form->proposalCard()->review().has_value() ||
                        form->proposalCard()->reviewError().has_value());
            QTRY_VERIFY(!form->requiredBanner()->needs().empty());
            dropStale();
            QCoreApplication::processEvents();
            // The height the form wants is known once the review and the banner have filled it.
            // The 40 extra pixels leave room around it, and the events that follow carry out the
            // new layout.
            area.resize(560, form->sizeHint().height() + 40);
            QCoreApplication::processEvents();
            const QImage shot = form->grab().toImage();
            // The area is 560 wide, so at least 500 is left for the form after a frame and a
            // scroll bar.
            QVERIFY(shot.width() >= 500);
            if (!folder.isEmpty()) {
                shot.save(folder + QStringLiteral("/gas-card-%1.png").arg(language));
            }
        }
    }
};

TREVANOR_QT_MAIN(GasCardTest)
} // namespace trevanor::tests::gas_card_test
#include "gas_card_test.moc"
