// The diver's surveyed caves in the state: choosing, importing, drawing, saving and deleting
// cave profiles, the current plan's cave site, and sharing caves with the community.
#pragma once

#include "trevanor/state/said.hpp"

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/caveplan/shared_vizu.hpp"
#include "ostrakel/places/dive_site.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace trevanor {

class Store;

/// A survey read from a file that duplicates a saved profile, for the diver to decide.
struct StoreSurveyDuplicate {
    ostrakel::VizuProfile existing;
    ostrakel::VizuProfile next;
    /// What the import says once the diver decided.
    Said message;
};

/// Lives as long as the state and only on its thread; its fields are announced as the state's.
class StoreCaves {
public:
    explicit StoreCaves(Store& store);
    ~StoreCaves();
    StoreCaves(const StoreCaves&) = delete;
    StoreCaves& operator=(const StoreCaves&) = delete;

    const auto& vizuProfileInUse() const { return vizuProfileInUse_; }
    const auto& vizuProfileSelectedId() const { return vizuProfileSelectedId_; }
    void setVizuProfileSelectedId(std::optional<std::string> id);
    bool vizuIntroVisible() const { return vizuIntroVisible_; }
    void setVizuIntroVisible(bool visible);
    /// The profile the plan's route runs over: the selection (or else the plan's own profile
    /// id), looked up among the profile in use and the saved ones.
    std::optional<ostrakel::VizuProfile> vizuProfileForRoute() const;
    /// Reads a survey file chosen by the user (checked as a regular file of at most 2,000,000
    /// bytes), parses it off the main thread and saves the profile; `onDuplicate` is asked
    /// instead when the profile duplicates a saved one. `done` follows on the GUI thread.
    using SurveyDuplicate = StoreSurveyDuplicate;
    /// The profile is bound to `site` when one is given.
    void importVizuSurvey(const std::filesystem::path& file,
                          std::function<void(const SurveyDuplicate&)> onDuplicate = {},
                          std::function<void()> done = {},
                          std::optional<ostrakel::DiveSite> site = std::nullopt);
    /// Starts a two-station profile of 100 m for a site, named after it (first 120
    /// characters). With the cave fix switch on it is only put in use; with it off it is saved
    /// and used, and none is given when it could not be saved.
    std::optional<ostrakel::VizuProfile> drawVizuProfile(const ostrakel::DiveSite& site);
    void checkVizuIntro();
    void deleteVizuProfile(const ostrakel::VizuProfile& profile);
    void useVizuProfile(const ostrakel::VizuProfile& profile);
    /// Validates and saves one profile; false (with its validation text) when refused.
    bool upsertVizuProfile(const ostrakel::VizuProfile& profile,
                           const std::optional<Said>& success = std::nullopt);

    // The cave site and community caves (store_profiles.cpp).

    /// The dive site of the current plan: the first site whose id matches the plan's `siteId`
    /// ignoring case; none without one or with a site record that has no readable position.
    std::optional<ostrakel::DiveSite> vizuSite() const;
    /// Signed in to a server, outside the isolated test build.
    bool vizuSignedIn() const;
    /// Community caves of the site and of its surroundings, hidden ones and repeats left out;
    /// empty, without a request, when signed out. A failed request counts as empty.
    void sharedCaves(const ostrakel::DiveSite& site,
                     std::function<void(std::vector<ostrakel::SharedVizu>)> done);
    /// Publishes the profile; every outcome is announced. `done` follows on the GUI thread.
    void shareVizuProfile(const ostrakel::VizuProfile& profile, const std::string& licence,
                          const std::string& author, std::function<void()> done = {});
    /// Withdraws a published profile (at once when it has no server id) and saves it private.
    void unshareVizuProfile(const ostrakel::VizuProfile& profile, std::function<void()> done = {});
    /// Fetches a community cave and uses it, or saves an own copy of it and uses that.
    void openSharedVizu(const std::string& id, bool saveCopy, std::function<void()> done = {});
    /// Reports a community cave; `done` gets whether the server took the report.
    void reportSharedVizu(const std::string& id, std::function<void(bool)> done = {});

private:
    friend class Store;
    friend class StoreAccount;
    friend class StoreSync;
    friend class StoreWizard;
    friend class StoreCards;

    void setVizuProfiles(std::vector<ostrakel::VizuProfile> profiles);
    void setVizuProfileInUse(std::optional<ostrakel::VizuProfile> profile);
    struct SurveyParse;
    void finishSurveyImport(const std::string& fileName, const SurveyParse& parsed,
                            const std::function<void(const SurveyDuplicate&)>& onDuplicate,
                            const std::optional<ostrakel::DiveSite>& site);

    Store& store_;
    std::optional<ostrakel::VizuProfile> vizuProfileInUse_;
    std::optional<std::string> vizuProfileSelectedId_;
    bool vizuIntroVisible_ = false;
};

} // namespace trevanor
