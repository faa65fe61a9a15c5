// Kits and their main mark, plan defaults, the cave team and gas prices with their files, the
// interface language, the unit system and the certification switches.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_rec.hpp"
#include "trevanor/state/store_vizu.hpp"

#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/text/i18n.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>

namespace trevanor::tests::store_kits_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::EquipmentKit;
using ostrakel::PlanInput;

// Changes kits, plan defaults, team, prices, language, units and switches through session->kits(),
// then looks for the effect in the plan, the message, the files or the defaults. Values that do
// not fit are refused whole, and the state before them stays. A relaunch is played either by
// session.start() or by opening a second Session on the same Folders. Language and units belong to
// the process and set off new calculations, so their test waits with session.settled() and puts
// both back at the end.
class StoreKitsTest : public QObject {
    Q_OBJECT

private slots:
    void applyingKits() {
        Folders folders;
        // The session starts on the ccr sample so that a kit with a rebreather fits its plan and
        // the open-circuit kit further down does not.
        Session session(folders, {{"TREVANOR_SAMPLE", "ccr"}});
        auto ccrKit = EquipmentKit::captured(PlanInput::sampleCCR());
        ccrKit.rebreather = ostrakel::Rebreather{};
        // A name found nowhere else in the test, so seeing it in the plan proves that the
        // rebreather came from the kit.
        ccrKit.rebreather->name = "Unit of the kit";
        session->kits().applyEquipment(ccrKit);
        QCOMPARE(session->message(), ostrakel::I18n::text(9));
        QVERIFY(session->tech().rebreather);
        QCOMPARE(session->tech().rebreather->name, std::string("Unit of the kit"));
        QCOMPARE(session->tech().equipmentChoice.value_or(""), std::string("own"));

        // An open-circuit kit does not fit a rebreather plan.
        const auto before = session->tech();
        session->kits().applyEquipment(EquipmentKit::captured(PlanInput::sampleTech()));
        QCOMPARE(session->message(), ostrakel::I18n::text(8));
        // The whole plan is compared, so a refused kit that had changed only some of the fields
        // would be caught as well.
        QCOMPARE(session->tech(), before);

        // A plan with its own equipment choice keeps it; the rebreather stays on open circuit.
        auto oc = PlanInput::sampleTech();
        oc.equipmentChoice = "typical";
        oc.rebreather = ostrakel::Rebreather{};
        oc.rebreather->name = "Plan's own";
        // An open-circuit plan replaces the rebreather one, so the same sort of kit that was just
        // refused now fits.
        session->setTech(oc);
        session->kits().applyEquipment(EquipmentKit::captured(PlanInput::sampleTech()));
        QCOMPARE(session->tech().equipmentChoice.value_or(""), std::string("typical"));
        QCOMPARE(session->tech().rebreather->name, std::string("Plan's own"));
    }

    void mainKitMark() {
        Folders folders;
        Session session(folders);
        const auto kit = EquipmentKit::captured(PlanInput::sampleTech());
        const auto other = EquipmentKit::captured(PlanInput::sampleCCR());
        // The second argument says whether this is the main kit. The mark is not kept in the kit
        // but as its id in the plan defaults, so there is at most one.
        session->kits().upsertKit(kit, true);
        QCOMPARE(session->kits().planDefaults().mainKitId, std::optional(kit.id));
        // Saving another kit unmarked leaves the mark alone; only the kit that holds it can lose
        // it this way.
        session->kits().upsertKit(other, false);
        QCOMPARE(session->kits().planDefaults().mainKitId, std::optional(kit.id));
        QCOMPARE(session->equipment().back().id, other.id);
        // The same kit saved unmarked clears the mark. It is found by its id and replaced, so the
        // list still has two kits.
        session->kits().upsertKit(kit, false);
        QVERIFY(!session->kits().planDefaults().mainKitId);
        QCOMPARE(session->equipment().size(), std::size_t{2});

        // Marked again, because the deletion below must have a mark to clear.
        session->kits().upsertKit(kit, true);
        session->kits().deleteKit(kit);
        QVERIFY(!session->kits().planDefaults().mainKitId);
        QCOMPARE(session->message(), ostrakel::I18n::text(760));
        QCOMPARE(session->equipment().size(), std::size_t{1});
        // With no main kit the key is left out of the file, not written with an empty value.
        QVERIFY(folders.read("plandefaults.json").find("mainKitId") == std::string::npos);

        // Defaults survive a relaunch; invalid ones are refused.
        auto defaults = session->kits().planDefaults();
        defaults.gfLow = 45;
        session->kits().savePlanDefaults(defaults);
        auto invalid = defaults;
        // A low factor of 95 above a high one of 20 makes the defaults invalid, and the save is
        // refused as a whole.
        invalid.gfLow = 95;
        invalid.gfHigh = 20;
        session->kits().savePlanDefaults(invalid);
        QCOMPARE(session->kits().planDefaults().gfLow, std::int64_t{45});
        session.start();
        // Read again after the launch: the 45 was stored, and the refused 95 did not reach the
        // file.
        QCOMPARE(session->kits().planDefaults().gfLow, std::int64_t{45});
    }

