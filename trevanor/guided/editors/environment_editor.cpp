// The environment step: water, altitude, breathing rates and their factors, and the reserve
// left in every cylinder. Values start from the diver's profile; changes are answers of this
// plan only.
#include "trevanor/guided/editors/editor_controls.hpp"
#include "trevanor/guided/editors/editor_texts.hpp"
#include "trevanor/guided/editors/step_body.hpp"
#include "trevanor/guided/guided_ui.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/text/units.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace trevanor::StepEditors {

namespace {

using ostrakel::UnitQuantity;
namespace Units = ostrakel::Units;

// The planner's environment card takes the same span: below the Dead Sea shore to the
// highest lakes dived.
constexpr double lowestAltitudeM = -500;
constexpr double highestAltitudeM = 6000;
// The rule's two multipliers: a base rate of 20 gives 30 on the bottom and 40 on deco.
// followsRule() tests against them and applyRule() writes them, so both have to read the same
// constants, or the button would stay visible after its own press.
constexpr double ruleBottomFactor = 1.5;
constexpr double ruleDecoFactor = 2.0;

/// A phase's base rate as the rule lines below write it: 0.706 cu ft/min beside "0.706 × 1.5",
/// never 0.71.
QString rateText(const ostrakel::PlanSettings& settings, bool bottom) {
    return q(ostrakel::GasRule::figures(settings, bottom).base);
}

/// The effective rates are those of the rule: factors 1.5 and 2 and no hand-set rate.
bool followsRule(const ostrakel::PlanSettings& s) {
    // Only the resulting rates are compared, not how they came about: with a base of 20 the bottom
    // rate has to be 30, whether a factor or a hand-set rate gave it. The small tolerance absorbs
    // the rounding of floating-point products.
    return std::abs(s.calcSacBottom() - s.sacBottom * ruleBottomFactor) < 1e-9 &&
           std::abs(s.calcSacDeco() - s.sacDeco * ruleDecoFactor) < 1e-9;
}

// Builds the field of one multiplier, 0.5 to 4 in steps of 0.25. The 1.0 it starts with only fills
// the field until the first refresh() puts the plan's factor there.
NumField* factorField(const QString& stem, EditorTexts::Id label, QWidget* parent) {
    NumField::Options o;
    o.label = EditorTexts::text(label);
    o.format.step = 0.25;
    o.format.lower = 0.5;
    o.format.upper = 4.0;
    o.format.unit = "\u00d7";
    o.format.digits = 2;
    o.dropZeros = true;
    o.width = 64;
    auto* field = new NumField(o, 1.0, parent);
    field->setStem(stem);
    return field;
}

// The controls never keep an answer themselves. Each handler gives link_.set() a function that
// changes a copy of the answers, and refresh() draws the widgets from the tree and the diver's
// context.
class EnvironmentBody : public StepBody {
public:
    EnvironmentBody(StepLink link, QWidget* parent) : StepBody(link, parent) {
        auto* column = EditorControls::column(this);
        title_ = EditorControls::title(this);
        column->addWidget(title_);
        auto* waters = new QHBoxLayout;
        waters->setSpacing(6);
        salt_ = EditorControls::chip(QStringLiteral("plan.waterSalt"), this);
        fresh_ = EditorControls::chip(QStringLiteral("plan.waterFresh"), this);
        for (auto [chip, water] : {std::pair{salt_, "salt"}, std::pair{fresh_, "fresh"}}) {
            // The handler outlives this loop, so it captures its own copy of the word and not the
            // loop's variable.
            connect(chip, &QPushButton::clicked, this, [this, w = std::string(water)] {
                // The function gets the whole set of answers and returns it with one member
                // changed, so the others pass through as they were. The handlers below work the
                // same way.
                link_.set([w](ostrakel::TreeAnswers a) {
                    a.water = w;
                    return a;
                });
            });
            waters->addWidget(chip);
        }
        waters->addStretch(1);
        column->addLayout(waters);

        altitude_ = new EditorControls::ValueRow(QStringLiteral("plan.altitude"), 100, this);
        // The dash is what the diver sees while the field is empty, and it is empty when
        // depthText() has no altitude to show.
        altitude_->setPlaceholder(QStringLiteral("—"));
        connect(altitude_, &EditorControls::ValueRow::edited, this, &EnvironmentBody::altitude);
        column->addWidget(altitude_);

        sacBottom_ = new EditorControls::Stepper(QStringLiteral("plan.sacBottom"), this);
        sacDeco_ = new EditorControls::Stepper(QStringLiteral("plan.sacDeco"), this);
        // Pairing each stepper with a pointer to its member lets one handler serve both rates:
        // a.*m writes sacBottom for the first and sacDeco for the second.
        for (auto [stepper, member] : {std::pair{sacBottom_, &ostrakel::TreeAnswers::sacBottom},
                                       std::pair{sacDeco_, &ostrakel::TreeAnswers::sacDeco}}) {
            // The limits and the step count in the unit the rate is stored in. The label can show
            // another unit, such as cu ft/min, so one press may move the shown figure by less than
            // 1.
            stepper->setRange(5, 60, 1);
            connect(stepper, &EditorControls::Stepper::stepped, this, [this, m = member](double v) {
                link_.set([m, v](ostrakel::TreeAnswers a) {
                    a.*m = v;
                    return a;
                });
            });
            column->addWidget(stepper);
        }
        factorBottom_ =
            factorField(QStringLiteral("plan.sacFactorBottom"), EditorTexts::factorBottom, this);
        factorDeco_ =
            factorField(QStringLiteral("plan.sacFactorDeco"), EditorTexts::factorDeco, this);
        for (auto [field, member] :
             {std::pair{factorBottom_, &ostrakel::TreeAnswers::sacBottomFactor},
              std::pair{factorDeco_, &ostrakel::TreeAnswers::sacDecoFactor}}) {
            connect(field, &NumField::valueEdited, this, [this, m = member](double v) {
                link_.set([m, v](ostrakel::TreeAnswers a) {
                    a.*m = v;
                    return a;
                });
            });
            column->addWidget(field);
        }
        // The rule lines get a container of their own, so refresh() can empty its whole layout
        // without touching the other controls of the step.
        rules_ = new QWidget(this);
        rules_->setObjectName(QStringLiteral("plan.sacRuleLines"));
        rulesColumn_ = new QVBoxLayout(rules_);
        rulesColumn_->setContentsMargins(0, 0, 0, 0);
        rulesColumn_->setSpacing(2);
        column->addWidget(rules_);
        useRule_ = new QPushButton(this);
        useRule_->setObjectName(QStringLiteral("plan.sacUseRule"));
        // The button comes with the first factor of the plan's own: its room stays, so the
        // reserve and Next below do not move under the pointer.
        auto keep = useRule_->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        useRule_->setSizePolicy(keep);
        connect(useRule_, &QPushButton::clicked, this, &EnvironmentBody::applyRule);
        auto* ruleRow = new QHBoxLayout;
        ruleRow->addWidget(useRule_);
        ruleRow->addStretch(1);
        column->addLayout(ruleRow);

        NumField::Options r;
        // Step and limits are in bar, as the handler below stores the number straight into
        // reserveBar. The 50 passed further down is only a start value, replaced by the first
        // refresh().
        r.format.step = 10;
        r.format.lower = 0;
        r.format.upper = 200;
        r.format.digits = 0;
        r.format.quantity = UnitQuantity::pressure;
        r.width = 64;
        r.label = EditorTexts::text(EditorTexts::reserve);
        reserve_ = new NumField(r, 50, this);
        reserve_->setStem(QStringLiteral("plan.reserve"));
        connect(reserve_, &NumField::valueEdited, this, [this](double bar) {
            link_.set([bar](ostrakel::TreeAnswers a) {
                a.reserveBar = bar;
                return a;
            });
        });
        column->addWidget(reserve_);
        reserveNote_ = EditorControls::note(QStringLiteral("plan.reserveNote"), true, this);
        profileNote_ = EditorControls::note(QStringLiteral("plan.profileNote"), true, this);
        column->addWidget(reserveNote_);
        column->addWidget(profileNote_);
    }

