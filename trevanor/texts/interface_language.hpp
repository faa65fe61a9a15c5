// Switching the interface language for texts and for the numbers Qt widgets show and read.
#pragma once

#include <string_view>

namespace trevanor {

/// Sets the catalogue language and makes Qt's default locale follow it, so number fields
/// write and parse the diver's decimal sign; group separators are left out because they
/// would be read back as decimal signs in other languages.
void useInterfaceLanguage(std::string_view code);

} // namespace trevanor
