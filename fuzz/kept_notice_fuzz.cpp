// Fuzz target: the kept form of a notice as the user's defaults hold it; what it accepts reads
// in every language and is written back to the same form.
#include "trevanor/state/said_coding.hpp"

#include "ostrakel/text/i18n.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

/// The stamp the seed corpus is written with.
constexpr double stamp = 1700000000.5;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto said = trevanor::SaidCoding::decode(text, stamp);
    if (!said) {
        return 0;
    }
    for (const std::string_view language : {"en", "ru", "zh"}) {
        ostrakel::I18n::setLanguage(language);
        (void)said->shown();
    }
    ostrakel::I18n::setLanguage("en");
    const auto again = trevanor::SaidCoding::encode(*said, stamp);
    if (!again || trevanor::SaidCoding::decode(*again, stamp) != said ||
        trevanor::SaidCoding::decode(*again, stamp + 1)) {
        std::abort();
    }
    return 0;
}
