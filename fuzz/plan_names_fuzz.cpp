// Fuzz target: a saved plan's name as the plan list reads it back (the plan-name form, a
// sample's name, the same-dive test and the retitling), in either language and unit system.
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_sample_name.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t flags = data[0];
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto cut = text.find('\n');
    const std::string_view first = text.substr(0, cut);
    const std::string_view second =
        cut == std::string_view::npos ? std::string_view{} : text.substr(cut + 1);
    ostrakel::I18n::setLanguage((flags & 1) != 0 ? "ru" : "en");
    ostrakel::Units::set((flags & 2) != 0 ? ostrakel::UnitSystem::imperial
                                          : ostrakel::UnitSystem::metric);
    auto plan =
        (flags & 4) != 0 ? ostrakel::PlanInput::sampleCCR() : ostrakel::PlanInput::sampleTech();
    plan.name = std::string(first);
    (void)ostrakel::PlanCodes::shownName(plan);
    (void)ostrakel::PlanCodes::retitled(first, plan);
    (void)ostrakel::PlanCodes::sameDive(first, second);
    (void)ostrakel::PlanInput::sampleNameNow(first);
    (void)ostrakel::sampleNameStatedDepthM(first);
    if (!plan.levels.empty()) {
        (void)ostrakel::PlanInput::sampleNameNow(first, plan.levels.front().depthM);
    }
    return 0;
}
