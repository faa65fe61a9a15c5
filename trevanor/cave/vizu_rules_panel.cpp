// The training level and rule preset of a cave plan and its rebreather limits.
#include "trevanor/cave/vizu_rules_panel.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/nav/vizu_rule_presets.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

using ostrakel::PlanInput;
using ostrakel::VizuCcrLimits;
using ostrakel::VizuPlan;
using ostrakel::VizuRuleLevel;
using ostrakel::VizuRulePreset;
using Rebuild::q;
namespace Rules = ostrakel::VizuRules;

namespace {

using Catalog::text;

// The DemiBold weight is set on a copy of the label's own font, so family and size stay as the
// widget had them.
QLabel* rulesSubheadline(const QString& title, QWidget* parent) {
    auto* label = new QLabel(title, parent);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

QLabel* secondaryCaption(const QString& line, QWidget* parent) {
    auto* label = new QLabel(line, parent);
    TextStyles::note(label);
    return label;
}

/// A share held as a fraction, typed as a whole percentage.
double shareFromPercent(double percent) {
    // The clamp keeps the stored share between 0.1 and 1.0 whatever is typed: 85 gives 0.85, 5
    // gives 0.05 and is raised to 0.1, and 120 is cut to 1.0.
    return std::min(std::max(percent / 100, 0.1), 1.0);
}

/// -1 stands for no level or no preset in the chips.
QVariant chipValue(const auto& value) {
    return value ? QVariant(int(*value)) : QVariant(-1);
}

} // namespace

// The layout is created on the panel itself and lives as long as the panel; only the content
// inside it is replaced by later rebuilds.
VizuRulesPanel::VizuRulesPanel(PlanInput input, std::optional<VizuRuleLevel> levelFromCerts,
                               Edit edit, QWidget* parent)
    : QWidget(parent), input_(std::move(input)), levelFromCerts_(levelFromCerts),
      edit_(std::move(edit)), outer_(new QVBoxLayout(this)) {
    setObjectName("vizuLevel.panel");
    outer_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// Both values are replaced before the rebuild, because the hint, the chips and the rebreather part
// are all drawn from them.
void VizuRulesPanel::setInput(PlanInput input, std::optional<VizuRuleLevel> levelFromCerts) {
    input_ = std::move(input);
    levelFromCerts_ = levelFromCerts;
    rebuild();
}

// Builds the whole panel from input_. It must start with fresh content, since every widget below
// is parented to content_. Without a cave plan the function stops there and the panel stays empty.
void VizuRulesPanel::rebuild() {
    QVBoxLayout* column = Rebuild::freshContent(this, outer_, content_);
    if (!input_.vizu) {
        return;
    }
    column->setSpacing(8);
    // This reference points into input_, which setInput overwrites, so the signal handlers below
    // capture values or this and never cave.
    const VizuPlan& cave = *input_.vizu;
    column->addWidget(rulesSubheadline(text(1960), content_));

    if (levelFromCerts_) {
        const QString name = q(Rules::levelName(*levelFromCerts_));
        auto* hint = secondaryCaption(
            q(ostrakel::I18n::text(1973, Rules::levelName(*levelFromCerts_))), content_);
        hint->setObjectName("vizuLevel.fromCerts");
        column->addWidget(hint);
        // The button is offered only while the plan has no level; once one is chosen, the hint
        // stays as plain information.
        if (!cave.level) {
            auto* take = new QPushButton(name, content_);
            take->setObjectName("vizuLevel.takeCertLevel");
            const auto level = *levelFromCerts_;
            connect(take, &QPushButton::clicked, this, [this, level] {
                // edit_ receives a function from input to input instead of a finished plan, so the
                // change is applied to the input the callback is given, not to the copy held here.
                edit_([level](const PlanInput& in) { return Rules::setLevel(in, level); });
            });
            column->addWidget(take, 0, Qt::AlignLeft);
        }
    }

    // The extra first chip carries -1, the same value chipValue gives for an unset level, so it
    // shows as selected when the plan has none.
    std::vector<ChoiceChips::Option> levels{{text(1961), QVariant(-1)}};
    for (const VizuRuleLevel level : ostrakel::allCases<VizuRuleLevel>()) {
        levels.emplace_back(q(Rules::levelName(level)), QVariant(int(level)));
    }
    auto* levelChips = new ChoiceChips(std::move(levels), chipValue(cave.level), content_);
    levelChips->setStem("vizuLevel.level");
    connect(levelChips, &ChoiceChips::selectionWritten, this, [this](const QVariant& value) {
        const int chosen = value.toInt();
        // The -1 chip turns back into an empty optional here; casting it straight to VizuRuleLevel
        // would pass on a level that does not exist.
        const auto level =
            chosen < 0 ? std::nullopt : std::optional<VizuRuleLevel>(VizuRuleLevel(chosen));
        edit_([level](const PlanInput& in) { return Rules::setLevel(in, level); });
    });
    column->addWidget(levelChips);

    column->addWidget(rulesSubheadline(text(1962), content_));
    std::vector<ChoiceChips::Option> presets;
    // The presets on offer depend on the plan's level, so they have to be built again whenever the
    // level changes.
    for (const auto& spec : Rules::presets(cave.level)) {
        presets.emplace_back(q(Rules::presetName(spec.preset)), QVariant(int(spec.preset)));
    }
    auto* presetChips = new ChoiceChips(std::move(presets), chipValue(cave.preset), content_);
    presetChips->setStem("vizuLevel.preset");
    connect(presetChips, &ChoiceChips::selectionWritten, this, [this](const QVariant& value) {
        // No check for -1 is needed, because this group has no chip for "none". Adding one would
        // call for the same test as in the level handler.
        const auto preset = VizuRulePreset(value.toInt());
        edit_([preset](const PlanInput& in) { return Rules::apply(in, preset); });
    });
    column->addWidget(presetChips);
    if (cave.preset) {
        auto* source = secondaryCaption(q(Rules::sourceLine(*cave.preset)), content_);
        source->setObjectName("vizuLevel.source");
        column->addWidget(source);
    }
    if (input_.settings.mode == ostrakel::BreathingMode::ccr) {
        buildCcr(column, cave);
    }
}

void VizuRulesPanel::buildCcr(QVBoxLayout* column, const VizuPlan& cave) {
    // A plan without stored limits shows the defaults; nothing is written to it until a field is
    // edited.
    const VizuCcrLimits limits = cave.ccr.value_or(VizuCcrLimits{});
    auto* line = new QFrame(content_);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);
    column->addWidget(rulesSubheadline(text(1963), content_));

    const auto shareField = [this](int label, double share, const char* stem) {
        NumField::Options options;
        options.label = text(label);
        // These bounds match the 0.1 to 1.0 clamp in shareFromPercent, so change both together.
        options.format.lower = 10;
        options.format.upper = 100;
        options.format.step = 1;
        // Appended: g++ 12 at -O3 misreads assigning a literal here.
        options.format.unit.push_back('%');
        options.format.digits = 0;
        options.width = 64;
        // The share is rounded because the product may miss the whole number slightly: 0.29 * 100
        // comes out just under 29 in floating point.
        auto* field = new NumField(std::move(options),
                                   ostrakel::NumberFieldRules::roundedWhole(share * 100), content_);
        field->setStem(QString::fromLatin1(stem));
        return field;
    };
    auto* scrubber = shareField(1965, limits.scrubberShare, "vizuLevel.scrubberShare");
    connect(scrubber, &NumField::valueEdited, this, [this](double v) {
        const double share = shareFromPercent(v);
        setLimits([share](VizuCcrLimits& l) { l.scrubberShare = share; });
    });
    column->addWidget(scrubber);
    // One field stands for two shares and shows the smaller: oxygen at 0.8 and diluent at 0.7 read
    // as 70. An edit then writes the same value to both.
    auto* gas =
        shareField(1966, std::min(limits.o2Share, limits.diluentShare), "vizuLevel.gasShare");
    connect(gas, &NumField::valueEdited, this, [this](double v) {
        const double share = shareFromPercent(v);
        setLimits([share](VizuCcrLimits& l) {
            l.o2Share = share;
            l.diluentShare = share;
        });
    });
    column->addWidget(gas);

    auto* mixed = new QCheckBox(text(1967), content_);
    mixed->setObjectName("vizuLevel.mixedTeam");
    mixed->setChecked(limits.mixedTeam);
    // Connected after setChecked, so filling in the stored state does not fire toggled and send an
    // edit during a rebuild.
    connect(mixed, &QCheckBox::toggled, this,
            [this](bool on) { setLimits([on](VizuCcrLimits& l) { l.mixedTeam = on; }); });
    column->addWidget(mixed);
    auto* team = new QCheckBox(text(1968), content_);
    team->setObjectName("vizuLevel.bailoutTeam");
    team->setChecked(cave.bailout.team);
    // This flag belongs to the plan's bailout, not to its rebreather limits, so it bypasses
    // setLimits and leaves ccr as it was.
    connect(team, &QCheckBox::toggled, this, [this](bool on) {
        edit_([on](const PlanInput& in) {
            return ostrakel::VizuEdit::update(in, [on](VizuPlan& p) { p.bailout.team = on; });
        });
    });
    column->addWidget(team);
}

// Shared path for edits to the rebreather limits. The change is captured by copy, so it stays
// valid after the caller's temporary lambda is gone.
void VizuRulesPanel::setLimits(const std::function<void(VizuCcrLimits&)>& change) {
    edit_([change](const PlanInput& in) {
        return ostrakel::VizuEdit::update(in, [&change](VizuPlan& p) {
            // Starting from the stored limits keeps the other fields. If there were none, the
            // first edit stores a full set: the defaults plus the one change.
            VizuCcrLimits limits = p.ccr.value_or(VizuCcrLimits{});
            change(limits);
            p.ccr = limits;
        });
    });
}

} // namespace trevanor
