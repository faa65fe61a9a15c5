// The kept arguments of a warning built from arguments of mixed kinds.
#pragma once

#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/text/text_arg.hpp"
#include "ostrakel/text/units.hpp"

#include <type_traits>
#include <vector>

namespace ostrakel {

/// A `WarningArg` as it is, anything else as `WarningArg::of` its `TextArg`.
template <class... A> std::vector<WarningArg> warningArgs(const A&... args) {
    const auto one = [](const auto& arg) {
        if constexpr (std::is_same_v<std::decay_t<decltype(arg)>, WarningArg>) {
            return arg;
        } else {
            return WarningArg::of(TextArg(arg));
        }
    };
    return std::vector<WarningArg>{one(args)...};
}

} // namespace ostrakel
