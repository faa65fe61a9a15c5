// The gas-set page's model in the state: its draft file read on first use, saved on each change
// with members of later versions kept, a damaged file kept aside, and limits that follow the
// current plan's.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_drafts.hpp"
#include "trevanor/state/store_proposal.hpp"

#include "ostrakel/deco/gas_proposal.hpp"

namespace trevanor::tests::store_gas_set_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;

namespace {

constexpr std::string_view draftFile = "gasset.json";

/// The files kept aside in the safety folder whose name starts with the draft file's.
std::vector<std::string> keptAside(const Folders& folders) {
    std::vector<std::string> found;
    const auto copies = folders.dir() / "safety-copies";
    if (!fs::exists(copies)) {
        return found;
    }
    for (const auto& entry : fs::directory_iterator(copies)) {
        const auto name = entry.path().filename().string();
        if (name.rfind(draftFile, 0) == 0) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            found.push_back(text.str());
        }
    }
    return found;
}

PlanInput storedDraft(const std::string& name) {
    auto plan = PlanInput::sampleTech();
    plan.name = name;
    plan.settings.gasSetProposed.reset();
    return plan;
}

} // namespace

class StoreGasSetTest : public QObject {
    Q_OBJECT

private slots:
    void withoutAFileTheDraftIsANewOpenCircuitSet() {
        Folders folders;
        Session session(folders);
        QVERIFY(!session->drafts().gasSetMade());
        const PlanInput& draft = session->drafts().gasSet().draft();
        QVERIFY(session->drafts().gasSetMade());
        QVERIFY(!draft.isCCR());
        QCOMPARE(draft.levels.size(), std::size_t{1});
        QCOMPARE(draft.levels.front().depthM, 60.0);
        QVERIFY(ostrakel::GasProposal::isProposed(draft));
        QCOMPARE(draft.settings.model, ostrakel::DecoModel::buhlmannGF(30, 70));
        // Made once: later reads give the same model.
        QCOMPARE(&session->drafts().gasSet(), &session->drafts().gasSet());
        QVERIFY(!folders.exists(draftFile));
    }

    void aStoredDraftComesBackAndKeepsMembersOfLaterVersions() {
        Folders folders;
        Session session(folders);
        session->storage().save(storedDraft("Stored set"), draftFile);
        // A later version wrote a member this one does not know.
        auto text = folders.read(draftFile);
        const auto brace = text.find('{');
        QVERIFY(brace != std::string::npos);
        text.insert(brace + 1, "\"laterMember\": {\"kept\": true},");
        folders.write(draftFile, text);

        session.start();
        auto& model = session->drafts().gasSet();
        QCOMPARE(model.draft().name, std::string("Stored set"));
        auto edited = model.draft();
        edited.name = "Edited set";
        QSignalSpy changed(session.store.get(), &Store::gasSetChanged);
        model.set(edited, false);
        QCOMPARE(changed.count(), 1);
        const auto written = folders.read(draftFile);
        QVERIFY(written.find("Edited set") != std::string::npos);
        QVERIFY(written.find("laterMember") != std::string::npos);

        session.start();
        QCOMPARE(session->drafts().gasSet().draft().name, std::string("Edited set"));
    }

    void anUnusableFileIsKeptAsideAndTheNewDraftIsSaved() {
        struct Case {
            const char* name;
            std::function<std::string(Session&, Folders&)> bytes;
        };
        const std::vector<Case> cases{
            {"damaged JSON", [](Session&, Folders&) { return std::string("{\"id\": \"4a"); }},
            {"a plan without levels",
             [](Session& session, Folders& folders) {
                 auto plan = storedDraft("No levels");
                 plan.levels.clear();
                 session->storage().save(plan, draftFile);
                 return folders.read(draftFile);
             }},
        };
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            const std::string bytes = c.bytes(session, folders);
            folders.write(draftFile, bytes);
            session.start();
            auto& model = session->drafts().gasSet();
            QVERIFY2(model.draft().levels.size() == 1, c.name);
            QVERIFY2(model.draft().name != "No levels", c.name);
            const auto aside = keptAside(folders);
            QVERIFY2(std::find(aside.begin(), aside.end(), bytes) != aside.end(), c.name);

            auto edited = model.draft();
            edited.name = "After the damage";
            model.set(edited, false);
            QVERIFY2(folders.read(draftFile).find("After the damage") != std::string::npos, c.name);
        }
    }

    void aProposedDraftIsProposedAgainOnTheStateWorkers() {
        Folders folders;
        Session session(folders);
        auto& model = session->drafts().gasSet();
        auto deeper = model.draft().withDepth(45, 0);
        QVERIFY(ostrakel::GasProposal::isProposed(deeper));
        model.set(deeper, false);
        QVERIFY(model.reproposing());
        QTRY_VERIFY(!model.reproposing());
        QCOMPARE(model.draft().levels.front().depthM, 45.0);
        QVERIFY(ostrakel::GasProposal::isProposed(model.draft()));
    }

    void theLimitsFollowTheCurrentPlanOnceTheModelIsMade() {
        Folders folders;
        Session session(folders);
        ostrakel::CertCapabilities lean;
        lean.maxOxygenFraction = 0.4;
        auto limits = std::make_shared<std::optional<ostrakel::CertCapabilities>>(lean);
        session->proposal().setCertLimitSource(
            CertLimitSource{[limits](const PlanInput&) { return *limits; },
                            [limits](const PlanInput&) { return *limits; }});
        QCOMPARE(session->drafts().gasSet().caps(), std::optional(lean));

        ostrakel::CertCapabilities shallow;
        shallow.maxDepthM = 30;
        *limits = shallow;
        QSignalSpy changed(session.store.get(), &Store::gasSetChanged);
        session->proposal().certLimitsChanged();
        QCOMPARE(session->drafts().gasSet().caps(), std::optional(shallow));
        QVERIFY(changed.count() >= 1);
    }
};

TREVANOR_QT_MAIN(StoreGasSetTest)
} // namespace trevanor::tests::store_gas_set_test
#include "store_gas_set_test.moc"
