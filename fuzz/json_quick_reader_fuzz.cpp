// Fuzz target: the store's quick JSON reader against the bounded library reader. Both must
// accept and refuse alike, with the same error text, and build the same tree: the same kinds
// and values at every depth and the same dumped bytes.
//
// Input: the text, read with the store's limits and again with small depth and value limits
// taken from its first byte.
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/store/json_quick_reader_internal.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace json_quick_reader_fuzz {

using Json = nlohmann::json;

/// The library's own comparison takes 1, 1u and 1.0 for one value, and -0.0 for 0.0.
bool sameTree(const Json& a, const Json& b) {
    if (a.type() != b.type()) {
        return false;
    }
    switch (a.type()) {
    case Json::value_t::object: {
        const auto& x = a.get_ref<const Json::object_t&>();
        const auto& y = b.get_ref<const Json::object_t&>();
        if (x.size() != y.size()) {
            return false;
        }
        for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
            if (i->first != j->first || !sameTree(i->second, j->second)) {
                return false;
            }
        }
        return true;
    }
    case Json::value_t::array: {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!sameTree(a[i], b[i])) {
                return false;
            }
        }
        return true;
    }
    case Json::value_t::number_float: {
        const double x = a.get<double>();
        const double y = b.get<double>();
        return (x == y && std::signbit(x) == std::signbit(y)) || (std::isnan(x) && std::isnan(y));
    }
    case Json::value_t::null:
    case Json::value_t::boolean:
    case Json::value_t::string:
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::binary:
    case Json::value_t::discarded:
        return a == b;
    }
    return false;
}

struct Reading {
    std::optional<Json> value;
    std::string error;
};

template <class Parse> Reading reading(Parse&& parse) {
    try {
        return {parse(), {}};
    } catch (const ostrakel::JsonReadError& e) {
        return {std::nullopt, e.what()};
    }
}

std::string dumped(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void compare(std::string_view text, const ostrakel::JsonLimits& limits) {
    const Reading library = reading([&] { return ostrakel::parseJson(text, limits); });
    const Reading stored = reading([&] { return ostrakel::detail::parseStoredJson(text, limits); });
    if (library.value.has_value() != stored.value.has_value() || library.error != stored.error) {
        std::abort();
    }
    if (library.value && (!sameTree(*library.value, *stored.value) ||
                          dumped(*library.value) != dumped(*stored.value))) {
        std::abort();
    }
}

} // namespace json_quick_reader_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    json_quick_reader_fuzz::compare(
        text, {ostrakel::JSONFileStore::maxFileDepth - 1, ostrakel::JSONFileStore::maxFileBytes});
    if (size > 0) {
        const ostrakel::JsonLimits small{.maxDepth = data[0] % 8u,
                                         .maxBytes = ostrakel::JSONFileStore::maxFileBytes,
                                         .maxValues = 1u + data[0] / 8u};
        json_quick_reader_fuzz::compare(text, small);
    }
    return 0;
}
