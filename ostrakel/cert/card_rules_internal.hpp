// The ordered card-text rules that map agency course names to level keys.
#pragma once

#include "ostrakel/cert/cert_grant.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel::detail {

struct CardRule {
    std::string pattern;
    std::vector<std::string> levels;
    std::optional<std::vector<std::string>> agencies; ///< absent: every agency
    std::optional<double> depthM{};
    std::optional<std::int64_t> decoGases{};
    bool noDeco = false;
    std::function<void(CertGrant&)> adjust{};
};

/// The rules in the order they run; earlier agency-specific or longer names shadow later ones.
const std::vector<CardRule>& cardRules();

} // namespace ostrakel::detail
