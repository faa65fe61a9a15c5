// Bounded parsing of outside JSON text into nlohmann values.
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

namespace ostrakel {

namespace {

struct DepthExceeded {};

} // namespace

nlohmann::json parseJson(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) {
        throw JsonReadError(fmt::format("JSON text of {} bytes exceeds the limit of {} bytes",
                                        text.size(), limits.maxBytes));
    }
    const auto maxDepth = static_cast<int>(limits.maxDepth);
    try {
        // The callback sees each container as it opens, so an over-deep document is refused
        // before its inner levels are built.
        return nlohmann::json::parse(
            text.begin(), text.end(),
            [maxDepth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
                if ((event == nlohmann::json::parse_event_t::object_start ||
                     event == nlohmann::json::parse_event_t::array_start) &&
                    depth >= maxDepth) {
                    throw DepthExceeded{};
                }
                return true;
            });
    } catch (const DepthExceeded&) {
        throw JsonReadError(fmt::format("JSON nesting exceeds {} levels", limits.maxDepth));
    } catch (const nlohmann::json::exception& e) {
        throw JsonReadError(e.what());
    }
}

} // namespace ostrakel
