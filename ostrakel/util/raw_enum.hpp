// Enumerations stored as fixed raw texts: the text of a case, the case of a text, all cases.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace ostrakel {

/// Specialised beside each text-backed enumeration:
///   static constexpr std::array<std::pair<E, std::string_view>, N> cases;  // declaration order
///   static constexpr bool enumerable;  // whether the type offers its list of all cases
/// The table lists the cases in declaration order, which the lookups below rely on.
template <class E> struct RawEnum;

namespace detail {

template <class E> constexpr bool rawTableInOrder() {
    const auto& cases = RawEnum<E>::cases;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (static_cast<std::size_t>(cases[i].first) != i) {
            return false;
        }
    }
    return true;
}

} // namespace detail

/// The raw text of a case.
template <class E> constexpr std::string_view rawValue(E value) {
    static_assert(detail::rawTableInOrder<E>(), "raw text table out of declaration order");
    const auto index = static_cast<std::size_t>(value);
    const auto& cases = RawEnum<E>::cases;
    return index < cases.size() ? cases[index].second : std::string_view{};
}

/// The case whose raw text equals `text` exactly (case-sensitive); nothing for any other text.
template <class E> constexpr std::optional<E> fromRawValue(std::string_view text) {
    for (const auto& [value, raw] : RawEnum<E>::cases) {
        if (raw == text) {
            return value;
        }
    }
    return std::nullopt;
}

/// Every case in declaration order, for the types that offer the list.
template <class E>
requires(RawEnum<E>::enumerable) constexpr auto allCases() {
    std::array<E, RawEnum<E>::cases.size()> result{};
    for (std::size_t i = 0; i < result.size(); ++i) {
        result[i] = RawEnum<E>::cases[i].first;
    }
    return result;
}

} // namespace ostrakel
