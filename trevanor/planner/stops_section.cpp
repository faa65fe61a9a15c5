// Travel rates, last stop, stop paddings, oxygen and narcosis limits, safety stop, air breaks.
#include "trevanor/planner/stops_section.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/planner/padding_list_view.hpp"
#include "trevanor/planner/settings_field.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace trevanor {

using ostrakel::PlanSettings;
using ostrakel::TextId;
using ostrakel::UnitQuantity;
using Rebuild::q;

namespace {

/// Whole minutes with the fraction dropped; a dash for what no integer holds.
std::string wholeMinutes(double minutes) {
    // The check has to come before the cast: turning NaN, an infinity or a number beyond the range
    // of long long into an integer is undefined behaviour. The bound of 1e9 lies far inside that
    // range, so 2e9 gives the dash although it would still fit.
    if (!std::isfinite(minutes) || std::abs(minutes) > 1e9) {
        return "—";
    }
    // Truncation cuts toward zero, so 20.9 reads "20" and is never rounded up to 21.
    return std::to_string(static_cast<long long>(std::trunc(minutes)));
}

} // namespace

// The section keeps no plan values of its own. It reads the plan from the store when it is built,
// and the handlers set up here write a changed plan back to the store instead of touching the
// other widgets.
StopsSection::StopsSection(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), outer_(new QVBoxLayout(this)) {
    outer_->setContentsMargins(0, 0, 0, 0);
    setObjectName("plan.stops");
    // Values, units and words are all fixed into the widgets while they are built, so a change of
    // the plan, the units or the language each needs a new build.
    connect(&store_, &Store::techChanged, this, &StopsSection::rebuild);
    connect(&store_, &Store::unitsChanged, this, &StopsSection::rebuild);
    connect(&store_, &Store::languageChanged, this, &StopsSection::rebuild);
    rebuild();
}

