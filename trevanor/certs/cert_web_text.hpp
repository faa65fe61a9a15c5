// The certification screens' keyed texts as Qt strings.
#pragma once

#include "trevanor/controls/qt_text.hpp"

#include "ostrakel/text/profile_web_text.hpp"

namespace trevanor {

inline QString certWebText(std::string_view key) {
    return q(ostrakel::ProfileWebText::text(key));
}

} // namespace trevanor
