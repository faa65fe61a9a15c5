// Walks the records of a FIT file and hands chosen messages to a caller as field dictionaries.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>

namespace ostrakel::FitMessages {

/// Seconds from 1970-01-01 00:00 UTC to the FIT time origin 1989-12-31 00:00 UTC.
inline constexpr std::int64_t epochS = 631065600;

/// Field number to value; at most the first four bytes of a field, in the definition's order.
using Fields = std::map<int, std::int64_t>;

/// Timestamp in FIT seconds; absent when the message has no valid one of its own (data
/// messages) or when neither it nor the running timestamp is known.
using Visitor =
    std::function<void(int global, const Fields& fields, std::optional<std::int64_t> timestamp)>;

/// Calls `visitor` in file order for every data message whose global number is in `wanted`.
/// A bad header gives no call; a truncated or inconsistent record ends the walk after the
/// messages already delivered. Checksums are not verified and developer data is skipped.
void visit(std::span<const std::uint8_t> data, const std::set<int>& wanted, const Visitor& visitor);

} // namespace ostrakel::FitMessages