    void teamAndPricesLiveInTheirOwnFiles() {
        Folders folders;
        ostrakel::TeamMember good;
        good.name = "Ann";
        ostrakel::TeamMember bad;
        bad.name = "Bo";
        // This value alone sets the second member apart from the first, and it is what gets him
        // refused on loading.
        bad.sacLpm = 500;
        // Written before the Session is made, since the team is loaded when it starts.
        folders.write("team.json", "[" + ostrakel::toJson(good).dump() + "," +
                                       ostrakel::toJson(bad).dump() + "]");
        Session session(folders);
        // The refused member is held aside by the file store, not dropped from the file.
        QCOMPARE(session->kits().team().size(), std::size_t{1});
        QCOMPARE(session->kits().team().front().name, std::string("Ann"));
        // The new list names Ann alone, yet saving it must carry the member held aside back into
        // the file.
        session->kits().setTeam({good});
        QVERIFY(folders.read("team.json").find("\"Bo\"") != std::string::npos);
        QVERIFY(!session->vizu().vizuBusy());

        QCOMPARE(session->kits().gasPrices().currency, std::string("EUR"));
        auto prices = session->kits().gasPrices();
        prices.heliumPerL = 0.05;
        session->kits().setGasPrices(prices);
        auto invalid = prices;
        // An empty currency makes the prices invalid; the ones set just before stay in force and
        // are those found after the launch.
        invalid.currency = "";
        session->kits().setGasPrices(invalid);
        QCOMPARE(session->kits().gasPrices().currency, std::string("EUR"));
        session.start();
        QCOMPARE(session->kits().gasPrices().heliumPerL, 0.05);
    }

    void settingsFilesWaitForAPauseInTyping() {
        // One row for each settings file. Each edit starts from the values in force and changes a
        // single one, so the rest of the settings stay valid and the save is not refused.
        struct Case {
            const char* file;
            std::function<void(Store&, double)> edit;
            std::function<double(Store&)> read;
        };
        const Case cases[] = {
            {"plandefaults.json",
             [](Store& store, double v) {
                 auto d = store.kits().planDefaults();
                 d.sacBottom = v;
                 store.kits().savePlanDefaults(d);
             },
             [](Store& store) { return store.kits().planDefaults().sacBottom; }},
            {"gasprices.json",
             [](Store& store, double v) {
                 auto p = store.kits().gasPrices();
                 p.fillFee = v;
                 store.kits().setGasPrices(p);
             },
             [](Store& store) { return store.kits().gasPrices().fillFee; }},
        };
        for (const auto& c : cases) {
            Folders folders;
            // Declared outside the inner block, like the folders, because the file is read once
            // more after the session has ended.
            const auto written = [&folders, &c](double v) {
                // The last argument turns exceptions off: text that does not parse gives a
                // discarded value, in which the number is not found, so the check says no instead
                // of throwing.
                const auto json = nlohmann::json::parse(folders.read(c.file), nullptr, false);
                // Searches the file for the number as JSON writes it, such as 17.5. A new test
                // value must not occur elsewhere in the file, or the check would pass too early.
                return json.dump().find(nlohmann::json(v).dump()) != std::string::npos;
            };
            {
                StoreTiming timing;
                // Long enough for the three edits and the check after them to be over before the
                // pause ends.
                timing.settingsDelay = std::chrono::milliseconds(150);
                Session session(folders, {}, timing);
                // A value typed digit by digit: in force at once, written after the pause.
                for (const double v : {1.0, 17.0, 17.5}) {
                    c.edit(*session.store, v);
                }
                QCOMPARE(c.read(*session.store), 17.5);
                // The file may be absent or hold older settings at this point; only the new value
                // must not be there yet.
                QVERIFY2(!folders.exists(c.file) || !written(17.5), c.file);
                QTRY_VERIFY2(written(17.5), c.file);
                // An immediate save takes a pending one along.
                c.edit(*session.store, 19.5);
                QVERIFY(session->persist());
                // Checked without waiting, so 19.5 must have been written by persist() itself and
                // not by the pause running out.
                QVERIFY2(written(19.5), c.file);
                // Ending the state (quitting) writes the last edit.
                c.edit(*session.store, 21.5);
            }
            // The session was destroyed right after the edit, within the pause, so only its ending
            // can have written 21.5.
            QVERIFY2(written(21.5), c.file);
        }
    }

