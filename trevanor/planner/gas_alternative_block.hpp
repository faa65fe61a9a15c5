// The framed block of the gas proposal card that offers the review's alternative gas set.
#pragma once

#include "ostrakel/deco/gas_set_review.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QFrame>

#include <functional>

namespace trevanor {

/// Shows the alternative's summary and how it differs; changes no plan itself.
class GasAlternativeBlock : public QFrame {
    Q_OBJECT
public:
    GasAlternativeBlock(const ostrakel::PlanInput& alternative,
                        const ostrakel::GasSetReview& review, std::function<void()> onAccept,
                        std::function<void()> onEdit, QWidget* parent = nullptr);
};

} // namespace trevanor
