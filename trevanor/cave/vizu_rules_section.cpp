// The gas rules of the cave plan in the plan form.
#include "trevanor/cave/vizu_rules_section.hpp"

#include "trevanor/cave/vizu_turn_rule_name.hpp"
#include "trevanor/cave/vizu_unit_field.hpp"
#include "trevanor/cave/vizu_update.hpp"
#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/help/help_info.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/cave/engine/vizu_twinset.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <algorithm>
#include <cctype>
#include <optional>

namespace trevanor {

using ostrakel::StageRule;
using ostrakel::TurnRule;
using ostrakel::UnitQuantity;
using ostrakel::VizuPlan;
using ostrakel::VizuTwinset;
using Rebuild::q;

namespace {

using Catalog::text;

// Builds the form controls for the cave plan's gas rules, and builds them anew when the store
// reports a change of plan, language or units. rebuild() picks one of two builders by breathing
// mode, and the builder reads the plan once to fill its controls. Edits go back through updateVizu
// with a lambda that changes one part of the cave plan in the store, so the controls are views and
// the store holds the truth. Which groups are unfolded has to outlast a rebuild, so it sits in
// members of the section that group() takes by reference.
QString rulesWithUnit(int id, UnitQuantity quantity) {
    return q(ostrakel::I18n::text(id, ostrakel::Units::label(quantity)));
}

// Limits, step and value are in the unit the field shows, so a share goes in as a percentage and
// its handler turns it back. digits and width are neighbouring ints, and lower, upper and step
// neighbouring doubles: swapped arguments still compile.
NumField* numField(const QString& label, double lower, double upper, double step, int digits,
                   int width, const char* help, double value, QWidget* parent) {
    NumField::Options options;
    options.label = label;
    options.format.lower = lower;
    options.format.upper = upper;
    options.format.step = step;
    options.format.digits = digits;
    options.width = width;
    options.help = QString::fromLatin1(help);
    return new NumField(std::move(options), value, parent);
}

// Limits, step and value are in the unit the plan stores, such as bar for turnReserveBar, since
// the handlers write the edited value back without converting it. There is no help argument here;
// callers that want a help button wrap the field in helped().
VizuUnitField* unitField(const QString& label, UnitQuantity quantity, double lower, double upper,
                         double step, int width, double value, QWidget* parent) {
    VizuUnitField::Options options;
    options.label = label;
    options.quantity = quantity;
    options.lower = lower;
    options.upper = upper;
    options.step = step;
    options.width = width;
    return new VizuUnitField(std::move(options), value, parent);
}

/// A red caption line.
QLabel* dangerNote(const QString& message, const char* id, QWidget* parent) {
    auto* line = new QLabel(message, parent);
    line->setObjectName(QString::fromLatin1(id));
    line->setWordWrap(true);
    TextStyles::caption(line);
    ResultWidgets::colour(line, ResultWidgets::Colours::red);
    return line;
}

/// A heading with the help button of `help` at its end.
QWidget* heading(const QString& title, const std::string& help, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(title, row);
    TextStyles::headline(label);
    layout->addWidget(label);
    layout->addStretch(1);
    layout->addWidget(new HelpInfo(help, row));
    return row;
}

// The state is set before the caller connects to toggled, so filling in the plan's value does not
// come back as an edit.
QCheckBox* toggle(const QString& label, bool on, const char* id, QWidget* parent) {
    auto* box = new QCheckBox(label, parent);
    box->setObjectName(QString::fromLatin1(id));
    box->setChecked(on);
    return box;
}

} // namespace

VizuRulesSection::VizuRulesSection(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), outer_(new QVBoxLayout(this)) {
    setObjectName("vizuRules");
    outer_->setContentsMargins(0, 0, 0, 0);
    // Texts and unit labels are resolved while the controls are built, so a new language or unit
    // needs a full rebuild just as a new plan does.
    connect(&store_, &Store::techChanged, this, &VizuRulesSection::rebuild);
    connect(&store_, &Store::languageChanged, this, &VizuRulesSection::rebuild);
    connect(&store_, &Store::unitsChanged, this, &VizuRulesSection::rebuild);
    // The signals report later changes only; the state the store already has needs this first
    // build.
    rebuild();
}

void VizuRulesSection::rebuild() {
    // This comes before the check for a cave plan, so that a plan which has lost its cave part
    // leaves an empty section instead of the old controls. The widgets made below take content_ as
    // their parent.
    QVBoxLayout* column = Rebuild::freshContent(this, outer_, content_);
    const auto& input = store_.tech();
    // Both builders dereference input.vizu without a check of their own and rely on this return.
    if (!input.vizu) {
        return;
    }
    const bool ccr = input.settings.mode == ostrakel::BreathingMode::ccr;
    auto* title = new QLabel(text(ccr ? 1674 : 1667), content_);
    title->setObjectName("vizuRules.title");
    TextStyles::headline(title);
    column->addWidget(title);
    if (ccr) {
        buildRebreather(column);
    } else {
        buildOpenCircuit(column);
    }
}

// Needs a cave plan in the store. The plan reference serves to fill the controls during the build;
// the handlers capture plain values and this, and reach the plan through the store at the time of
// the edit.
void VizuRulesSection::buildOpenCircuit(QVBoxLayout* column) {
    const auto& input = store_.tech();
    const VizuPlan& plan = *input.vizu;

    std::vector<ChoiceChips::Option> rules;
    for (const TurnRule rule : ostrakel::TurnRules::offered) {
        // The chip carries the enum as an int, and the handler casts it back. Both sides have to
        // keep to the same enum.
        rules.emplace_back(turnRuleName(rule), QVariant(int(rule)));
    }
    // The retired rule has no chip, so a plan that holds it shows none selected.
    auto* turn = new ChoiceChips(std::move(rules), QVariant(int(plan.turnRule)), content_);
    turn->setStem("vizuRules.turnRule");
    connect(turn, &ChoiceChips::selectionWritten, this, [this](const QVariant& value) {
        const auto rule = TurnRule(value.toInt());
        updateVizu(store_, [rule](VizuPlan& cave) {
            cave.turnRule = rule;
            // The custom rule needs a share, so the first choice of it starts at the largest one
            // allowed. A share set earlier is kept, because the other rules do not clear it: with
            // 0.25 stored, going to another rule and back to custom gives 0.25 again.
            if (rule == TurnRule::custom && !cave.turnFraction) {
                cave.turnFraction = ostrakel::TurnRules::maxCustomShare;
            }
        });
    });
    column->addWidget(helped(turn, "turn_rule"));

    if (ostrakel::TurnRules::retired(plan.turnRule)) {
        column->addWidget(
            dangerNote(q(ostrakel::VizuExtraText::text(ostrakel::TurnRules::retiredNoticeKey)),
                       "vizu.turnRuleRetired", content_));
    }
    // The text below dereferences turnFraction, so this test has to be false for a plan without a
    // share.
    if (plan.turnRule == TurnRule::custom && ostrakel::TurnRules::softShare(plan.turnFraction)) {
        column->addWidget(dangerNote(q(ostrakel::Vizu::softShareText(*plan.turnFraction)),
                                     "vizu.turnRuleSoft", content_));
    }
    if (plan.turnRule == TurnRule::custom) {
        // The plan holds a fraction and the field a percentage: 0.25 shows as 25. Without a
        // fraction the field starts from a third, and that figure is not written to the plan until
        // the diver edits it.
        const double shown = plan.turnFraction ? *plan.turnFraction * 100 : 100.0 / 3.0;
        auto* share =
            numField(text(1737), 10, 100.0 / 3.0, 1, 0, 48, "turn_fraction", shown, content_);
        share->setStem("vizuRules.turnShare");
        connect(share, &NumField::valueEdited, this, [this](double v) {
            // The limits here are fractions, while those of the field are percentages: its lower
            // limit of 10 is the 0.1 here. An entry of 25 is stored as 0.25. Change both places
            // together.
            const double fraction = shareFromPercent(v, 0.1, ostrakel::TurnRules::maxCustomShare);
            updateVizu(store_, [fraction](VizuPlan& cave) { cave.turnFraction = fraction; });
        });
        column->addWidget(share);
    }

    auto* reserve = unitField(rulesWithUnit(1738, UnitQuantity::pressure), UnitQuantity::pressure,
                              0, 200, 10, 60, plan.turnReserveBar, content_);
    reserve->setStem("vizuRules.turnReserve");
    connect(reserve, &VizuUnitField::valueEdited, this, [this](double v) {
        updateVizu(store_, [v](VizuPlan& cave) { cave.turnReserveBar = v; });
    });
    column->addWidget(helped(reserve, "turn_reserve"));

    column->addWidget(heading(text(1668), "stage_rule", content_));
    std::vector<ChoiceChips::Option> stageRules;
    // The order of this list is the order of the chips. A rule added to the enum gets no chip
    // until it is added here too.
    for (const StageRule rule :
         {StageRule::thirds, StageRule::half, StageRule::halfPlus7, StageRule::custom}) {
        stageRules.emplace_back(q(ostrakel::VizuFormat::stageRuleName(rule)), QVariant(int(rule)));
    }
    auto* stage = new ChoiceChips(std::move(stageRules), QVariant(int(plan.stageRule)), content_);
    stage->setStem("vizuRules.stageRule");
    connect(stage, &ChoiceChips::selectionWritten, this, [this](const QVariant& value) {
        const auto rule = StageRule(value.toInt());
        updateVizu(store_, [rule](VizuPlan& cave) { cave.stageRule = rule; });
    });
    column->addWidget(stage);

    // With sidemount the choice is left out, but a twinset already in the plan is not cleared.
    if (input.settings.ocConfiguration != ostrakel::EquipmentConfiguration::sidemount) {
        namespace Routes = ostrakel::VizuAtlasRoutes;
        column->addWidget(heading(q(Routes::text("TWIN_LABEL")), "twinset", content_));
        // -1 stands for no twinset.
        std::vector<ChoiceChips::Option> kinds{{q(Routes::text("TWIN_SINGLE")), QVariant(-1)}};
        for (const VizuTwinset kind :
             {VizuTwinset::isolator, VizuTwinset::independent, VizuTwinset::unspecified}) {
            // The text key is derived from the raw value in capitals, so a raw value "isolator"
            // would look up "TWIN_ISOLATOR". A new kind needs a text under such a key.
            std::string key = "TWIN_";
            for (const char c : ostrakel::rawValue(kind)) {
                // The cast matters because toupper is undefined for a negative char other than
                // EOF.
                key += char(std::toupper(static_cast<unsigned char>(c)));
            }
            kinds.emplace_back(q(Routes::text(key)), QVariant(int(kind)));
        }
        // The back cylinder says it is a set as much as the rule does: a 2 × 88 cu ft back gas
        // never reads as no twinset.
        const auto shown = ostrakel::VizuTwinsets::of(input, plan);
        // An empty result selects the chip with -1. This works as long as no kind has that number
        // itself.
        auto* twinset =
            new ChoiceChips(std::move(kinds), QVariant(shown ? int(*shown) : -1), content_);
        twinset->setStem("vizuRules.twinset");
        connect(twinset, &ChoiceChips::selectionWritten, this, [this](const QVariant& value) {
            const int chosen = value.toInt();
            // A negative choice clears the rule, and another number is cast back to its kind. Only
            // the cave plan's rule is written here; the back cylinder stays as it is.
            updateVizu(store_, [chosen](VizuPlan& cave) {
                cave.twinset = chosen < 0 ? std::nullopt : std::optional(VizuTwinset(chosen));
            });
        });
        column->addWidget(twinset);
    }

    if (ostrakel::VizuRoute::sidemountPair(input, plan)) {
        // The lower limit is 1, unlike the turn reserve, which can go down to 0.
        auto* balance =
            unitField(rulesWithUnit(1669, UnitQuantity::pressure), UnitQuantity::pressure, 1, 200,
                      5, 60, plan.sidemountBalanceBar, content_);
        balance->setStem("vizuRules.sidemountBalance");
        connect(balance, &VizuUnitField::valueEdited, this, [this](double v) {
            updateVizu(store_, [v](VizuPlan& cave) { cave.sidemountBalanceBar = v; });
        });
        column->addWidget(helped(balance, "sidemount_balance"));
    }

    const auto& oog = plan.outOfGas;
    // The body starts under content_ and is moved into the box by group() once its rows are
    // complete.
    auto* body = new QWidget(content_);
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* enabled = toggle(text(1739), oog.enabled, "vizuRules.oog.enabled", body);
    // The switch writes its own flag and nothing else. The fields below stay in place and editable
    // while it is off, so their figures are still there when it is turned on again.
    connect(enabled, &QCheckBox::toggled, this, [this](bool on) {
        updateVizu(store_, [on](VizuPlan& cave) { cave.outOfGas.enabled = on; });
    });
    rows->addWidget(helped(enabled, "oog_enabled"));
    auto* pair = numField(text(1699), 1, 4, 0.1, 1, 48, "oog_pair_factor", oog.pairFactor, body);
    pair->setStem("vizuRules.oog.pairFactor");
    connect(pair, &NumField::valueEdited, this, [this](double v) {
        updateVizu(store_, [v](VizuPlan& cave) { cave.outOfGas.pairFactor = v; });
    });
    rows->addWidget(pair);
    auto* problem = numField(text(1700), 0, 30, 1, 0, 48, "oog_problem_min", oog.problemMin, body);
    problem->setStem("vizuRules.oog.problemMin");
    connect(problem, &NumField::valueEdited, this, [this](double v) {
        updateVizu(store_, [v](VizuPlan& cave) { cave.outOfGas.problemMin = v; });
    });
    rows->addWidget(problem);
    // The plan stores a factor and the field shows percent: 0.75 appears as 75, and an entry of 75
    // is written as 0.75. The limits 20 and 150 match the 0.2 and 1.5 in the handler.
    auto* speed = numField(text(1730), 20, 150, 5, 0, 48, "oog_speed", oog.speedFactor * 100, body);
    speed->setStem("vizuRules.oog.speed");
    connect(speed, &NumField::valueEdited, this, [this](double v) {
        const double factor = shareFromPercent(v, 0.2, 1.5);
        updateVizu(store_, [factor](VizuPlan& cave) { cave.outOfGas.speedFactor = factor; });
    });
    rows->addWidget(speed);
    auto* oneStage = toggle(text(1701), oog.oneStageForTwo, "vizuRules.oog.oneStage", body);
    connect(oneStage, &QCheckBox::toggled, this, [this](bool on) {
        updateVizu(store_, [on](VizuPlan& cave) { cave.outOfGas.oneStageForTwo = on; });
    });
    rows->addWidget(helped(oneStage, "oog_one_stage"));
    auto* floor = unitField(rulesWithUnit(1702, UnitQuantity::pressure), UnitQuantity::pressure, 0,
                            200, 5, 60, oog.floorBar, body);
    floor->setStem("vizuRules.oog.floor");
    connect(floor, &VizuUnitField::valueEdited, this, [this](double v) {
        updateVizu(store_, [v](VizuPlan& cave) { cave.outOfGas.floorBar = v; });
    });
    rows->addWidget(helped(floor, "oog_floor"));
    column->addWidget(group(text(1698), "vizuRules.oog", outOfGasOpen_, body));
}

// Needs a cave plan in the store, as the open-circuit builder does. The team switch stays in view,
// while the rates, the times and the margin go into a group that can be folded.
void VizuRulesSection::buildRebreather(QVBoxLayout* column) {
    const auto& input = store_.tech();
    const VizuPlan& plan = *input.vizu;
    const auto& bailout = plan.bailout;

    auto* team = toggle(text(1703), bailout.team, "vizuRules.bailoutTeam", content_);
    connect(team, &QCheckBox::toggled, this, [this](bool on) {
        updateVizu(store_, [on](VizuPlan& cave) { cave.bailout.team = on; });
    });
    column->addWidget(helped(team, "bailout_mode"));

    auto* body = new QWidget(content_);
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    // Needed for the group title below, which puts the unit after the figure; the field labels get
    // theirs from rulesWithUnit.
    const QString rateUnit = q(ostrakel::Units::label(UnitQuantity::gasRate));
    auto* stressRmv = unitField(rulesWithUnit(1732, UnitQuantity::gasRate), UnitQuantity::gasRate,
                                5, 200, 1, 56, bailout.stressRmv, body);
    stressRmv->setStem("vizuRules.stressRmv");
    connect(stressRmv, &VizuUnitField::valueEdited, this, [this](double v) {
        updateVizu(store_, [v](VizuPlan& cave) { cave.bailout.stressRmv = v; });
    });
    rows->addWidget(helped(stressRmv, "bailout_stress_rmv"));
    auto* stressMin =
        numField(text(1733), 0, 30, 1, 0, 48, "bailout_stress_min", bailout.stressMin, body);
    stressMin->setStem("vizuRules.stressMin");
    connect(stressMin, &NumField::valueEdited, this, [this](double v) {
        updateVizu(store_, [v](VizuPlan& cave) { cave.bailout.stressMin = v; });
    });
    rows->addWidget(stressMin);
    // The plan's own rate, else the diver's bailout rate, else the bottom rate in use.
    const double swim = bailout.swimRmv.value_or(
        input.settings.bailoutSAC.value_or(input.settings.calcSacBottom()));
    // A rate taken from the diver's settings is merely shown. The first edit stores a rate in the
    // plan, and from then on that one is shown, whatever the settings say. With no plan rate and a
    // bailout rate of 20, the field starts from 20.
    auto* swimRmv = unitField(rulesWithUnit(1731, UnitQuantity::gasRate), UnitQuantity::gasRate, 5,
                              200, 1, 56, swim, body);
    swimRmv->setStem("vizuRules.swimRmv");
    connect(swimRmv, &VizuUnitField::valueEdited, this, [this](double v) {
        updateVizu(store_, [v](VizuPlan& cave) { cave.bailout.swimRmv = v; });
    });
    rows->addWidget(helped(swimRmv, "bailout_swim_rmv"));
    auto* margin = numField(text(1734), 1, 3, 0.1, 1, 48, "bailout_margin", bailout.margin, body);
    margin->setStem("vizuRules.margin");
    connect(margin, &NumField::valueEdited, this, [this](double v) {
        updateVizu(store_, [v](VizuPlan& cave) { cave.bailout.margin = v; });
    });
    rows->addWidget(margin);

    // The title carries the stress rate and time, so both can be read while the group is folded.
    // They are fixed when the title is built, and an edit reaches them through the next rebuild.
    // Number and unit label use the same quantity, so they agree.
    const QString title =
        q(ostrakel::I18n::text(1704,
                               ostrakel::Units::number(bailout.stressRmv, UnitQuantity::gasRate) +
                                   " " + rateUnit.toStdString(),
                               ostrakel::PlanFormatter::clock(bailout.stressMin)));
    column->addWidget(group(title, "vizuRules.stress", stressOpen_, body));
}

// open has to outlive the returned box, because the click handler keeps its address: pass a member
// of the section, not a local variable. A group built again with the same member comes back folded
// or unfolded as it was left.
QWidget* VizuRulesSection::group(const QString& title, const QString& id, bool& open,
                                 QWidget* body) {
    auto* box = new QWidget(content_);
    box->setObjectName(id);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* button = new QToolButton(box);
    button->setObjectName(id + ".toggle");
    button->setText(title);
    button->setCheckable(true);
    // Set before the connection is made, so restoring the state does not run the handler; the
    // arrow and the body are set by hand to match.
    button->setChecked(open);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    column->addWidget(button, 0, Qt::AlignLeft);
    // Moving a widget to a new parent hides it, so the visibility has to be set after this line.
    body->setParent(box);
    body->setVisible(open);
    column->addWidget(body);
    bool* state = &open;
    // With body as the context object the connection ends when the body is destroyed, so the
    // handler cannot touch a deleted widget.
    connect(button, &QToolButton::toggled, body, [button, body, state](bool on) {
        *state = on;
        body->setVisible(on);
        button->setArrowType(on ? Qt::DownArrow : Qt::RightArrow);
    });
    return box;
}

} // namespace trevanor
