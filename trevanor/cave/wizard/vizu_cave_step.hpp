// The cave wizard's first step: the plan's name, the cave mode and, for a cave plan, where the
// dive takes place and how its route is found.
#pragma once

#include "trevanor/cave/wizard/vizu_wizard_page.hpp"

#include "ostrakel/model/plan_input.hpp"

#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class Store;
class VizuEntrySection;
class VizuRouteSourceSection;

/// The sections that follow the state read it themselves; `more` starts closed each time the
/// page is made.
class VizuCaveStep : public VizuWizardPage {
    Q_OBJECT
public:
    VizuCaveStep(Store& store, VizuBoardUI& ui, VizuPageCallbacks callbacks,
                 std::function<void()> openPath, QWidget* parent = nullptr);

    void setState(const VizuPageState& state) override;

    bool more() const { return more_; }
    void setMore(bool more);

private:
    void buildCaveSections(const VizuWizardContext& ctx);
    void retitle();
    /// The source section follows the plan and the language by being made anew.
    void rebuildSource(const ostrakel::PlanInput& input);

    Store& store_;
    std::function<void()> openPath_;
    bool more_ = false;
    QVBoxLayout* column_;
    QLabel* nameTitle_;
    QLineEdit* name_;
    QWidget* caveBox_ = nullptr;
    VizuEntrySection* entry_ = nullptr;
    QWidget* sourceFrame_ = nullptr;
    VizuRouteSourceSection* source_ = nullptr;
    std::optional<ostrakel::PlanInput> sourceInput_;
    QPushButton* moreButton_ = nullptr;
    QWidget* moreBox_ = nullptr;
};

} // namespace trevanor
