// After a retrace, the photo plan's points held back only by values awaiting confirmation, each
// with its confirm button.
#pragma once

#include "ostrakel/model/plan_input.hpp"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace trevanor {

/// One row per point whose every problem is an unconfirmed depth or distance: the problem's
/// text and "photoPlanConfirm<n>" (n from 1), which confirms both values of the point through
/// `edit`. Hidden while no point qualifies.
class PhotoPlanConfirmRows : public QWidget {
    Q_OBJECT
public:
    using Transform = std::function<ostrakel::PlanInput(const ostrakel::PlanInput&)>;
    using Edit = std::function<void(const Transform&)>;

    PhotoPlanConfirmRows(const ostrakel::PlanInput& input, Edit edit, QWidget* parent = nullptr);
    void setInput(const ostrakel::PlanInput& input);

private:
    Edit edit_;
    QVBoxLayout* rows_;
};

} // namespace trevanor
