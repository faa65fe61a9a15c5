// The route to a target on the plan's surveyed cave: choose stations on the drawing, build the
// route into the plan.
#pragma once

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/caveplan/vizu_nav.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QGroupBox>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class ChoiceChips;
class Store;
class VizuProfileCanvas;
class VizuRouteNativeView;

/// The choices live only here; only a build changes the plan, through `apply`.
class VizuGoPanel : public QWidget {
    Q_OBJECT
public:
    using Apply = std::function<void(const ostrakel::PlanInput&)>;

    /// `reviewSwitch`: the reviewed-route switch, under which legs not yet reviewed block
    /// the build.
    VizuGoPanel(ostrakel::VizuProfile profile, std::optional<ostrakel::VizuNav> nav,
                ostrakel::PlanInput input, Apply apply, bool reviewSwitch,
                QWidget* parent = nullptr);
    /// New inputs from the owner: another profile restores the choices again; another plan
    /// drops the message of a build that no longer describes it.
    void setInputs(ostrakel::VizuProfile profile, std::optional<ostrakel::VizuNav> nav,
                   ostrakel::PlanInput input);

    const std::optional<std::string>& target() const { return target_; }
    const std::vector<std::string>& via() const { return via_; }
    const std::optional<std::string>& entrance() const { return entrance_; }
    const std::optional<std::string>& built() const { return built_; }
    /// Whether the route of a dry survey takes each station's drop below the entrance as its
    /// depth; forgotten with the profile.
    bool dropAssumed() const { return dropAssumed_; }
    /// Takes the drop below the entrance for the unknown depths and builds again when a target
    /// is chosen; nothing for a survey that is not dry.
    void assumeDrop();
    /// The route planner over the drawn network, once the reviewed editor is shown.
    VizuRouteNativeView* routePlanner() const { return route_; }
    void tap(const std::string& stationId);
    bool unreviewed() const;

private:
    void load();
    void build();
    void reset();
    void refresh();
    void showRoutePlanner(bool hasPlan);
    /// The profile routes are built on: the survey itself, or with the drop assumed.
    const ostrakel::VizuProfile& routed() const;

    ostrakel::VizuProfile profile_;
    /// `profile_` as handed to the drawing, shared until the profile changes.
    std::shared_ptr<const ostrakel::VizuProfile> drawnProfile_;
    std::optional<ostrakel::VizuProfile> dropped_;
    bool dropAssumed_ = false;
    std::optional<ostrakel::VizuNav> nav_;
    ostrakel::PlanInput input_;
    Apply apply_;
    bool reviewSwitch_;
    std::optional<std::string> target_;
    std::vector<std::string> via_;
    std::optional<std::string> entrance_;
    std::optional<std::string> tapped_;
    std::optional<std::string> built_;
    std::optional<ostrakel::PlanInput> builtFor_;
    bool planView_ = false;
    std::optional<std::string> loadedFor_;
    QLabel* title_;
    QWidget* routeBox_ = nullptr;
    VizuRouteNativeView* route_ = nullptr;
    bool routeOpen_ = false;
    ChoiceChips* viewChips_;
    VizuProfileCanvas* canvas_;
    QLabel* hint_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

/// Hidden unless the current plan has a cave plan and a profile for its route.
class VizuGoSection : public QGroupBox {
    Q_OBJECT
public:
    explicit VizuGoSection(Store& store, QWidget* parent = nullptr);
    VizuGoPanel* panel() const { return panel_; }

private:
    void refresh();

    Store& store_;
    QVBoxLayout* column_;
    VizuGoPanel* panel_ = nullptr;
};

} // namespace trevanor
