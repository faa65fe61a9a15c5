// Start-up over empty, sample and damaged data folders: what each field starts as, which file
// is written, and that nothing the user stored is lost.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_drafts.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_rec.hpp"
#include "trevanor/state/store_requests.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/text/i18n.hpp"

#include <nlohmann/json.hpp>

namespace trevanor::tests::store_startup_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;

namespace {

// Uses the date coding of the data folder. The plan file named by the launch environment further
// down is written with the sync coding instead.
std::string planRecord(const PlanInput& plan) {
    return ostrakel::toJson(plan, ostrakel::DateCoding::store).dump();
}

// Depth, duration and gas stay the same in each call, so acceptance turns on the number of dives
// and the interval alone. The 32 serves as a marker: a fresh state has 21, so gasO2 tells whether
// the stored state was taken.
std::string recRecord(std::size_t dives, double interval = 60) {
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t i = 0; i < dives; ++i) {
        list.push_back({{"id", ostrakel::Uuid::random().text()},
                        {"depthM", 12},
                        {"durationMin", 20},
                        {"surfaceIntervalMin", interval}});
    }
    return nlohmann::json{{"dives", list}, {"gasO2", 32}}.dump();
}

// Enabling adds the vizu part that the draft list requires; a plain sample without it is refused,
// as the fallback test below shows. The stages are emptied so that the draft differs from the
// sample.
PlanInput caveDraft(const std::string& name) {
    auto plan = ostrakel::VizuEdit::enable(PlanInput::sampleTech());
    plan.name = name;
    plan.vizu.mutate().stages.clear();
    return plan;
}

} // namespace

// Each test prepares files or settings first and then opens a Session, whose construction does the
// loading. Units and language are global to the process, so the tests that change them set them
// back at the end for those that run later.
class StoreStartupTest : public QObject {
    Q_OBJECT

private slots:
    // Sample values live in memory and do not turn into files by themselves: after start-up the
    // stamp exists, but neither current.json nor the draft list does. Otherwise a later launch
    // could not tell an untouched sample from a plan the diver stored.
    void emptyFolderStartsWithSamplesAndWritesOnlyTheStamp() {
        Folders folders;
        Session session(folders);
        QVERIFY(session->saved().empty());
        QVERIFY(session->drafts().vizuDrafts().empty());
        QVERIFY(session->equipment().empty());
        QVERIFY(session->vizuProfiles().empty());
        QCOMPARE(session->kits().planDefaults(), ostrakel::PlanDefaults());
        QCOMPARE(session->recPlanner().rec().dives.size(), std::size_t{1});
        QCOMPARE(session->recPlanner().rec().cylinderL, 12.0);
        QCOMPARE(session->recPlanner().rec().dives.front().durationMin, 15.0);
        QVERIFY(session->tech().settings.gasSwitchMinutes >= 1);
        QVERIFY(session->plans().templatePlan());
        // templatePlan() remembers the id of the sample that was opened, which ties it to the
        // current plan. It is empty when the plan came from a file, as the next test checks.
        QCOMPARE(session->plans().templatePlan()->first, session->tech().id);
        QVERIFY(!session->showMessage());
        QVERIFY(session->kits().units() == ostrakel::UnitSystem::metric);
        QCOMPARE(session->plans().result().error.value_or(""), ostrakel::I18n::text(0));
        QVERIFY(folders.exists("storage-meta.json"));
        QVERIFY(!folders.exists("drafts-vizu.json"));
        QVERIFY(!folders.exists("current.json"));
    }

    // A stored switch time of 0 is raised to 1 on opening, while the name and id stay as stored.
    // The id matters, because it is what identifies the plan elsewhere.
    void storedPlanIsOpenedWithItsSwitchTimeRaised() {
        Folders folders;
        auto plan = PlanInput::sampleCCR();
        plan.name = "Stored";
        plan.settings.gasSwitchMinutes = 0;
        folders.write("current.json", planRecord(plan));
        Session session(folders);
        QCOMPARE(session->tech().name, std::string("Stored"));
        QCOMPARE(session->tech().id, plan.id);
        QCOMPARE(session->tech().settings.gasSwitchMinutes, 1.0);
        QVERIFY(!session->plans().templatePlan());
    }

