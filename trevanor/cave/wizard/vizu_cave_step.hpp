// The cave wizard's first step: the plan's name, the cave mode and, for a cave plan, where the
// dive takes place and how its route is found.
#pragma once

#include "trevanor/cave/wizard/vizu_wizard_page.hpp"

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class Store;
class VizuEntrySection;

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

    Store& store_;
    std::function<void()> openPath_;
    bool more_ = false;
    QVBoxLayout* column_;
    QLabel* nameTitle_;
    QLineEdit* name_;
    QWidget* caveBox_ = nullptr;
    VizuEntrySection* entry_ = nullptr;
    QPushButton* moreButton_ = nullptr;
    QWidget* moreBox_ = nullptr;
};

} // namespace trevanor
