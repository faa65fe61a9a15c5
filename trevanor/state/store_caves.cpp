// The diver's surveyed caves: choosing, importing, saving and deleting cave profiles.
#include "trevanor/state/store_caves.hpp"

#include "trevanor/state/store.hpp"

#include "trevanor/state/store_internal.hpp"

#include "ostrakel/cave/edit/vizu_fix181.hpp"
#include "ostrakel/cave/survey/vizu_dry_depths.hpp"
#include "ostrakel/cave/survey/vizu_profile_edit.hpp"
#include "ostrakel/cave/survey/vizu_profile_ui.hpp"
#include "ostrakel/cave/survey/vizu_survey.hpp"
#include "ostrakel/caveplan/vizu_nav.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/import_file.hpp"
#include "ostrakel/util/settings.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <span>
#include <system_error>

namespace trevanor {

namespace {
using Field = Store::Field;
}

// Keeps the saved cave profiles, one unsaved profile in use and the id of the selected one, and
// publishes each change of them. An import reads and parses the file off the main thread, then
// finishSurveyImport reports a refusal, hands over a duplicate or stores the profile. Storing goes
// through upsertVizuProfile, which validates first and saves last. vizuProfileForRoute turns the
// selected id back into a profile, looking at the one in use before the saved ones, so storing and
// deleting must clear a matching profile in use.
StoreCaves::StoreCaves(Store& store) : store_(store) {}

StoreCaves::~StoreCaves() = default;

namespace fs = std::filesystem;

namespace {

using ostrakel::VizuProfile;

constexpr int unreadableFileText = 626;
constexpr int surveyTooLargeText = 1754;
// Used both for a file whose parser gave no reason of its own and for a run that failed or timed
// out.
constexpr int surveyUnreadableText = 1755;

/// Survey files are read whole; anything larger is refused before it is read.
constexpr std::uintmax_t maxSurveyBytes = 2'000'000;

// Ids are compared without regard to letter case, so "A1" and "a1" name the same profile. Every id
// comparison here goes through this, so that finding, deleting and storing agree.
bool sameId(std::string_view a, std::string_view b) {
    return ostrakel::lowerCased(a) == ostrakel::lowerCased(b);
}

/// What an import that made a profile tells the diver (`VizuSurvey::importMessage`), kept so
/// that its counted words agree with their numbers in the language it is shown in.
Said importSummary(const ostrakel::VizuSurvey::Result& result) {
    namespace Text = ostrakel::VizuProfileText;
    const auto stations =
        static_cast<long long>(result.profile ? result.profile->stations.size() : 0);
    Said imported = Said::text(Text::importedCounted, Said::counted(Text::surveyStations, stations),
                               Said::counted(Text::surveyShots, result.shots), result.skipped);
    // The second sentence appears only when parts were left out: with 5 shots in 2 left-out parts,
    // both counts are told after the import summary, separated by a space.
    if (result.leftOutParts <= 0) {
        return imported;
    }
    return Said::joined(
        {std::move(imported),
         Said::text(Text::leftOutCounted, Said::counted(Text::leftOutLegs, result.leftOutShots),
                    Said::counted(Text::leftOutPartCount, result.leftOutParts))},
        " ");
}

} // namespace

/// What reading and parsing a chosen survey file gave, off the main thread.
struct StoreCaves::SurveyParse {
    enum class Outcome { parsed, unreadable, notRegular, tooLarge };
    // Starts as unreadable, so each early return while reading reports a failure without setting
    // anything.
    Outcome outcome = Outcome::unreadable;
    ostrakel::VizuSurvey::Result result{};
};

void StoreCaves::setVizuProfiles(std::vector<VizuProfile> profiles) {
    store_.vizuProfiles_ = std::move(profiles);
    store_.publish(Field::vizuProfiles);
}

void StoreCaves::setVizuProfileInUse(std::optional<VizuProfile> profile) {
    vizuProfileInUse_ = std::move(profile);
    store_.publish(Field::vizuProfileInUse);
}

void StoreCaves::setVizuProfileSelectedId(std::optional<std::string> id) {
    vizuProfileSelectedId_ = std::move(id);
    store_.publish(Field::vizuProfileSelectedId);
}

void StoreCaves::setVizuIntroVisible(bool visible) {
    vizuIntroVisible_ = visible;
    store_.publish(Field::vizuIntroVisible);
}

// The diver's selection goes before the profile named by the open plan. A selected id that matches
// nothing gives none; it does not fall back to the plan's. The result is a copy, so later changes
// to the list do not reach it.
std::optional<VizuProfile> StoreCaves::vizuProfileForRoute() const {
    std::optional<std::string> wanted = vizuProfileSelectedId_;
    if (!wanted) {
        if (!store_.tech_.vizu || !store_.tech_.vizu->nav) {
            return std::nullopt;
        }
        wanted = store_.tech_.vizu->nav->profileId;
    }
    if (vizuProfileInUse_ && sameId(vizuProfileInUse_->id, *wanted)) {
        return vizuProfileInUse_;
    }
    const auto saved = std::find_if(store_.vizuProfiles_.begin(), store_.vizuProfiles_.end(),
                                    [&wanted](const auto& p) { return sameId(p.id, *wanted); });
    if (saved == store_.vizuProfiles_.end()) {
        return std::nullopt;
    }
    return *saved;
}

// The worker gets its own copy of the path and touches no state; everything that changes the state
// or speaks to the diver waits for the callbacks. `done` runs after either outcome, success or
// failure, and may be empty.
void StoreCaves::importVizuSurvey(const fs::path& file,
                                  std::function<void(const SurveyDuplicate&)> onDuplicate,
                                  std::function<void()> done,
                                  std::optional<ostrakel::DiveSite> site) {
    const std::string fileName = file.filename().string();
    store_.runDetached(
        store_.timing_.planTimeout,
        [file](const ostrakel::CancellationToken&) {
            SurveyParse parsed;
            // Only a regular file of bounded size is read, as for dive files: a device, a pipe
            // or a huge file chosen by mistake must neither block nor exhaust memory.
            const auto examined = ostrakel::ImportFile::examine(file, maxSurveyBytes);
            if (examined.refusal) {
                switch (*examined.refusal) {
                case ostrakel::ImportFile::Refusal::notRegular:
                    parsed.outcome = SurveyParse::Outcome::notRegular;
                    break;
                case ostrakel::ImportFile::Refusal::tooLarge:
                    parsed.outcome = SurveyParse::Outcome::tooLarge;
                    break;
                case ostrakel::ImportFile::Refusal::unreadable:
                    break;
                }
                return parsed;
            }
            std::optional<std::string> bytes;
            try {
                // The size limit is passed again because the file may have grown since it was
                // examined.
                bytes = ostrakel::AtomicFile::read(examined.file, maxSurveyBytes);
            } catch (const ostrakel::FileError&) {
                // A read error becomes the unreadable outcome here, so the diver is told the file
                // name instead of the general text of a failed run.
                return parsed;
            }
            if (!bytes) {
                return parsed;
            }
            // Means only that the bytes reached the parser. Whether they gave a profile is decided
            // in finishSurveyImport.
            parsed.outcome = SurveyParse::Outcome::parsed;
            // The parser sees the bytes in place, without a copy, so `bytes` must outlive this
            // call.
            parsed.result = ostrakel::VizuSurvey::parseBytes(
                file.filename().string(),
                std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
            return parsed;
        },
        [this, fileName, onDuplicate, done, site = std::move(site)](SurveyParse parsed) {
            finishSurveyImport(fileName, parsed, onDuplicate, site);
            if (done) {
                done();
            }
        },
        [this, done] {
            store_.say(surveyUnreadableText);
            if (done) {
                done();
            }
        });
}

void StoreCaves::finishSurveyImport(const std::string& fileName, const SurveyParse& parsed,
                                    const std::function<void(const SurveyDuplicate&)>& onDuplicate,
                                    const std::optional<ostrakel::DiveSite>& site) {
    switch (parsed.outcome) {
    case SurveyParse::Outcome::unreadable:
        store_.say(unreadableFileText, fileName);
        return;
    case SurveyParse::Outcome::notRegular:
        store_.say(ostrakel::VizuProfileText::errNotRegularFile, fileName);
        return;
    case SurveyParse::Outcome::tooLarge:
        // The number in the text is a literal and does not follow maxSurveyBytes, so a new limit
        // needs a look here too.
        store_.say(surveyTooLargeText, 2);
        return;
    case SurveyParse::Outcome::parsed:
        break;
    }
    const auto& result = parsed.result;
    if (!result.profile) {
        // The kept error goes first, since it can be shown in the current language; then the
        // parser's plain text, and last the general one.
        store_.say(result.errorKept ? Said::of(*result.errorKept)
                   : result.error   ? Said::asGiven(*result.error)
                                    : Said::text(surveyUnreadableText));
        return;
    }
    // Without a site a null pointer is passed; with one, it points into the caller's optional and
    // is valid for this call.
    const VizuProfile profile =
        ostrakel::VizuProfileUI::attach(*result.profile, site ? &*site : nullptr);
    Said summary = importSummary(result);
    if (ostrakel::VizuDryDepths::isDry(profile)) {
        // Said at once, before the diver meets a station after station without a depth.
        summary =
            Said::joined({std::move(summary), Said::text(ostrakel::VizuDryDepths::whyText)}, "\n");
    }
    // A duplicate is handed over together with the new profile and its summary, and nothing is
    // stored or selected, so the choice lies with the callback. Without a callback, or with the
    // switch off, the import goes straight to storing.
    if (ostrakel::VizuFix181::isOn(store_.defaults_) && onDuplicate) {
        if (auto existing = ostrakel::VizuFix181::duplicate(profile, store_.vizuProfiles_)) {
            onDuplicate(SurveyDuplicate{std::move(*existing), profile, summary});
            return;
        }
    }
    // Selected only once stored; a profile that fails validation leaves the earlier selection in
    // place.
    if (upsertVizuProfile(profile, summary)) {
        setVizuProfileSelectedId(profile.id);
    }
}

// Starts a new profile at the site, with a first leg of 100 and a name cut to 120 graphemes.
// Depending on the switch it is either held unsaved as the profile in use or stored at once; none
// comes back only when storing refuses it.
std::optional<VizuProfile> StoreCaves::drawVizuProfile(const ostrakel::DiveSite& site) {
    constexpr std::size_t maxNameLength = 120;
    constexpr double firstLegM = 100;
    const std::string name = ostrakel::firstGraphemes(site.name, maxNameLength);
    auto profile = ostrakel::VizuProfileEdit::newProfile(name, site.id.lowercaseText(), name,
                                                         site.latitude, site.longitude,
                                                         std::nullopt, firstLegM, std::nullopt);
    if (ostrakel::VizuFix181::isOn(store_.defaults_)) {
        // A drawing stays unsaved until the diver keeps it.
        setVizuProfileInUse(profile);
        setVizuProfileSelectedId(profile.id);
        return profile;
    }
    if (!upsertVizuProfile(profile)) {
        return std::nullopt;
    }
    useVizuProfile(profile);
    return profile;
}

void StoreCaves::checkVizuIntro() {
    // A setting that was never written counts as not seen. The setting is only read here, so the
    // introduction comes up at each check until it is stored as true elsewhere.
    if (store_.tech_.vizu && !store_.defaults_.boolValue("vizuProfileIntroSeen").value_or(false)) {
        setVizuIntroVisible(true);
    }
}

void StoreCaves::deleteVizuProfile(const VizuProfile& profile) {
    // The profile may be one of the stored list, which the new list replaces.
    const std::string id = profile.id;
    // Works on a copy, so the list is replaced and published once, already without the profile.
    auto list = store_.vizuProfiles_;
    std::erase_if(list, [&id](const auto& p) { return sameId(p.id, id); });
    setVizuProfiles(std::move(list));
    // Both references are cleared as well, or vizuProfileForRoute could still return the deleted
    // profile. A plan that names it keeps the id and simply finds no profile.
    if (vizuProfileInUse_ && sameId(vizuProfileInUse_->id, id)) {
        setVizuProfileInUse(std::nullopt);
    }
    if (vizuProfileSelectedId_ && sameId(*vizuProfileSelectedId_, id)) {
        setVizuProfileSelectedId(std::nullopt);
    }
    store_.persist();
}

void StoreCaves::useVizuProfile(const VizuProfile& profile) {
    setVizuProfileSelectedId(profile.id);
    const bool saved = std::any_of(store_.vizuProfiles_.begin(), store_.vizuProfiles_.end(),
                                   [&profile](const auto& p) { return sameId(p.id, profile.id); });
    // An unsaved profile has to be kept whole, because its id alone could not be found in the
    // saved list later.
    if (!saved) {
        setVizuProfileInUse(profile);
    }
}

// False means that validation refused the profile and nothing changed. Once the list is replaced
// the result is true even if saving to disk fails; in that case only the success text is left out.
bool StoreCaves::upsertVizuProfile(const VizuProfile& profile, const std::optional<Said>& success) {
    if (auto problem = profile.validationProblem()) {
        store_.say(Said::of(std::move(*problem)));
        return false;
    }
    setVizuProfiles(ostrakel::VizuProfileUI::upsert(store_.vizuProfiles_, profile));
    // The copy in use would otherwise hide the version just stored, since vizuProfileForRoute
    // looks at it first.
    if (vizuProfileInUse_ && sameId(vizuProfileInUse_->id, profile.id)) {
        setVizuProfileInUse(std::nullopt);
    }
    if (store_.persist() && success) {
        store_.say(*success);
    }
    return true;
}

} // namespace trevanor
