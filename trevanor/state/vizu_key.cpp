// What a cave calculation depends on, as the key of the state's cache of cave results.
#include "trevanor/state/vizu_key.hpp"

#include <functional>

std::size_t std::hash<trevanor::VizuKey>::operator()(const trevanor::VizuKey& key) const noexcept {
    std::size_t h = std::hash<ostrakel::PlanInput>{}(key.input);
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    if (key.team) {
        mix(key.team->size());
        for (const auto& member : *key.team) {
            mix(std::hash<ostrakel::TeamMember>{}(member));
        }
    } else {
        mix(0x7eu);
    }
    mix(std::hash<std::string>{}(key.language));
    mix(key.imperial ? 1u : 2u);
    return h;
}
