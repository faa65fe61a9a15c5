// A breathing-gas mixture as two fractions; nitrogen is the rest.
#include "ostrakel/gas/gas.hpp"

#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

nlohmann::ordered_json toJson(const Gas& gas) {
    detail::RecordWriter w("Gas");
    w.number("fO2", gas.fO2);
    w.number("fHe", gas.fHe);
    return std::move(w).take();
}

Gas fromJson(const nlohmann::json& json, std::type_identity<Gas>) {
    const detail::RecordReader r(json, "Gas");
    return Gas{.fO2 = r.requiredNumber("fO2"), .fHe = r.requiredNumber("fHe")};
}

} // namespace ostrakel
