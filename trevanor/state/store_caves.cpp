// The diver's surveyed caves: choosing, importing, saving and deleting cave profiles.
#include "trevanor/state/store.hpp"

#include "trevanor/state/store_internal.hpp"

#include "ostrakel/cave/edit/vizu_fix181.hpp"
#include "ostrakel/cave/survey/vizu_profile_edit.hpp"
#include "ostrakel/cave/survey/vizu_profile_ui.hpp"
#include "ostrakel/cave/survey/vizu_survey.hpp"
#include "ostrakel/caveplan/vizu_nav.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/settings.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <span>
#include <system_error>

namespace trevanor {

namespace fs = std::filesystem;

namespace {

using ostrakel::VizuProfile;

constexpr int unreadableFileText = 626;
constexpr int surveyTooLargeText = 1754;
constexpr int surveyUnreadableText = 1755;

/// Survey files are read whole; anything larger is refused before it is read.
constexpr std::uintmax_t maxSurveyBytes = 2'000'000;

bool sameId(std::string_view a, std::string_view b) {
    return ostrakel::lowerCased(a) == ostrakel::lowerCased(b);
}

} // namespace

/// What reading and parsing a chosen survey file gave, off the main thread.
struct Store::SurveyParse {
    enum class Outcome { parsed, unreadable, tooLarge };
    Outcome outcome = Outcome::unreadable;
    ostrakel::VizuSurvey::Result result{};
};

void Store::setVizuProfiles(std::vector<VizuProfile> profiles) {
    vizuProfiles_ = std::move(profiles);
    publish(Field::vizuProfiles);
}

void Store::setVizuProfileInUse(std::optional<VizuProfile> profile) {
    vizuProfileInUse_ = std::move(profile);
    publish(Field::vizuProfileInUse);
}

void Store::setVizuProfileSelectedId(std::optional<std::string> id) {
    vizuProfileSelectedId_ = std::move(id);
    publish(Field::vizuProfileSelectedId);
}

void Store::setVizuIntroVisible(bool visible) {
    vizuIntroVisible_ = visible;
    publish(Field::vizuIntroVisible);
}

std::optional<VizuProfile> Store::vizuProfileForRoute() const {
    std::optional<std::string> wanted = vizuProfileSelectedId_;
    if (!wanted) {
        if (!tech_.vizu || !tech_.vizu->nav) {
            return std::nullopt;
        }
        wanted = tech_.vizu->nav->profileId;
    }
    if (vizuProfileInUse_ && sameId(vizuProfileInUse_->id, *wanted)) {
        return vizuProfileInUse_;
    }
    const auto saved = std::find_if(vizuProfiles_.begin(), vizuProfiles_.end(),
                                    [&wanted](const auto& p) { return sameId(p.id, *wanted); });
    if (saved == vizuProfiles_.end()) {
        return std::nullopt;
    }
    return *saved;
}

void Store::importVizuSurvey(const fs::path& file,
                             std::function<void(const SurveyDuplicate&)> onDuplicate,
                             std::function<void()> done, std::optional<ostrakel::DiveSite> site) {
    const std::string fileName = file.filename().string();
    runDetached(
        timing_.planTimeout,
        [file](const ostrakel::CancellationToken&) {
            SurveyParse parsed;
            // Only a regular file of bounded size is read: a device, a pipe or a huge file
            // chosen by mistake must neither block nor exhaust memory.
            std::error_code error;
            const auto status = fs::symlink_status(file, error);
            if (error || !fs::is_regular_file(status)) {
                return parsed;
            }
            const auto size = fs::file_size(file, error);
            if (error) {
                return parsed;
            }
            if (size > maxSurveyBytes) {
                parsed.outcome = SurveyParse::Outcome::tooLarge;
                return parsed;
            }
            std::optional<std::string> bytes;
            try {
                bytes = ostrakel::AtomicFile::read(file, maxSurveyBytes);
            } catch (const ostrakel::FileError&) {
                return parsed;
            }
            if (!bytes) {
                return parsed;
            }
            parsed.outcome = SurveyParse::Outcome::parsed;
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
            say(ostrakel::I18n::text(surveyUnreadableText));
            if (done) {
                done();
            }
        });
}

void Store::finishSurveyImport(const std::string& fileName, const SurveyParse& parsed,
                               const std::function<void(const SurveyDuplicate&)>& onDuplicate,
                               const std::optional<ostrakel::DiveSite>& site) {
    switch (parsed.outcome) {
    case SurveyParse::Outcome::unreadable:
        say(ostrakel::I18n::text(unreadableFileText, fileName));
        return;
    case SurveyParse::Outcome::tooLarge:
        say(ostrakel::I18n::text(surveyTooLargeText, 2));
        return;
    case SurveyParse::Outcome::parsed:
        break;
    }
    const auto& result = parsed.result;
    if (!result.profile) {
        say(result.error.value_or(ostrakel::I18n::text(surveyUnreadableText)));
        return;
    }
    const VizuProfile profile =
        ostrakel::VizuProfileUI::attach(*result.profile, site ? &*site : nullptr);
    const std::string summary = ostrakel::VizuSurvey::importMessage(result);
    if (ostrakel::VizuFix181::isOn(defaults_) && onDuplicate) {
        if (auto existing = ostrakel::VizuFix181::duplicate(profile, vizuProfiles_)) {
            onDuplicate(SurveyDuplicate{std::move(*existing), profile, summary});
            return;
        }
    }
    if (upsertVizuProfile(profile, summary)) {
        setVizuProfileSelectedId(profile.id);
    }
}

std::optional<VizuProfile> Store::drawVizuProfile(const ostrakel::DiveSite& site) {
    constexpr std::size_t maxNameLength = 120;
    constexpr double firstLegM = 100;
    const std::string name = ostrakel::firstGraphemes(site.name, maxNameLength);
    auto profile = ostrakel::VizuProfileEdit::newProfile(name, site.id.lowercaseText(), name,
                                                         site.latitude, site.longitude,
                                                         std::nullopt, firstLegM, std::nullopt);
    if (ostrakel::VizuFix181::isOn(defaults_)) {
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

void Store::checkVizuIntro() {
    if (tech_.vizu && !defaults_.boolValue("vizuProfileIntroSeen").value_or(false)) {
        setVizuIntroVisible(true);
    }
}

void Store::deleteVizuProfile(const VizuProfile& profile) {
    auto list = vizuProfiles_;
    std::erase_if(list, [&profile](const auto& p) { return sameId(p.id, profile.id); });
    setVizuProfiles(std::move(list));
    if (vizuProfileInUse_ && sameId(vizuProfileInUse_->id, profile.id)) {
        setVizuProfileInUse(std::nullopt);
    }
    if (vizuProfileSelectedId_ && sameId(*vizuProfileSelectedId_, profile.id)) {
        setVizuProfileSelectedId(std::nullopt);
    }
    persist();
}

void Store::useVizuProfile(const VizuProfile& profile) {
    setVizuProfileSelectedId(profile.id);
    const bool saved = std::any_of(vizuProfiles_.begin(), vizuProfiles_.end(),
                                   [&profile](const auto& p) { return sameId(p.id, profile.id); });
    if (!saved) {
        setVizuProfileInUse(profile);
    }
}

bool Store::upsertVizuProfile(const VizuProfile& profile,
                              const std::optional<std::string>& success) {
    if (auto error = profile.validationError()) {
        say(std::move(*error));
        return false;
    }
    setVizuProfiles(ostrakel::VizuProfileUI::upsert(vizuProfiles_, profile));
    if (vizuProfileInUse_ && sameId(vizuProfileInUse_->id, profile.id)) {
        setVizuProfileInUse(std::nullopt);
    }
    if (persist() && success) {
        say(*success);
    }
    return true;
}

} // namespace trevanor
