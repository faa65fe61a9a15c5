// One argument of a catalogue text: a text, an integer or a floating value.
#include "ostrakel/text/text_arg.hpp"

#include <fmt/format.h>

#include <cmath>

namespace ostrakel {

std::string TextArg::plain() const {
    switch (kind_) {
    case Kind::text:
        return text_;
    case Kind::integer:
        return fmt::format("{}", integer_);
    case Kind::float64:
    case Kind::float32: {
        if (!std::isfinite(number_)) {
            return fmt::format("{}", number_);
        }
        // Shortest round-trip form, always with a decimal point ("12.0").
        std::string s = kind_ == Kind::float32 ? fmt::format("{}", static_cast<float>(number_))
                                               : fmt::format("{}", number_);
        if (s.find_first_of(".e") == std::string::npos) {
            s += ".0";
        }
        return s;
    }
    }
    return text_;
}

} // namespace ostrakel
