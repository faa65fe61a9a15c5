// Laying a plan's current values onto a kept plan record of the other record style.
#pragma once

#include "ostrakel/util/any_json.hpp"

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::PlanRecordMerge {

/// `value` laid onto `stored` (nullptr: the stored side has no value at all, unlike a stored
/// JSON null). Objects merge key by key, keeping keys only `stored` has; a key of `replacing`
/// (top level only) takes the new value whole. Arrays follow the new array, each element
/// merged onto the stored element it pairs with by `pairByIdentifier`; unmatched stored
/// elements go. Texts that differ only in letter case keep the stored text
/// when the new one is a UUID text. Anything else gives `value`. Never throws; below
/// `kMaxJsonNesting` levels the new value is taken as it is, so no input can exhaust the stack.
AnyJSON merge(const AnyJSON& value, const AnyJSON* stored,
              std::span<const std::string_view> replacing = {});

/// `value` with null added for each of `keys` it lacks, when it is an object; else unchanged.
AnyJSON withNulls(AnyJSON value, std::span<const std::string_view> keys);

/// `merged` without the keys that `known` (what this system makes of the stored value) has
/// and `current` (the plan's own value) lacks, at every depth that all three share; keys this
/// system does not know stay. Array elements pair up by `pairByIdentifier`. Never
/// throws; nesting deeper than `kMaxJsonNesting` is left as merged.
AnyJSON dropDetached(const AnyJSON& merged, const AnyJSON& known, const AnyJSON& current);

/// The stored element each of `keys` (the `matchKey` of new elements, in order) pairs with, or
/// nullptr. The n-th use of an identifier pairs with the n-th stored element that has it, so
/// elements that share an identifier never take each other's stored values: a second level
/// with the first one's id must not gain the first one's kept keys.
std::vector<const AnyJSON*> pairByIdentifier(std::span<const std::optional<std::string>> keys,
                                             const AnyJSON::Array& stored);

/// The element identifier merging matches on: the "id" text of a non-empty object, lower-cased;
/// nothing for any other value.
std::optional<std::string> matchKey(const AnyJSON& element);

/// A text in lower case (Unicode rules, root locale; ASCII without ICU).
std::string lowerCased(std::string_view text);

/// Five groups of 8, 4, 4, 4 and 12 hexadecimal digits joined by hyphens, either letter case.
bool isUuidText(std::string_view text) noexcept;

} // namespace ostrakel::PlanRecordMerge
