// How hand-entered gas rows are classified, shared by the mapping, the advice and the full form.
#pragma once

#include "ostrakel/guided/tree_answers.hpp"

#include <cstdint>

namespace ostrakel::detail {

/// A row stands for at most this many cylinders: a stored count of millions is no dive and
/// must not exhaust memory.
inline constexpr std::int64_t maxRowCylinders = 50;

/// max(1, count), at most `maxRowCylinders`.
std::int64_t rowCylinderCount(const ManualGas& row);
/// The role is exactly "bottom" or "stage".
bool bottomOrStageRole(const ManualGas& row);
/// The gas parses and the row has no role, the bottom or stage role, or a switch depth.
bool usableRow(const ManualGas& row);

} // namespace ostrakel::detail
