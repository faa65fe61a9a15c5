// The edits of the manual setpoint and stop padding editors, as the writes they make.
#include "ostrakel/model/plan_settings_edits.hpp"

#include "ostrakel/model/environment.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

namespace ostrakel::PlanSettingsEdits {

namespace {

constexpr TextId setpointChange{1321};

} // namespace

std::vector<PlanSettings> manualSetpointsOn(const PlanSettings& settings) {
    PlanSettings deco = settings;
    deco.decoSetpoint = 1.3;
    PlanSettings rows = deco;
    rows.manualSetpoints = std::vector<ManualSetpoint>{{.setpoint = 1.5, .depthM = 21}};
    return {deco, rows};
}

PlanSettings manualSetpointsOff(const PlanSettings& settings) {
    PlanSettings out = settings;
    out.manualSetpoints.reset();
    return out;
}

std::vector<PlanSettings> removeManualSetpoint(const PlanSettings& settings, std::size_t index) {
    if (!settings.manualSetpoints || index >= settings.manualSetpoints->size()) {
        return {};
    }
    PlanSettings removed = settings;
    removed.manualSetpoints->erase(removed.manualSetpoints->begin() +
                                   static_cast<std::ptrdiff_t>(index));
    std::vector<PlanSettings> writes{removed};
    if (removed.manualSetpoints->empty()) {
        writes.push_back(manualSetpointsOff(removed));
    }
    return writes;
}

bool canAddManualSetpoint(const PlanSettings& settings) {
    const std::size_t rows = settings.manualSetpoints ? settings.manualSetpoints->size() : 0;
    return rows >= 1 && rows < maxManualSetpoints;
}

std::optional<PlanSettings> addManualSetpoint(const PlanSettings& settings) {
    if (!canAddManualSetpoint(settings)) {
        return std::nullopt;
    }
    PlanSettings out = settings;
    out.manualSetpoints->push_back({.setpoint = 1.6, .depthM = 6});
    return out;
}

std::string depthText(double depthM) {
    return Units::number(depthM, UnitQuantity::depth) + " " + Units::label(UnitQuantity::depth);
}

std::string manualSetpointWarning(const ManualSetpoint& row, double decoSetpoint) {
    return "\u26A0 " + depthText(row.depthM) + ": " +
           I18n::text(setpointChange, WaterDensity::decimalText(decoSetpoint, 1),
                      WaterDensity::decimalText(row.setpoint, 1));
}

double paddingButtonDepthM(UnitSystem system) {
    return system == UnitSystem::imperial ? 6.096 : 6.0;
}

PlanSettings addPaddingMinute(const PlanSettings& settings, UnitSystem system) {
    const double depth = paddingButtonDepthM(system);
    return settings.withPadding(depth, settings.paddingAt(depth) + 1);
}

} // namespace ostrakel::PlanSettingsEdits
