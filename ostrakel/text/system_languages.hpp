// The system's preferred interface languages, read from the locale environment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::I18n {

/// The system's preferred languages, best first: the entries of `LANGUAGE` (a colon-separated
/// list), then the message locale (the first set of `LC_ALL`, `LC_MESSAGES`, `LANG`). A C or
/// POSIX message locale, or none, gives an empty list, as it switches translations off; C.UTF-8
/// keeps `LANGUAGE`. Entries are POSIX names ("de_AT.UTF-8") that `appLanguage` reads; they feed
/// `startLanguage`.
std::vector<std::string> environmentLanguages(std::string_view language, std::string_view lcAll,
                                              std::string_view lcMessages, std::string_view lang);
/// The same read from this process's environment.
std::vector<std::string> environmentLanguages();

} // namespace ostrakel::I18n
