// Bounded parsing of outside JSON text into nlohmann values.
#pragma once

#include "ostrakel/util/error.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ostrakel {

/// Outside JSON that is malformed, too deep or too large.
class JsonReadError : public Error {
public:
    using Error::Error;
};

/// Outside JSON that holds more values than the reader accepts.
class JsonTooLargeError : public JsonReadError {
public:
    using JsonReadError::JsonReadError;
};

struct JsonLimits {
    std::size_t maxDepth = 64;
    std::size_t maxBytes = 64u * 1024u * 1024u;
    /// Values of every kind, containers included: each costs a node, so this bounds memory
    /// where bytes alone do not (a short number is two bytes of text and a node of sixteen).
    std::size_t maxValues = SIZE_MAX;
};

/// Parses `text` in time linear in its length; throws `JsonReadError` on malformed text, on
/// nesting deeper than `limits.maxDepth` and on text longer than `limits.maxBytes`, and
/// `JsonTooLargeError` past `limits.maxValues` values, before it builds more of them. An error
/// quotes at most a short excerpt of the text.
nlohmann::json parseJson(std::string_view text, const JsonLimits& limits = {});

/// The library's parse message with the token it quotes cut to a short excerpt: a token can
/// be a megabyte long. For readers that take the library's parse events themselves.
std::string boundedParseMessage(std::string message, const std::string& token);

} // namespace ostrakel
