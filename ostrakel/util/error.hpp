// The one base of the typed errors that readers and clients throw.
#pragma once

#include <stdexcept>
#include <string>

namespace ostrakel {

/// Base of every error the core library throws; `what()` is a description fit for a log line,
/// not for the user (screens show catalogue texts).
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& description) : std::runtime_error(description) {}
    std::string description() const { return what(); }
};

} // namespace ostrakel