    // The mapper combines this plan's answers with the context, so the widgets show the values in
    // force, those from the profile included, and not just what was answered here. It can run at
    // any time, also while the diver types, so the number fields are written only through
    // showField().
    void refresh() override {
        const auto tree = link_.tree();
        const auto context = link_.vm().context();
        const auto env = ostrakel::DuzeduridMapper::env(tree.answers, context.env);
        const auto settings = ostrakel::DuzeduridMapper::settings(tree, context);

        title_->setText(EditorTexts::text(EditorTexts::water));
        // One flag drives both chips, so exactly one is selected: any water type other than fresh
        // counts as salt.
        const bool fresh = env.water() == ostrakel::WaterType::fresh;
        EditorControls::setChip(salt_, GuidedUi::pt("Солёная", "Salt"), !fresh);
        EditorControls::setChip(fresh_, GuidedUi::pt("Пресная", "Fresh"), fresh);

        altitude_->setLabel(EditorTexts::text(EditorTexts::altitude) + QStringLiteral(", ") +
                            q(Units::label(UnitQuantity::depth)));
        altitude_->setShown(EditorControls::depthText(env.altitudeM()));

        sacBottom_->setValue(settings.sacBottom, EditorTexts::text(EditorTexts::rmvBottom) +
                                                     QStringLiteral(": ") +
                                                     rateText(settings, true));
        sacDeco_->setValue(settings.sacDeco, EditorTexts::text(EditorTexts::rmvDeco) +
                                                 QStringLiteral(": ") + rateText(settings, false));
        showField(factorBottom_, settings.bottomSacFactor());
        showField(factorDeco_, settings.decoSacFactor());

        QStringList lines;
        for (const auto& line : ostrakel::GasRule::lines(settings)) {
            lines << q(line);
        }
        // The labels are rebuilt only when the text differs, so a refresh caused by some other
        // answer leaves the existing ones in place.
        if (lines != shownLines_) {
            shownLines_ = lines;
            // takeAt(0) removes the first item and moves the rest up, and returns null once the
            // layout is empty, which ends the loop. The caller owns the item it took; deleting it
            // does not delete the label, so the label is retired separately, while the item can
            // still name it.
            while (auto* item = rulesColumn_->takeAt(0)) {
                GuidedUi::retire(item->widget());
                delete item;
            }
            for (const auto& line : lines) {
                auto* label = EditorControls::note({}, true, rules_);
                label->setText(line);
                rulesColumn_->addWidget(label);
            }
        }
        useRule_->setText(q(ostrakel::I18n::text(ostrakel::GasRuleText::applyRule)));
        // With a base of 20 and a factor of 1.75 the bottom rate is 35 where the rule gives 30, so
        // the button shows; at 1.5 it hides again, provided deco follows the rule too.
        useRule_->setVisible(!followsRule(settings));

        showField(reserve_, settings.reserveBar);
        // Has to come after the last showField(): the number fields compare units_ with the
        // current system, and storing it sooner would leave the later ones in the old unit.
        units_ = Units::system();
        // The field's name depends on the mode and on the breathing mode together, while the note
        // below looks at the mode alone.
        const bool caveLine =
            tree.mode == ostrakel::ProvMode::vizu && settings.mode != ostrakel::BreathingMode::ccr;
        reserve_->setLabel(
            EditorTexts::text(caveLine ? EditorTexts::caveReserve : EditorTexts::reserve));
        reserveNote_->setText(EditorTexts::text(tree.mode == ostrakel::ProvMode::vizu
                                                    ? EditorTexts::caveReserveNote
                                                    : EditorTexts::reserveNote));
        profileNote_->setText(EditorTexts::text(EditorTexts::fromProfile));
    }

private:
    void showField(NumField* field, double value) {
        // Only a value changed elsewhere, or another unit system, reaches the field: its typed
        // text stays otherwise.
        if (field->value() != value) {
            field->setValue(value);
        } else if (units_ != Units::system()) {
            // The stored number is unchanged, 50 bar for instance, but its text has to be written
            // again in the new unit.
            field->refresh();
        }
    }

