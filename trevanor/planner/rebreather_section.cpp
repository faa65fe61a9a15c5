// The loop settings of a closed-circuit plan and the water and altitude of every plan.
#include "trevanor/planner/rebreather_section.hpp"

#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/help/help_info.hpp"
#include "trevanor/planner/manual_setpoints_view.hpp"
#include "trevanor/planner/settings_field.hpp"
#include "trevanor/planner/water_density_field.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/deco/ccr_descent.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/docs/ow_gas_source.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/units_planning.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

using ostrakel::PlanSettings;
using ostrakel::TextId;
using ostrakel::UnitQuantity;
using ostrakel::I18n::text;
using Rebuild::q;
namespace WaterDensity = ostrakel::WaterDensity;

namespace {

// Lays out the loop settings of a rebreather plan, then the water density and altitude that every
// plan has. `rebuild()` reads the store's current plan and makes all widgets anew; the store's
// signals for the plan, the saved plans, the units and the language all lead to it. A `Spec`
// describes a number field, and `settingsField` ties such a field to one number of the plan's
// settings. The handlers written here fetch the plan again when an edit comes, change that copy
// and pass it to `setTech`, as the references taken in `rebuild()` serve only while it runs.
struct Spec {
    QString label;
    double step;
    double lower;
    double upper;
    std::string unit;
    int digits;
    int width;
    std::optional<UnitQuantity> quantity;
    const char* help;
};

// Options are filled member by member: GCC 12 at -O3 misreads the nested braced form.
NumField::Options rebreatherOptions(const Spec& s) {
    NumField::Options o;
    o.label = s.label;
    o.format.step = s.step;
    o.format.lower = s.lower;
    o.format.upper = s.upper;
    o.format.unit = s.unit;
    o.format.digits = s.digits;
    o.format.quantity = s.quantity;
    o.width = s.width;
    o.help = QString::fromLatin1(s.help);
    return o;
}

QLabel* rebreatherCaption(const QString& words, const char* name, QWidget* parent) {
    auto* label = new QLabel(words, parent);
    label->setObjectName(QString::fromLatin1(name));
    TextStyles::note(label);
    label->setWordWrap(true);
    return label;
}

// The row is returned without a parent and belongs to the caller until it is added to another
// layout. The closing stretch keeps the widgets together at the left, and code that inserts into
// the row must allow for it as the last item.
QHBoxLayout* rebreatherRow(std::initializer_list<QWidget*> widgets) {
    auto* line = new QHBoxLayout;
    for (QWidget* widget : widgets) {
        line->addWidget(widget);
    }
    line->addStretch(1);
    return line;
}

// Each unit system has its own text, rendered as written: the catalogue's rewriting of bar
// into psi would keep "per metre" and round the gradient to a whole psi.
std::string pressureLine(const ostrakel::DiveEnvironment& env, ostrakel::UnitSystem system) {
    using ostrakel::Units::feetPerMetre;
    using ostrakel::Units::psiPerBar;
    // Metric is passed for both systems because the figures arrive already converted; the language
    // still follows the diver's setting.
    const auto line = [](int id, std::string surface, std::string gradient) {
        const ostrakel::TextArg args[] = {std::move(surface), std::move(gradient)};
        return ostrakel::I18n::render(ostrakel::I18n::language(), id, args,
                                      ostrakel::UnitSystem::metric);
    };
    switch (system) {
    case ostrakel::UnitSystem::metric:
        return line(438, WaterDensity::decimalText(env.surfacePressureBar(), 2),
                    WaterDensity::decimalText(env.barPerMetre(), 3));
    case ostrakel::UnitSystem::imperial:
        // The gradient is converted twice, from bar to psi and from per metre to per foot. A
        // surface pressure of 1.013 bar gives about 14.7 psi, and 0.1 bar per metre gives 0.1 ×
        // 14.504 / 3.281, about 0.442 psi per foot.
        return line(10750, WaterDensity::decimalText(env.surfacePressureBar() * psiPerBar, 1),
                    WaterDensity::decimalText(env.barPerMetre() * psiPerBar / feetPerMetre, 3));
    }
    return {};
}

} // namespace

