// Catalogue identifiers of the release text block.
#pragma once

#include "ostrakel/text/text_id.hpp"

namespace ostrakel::ReleaseText {

inline constexpr int base = 2293;
inline constexpr int count = 1;
/// The bailout advice's note that the certification allows none of the deco gases;
/// {0} = the removed gas names.
inline constexpr TextId certDecoNone{2293};

} // namespace ostrakel::ReleaseText
