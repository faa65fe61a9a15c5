// The back-gas reserve of an open-circuit cave plan: its value, a percent field and the rule.
#include "trevanor/cave/ux/vizu_reserve_card.hpp"

#include "trevanor/cave/ux/vizu_number_field.hpp"
#include "trevanor/cave/ux/vizu_ux_gear.hpp"
#include "trevanor/controls/field_parts.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/help/help_info.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace trevanor {

using ostrakel::PlanInput;
using VizuUx::q;

namespace {

constexpr double defaultPercent = 33;
constexpr double maxPercent = 90;

double shownPercent(const PlanInput& input) {
    const auto fraction = input.vizu->backReserveFraction;
    if (!fraction || !std::isfinite(*fraction)) {
        return defaultPercent;
    }
    return ostrakel::roundHalfAway(*fraction * 100);
}

} // namespace

VizuReserveCard::VizuReserveCard(PlanInput input, VizuUx::Edit edit, QWidget* parent)
    : QWidget(parent), input_(std::move(input)), edit_(std::move(edit)),
      outer_(new QVBoxLayout(this)) {
    setObjectName("vizu.reserve");
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    outer_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

bool VizuReserveCard::shown() const {
    return input_.vizu && input_.settings.mode != ostrakel::BreathingMode::ccr;
}

void VizuReserveCard::setInput(PlanInput input) {
    const bool wasShown = shown();
    input_ = std::move(input);
    auto* value = content_ ? content_->findChild<QLabel*>("vizu.reserve.value") : nullptr;
    auto* field = content_ ? content_->findChild<VizuNumberField*>() : nullptr;
    if (wasShown && shown() && value && field && builtLanguage_ == ostrakel::I18n::language()) {
        value->setText(
            q(VizuUxText::text("RESERVE_LINE", VizuUxReserve::text(input_).value_or(""))));
        if (field->value() != shownPercent(input_)) {
            field->setValue(shownPercent(input_));
        }
        return;
    }
    rebuild();
}

void VizuReserveCard::rebuild() {
    auto* column = Rebuild::freshContent(this, outer_, content_);
    column->setSpacing(6);
    builtLanguage_ = ostrakel::I18n::language();
    setVisible(shown());
    if (!shown()) {
        return;
    }
    auto* titleRow = new QHBoxLayout;
    auto* title = VizuUx::label(q(VizuUxText::text("RESERVE_TITLE")), content_);
    title->setObjectName("vizu.reserve.title");
    TextStyles::headline(title);
    // The title takes the free width, so it wraps only when the row is really too narrow.
    titleRow->addWidget(title, 1, Qt::AlignVCenter);
    titleRow->addWidget(new HelpInfo("back_reserve", content_), 0, Qt::AlignVCenter);
    column->addLayout(titleRow);

    auto* value = VizuUx::label(
        q(VizuUxText::text("RESERVE_LINE", VizuUxReserve::text(input_).value_or(""))), content_);
    value->setObjectName("vizu.reserve.value");
    QFont font = value->font();
    font.setWeight(QFont::DemiBold);
    value->setFont(font);
    column->addWidget(value);

    column->addWidget(new VizuNumberField(
        {.label = q(VizuUxText::text("RESERVE_FIELD")),
         .value = shownPercent(input_),
         .lower = 0,
         .upper = maxPercent,
         .step = 1,
         .digits = 0,
         .quantity = std::nullopt,
         .unit = QStringLiteral("%"),
         .id = QStringLiteral("vizu.reserve.field"),
         .onEmpty = {},
         .onSet =
             [this](double percent) {
                 // The field keeps non-finite values out; a whole percent is stored.
                 const auto whole = static_cast<std::int64_t>(
                     ostrakel::roundHalfAway(std::clamp(percent, 0.0, maxPercent)));
                 if (edit_) {
                     edit_([whole](const PlanInput& current) {
                         return VizuUxReserve::set(current, whole);
                     });
                 }
                 return true;
             }},
        content_));

    auto* hint = VizuUx::label(q(VizuUxText::text("RESERVE_HINT")), content_);
    hint->setObjectName("vizu.reserve.hint");
    TextStyles::caption(hint);
    FieldParts::dim(hint);
    column->addWidget(hint);
}

} // namespace trevanor
