// The words of Qt's own dialogs (file picker, colour picker, standard buttons) in the interface
// language.
#pragma once

#include <string_view>

namespace trevanor::QtDialogTexts {

/// Replaces the translation of Qt's own texts by the one of `language` (an interface language
/// code: "ru", "de", "zh-Hans"...); English, or a language without one installed, leaves Qt's
/// built-in English.
void follow(std::string_view language);

} // namespace trevanor::QtDialogTexts
