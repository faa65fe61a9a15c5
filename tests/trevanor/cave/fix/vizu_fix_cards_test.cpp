// The cave wizard's fix cards: when they are drawn, what their controls write through the
// wizard's edit, the back-gas check's key, and the open-questions panel's opening rule.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/fix/vizu_calc_facts_card.hpp"
#include "trevanor/cave/fix/vizu_env_card.hpp"
#include "trevanor/cave/fix/vizu_proposed_card.hpp"
#include "trevanor/cave/fix/vizu_route_asks.hpp"
#include "trevanor/state/vizu_wizard_context.hpp"

#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include "ostrakel/cave/edit/vizu_fix181.hpp"
#include "ostrakel/cave/edit/vizu_fix181_cards.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/text/vizu_fix181_text.hpp"
#include "ostrakel/util/settings.hpp"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>
#include <type_traits>

namespace trevanor::tests::vizu_fix_cards_test {

using namespace trevanor;
using namespace ostrakel::testing;
using ostrakel::GasRole;
using ostrakel::PlanInput;
using ostrakel::VizuWater;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;
namespace Cards = ostrakel::VizuFix181Cards;

namespace {

// Builds expected texts from the same table the cards' texts come from, in the current language,
// so rewording an entry needs no change in the tests that use it.
template <class... A> QString fix(std::string_view key, const A&... args) {
    return QString::fromStdString(ostrakel::VizuFix181Text::text(key, args...));
}

// The starting plan for most tests. It carries no water, altitude or parameter answer, its
// altitude is 0 m and its gas is air, and several tests below rely on exactly that.
PlanInput cavePlan() {
    return caveInput({{0, 5}, {100, 20}, {200, 30}});
}

// Applies the three answers from the inside out: water, then altitude, then the proposed
// parameters. Each step takes a plan and returns the changed one, so the result has no open
// question left and the panel starts collapsed with it.
PlanInput answeredPlan() {
    PlanInput input = Cards::acceptAltitude(Cards::setWater(cavePlan(), VizuWater::fresh));
    return Cards::acceptParams(input);
}

/// A card in a window whose wizard edit applies the transformation and hands the card the new
/// context, as the wizard does.
template <class W> struct Host {
    using Make = std::function<W*(VizuWizardContext, QWidget*)>;

    // The plan as the wizard holds it. Both the edit and set() replace it whole, and the card sees
    // the new one only through a fresh context.
    PlanInput input;
    // The cards keep a reference to these settings: a switch stored after construction takes
    // effect at the next redraw. They are declared before the window so that the window, and the
    // card in it, is destroyed first.
    ostrakel::MemorySettings defaults;
    ostrakel::PlanDefaults planDefaults{};
    QWidget window;
    // Owned by the window as its child, so nothing here deletes it.
    W* widget = nullptr;
    // Counts calls of the wizard's edit alone. Changes made through push() or set() leave it as it
    // is, which lets a test tell a written answer from a redraw.
    int edits = 0;

    // Pass a maker when a card needs other constructor arguments than the default ones, such as a
    // change callback the test wants to count.
    explicit Host(PlanInput plan, const Make& make = {}) : input(std::move(plan)) {
        auto* column = new QVBoxLayout(&window);
        if (make) {
            // The branches below are picked at compile time because the cards' constructors
            // differ: the facts card also takes a change callback, left empty here. Each card type
            // then needs just the constructor its own branch uses.
            widget = make(context(), &window);
        } else if constexpr (std::is_same_v<W, VizuCalcFactsCard>) {
            widget = new W(context(), {}, defaults, &window);
        } else {
            widget = new W(context(), defaults, &window);
        }
        column->addWidget(widget);
        window.resize(560, 700);
        window.show();
    }

    // The context holds a copy of the plan, so a later change to the host's plan, or to its
    // profile defaults, reaches the card with the next push() and not before.
    VizuWizardContext context() {
        VizuWizardContext ctx{.input = input};
        ctx.planDefaults = planDefaults;
        // Runs inside the card's own click handler: the new plan is stored and setContext() is
        // called before the edit returns. That is why tests can check the plan and the card
        // straight after a click. The count rises even if the transformation changes nothing.
        ctx.edit = [this](const VizuWizardContext::Transform& transform) {
            ++edits;
            input = transform(input);
            push();
        };
        return ctx;
    }
    // Redraws with the current values. Changing the settings or the profile defaults notifies
    // nobody, so tests call this after touching them.
    void push() { widget->setContext(context()); }
    // Replaces the plan from outside, as if another part of the wizard had changed it, without
    // counting as an edit.
    void set(PlanInput next) {
        input = std::move(next);
        push();
    }

    // Searches all levels below the card, so the panel's nested cards are found as well, and gives
    // null when no child has that name and type. The template keyword is needed because the type
    // of the widget depends on W.
    template <class T = QWidget> T* child(const QString& name) const {
        return widget->template findChild<T*>(name);
    }
    // False both for a missing child and for a hidden one. Visibility is asked relative to the
    // window, so a child inside a hidden parent counts as hidden too.
    bool shows(const QString& name) const {
        const QWidget* found = child(name);
        return found && found->isVisibleTo(&window);
    }
    bool drawn() const { return widget->isVisibleTo(&window); }
};

const char* const gateKey = "vizuFix181";

} // namespace

// Qt Test runs the private slots as separate tests. They build their own hosts, so no card state
// passes from one to the next; language and units are global and are set through scoped objects or
// init().
class VizuFixCardsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test, since expected texts are looked up in the current language.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void nothingIsDrawnWithoutACavePlanOrWithTheSwitchOff() {
        PlanInput bare = cavePlan();
        bare.vizu.reset();
        // An empty gate leaves the key out of the settings, which is a different case from a
        // stored false: absent means on.
        struct Case {
            const char* name;
            PlanInput input;
            std::optional<bool> gate;
            bool drawn;
        };
        const Case cases[] = {
            {"no cave plan", bare, std::nullopt, false},
            {"switch off", cavePlan(), false, false},
            {"switch absent", cavePlan(), std::nullopt, true},
            {"switch on", cavePlan(), true, true},
        };
        for (const auto& c : cases) {
            // Generic because the four hosts are different types. A failing QVERIFY2 returns from
            // this lambda and not from the test, so the remaining cards are still checked.
            const auto check = [&c](auto& host) {
                if (c.gate) {
                    host.defaults.setBool(gateKey, *c.gate);
                }
                // The card was built before the switch was stored, so it has to be redrawn to read
                // it.
                host.push();
                QVERIFY2(host.drawn() == c.drawn, c.name);
            };
            Host<VizuEnvCard> env(c.input);
            check(env);
            Host<VizuProposedCard> proposed(c.input);
            check(proposed);
            Host<VizuRouteAsks> asks(c.input);
            check(asks);
            Host<VizuCalcFactsCard> facts(c.input);
            check(facts);
        }
        // The switch is read from the defaults the host hands over; without any it is on.
        QWidget window;
        // Uses the constructor without settings, so there is no place the switch could be read
        // from.
        auto* alone = new VizuEnvCard(VizuWizardContext{.input = cavePlan()}, &window);
        window.show();
        QVERIFY(alone->isVisible());
    }

