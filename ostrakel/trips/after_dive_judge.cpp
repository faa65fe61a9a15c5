// Whether a logged dive had a decompression obligation, and when its tissues allow flying.
#include "ostrakel/trips/after_dive_snapshot.hpp"

#include "ostrakel/divelog/no_fly.hpp"
#include "ostrakel/divelog/profile_analysis.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/physics/gas.hpp"

namespace ostrakel {

namespace {

constexpr double setpointBar = 1.3;
constexpr double surfaceBar = 1.01325;

} // namespace

AfterDiveSnapshot::Judgement AfterDiveSnapshot::judge(const DiveLogEntry& entry,
                                                      const std::optional<DiveProfile>& profile,
                                                      int gfLow, int gfHigh,
                                                      const PlanSettings& settings) {
    Gas gas = Gas::air;
    for (const auto& text : entry.gases) {
        if (const auto parsed = Gas::parse(text)) {
            gas = *parsed;
            break;
        }
    }
    const Date end{entry.date.secondsSince2001 + entry.durationMin * 60};
    if (profile && profile->isValid() && profile->t.size() >= 2) {
        if (entry.mode == BreathingMode::ccr) {
            for (const auto& c : entry.cylinders) {
                if (c.use == CylinderUse::diluent) {
                    if (const auto diluent = Gas::parse(c.gas)) {
                        gas = *diluent;
                    }
                    break;
                }
            }
        }
        const auto analysis = ProfileAnalysis::run(*profile, entry.mode, gas, setpointBar, gfLow,
                                                   gfHigh, DiveEnvironment(0, WaterType::salt));
        const double minutes =
            NoFly::clearMinutes(analysis.tissuesAtEnd, gfHigh / 100.0, surfaceBar);
        return {analysis.maxCeilingM > 0, Date{end.secondsSince2001 + minutes * 60}};
    }
    return {NoFly::squareProfileDeco(entry.maxDepthM, entry.durationMin, gas, settings),
            std::nullopt};
}

} // namespace ostrakel
