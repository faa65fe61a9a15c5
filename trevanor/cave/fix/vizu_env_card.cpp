// The cave wizard's card that asks for the water and the altitude of the site.
#include "trevanor/cave/fix/vizu_env_card.hpp"

#include "trevanor/cave/ux/vizu_ux_parts.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/cave/edit/vizu_fix181.hpp"
#include "ostrakel/cave/edit/vizu_fix181_cards.hpp"
#include "ostrakel/cave/edit/vizu_point_list.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/water_density_units.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/text/vizu_fix181_text.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <fmt/format.h>

namespace trevanor {

using ostrakel::PlanInput;
using ostrakel::UnitQuantity;
using ostrakel::VizuWater;
using VizuUx::q;
namespace Cards = ostrakel::VizuFix181Cards;

namespace {

constexpr std::array waters{VizuWater::fresh, VizuWater::salt, VizuWater::halocline};
constexpr int altitudePromptText = 102;
constexpr int applyText = 1308;
constexpr int altitudeSetText = 23500;

template <class... A> std::string envFix(std::string_view key, const A&... args) {
    return ostrakel::VizuFix181Text::text(key, args...);
}

/// "WATER_" and the case name in capitals.
std::string waterKey(std::string_view name) {
    std::string out("WATER_");
    const std::size_t start = out.size();
    out.append(name);
    for (std::size_t i = start; i < out.size(); ++i) {
        char& c = out[i];
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

std::string altitudeText(double metres) {
    std::string text = ostrakel::Units::number(metres, UnitQuantity::depth);
    return text.append(" ").append(ostrakel::Units::label(UnitQuantity::depth));
}

std::string rangeText() {
    const auto bound = [](double metres) {
        return ostrakel::roundedInt64(ostrakel::Units::display(metres, UnitQuantity::depth))
            .value_or(0);
    };
    return fmt::format("{}…{} {}", bound(Cards::altitudeRange.first),
                       bound(Cards::altitudeRange.second),
                       ostrakel::Units::label(UnitQuantity::depth));
}

QLabel* envWrapped(QWidget* parent) {
    return VizuUx::label(QString(), parent);
}

} // namespace

VizuEnvCard::VizuEnvCard(VizuWizardContext ctx, QWidget* parent)
    : VizuEnvCard(ctx, ctx.defaults, parent) {}

VizuEnvCard::VizuEnvCard(VizuWizardContext ctx, const ostrakel::Settings& defaults, QWidget* parent)
    : VizuEnvCard(std::move(ctx), &defaults, parent) {}

VizuEnvCard::VizuEnvCard(VizuWizardContext ctx, const ostrakel::Settings* defaults, QWidget* parent)
    : VizuFixCardFrame(parent), ctx_(std::move(ctx)), defaults_(defaults), title_(envWrapped(this)),
      waterLine_(new QStackedWidget(this)), waterAsk_(envWrapped(this)),
      waterSet_(envWrapped(this)), altLine_(new QStackedWidget(this)), altAsk_(envWrapped(this)),
      altSet_(envWrapped(this)), altitude_(new QLineEdit(this)), apply_(new QPushButton(this)),
      accept_(new QPushButton(this)), range_(envWrapped(this)) {
    setObjectName("vizu.env");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    TextStyles::headline(title_);
    column->addWidget(title_);

    auto* waterRow = new QHBoxLayout;
    waterRow->setSpacing(8);
    for (std::size_t i = 0; i < waters.size(); ++i) {
        const VizuWater water = waters[i];
        auto* button = new QPushButton(this);
        button->setObjectName(q("vizu.env.water." + std::string(ostrakel::rawValue(water))));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, water] {
            // The tint made the button checkable; the plan, not the click, decides the mark.
            refresh();
            if (ctx_.edit) {
                ctx_.edit(
                    [water](const PlanInput& input) { return Cards::setWater(input, water); });
            }
        });
        water_[i] = button;
        waterRow->addWidget(button, 0, Qt::AlignVCenter);
    }
    waterRow->addStretch(1);
    column->addLayout(waterRow);

    // The question and the answer share one slot as tall as the taller of them, so answering
    // the water leaves the altitude line below where the pointer found it.
    waterLine_->setObjectName("vizu.env.waterLine");
    waterAsk_->setObjectName("vizu.env.waterAsk");
    VizuUx::colour(waterAsk_, VizuUx::orange());
    waterLine_->addWidget(waterAsk_);
    TextStyles::note(waterSet_);
    waterLine_->addWidget(waterSet_);
    column->addWidget(waterLine_);
    // The altitude's question and answer share a slot the same way: "Keep" leaves the cards
    // below where they were.
    altLine_->setObjectName("vizu.env.altLine");
    altAsk_->setObjectName("vizu.env.altAsk");
    VizuUx::colour(altAsk_, VizuUx::orange());
    altLine_->addWidget(altAsk_);
    altSet_->setObjectName("vizu.env.altSet");
    TextStyles::note(altSet_);
    altLine_->addWidget(altSet_);
    column->addWidget(altLine_);

