// Which coach tours the user has seen, and the short text it is kept as in the user's defaults.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace ostrakel {

class Settings;

namespace HelpText {
class Catalog;
} // namespace HelpText

namespace HelpTours {

using Seen = std::set<std::string, std::less<>>;

inline constexpr std::string_view prefKey = "help.tours.seen";
inline constexpr int version = 1;

/// "1:" and the ids in the order of their canonically composed scalar values, comma-joined.
std::string encode(const Seen& seen);
/// The ids of a text of this version that name tours of the catalogue; the empty set for no
/// text, a text without a colon or of another version.
Seen decode(const std::optional<std::string>& text, const HelpText::Catalog& catalog);
Seen decode(const std::optional<std::string>& text);

/// A tour of the catalogue not yet seen; a tour the catalogue lacks is never shown.
bool shouldShow(std::string_view id, const Seen& seen, const HelpText::Catalog& catalog);
bool shouldShow(std::string_view id, const Seen& seen);
Seen markSeen(Seen seen, std::string_view id);
Seen reset();
Seen skipAll(Seen seen, const HelpText::Catalog& catalog);
Seen skipAll(Seen seen);

/// The cave board's coach card, kept beside the tours: seen once finished or skipped, or when
/// every tour is skipped; shown again when the tours are reset. Every reader and writer of
/// the card's state goes through these two, so no screen keeps a flag of its own.
inline constexpr std::string_view coachKey = "vizuCoachSeen";
bool coachSeen(const Settings& settings);
void setCoachSeen(Settings& settings, bool seen);

/// The seen set stored in the user's defaults under `prefKey`.
Seen load(const Settings& settings);
/// Writes `encode(seen)` under `prefKey`.
void store(Settings& settings, const Seen& seen);

} // namespace HelpTours

} // namespace ostrakel
