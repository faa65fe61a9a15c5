// The sheet in which the diver picks the size and fill of a rebreather's oxygen cylinder.
#include "trevanor/planner/oxygen_sheet.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/rebuild.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/proposal_cylinders.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

using ostrakel::I18n::text;
using Rebuild::q;

// Offers a short list of oxygen cylinder size and fill pairs as choice chips and hands the picked
// pair to the `apply` callback. The constructor takes the pairs from `options()` and gives each
// chip its position in that list as its value, so chips and list must keep the same order. A pick
// lands only in `chosen_`; nothing leaves the sheet until the confirm button reads `chosenPair()`,
// and cancelling drops the pick.
std::vector<OxygenSheet::Pair> OxygenSheet::options(const ostrakel::PlanInput& input) {
    std::vector<Pair> list;
    const auto& set = ostrakel::ProposalCylinders::of();
    for (double litres : set.oxygenSizesL) {
        list.emplace_back(litres, set.fillBar);
    }
    const Pair current{input.settings.ccrO2CylinderL, input.settings.ccrO2CylinderBar};
    // Both numbers must match exactly, so a plan with a standard size but another fill still gets
    // its own entry. The constructor relies on finding the plan's pair in this list.
    if (std::find(list.begin(), list.end(), current) == list.end()) {
        list.push_back(current);
    }
    return list;
}

std::string OxygenSheet::optionLabel(const Pair& option) {
    // A throwaway cylinder, made only because `SetName::of` takes one; its random id is never
    // stored.
    const ostrakel::Cylinder oxygen(ostrakel::Uuid::random(), ostrakel::Gas::oxygen,
                                    ostrakel::GasRole::bailout, option.first, option.second, true);
    std::string label = ostrakel::SetName::of(oxygen);
    label += " · ";
    label += ostrakel::Units::number(option.second, ostrakel::UnitQuantity::pressure);
    label += ' ';
    label += ostrakel::Units::label(ostrakel::UnitQuantity::pressure);
    return label;
}

OxygenSheet::Pair OxygenSheet::chosenPair() const {
    return chosen_.value_or(current_);
}

OxygenSheet::OxygenSheet(const ostrakel::PlanInput& input, Apply apply, QWidget* parent)
    : QDialog(parent), current_(input.settings.ccrO2CylinderL, input.settings.ccrO2CylinderBar),
      apply_(std::move(apply)) {
    setObjectName("oxygenSheet");
    setWindowTitle(q(text(2553)));
    setMinimumSize(320, 200);
    auto* column = new QVBoxLayout(this);

    const auto list = options(input);
    std::vector<ChoiceChips::Option> chips;
    int selected = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        chips.emplace_back(q(optionLabel(list[i])), static_cast<int>(i));
        if (list[i] == current_) {
            selected = static_cast<int>(i);
        }
    }
    chips_ = new ChoiceChips(std::move(chips), selected, this);
    chips_->setObjectName("oxygenSheet.sizes");
    chips_->setStem("oxygenSheet.size");
    // The handler keeps its own copy of the list, as the local one ends with the constructor. A
    // negative value becomes a huge index and fails the range test like any other stray one.
    connect(chips_, &ChoiceChips::selectionWritten, this, [this, list](const QVariant& value) {
        const auto index = static_cast<std::size_t>(value.toInt());
        if (index < list.size()) {
            chosen_ = list[index];
            chips_->setSelection(value);
        }
    });
    column->addWidget(chips_);
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(q(text(68)), this);
    cancel->setObjectName("oxygenSheet.cancel");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* confirm = new QPushButton(q(text(1308)), this);
    confirm->setObjectName("oxygenSheet.apply");
    confirm->setDefault(true);
    // `apply_` runs before `accept()`, so its work is done when the dialog reports its result.
    // Calling an empty `std::function` would throw, hence the test.
    connect(confirm, &QPushButton::clicked, this, [this] {
        const Pair pair = chosenPair();
        if (apply_) {
            apply_(pair.first, pair.second);
        }
        accept();
    });
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
}

} // namespace trevanor