    void waterButtonsAnswerThroughTheEdit() {
        Host<VizuEnvCard> host(cavePlan());
        // Computed from the plan before any answer, because the question quotes the density
        // currently in use.
        const QString density = QString::fromStdString(ostrakel::WaterDensity::shortText(
            Cards::envState(host.input, host.planDefaults)->density));
        // The question also names where the density comes from, which is the default as long as
        // nobody has answered.
        QCOMPARE(host.child<QLabel>("vizu.env.waterAsk")->text(),
                 fix("WATER_ASK", density.toStdString(),
                     std::string(ostrakel::VizuFix181Text::text("SRC_DEFAULT"))));
        QVERIFY(host.shows("vizu.env.waterAsk"));

        host.child<QPushButton>("vizu.env.water.halocline")->click();
        QCOMPARE(host.edits, 1);
        QCOMPARE(host.input.vizu->envAnswer->water, std::optional(VizuWater::halocline));
        // The answer does more than set a flag: it moves the plan's density, to 1.03 for halocline
        // here and to 1.0 for fresh water further down.
        QCOMPARE(host.input.env.shownDensity(), 1.03);
        QVERIFY(!host.shows("vizu.env.waterAsk"));
        auto* halocline = host.child<QPushButton>("vizu.env.water.halocline");
        // The choice is marked twice, by the checked state and by bold type, and both have to move
        // together; the loop below verifies that the other two buttons carry neither.
        QVERIFY(halocline->isChecked() && halocline->font().bold());
        for (const char* other : {"vizu.env.water.fresh", "vizu.env.water.salt"}) {
            auto* button = host.child<QPushButton>(other);
            QVERIFY2(!button->isChecked() && !button->font().bold(), other);
        }
        // The halocline answer shows two texts joined by one space in a single label: the density
        // that was set and the note.
        const QString set = fix("WATER_SET", "1.03") + " " + fix("WATER_HALO_NOTE");
        bool found = false;
        // The label is looked up by its text. Hidden labels are skipped, since a match the diver
        // cannot see would prove nothing.
        for (const QLabel* label : host.widget->findChildren<QLabel*>()) {
            found = found || (label->isVisibleTo(&host.window) && label->text() == set);
        }
        QVERIFY(found);

        // Fresh water after halocline keeps the altitude answer as it was.
        host.child<QPushButton>("vizu.env.water.fresh")->click();
        QCOMPARE(host.input.env.shownDensity(), 1.0);
        // The answer record exists since the first click, so it can be read here; its altitude
        // part must still be open.
        QVERIFY(!host.input.vizu->envAnswer->altitude);
        QVERIFY(host.child<QPushButton>("vizu.env.water.fresh")->isChecked());
    }

