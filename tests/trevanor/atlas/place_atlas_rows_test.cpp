// The atlas rows under the place search: matches minus the places already listed, their second
// lines, picking against opening the atlas at the place, and snapshots.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/place_atlas_rows.hpp"

#include "trevanor/atlas/vizu_atlas_sheet.hpp"
#include "trevanor/controls/vizu_place_parts.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/settings.hpp"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace trevanor::tests::place_atlas_rows_test {

using trevanor::PlaceAtlasRows;
using trevanor::VizuAtlasRoute;
using trevanor::VizuAtlasSheet;
using trevanor::VizuRowButton;

namespace {

// Builds a record with only the fields the rows need. An empty country or region stands for a
// place that lacks it.
ostrakel::VizuAtlasRecord record(std::string id, std::string name, std::string country,
                                 std::string region) {
    ostrakel::VizuAtlasRecord r;
    r.id = std::move(id);
    r.name = std::move(name);
    r.country = std::move(country);
    r.region = std::move(region);
    r.type = "cenote";
    return r;
}

const ostrakel::VizuAtlasCatalog& small() {
    // Static, so the reference and the pointers handed to the rows stay valid through all tests.
    // Three names share the word Dos, with region and country, country alone, and neither; Abisal
    // is the one that "dos" must not find.
    static const ostrakel::VizuAtlasCatalog catalog(
        {record("dos-ojos", "Dos Ojos", "Mexico", "Quintana Roo"),
         record("dos-pisos", "Dos Pisos", "Mexico", ""), record("dos-nada", "Dos Nada", "", ""),
         record("abisal", "Abisal", "Mexico", "Yucatán")},
        {});
    return catalog;
}

const ostrakel::VizuAtlasCatalog& bundled() {
    return *ostrakel::VizuAtlas::bundled().catalog;
}

QStringList rowIds(QWidget& rows) {
    QStringList ids;
    // Collects the row widgets that exist, in child order, so tests can compare them with the ids
    // the rows report.
    for (auto* row : rows.findChildren<VizuRowButton*>()) {
        ids << row->objectName();
    }
    return ids;
}

VizuRowButton* row(QWidget& rows, const std::string& id) {
    // Gives null when the place has no row. Callers use the result at once, so they ask only for
    // places the query finds.
    return rows.findChild<VizuRowButton*>(QString::fromStdString("placeAtlas-" + id));
}

void flush() {
    // Widgets released with deleteLater() stay children until their delete event is delivered.
    // Sending those events now keeps old rows out of the counts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class PlaceAtlasRowsTest : public QObject {
    Q_OBJECT
private slots:
    // Also puts English back after a test that failed, and so returned, while another language was
    // set.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void rowsFollowTheQueryAndLeaveOutMergedPlaces() {
        ostrakel::MemorySettings settings;
        struct Case {
            const char* name;
            const ostrakel::VizuAtlasCatalog* catalog;
            std::string query;
            // The ids of places the search already lists. An id that does not match the query,
            // such as abisal beside "dos", changes nothing.
            std::set<std::string> merged;
            QStringList expected;
        };
        // A query matches at the start of any word of a name, so "ojos" finds Dos Ojos. One letter
        // is too short: "d" gives no rows although three names begin with it.
        const std::vector<Case> cases{
            {"word start", &small(), "dos", {}, {"dos-ojos", "dos-pisos", "dos-nada"}},
            {"second word", &small(), "ojos", {}, {"dos-ojos"}},
            {"merged left out", &small(), "dos", {"dos-ojos", "abisal"}, {"dos-pisos", "dos-nada"}},
            {"all merged", &small(), "ojos", {"dos-ojos"}, {}},
            {"one letter", &small(), "d", {}, {}},
            {"empty", &small(), "", {}, {}},
            {"no catalogue", nullptr, "dos", {}, {}},
        };
        for (const auto& c : cases) {
            QWidget host;
            // The host owns the rows and deletes them at the end of each pass. The empty callback
            // means browsing, not picking.
            auto* rows = new PlaceAtlasRows(c.catalog, settings, {}, &host);
            // isVisible() is true only when the parents are shown too, so the host is shown before
            // the rows are checked.
            host.show();
            rows->update(c.query, c.merged);
            flush();
            QStringList shown;
            for (const auto& id : rows->ids()) {
                shown << QString::fromStdString(id);
            }
            QVERIFY2(shown == c.expected, c.name);
            QStringList names;
            for (const auto& id : c.expected) {
                names << "placeAtlas-" + id;
            }
            // The reported ids were checked above; this checks the widgets, in the same order, so
            // the two cannot drift apart.
            QVERIFY2(rowIds(*rows) == names, c.name);
            // No rows: no header either, nothing at all.
            auto* header = rows->findChild<QLabel*>("placeAtlasHeader");
            QVERIFY2(rows->isVisible() == !c.expected.isEmpty(), c.name);
            // Reads as (!header) == isEmpty(): the header exists exactly when at least one row is
            // expected.
            QVERIFY2(!header == c.expected.isEmpty(), c.name);
            if (header) {
                // The header's wording comes from the bundled atlas texts even though the rows
                // here come from the small catalogue.
                QCOMPARE(header->text().toStdString(),
                         ostrakel::VizuAtlas::bundled().text("en")("MENU"));
            }
        }
        // Rows follow the typed text: a later query replaces them, an empty one hides them.
        PlaceAtlasRows rows(&small(), settings, {});
        rows.update("dos", {});
        // No flush between the two queries, so the rows of the first must be gone after a single
        // round of deletions.
        rows.update("abis", {});
        flush();
        QCOMPARE(rowIds(rows), QStringList({"placeAtlas-abisal"}));
        rows.update("", {});
        flush();
        QVERIFY(rowIds(rows).isEmpty());
        QVERIFY(!rows.findChild<QLabel*>("placeAtlasHeader"));
    }

