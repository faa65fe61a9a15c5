// The semi-closed rebreather settings of a plan that is not closed-circuit.
#include "trevanor/planner/scr_section.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/deco/scr.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace trevanor {

using ostrakel::ScrSettings;
using ostrakel::ScrType;
using ostrakel::TextId;
using ostrakel::UnitQuantity;
using Rebuild::q;

namespace {

// Shows the plan's loop and bailout settings as editable widgets, with a readout of the loop's
// oxygen. The store's plan is the one source: rebuild reads it and lays out fresh content whenever
// the store signals a change of plan, units or language. An edit goes the other way, copying the
// store's current plan, changing the copy and passing it to setTech. Which widgets exist depends
// on the plan, so adding or removing an optional setting needs a rebuild to show.
constexpr double ratioFieldMax = 20;

NumField::Options scrOptions(const QString& label, double step, double lower, double upper,
                             int digits, int width, std::optional<UnitQuantity> quantity) {
    NumField::Options o;
    o.label = label;
    o.format.step = step;
    o.format.lower = lower;
    o.format.upper = upper;
    o.format.digits = digits;
    o.format.quantity = quantity;
    o.width = width;
    return o;
}

// Gives a whole number without a percent sign, so 0.214 becomes 21, and a dash when roundedInt64
// returns no value.
std::string percent(double fraction) {
    const auto whole = ostrakel::roundedInt64(fraction * 100);
    return whole ? std::to_string(*whole) : std::string("—");
}

} // namespace

// The signals report later changes, so the constructor calls rebuild itself for the first layout.
// The store is held by reference and has to outlive the widget.
ScrSection::ScrSection(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), outer_(new QVBoxLayout(this)) {
    outer_->setContentsMargins(0, 0, 0, 0);
    setObjectName("plan.scr");
    connect(&store_, &Store::techChanged, this, &ScrSection::rebuild);
    connect(&store_, &Store::unitsChanged, this, &ScrSection::rebuild);
    connect(&store_, &Store::languageChanged, this, &ScrSection::rebuild);
    rebuild();
}

double ScrSection::bailoutDefault(const ostrakel::PlanSettings& settings) {
    return settings.calcSacDeco();
}

double ScrSection::ratioShown(double ratio) {
    if (!(ratio > 0) || !std::isfinite(1 / ratio)) {
        return ratioFieldMax;
    }
    return ostrakel::roundHalfAway(1 / ratio);
}