    // Entries are typed in the display unit and stored in metres. A good one makes one edit that
    // stores the value and marks the altitude as answered; a refused one makes no edit and shows
    // the range message.
    void typedAltitudesAreCheckedBeforeTheyReachThePlan() {
        struct Case {
            const char* name;
            ostrakel::UnitSystem units;
            const char* typed;
            std::optional<double> storedM; ///< none: refused
        };
        // Both bounds are themselves allowed, surrounding blanks are ignored and a comma works as
        // the decimal sign. The range applies to metres after conversion: 1000 ft is stored as
        // 304.8 m, while 19700 ft is about 6004.6 m and therefore refused.
        const Case cases[] = {
            {"decimal comma", ostrakel::UnitSystem::metric, "350,5", 350.5},
            {"upper bound", ostrakel::UnitSystem::metric, "6000", 6000},
            {"lower bound", ostrakel::UnitSystem::metric, " -500 ", -500},
            {"above the range", ostrakel::UnitSystem::metric, "6000.1", std::nullopt},
            {"below the range", ostrakel::UnitSystem::metric, "-501", std::nullopt},
            {"not a number", ostrakel::UnitSystem::metric, "high", std::nullopt},
            {"not finite", ostrakel::UnitSystem::metric, "inf", std::nullopt},
            {"empty", ostrakel::UnitSystem::metric, "", std::nullopt},
            {"feet", ostrakel::UnitSystem::imperial, "1000", 304.8},
            {"feet above the range", ostrakel::UnitSystem::imperial, "19700", std::nullopt},
        };
        for (const auto& c : cases) {
            // Set before the host is built so that the card is drawn in these units from the
            // start, and restored after the host is gone.
            const ScopedUnits units(c.units);
            Host<VizuEnvCard> host(cavePlan());
            auto* field = host.child<QLineEdit>("vizu.env.altitude");
            field->setText(QString::fromUtf8(c.typed));
            // Return is used because it submits whatever the field holds, including the empty
            // text, whereas the apply button is disabled for a blank field.
            QTest::keyClick(field, Qt::Key_Return);
            if (c.storedM) {
                QVERIFY2(host.edits == 1, c.name);
                // The conversion from feet can differ in the last digits, so an exact comparison
                // would be too strict. qFuzzyCompare is unsuited to a value of 0, and no accepted
                // case here stores 0.
                QVERIFY2(qFuzzyCompare(host.input.env.altitudeM(), *c.storedM), c.name);
                QVERIFY2(host.input.vizu->envAnswer->altitude, c.name);
                QVERIFY2(!host.shows("vizu.env.range"), c.name);
            } else {
                QVERIFY2(host.edits == 0, c.name);
                // A refusal must not even create an empty answer record, and the altitude stays at
                // the plan's 0 m.
                QVERIFY2(host.input.env.altitudeM() == 0 && !host.input.vizu->envAnswer, c.name);
                QVERIFY2(host.shows("vizu.env.range"), c.name);
            }
        }
    }

