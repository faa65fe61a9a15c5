// The top block of the gas proposal card: where the set stands, where it comes from, the
// training agency whose standard applies, and that standard's findings.
#pragma once

#include "ostrakel/deco/gas_set_review.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace trevanor {

class GasReviewHeader : public QWidget {
    Q_OBJECT
public:
    /// Stores the plan's agency (raw value) and programme (id); absent for none.
    using Agency =
        std::function<void(std::optional<std::string> agency, std::optional<std::string> program)>;

    /// Lays out `review` of `input`; without `agency` no agency choice is offered.
    GasReviewHeader(const ostrakel::PlanInput& input, const ostrakel::GasSetReview& review,
                    Agency agency, QWidget* parent = nullptr);
};

/// The catalogue text `id` with one argument; a text without a place for it gets the argument
/// after a space, so that the argument is never lost.
std::string textWithArgument(int id, const std::string& argument);

} // namespace trevanor
