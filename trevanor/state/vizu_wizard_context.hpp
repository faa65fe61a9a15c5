// The one value the cave wizard's pages get: what they show and the actions back into the state.
#pragma once

#include "trevanor/state/said.hpp"
#include "trevanor/state/vizu_backdrop_store.hpp"

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/profile/plan_defaults.hpp"
#include "ostrakel/sync/record_snapshot.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QObject;

namespace ostrakel {
class Settings;
struct VizuAtlasRoute;
} // namespace ostrakel

namespace trevanor {

/// A snapshot taken when the wizard is drawn; its actions act on the live state and do
/// nothing (or give false) once the state is gone.
struct VizuWizardContext {
    using Transform = std::function<ostrakel::PlanInput(const ostrakel::PlanInput&)>;
    using CheckDone = std::function<void(std::optional<ostrakel::Vizu::VizuResult>)>;

    ostrakel::PlanInput input;
    std::optional<ostrakel::Vizu::VizuResult> result{};
    bool busy = false;
    bool checking = false;
    std::optional<std::string> error{};
    std::optional<ostrakel::VizuProfile> profile{};
    bool canUndo = false;
    bool canRedo = false;
    /// Applies the transformation to the current plan and records the step for undo.
    std::function<void(const Transform&)> edit{};
    std::function<void()> undo{};
    std::function<void()> redo{};
    std::function<void()> save{};
    std::string shareText{};
    /// Puts a notice on the window's bar.
    std::function<void(const Said&)> say{};
    std::shared_ptr<VizuBackdropStore> backdrops{};
    std::optional<std::string> siteName{};
    std::optional<ostrakel::VizuProfile> entryProfile{};
    std::function<void(const ostrakel::VizuProfile&)> useProfile{};
    std::function<void(const ostrakel::VizuAtlasRoute&)> atlasEdit{};
    std::function<void()> atlasDetach{};
    std::function<void()> atlasRestore{};
    /// The checked calculation of a plan; `done` runs on the main thread while the receiver
    /// lives, with none when it failed, timed out or the state is gone.
    std::function<void(const ostrakel::PlanInput&, QObject* receiver, CheckDone done)> fullCheck{};
    /// False when the profile is refused (its validation text becomes the message).
    std::function<bool(const ostrakel::VizuProfile&)> saveProfile{};
    std::vector<ostrakel::RecordSnapshot::LogEntry> diveLog{};
    /// Logs the plan with the weights the diver entered, in kilograms.
    std::function<void(double)> logWithWeights{};
    ostrakel::PlanDefaults planDefaults{};
    /// Logs the cave plan as dived.
    std::function<void()> logFromPlan{};
    /// The user defaults, which outlive the state; none when the host has none (switches then
    /// read as absent).
    ostrakel::Settings* defaults = nullptr;
};

/// The notice that a survey route is not planned into a cave plan that follows an atlas route.
Said atlasBusyNotice();

} // namespace trevanor
