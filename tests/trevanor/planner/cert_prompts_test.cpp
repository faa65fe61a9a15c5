// The planner's question about a plan beyond the cards reads in the language it is asked in.
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/planner/plan_issues_button.hpp"
#include "trevanor/state/store_cert.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/tech/tech_planner_view.hpp"

#include "tests/support/scoped_globals.hpp"

#include "ostrakel/cert/cert_confirmations.hpp"

#include <QLabel>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <optional>
#include <set>

namespace trevanor::tests::cert_prompts_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::tests::ScopedLanguage;

namespace {

/// The box of that name on screen; one answered may wait to be deleted.
QMessageBox* shownBox(QWidget& root, const char* name) {
    for (auto* box : root.findChildren<QMessageBox*>(QString::fromLatin1(name))) {
        // Visibility tells the open box from one already answered, which keeps its name and parent
        // until its deletion is delivered.
        if (box->isVisible()) {
            return box;
        }
    }
    // Null means not on screen yet, which lets callers repeat the lookup inside QTRY_VERIFY until
    // the box comes up.
    return nullptr;
}

} // namespace

// Both tests create a technical plan that the stored card does not cover, wait for its
// calculation, and compare the question on screen with the issues the certificate check reports at
// that moment. The view is built after the plan is ready, so the question has to come up with it.
class CertPromptsTest : public QObject {
    Q_OBJECT

private slots:
    void aQuestionFoundInOneLanguageIsAskedInTheLanguageOfTheMoment() {
        Folders folders;
        folders.write("certifications.json",
                      R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","agency":"padi",)"
                      R"("level":"Open Water"}])");
        // Optional, so the session can be created inside the English scope and outlive it.
        // Declared after the folders, it is destroyed before them.
        std::optional<Session> session;
        std::optional<QString> english;
        {
            // Found while the diver reads English, before the planner is on screen.
            const ScopedLanguage language("en");
            session.emplace(folders);
            QVERIFY(session->settled());
            (*session)->plans().newTechPlan(false);
            (*session)->cert().useTypicalEquipment();
            // The check judges the calculated plan, so the prompt is asked for once the
            // calculation has ended.
            QTRY_VERIFY(!(*session)->plans().techBusy());
            (*session)->cert().checkPrompt();
            QVERIFY((*session)->cert().confirmPrompt());
            // Kept as plain text, because the same prompt is worded anew after the language
            // changes.
            english = QString::fromStdString(
                ostrakel::CertCheck::confirmText(*(*session)->cert().confirmPrompt()));
        }
        // Asked once the planner comes up, in Russian by then.
        const ScopedLanguage language("ru");
        TechPlannerView view(*session->store);
        view.resize(1200, 800);
        view.show();
        QMessageBox* confirm = nullptr;
        // The assignment sits inside the condition so that each retry looks the box up again; the
        // inner parentheses mark it as intended.
        QTRY_VERIFY((confirm = shownBox(view, "cert.confirm")));
        const auto asked = confirm->informativeText();
        // Equal texts would mean that the wording was frozen when the question was found.
        QVERIFY2(asked != *english, qPrintable(asked));
        // Every item in Russian: what the check says now of the same plan.
        for (const auto& issue : (*session)->cert().techIssues()) {
            QVERIFY2(asked.contains(QString::fromStdString(issue.item)), qPrintable(asked));
        }
        // Answers the question, so no open box is left when the view goes out of scope ahead of
        // the session.
        confirm->findChild<QPushButton*>("cert.change")->click();
    }

    void aLapsedCardAloneLeavesEveryNeedOfTheTrimixPlanNamed() {
        // Each language gets its own folders, session and view, so an answer given in the first
        // round cannot silence the question in the second.
        for (const char* code : {"en", "ru"}) {
            const ScopedLanguage language(code);
            Folders folders;
            // The diver's only card, lapsed years ago.
            folders.write("certifications.json",
                          R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","agency":"tdi",)"
                          R"("level":"Advanced Nitrox","expirationDate":700000000}])");
            Session session(folders);
            QVERIFY(session.settled());
            session->plans().newTechPlan(false);
            session->cert().useTypicalEquipment();
            QTRY_VERIFY(!session->plans().techBusy());
            // The lapsed card must give no limits at all. Otherwise the needs below would be
            // measured against what it once allowed.
            QVERIFY(!session->cert().caps().active());
            const auto issues = session->cert().techIssues();
            // Collects keys for a lookup by name: the four needs must be among them, and further
            // issues do not fail the test.
            std::set<std::string> keys;
            for (const auto& issue : issues) {
                keys.insert(issue.key);
            }
            for (const char* need : {"depth", "helium", "oxygen", "deco"}) {
                QVERIFY2(keys.contains(need), need);
            }

            TechPlannerView view(*session.store);
            view.resize(1200, 800);
            view.show();
            QMessageBox* confirm = nullptr;
            QTRY_VERIFY((confirm = shownBox(view, "cert.confirm")));
            const QString asked = confirm->informativeText();
            for (const auto& issue : issues) {
                QVERIFY2(asked.contains(QString::fromStdString(issue.item)), qPrintable(asked));
            }
            confirm->findChild<QPushButton*>("cert.continue")->click();

            // The result's list names them too, in the catalogue's words, beside the lapsed card.
            PlanIssuesButton* button = nullptr;
            QTRY_VERIFY((button = view.findChild<PlanIssuesButton*>("plan.issues")));
            button->openPopover();
            QTRY_VERIFY(button->popover() && button->popover()->isVisible());
            QStringList shown;
            for (auto* label : button->popover()->findChildren<QLabel*>()) {
                // Joined with line breaks, the labels can be searched as one text, though a
                // sentence split over two labels would not be found.
                shown << label->text();
            }
            const QString all = shown.join('\n');
            for (const auto& issue : issues) {
                // A label may hold rich text, where a character such as < is written as &lt;, or
                // plain text. Either form counts.
                QVERIFY2(all.contains(QString::fromStdString(issue.text()).toHtmlEscaped()) ||
                             all.contains(QString::fromStdString(issue.text())),
                         qPrintable(all));
            }
            // The note is dereferenced without a check, so a session with this lapsed card has to
            // supply one.
            QVERIFY2(all.contains(QString::fromStdString(*session->cert().note())),
                     qPrintable(all));
        }
    }
};

TREVANOR_QT_MAIN(CertPromptsTest)
} // namespace trevanor::tests::cert_prompts_test
#include "cert_prompts_test.moc"
