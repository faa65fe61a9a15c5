// One copy of all ten synced record collections, written to the data folder in a fixed order.
#pragma once

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/profile/diver_profile.hpp"
#include "ostrakel/profile/insurance_policy.hpp"
#include "ostrakel/store/json_record.hpp"

#include <string_view>
#include <vector>

namespace ostrakel {

class JSONFileStore;

/// The user's synced records at one moment. Collections whose record types have no typed form
/// yet travel as their stored JSON objects: each alias below becomes the typed record once that
/// exists (with its `RecordCoding`), and nothing else here changes.
struct RecordSnapshot {
    using LogEntry = JsonRecord;                       ///< a logged dive
    using Site = JsonRecord;                           ///< a dive site
    using Center = JsonRecord;                         ///< a dive centre
    using Profile = DiverProfile;                      ///< the diver's profile, one per data folder
    using Certification = JsonRecord;                  ///< a certification card
    using InsurancePolicy = ostrakel::InsurancePolicy; ///< an insurance policy
    using DiveProfile = JsonRecord;                    ///< the sampled profile of a logged dive
    using CaveProfile = VizuProfile;                   ///< a surveyed cave

    std::vector<PlanInput> plans;
    std::vector<LogEntry> log;
    std::vector<Site> sites;
    std::vector<Center> centers;
    Profile profile;
    std::vector<EquipmentKit> equipment;
    std::vector<Certification> certifications;
    std::vector<InsurancePolicy> insurance;
    std::vector<DiveProfile> diveProfiles;
    std::vector<CaveProfile> vizuProfiles;

    RecordSnapshot(std::vector<PlanInput> plans_, std::vector<LogEntry> log_,
                   std::vector<Site> sites_, std::vector<Center> centers_, Profile profile_,
                   std::vector<EquipmentKit> equipment_, std::vector<Certification> certifications_,
                   std::vector<InsurancePolicy> insurance_, std::vector<DiveProfile> diveProfiles_,
                   std::vector<CaveProfile> vizuProfiles_);

    /// The files, in the order they are written.
    static constexpr std::string_view plansFile = "plans.json";
    static constexpr std::string_view logFile = "divelog.json";
    static constexpr std::string_view sitesFile = "divesites.json";
    static constexpr std::string_view centersFile = "divecenters.json";
    static constexpr std::string_view profileFile = "profile.json";
    static constexpr std::string_view equipmentFile = "equipment.json";
    static constexpr std::string_view certificationsFile = "certifications.json";
    static constexpr std::string_view insuranceFile = "insurance.json";
    static constexpr std::string_view diveProfilesFile = "diveprofiles.json";
    static constexpr std::string_view vizuProfilesFile = "caveprofiles.json";

    /// Writes all ten files through the data folder's store, each whole or not at all. A failed
    /// file does not stop the others; afterwards the error of the first failed file (in the
    /// order above) is thrown (`FileStoreError`).
    void save(JSONFileStore& store) const;

    friend bool operator==(const RecordSnapshot&, const RecordSnapshot&) = default;
};

} // namespace ostrakel