RebreatherSection::RebreatherSection(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), outer_(new QVBoxLayout(this)) {
    outer_->setContentsMargins(0, 0, 0, 0);
    setObjectName("plan.loop");
    connect(&store_, &Store::techChanged, this, &RebreatherSection::rebuild);
    // The list of saved plans matters here because the mark for suggested setpoints depends on
    // whether this plan is in it.
    connect(&store_, &Store::savedChanged, this, &RebreatherSection::rebuild);
    connect(&store_, &Store::unitsChanged, this, &RebreatherSection::rebuild);
    connect(&store_, &Store::languageChanged, this, &RebreatherSection::rebuild);
    rebuild();
}

void RebreatherSection::rebuild() {
    // This has to come first: it sets `content_`, which the widgets below take as their parent.
    QVBoxLayout* column = Rebuild::freshContent(this, outer_, content_);
    const ostrakel::PlanInput& plan = store_.tech();
    const PlanSettings& settings = plan.settings;
    // The pointer to member picks which number of the settings a field edits, so one lambda serves
    // setpoints, switch depths and gas flows. It captures by reference and must not outlive this
    // call.
    auto field = [&](const Spec& spec, double PlanSettings::*member, const char* stem) {
        return settingsField(store_, rebreatherOptions(spec), member, QString::fromLatin1(stem),
                             content_);
    };
    // Setpoints are oxygen partial pressures: divers read and set them in bar in every unit
    // system; converted to psi they read as 17 or 19 and step by whole bars.
    const std::string setpointUnit =
        ostrakel::Units::label(ostrakel::UnitQuantity::pressure, ostrakel::UnitSystem::metric);

    // For any other mode this whole block is left out, and the section holds only density,
    // altitude and the pressure line.
    if (settings.mode == ostrakel::BreathingMode::ccr) {
        auto* tip = new HelpTip(q(text(TextId{155})), q(text(TextId{156})), content_);
        tip->setObjectName(QStringLiteral("plan.loop.tip"));
        column->addWidget(tip, 0, Qt::AlignLeft);

        // The braces fill `Spec` by position: step 0.1, lower 0.4, upper 1.6, then unit, digits
        // and width. Swapped numbers would still compile. A setpoint has a fixed unit text and no
        // quantity, which keeps it out of the unit conversion; the depth fields below do the
        // reverse, with an empty unit and a quantity.
        auto* bottom = field({q(text(TextId{159})), 0.1, 0.4, 1.6, setpointUnit, 2, 56,
                              std::nullopt, "setpoint_bottom"},
                             &PlanSettings::bottomSetpoint, "plan.setpointBottom");
        bottom->setToolTip(q(text(TextId{814})));
        auto* deco = field({q(text(TextId{160})), 0.1, 0.4, 1.6, setpointUnit, 2, 56, std::nullopt,
                            "setpoint_deco"},
                           &PlanSettings::decoSetpoint, "plan.setpointDeco");
        deco->setToolTip(q(text(TextId{815})));
        column->addLayout(rebreatherRow({bottom, deco}));

        const auto& saved = store_.saved();
        // The plan counts as saved when an entry has its id; the contents are not compared.
        const bool isSaved =
            std::any_of(saved.begin(), saved.end(), [&](const auto& p) { return p.id == plan.id; });
        if (ostrakel::OwGasSource181::setpointsSuggested(plan, isSaved,
                                                         ostrakel::OwUi::isOn(store_.defaults()))) {
            auto* suggested = new QLabel(q(ostrakel::OwGasSource181::suggestedWord()), content_);
            suggested->setObjectName("plan.setpoints.suggested");
            TextStyles::caption(suggested);
            suggested->setStyleSheet(QStringLiteral("color: #e67e00;"));
            column->addWidget(suggested);
        }

        // Switching setpoints by depth is offered only for a plan with exactly one level; a plan
        // with none or several gets the box disabled and a line that says why.
        const bool oneLevel = plan.levels.size() == 1;
        auto* byDepth = new QCheckBox(q(text(TextId{161})), content_);
        byDepth->setObjectName("plan.setpointByDepth");
        // The box is set before its signal is connected. The other way round, a checked box would
        // emit `toggled` while being built and write to the store in the middle of this rebuild.
        byDepth->setChecked(settings.setpointByDepth);
        byDepth->setEnabled(oneLevel);
        connect(byDepth, &QCheckBox::toggled, this, [this](bool on) {
            ostrakel::PlanInput next = store_.tech();
            // The level count is tested again on the plan as it is now, since the box was enabled
            // according to the plan at build time. If it no longer fits, nothing is written.
            if (next.levels.size() != 1) {
                return;
            }
            next.settings.setpointByDepth = on;
            store_.setTech(std::move(next));
        });
        column->addWidget(byDepth);
        if (!oneLevel) {
            auto* why = new QLabel(q(text(TextId{432})), content_);
            why->setObjectName("plan.setpointByDepth.blocked");
            TextStyles::caption(why);
            why->setWordWrap(true);
            column->addWidget(why);
        }
        // This looks at the setting alone, not at the level count, so a plan of several levels
        // that carries the setting still shows these fields below the disabled box.
        if (settings.setpointByDepth) {
            column->addLayout(rebreatherRow(
                {field({q(text(TextId{162})), 0.1, 0.4, 1.6, setpointUnit, 2, 56, std::nullopt, ""},
                       &PlanSettings::descentLowSetpoint, "plan.descentLow"),
                 field({q(text(TextId{163})), 1, 1, 200, {}, 0, 56, UnitQuantity::depth, ""},
                       &PlanSettings::descentSwitchDepth, "plan.descentSwitch")}));
            // The ascent switch may go down to 0, while the descent switch above starts at 1. An
            // ascent without a switch is a valid choice, and the summary below has a separate text
            // for it.
            column->addLayout(rebreatherRow(
                {field({q(text(TextId{164})), 0.1, 0.4, 1.6, setpointUnit, 2, 56, std::nullopt, ""},
                       &PlanSettings::ascentLowSetpoint, "plan.ascentLow"),
                 field({q(text(TextId{165})), 1, 0, 200, {}, 0, 56, UnitQuantity::depth, ""},
                       &PlanSettings::ascentSwitchDepth, "plan.ascentSwitch")}));
            // The switch depths as the stops table makes them: one typed at the last stop is
            // made on leaving it, and at the surface none is made at all.
            const double ascentMade =
                ostrakel::Units::ascentSwitchMade(ostrakel::Units::planningSettings(settings));
            const std::string descent =
                ostrakel::Units::format(settings.descentSwitchDepth, UnitQuantity::depth);
            // With an ascent switch made at 6 m, the first text also gets that depth and the low
            // ascent setpoint, six values in all. With 0 the second text takes only the first
            // four, as there is no switch to name.
            const std::string summary =
                ascentMade > 0
                    ? text(TextId{433}, WaterDensity::decimalText(settings.descentLowSetpoint, 1),
                           descent, WaterDensity::decimalText(settings.bottomSetpoint, 1),
                           WaterDensity::decimalText(settings.decoSetpoint, 1),
                           ostrakel::Units::format(ascentMade, UnitQuantity::depth),
                           WaterDensity::decimalText(settings.ascentLowSetpoint, 1))
                    : text(TextId{29750}, WaterDensity::decimalText(settings.descentLowSetpoint, 1),
                           descent, WaterDensity::decimalText(settings.bottomSetpoint, 1),
                           WaterDensity::decimalText(settings.decoSetpoint, 1));
            column->addWidget(
                rebreatherCaption(q(summary), "plan.setpointByDepth.summary", content_));
        }

        // No assumption comes back for some plans, and then the line is left out. For a descent by
        // depth the short text is added as the last part.
        if (const auto assumption = ostrakel::CcrDescent::of(settings, plan.env)) {
            std::vector<std::string> parts = ostrakel::CcrDescent::words(*assumption);
            if (assumption->byDepth) {
                parts.push_back(ostrakel::CcrDescent::shortText(*assumption));
            }
            std::string line;
            for (const std::string& part : parts) {
                // The space goes in only once there is text before it, so the line does not start
                // with one: parts "a" and "b" give "a b".
                if (!line.empty()) {
                    line += ' ';
                }
                line += part;
            }
            if (!line.empty()) {
                column->addWidget(rebreatherCaption(q(line), "plan.ccrDescent", content_));
            }
        }

        auto* manual = new ManualSetpointsView(store_, content_);
        manual->setObjectName("plan.manualSetpoints");
        column->addWidget(manual);

        // The two flows take a line each where the pane is too narrow for both units side by
        // side ("куб. фут/мин"), rather than squeezing the units under the pane's edge.
        auto* flows = new FlowLayout(12, 4);
        flows->addWidget(field(
            {QStringLiteral("O₂"), 0.1, 0.3, 3, {}, 1, 48, UnitQuantity::gasRate, "ccr_o2_lpm"},
            &PlanSettings::ccrO2Lpm, "plan.ccrO2Lpm"));
        // The diluent flow may be 0, whereas the oxygen flow above cannot go below 0.3.
        flows->addWidget(field(
            {q(text(TextId{168})), 0.1, 0, 5, {}, 1, 48, UnitQuantity::gasRate, "ccr_dil_lpm"},
            &PlanSettings::ccrDiluentLpm, "plan.ccrDilLpm"));
        // The flow layout was made without a parent; adding it here hands it over to the column.
        column->addLayout(flows);
        // The loop's gas volume in the diver's units: a fraction of a cubic foot, so it takes
        // hundredths and steps by about a litre and a half.
        NumField::Options loopOptions = rebreatherOptions(
            {q(text(TextId{169})), 1, 2, 12, {}, 0, 44, UnitQuantity::gasVolume, "loop_volume"});
        // These two apply to imperial units only; metric keeps whole litres in steps of 1. Without
        // the extra digits a loop of 6 litres, about 0.21 cubic feet, would read as 0.
        loopOptions.format.imperialDigits = 2;
        loopOptions.format.imperialStep = 0.05;
        auto* loop = rebreatherRow({settingsField(store_, loopOptions, &PlanSettings::loopVolumeL,
                                                  QStringLiteral("plan.loopVolume"), content_)});
        // Position 1 lies between the field at 0 and the stretch that `rebreatherRow` put last, so
        // the note stands right beside its field.
        loop->insertWidget(
            1, rebreatherCaption(q(text(TextId{434})), "plan.loopVolume.note", content_));
        column->addLayout(loop);
        column->addWidget(rebreatherCaption(q(text(TextId{435})), "plan.loop.note1", content_));
        column->addWidget(rebreatherCaption(q(text(TextId{436})), "plan.loop.note2", content_));
    }

    // From here on the fields belong to the plan's environment and appear in every mode. They are
    // not members of `PlanSettings`, so `settingsField` cannot serve them and each gets its own
    // handler.
    auto* density = new WaterDensityField(plan.env.shownDensity(), content_);
    connect(density, &WaterDensityField::densityEdited, this, [this](double value) {
        ostrakel::PlanInput next = store_.tech();
        next.env.setWaterDensity(value);
        store_.setTech(std::move(next));
    });
    column->addWidget(density);

    // The limits 0 to 5000 are metres, like the value from `altitudeM()`. The altitude borrows the
    // depth quantity, so it follows the diver's choice of metres or feet.
    auto* altitude = new NumField(
        rebreatherOptions(
            {q(text(TextId{102})), 100, 0, 5000, {}, 0, 56, UnitQuantity::depth, "altitude"}),
        plan.env.altitudeM(), content_);
    altitude->setStem("plan.altitude");
    connect(altitude, &NumField::valueEdited, this, [this](double value) {
        ostrakel::PlanInput next = store_.tech();
        next.env.setAltitudeM(value);
        store_.setTech(std::move(next));
    });
    column->addLayout(rebreatherRow({altitude}));
    // The line is worked out from the environment as it stands in this run. It needs no update of
    // its own, because a changed plan rebuilds the whole section.
    column->addWidget(rebreatherCaption(q(pressureLine(plan.env, store_.kits().units())),
                                        "plan.environment.pressure", content_));
}

} // namespace trevanor
