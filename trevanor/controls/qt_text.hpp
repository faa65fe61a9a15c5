// Texts of the core (UTF-8) as Qt strings.
#pragma once

#include "ostrakel/text/i18n.hpp"

#include <QString>

#include <string_view>

namespace trevanor {

/// A UTF-8 text of the core as a QString.
inline QString q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// Catalogue texts as Qt strings. Files bring `text` in by a using-declaration, so that the
/// sources built together in one batch all name this one function.
namespace Catalog {

/// Catalogue text `id` in the interface language.
inline QString text(int id) {
    return q(ostrakel::I18n::text(id));
}

} // namespace Catalog

} // namespace trevanor
