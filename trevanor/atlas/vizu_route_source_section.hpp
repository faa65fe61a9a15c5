// Where the cave line of the current plan comes from, with the ways to build it from the atlas
// or to go back to a line of the diver's own.
#pragma once

#include "trevanor/atlas/vizu_atlas_screen_values.hpp"

#include "ostrakel/caveplan/vizu_atlas_route.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QDialog>
#include <QGroupBox>
#include <QMessageBox>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ostrakel {
class Settings;
}

namespace trevanor {

class VizuAtlasSheet;

/// Changes no data itself: every change goes through `apply` and `detach`. The host recreates
/// the section when the plan or the language changes, which also resets its view state.
/// Object names: "vizuRouteSourceNow", "vizuModeManual", "vizuModeAtlas", "vizuModeManualNote",
/// "vizuModeManualQuestion" with "vizuModeManualConfirm", and "vizuRouteSourceSheet".
class VizuRouteSourceSection : public QGroupBox {
    Q_OBJECT
public:
    /// True when the plan was changed.
    using Apply = std::function<bool(const ostrakel::VizuAtlasRoute&)>;

    VizuRouteSourceSection(ostrakel::PlanInput input, std::optional<VizuAtlasMapHost> mapHost,
                           Apply apply, std::function<void()> detach, ostrakel::Settings& defaults,
                           QWidget* parent = nullptr);

    /// The plan as it is now, for a change that keeps the section's widgets (a plan renamed
    /// with its depth): the current-source line and the next atlas choice read it.
    void setInput(ostrakel::PlanInput input);

    /// The name the atlas is choosing for: the plan's trimmed name, else the new plan's name.
    static std::string choosingFor(const ostrakel::PlanInput& input);
    /// The current-source line's text for a plan.
    static std::string nowText(const ostrakel::PlanInput& input);

    bool chooser() const { return sheet_ != nullptr; }
    bool askManual() const { return question_ != nullptr; }
    bool manualNote() const { return manualNote_; }
    QDialog* sheet() const { return sheet_; }
    QMessageBox* question() const { return question_; }

private:
    void manualPressed();
    void atlasPressed();
    void showNote();

    ostrakel::PlanInput input_;
    std::optional<VizuAtlasMapHost> mapHost_;
    Apply apply_;
    std::function<void()> detach_;
    ostrakel::Settings& defaults_;
    bool atlas_ = false;
    bool manualNote_ = false;
    QVBoxLayout* column_;
    QLabel* now_ = nullptr;
    QLabel* note_ = nullptr;
    QPointer<QDialog> sheet_;
    QPointer<QMessageBox> question_;
};

} // namespace trevanor
