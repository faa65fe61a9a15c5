// A sentence put inside a longer one: composed texts never show ".." or ".;".
#pragma once

#include <string>
#include <string_view>

namespace ostrakel {

/// `sentence` without its final full stops (".", "。", "．") and the spaces around them, so a
/// template that adds its own stop or a "; " after it reads as one sentence. An empty text or
/// one of stops alone gives "".
std::string asClause(std::string_view sentence);

} // namespace ostrakel