    // Compares real English wording, so the language is fixed for the test and the earlier one is
    // put back at the end. Changing these sentences in the text table means changing them here
    // too.
    void aDamagedCurrentPlanOpensItsSafetyCopyAndSaysTheLastChangeIsLost() {
        const std::string language = ostrakel::I18n::language();
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        auto plan = PlanInput::sampleTech();
        plan.name = "Before the crash";
        // Cut off mid-write, as by a crash or a full disk.
        folders.write("current.json", planRecord(plan).substr(0, 40));
        fs::create_directories(folders.dir() / "safety-copies");
        // The safety copy is the whole record of the same plan under the name
        // current.json.lastgood, and the name read back below can come only from there.
        folders.write("safety-copies/current.json.lastgood", planRecord(plan));
        Session session(folders);
        QCOMPARE(session->tech().name, std::string("Before the crash"));
        QVERIFY(session->showMessage());
        const std::string& message = session->message();
        // Said in the planner's words, not as a bare file name.
        QVERIFY2(message.find("The plan open in the planner was damaged") != std::string::npos,
                 message.c_str());
        QVERIFY2(message.find("last change is lost") != std::string::npos, message.c_str());
        ostrakel::I18n::setLanguage(language);
    }

    // The counterpart of the damaged case: a file that reads well must not raise a message, or
    // each launch would start with an alarm.
    void anIntactCurrentPlanSaysNothing() {
        Folders folders;
        auto plan = PlanInput::sampleTech();
        plan.name = "Intact";
        folders.write("current.json", planRecord(plan));
        Session session(folders);
        QCOMPARE(session->tech().name, std::string("Intact"));
        QVERIFY(!session->showMessage());
    }

    // The older file holds a single draft as an object, the newer one a list. The first launch
    // writes the list at once, without persist(), and leaves the older file in place.
    void legacyCaveDraftBecomesTheDraftList() {
        Folders folders;
        const auto draft = caveDraft("Old cave");
        folders.write("draft-vizu.json", planRecord(draft));
        {
            // The block ends the first session before the older file is changed and a second
            // session opens the same folder.
            Session session(folders);
            QCOMPARE(session->drafts().vizuDrafts().size(), std::size_t{1});
            QCOMPARE(session->drafts().vizuDrafts().front().name, std::string("Old cave"));
            QVERIFY(folders.exists("drafts-vizu.json"));
            QVERIFY(folders.exists("draft-vizu.json"));
        }
        // Next launch: the list is read, the older file no longer consulted.
        folders.write("draft-vizu.json", planRecord(caveDraft("Changed since")));
        // The older file now says "Changed since", so finding "Old cave" proves the list was read.
        // Were the older file consulted again, it would bring back outdated drafts on each launch.
        Session again(folders);
        QCOMPARE(again->drafts().vizuDrafts().size(), std::size_t{1});
        QCOMPARE(again->drafts().vizuDrafts().front().name, std::string("Old cave"));
    }

    // What triggers the fallback is the lack of a usable draft, not the lack of the list file. The
    // stored plan decodes well but has no vizu part, so it is refused, the older draft takes its
    // place, and the rewritten list has to carry both.
    void draftListWithoutUsableDraftFallsBackToTheLegacyDraftAndKeepsTheRefusedOne() {
        Folders folders;
        auto plain = PlanInput::sampleTech();
        plain.name = "Not a cave";
        folders.write("drafts-vizu.json", "[" + planRecord(plain) + "]");
        folders.write("draft-vizu.json", planRecord(caveDraft("Legacy")));
        Session session(folders);
        QCOMPARE(session->drafts().vizuDrafts().size(), std::size_t{1});
        QCOMPARE(session->drafts().vizuDrafts().front().name, std::string("Legacy"));
        // The refused draft is still in the file beside the migrated one.
        const auto text = folders.read("drafts-vizu.json");
        QVERIFY(text.find("Legacy") != std::string::npos);
        QVERIFY(text.find("Not a cave") != std::string::npos);
    }

