// The cylinder text table, material and gas wording, and dry-suit undersuit kinds.
#include "ostrakel/gas/cylinder_text.hpp"

#include "ostrakel/physics/gas_text_internal.hpp"

#include <algorithm>

namespace ostrakel {

namespace Cylinders {

const VizuKeyedTable& table() {
    static const VizuKeyedTable t = VizuKeyedTable::load("cylinders-text");
    return t;
}

const std::vector<std::string>& textKeys() {
    return table().keys;
}

std::string gasShown(std::string_view gasName) {
    return gasName == "Air" ? text("AIR") : std::string(gasName);
}

std::string materialText(CylinderMaterial material) {
    switch (material) {
    case CylinderMaterial::steel:
        return text("STEEL");
    case CylinderMaterial::aluminium:
        return text("ALU");
    }
    return text("STEEL");
}

} // namespace Cylinders

namespace Undersuit {

std::string_view key(std::string_view kind) {
    if (kind == "thin") {
        return "UNDER_THIN";
    }
    if (kind == "medium") {
        return "UNDER_MEDIUM";
    }
    if (kind == "warm") {
        return "UNDER_WARM";
    }
    if (kind == "veryWarm") {
        return "UNDER_VERY_WARM";
    }
    return "UNDER_CUSTOM";
}

std::optional<std::string> label(const std::optional<std::string>& kind,
                                 const std::optional<std::string>& name) {
    if (!kind || std::find(kinds.begin(), kinds.end(), *kind) == kinds.end()) {
        return std::nullopt;
    }
    if (*kind != "custom") {
        return Cylinders::text(key(*kind));
    }
    if (!name) {
        return std::nullopt;
    }
    const auto trimmed = detail::trimWhitespace(*name);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    return std::string(trimmed);
}

} // namespace Undersuit

} // namespace ostrakel
