// Links the system opens the application with: share links, record links and saved plans.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_links.hpp"
#include "trevanor/state/store_plans.hpp"

#include "ostrakel/docs/plan_share.hpp"
#include "ostrakel/sync/deep_link.hpp"
#include "ostrakel/text/i18n.hpp"

#include <algorithm>

namespace trevanor::tests::store_links_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::DeepLink;
using ostrakel::PlanInput;

namespace {

// Gives links and pasted texts to session->links().open() and checks where each one ends. A link
// to a saved plan makes it the current plan, another record link is only published as pendingLink,
// a share link is fetched, an offline share text is decoded into the plan, and anything else
// raises a message. The checks read the plan, the pending link and the message together, since a
// text that took the wrong way would show in one of them. The helper here lowers an id's letters
// for the test of letter case.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

class StoreLinksTest : public QObject {
    Q_OBJECT

private slots:
    void planLinkOpensTheSavedPlanWhateverItsLetterCase() {
        Folders folders;
        Session session(folders);
        auto saved = PlanInput::sampleCCR();
        saved.name = "Linked";
        session->plans().setSaved({PlanInput::sampleTech(), saved});
        // The current plan is a different one, so the name and id checked below can only come from
        // opening the link.
        session->setTech(PlanInput::sampleTech());
        QVERIFY(session.settled());

        // The stored form is upper case; links are written in lower case.
        const std::string id = lowered(saved.id.text());
        // An id without letters would be the same in both cases, and the test would prove nothing.
        QVERIFY(id != saved.id.text());
        session->links().open("trevanor://plan/" + id);
        QCOMPARE(session->tech().id, saved.id);
        QCOMPARE(session->tech().name, std::string("Linked"));
        // The published link keeps the id as it was written, in lower case; only the search for
        // the saved plan ignores case.
        QVERIFY(session->links().pendingLink() == (DeepLink{DeepLink::Kind::plan, id}));
        // Taken through the setter: the plan is computed again.
        QVERIFY(session.settled());
        QVERIFY(!session->plans().result().error);
    }

    void recordLinksArePublishedAndLeaveThePlan() {
        struct Case {
            const char* name;
            std::string link;
            DeepLink::Kind kind;
            std::string id;
        };
        // In the first row no saved plan has the id, so the link is published like any other
        // record link and the plan stays. The web rows carry the route in the path and in the
        // fragment.
        const Case cases[] = {
            {"unknown plan", "trevanor://plan/no-such-plan", DeepLink::Kind::plan, "no-such-plan"},
            {"log", "trevanor://log/7f3a", DeepLink::Kind::log, "7f3a"},
            {"site on the web", "https://trevanor.example/s/site-1", DeepLink::Kind::site,
             "site-1"},
            {"cert in a fragment", "https://trevanor.example/#/certs/A1", DeepLink::Kind::cert,
             "A1"},
        };
        Folders folders;
        Session session(folders);
        const auto plan = session->tech();
        for (const auto& c : cases) {
            // Cleared for each row, so a link left by the row before cannot pass for this one.
            session->links().setPendingLink(std::nullopt);
            session->links().open(c.link);
            QVERIFY2(session->links().pendingLink() == (DeepLink{c.kind, c.id}), c.name);
            QVERIFY2(session->tech() == plan, c.name);
            QVERIFY2(!session->showMessage(), c.name);
        }
    }

    void shareLinksGoToTheServerBeforeAnyRoute() {
        // The isolated build has no account server: the fetch fails with a message, and no
        // record link is published on the way.
        for (const char* link : {"trevanor://p/abcdefgh", "https://trevanor.app/p/abcdefgh"}) {
            Folders folders;
            Session session(folders);
            const auto plan = session->tech();
            session->links().open(link);
            // The fetch fails some time after open() returns, so the message is waited for.
            QTRY_VERIFY2(session->showMessage(), link);
            // Checked after the message, when the fetch is over, so a link published at any point
            // before it and still pending would be found.
            QVERIFY2(!session->links().pendingLink(), link);
            QVERIFY2(session->tech().id == plan.id, link);
        }
    }

    void otherTextSaysItCannotBeRead() {
        Folders folders;
        Session session(folders);
        const auto plan = session->tech();
        // Most of these come close to a valid form: a link without a route, an unknown route, a
        // foreign host, an id with further path parts, and the offline prefix with a payload that
        // does not decode.
        for (const char* text :
             {"hello", "trevanor://", "trevanor://x/1", "https://example.com/",
              "trevanor://plan/../../etc", "mailto:someone@example.com", "TRVAN1.abc"}) {
            // The flag stays up once raised; lowering it proves that this very text raised it.
            session->setShowMessage(false);
            session->links().open(text);
            QVERIFY2(!session->links().pendingLink(), text);
            QVERIFY2(session->showMessage(), text);
            QCOMPARE(session->message(), ostrakel::I18n::text(ostrakel::ShareText::invalid));
            QVERIFY2(session->tech() == plan, text);
        }
    }

    void theOfflineShareTextOpensWhereverItStands() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        auto shared = PlanInput::sampleTech();
        shared.name = "Offline share";
        const std::string payload = ostrakel::PlanShare::encode(shared);
        // The payload is tried inside the full share message, alone, and with blanks and a line
        // break around it.
        for (const std::string& text :
             {ostrakel::PlanShare::message(shared.name, payload), payload, "  " + payload + "\n"}) {
            // Another plan is put back each time, or the name left by the previous form would
            // satisfy the check.
            session->setTech(PlanInput::sampleCCR());
            session->links().open(text);
            QCOMPARE(session->tech().name, std::string("Offline share"));
            // The opened plan gets an id of its own, so it is not taken for the plan it was shared
            // from.
            QVERIFY(session->tech().id != shared.id);
        }
    }
};

TREVANOR_QT_MAIN(StoreLinksTest)
} // namespace trevanor::tests::store_links_test
#include "store_links_test.moc"