    // Probes both sides of each limit: 64 dives pass and 65 do not; an interval of 525600 minutes,
    // which is 365 × 24 × 60, passes and one minute more does not. A negative interval and an
    // empty dive list are refused as well.
    void recreationalStateOutsideItsLimitsStartsFresh() {
        struct Case {
            const char* name;
            std::string json;
            bool accepted;
        } cases[] = {
            {"64 dives", recRecord(64), true},
            {"65 dives", recRecord(65), false},
            {"a year's interval", recRecord(2, 525'600), true},
            {"past a year", recRecord(2, 525'601), false},
            {"negative interval", recRecord(2, -1), false},
            {"no dives", recRecord(0), false},
        };
        for (const auto& c : cases) {
            Folders folders;
            folders.write("rec.json", c.json);
            Session session(folders);
            // One value out of range discards the stored state as a whole instead of trimming it:
            // gasO2 falls back to 21 although the stored 32 was in order.
            QVERIFY2(session->recPlanner().rec().gasO2 == (c.accepted ? 32 : 21), c.name);
        }
    }

    // The three plans fail at different stages: the first loads, the second decodes but breaks a
    // limit, the third cannot be decoded at all. That leaves one saved plan and two held ones, and
    // the held ones have to survive the next save.
    void recordFilesLoadAndRefusedRecordsAreHeldNotLost() {
        Folders folders;
        auto good = PlanInput::sampleTech();
        good.name = "Good plan";
        auto invalid = PlanInput::sampleTech();
        invalid.name = "Broken plan";
        invalid.settings.descentRate = 500; // fails the editable-draft check
        folders.write("plans.json", "[" + planRecord(good) + "," + planRecord(invalid) +
                                        R"(,{"id":"x","name":"Undecodable"}])");
        // The log record carries a field the program does not know, which has to come through
        // loading and saving.
        folders.write("divelog.json", R"([{"id":"L1","depth":31.5,"future":"kept"}])");
        folders.write("profile.json", R"({"name":"Ann","extra":1})");
        // Two records share the id S1. The earlier one stays and the later one is dropped, so
        // three records give two sites, and the one without a name is still accepted.
        folders.write("divesites.json",
                      R"([{"id":"S1","name":"First"},{"id":"S2"},{"id":"S1","name":"Second"}])");
        Session session(folders);
        QCOMPARE(session->saved().size(), std::size_t{1});
        QCOMPARE(session->saved().front().name, std::string("Good plan"));
        QCOMPARE(session->plans().damagedPlans().size(), std::size_t{2});
        QVERIFY(session->showMessage());
        QVERIFY(session->message().find("plans.json") != std::string::npos);
        QCOMPARE(session->log().size(), std::size_t{1});
        QCOMPARE(session->sites().size(), std::size_t{2});
        // Held in a local variable because find() returns a pointer into it. The check goes step
        // by step, since the key may be missing or its value may not be a string.
        const ostrakel::AnyJSON first = session->sites().front().value();
        const auto* firstName = first.find("name");
        QVERIFY(firstName && firstName->asString() && *firstName->asString() == "First");

        // Saving writes the held plans and the untyped records back unchanged.
        QVERIFY(session->persist());
        const auto plans = folders.read("plans.json");
        QVERIFY(plans.find("Broken plan") != std::string::npos);
        QVERIFY(plans.find("Undecodable") != std::string::npos);
        QVERIFY(folders.read("divelog.json").find("\"future\"") != std::string::npos);
        QVERIFY(folders.read("profile.json").find("Ann") != std::string::npos);
    }

    // The stored word has to match exactly, including case: "Imperial" counts as no valid setting
    // and leaves metric.
    void unitsComeOnlyFromAnExactSetting() {
        for (const auto& [stored, expected] :
             {std::pair{"imperial", ostrakel::UnitSystem::imperial},
              std::pair{"Imperial", ostrakel::UnitSystem::metric},
              std::pair{"metric", ostrakel::UnitSystem::metric}}) {
            Folders folders;
            // Resets the global units first, so that the imperial result of the previous round
            // does not carry over into this one.
            ostrakel::Units::set(ostrakel::UnitSystem::metric);
            {
                // The block closes this Defaults object before the session starts, so the setting
                // is in place when start-up looks for it.
                Defaults defaults;
                defaults.setText("units", stored);
            }
            Session session(folders);
            QVERIFY2(session->kits().units() == expected, stored);
            // The units are held in two places, the kits part of the state and the global used for
            // formatting. Start-up has to set both, or figures would be shown in other units than
            // the ones chosen.
            QVERIFY2(ostrakel::Units::system() == expected, stored);
        }
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    // Goes through three situations: a sample made at first start, which follows the units with
    // round figures; the same plan under a typed name, which is left alone; and a sample stored
    // with a converted name, which keeps its depth while its name follows the units.
    void theSamplePlanIsNamedInTheDiversUnits() {
        // First start with imperial already chosen: the sample is a round 150 ft plan at
        // 3000 psi. The units then change under it: left as opened, it takes the round figures
        // of the units of the moment (45 m at 200 bar), and its name states them in either
        // language; a name the diver typed stays, and so do the figures of that plan.
        Folders folders;
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        {
            Defaults defaults;
            defaults.setText("units", "imperial");
        }
        // Formats in the units of the moment and removes the narrow no-break space that groups
        // thousands, so 3000 can be compared as plain digits.
        const auto shown = [](double value, ostrakel::UnitQuantity quantity) {
            return QString::fromStdString(ostrakel::Units::number(value, quantity))
                .remove(QChar(0x202F));
        };
        {
            Session session(folders);
            QCOMPARE(session->tech().name, std::string("Tx 150 ft"));
            QCOMPARE(shown(session->tech().levels.front().depthM, ostrakel::UnitQuantity::depth),
                     QString("150"));
            QCOMPARE(shown(session->tech().cylinders.front().startPressureBar,
                           ostrakel::UnitQuantity::pressure),
                     QString("3000"));
            // depthM is in metres whatever units are shown, and 150 ft is about 45.72 m. Switching
            // to metric therefore changes the plan itself, to 45.0, and switching back has to
            // restore this exact value.
            const auto planned = session->tech().levels.front().depthM;
            session->kits().setUnits(ostrakel::UnitSystem::metric);
            QCOMPARE(session->tech().name, std::string("Tx 45 m"));
            QCOMPARE(session->tech().levels.front().depthM, 45.0);
            // A mere conversion of 3000 psi would give about 207 bar; the 200 shows that the round
            // metric figure was taken.
            QCOMPARE(session->tech().cylinders.front().startPressureBar, 200.0);
            // Kept as made, the name reads in the unit word of the language chosen since.
            session->kits().changeLanguage("ru");
            // Only the shown name follows the language. The stored name keeps its plain unit word,
            // as the next comparison under Russian shows, so it can still be recognised as the
            // sample's.
            QCOMPARE(ostrakel::PlanCodes::shownName(session->tech()), std::string("Tx 45 \u043c"));
            session->kits().setUnits(ostrakel::UnitSystem::imperial);
            QCOMPARE(session->tech().name, std::string("Tx 150 ft"));
            QCOMPARE(session->tech().levels.front().depthM, planned);
            QCOMPARE(ostrakel::PlanCodes::shownName(session->tech()),
                     std::string("Tx 150 \u0444\u0442"));
            session->kits().changeLanguage("en");
            QCOMPARE(ostrakel::PlanCodes::shownName(session->tech()), std::string("Tx 150 ft"));
            auto typed = session->tech();
            // Begins just like the sample's own metric name, so this also proves that a partial
            // match is not enough for a plan to be renamed.
            typed.name = "Tx 45 m at the wall";
            session->setTech(typed);
            session->kits().setUnits(ostrakel::UnitSystem::metric);
            QCOMPARE(session->tech().name, std::string("Tx 45 m at the wall"));
            QCOMPARE(session->tech().cylinders.front().startPressureBar,
                     typed.cylinders.front().startPressureBar);
            session->kits().changeLanguage("ru");
            QCOMPARE(ostrakel::PlanCodes::shownName(session->tech()),
                     std::string("Tx 45 m at the wall"));
            session->kits().changeLanguage("en");
        }
        {
            // A sample stored by an older version under imperial: a 45 m plan named in
            // converted feet. It is still the sample, named by the depth it has.
            ostrakel::Units::set(ostrakel::UnitSystem::metric);
            auto stored = PlanInput::sampleTech();
            stored.name = "Tx 148 ft";
            folders.write("current.json", planRecord(stored));
            Defaults defaults;
            defaults.setText("units", "metric");
        }
        {
            Session metric(folders);
            QCOMPARE(metric->tech().name, std::string("Tx 45 m"));
            QCOMPARE(metric->tech().levels.front().depthM, 45.0);
            metric->kits().setUnits(ostrakel::UnitSystem::imperial);
            // 148 and not 150: this name is worked out from the stored depth of 45 m, whereas the
            // sample opened at first start moved to a round 150 ft plan.
            QCOMPARE(metric->tech().name, std::string("Tx 148 ft"));
        }
        {
            ostrakel::Units::set(ostrakel::UnitSystem::metric);
            // The same stored sample, now opened with imperial set: the name already fits the
            // depth and stays, and the plan is not moved to 150 ft.
            auto stored = PlanInput::sampleTech();
            stored.name = "Tx 148 ft";
            folders.write("current.json", planRecord(stored));
            Defaults defaults;
            defaults.setText("units", "imperial");
        }
        Session again(folders);
        QCOMPARE(again->tech().name, std::string("Tx 148 ft"));
        QCOMPARE(again->tech().levels.front().depthM, 45.0);
        again->kits().changeLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    // The sessions share one folder but run one after another, each in its own block, so two of
    // them never hold the files at the same time.
    void launchEnvironmentPicksTheStartingPlan() {
        Folders folders;
        {
            Session ccr(folders, {{"TREVANOR_SAMPLE", "ccr"}, {"TREVANOR_SCREEN", "defaults"}});
            QVERIFY(ccr->tech().isCCR());
            // The request comes from TREVANOR_SCREEN, not from the sample: the next session sets
            // no screen and must not have it.
            QVERIFY(ccr->requests().scrollToPlanDefaults());
        }
        {
            Session noBailout(folders, {{"TREVANOR_SAMPLE", "ccrnobailout"}});
            // Goes through all the cylinders, since one left with a bailout or deco role would
            // defeat the purpose of this sample.
            for (const auto& cylinder : noBailout->tech().cylinders) {
                QVERIFY(cylinder.role != ostrakel::GasRole::bailout &&
                        cylinder.role != ostrakel::GasRole::deco);
            }
            QVERIFY(!noBailout->requests().scrollToPlanDefaults());
        }
        {
            Session cave(folders, {{"TREVANOR_SAMPLE", "vizu"}});
            QVERIFY(cave->tech().vizu.has_value());
        }
        {
            Session ccr45(folders, {{"TREVANOR_SAMPLE", "ccr45"}});
            QVERIFY(ccr45->tech().isCCR());
            QVERIFY(ccr45->tech().cylinders.front().role == ostrakel::GasRole::diluent);
        }
        auto multi = PlanInput::sampleTech();
        multi.name = "From a file";
        const auto file = folders.file("plan-file.json");
        // A plan file given at launch is read with the sync date coding, unlike current.json, so
        // planRecord() would not do here.
        folders.write("plan-file.json", ostrakel::toJson(multi, ostrakel::DateCoding::sync).dump());
        {
            Session fromFile(folders,
                             {{"TREVANOR_SAMPLE", "multistage"}, {"TREVANOR_PLAN_FILE", file}});
            QCOMPARE(fromFile->tech().name, std::string("From a file"));
        }
        {
            // An unreadable plan file leaves the ordinary starting plan.
            Session missing(folders, {{"TREVANOR_SAMPLE", "multistage"},
                                      {"TREVANOR_PLAN_FILE", folders.dir() / "missing.json"}});
            // The previous session opened "From a file" over this same folder, so this also shows
            // that a plan given at launch does not stay behind as the current plan.
            QVERIFY(missing->tech().name != "From a file");
        }
    }
};

TREVANOR_QT_MAIN(StoreStartupTest)
} // namespace trevanor::tests::store_startup_test
#include "store_startup_test.moc"
