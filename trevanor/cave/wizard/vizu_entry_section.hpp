// The cave step's section that opens a plan from the site's entry profile.
#pragma once

#include "trevanor/state/vizu_wizard_context.hpp"

#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

/// Hidden unless the plan has a cave and a site. Changes the plan only through the context's
/// actions; keeps only the target tapped last that has not opened yet, and the typed depths.
class VizuEntrySection : public QWidget {
    Q_OBJECT
public:
    VizuEntrySection(VizuWizardContext ctx, std::function<void()> openPath,
                     QWidget* parent = nullptr);

    void setContext(VizuWizardContext ctx);

    const std::optional<std::string>& pending() const { return pending_; }

private:
    void refresh();
    void showChips(const ostrakel::VizuProfile& profile, const std::vector<std::string>& targets,
                   const std::optional<std::string>& highlighted);
    void showDepthRows(const ostrakel::VizuProfile& profile,
                       const std::vector<ostrakel::VizuStation>& missing);
    void tapTarget(const std::string& target);
    /// Lays the route to `target` into the plan; a target that cannot open stays pending.
    void open(const ostrakel::VizuProfile& profile, const std::string& target);
    bool applyDepth(const std::string& stationId, double depthM);
    void drawByHand();
    std::optional<std::string> depthTarget(const ostrakel::VizuProfile& profile) const;

    VizuWizardContext ctx_;
    std::function<void()> openPath_;
    std::optional<std::string> pending_{};
    /// The target the section names, the one "Open" lays the route to.
    std::string shownTarget_{};

    QGroupBox* box_;
    QLabel* noProfile_;
    QPushButton* draw_;
    QLabel* intro_;
    QLabel* target_;
    QWidget* chips_ = nullptr;
    QVBoxLayout* chipsHost_;
    std::vector<std::string> chipsShown_{};
    std::optional<std::string> chipsHighlight_{};
    QLabel* missing_;
    QVBoxLayout* depthRows_;
    /// Kept per station while its depth is missing, so typed text survives redraws.
    std::map<std::string, QWidget*> depthFields_{};
    QPushButton* openPathButton_;
};

} // namespace trevanor
