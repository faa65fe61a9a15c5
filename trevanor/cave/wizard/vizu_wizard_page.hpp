// What the cave wizard hands each step page, and the pages' common shape.
#pragma once

#include "trevanor/cave/board/vizu_board_data.hpp"
#include "trevanor/state/vizu_board_ui.hpp"
#include "trevanor/state/vizu_wizard_context.hpp"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace trevanor {

/// Fresh values for a page; the wizard passes them again whenever the context, the shown
/// calculation or the board time changes.
struct VizuPageState {
    VizuWizardContext ctx;
    /// Present once a calculation of a cave plan with a track is shown.
    std::optional<VizuBoardData> data{};
    /// The calculation on the board; it may trail `ctx.input` while a new one is computed.
    std::shared_ptr<VizuShown> shown{};
    VizuBoardActions actions{};
    /// The guided line flow is on.
    bool line = false;
};

/// The wizard's handlers the pages call; an absent one does nothing.
struct VizuPageCallbacks {
    std::function<void()> openEditor{};
    std::function<void()> onGear{};
    std::function<void()> onWhatIf{};
    std::function<void()> onDetails{};
    std::function<void()> onCheck{};
    std::function<void()> onSlate{};
};

/// One step page. The wizard makes it when its step is shown and keeps it while the step stays,
/// so the page's own view state survives redraws.
class VizuWizardPage : public QWidget {
    Q_OBJECT
public:
    VizuWizardPage(VizuBoardUI& ui, VizuPageCallbacks callbacks, QWidget* parent = nullptr);

    virtual void setState(const VizuPageState& state) = 0;

protected:
    /// None once the board state is gone.
    VizuBoardUI* ui() const { return ui_; }
    const VizuPageCallbacks& callbacks() const { return callbacks_; }

private:
    QPointer<VizuBoardUI> ui_;
    VizuPageCallbacks callbacks_;
};

} // namespace trevanor
