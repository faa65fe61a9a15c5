// The community block of an atlas record: when it shows, the rows of a cave's published
// contributions, the testers' switch, the update button and the status line.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/atlas_community_section.hpp"

#include "trevanor/atlas/atlas_community_model.hpp"

#include "tests/fake_server/fake_account_server.hpp"
#include "tests/support/memory_secret_store.hpp"

#include "ostrakel/community/atlas_text.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/curl_http_client.hpp"
#include "ostrakel/util/settings.hpp"
#include "tests/support/checkout_paths.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <chrono>
#include <filesystem>
#include <memory>

namespace trevanor::tests::atlas_community_section_test {

using namespace trevanor;
using Server = ostrakel::tests::FakeAccountServer;

namespace {

// tests/data/atlas_cache/community.json, cave c1: a text contribution with photos, a link and
// full provenance (k1, older), and route numbers passed by a qualified reviewer without licence,
// source or survey authors (k2, newer). The route's section list never shows; cave c10 shares
// the prefix but is another cave.

/// A data folder holding the cache, user defaults in memory and a client of the stand-in server.
struct Rig {
    QTemporaryDir tmp;
    std::filesystem::path dir = std::filesystem::path(tmp.path().toStdString()) / "data";
    ostrakel::MemorySettings defaults;
    std::unique_ptr<Server> server;
    std::unique_ptr<ostrakel::SyncClient> client;

    explicit Rig(bool debugOn = true) {
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(TREVANOR_COMMUNITY_CACHE, dir / "atlas-cache.json");
        defaults.setBool(AtlasCommunityModel::debugKey, debugOn);
    }

    /// Without a server a refresh ends at once as offline.
    std::unique_ptr<AtlasCommunityModel> model(bool testerBuild = true) {
        auto m = std::make_unique<AtlasCommunityModel>(AtlasCommunityModel::Setup{
            .dir = dir, .defaults = defaults, .testerBuild = testerBuild, .makeClient = [] {
                return std::shared_ptr<ostrakel::SyncClient>();
            }});
        if (client) {
            m->setClient(client.get());
        }
        return m;
    }

    void serve() {
        server = std::make_unique<Server>();
        client = std::make_unique<ostrakel::SyncClient>(
            dir / "account.json", std::make_shared<ostrakel::CurlHttpClient>(),
            std::make_shared<ostrakel::tests::MemorySecretStore>());
        client->setServer(server->baseUrl());
    }
};

/// A shown host with the section as its one child, as the record card holds it.
struct Host {
    QWidget window;
    AtlasCommunitySection* section;

    Host(const std::string& vizuId, AtlasCommunityModel& model) {
        auto* column = new QVBoxLayout(&window);
        section = new AtlasCommunitySection(vizuId, model, &window);
        column->addWidget(section);
        column->addStretch(1);
        window.resize(420, 700);
        window.show();
    }
};

QStringList labelsOf(const QWidget* root) {
    QStringList out;
    for (const auto* label : root->findChildren<QLabel*>()) {
        if (label->isVisibleTo(root)) {
            out << label->text();
        }
    }
    return out;
}

bool shown(const QWidget& root, const char* name) {
    const auto* w = root.findChild<QWidget*>(QString::fromLatin1(name));
    return w != nullptr && w->isVisibleTo(&root);
}

QString noteOf(const QWidget& root) {
    const auto* note = root.findChild<QLabel*>("atlas-community-note");
    return note != nullptr ? note->text() : QString();
}

void saveShot(QWidget& widget, const QString& name) {
    const QString folder = qEnvironmentVariable("TREVANOR_TEST_SHOTS");
    if (!folder.isEmpty()) {
        widget.grab().save(folder + "/" + name + ".png");
    }
}

} // namespace

class AtlasCommunitySectionTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void switchOffTakesNoRoomAndNeverPulls() {
        // A release build: the testers' switch in the defaults counts for nothing.
        Rig rig(true);
        auto model = rig.model(false);
        Host host("c1", *model);
        QCoreApplication::processEvents();
        QVERIFY(host.section->isHidden());
        QVERIFY(host.section->findChildren<QWidget*>().size() <= 1);
        QVERIFY(!model->note());
        QVERIFY(!model->busy());
    }

