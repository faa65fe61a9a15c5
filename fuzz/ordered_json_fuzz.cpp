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
        for (const auto& [key, member] : *members) {
            // The first member of a name is what a lookup finds.
            if (&value[key] != &member && value[key].kind() == OrderedJSON::Kind::null &&
                member.kind() != OrderedJSON::Kind::null) {
                std::abort();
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