    void theRangeMessageReadsInTheDisplayUnitAndGoesWithTheNextGoodEntry() {
        struct Case {
            ostrakel::UnitSystem units;
            QString range;
        };
        // The limits in feet are rounded to whole numbers: -500 m is -1640.4 ft and 6000 m is
        // 19685.04 ft. Both round inwards, so either number shown, typed as it stands, is still
        // within the range.
        const Case cases[] = {
            {ostrakel::UnitSystem::metric, QStringLiteral("-500…6000 m")},
            {ostrakel::UnitSystem::imperial,
             QStringLiteral("-1640…19685 ") +
                 QString::fromStdString(ostrakel::Units::label(ostrakel::UnitQuantity::depth,
                                                               ostrakel::UnitSystem::imperial))},
        };
        for (const auto& c : cases) {
            const ScopedUnits units(c.units);
            Host<VizuEnvCard> host(cavePlan());
            auto* field = host.child<QLineEdit>("vizu.env.altitude");
            // Out of range in both units, as 99999 ft is still more than 30000 m.
            field->setText("99999");
            host.child<QPushButton>("vizu.env.altApply")->click();
            QCOMPARE(host.child<QLabel>("vizu.env.range")->text(), c.range);
            QVERIFY(host.shows("vizu.env.range"));
            // A redraw keeps the refusal; the next accepted entry clears it.
            host.push();
            QVERIFY(host.shows("vizu.env.range"));
            field->setText("100");
            host.child<QPushButton>("vizu.env.altApply")->click();
            QVERIFY(!host.shows("vizu.env.range"));
        }
    }

    void theApplyButtonWaitsForText() {
        Host<VizuEnvCard> host(cavePlan());
        auto* field = host.child<QLineEdit>("vizu.env.altitude");
        auto* apply = host.child<QPushButton>("vizu.env.altApply");
        // Blanks alone do not count as an entry. setText() stands in for typing here, so the
        // button has to follow every change of the text and not just keystrokes.
        field->setText("  \t ");
        QVERIFY(!apply->isEnabled());
        field->setText("12");
        QVERIFY(apply->isEnabled());
    }

    void theAltitudeFieldIsPrefilledOnceAndKeepsWhatIsTyped() {
        {
            // The block ends the metric setting and its host before the imperial half begins.
            const ScopedUnits metric(ostrakel::UnitSystem::metric);
            Host<VizuEnvCard> host(cavePlan());
            auto* field = host.child<QLineEdit>("vizu.env.altitude");
            QCOMPARE(field->text(), QStringLiteral("0"));
            field->setFocus();
            // The key goes in behind the prefilled 0, which gives 05. Nothing is submitted, so the
            // plan still has 0 m and a refill would show as a plain 0.
            QTest::keyClicks(field, "5");
            // Redraws, and the card going away and coming back, keep the typed text and editor.
            host.push();
            PlanInput bare = host.input;
            bare.vizu.reset();
            host.set(bare);
            QVERIFY(!host.drawn());
            host.set(cavePlan());
            // Comparing the pointers shows that the editor itself survived and was not rebuilt
            // with the same text.
            QCOMPARE(host.child<QLineEdit>("vizu.env.altitude"), field);
            QCOMPARE(field->text(), QStringLiteral("05"));
            // An emptied field is filled again when the card comes back.
            field->clear();
            host.set(bare);
            host.set(cavePlan());
            QCOMPARE(field->text(), QStringLiteral("0"));
        }
        const ScopedUnits imperial(ostrakel::UnitSystem::imperial);
        PlanInput high = cavePlan();
        // 1000 m is 3280.84 ft, and the field is filled with the whole number 3281.
        high.env.setAltitudeM(1000);
        Host<VizuEnvCard> host(high);
        QCOMPARE(host.child<QLineEdit>("vizu.env.altitude")->text(), QStringLiteral("3281"));
    }

    void acceptingTheAltitudeKeepsItAndLeavesTheFieldToChangeIt() {
        PlanInput input = cavePlan();
        // Not 0, so that the value on the accept button can be recognised as the plan's own.
        input.env.setAltitudeM(420);
        Host<VizuEnvCard> host(input);
        QVERIFY(host.shows("vizu.env.altAsk"));
        auto* accept = host.child<QPushButton>("vizu.env.altAccept");
        QCOMPARE(accept->text(), fix("ACCEPT_VALUE", "420 m"));
        // Accepting marks the altitude as answered and leaves the number alone.
        accept->click();
        QCOMPARE(host.input.env.altitudeM(), 420.0);
        QVERIFY(host.input.vizu->envAnswer->altitude);
        // The environment counts as stated once both water and altitude are answered; the click on
        // salt water below supplies the second half.
        QVERIFY(!host.input.env.stated()); // the water is still open
        QVERIFY(!host.shows("vizu.env.altAsk"));
        QVERIFY(!host.shows("vizu.env.altAccept"));
        // A confirmed altitude can still be corrected: the question and its accept button go, the
        // field and its apply button stay.
        QVERIFY(host.shows("vizu.env.altitude"));
        QVERIFY(host.shows("vizu.env.altApply"));
        host.child<QPushButton>("vizu.env.water.salt")->click();
        QVERIFY(host.input.env.stated());
    }

