// The shared JSON writer of account server bodies and record hashes, and records as AnyJSON.
#pragma once

#include "ostrakel/util/any_json.hpp"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace ostrakel::SyncCoding {

/// The shared writer: compact, the members of every object ordered by `JsonKeyLess`, whole
/// numbers below 9e15 in magnitude as integers, other numbers as their shortest round-trip text
/// ("0.1", "1e-07", "1e+16"), strings escaped as `quoted` does. Equal values give identical
/// bytes. Throws `EncodingError` for a non-finite number, invalid UTF-8 or nesting deeper than
/// `kMaxJsonNesting`. Dates take the sync form only if the record wrote them with
/// `DateCoding::sync`.
std::string encode(const AnyJSON& value);

/// The same for a record already converted to nlohmann JSON (request bodies); its integers are
/// written as integers whatever their size. Binary values are refused with `EncodingError`.
std::string encode(const nlohmann::json& value);

/// Reads a body received from the account server, with the bounds of `parseJson`; throws
/// `JsonReadError`. Dates in it are read with `decodeDate(..., DateCoding::sync)`.
nlohmann::json decode(std::string_view text);

/// A record, written by its `toJson` with `DateCoding::sync`, as the `AnyJSON` that writing it
/// with `encode` and reading it back gives: numbers become doubles (integers beyond 2^53 lose
/// precision). Throws `EncodingError` where `encode` would.
AnyJSON json(const nlohmann::json& record);

/// The record hash: SHA-256 of `encode(value)`, 64 lower-case hexadecimal digits. A value that
/// `encode` refuses hashes as the digest of zero bytes; push planning compares these hashes
/// with the ones stored at the last sync, so the text form of `encode` must never change.
std::string hash(const AnyJSON& value);

} // namespace ostrakel::SyncCoding
