// The community atlas texts, built in: Russian and English.
#pragma once

#include "ostrakel/text/text_arg.hpp"

#include <map>
#include <string>
#include <string_view>

namespace ostrakel::AtlasText {

using Table = std::map<std::string, std::string, std::less<>>;

/// Built once on first use, read-only afterwards; both hold the same keys.
const Table& ru();
const Table& en();

/// The text of `key` in the interface language ("ru" picks Russian, every other language
/// English), else Russian, else the key itself; "{n}" is replaced by argument n, one argument
/// after the other, so a placeholder brought in by an earlier argument is filled by a later one.
std::string render(std::string_view key, TextArgs args);
template <class... A> std::string t(std::string_view key, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return render(key, TextArgs{});
    } else {
        const TextArg list[] = {TextArg(args)...};
        return render(key, TextArgs(list));
    }
}

/// The message of a contribution check code ("CHECK_" and the code as it is).
std::string check(std::string_view code);
/// The label of a severity, in any letter case ("SEV_" and the name in upper case).
std::string severity(std::string_view name);
/// The label of the field part of an atlas key.
std::string fieldName(std::string_view field);

} // namespace ostrakel::AtlasText
