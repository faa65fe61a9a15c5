// The result step's card of what is known about the dive's place.
#pragma once

#include "trevanor/state/vizu_wizard_context.hpp"

#include <QWidget>

#include <string>
#include <utility>
#include <vector>

class QVBoxLayout;

namespace trevanor {

/// Hidden without rows (a plan without a cave plan) or while the cave screens' feature batch
/// is off.
class VizuPlaceBlock : public QWidget {
    Q_OBJECT
public:
    explicit VizuPlaceBlock(VizuWizardContext ctx, QWidget* parent = nullptr);

    void setContext(VizuWizardContext ctx);
    /// The batch switch as the host reads it from the user defaults; on until told.
    void setFixOn(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    VizuWizardContext ctx_;
    bool on_ = true;
    std::vector<std::pair<std::string, std::string>> rows_;
    bool built_ = false;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
