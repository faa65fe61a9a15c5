// Dive computer errors and their texts, and the start of a downloaded dive.
#include "ostrakel/divelog/dive_computer.hpp"

#include "ostrakel/text/i18n.hpp"

namespace ostrakel {

// The base error text carries only the kind's raw name; the detail stays apart and is reached
// through detail().
DiveComputerError::DiveComputerError(Kind kind, std::optional<std::string> detail)
    : Error(std::string("dive computer: ") + std::string(rawValue(kind))), kind_(kind),
      detail_(std::move(detail)) {}

TextId DiveComputerError::textId() const {
    switch (kind_) {
    case Kind::timeout:
        return TextId{1171};
    case Kind::protocolError:
        return TextId{1172};
    case Kind::unsupported:
        return TextId{1167};
    case Kind::format:
        return TextId{1173};
    case Kind::cancelled:
        return TextId{1175};
    case Kind::io:
        return TextId{1170};
    case Kind::unavailable:
        return TextId{1163};
    }
    // The switch lists each kind without a default, so a compiler can warn when a new one is not
    // handled. A value outside the enumeration ends here with the protocol error's text.
    return TextId{1172};
}

std::string DiveComputerError::errorDescription() const {
    return I18n::text(textId());
}

std::optional<std::int64_t> DcDive::startMs() const {
    return recorded.start.roundedMillisecondsSince1970();
}

} // namespace ostrakel
