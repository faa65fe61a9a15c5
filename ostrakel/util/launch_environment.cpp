// The environment variables the application was launched with, passed in rather than read.
#include "ostrakel/util/launch_environment.hpp"

#include <unistd.h>

namespace ostrakel {

LaunchEnvironment LaunchEnvironment::process() {
    Values values;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        const auto equals = text.find('=');
        if (equals == std::string_view::npos || equals == 0) {
            continue;
        }
        values.emplace(std::string(text.substr(0, equals)), std::string(text.substr(equals + 1)));
    }
    return LaunchEnvironment(std::move(values));
}

std::optional<std::string_view> LaunchEnvironment::value(std::string_view name) const {
    const auto it = values_.find(name);
    if (it == values_.end()) {
        return std::nullopt;
    }
    return std::string_view(it->second);
}

std::optional<std::string_view> LaunchEnvironment::nonEmptyValue(std::string_view name) const {
    auto found = value(name);
    if (found && found->empty()) {
        return std::nullopt;
    }
    return found;
}

} // namespace ostrakel
