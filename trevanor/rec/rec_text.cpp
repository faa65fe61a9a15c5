// What the recreational screens share: their colours, catalogue ids and whole-number texts.
#include "trevanor/rec/rec_text.hpp"

#include "ostrakel/util/numeric.hpp"

#include <fmt/format.h>

namespace trevanor::RecText {

std::string whole(double value) {
    const auto rounded = ostrakel::roundedInt64(value);
    return rounded ? fmt::format("{}", *rounded) : std::string("—");
}

} // namespace trevanor::RecText
