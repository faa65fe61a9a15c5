// Catalogue identifiers of the release text block.
#pragma once

#include "ostrakel/text/text_id.hpp"

namespace ostrakel::ReleaseText {

inline constexpr int base = 2293;
inline constexpr int count = 1;
/// The bailout advice's note that the certification allows none of the deco gases;
/// {0} = the removed gas names.
inline constexpr TextId certDecoNone{2293};
/// The bailout advice's note that the diver's set carries deco gases beyond the certification;
/// {0} = their names.
inline constexpr TextId certDecoCarried{26100};

} // namespace ostrakel::ReleaseText
