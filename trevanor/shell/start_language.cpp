// The interface language a launch starts in.
#include "trevanor/shell/start_language.hpp"
#include "trevanor/texts/interface_language.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/settings.hpp"

#include <optional>

namespace trevanor {

std::string chooseStartLanguage(ostrakel::Settings& defaults, const std::filesystem::path& dir,
                                std::span<const std::string> preferred) {
    const auto saved = defaults.textValue("appLanguage");
    const std::optional<std::string> existing =
        ostrakel::I18n::hasUserData(dir) ? std::optional<std::string>("ru") : std::nullopt;
    const auto chosen = ostrakel::I18n::startLanguage(saved, preferred, existing);
    if (saved != chosen) {
        defaults.setText("appLanguage", chosen);
    }
    useInterfaceLanguage(chosen);
    return chosen;
}

} // namespace trevanor