    void testersSwitchBringsTheBlockAndItsPull() {
        Rig rig(false);
        auto model = rig.model(true);
        Host host("c1", *model);
        QCoreApplication::processEvents();
        QVERIFY(!host.section->isHidden());
        auto* toggle = host.section->findChild<QCheckBox*>("atlas-community-toggle");
        QVERIFY(toggle);
        QCOMPARE(toggle->text(), QStringLiteral("Atlas community (test): off"));
        QVERIFY(!toggle->isChecked());
        QVERIFY(!shown(*host.section, "atlas-community-block"));
        QVERIFY(!model->note());

        toggle->click();
        QCOMPARE(rig.defaults.boolValue(AtlasCommunityModel::debugKey), std::optional(true));
        QVERIFY(shown(*host.section, "atlas-community-block"));
        toggle = host.section->findChild<QCheckBox*>("atlas-community-toggle");
        QCOMPARE(toggle->text(), QStringLiteral("Atlas community (test): on"));
        // The block's pull starts once it is on screen; offline here.
        QTRY_VERIFY(model->note().has_value());
        QCOMPARE(*model->note(), std::string("Offline — showing saved data (revision 20)"));
        QTRY_COMPARE(noteOf(*host.section), QString::fromStdString(*model->note()));

        // Off and on again: the block comes back and pulls again.
        host.section->findChild<QCheckBox*>("atlas-community-toggle")->click();
        QVERIFY(!shown(*host.section, "atlas-community-block"));
        QSignalSpy pulls(model.get(), &AtlasCommunityModel::refreshed);
        host.section->findChild<QCheckBox*>("atlas-community-toggle")->click();
        QTRY_COMPARE(pulls.count(), 1);
    }

    void publishedRowsOfTheCave() {
        Rig rig;
        auto model = rig.model();
        Host host("c1", *model);
        QVERIFY(shown(*host.section, "atlas-community-block"));
        QVERIFY(!shown(*host.section, "atlas-community-empty"));
        const auto* block = host.section->findChild<QWidget*>("atlas-community-block");
        const QStringList blockLabels = labelsOf(block);
        QCOMPARE(blockLabels.value(0), QStringLiteral("Community"));
        QVERIFY(blockLabels.value(1).startsWith("Contributions accepted by a moderator."));

        // Newest first: k2 above k1, and nothing of c10 or of the route's section list.
        const auto rows =
            block->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^atlas-published-")));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0]->objectName(), QStringLiteral("atlas-published-k2"));
        QCOMPARE(rows[1]->objectName(), QStringLiteral("atlas-published-k1"));

        // The basis and the text topic are texts of their own tables.
        const QString topic = QString::fromStdString(ostrakel::AtlasText::fieldName("text.access"));
        const QString observed =
            QString::fromStdString(ostrakel::AtlasText::t("BASIS_OBSERVATION", "2024-05-01"));
        const QString catalogue = QString::fromStdString(ostrakel::AtlasText::t("BASIS_CATALOG"));
        const QString moderated =
            "Status: checked by a moderator (sources and rules), not a field check";
        struct Case {
            const char* id;
            QStringList lines;
        };
        const Case cases[] = {
            {"k1",
             {"Text · Photo · Link", topic, "Gate opens at <b>nine</b>.", "Entrance pool",
              "Photo — The file is not redistributed — link to the source only",
              "https://example.org/c1", "Contributed by: Anna",
              "Survey/plan authors: B. Diver, C. Diver", "Source: Cave Guide (2020)",
              "Licence: CC-BY · " + observed, moderated}},
            // No licence, source or survey authors: contributor, the basis alone, the status.
            {"k2",
             {"Route numbers", "Hall · label: Hall", "Hall · depth: 12 m",
              "Route numbers: checked by a qualified reviewer", "Contributed by: Community member",
              catalogue, moderated}},
        };
        for (const auto& c : cases) {
            const auto* row = block->findChild<QWidget*>(QStringLiteral("atlas-published-") + c.id);
            QVERIFY2(row, c.id);
            QCOMPARE(labelsOf(row), c.lines);
            // Texts from the feed are shown as they are, never read as markup.
            for (const auto* label : row->findChildren<QLabel*>()) {
                QCOMPARE(label->textFormat(), Qt::PlainText);
            }
        }
        saveShot(host.window, "atlas-community-en");
        ostrakel::I18n::setLanguage("ru");
        Host ru("c1", *model);
        saveShot(ru.window, "atlas-community-ru");
    }