    auto* altitudeRow = new QHBoxLayout;
    altitudeRow->setSpacing(8);
    altitude_->setObjectName("vizu.env.altitude");
    altitude_->setMaximumWidth(160);
    connect(altitude_, &QLineEdit::returnPressed, this, &VizuEnvCard::applyAltitude);
    connect(altitude_, &QLineEdit::textChanged, this,
            [this](const QString& text) { apply_->setEnabled(!text.trimmed().isEmpty()); });
    altitudeRow->addWidget(altitude_, 0, Qt::AlignVCenter);
    apply_->setObjectName("vizu.env.altApply");
    apply_->setAutoDefault(false);
    apply_->setEnabled(false);
    connect(apply_, &QPushButton::clicked, this, &VizuEnvCard::applyAltitude);
    altitudeRow->addWidget(apply_, 0, Qt::AlignVCenter);
    accept_->setObjectName("vizu.env.altAccept");
    accept_->setAutoDefault(false);
    accept_->setDefault(true);
    connect(accept_, &QPushButton::clicked, this, [this] {
        if (ctx_.edit) {
            ctx_.edit([](const PlanInput& input) { return Cards::acceptAltitude(input); });
        }
    });
    altitudeRow->addWidget(accept_, 0, Qt::AlignVCenter);
    altitudeRow->addStretch(1);
    column->addLayout(altitudeRow);

    range_->setObjectName("vizu.env.range");
    TextStyles::caption(range_);
    VizuUx::colour(range_, VizuUx::red());
    column->addWidget(range_);

    refresh();
}

void VizuEnvCard::setContext(VizuWizardContext ctx) {
    ctx_ = std::move(ctx);
    refresh();
}

void VizuEnvCard::refresh() {
    const auto state =
        vizuFixOn(defaults_) ? Cards::envState(ctx_.input, ctx_.planDefaults) : std::nullopt;
    if (!state) {
        drawn_ = false;
        setVisible(false);
        return;
    }
    const std::string density = ostrakel::WaterDensity::shortText(state->density);
    const std::string altitude = altitudeText(state->altitudeM);
    const std::string source = envFix(state->sourceKey);

    title_->setText(q(envFix("ENV_TITLE")));
    setAccessibleName(title_->text());
    for (std::size_t i = 0; i < waters.size(); ++i) {
        QPushButton* button = water_[i];
        const bool selected = state->answer.water == waters[i];
        button->setText(q(envFix(waterKey(ostrakel::rawValue(waters[i])))));
        VizuUx::tint(button, selected);
        QFont font = button->font();
        font.setBold(selected);
        button->setFont(font);
    }

    const auto& water = state->answer.water;
    waterAsk_->setText(
        q(ostrakel::WaterDensityUnits::inUnits(envFix("WATER_ASK", density, source))));
    std::string line = ostrakel::WaterDensityUnits::inUnits(envFix("WATER_SET", density));
    if (water == VizuWater::halocline) {
        line.append(" ").append(envFix("WATER_HALO_NOTE"));
    }
    waterSet_->setText(q(line));
    waterLine_->setCurrentWidget(water ? waterSet_ : waterAsk_);

    const bool altitudeOpen = !state->answer.altitude;
    altAsk_->setText(q(envFix("ALT_ASK", altitude, source)));
    altSet_->setText(q(ostrakel::I18n::text(altitudeSetText, altitude)));
    altLine_->setCurrentWidget(altitudeOpen ? altAsk_ : altSet_);
    accept_->setVisible(altitudeOpen);
    accept_->setText(q(envFix("ACCEPT_VALUE", altitude)));

    const QString unit = q(ostrakel::Units::label(UnitQuantity::depth));
    altitude_->setPlaceholderText(q(ostrakel::I18n::text(altitudePromptText)) + ", " + unit);
    apply_->setText(q(ostrakel::I18n::text(applyText)));
    range_->setText(q(rangeText()));
    range_->setVisible(altBad_);

    // Prefilled each time the card comes back; what the diver typed stays.
    if (!drawn_ && altitude_->text().isEmpty()) {
        altitude_->setText(q(ostrakel::WaterDensity::decimalText(
            ostrakel::Units::display(state->altitudeM, UnitQuantity::depth), 0)));
    }
    drawn_ = true;
    setVisible(true);
}

void VizuEnvCard::applyAltitude() {
    const auto metres = ostrakel::VizuPointList::parseDepth(altitude_->text().toStdString());
    if (!metres || !Cards::setAltitude(ctx_.input, *metres)) {
        altBad_ = true;
        range_->setVisible(true);
        return;
    }
    altBad_ = false;
    range_->setVisible(false);
    if (ctx_.edit) {
        const double value = *metres;
        ctx_.edit([value](const PlanInput& input) {
            return Cards::setAltitude(input, value).value_or(input);
        });
    }
}

} // namespace trevanor
