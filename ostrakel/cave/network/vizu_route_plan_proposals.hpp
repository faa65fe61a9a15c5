// Proposed jumps and gaps that join loose line ends to other pieces of a network.
#pragma once

#include "ostrakel/cave/network/vizu_route_plan_options.hpp"
#include "ostrakel/cave/survey/vizu_profile.hpp"

#include <exception>

namespace ostrakel::VizuRoutePlans {

/// The network cannot be worked on: two stations share an id.
class InvalidNetwork : public std::exception {
public:
    enum class Kind { duplicateStationIds };
    explicit InvalidNetwork(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }
    const char* what() const noexcept override { return "duplicate station ids"; }

private:
    Kind kind_;
};

/// The network with, for every loose line end within `maxJumpM` of another piece, a proposed
/// link to the nearest point of that piece (a gap when both ends belong to one named line).
/// Links whose key the diver rejected are not proposed. Throws `InvalidNetwork`.
VizuProfile withProposals(const VizuProfile& net, const Options& options);

} // namespace ostrakel::VizuRoutePlans
