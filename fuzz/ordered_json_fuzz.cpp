// Fuzz target: the ordered JSON reader of resources and stored settings values.
#include "ostrakel/util/ordered_json.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using ostrakel::OrderedJSON;

/// Walks the value, checking what every reader of it relies on.
void walk(const OrderedJSON& value, std::size_t depth) {
    if (depth > OrderedJSON::maxDepth) {
        std::abort();
    }
    if (const auto* members = value.asObject()) {
        for (std::size_t i = 0; i < members->size(); ++i) {
            const auto& [key, member] = (*members)[i];
            // A lookup finds the first member of that name.
            if (i < 64) {
                std::size_t first = 0;
                while ((*members)[first].first != key) {
                    ++first;
                }
                if (&value[key] != &(*members)[first].second) {
                    std::abort();
                }
            }
            walk(member, depth + 1);
        }
    } else if (const auto* elements = value.asArray()) {
        (void)value.strings();
        for (const auto& element : *elements) {
            walk(element, depth + 1);
        }
    } else if (const auto* number = value.asNumber()) {
        if (number->text.empty()) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto value = OrderedJSON::parse(bytes)) {
        walk(*value, 0);
    }
    return 0;
}
