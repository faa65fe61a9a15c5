// Fuzz target: logged cylinders read from outside JSON, their written form, and the gas use
// figures over them and an outside profile whose series may differ in length.
#include "ostrakel/divelog/dive_profile.hpp"
#include "ostrakel/divelog/gas_use.hpp"
#include "ostrakel/divelog/logged_cylinder.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using ostrakel::LoggedCylinder;

// Gives nothing when the value doesn't decode as a cylinder, so one bad entry can be skipped. Only
// DecodingError is caught; another exception would leave the target and end the run.
std::optional<LoggedCylinder> read(const nlohmann::json& value) {
    try {
        return ostrakel::fromJson(value, std::type_identity<LoggedCylinder>{});
    } catch (const ostrakel::DecodingError&) {
        return std::nullopt;
    }
}

/// A list of whole numbers; anything else in it is skipped.
std::vector<std::int64_t> series(const nlohmann::json& doc, const char* key) {
    std::vector<std::int64_t> out;
    const auto it = doc.find(key);
    if (it == doc.end() || !it->is_array()) {
        return out;
    }
    for (const auto& v : *it) {
        // The library counts unsigned values as integers too, but 3.0 is a float and is dropped.
        // Dropping closes the gap: [0, 10, "x", 30] gives three entries, so later samples move up
        // one place.
        if (v.is_number_integer()) {
            out.push_back(v.get<std::int64_t>());
        }
    }
    return out;
}

// The fallback covers a missing key and a value that isn't a number. The range isn't checked, so
// negative and huge figures reach the calculations.
double number(const nlohmann::json& doc, const char* key, double fallback) {
    const auto it = doc.find(key);
    return it != doc.end() && it->is_number() ? it->get<double>() : fallback;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrakel;
    nlohmann::json doc;
    try {
        // At most 64 levels deep and 1,048,576 bytes; input past a limit is refused like malformed
        // text.
        doc =
            parseJson(std::string_view(reinterpret_cast<const char*>(data), size), {64, 1u << 20});
    } catch (const JsonReadError&) {
        return 0;
    }
    if (!doc.is_object()) {
        return 0;
    }
    std::vector<LoggedCylinder> cylinders;
    if (const auto it = doc.find("cylinders"); it != doc.end() && it->is_array()) {
        for (const auto& element : *it) {
            auto cylinder = read(element);
            if (!cylinder) {
                continue;
            }
            // What the reader took, the writer writes and the reader takes back unchanged.
            try {
                // The second read must succeed as well as match. A cylinder that can't be written
                // throws EncodingError instead, and is still kept for the figures below.
                const auto again = read(nlohmann::json(toJson(*cylinder)));
                if (!again || !(*again == *cylinder)) {
                    std::abort();
                }
            } catch (const EncodingError&) {
            }
            (void)cylinder->isValid();
            (void)Gas::parse(cylinder->gas);
            cylinders.push_back(std::move(*cylinder));
        }
    }
    const DiveProfile profile{.t = series(doc, "t"), .d = series(doc, "d")};
    const DiveEnvironment env(number(doc, "altitudeM", 0), WaterType::salt);
    const double duration = number(doc, "durationMin", 40);
    const double maxDepth = number(doc, "maxDepthM", 30);
    // An absent average stays unset, while one that is present but not a number becomes 0, so both
    // cases reach the summary.
    const auto avg = doc.contains("avgDepthM") ? std::optional<double>(number(doc, "avgDepthM", 0))
                                               : std::nullopt;
    for (const auto mode : {BreathingMode::oc, BreathingMode::ccr}) {
        (void)GasUse::summary(cylinders, mode, duration, avg, maxDepth, env);
    }
    // A split may give no result; when it does, its deco part can't hold more entries than there
    // are cylinders.
    if (const auto split = GasUse::split(cylinders, profile, number(doc, "switchPpO2", 1.6), env)) {
        if (split->deco.size() > cylinders.size()) {
            std::abort();
        }
    }
    return 0;
}