    void proposedValuesAreConfirmedInThePlanOrSetAsideInTheView() {
        Host<VizuProposedCard> host(cavePlan());
        QVERIFY(host.drawn());
        // The card shows these lines in the same order, numbered from 0, with a bullet in front.
        const auto lines = Cards::proposedLines(host.input);
        QCOMPARE(host.child<QLabel>("vizu.proposed.line.0")->text(),
                 QString::fromStdString("\u2022 " + lines.front()));

        // Set aside: hidden while the card lives, nothing stored.
        const PlanInput before = host.input;
        host.child<QPushButton>("vizu.proposed.fix")->click();
        QVERIFY(!host.drawn());
        QCOMPARE(host.edits, 0);
        host.push();
        QVERIFY(!host.drawn());
        QVERIFY(host.input == before);

        // A second host is needed because setting aside is remembered by the card, not by the
        // plan: a new card on an equal plan is drawn again. Accepting, by contrast, is stored in
        // the plan.
        Host<VizuProposedCard> again(cavePlan());
        QVERIFY(again.drawn());
        again.child<QPushButton>("vizu.proposed.accept")->click();
        QVERIFY(again.input.vizu->envAnswer->params);
        QVERIFY(!again.drawn());
    }

    void aRebreatherPlanShowsNoOpenCircuitLines() {
        PlanInput ccr = cavePlan();
        ccr.settings.mode = ostrakel::BreathingMode::ccr;
        // Switched on so that the team line is checked with out-of-gas planning active and not
        // just in its absence.
        ccr.vizu.mutate().outOfGas.enabled = true;
        Host<VizuProposedCard> host(ccr);
        // section(' ', 0, 1) keeps the first two words of a text, so the placeholder values x and
        // y play no part as long as they come later. The team line is compared whole, with its
        // number 2.
        const QStringList openCircuitOnly = {
            fix("P_RMV", "x", "y").section(' ', 0, 1),
            fix("P_RESERVE", "x").section(' ', 0, 1),
            fix("P_TEAM", 2),
        };
        for (const QLabel* label : host.widget->findChildren<QLabel*>()) {
            for (const QString& start : openCircuitOnly) {
                QVERIFY2(!label->text().contains(start), qPrintable(label->text()));
            }
        }
        // The card itself must still be there; otherwise the loop above would pass simply because
        // there was nothing to read.
        QVERIFY(host.drawn());
    }

    void theProfileModelIsOfferedOnlyWhenItDiffers() {
        PlanInput same = cavePlan();
        // Chosen to equal the model of the untouched profile defaults, which is why no take-over
        // button may appear at first.
        same.settings.model = ostrakel::DecoModel::buhlmannGF(30, 70);
        Host<VizuCalcFactsCard> host(same);
        QVERIFY(host.shows("vizu.facts.model"));
        QVERIFY(!host.shows("vizu.facts.modelTake"));
        QVERIFY(!host.child<QLabel>("vizu.facts.model")->text().contains("("));

        // The profile now differs from the plan, 40/85 against 30/70, so the model line gains the
        // profile's model in brackets and the button appears.
        host.planDefaults.gfLow = 40;
        host.planDefaults.gfHigh = 85;
        host.push();
        auto* take = host.child<QPushButton>("vizu.facts.modelTake");
        QVERIFY(take->isVisibleTo(&host.window));
        QVERIFY(host.child<QLabel>("vizu.facts.model")
                    ->text()
                    .endsWith("(" + fix("MODEL_PROFILE", "ZHL-16C GF 40/85") + ")"));
        take->click();
        // Taking over writes the profile's model into the plan. The two are then equal again, and
        // the button hides itself.
        QVERIFY(host.input.settings.model == ostrakel::DecoModel::buhlmannGF(40, 85));
        QVERIFY(!take->isVisibleTo(&host.window));
    }

