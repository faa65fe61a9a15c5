// A sample plan's name, and the figures of a name the planner made, read the same in the diver's
// units and language on every screen, slate and print that lists or heads the plan, the Plan
// home's last-plan card among them; a name the diver typed reads as typed.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/guided/four/four_parts.hpp"
#include "trevanor/guided/four/four_plan_pages.hpp"
#include "trevanor/guided/pane/plan_tab_context.hpp"
#include "trevanor/guided/plan_slate_sheet.hpp"
#include "trevanor/output/plan_print.hpp"
#include "trevanor/planner/results/notes_view.hpp"
#include "trevanor/planner/results/slate_view.hpp"
#include "trevanor/planner/share_plan_sheet.hpp"
#include "trevanor/planner/team_view.hpp"
#include "trevanor/plans/saved_plans_view.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/tech/tech_planner_view.hpp"
#include "trevanor/tech/tech_results.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <functional>
#include <string>

namespace trevanor::tests::outputs_agree_sample_name_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::UnitSystem;

namespace {

struct Variant {
    const char* name;
    UnitSystem units;
    const char* language;
};

constexpr Variant variants[] = {{"imperial ru", UnitSystem::imperial, "ru"},
                                {"metric ru", UnitSystem::metric, "ru"},
                                {"metric en", UnitSystem::metric, "en"}};

QString labelText(QWidget& root, const char* name) {
    auto* label = root.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

/// Each output that shows the current plan's name, as it reads there.
struct Output {
    const char* name;
    std::function<QString(Store&)> read;
};

const Output outputs[] = {
    {"team header",
     [](Store& store) {
         TeamView view(store);
         return labelText(view, "team.plan.name");
     }},
    {"share sheet",
     [](Store& store) {
         SharePlanSheet sheet(store, store.tech());
         return labelText(sheet, "plan.share.name");
     }},
    {"planner toolbar",
     [](Store& store) {
         TechPlannerView view(store);
         auto* field = view.findChild<QLineEdit*>(QStringLiteral("plan.toolbar.name"));
         return field ? field->text() : QStringLiteral("<none>");
     }},
    {"my plans row",
     [](Store& store) {
         SavedPlansView view(store, {});
         auto* table = view.findChild<QTableWidget*>(QStringLiteral("plans.table"));
         return table && table->item(0, 0) ? table->item(0, 0)->text() : QStringLiteral("<none>");
     }},
};

/// The title of the newest plan's card on the Plan home, once the page has drawn it.
QString lastPlanCard(Store& store) {
    PlanTabContext ctx(store, [](AppSection) {});
    FourPlanPages pages(ctx);
    pages.resize(900, 1400);
    pages.show();
    const auto read = [&pages] {
        auto* card =
            pages.currentPage()->findChild<FourRowButton*>(QStringLiteral("nav.plan.last"));
        return card && card->isVisibleTo(&pages) ? card->title() : QStringLiteral("<none>");
    };
    // The page may draw its rows once the state has settled after it was made; a card that
    // never comes reads as none.
    if (!QTest::qWaitFor([&read] { return read() != QStringLiteral("<none>"); }, workBoundMs)) {
        return QStringLiteral("<none>");
    }
    return read();
}

QString myPlansRow(Store& store) {
    SavedPlansView view(store, {});
    auto* table = view.findChild<QTableWidget*>(QStringLiteral("plans.table"));
    return table && table->item(0, 0) ? table->item(0, 0)->text() : QStringLiteral("<none>");
}

} // namespace

class OutputsAgreeSampleNameTest : public QObject {
    Q_OBJECT

private slots:
    void aSampleNameReadsTheSameOnEveryOutput() {
        for (const Variant& v : variants) {
            LocaleGuard locale;
            Folders folders;
            Session session(folders);
            ostrakel::Units::set(v.units);
            session->kits().changeLanguage(v.language);
            auto sample = ostrakel::PlanInput::sampleTech();
            sample.id = ostrakel::Uuid::random();
            session->plans().setSaved({sample});
            session->plans().load(sample);
            const QString shown =
                QString::fromStdString(ostrakel::PlanCodes::shownName(session->tech()));
            const QString unit = QString::fromStdString(
                ostrakel::Units::label(ostrakel::UnitQuantity::depth, v.units));
            QVERIFY2(shown.endsWith(QStringLiteral(" ") + unit), qPrintable(shown));
            for (const Output& o : outputs) {
                const QString read = o.read(*session.store);
                QVERIFY2(read == shown,
                         qPrintable(
                             QStringLiteral("%1, %2: %3 vs %4").arg(v.name, o.name, read, shown)));
            }
            // The notice of a save names the plan as the list does.
            session->plans().saveCurrent();
            const auto notices = session->notices();
            QVERIFY(!notices.empty());
            const QString said = QString::fromStdString(notices.back());
            QVERIFY2(said.contains(shown), qPrintable(said));
            // A typed name is the diver's and reads as typed everywhere.
            auto typed = session->tech();
            typed.name = "Blue hole 60 ft";
            session->plans().setSaved({typed});
            session->plans().load(typed);
            for (const Output& o : outputs) {
                const QString read = o.read(*session.store);
                QVERIFY2(read == QStringLiteral("Blue hole 60 ft"),
                         qPrintable(QStringLiteral("%1, %2: %3").arg(v.name, o.name, read)));
            }
        }
    }

