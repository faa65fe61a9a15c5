// The plan form's offer to trace a photo plan's route again over its saved map photo.
#pragma once

#include <QWidget>

namespace trevanor {

class Store;

/// Shown by the route section while the current plan can be retraced: the button runs the
/// state's retrace command, whose progress and cancel button show below it, then the hint.
class PhotoPlanRetraceBlock : public QWidget {
    Q_OBJECT
public:
    explicit PhotoPlanRetraceBlock(Store& store, QWidget* parent = nullptr);

    /// The current plan carries a photo-plan draft that its backdrop allows to retrace.
    static bool offered(Store& store);
};

} // namespace trevanor
