// Every record list of the data folder, damaged without a good copy, keeps its whole records
// before the damage, with one notice, and is not written over until they change.
#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/profile/insurance_policy.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/util/uuid.hpp"

#include "../../support/scoped_globals.hpp"
#include "store_test_support.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace ostrakel::tests::list_salvage_test_cpp {
namespace {

// Gives one record as compact JSON text through its RecordCoding, so that the damage functions can
// join and cut records as plain strings. dump() without an indent puts no spaces after colons,
// which the cut inside a string relies on.
template <class R> std::string encoded(const R& record) {
    nlohmann::json out;
    RecordCoding<R>::encode(record, out);
    return out.dump();
}

/// Loads the list as the application does and gives how many records it returned.
using Loader = std::function<std::size_t(const fs::path&, JSONFileStore::LoadReport&,
                                         std::vector<std::string>&)>;

/// A list read through a plain store of the folder, with the application's check of a record.
template <class R>
Loader storeLoader(std::string file, JSONFileStore::Validate<std::vector<R>> ok) {
    // The lambda takes over the file name and the check, because it is kept in a ListCase and runs
    // long after storeLoader has returned.
    return [file = std::move(file), ok = std::move(ok)](const fs::path& folder,
                                                        JSONFileStore::LoadReport& report,
                                                        std::vector<std::string>& issues) {
        // Each call builds its own store object, so the second load in the test starts from the
        // folder and not from what the first store held in memory.
        JSONFileStore store(folder);
        const auto list = store.load<std::vector<R>>(file, std::nullopt, ok);
        report = store.lastLoad(file).value_or(JSONFileStore::LoadReport{});
        issues = store.issues();
        // No list at all counts as 0 records, which the expected count of 2 tells apart from a
        // salvaged list.
        return list ? list->size() : 0;
    };
}

// One list file with the records to put in it and the loader that reads it back. The file name is
// a string literal and is used both for the path and for the expected notice.
struct ListCase {
    const char* file;
    /// Three whole stored records, the third one the damage cuts.
    std::vector<std::string> records;
    Loader load;
};

std::vector<ListCase> lists() {
    // json("a") gives {"id":"a","name":"Blue hole","depthM":31.5}, so the three plain records
    // differ in their id alone.
    const auto json = [](const char* id) {
        return std::string(R"({"id":")") + id + R"(","name":"Blue hole","depthM":31.5})";
    };
    const std::vector<std::string> plain = {json("a"), json("b"), json("c")};
    // Captures plain by reference, which holds because jsonList is called only before lists()
    // returns and each ListCase takes its own copy.
    const auto jsonList = [&](const char* file) {
        return ListCase{file, plain, storeLoader<JsonRecord>(file, {})};
    };

    std::vector<std::string> plans, kits, policies, caves, trips;
    // One record of each type per pass, each with its own name and id, so that no two records of a
    // list share an identity.
    for (const char* name : {"First", "Second", "Third"}) {
        auto plan = PlanInput::sampleTech();
        plan.name = name;
        plan.id = Uuid::random();
        plans.push_back(encoded(plan));
        auto kit = EquipmentKit::captured(plan);
        kit.id = Uuid::random();
        kit.name = name;
        kits.push_back(encoded(kit));
        InsurancePolicy policy;
        policy.id = Uuid::random();
        policy.plan = name;
        policy.createdAt = Date{600'000'000};
        policy.updatedAt = Date{650'000'000.5};
        policies.push_back(encoded(policy));
        VizuProfile cave;
        cave.id = std::string("cave-") + name;
        cave.name = name;
        cave.createdAt = 1'700'000'000'000;
        cave.updatedAt = 1'700'000'000'000;
        // The cave has to pass validationError(), which its loader uses as the check of a record:
        // the leg joins the two stations by their ids, "s0" and "s1".
        VizuStation entrance;
        entrance.id = "s0";
        entrance.entrance = true;
        VizuStation end;
        end.id = "s1";
        end.depthM = 12;
        cave.stations = {entrance, end};
        cave.legs = {VizuLeg{"s0", "s1", 40}};
        caves.push_back(encoded(cave));
        Trip trip;
        trip.id = newTripID();
        trip.name = name;
        trips.push_back(encoded(trip));
    }

    return {
        {"plans.json", plans,
         storeLoader<PlanInput>("plans.json",
                                [](const PlanInput& plan) { return isEditableDraft(plan); })},
        jsonList("divelog.json"),
        jsonList("divesites.json"),
        jsonList("divecenters.json"),
        jsonList("certifications.json"),
        jsonList("diveprofiles.json"),
        {"equipment.json", kits, storeLoader<EquipmentKit>("equipment.json", {})},
        {"insurance.json", policies, storeLoader<InsurancePolicy>("insurance.json", {})},
        {"caveprofiles.json", caves,
         storeLoader<VizuProfile>("caveprofiles.json",
                                  [](const VizuProfile& cave) { return !cave.validationError(); })},
        // Trips have a store of their own: read the list the way it does.
        {"trips.json", trips,
         [](const fs::path& folder, JSONFileStore::LoadReport& report,
            std::vector<std::string>& issues) {
             // Building the book must already read the list, since the report is fetched before
             // trips() is called.
             TripBook book(folder);
             report = book.storage().lastLoad(TripBook::fileName).value_or(report);
             issues = book.storage().issues();
             return book.trips().size();
         }},
    };
}

// One way to damage a list. make gets the three whole records and returns the full text of the
// file; it needs all three, as it may index r[2].
struct Damage {
    const char* name;
    std::function<std::string(const std::vector<std::string>&)> make;
};

const Damage damages[] = {
    {"truncated inside the third record",
     [](const std::vector<std::string>& r) {
         // Half of the third record and no closing bracket. The plain record of 43 characters is
         // cut after 21, leaving {"id":"c","name":"Blu as the end of the file.
         return "[" + r[0] + ",\n" + r[1] + ",\n" + r[2].substr(0, r[2].size() / 2);
     }},
    {"junk after the list",
     [](const std::vector<std::string>& r) { return "[" + r[0] + "," + r[1] + "]\n\x01junk"; }},
    {"cut inside a string",
     [](const std::vector<std::string>& r) {
         // Finds the first member with a text value and keeps one character of that value: the
         // plain record ends as {"id":"c with its string still open.
         const auto quote = r[2].find("\":\"");
         return "[" + r[0] + "," + r[1] + "," + r[2].substr(0, quote + 4);
     }},
};

class ListSalvage : public StoreTest {
protected:
    // Fixes the language for the life of each test, so that the notice and the text it is compared
    // with are in one known language.
    ScopedLanguage english{"en"};
};

TEST_F(ListSalvage, EveryListKeepsItsWholeRecordsBeforeTheDamage) {
    for (const auto& list : lists()) {
        for (const auto& damage : damages) {
            SCOPED_TRACE(std::string(list.file) + ": " + damage.name);
            // Empties the folder for each pair of list and damage, so that no copy left by the
            // pair before can serve as a good one. The folder itself goes too and has to be
            // created again.
            fs::remove_all(dir.path());
            fs::create_directories(dir.path());
            const std::string content = damage.make(list.records);
            writeText(at(list.file), content);

            JSONFileStore::LoadReport report;
            std::vector<std::string> issues;
            // Two in each case: the third record is either cut or, with junk after the list, was
            // not written at all.
            EXPECT_EQ(list.load(dir.path(), report, issues), 2u);
            EXPECT_EQ(report.outcome, JSONFileStore::LoadOutcome::salvaged);
            EXPECT_EQ(report.salvagedRecords, 2u);
            // An empty name would make the next line read the folder itself, so the test stops
            // here. The check of issues below guards front() in the same way.
            ASSERT_FALSE(report.copy.empty());
            EXPECT_EQ(readText(dir.path() / report.copy), content);
            ASSERT_FALSE(issues.empty());
            EXPECT_EQ(issues.front(), I18n::text(StoreText::salvaged, list.file, 2, report.copy));
            // Opening again with nothing changed leaves the damaged file as it was.
            EXPECT_EQ(readText(at(list.file)), content);
            // The same two records must come from the damaged file a second time, since the first
            // load did not replace it with the salvaged list.
            EXPECT_EQ(list.load(dir.path(), report, issues), 2u);
            EXPECT_EQ(readText(at(list.file)), content);
        }
    }
}

} // namespace
} // namespace ostrakel::tests::list_salvage_test_cpp