    void theBackGasCheckRunsAgainOnlyWhenItsKeyChanges() {
        Host<VizuCalcFactsCard> host(cavePlan());
        // Building the card already ran one check. The host does not push during construction, so
        // the count is exactly 1.
        QCOMPARE(host.widget->backChecks(), std::uint64_t{1});
        struct Case {
            const char* name;
            std::function<void(PlanInput&)> change;
            bool reruns;
        };
        // The cases build on each other, since each starts from the plan the previous one left.
        // Their order matters: "depth known again" and "cylinder enabled" are changes only because
        // the case before them did the opposite.
        const Case cases[] = {
            {"redraw", [](PlanInput&) {}, false},
            {"point renamed", [](PlanInput& p) { p.vizu.mutate().points[1].name = "Gate"; }, false},
            {"plan renamed", [](PlanInput& p) { p.name = "Other"; }, false},
            {"depth changed", [](PlanInput& p) { p.vizu.mutate().points[2].depthM = 33; }, true},
            {"depth unknown", [](PlanInput& p) { p.vizu.mutate().points[2].depthKnown = false; },
             true},
            {"depth known again", [](PlanInput& p) { p.vizu.mutate().points[2].depthKnown = true; },
             true},
            {"cylinder disabled", [](PlanInput& p) { p.cylinders[0].enabled = false; }, true},
            {"cylinder enabled", [](PlanInput& p) { p.cylinders[0].enabled = true; }, true},
            {"model",
             [](PlanInput& p) { p.settings.model = ostrakel::DecoModel::buhlmannGF(45, 85); },
             true},
            {"proposed flag", [](PlanInput& p) { p.settings.gasSetProposed = false; }, true},
            {"water answered", [](PlanInput& p) { p = Cards::setWater(p, VizuWater::salt); },
             false},
        };
        for (const auto& c : cases) {
            const auto before = host.widget->backChecks();
            PlanInput next = host.input;
            c.change(next);
            host.set(next);
            // Asks whether the count rose, not by how much.
            QVERIFY2((host.widget->backChecks() > before) == c.reruns, c.name);
        }
        // Drawn again after going away, the card checks afresh.
        PlanInput bare = host.input;
        bare.vizu.reset();
        const auto before = host.widget->backChecks();
        // The same plan comes back, so its key is the one checked last. The count still rises by
        // one, because going away discards the result; the step without a cave plan adds nothing.
        const PlanInput whole = host.input;
        host.set(bare);
        host.set(whole);
        QCOMPARE(host.widget->backChecks(), before + 1);
    }

    void acceptingTheBackGasChangesOnlyEnabledMainCylinders() {
        // One enabled main cylinder, one main cylinder that gets disabled below and one deco
        // cylinder: accepting may change the first and has to leave the other two alone.
        PlanInput input = caveInput({{0, 5}, {100, 40}, {200, 60}});
        input.cylinders = {cylinderOf(1, GasRole::bottom), cylinderOf(2, GasRole::bottom),
                           cylinderOf(3, GasRole::deco, ostrakel::Gas::nitrox(50), 7)};
        input.cylinders[1].enabled = false;
        int changes = 0;
        // A maker is needed to hand the card a counting callback. The counter is declared before
        // the host because the callback refers to it.
        Host<VizuCalcFactsCard> host(input, [&](VizuWizardContext ctx, QWidget* parent) {
            return new VizuCalcFactsCard(
                std::move(ctx), [&changes] { ++changes; }, parent);
        });
        // Keeps the event loop running until the proposal shows or the time runs out, so the test
        // does not depend on the check answering at once.
        QTRY_VERIFY(host.shows("vizu.facts.backGasAccept"));
        const auto proposal =
            Cards::backGas(input, false).value(); // what the card shows, computed here
        // Throws, and so fails the test, if the result is of another kind than a proposal. The
        // reference points into the local copy above and stays valid when the plan's gas changes.
        const auto& proposed = std::get<Cards::BackGas::Proposal>(proposal.kind).proposed;
        QCOMPARE(host.child<QLabel>("vizu.facts.backGas")->text(),
                 QString::fromStdString(Cards::backGasText(proposal)));

        // Fix and change open the editor and write nothing.
        host.child<QPushButton>("vizu.facts.backGasFix")->click();
        host.child<QPushButton>("vizu.facts.change")->click();
        QCOMPARE(changes, 2);
        QCOMPARE(host.edits, 0);

        // Read before the click, because accepting changes the plan and starts the next check
        // within the click itself.
        const auto checks = host.widget->backChecks();
        host.child<QPushButton>("vizu.facts.backGasAccept")->click();
        QCOMPARE(host.input.cylinders[0].gas, proposed);
        QCOMPARE(host.input.cylinders[1].gas, ostrakel::Gas::air);
        QCOMPARE(host.input.cylinders[2].gas, ostrakel::Gas::nitrox(50));
        // The changed gas is a new key: checked again, and the old proposal is gone at once.
        QCOMPARE(host.widget->backChecks(), checks + 1);
        QVERIFY(!host.shows("vizu.facts.backGasAccept"));
        // Lets pending events run, so that anything still queued for the old gas would have its
        // chance to bring the button back.
        QCoreApplication::processEvents();
        QTRY_VERIFY(!host.shows("vizu.facts.backGasAccept"));
    }

