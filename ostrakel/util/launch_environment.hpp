// The environment variables the application was launched with, passed in rather than read.
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ostrakel {

/// A snapshot of launch environment variables. Code that depends on them takes one, so that
/// tests pass a map and never change the process's own environment.
class LaunchEnvironment {
public:
    using Values = std::map<std::string, std::string, std::less<>>;

    LaunchEnvironment() = default;
    explicit LaunchEnvironment(Values values) : values_(std::move(values)) {}
    LaunchEnvironment(std::initializer_list<std::pair<const std::string, std::string>> values)
        : values_(values) {}

    /// The real process environment as it is now.
    static LaunchEnvironment process();

    /// The variable's value; nothing when it is not set (set to "" is set).
    std::optional<std::string_view> value(std::string_view name) const;
    /// The variable's value when it is set and not empty.
    std::optional<std::string_view> nonEmptyValue(std::string_view name) const;

private:
    Values values_;
};

} // namespace ostrakel