    // Back on the Plan home after working on a sample, kept as it is or renamed, its last-plan
    // card names the plan as My plans and the planner's notes and slate do.
    void thePlanHomesLastPlanCardNamesThePlanAsMyPlansDoes() {
        for (const Variant& v : variants) {
            LocaleGuard locale;
            Folders folders;
            Session session(folders);
            ostrakel::Units::set(v.units);
            session->kits().changeLanguage(v.language);
            session->defaults().setBool(ostrakel::FourSectionNav::defaultsKey, true);
            auto sample = ostrakel::PlanInput::sampleTech();
            sample.id = ostrakel::Uuid::random();
            session->plans().setSaved({sample});
            session->plans().load(sample);
            QVERIFY2(session.settled(), v.name);
            const std::string typedName =
                std::string(v.language) == "ru" ? "Голубая дыра" : "Blue hole";
            const QString sampleName =
                QString::fromStdString(ostrakel::PlanCodes::shownName(session->tech()));
            const QString unit = QString::fromStdString(
                ostrakel::Units::label(ostrakel::UnitQuantity::depth, v.units));
            QVERIFY2(sampleName.endsWith(QStringLiteral(" ") + unit), qPrintable(sampleName));
            for (const bool renamed : {false, true}) {
                if (renamed) {
                    auto typed = session->tech();
                    typed.name = typedName;
                    session->plans().setSaved({typed});
                    session->plans().load(typed);
                    QVERIFY2(session.settled(), v.name);
                }
                const QString shown = renamed ? QString::fromStdString(typedName) : sampleName;
                const QString what =
                    QStringLiteral("%1, %2").arg(v.name, renamed ? "renamed" : "kept");
                QCOMPARE(QString::fromStdString(ostrakel::PlanCodes::shownName(session->tech())),
                         shown);
                const QString card = lastPlanCard(*session.store);
                QVERIFY2(card == shown, qPrintable(what + ": card " + card + " vs " + shown));
                const QString row = myPlansRow(*session.store);
                QVERIFY2(row == shown, qPrintable(what + ": my plans " + row + " vs " + shown));

                TechPlannerView view(*session.store);
                view.resize(1400, 900);
                view.show();
                auto* pane = view.resultsPane();
                const std::string title = PlanPrint::documentTitle(shown.toStdString());
                pane->setTab(ResultTab::notes);
                QTRY_VERIFY_WITH_TIMEOUT(pane->notesView()->text().find(shown.toStdString()) !=
                                             std::string::npos,
                                         workBoundMs);
                QCOMPARE(pane->notesView()->documentTitle(), title);
                pane->setTab(ResultTab::slate);
                QTRY_COMPARE_WITH_TIMEOUT(pane->slateView()->documentTitle(), title, workBoundMs);
                // The slate's own first line names the plan as its title does: "Tx 45 m" under
                // a title of "Tx 45 м" reads as a second plan.
                const QString firstLine =
                    QString::fromStdString(pane->slateView()->copiedText()).section('\n', 0, 0);
                QVERIFY2(firstLine.startsWith(shown + QStringLiteral(" \u00B7 ")),
                         qPrintable(what + ": slate " + firstLine + " vs " + shown));
            }
        }
    }

