// The menu from which a logged dive is linked to one of the saved plans that carry a cave plan,
// or unlinked. It keeps no choice of its own: the caller stores the link and passes it back.
#pragma once

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/uuid.hpp"

#include <QToolButton>

#include <functional>
#include <optional>
#include <vector>

namespace trevanor {

class VizuComparePicker : public QToolButton {
    Q_OBJECT
public:
    using Choose = std::function<void(const std::optional<ostrakel::Uuid>&)>;

    /// Offers the plans of `plans` that have a cave plan, in their order; `current` is the plan
    /// the dive is linked to now, offered or not.
    VizuComparePicker(const std::vector<ostrakel::PlanInput>& plans,
                      std::optional<ostrakel::Uuid> current, Choose choose,
                      QWidget* parent = nullptr);
};

} // namespace trevanor
