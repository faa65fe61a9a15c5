// The problem report form: trimmed texts, consent and attachment, no location, refusal of
// numbers that are not finite, success and failure against the stand-in server.
#include "trevanor/shell/report_problem_view.hpp"

#include "tests/trevanor/shell/online_store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/profile/plan_defaults.hpp"
#include "ostrakel/sync/report_payload.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

using trevanor::ReportProblemSheet;
using trevanor::ReportProblemView;
using trevanor::tests::OnlineSession;

namespace {

// Takes only the top-level names and puts them in a sorted set, so a comparison with an expected
// set fails on a missing member and on an extra one alike, in whatever order the JSON was written.
std::set<std::string> keys(const nlohmann::json& object) {
    std::set<std::string> out;
    for (const auto& [key, value] : object.items()) {
        out.insert(key);
    }
    return out;
}

// Searches the whole tree, depth first, and stops at the first match. In {"plan": {"vizu": {"fix":
// 1}}} a search for "fix" goes through plan and vizu and ends with true. Names must match whole,
// and a plain value gives false, so a string that merely reads "latitude" does not count.
bool holds(const nlohmann::json& value, const std::set<std::string>& names) {
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            if (names.count(key) || holds(member, names)) {
                return true;
            }
        }
    } else if (value.is_array()) {
        for (const auto& member : value) {
            if (holds(member, names)) {
                return true;
            }
        }
    }
    return false;
}

// The label must hold one complete JSON text, since parse throws on anything else. The result is a
// copy from the moment of the call, so a test asks again after it changes the form.
nlohmann::json shown(const ReportProblemView& form) {
    return nlohmann::json::parse(
        form.findChild<QLabel*>("report.preview.text")->text().toStdString());
}

// Puts a position on the cave's entrance, with the very names the location checks search for.
// Without it those checks would pass on a plan that had no location to leave out.
ostrakel::PlanInput cavePlanWithFix() {
    auto plan = ostrakel::PlanInput::sampleTech();
    ostrakel::VizuPlan cave;
    cave.entrance = ostrakel::VizuEntrance{
        .label = "Spring",
        .fix = ostrakel::PlaceFix{
            .source = "phone", .meaning = "current", .latitude = 43.2, .longitude = 5.4}};
    plan.vizu = cave;
    return plan;
}

// Looks the text up in the language in force at the call, so the expected message follows
// initTestCase.
std::string nav(const char* id) {
    return ostrakel::FourSectionNav::text(id, ostrakel::I18n::language());
}

} // namespace

