// The interface language a launch starts in.
#include "trevanor/shell/start_language.hpp"

#include "trevanor/state/defaults.hpp"
#include "trevanor/texts/interface_language.hpp"
#include "trevanor/texts/startup_text.hpp"

#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/settings.hpp"

#include <optional>
#include <system_error>

namespace trevanor {

// Prepares two things for a launch: a notice about damaged settings and the interface language.
// The notice depends on the recorded cause and on whether a copy of the damaged file exists;
// without damage there is none. The language choice weighs the saved value, the preferred
// languages and signs of earlier use, then saves the result and puts it into force.
std::optional<Said> settingsResetNotice(const Defaults& defaults) {
    const auto& damage = defaults.damage();
    if (!damage) {
        return std::nullopt;
    }
    const std::string file = defaults.file().string();
    using Cause = Defaults::Damage::Cause;
    switch (damage->cause) {
    case Cause::content:
        // With a copy, the notice names the file and where the copy is; without one, it names the
        // file and the system's error text.
        if (!damage->copy.empty()) {
            return Said::text(StartupText::settingsReset.value, file, damage->copy.string());
        }
        return Said::text(StartupText::settingsResetNoCopy.value, file,
                          std::generic_category().message(damage->error));
    case Cause::notAFile: {
        // A type that is neither folder nor link, such as a pipe, gets the general text.
        const auto what =
            damage->type == std::filesystem::file_type::directory ? ostrakel::StoreText::isFolder
            : damage->type == std::filesystem::file_type::symlink ? ostrakel::StoreText::isLink
                                                                  : ostrakel::StoreText::notAFile;
        return Said::text(StartupText::settingsResetNoCopy.value, file, Said::text(what.value));
    }
    case Cause::unreadable:
        if (!damage->copy.empty()) {
            return Said::text(StartupText::settingsReset.value, file, damage->copy.string());
        }
        return Said::text(StartupText::settingsResetNoCopy.value, file,
                          std::generic_category().message(damage->error));
    }
    return std::nullopt;
}

std::string chooseStartLanguage(ostrakel::Settings& defaults, const std::filesystem::path& dir,
                                std::span<const std::string> preferred, bool settingsLost) {
    const auto saved = defaults.textValue("appLanguage");
    // Existing user data suggests "ru" only when the settings were not lost. After a loss, a
    // missing saved language says nothing about earlier use, so no such hint is passed on.
    const std::optional<std::string> existing = !settingsLost && ostrakel::I18n::hasUserData(dir)
                                                    ? std::optional<std::string>("ru")
                                                    : std::nullopt;
    const auto chosen = ostrakel::I18n::startLanguage(saved, preferred, existing);
    // Writes only on a difference, so a launch that keeps the saved language leaves the settings
    // untouched.
    if (saved != chosen) {
        defaults.setText("appLanguage", chosen);
    }
    useInterfaceLanguage(chosen);
    return chosen;
}

} // namespace trevanor
