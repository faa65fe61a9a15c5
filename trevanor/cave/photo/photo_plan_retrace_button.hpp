// The wizard's offer to trace a photo plan's route again over its saved map photo.
#pragma once

#include "ostrakel/cave/photo/vizu_photo_retrace.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace trevanor {

class PhotoRetraceBusy;
class PhotoRetraceRun;
class VizuBackdropStore;

/// The map sheet's citation when the draft names one, then, while the plan can be retraced,
/// the button, the progress of a running retrace and the outcome of the last one. The plan
/// changes only through `edit`, once, after a successful run.
class PhotoPlanRetraceButton : public QWidget {
    Q_OBJECT
public:
    using Transform = std::function<ostrakel::PlanInput(const ostrakel::PlanInput&)>;
    using Edit = std::function<void(const Transform&)>;

    PhotoPlanRetraceButton(ostrakel::PlanInput input, std::shared_ptr<VizuBackdropStore> backdrops,
                           Edit edit, QWidget* parent = nullptr);

    /// A different plan cancels a running retrace: its result would undo the change.
    void setInput(const ostrakel::PlanInput& input);
    void setBackdrops(std::shared_ptr<VizuBackdropStore> backdrops);
    const std::optional<QString>& note() const { return note_; }

private:
    void refresh();
    void press();
    void finished(const ostrakel::PlanInput& from, const ostrakel::VizuPhotoPlan::Retrace& outcome);

    ostrakel::PlanInput input_;
    std::shared_ptr<VizuBackdropStore> backdrops_;
    Edit edit_;
    std::optional<QString> note_;
    PhotoRetraceRun* run_;
    QLabel* source_;
    QWidget* offer_;
    QPushButton* button_;
    PhotoRetraceBusy* busy_;
    QLabel* noteLabel_;
};

} // namespace trevanor