    void languageAndUnitsRecalculateOnlyWhenTheyChange() {
        Folders folders;
        Session session(folders);
        // The calculations of the launch must be over before the spy is set, or their signals
        // would be counted as caused by the calls below.
        QVERIFY(session.settled());
        QSignalSpy busy(session.store.get(), &Store::busyChanged);
        // Three calls that change nothing: the units in force, the language in force and a
        // language that does not exist.
        session->kits().setUnits(ostrakel::UnitSystem::metric);
        session->kits().changeLanguage(session->kits().language());
        session->kits().changeLanguage("xx");
        QVERIFY(busy.isEmpty());

        const auto language = session->kits().language();
        // Picks a language other than the present one whatever the test starts with: "en" goes to
        // "de", anything else to "en".
        session->kits().changeLanguage(language == "en" ? "de" : "en");
        QVERIFY(session->plans().techBusy() && session->recPlanner().recBusy());
        QCOMPARE(session->defaults().textValue("appLanguage").value_or(""),
                 ostrakel::I18n::language());
        QVERIFY(session.settled());

        bool imperialBeforeRun = false;
        // Notes which units are in force while the plan is being calculated. If the run started
        // before the switch, the flag would stay false.
        connect(session.store.get(), &Store::busyChanged, this, [&] {
            if (session->plans().techBusy()) {
                imperialBeforeRun = ostrakel::Units::isImperial();
            }
        });
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        // Read without waiting, so the busy signal has to come from within setUnits.
        QVERIFY(imperialBeforeRun);
        QCOMPARE(session->defaults().textValue("units").value_or(""), std::string("imperial"));
        QVERIFY(session.settled());
        // Later tests run in the same process and would otherwise inherit imperial units and the
        // other language.
        session->kits().setUnits(ostrakel::UnitSystem::metric);
        session->kits().changeLanguage(language);
        QVERIFY(session.settled());
    }

    void certificationSwitchesAreRemembered() {
        Folders folders;
        {
            // This session ends with its block, so the second one can have the values only from
            // what was stored.
            Session session(folders);
            session->kits().setCertCheckUser(false);
            session->kits().setTesterAccount(true);
            session->kits().setEqDontAsk(true);
        }
        Session session(folders);
        // A remembered "false" must come back as an answer, distinct from no answer at all.
        QCOMPARE(session->kits().certCheckUser(), std::optional(false));
        QVERIFY(session->kits().testerAccount());
        QVERIFY(session->kits().eqDontAsk());
        // Setting no answer clears the stored value, so the next launch finds none.
        session->kits().setCertCheckUser(std::nullopt);
        QVERIFY(!session->defaults().boolValue("certCheckUser"));
    }
};

TREVANOR_QT_MAIN(StoreKitsTest)
} // namespace trevanor::tests::store_kits_test
#include "store_kits_test.moc"