void ScrSection::rebuild() {
    QVBoxLayout* column = Rebuild::freshContent(this, outer_, content_);
    const ostrakel::PlanInput& plan = store_.tech();
    const auto& settings = plan.settings;

    auto* on = new QCheckBox(q(ostrakel::I18n::text(TextId{1237})), content_);
    on->setObjectName("plan.scr.on");
    on->setChecked(settings.scr.has_value());
    // Connected after setChecked, because setting the initial state would otherwise emit toggled
    // and write the plan back during the rebuild.
    connect(on, &QCheckBox::toggled, this, [this](bool checked) {
        ostrakel::PlanInput next = store_.tech();
        if (checked) {
            // Ticking starts from a default ScrSettings; unticking drops the whole struct, so
            // earlier entries do not come back with the next tick.
            next.settings.scr = ScrSettings{};
        } else {
            next.settings.scr.reset();
        }
        store_.setTech(std::move(next));
    });
    column->addWidget(on);
    // Without loop settings the bailout row, the oxygen line and the note are left out too, though
    // a stored bailoutSAC is not cleared.
    if (!settings.scr) {
        return;
    }
    const ScrSettings& scr = *settings.scr;
    // Every loop write keeps the loop's other values and its type.
    auto writeLoop = [this](std::function<void(ScrSettings&)> change) {
        // The plan is read at the time of the edit, not captured at build time, so changes made
        // elsewhere since then are kept.
        ostrakel::PlanInput next = store_.tech();
        // The loop settings can be gone by the time an edit arrives; the write is then dropped,
        // since the change would dereference an empty optional.
        if (!next.settings.scr) {
            return;
        }
        change(*next.settings.scr);
        store_.setTech(std::move(next));
    };

    auto* type = new ChoiceChips({{q(ostrakel::I18n::text(TextId{1238})), QVariant(0)},
                                  {q(ostrakel::I18n::text(TextId{1239})), QVariant(1)}},
                                 QVariant(scr.type == ScrType::passive ? 0 : 1), content_);
    type->setObjectName("plan.scr.type");
    type->setStem("plan.scr.type");
    connect(type, &ChoiceChips::selectionWritten, this, [writeLoop](const QVariant& value) {
        writeLoop([&](ScrSettings& s) {
            s.type = value.toInt() == 0 ? ScrType::passive : ScrType::active;
        });
    });
    column->addWidget(type);

    auto* loop = new QHBoxLayout;
    // One field is shown per type, but the other type's value stays in ScrSettings, so switching
    // type and back finds it again.
    switch (scr.type) {
    case ScrType::passive: {
        auto* ratio = new NumField(
            scrOptions(q(ostrakel::I18n::text(TextId{1240})), 1, 3, ratioFieldMax, 0, 48, {}),
            ratioShown(scr.ratio), content_);
        ratio->setStem("plan.scr.ratio");
        // Entering 8 stores 0.125. The division counts on the field's lower bound of 3 to keep n
        // away from zero.
        connect(ratio, &NumField::valueEdited, this,
                [writeLoop](double n) { writeLoop([n](ScrSettings& s) { s.ratio = 1 / n; }); });
        loop->addWidget(ratio);
        break;
    }
    case ScrType::active: {
        auto* flow = new NumField(scrOptions(q(ostrakel::I18n::text(TextId{1241})), 0.5, 1, 40, 1,
                                             56, UnitQuantity::gasRate),
                                  scr.flowLpm, content_);
        flow->setStem("plan.scr.flow");
        connect(flow, &NumField::valueEdited, this, [writeLoop](double value) {
            writeLoop([value](ScrSettings& s) { s.flowLpm = value; });
        });
        loop->addWidget(flow);
        break;
    }
    }
    auto* vo2 = new NumField(scrOptions(q(ostrakel::I18n::text(TextId{1242})), 0.1, 0.25, 4, 2, 56,
                                        UnitQuantity::gasRate),
                             scr.vo2Lpm, content_);
    vo2->setStem("plan.scr.vo2");
    connect(vo2, &NumField::valueEdited, this, [writeLoop](double value) {
        writeLoop([value](ScrSettings& s) { s.vo2Lpm = value; });
    });
    loop->addWidget(vo2);
    loop->addStretch(1);
    column->addLayout(loop);

    auto* bailoutRow = new QHBoxLayout;
    auto* bailout = new QCheckBox(q(ostrakel::I18n::text(TextId{26})), content_);
    bailout->setObjectName("plan.scr.bailout");
    bailout->setChecked(settings.bailoutSAC.has_value());
    connect(bailout, &QCheckBox::toggled, this, [this](bool checked) {
        ostrakel::PlanInput next = store_.tech();
        if (checked) {
            next.settings.bailoutSAC = bailoutDefault(next.settings);
        } else {
            next.settings.bailoutSAC.reset();
        }
        store_.setTech(std::move(next));
    });
    bailoutRow->addWidget(bailout);
    if (settings.bailoutSAC) {
        auto* rate = new NumField(scrOptions({}, 1, 5, 60, 0, 48, UnitQuantity::gasRate),
                                  settings.bailoutSAC.value_or(20), content_);
        rate->setStem("plan.scr.bailoutRate");
        connect(rate, &NumField::valueEdited, this, [this](double value) {
            ostrakel::PlanInput next = store_.tech();
            next.settings.bailoutSAC = value;
            store_.setTech(std::move(next));
        });
        bailoutRow->addWidget(rate);
    }
    bailoutRow->addStretch(1);
    column->addLayout(bailoutRow);

    // The readout uses the first cylinder with the bottom role; a plan without one gets no
    // readout.
    const auto supply = std::find_if(plan.cylinders.begin(), plan.cylinders.end(),
                                     [](auto& c) { return c.role == ostrakel::GasRole::bottom; });
    if (supply != plan.cylinders.end()) {
        double deepest = 0;
        for (const auto& level : plan.levels) {
            deepest = std::max(deepest, level.depthM);
        }
        const double surface = plan.env.surfacePressureBar();
        // The two fractions use different breathing rates: sacBottom at the deepest level, sacDeco
        // at the surface.
        const double atDepth = ostrakel::Scr::loopFO2(
            supply->gas, scr, plan.env.pressureAtDepth(deepest), settings.sacBottom);
        const double atSurface =
            ostrakel::Scr::loopFO2(supply->gas, scr, surface, settings.sacDeco);
        auto* line = new QLabel(
            q(ostrakel::I18n::text(TextId{1243}, percent(atDepth),
                                   ostrakel::Units::number(deepest, UnitQuantity::depth) + " " +
                                       ostrakel::Units::label(UnitQuantity::depth),
                                   percent(atSurface))),
            content_);
        line->setObjectName("plan.scr.loop");
        line->setWordWrap(true);
        QFont bold = line->font();
        bold.setBold(true);
        line->setFont(bold);
        // The test is on oxygen pressure in bar, not on the fraction, so altitude counts: a
        // fraction of 0.21 gives 0.213 at 1.013 bar and stays plain, but 0.168 at 0.8 bar and
        // turns red.
        if (surface * atSurface < 0.18) {
            line->setStyleSheet(QStringLiteral("color: #d32f2f;"));
        }
        column->addWidget(line);
    }
    auto* note = new QLabel(q(ostrakel::I18n::text(TextId{1244})), content_);
    TextStyles::note(note);
    note->setWordWrap(true);
    column->addWidget(note);
}

} // namespace trevanor
