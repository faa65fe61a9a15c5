// Reading the reasons of a why-chain in the why-chain tests.
#pragma once

#include "ostrakel/help/help_why.hpp"

#include <optional>
#include <vector>

namespace ostrakel::testing {

inline std::vector<HelpWhy::Kind> kindsOf(const HelpWhy::Chain& chain) {
    std::vector<HelpWhy::Kind> kinds;
    for (const auto& item : chain.items) {
        kinds.push_back(item.kind);
    }
    return kinds;
}

/// The first reason of `kind`, copied so that it outlives the chain.
inline std::optional<HelpWhy::Item> find(const HelpWhy::Chain& chain, HelpWhy::Kind kind) {
    for (const auto& item : chain.items) {
        if (item.kind == kind) {
            return item;
        }
    }
    return std::nullopt;
}

} // namespace ostrakel::testing
