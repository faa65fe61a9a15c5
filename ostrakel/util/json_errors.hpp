// Errors of reading and writing JSON records.
#pragma once

#include "ostrakel/util/error.hpp"

namespace ostrakel {

/// A record's JSON lacks a required member, holds a value of the wrong kind or an unknown
/// enumeration text.
class DecodingError : public Error {
public:
    using Error::Error;
};

/// A value cannot be written faithfully (a non-finite number); the old file stays.
class EncodingError : public Error {
public:
    using Error::Error;
};

} // namespace ostrakel