// Builds the rows from top to bottom in the order they are shown. The fresh content comes first
// because the widgets below take content_ as their parent.
void StopsSection::rebuild() {
    QVBoxLayout* column = Rebuild::freshContent(this, outer_, content_);
    // This reference is for reading during the build only. The edit handlers run later, so they
    // capture `this` and ask the store again for the plan of that moment.
    const PlanSettings& settings = store_.tech().settings;
    const bool ccr = settings.mode == ostrakel::BreathingMode::ccr;

    // Binds a number field to one double of PlanSettings through a member pointer, so the same
    // helper serves limits, rates and minutes. A caller passes a quantity for values that have a
    // unit system, a fixed unit text for minutes, or neither for a bare number.
    auto field = [&](const QString& label, double PlanSettings::*member, double step, double lower,
                     double upper, int digits, std::optional<UnitQuantity> quantity,
                     const std::string& unit, const char* help, const char* stem, int width = 48) {
        return settingsField(store_,
                             {.label = label,
                              .format = {.step = step,
                                         .lower = lower,
                                         .upper = upper,
                                         .unit = unit,
                                         .digits = digits,
                                         .quantity = quantity},
                              .width = width,
                              .help = QString::fromLatin1(help)},
                             member, QString::fromLatin1(stem), content_);
    };
    // Does for the yes/no settings what `field` does for numbers, with a pointer to a bool member.
    auto check = [&](TextId label, bool PlanSettings::*member, const char* stem) {
        auto* box = new QCheckBox(q(ostrakel::I18n::text(label)), content_);
        box->setObjectName(QString::fromLatin1(stem));
        // Set before the signal is connected; the other way round, showing a ticked setting would
        // count as an edit and write the plan back.
        box->setChecked(settings.*member);
        // The member pointer is captured by value since it outlives this call. The plan is copied
        // at the moment of the click, so changes made to other settings after the build are kept.
        connect(box, &QCheckBox::toggled, this, [this, member](bool on) {
            ostrakel::PlanInput plan = store_.tech();
            plan.settings.*member = on;
            store_.setTech(std::move(plan));
        });
        return box;
    };
    // A row wraps where the language's words and the unit do not fit beside each other.
    auto row = [&](std::initializer_list<QWidget*> widgets) {
        auto* holder = new QWidget(content_);
        auto* line = new FlowLayout(12, 6, holder);
        line->setContentsMargins(0, 0, 0, 0);
        for (QWidget* widget : widgets) {
            line->addWidget(widget);
        }
        column->addWidget(holder);
    };

    // Travel rates rescale the levels: each keeps its time at depth, its duration follows.
    auto rate = [&](TextId label, bool descent, double lower, double upper, const char* help,
                    const char* stem) {
        // Filled member by member: g++ 12 at -O3 misreads the nested initializer's string.
        NumField::Options options;
        options.label = q(ostrakel::I18n::text(label));
        options.format.lower = lower;
        options.format.upper = upper;
        options.format.quantity = UnitQuantity::speed;
        options.width = 48;
        options.help = QString::fromLatin1(help);
        // The flag `descent` chooses both the starting value here and, in the handler, which of
        // the two rates is replaced.
        auto* f = new NumField(std::move(options),
                               descent ? settings.descentRate : settings.ascentRate, content_);
        f->setStem(QString::fromLatin1(stem));
        // withTravelRates takes both rates, so the one not edited is read from the store: typing
        // 20 for the descent passes 20 together with the ascent rate of the moment. Writing only
        // the setting, as the other handlers do, would leave the levels' durations at the old
        // rates.
        connect(f, &NumField::valueEdited, this, [this, descent](double value) {
            const auto& now = store_.tech().settings;
            store_.setTech(store_.tech().withTravelRates(descent ? value : now.descentRate,
                                                         descent ? now.ascentRate : value));
        });
        return f;
    };
    row({rate(TextId{44}, true, 5, 30, "descent_rate", "plan.descentRate"),
         rate(TextId{46}, false, 3, 18, "ascent_rate", "plan.ascentRate")});

    auto* lastStopLabel = new QLabel(q(ostrakel::I18n::text(TextId{453})), content_);
    // Each chip pairs a translated word with the depth it stands for, 3 or 6. The handler gets
    // that depth back as a QVariant and stores it as a double, so the wording has no part in what
    // is saved.
    auto* lastStop = new ChoiceChips(
        {{q(ostrakel::I18n::text(TextId{454})), 3.0}, {q(ostrakel::I18n::text(TextId{203})), 6.0}},
        settings.lastStopDepth, content_);
    lastStop->setStem("plan.lastStop");
    connect(lastStop, &ChoiceChips::selectionWritten, this, [this](const QVariant& value) {
        ostrakel::PlanInput plan = store_.tech();
        plan.settings.lastStopDepth = value.toDouble();
        store_.setTech(std::move(plan));
    });
    row({field(q(ostrakel::I18n::text(TextId{201})), &PlanSettings::finalAscentRate, 1, 1, 9, 0,
               UnitQuantity::speed, "", "final_ascent_rate", "plan.finalAscentRate"),
         lastStopLabel, lastStop});

    // This rate and its note are built for closed circuit plans only; a change of mode reaches the
    // section as a plan change.
    if (ccr) {
        NumField::Options options;
        options.label = q(ostrakel::I18n::text(TextId{1293}));
        options.format.lower = 1;
        options.format.upper = 9;
        options.format.quantity = UnitQuantity::speed;
        options.width = 48;
        options.help = QStringLiteral("ccr_stops_rate");
        // A plan without a rate of its own shows 3. The handler is connected afterwards and writes
        // on an edit only, so looking at the page leaves the setting empty.
        auto* loop =
            new NumField(std::move(options), settings.ccrStopsAscentRate.value_or(3), content_);
        loop->setStem("plan.ccrStopsRate");
        connect(loop, &NumField::valueEdited, this, [this](double value) {
            ostrakel::PlanInput plan = store_.tech();
            plan.settings.ccrStopsAscentRate = value;
            store_.setTech(std::move(plan));
        });
        row({loop});
        auto* why = new QLabel(q(ostrakel::I18n::text(TextId{1294})), content_);
        why->setObjectName("plan.ccrStopsRate.note");
        TextStyles::note(why);
        column->addWidget(why);
    }

    column->addWidget(new PaddingListView(store_, content_));

    // Both pressure limits run from 1.0 to 1.6 in steps of 0.1, and the one decimal is needed to
    // show such a step. They carry no quantity, so a change of units leaves them as they are.
    row({field(q(ostrakel::I18n::text(TextId{204})), &PlanSettings::bottomPpO2Max, 0.1, 1.0, 1.6, 1,
               std::nullopt, "", "bottom_ppo2", "plan.bottomPpO2"),
         field(q(ostrakel::I18n::text(TextId{205})), &PlanSettings::decoSwitchPpO2, 0.1, 1.0, 1.6,
               1, std::nullopt, "", "deco_ppo2", "plan.decoPpO2")});
    // The limit is a depth from 20 to 60 and follows the diver's units. The oxygen box shares its
    // row because it bears on the same narcosis reckoning.
    row({field(QStringLiteral("END ≤"), &PlanSettings::endLimit, 5, 20, 60, 0, UnitQuantity::depth,
               "", "end_limit", "plan.endLimit"),
         check(TextId{455}, &PlanSettings::o2Narcotic, "plan.o2Narcotic")});
    row({check(TextId{456}, &PlanSettings::safetyStop, "plan.safetyStop")});

    // Zero is allowed here, unlike for the gas switch below, whose range starts at 1. The field is
    // held in a variable so that its tool tip can be set before it goes into a row.
    auto* bubble =
        field(q(ostrakel::I18n::text(TextId{833})), &PlanSettings::bubbleCheckMin, 1, 0, 10, 0,
              std::nullopt, ostrakel::I18n::text(TextId{35}), "bubble_check", "plan.bubbleCheck");
    bubble->setToolTip(q(ostrakel::I18n::text(TextId{834})));
    row({bubble});

    auto* breaks = check(TextId{1222}, &PlanSettings::airBreaks, "plan.airBreaks");
    // The two lengths exist only while air breaks are on. Ticking the box just writes the plan;
    // the row gets its new form from the rebuild that follows a plan change.
    if (settings.airBreaks) {
        // The slash stands in the place of a unit, so the two unlabelled fields read as one pair,
        // and only the second carries the word for minutes. Each has a tool tip to tell them
        // apart.
        auto* on = field(QString(), &PlanSettings::airBreakOnMinutes, 1, 1, 120, 0, std::nullopt,
                         "/", "", "plan.airBreakOn", 44);
        on->setToolTip(q(ostrakel::I18n::text(TextId{1219})));
        auto* off = field(QString(), &PlanSettings::airBreakOffMinutes, 1, 1, 30, 0, std::nullopt,
                          ostrakel::I18n::text(TextId{35}), "", "plan.airBreakOff", 44);
        off->setToolTip(q(ostrakel::I18n::text(TextId{1220})));
        row({breaks, on, off});
        // The caption repeats both lengths in a sentence, in whole minutes: 20.0 and 5.0 go in as
        // "20" and "5".
        auto* caption = new QLabel(
            q(ostrakel::I18n::text(TextId{1221}, wholeMinutes(settings.airBreakOnMinutes),
                                   wholeMinutes(settings.airBreakOffMinutes))),
            content_);
        caption->setObjectName("plan.airBreaks.note");
        TextStyles::note(caption);
        column->addWidget(caption);
    } else {
        row({breaks});
    }

    // Minutes are the same in every unit system, so the unit is a translated text and no quantity
    // is given.
    row({field(q(ostrakel::I18n::text(TextId{458})), &PlanSettings::gasSwitchMinutes, 1, 1, 30, 0,
               std::nullopt, ostrakel::I18n::text(TextId{35}), "gas_switch_min",
               "plan.gasSwitch")});
}

} // namespace trevanor
