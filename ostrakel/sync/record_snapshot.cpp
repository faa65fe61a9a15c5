// One copy of all ten synced record collections, written to the data folder in a fixed order.
#include "ostrakel/sync/record_snapshot.hpp"

#include "ostrakel/store/json_file_store.hpp"

#include <exception>
#include <utility>

namespace ostrakel {

// Takes over ten record collections and writes them to a store. The constructor moves each
// argument into its member, so a caller that moves its vectors in pays for no copy of the records.
// Several parameters share the type `JsonRecord`, so swapping two of them, such as the log and the
// sites, still compiles. `save` passes the members one by one to a lambda that holds back errors
// until the last file has been tried.
RecordSnapshot::RecordSnapshot(std::vector<PlanInput> plans_, std::vector<LogEntry> log_,
                               std::vector<Site> sites_, std::vector<Center> centers_,
                               Profile profile_, std::vector<EquipmentKit> equipment_,
                               std::vector<Certification> certifications_,
                               std::vector<InsurancePolicy> insurance_,
                               std::vector<DiveProfile> diveProfiles_,
                               std::vector<CaveProfile> vizuProfiles_)
    : plans(std::move(plans_)), log(std::move(log_)), sites(std::move(sites_)),
      centers(std::move(centers_)), profile(std::move(profile_)), equipment(std::move(equipment_)),
      certifications(std::move(certifications_)), insurance(std::move(insurance_)),
      diveProfiles(std::move(diveProfiles_)), vizuProfiles(std::move(vizuProfiles_)) {}

void RecordSnapshot::save(JSONFileStore& store) const {
    std::exception_ptr first;
    const auto write = [&](const auto& value, std::string_view file) {
        try {
            store.save(value, file);
        } catch (...) {
            // Only the first error is kept: if the sites and the insurance both fail, the caller
            // gets the error of the sites. The `exception_ptr` preserves its type beyond this
            // handler.
            if (!first) {
                first = std::current_exception();
            }
        }
    };
    // The order of these calls decides which error counts as the first.
    write(plans, plansFile);
    write(log, logFile);
    write(sites, sitesFile);
    write(centers, centersFile);
    write(profile, profileFile);
    write(equipment, equipmentFile);
    write(certifications, certificationsFile);
    write(insurance, insuranceFile);
    write(diveProfiles, diveProfilesFile);
    write(vizuProfiles, vizuProfilesFile);
    if (first) {
        std::rethrow_exception(first);
    }
}

} // namespace ostrakel