    void theSecondLineNamesThePlaceOrTheAtlasReference() {
        ostrakel::MemorySettings settings;
        PlaceAtlasRows browsing(&small(), settings, {});
        browsing.update("dos", {});
        // Region and country are joined by a comma. A missing part takes its comma with it: Dos
        // Pisos shows only Mexico, and Dos Nada an empty line.
        QCOMPARE(row(browsing, "dos-ojos")->subtitle(), QString("Quintana Roo, Mexico"));
        QCOMPARE(row(browsing, "dos-pisos")->subtitle(), QString("Mexico"));
        QCOMPARE(row(browsing, "dos-nada")->subtitle(), QString());
        QCOMPARE(row(browsing, "dos-ojos")->title(), QString("Dos Ojos"));

        // Having a callback at all is what switches the rows to picking, so one that does nothing
        // is enough.
        PlaceAtlasRows picking(&small(), settings, [](const std::string&) {});
        picking.update("dos", {});
        const QString ref = QString::fromUtf8(" \u00B7 ") +
                            QString::fromStdString(ostrakel::VizuAtlas::searchText("en", "ref"));
        // The expected ending is built from this same lookup and would follow any change in it, so
        // the English wording is pinned here once.
        QCOMPARE(ostrakel::VizuAtlas::searchText("en", "ref"),
                 std::string("Atlas reference \u00B7 no point set"));
        for (const char* id : {"dos-ojos", "dos-pisos", "dos-nada"}) {
            const QString line = row(picking, id)->subtitle();
            // This holds for dos-nada too, whose record has neither region nor country.
            QVERIFY2(line.endsWith(ref), id);
        }
        QVERIFY(row(picking, "dos-ojos")->subtitle().startsWith("Quintana Roo"));

        // The region in the diver's language where that name is held; else as written, and
        // the row says the name is its source's.
        struct Case {
            const char* language;
            const char* line;
            bool captioned;
        };
        // In Russian both names are translated. In German only the country is, as Mexiko, while
        // the region stays as written, so that row alone carries the tooltip.
        for (const Case& c :
             {Case{"ru", "Кинтана-Роо, Мексика", false}, Case{"en", "Quintana Roo, Mexico", false},
              Case{"de", "Quintana Roo, Mexiko", true}}) {
            // The language is set before the rows are built and filled, so their texts are made in
            // it.
            ostrakel::I18n::setLanguage(c.language);
            PlaceAtlasRows shown(&small(), settings, {});
            shown.update("dos", {});
            QCOMPARE(row(shown, "dos-ojos")->subtitle(), QString::fromUtf8(c.line));
            QCOMPARE(row(shown, "dos-ojos")->toolTip(),
                     c.captioned
                         ? QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{31040}))
                         : QString());
        }
        ostrakel::I18n::setLanguage("en");
    }

    void pickingHandsTheIdBackAndNeverOpensTheAtlas() {
        ostrakel::MemorySettings settings;
        std::vector<std::string> picked;
        QWidget host;
        auto* rows = new PlaceAtlasRows(
            &bundled(), settings, [&picked](const std::string& id) { picked.push_back(id); },
            &host);
        host.show();
        rows->update("dos ojos", {});
        QVERIFY(!rows->ids().empty());
        // Taken from the rows and not written out, so the test needs only some match in the
        // bundled atlas, not a certain id.
        const std::string first = rows->ids().front();
        row(*rows, first)->click();
        QCOMPARE(picked, std::vector<std::string>{first});
        QVERIFY(!rows->sheet());
        // Looks for any dialog below the host as well, in case one was opened that sheet() does
        // not report.
        QVERIFY(host.findChildren<QDialog*>().isEmpty());
    }

    void browsingOpensTheAtlasAtThePlaceUntilItsRowsGo() {
        ostrakel::MemorySettings settings;
        QWidget host;
        // Without a pick callback a click opens the atlas instead of handing back an id.
        auto* rows = new PlaceAtlasRows(&bundled(), settings, {}, &host);
        host.show();
        rows->update("dos ojos", {});
        const std::string first = rows->ids().front();
        row(*rows, first)->click();
        // The check is repeated while events run, so the sheet need not be up the moment click()
        // returns.
        QTRY_VERIFY(rows->sheet() && rows->sheet()->isVisible());
        auto* sheet = rows->sheet()->findChild<VizuAtlasSheet*>();
        QVERIFY(sheet);
        // The path holds one step, the record itself, so the atlas opens at the place and not at
        // its menu.
        QCOMPARE(sheet->model().path(),
                 std::vector<VizuAtlasRoute>{VizuAtlasRoute::toRecord(first)});
        // Pressing again does not stack a second sheet.
        row(*rows, first)->click();
        QCOMPARE(host.findChildren<QDialog*>("placeAtlasSheet").size(), 1);
        // The search box redraws its list often: the same rows keep the sheet open.
        rows->update("dos ojos", {});
        // Deletes any rows the update replaced, so a sheet tied to one of them would go here and
        // fail the next check.
        flush();
        QVERIFY(rows->sheet() && rows->sheet()->isVisible());
        // Its own close button closes it, and a row opens a fresh one at the place.
        sheet->findChild<QPushButton*>("atlas-close")->click();
        QTRY_VERIFY(!rows->sheet());
        // The row is looked up again, since the updates may have replaced the button pressed
        // before.
        row(*rows, first)->click();
        QTRY_VERIFY(rows->sheet());
        // The sheet goes with the last row.
        rows->update("", {});
        QTRY_VERIFY(!rows->sheet());
    }

    // Compares nothing: it writes four pictures below the working folder, en and es each as browse
    // and pick, for a person to look at.
    void snapshots() {
        const QString dir = QDir::currentPath() + "/place_atlas_rows_snapshots";
        QDir().mkpath(dir);
        ostrakel::MemorySettings settings;
        for (const char* language : {"en", "es"}) {
            ostrakel::I18n::setLanguage(language);
            for (const bool picking : {false, true}) {
                PlaceAtlasRows rows(&bundled(), settings,
                                    picking ? PlaceAtlasRows::OnPick([](const std::string&) {})
                                            : PlaceAtlasRows::OnPick());
                // Ginnie Springs is passed as already listed, so the pictures show the rows with a
                // merged place left out.
                rows.update("springs", {"ginnie-springs"});
                // The height is taken after the update, when the rows that decide it are there.
                rows.resize(420, rows.sizeHint().height());
                rows.show();
                settleLayouts();
                rows.grab().save(dir +
                                 QString("/%1-%2.png").arg(language, picking ? "pick" : "browse"));
            }
        }
    }
};

TREVANOR_QT_MAIN(PlaceAtlasRowsTest)
} // namespace trevanor::tests::place_atlas_rows_test
#include "place_atlas_rows_test.moc"
