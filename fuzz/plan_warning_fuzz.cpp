// Fuzz target: a plan's warning code as the guided result reads it back into words, in either
// language and unit system (the codes are kept with a saved plan).
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t flags = data[0];
    const std::string_view code(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool ru = (flags & 1) != 0;
    ostrakel::I18n::setLanguage(ru ? "ru" : "en");
    ostrakel::Units::set((flags & 2) != 0 ? ostrakel::UnitSystem::imperial
                                          : ostrakel::UnitSystem::metric);
    const ostrakel::PlanCodes::Names names{{"c1", "Air 12 L"}, {"c2", "EAN50 11.1 L"}};
    (void)ostrakel::PlanCodes::warning(code, names, ru);
    return 0;
}