    void anUnknownDepthShowsOnlyItsText() {
        PlanInput input = cavePlan();
        for (auto& point : input.vizu.mutate().points) {
            point.depthKnown = false;
        }
        Host<VizuCalcFactsCard> host(input);
        QTRY_VERIFY(host.shows("vizu.facts.backGas"));
        // The text names the gas in use. Without a depth there is no proposal to accept or fix,
        // yet the diver can still change the cylinders.
        QCOMPARE(host.child<QLabel>("vizu.facts.backGas")->text(), fix("BG_UNKNOWN", "Air"));
        QVERIFY(!host.shows("vizu.facts.backGasAccept"));
        QVERIFY(!host.shows("vizu.facts.backGasFix"));
        QVERIFY(host.shows("vizu.facts.change"));
    }

    void theQuestionsPanelOpensWhileSomethingIsOpen() {
        const auto warning = QStringLiteral("\u26a0");
        // The state is read from the toggle's accessible name: it starts with a downward arrow
        // when open and a rightward one when collapsed, and ends with the warning sign while
        // questions remain.
        const auto toggleText = [](Host<VizuRouteAsks>& host) {
            return host.child<QPushButton>("vizu.asks.toggle")->accessibleName();
        };
        const auto expanded = [](Host<VizuRouteAsks>& host) {
            return host.shows("vizu.asks.scroll");
        };

        // A new cave plan: open by itself, with the warning.
        Host<VizuRouteAsks> fresh(cavePlan());
        QVERIFY(expanded(fresh));
        QVERIFY(toggleText(fresh).startsWith(QStringLiteral("\u25be ")));
        QVERIFY(toggleText(fresh).endsWith(" " + warning));
        QVERIFY(fresh.shows("vizu.env"));
        QVERIFY(fresh.shows("vizu.proposed"));

        // Everything answered: collapsed without the warning; the toggle still opens it.
        Host<VizuRouteAsks> done(answeredPlan());
        QVERIFY(!expanded(done));
        QVERIFY(toggleText(done).startsWith(QStringLiteral("\u25b8 ")));
        QVERIFY(!toggleText(done).contains(warning));
        done.child<QPushButton>("vizu.asks.toggle")->click();
        QVERIFY(expanded(done));
        QVERIFY(done.shows("vizu.env"));

        // Collapsed by the diver with questions open: it stays so, still warning.
        fresh.child<QPushButton>("vizu.asks.toggle")->click();
        QVERIFY(!expanded(fresh));
        fresh.push();
        // Answering one of several questions is a redraw with a changed plan. The opening rule
        // alone would open the panel here, but the diver's own choice wins.
        fresh.set(Cards::setWater(fresh.input, VizuWater::salt));
        QVERIFY(!expanded(fresh));
        QVERIFY(toggleText(fresh).endsWith(warning));
    }

    void answeringTheLastQuestionClosesAnUntouchedPanel() {
        Host<VizuRouteAsks> host(cavePlan());
        // The clicks go to cards nested in the panel, and their edits reach the same host. The
        // toggle is left alone, so the panel still opens and closes by its own rule.
        host.child<QPushButton>("vizu.env.water.fresh")->click();
        host.child<QPushButton>("vizu.env.altAccept")->click();
        QVERIFY(host.shows("vizu.asks.scroll")); // the proposed values are still open
        host.child<QPushButton>("vizu.proposed.accept")->click();
        QVERIFY(!host.shows("vizu.asks.scroll"));
        QVERIFY(!host.child<QPushButton>("vizu.asks.toggle")->accessibleName().contains("\u26a0"));
        QCOMPARE(host.edits, 3);
    }

    void reopeningThePanelStartsTheCardsAfresh() {
        Host<VizuRouteAsks> host(cavePlan());
        // Gives the cards two pieces of view state, a card set aside and a refused entry, neither
        // of which is stored in the plan.
        host.child<QPushButton>("vizu.proposed.fix")->click();
        QVERIFY(!host.shows("vizu.proposed"));
        auto* field = host.child<QLineEdit>("vizu.env.altitude");
        field->setText("abc");
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(host.shows("vizu.env.range"));
        // The panel's own redraws keep the cards and their state.
        host.push();
        QVERIFY(!host.shows("vizu.proposed"));
        QCOMPARE(host.child<QLineEdit>("vizu.env.altitude"), field);

        auto* toggle = host.child<QPushButton>("vizu.asks.toggle");
        toggle->click();
        QVERIFY(!host.shows("vizu.asks.scroll"));
        toggle->click();
        QVERIFY(host.shows("vizu.proposed"));
        QVERIFY(!host.shows("vizu.env.range"));
        // The field is looked up again, since the earlier pointer need not be valid after
        // reopening. It shows the plan's 0 and not the refused abc.
        QCOMPARE(host.child<QLineEdit>("vizu.env.altitude")->text(), QStringLiteral("0"));
    }