    void caveWithoutContributions() {
        Rig rig;
        auto model = rig.model();
        Host host("c2", *model);
        QTRY_VERIFY(model->note().has_value());
        const auto* block = host.section->findChild<QWidget*>("atlas-community-block");
        QVERIFY(block);
        QVERIFY(block->findChildren<QWidget*>(QRegularExpression("^atlas-published-")).isEmpty());
        QCOMPARE(labelsOf(block),
                 (QStringList{"Community",
                              "Contributions accepted by a moderator. Reference only: nothing "
                              "here reaches a calculation by itself.",
                              "No published contributions yet.",
                              "Offline — showing saved data (revision 20)"}));
        QVERIFY(shown(*host.section, "atlas-community-sync"));
        QVERIFY(shown(*host.section, "atlas-community-empty"));
    }

    void updateButtonPullsAndShowsWhatCameAtOnce() {
        Rig rig;
        rig.serve();
        // Answered in turn: the appearance pull finds nothing new, the button's pull brings a
        // contribution of c2.
        rig.server->script(
            "GET", "/v1/atlas/feed",
            Server::Reply{.body = R"({"schema":"atlas-sync/1.0","datasetId":"atlas-main",)"
                                  R"("items":[],"more":false})"});
        rig.server->script(
            "GET", "/v1/atlas/feed",
            Server::Reply{.body = R"({"schema":"atlas-sync/1.0","datasetId":"atlas-main",)"
                                  R"("items":[{"seq":21,"key":"c2#text.access","op":"set",)"
                                  R"("value":"Ladder at the pool.","class":"reference",)"
                                  R"("provenance":{"contributionId":"n1"}}],"more":false})"});
        auto model = rig.model();
        Host host("c2", *model);
        QTRY_COMPARE(noteOf(*host.section), QStringLiteral("Atlas data updated: revision 20"));
        QVERIFY(shown(*host.section, "atlas-community-empty"));

        // The button's pull stays at the server until the checks of its progress are done.
        rig.server->hold("GET", "/v1/atlas/feed", std::chrono::milliseconds(workBoundMs));
        host.section->findChild<QPushButton*>("atlas-community-sync")->click();
        QVERIFY(model->busy());
        QVERIFY(!host.section->findChild<QPushButton*>("atlas-community-sync")->isEnabled());
        QVERIFY(shown(*host.section, "atlas-community-progress"));
        QTRY_COMPARE(rig.server->held(), std::size_t{1});
        // A second press while the pull runs changes nothing.
        host.section->findChild<QPushButton*>("atlas-community-sync")->click();
        QVERIFY(model->busy());
        rig.server->release();

        QTRY_VERIFY(!model->busy());
        QVERIFY(host.section->findChild<QPushButton*>("atlas-community-sync")->isEnabled());
        QVERIFY(!shown(*host.section, "atlas-community-progress"));
        QVERIFY(!shown(*host.section, "atlas-community-empty"));
        QVERIFY(host.section->findChild<QWidget*>("atlas-published-n1"));
        QCOMPARE(noteOf(*host.section), QStringLiteral("Atlas data updated: revision 21"));
        QCOMPARE(rig.server->count("GET", "/v1/atlas/feed"), std::size_t{2});
    }

    void anotherCavePullsAgain() {
        Rig rig;
        auto model = rig.model();
        QSignalSpy pulls(model.get(), &AtlasCommunityModel::refreshed);
        Host host("c1", *model);
        QTRY_COMPARE(pulls.count(), 1);
        host.section->setVizuId("c1");
        QCoreApplication::processEvents();
        QCOMPARE(pulls.count(), 1);
        host.section->setVizuId("c2");
        QTRY_COMPARE(pulls.count(), 2);
        QVERIFY(shown(*host.section, "atlas-community-empty"));
    }

    void factoryMakesASectionForTheRecord() {
        Rig rig;
        auto model = rig.model();
        QWidget parent;
        const auto make = atlasCommunitySectionFactory(*model);
        auto* made = qobject_cast<AtlasCommunitySection*>(make("c1", &parent));
        QVERIFY(made);
        QCOMPARE(made->parentWidget(), &parent);
        QCOMPARE(made->vizuId(), std::string("c1"));
        QCOMPARE(made->objectName(), QStringLiteral("atlas-community"));
    }
};

TREVANOR_QT_MAIN(AtlasCommunitySectionTest)
} // namespace trevanor::tests::atlas_community_section_test
#include "atlas_community_section_test.moc"