    // Runs on every edit, so it also sees half-typed numbers. A number within the limits is
    // stored, text that is no number stores none, and one outside them stores nothing, so the last
    // accepted altitude stays in the answers. The limits themselves are accepted: 6000 m passes,
    // 6001 m is refused.
    void altitude(const QString& text) {
        const auto metres = EditorControls::typedDepth(text);
        if (metres && (*metres < lowestAltitudeM || *metres > highestAltitudeM)) {
            altitude_->setRefused(
                true, EditorTexts::text(EditorTexts::altitudeRange,
                                        Units::format(lowestAltitudeM, UnitQuantity::depth, 0),
                                        Units::format(highestAltitudeM, UnitQuantity::depth, 0)));
            return;
        }
        // Also reached for an emptied field, so the red mark does not outlast the text that caused
        // it.
        altitude_->setRefused(false);
        // No number brings the profile's altitude back.
        link_.set([metres](ostrakel::TreeAnswers a) {
            a.altitudeM = metres;
            return a;
        });
    }

    /// Puts this plan's rates back under the breathing-rate rule. Clearing the plan's own
    /// factors is enough when the profile follows the rule; otherwise the rule's factors are
    /// written, and a hand-set rate of the profile is matched by the rule's rate.
    void applyRule() {
        const auto tree = link_.tree();
        const auto context = link_.vm().context();
        auto cleared = tree;
        // Works on a copy of the tree to learn which rates would apply without the plan's own
        // factors and rates; nothing is published yet.
        for (auto member :
             {&ostrakel::TreeAnswers::sacBottomFactor, &ostrakel::TreeAnswers::sacDecoFactor,
              &ostrakel::TreeAnswers::sacBottomCalc, &ostrakel::TreeAnswers::sacDecoCalc}) {
            (cleared.answers.*member).reset();
        }
        auto s = ostrakel::DuzeduridMapper::settings(cleared, context);
        // Left empty, these four make the plan fall back on the profile. That is the whole change
        // when the plan's bottom factor was 2.5 but the profile has 1.5 and 2.
        std::optional<double> bottomFactor, decoFactor, bottomCalc, decoCalc;
        if (!followsRule(s)) {
            bottomFactor = ruleBottomFactor;
            decoFactor = ruleDecoFactor;
            // A profile with its own effective rate gets a plan rate to match the factor: a base
            // of 20 writes 30 here and 40 for deco. Without such a rate the factor alone is
            // written.
            if (s.sacBottomCalc) {
                bottomCalc = s.sacBottom * ruleBottomFactor;
            }
            if (s.sacDecoCalc) {
                decoCalc = s.sacDeco * ruleDecoFactor;
            }
        }
        // All four go in as one change, and the empty ones matter as much as the filled: they
        // erase what the plan held before.
        link_.set([=](ostrakel::TreeAnswers a) {
            a.sacBottomFactor = bottomFactor;
            a.sacDecoFactor = decoFactor;
            a.sacBottomCalc = bottomCalc;
            a.sacDecoCalc = decoCalc;
            return a;
        });
    }

    // The unit system the number fields were last drawn in, compared by showField() and updated at
    // the end of their refresh.
    ostrakel::UnitSystem units_ = Units::system();
    QLabel* title_;
    QPushButton* salt_;
    QPushButton* fresh_;
    EditorControls::ValueRow* altitude_;
    EditorControls::Stepper* sacBottom_;
    EditorControls::Stepper* sacDeco_;
    NumField* factorBottom_;
    NumField* factorDeco_;
    QWidget* rules_;
    QVBoxLayout* rulesColumn_;
    // The text of the labels now in rulesColumn_; the two must change together, or refresh() would
    // skip a rebuild it needs.
    QStringList shownLines_;
    QPushButton* useRule_;
    NumField* reserve_;
    QLabel* reserveNote_;
    QLabel* profileNote_;
};

} // namespace

// The body comes back without its title, chip texts or plan values: those appear with the first
// refresh().
StepBody* environment(StepLink link, QWidget* parent) {
    return new EnvironmentBody(link, parent);
}

} // namespace trevanor::StepEditors
