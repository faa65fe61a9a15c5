// Advice on a built guided plan: single-answer changes that cure what the run revealed, their
// identity, and applying or keeping one.
#pragma once

#include "ostrakel/guided/duzedurid_context.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/mode_tree.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

namespace DuzeduridAdvice {

struct Suggestion {
    std::string kind; ///< "SwitchDepth", "BottomMix", "Volume", "SpHigh" or "O2Cylinder"
    std::int64_t row; ///< position among the hand-entered rows, -1 for the rebreather step
    std::string gas;
    double from;
    double to;
    std::optional<std::string> toGas{};
    /// The fill of a cylinder suggestion, bar: in imperial units a size is the gas it holds.
    std::optional<double> fillBar{};

    /// kind:row:gas:from; the proposal is not part of it.
    std::string id() const;

    friend bool operator==(const Suggestion&, const Suggestion&) = default;
};

inline constexpr std::array<double, 8> sizes{3, 5.7, 7, 11.1, 12, 15, 18, 24};

std::vector<Suggestion> all(const ModeTree& tree, const DuzeduridRun& run,
                            const DuzeduridContext& context);
bool isKept(const ModeTree& tree, const Suggestion& s);
/// Remembers the user's own answer; no edit is recorded.
ModeTree keep(const ModeTree& tree, const Suggestion& s);
ProvNode node(const Suggestion& s);
TreeAnswers applyTo(const TreeAnswers& answers, const Suggestion& s);
/// An ordinary edit of the suggestion's step.
ModeTree apply(const ModeTree& tree, const Suggestion& s);

} // namespace DuzeduridAdvice

} // namespace ostrakel
