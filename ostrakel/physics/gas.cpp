// Breathing-gas mixtures by oxygen and helium fraction, and their short names.
#include "ostrakel/physics/gas.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_members_internal.hpp"
#include "ostrakel/util/numeric.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace ostrakel {

namespace {

// Judges, names, stores and hashes mixtures held as oxygen and helium fractions, with nitrogen
// derived as the rest. Validity is checked when a name is wanted, not when a gas is read from
// JSON, so a mix that makes no sense can still be loaded.
constexpr std::string_view gasRecord = "Gas";

// 24 characters hold any 64-bit integer, which needs at most 20 with its sign, so `to_chars`
// cannot run out of room.
void appendInt(std::string& out, std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

} // namespace

bool Gas::isValid() const {
    return std::isfinite(fO2) && fO2 > 0 && fO2 <= 1 && std::isfinite(fHe) && fHe >= 0 &&
           fHe <= 1 && fO2 + fHe <= 1 + gasFractionTolerance;
}

double Gas::fN2() const {
    const double rest = 1.0 - fO2 - fHe;
    return rest > 0 ? rest : 0.0;
}

// Weights each gas's own density by its fraction. Air gives 1.428 × 0.21 + 1.251 × 0.79, about
// 1.288 g/L.
double Gas::densityAt1Bar() const {
    return 1.428 * fO2 + 1.251 * fN2() + 0.1786 * fHe;
}

std::string Gas::name() const {
    if (!isValid()) {
        return I18n::text(invalidGasNameText);
    }
    // Well formed: both percentages lie in 0..100, so the conversions cannot fail.
    const std::int64_t o = roundedInt64(fO2 * 100.0).value_or(0);
    const std::int64_t h = roundedInt64(fHe * 100.0).value_or(0);
    // Compares the rounded percentages, so 20.9 % oxygen is still "Air", and 32 % with 0.4 %
    // helium becomes "EAN32".
    if (h == 0 && o == 21) {
        return "Air";
    }
    if (h == 0 && o == 100) {
        return "O2";
    }
    // Helium and oxygen adding up to 100 leave no nitrogen: 21 and 79 give "Hx21/79", 18 and 45
    // give "Tx18/45".
    std::string out = h == 0 ? "EAN" : o + h == 100 ? "Hx" : "Tx";
    appendInt(out, o);
    if (h != 0) {
        out += '/';
        appendInt(out, h);
    }
    return out;
}

nlohmann::json toJson(const Gas& gas) {
    nlohmann::json json = nlohmann::json::object();
    detail::putNumber(json, "fO2", gas.fO2, gasRecord);
    detail::putNumber(json, "fHe", gas.fHe, gasRecord);
    return json;
}

Gas gasFromJson(const nlohmann::json& json) {
    try {
        detail::requireObject(json, gasRecord);
        const double fO2 = detail::requireNumber(json, gasRecord, "fO2");
        const double fHe = detail::requireNumber(json, gasRecord, "fHe");
        return Gas(fO2, fHe);
    } catch (const nlohmann::json::exception& e) {
        throw DecodingError(std::string(gasRecord) + ": " + e.what());
    }
}

Gas fromJson(const nlohmann::json& json, std::type_identity<Gas>) {
    return gasFromJson(json);
}

} // namespace ostrakel

std::size_t std::hash<ostrakel::Gas>::operator()(const ostrakel::Gas& gas) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, ostrakel::hashDouble(gas.fO2));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(gas.fHe));
    return seed;
}
