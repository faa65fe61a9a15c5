// The small enumerations of the guided planner: modes, circuits, steps, step states, gas-step
// branches and proposed gas sets, and the set of steps a tree has answered.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

namespace ostrakel {

enum class ProvMode { rec, ocTech, ccrTech, vizu };
enum class ProvCircuit { oc, ccr };
// An enumerator's position is its bit in NodeSet: mode is bit 0 and env bit 13. The 16-bit mask
// leaves room for two more steps; beyond that, its type and the casts in NodeSet have to widen.
enum class ProvNode {
    mode,
    circ,
    dt,
    route,
    rgas,
    dil,
    gas,
    rule,
    team,
    opts,
    site,
    plan,
    gf,
    env
};
enum class ProvNodeState { filled, open, future };
enum class GasBranch { calc, manual, last };
// Stored answers without a pick load as optimal, not as min, although min is the enumerator with
// value 0.
enum class CalcPick { min, optimal, reserve };

template <> struct RawEnum<ProvMode> {
    static constexpr std::array cases{
        std::pair{ProvMode::rec, std::string_view{"rec"}},
        std::pair{ProvMode::ocTech, std::string_view{"ocTech"}},
        std::pair{ProvMode::ccrTech, std::string_view{"ccrTech"}},
        std::pair{ProvMode::vizu, std::string_view{"vizu"}},
    };
    static constexpr bool enumerable = true;
};

// toJson writes these names as the "circuit" answer, so changing a text here changes the stored
// form.
template <> struct RawEnum<ProvCircuit> {
    static constexpr std::array cases{
        std::pair{ProvCircuit::oc, std::string_view{"oc"}},
        std::pair{ProvCircuit::ccr, std::string_view{"ccr"}},
    };
    static constexpr bool enumerable = true;
};

// The array's length is deduced from the list, so a step added to ProvNode but forgotten here
// still compiles. Add its row together with the enumerator, at the same position.
template <> struct RawEnum<ProvNode> {
    static constexpr std::array cases{
        std::pair{ProvNode::mode, std::string_view{"mode"}},
        std::pair{ProvNode::circ, std::string_view{"circ"}},
        std::pair{ProvNode::dt, std::string_view{"dt"}},
        std::pair{ProvNode::route, std::string_view{"route"}},
        std::pair{ProvNode::rgas, std::string_view{"rgas"}},
        std::pair{ProvNode::dil, std::string_view{"dil"}},
        std::pair{ProvNode::gas, std::string_view{"gas"}},
        std::pair{ProvNode::rule, std::string_view{"rule"}},
        std::pair{ProvNode::team, std::string_view{"team"}},
        std::pair{ProvNode::opts, std::string_view{"opts"}},
        std::pair{ProvNode::site, std::string_view{"site"}},
        std::pair{ProvNode::plan, std::string_view{"plan"}},
        std::pair{ProvNode::gf, std::string_view{"gf"}},
        std::pair{ProvNode::env, std::string_view{"env"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<ProvNodeState> {
    static constexpr std::array cases{
        std::pair{ProvNodeState::filled, std::string_view{"filled"}},
        std::pair{ProvNodeState::open, std::string_view{"open"}},
        std::pair{ProvNodeState::future, std::string_view{"future"}},
    };
    static constexpr bool enumerable = true;
};

// These names are the keys of "branches" in the stored answers. After a rename, an entry stored
// under the old key no longer matches and is dropped on reading.
template <> struct RawEnum<GasBranch> {
    static constexpr std::array cases{
        std::pair{GasBranch::calc, std::string_view{"calc"}},
        std::pair{GasBranch::manual, std::string_view{"manual"}},
        std::pair{GasBranch::last, std::string_view{"last"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<CalcPick> {
    static constexpr std::array cases{
        std::pair{CalcPick::min, std::string_view{"min"}},
        std::pair{CalcPick::optimal, std::string_view{"optimal"}},
        std::pair{CalcPick::reserve, std::string_view{"reserve"}},
    };
    static constexpr bool enumerable = true;
};

/// A set of steps: no order, no repeats; iterated in the declaration order of `ProvNode`, which
/// is also the order the stored form lists them in.
class NodeSet {
public:
    constexpr NodeSet() = default;
    // A repeated step sets the same bit again and changes nothing. For example {mode, dt} gives
    // bits 1 and 4, a mask of 5.
    constexpr NodeSet(std::initializer_list<ProvNode> nodes) {
        for (auto node : nodes) {
            insert(node);
        }
    }

    constexpr bool contains(ProvNode node) const { return (bits_ & bit(node)) != 0; }
    constexpr void insert(ProvNode node) { bits_ = static_cast<std::uint16_t>(bits_ | bit(node)); }
    constexpr void erase(ProvNode node) {
        // The operator ~ promotes to int and sets the high bits as well, hence the cast back to 16
        // bits. Erasing mode from a mask of 5 leaves 4; erasing an absent step changes nothing.
        bits_ = static_cast<std::uint16_t>(bits_ & static_cast<std::uint16_t>(~bit(node)));
    }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr std::uint16_t bits() const { return bits_; }

    // Walks all the steps and tests membership as it reaches each one, so the order does not
    // depend on insertion. A visitor that inserts or erases in this same set affects the steps
    // still to come.
    template <class F> constexpr void forEach(F&& visit) const {
        for (auto node : allCases<ProvNode>()) {
            if (contains(node)) {
                visit(node);
            }
        }
    }

    friend constexpr bool operator==(const NodeSet&, const NodeSet&) = default;

private:
    // Shifts an unsigned 1 by the enumerator's value, so env gives 1 << 13 = 8192.
    static constexpr std::uint16_t bit(ProvNode node) {
        return static_cast<std::uint16_t>(1u << static_cast<unsigned>(node));
    }
    std::uint16_t bits_ = 0;
};

} // namespace ostrakel
