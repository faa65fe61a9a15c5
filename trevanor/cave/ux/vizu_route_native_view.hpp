// Plans a cave dive route over a surveyed network: taps for the entrance and the target,
// primaries, stages per diver and assumed depths; calculated off the main thread.
#pragma once

#include "trevanor/cave/ux/vizu_route_native_canvas.hpp"

#include "ostrakel/cave/network/vizu_route_plan.hpp"
#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/caveplan/vizu_depth_assumption.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/units.hpp"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class ChoiceChips;
class OffMainRun;
class VizuCountStepper;

/// Holds no plan of its own: the planned input goes to `apply` only when the diver opens it.
class VizuRouteNativeView : public QWidget {
    Q_OBJECT
public:
    /// The planned input and its one-line summary.
    using Apply = std::function<void(const ostrakel::PlanInput&, const std::string&)>;

    /// Everything one calculation depends on, language and unit system included.
    struct Request {
        ostrakel::PlanInput original;
        ostrakel::VizuProfile network;
        std::optional<VizuRouteXY> entrance;
        std::optional<VizuRouteXY> target;
        ostrakel::VizuRoutePlans::Options options;
        std::string language;
        bool imperial = false;
        bool operator==(const Request&) const = default;
    };
    /// A result or a refusal before planning, never both.
    struct Snapshot {
        Request request;
        std::optional<ostrakel::VizuRoutePlans::Result> result{};
        std::optional<std::string> error{};
    };

    VizuRouteNativeView(ostrakel::VizuProfile profile, ostrakel::PlanInput input, Apply apply,
                        QWidget* parent = nullptr);
    ~VizuRouteNativeView() override;

    /// Another profile forgets the taps and typed depths; another plan takes its depth choice.
    void setInputs(ostrakel::VizuProfile profile, ostrakel::PlanInput input);

    /// Places both points and plans; runs on any thread.
    static Snapshot build(const Request& request);
    /// A depth typed in `system`'s units (the diver's by default), in metres: "," or "." as
    /// decimal mark, 0 to 300 m, else nothing.
    static std::optional<double> depthOf(const std::string& typed,
                                         std::optional<ostrakel::UnitSystem> system = {});
    /// A stored depth as the depth fields show it in the diver's units.
    static std::string shownDepth(double depthM);

    Request request() const;
    /// The kept snapshot while it belongs to the current request.
    const Snapshot* current() const;
    void tap(VizuRouteXY point);
    const ostrakel::VizuRoutePlans::Options& options() const { return options_; }
    const std::optional<VizuRouteXY>& entrance() const { return entrance_; }
    const std::optional<VizuRouteXY>& target() const { return target_; }
    bool choosingEntrance() const { return choosingEntrance_; }
    /// Whether a calculation is waiting or running.
    bool busy() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void changed();
    void syncDepth();
    void schedule();
    void showTexts();
    void rebuildDepths();
    /// Texts typed in units the diver has since left are shown anew in the current ones.
    void followUnits();
    void rebuildStatus();
    void reset();

    ostrakel::VizuProfile profile_;
    ostrakel::PlanInput input_;
    Apply apply_;
    std::optional<VizuRouteXY> entrance_;
    std::optional<VizuRouteXY> target_;
    bool choosingEntrance_ = true;
    ostrakel::VizuRoutePlans::Options options_;
    /// A depth as typed, and the units it was typed in: read in those, whatever the diver
    /// switches to meanwhile.
    struct Typed {
        std::string text;
        ostrakel::UnitSystem system = ostrakel::UnitSystem::metric;
    };
    ostrakel::VizuDepthMode depthMode_ = ostrakel::VizuDepthMode::points;
    Typed depthText_;
    std::map<std::string, Typed> stationDepths_;
    /// The units the depth fields were last drawn in.
    ostrakel::UnitSystem shownSystem_ = ostrakel::Units::system();
    std::optional<Snapshot> snapshot_;
    std::optional<std::int64_t> selectedStep_;
    std::optional<Request> scheduled_;
    bool stationsOpen_ = false;

    QLabel* hint_;
    ChoiceChips* which_;
    VizuRouteNativeCanvas* canvas_;
    QVBoxLayout* stationsHolder_;
    QWidget* stations_ = nullptr;
    QLabel* primariesLabel_;
    QComboBox* primaries_;
    VizuCountStepper* cap_;
    QWidget* depthGroup_;
    QLabel* depthLabel_;
    QComboBox* depthChoice_;
    QVBoxLayout* depthFields_;
    QWidget* status_;
    QVBoxLayout* statusColumn_;
    QWidget* statusBody_ = nullptr;
    QPushButton* reset_;
    OffMainRun* run_;
};

} // namespace trevanor