    void theCardTextsAreInEveryLanguage() {
        const auto& table = ostrakel::VizuFix181Text::table();
        // The number is how many values the text takes, which means its placeholders run from {0}
        // up to one below that number.
        const std::pair<const char*, int> keys[] = {
            {"ENV_TITLE", 0},
            {"WATER_FRESH", 0},
            {"WATER_SALT", 0},
            {"WATER_HALOCLINE", 0},
            {"WATER_ASK", 2},
            {"WATER_SET", 1},
            {"WATER_HALO_NOTE", 0},
            {"ALT_ASK", 2},
            {"ACCEPT_VALUE", 1},
            {"PROPOSED_TITLE", 0},
            {"PROPOSED_HOW", 0},
            {"ACCEPT", 0},
            {"FIX", 0},
            {"CALC_TITLE", 0},
            {"MODEL_PROFILE", 1},
            {"MODEL_TAKE", 1},
            {"CHANGE", 0},
        };
        for (const auto& [key, arguments] : keys) {
            QVERIFY2(std::find(table.keys.begin(), table.keys.end(), key) != table.keys.end(), key);
            for (const auto& language : ostrakel::I18n::languages) {
                const auto texts = table.text.table().find(language.code);
                QVERIFY(texts != table.text.table().end());
                const auto text = texts->second.find(key);
                QVERIFY2(text != texts->second.end() && !text->second.empty(), key);
                // Runs one step past the last placeholder on purpose. With 2 values, {0} and {1}
                // must be present and {2} absent; with none, {0} must be absent. This catches a
                // translation that lost a value as well as one that asks for too many.
                for (int i = 0; i <= arguments; ++i) {
                    const bool has =
                        text->second.find("{" + std::to_string(i) + "}") != std::string::npos;
                    QVERIFY2(has == (i < arguments), key);
                }
            }
        }
    }

    void snapshots() {
        // Without this variable the cards are still drawn and measured in both languages, but no
        // picture is saved. The folder must already exist, as saving an image does not create it.
        const QString folder = qEnvironmentVariable("VIZU_FIX_SHOT_DIR");
        for (const char* language : {"en", "de"}) {
            // In place before the cards are built, so their texts are in this language from the
            // first drawing.
            const ScopedLanguage scoped(language);
            QWidget window;
            window.setObjectName("shot");
            auto* column = new QVBoxLayout(&window);
            PlanInput input = cavePlan();
            input.env.setAltitudeM(420);
            auto* asks = new VizuRouteAsks(VizuWizardContext{.input = input}, &window);
            column->addWidget(asks);
            PlanInput halo = Cards::setWater(cavePlan(), VizuWater::halocline);
            column->addWidget(new VizuEnvCard(VizuWizardContext{.input = halo}, &window));
            VizuWizardContext facts{.input = caveInput({{0, 5}, {100, 40}, {200, 60}})};
            facts.planDefaults.gfLow = 40;
            facts.planDefaults.gfHigh = 85;
            auto* card = new VizuCalcFactsCard(facts, {}, &window);
            column->addWidget(card);
            column->addStretch(1);
            window.resize(560, 1250);
            window.show();
            // Without waiting, the picture could be taken before the back-gas line appears.
            QTRY_VERIFY(card->findChild<QLabel*>("vizu.facts.backGas")->isVisible());
            QCoreApplication::processEvents();
            const QImage shot = window.grab().toImage();
            // Not an exact match, because on a high-density screen the grabbed image has more
            // pixels than the window's width of 560.
            QVERIFY(shot.width() >= 560);
            if (!folder.isEmpty()) {
                QVERIFY(shot.save(
                    QDir(folder).filePath(QStringLiteral("vizu-fix-cards-%1.png").arg(language))));
            }
        }
    }
};

TREVANOR_QT_MAIN(VizuFixCardsTest)
} // namespace trevanor::tests::vizu_fix_cards_test
#include "vizu_fix_cards_test.moc"