// Drives the form from outside, through widgets found by object name, so names such as
// "report.send" must stay as they are. Each test that posts has its own OnlineSession, and the
// request counts concern that session's server alone.
class ReportProblemViewTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test. The Cancel button is later found by its English caption,
    // and no test here changes the language.
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }

    void sendsTrimmedTextsAndCloses() {
        OnlineSession session;
        ReportProblemSheet sheet(*session.store);
        sheet.open();
        auto* form = sheet.form();
        auto* send = form->findChild<QPushButton*>("report.send");
        // Space, newline and tab together still count as no text, so Send has to stay off.
        form->findChild<QPlainTextEdit*>("report.text")->setPlainText(QStringLiteral(" \n\t "));
        QVERIFY(!send->isEnabled());
        // Only the ends are trimmed: the line break between "shown" and "at" has to survive into
        // the preview.
        form->findChild<QPlainTextEdit*>("report.text")
            ->setPlainText(QStringLiteral("  No stop shown\nat 21 m \n"));
        form->findChild<QPlainTextEdit*>("report.expected")->setPlainText(QStringLiteral("\n6 m "));
        QVERIFY(send->isEnabled());
        // Kept from before the click, because the request is compared with exactly what the form
        // showed.
        const auto preview = shown(*form);
        // An exact set, so it also proves that no payload is offered without consent. "got" is
        // present although this test fills in only the other two texts.
        QCOMPARE(keys(preview), (std::set<std::string>{"text", "expected", "got", "platform",
                                                       "app_version", "engine_version"}));
        QCOMPARE(preview.at("text").get<std::string>(), std::string("No stop shown\nat 21 m"));
        QCOMPARE(preview.at("expected").get<std::string>(), std::string("6 m"));

        QTest::mouseClick(send, Qt::LeftButton);
        // The request travels through the event loop. Waiting for the count also makes the front()
        // below valid.
        QTRY_COMPARE(session.server.count("POST", "/v1/report"), std::size_t(1));
        const auto body = session.server.requests("POST", "/v1/report").front().json();
        QVERIFY(body == preview);
        QVERIFY(!session.server.requests("POST", "/v1/report").front().header("Authorization"));
        // The server has the request before the form has the answer, so the sheet may still be
        // open here. The message is read only once it has gone.
        QTRY_VERIFY(!sheet.isVisible());
        QCOMPARE(session->message(), nav("reportSent"));
        QVERIFY(session->showMessage());
    }

    void consentAttachesThePlanButNoLocation() {
        OnlineSession session;
        // Set before the sheet is built, so there is a plan to offer from the start.
        session->setTech(cavePlanWithFix());
        ReportProblemSheet sheet(*session.store);
        sheet.open();
        auto* form = sheet.form();
        form->findChild<QPlainTextEdit*>("report.text")->setPlainText(QStringLiteral("Turn"));
        QVERIFY(!shown(*form).contains("payload"));
        // isHidden asks about the label itself, whereas isVisible would also be false because of a
        // hidden parent.
        QVERIFY(form->findChild<QLabel*>("report.noPlan")->isHidden());
        form->findChild<QCheckBox*>("report.consent")->setChecked(true);
        const auto preview = shown(*form);
        QVERIFY(preview.contains("payload"));
        // The cave has to be in the payload, or the search for its location on the next line would
        // prove nothing.
        QVERIFY(preview.at("payload").at("plan").at("inputs").contains("vizu"));
        QVERIFY(!holds(preview, {"fix", "latitude", "longitude"}));
        form->findChild<QPlainTextEdit*>("report.expected")->setPlainText(QStringLiteral("A turn"));
        sheet.resize(600, 760);
        trevanor::tests::keepShot(&sheet, "report");

        QTest::mouseClick(form->findChild<QPushButton*>("report.send"), Qt::LeftButton);
        QTRY_COMPARE(session.server.count("POST", "/v1/report"), std::size_t(1));
        const auto body = session.server.requests("POST", "/v1/report").front().json();
        QVERIFY(body.contains("payload"));
        // Searched again in the request: a preview without the location does not show that the
        // body leaves it out too.
        QVERIFY(!holds(body, {"fix", "latitude", "longitude"}));
    }

    void failureKeepsTheFormAsTyped() {
        OnlineSession session;
        // Scripted before the click, so that the report is answered with a failure.
        session.server.script("POST", "/v1/report", {.status = 500, .body = "{}"});
        ReportProblemSheet sheet(*session.store);
        sheet.open();
        auto* form = sheet.form();
        form->findChild<QPlainTextEdit*>("report.text")->setPlainText(QStringLiteral("Crash"));
        form->findChild<QCheckBox*>("report.consent")->setChecked(true);
        auto* send = form->findChild<QPushButton*>("report.send");
        QTest::mouseClick(send, Qt::LeftButton);
        // Checked straight after the click, with no wait: the form must already count as sending,
        // and Send must be off so that a second click cannot post the report again.
        QVERIFY(form->sending());
        QVERIFY(!send->isEnabled());
        QTRY_VERIFY(!form->sending());
        QVERIFY(sheet.isVisible());
        QVERIFY(send->isEnabled());
        QCOMPARE(form->findChild<QPlainTextEdit*>("report.text")->toPlainText(),
                 QStringLiteral("Crash"));
        QVERIFY(form->findChild<QCheckBox*>("report.consent")->isChecked());
        QVERIFY(session->showMessage());
        QVERIFY(!session->message().empty());
        // The wording of the failure is left open; it only has to differ from the message for
        // success.
        QVERIFY(session->message() != nav("reportSent"));
    }

    void closingAsksBeforeTypedTextIsLost() {
        OnlineSession session;
        // Gives null when there is no such widget, so the checks below take a deleted question and
        // a hidden one alike as gone.
        const auto question = [](ReportProblemSheet& sheet) {
            return sheet.findChild<QWidget*>("report.discard");
        };
        {
            // Nothing typed: Escape closes at once.
            ReportProblemSheet sheet(*session.store);
            sheet.open();
            QTest::keyClick(&sheet, Qt::Key_Escape);
            QTRY_VERIFY(!sheet.isVisible());
        }
        // Each way of closing runs through the same steps, and its name is reported when a check
        // fails.
        const struct {
            const char* how;
            std::function<void(ReportProblemSheet&)> close;
        } closes[] = {
            {"Escape", [](ReportProblemSheet& s) { QTest::keyClick(&s, Qt::Key_Escape); }},
            {"the window closed", [](ReportProblemSheet& s) { s.close(); }},
            {"Cancel",
             [](ReportProblemSheet& s) {
                 for (auto* b : s.form()->findChildren<QPushButton*>()) {
                     if (b->text() == QStringLiteral("Cancel")) {
                         b->click();
                     }
                 }
             }},
        };
        for (const auto& c : closes) {
            // The sheet is new for each way, but the session is shared, so the count of zero
            // reports below covers the earlier rounds too.
            ReportProblemSheet sheet(*session.store);
            sheet.open();
            // Text in this field alone has to be enough for the question, with the main text left
            // empty.
            sheet.form()
                ->findChild<QPlainTextEdit*>("report.expected")
                ->setPlainText(QStringLiteral("6 m stop"));
            c.close(sheet);
            // The sheet must still be there right after the attempt, while the question may take a
            // moment to appear.
            QVERIFY2(sheet.isVisible(), c.how);
            QTRY_VERIFY2(question(sheet) != nullptr && question(sheet)->isVisible(), c.how);
            // "Keep editing" keeps the text; two more closes ask once, not twice.
            // Enter keeps the text and sends nothing.
            auto* keep = sheet.findChild<QPushButton*>("report.discard.no");
            // Enter goes to the default button, so that has to be the answer that loses nothing.
            QVERIFY2(keep->isDefault(), c.how);
            QTest::keyClick(keep, Qt::Key_Return);
            QCOMPARE(session.server.count("POST", "/v1/report"), std::size_t(0));
            QTRY_VERIFY2(question(sheet) == nullptr || !question(sheet)->isVisible(), c.how);
            QVERIFY2(sheet.isVisible(), c.how);
            QCOMPARE(sheet.form()->findChild<QPlainTextEdit*>("report.expected")->toPlainText(),
                     QStringLiteral("6 m stop"));
            c.close(sheet);
            c.close(sheet);
            // findChildren counts hidden widgets too, so the question dismissed above must have
            // been deleted or used again. The retry leaves time for a deletion that is still
            // pending.
            QTRY_COMPARE(sheet.findChildren<QWidget*>("report.discard").size(), qsizetype(1));
            sheet.findChild<QPushButton*>("report.discard.yes")->click();
            QTRY_VERIFY2(!sheet.isVisible(), c.how);
        }
    }

    void numbersThatAreNotFiniteAreRefused() {
        auto plan = ostrakel::PlanInput::sampleTech();
        // The untouched sample passes, so the refusals below come from the one number changed.
        QVERIFY(ReportProblemView::any(plan).has_value());
        plan.levels.front().depthM = std::numeric_limits<double>::quiet_NaN();
        QVERIFY(!ReportProblemView::any(plan).has_value());
        // Starts from a fresh sample: with the NaN still in place, the infinity would not be
        // tested by itself.
        plan = ostrakel::PlanInput::sampleTech();
        plan.levels.front().durationMin = std::numeric_limits<double>::infinity();
        QVERIFY(!ReportProblemView::any(plan).has_value());
    }

    void settingsSummary() {
        struct Case {
            const char* name;
            std::optional<double> density;
            const char* water;
        };
        // The rows close in on the limit between the waters: 1.010 is still fresh and 1.011 is
        // already salt. A missing density counts as salt.
        const Case cases[] = {{"no density is salt", std::nullopt, "salt"},
                              {"1.000 fresh", 1.0, "fresh"},
                              {"1.010 fresh", 1.010, "fresh"},
                              {"1.011 salt", 1.011, "salt"},
                              {"1.025 salt", 1.025, "salt"}};
        for (const auto& c : cases) {
            ostrakel::PlanDefaults defaults;
            defaults.gfLow = 35;
            defaults.gfHigh = 75;
            defaults.sacBottom = 18.5;
            defaults.waterDensity = c.density;
            // The second argument comes from the row's name: those that begin with '1' ask for
            // imperial units, and the row without a density asks for metric.
            const auto json = nlohmann::json::parse(ostrakel::ReportPayload::serialize(
                ReportProblemView::settingsJSON(defaults, c.name[0] == '1')));
            QVERIFY2(json.at("water") == c.water, c.name);
            // The low factor comes before the high one, both as whole numbers: 35 and 75 give
            // "35/75", here after the model's name and below on its own.
            QCOMPARE(json.at("model").get<std::string>(), std::string("ZHL-16C GF 35/75"));
            QCOMPARE(json.at("gf").get<std::string>(), std::string("35/75"));
            QCOMPARE(json.at("rmv").get<double>(), 18.5);
            QCOMPARE(json.at("units").get<std::string>(),
                     std::string(c.name[0] == '1' ? "imperial" : "metric"));
        }
    }
};

#include "report_problem_view_test.moc"

namespace trevanor::tests::report_problem_view_test {

TREVANOR_QT_MAIN(ReportProblemViewTest)
} // namespace trevanor::tests::report_problem_view_test