    // A guided plan named after its site was listed as "Кордон · 30 м / 20 мин" in feet, beside
    // a slate of "Кордон · 98 фт / 20 мин": the site is the diver's, the figures the planner's.
    void aSiteNamedPlanReadsOneNameInMyPlansTheSlateAndThePlanner() {
        LocaleGuard locale;
        Folders folders;
        Session session(folders);
        ostrakel::Units::set(UnitSystem::metric);
        session->kits().changeLanguage("ru");
        auto& model = session->guided().duzedurid();
        const auto mode = ostrakel::ProvMode::rec;
        model.selectMode(mode);
        model.edit(mode, ostrakel::ProvNode::site, [](ostrakel::TreeAnswers a) {
            a.depth = 30;
            a.time = 20;
            a.site = "Кордон";
            return a;
        });
        model.computePlan(mode, true, false);
        const auto made = [&] {
            return ostrakel::PlanCodes::planName(model.shownTree(mode), model.context(),
                                                 ostrakel::PlanCodes::isRu());
        };
        const auto saved = session->guided().savePlan(mode, made());
        const QString metric = QString::fromStdString(saved.name);
        QVERIFY2(metric.startsWith(QStringLiteral("Кордон · 30 м / ")), qPrintable(metric));
        const QString minutes = metric.section(QStringLiteral(" / "), 1);
        const auto run = ostrakel::DuzeduridMapper::run(model.shownTree(mode), model.context());
        QVERIFY(!run.result.error);

        ostrakel::Units::set(UnitSystem::imperial);
        const QString name = QString::fromStdString(made());
        QCOMPARE(name, QStringLiteral("Кордон · 98 фт / ") + minutes);
        const QString row = myPlansRow(*session.store);
        QVERIFY2(row == name, qPrintable("my plans " + row + " vs " + name));
        PlanSlateSheet sheet(*session.store, run, model.shownTree(mode), made(), {});
        QCOMPARE(sheet.windowTitle(), name);
        const QString sheetLine = QString::fromStdString(sheet.slateText()).section('\n', 0, 0);
        QVERIFY2(sheetLine.startsWith(name + QStringLiteral(" \u00B7 ")),
                 qPrintable("guided slate " + sheetLine));

        // Opened in the planner, its toolbar, slate and slate title read the same name.
        session->plans().load(session->saved().front());
        QVERIFY(session.settled());
        TechPlannerView view(*session.store);
        view.resize(1400, 900);
        view.show();
        auto* field = view.findChild<QLineEdit*>(QStringLiteral("plan.toolbar.name"));
        QVERIFY(field);
        QCOMPARE(field->text(), name);
        auto* pane = view.resultsPane();
        pane->setTab(ResultTab::slate);
        QTRY_COMPARE_WITH_TIMEOUT(pane->slateView()->documentTitle(),
                                  PlanPrint::documentTitle(name.toStdString()), workBoundMs);
        const QString plannerLine =
            QString::fromStdString(pane->slateView()->copiedText()).section('\n', 0, 0);
        QVERIFY2(plannerLine.startsWith(name + QStringLiteral(" \u00B7 ")),
                 qPrintable("planner slate " + plannerLine));

        // A name the diver typed over it stays as typed, in any units.
        auto typed = session->saved().front();
        typed.name = saved.name + " у стенки";
        session->plans().setSaved({typed});
        QCOMPARE(myPlansRow(*session.store), QString::fromStdString(typed.name));
    }
};

TREVANOR_QT_MAIN(OutputsAgreeSampleNameTest)
} // namespace trevanor::tests::outputs_agree_sample_name_test
#include "outputs_agree_sample_name_test.moc"
