// The atlas browser: list filters and view, saved places kept in the settings, the
// destination stack with its back bar, selection file export and import, and snapshots.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/vizu_atlas_sheet.hpp"

#include "trevanor/atlas/vizu_atlas_entry.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/settings.hpp"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

namespace trevanor::tests::vizu_atlas_sheet_test {

using trevanor::VizuAtlasFileDialogs;
using trevanor::VizuAtlasListView;
using trevanor::VizuAtlasRoute;
using trevanor::VizuAtlasSheet;

namespace {

// The tests share the bundled catalogue, and their expected ids, counts and names come from it. A
// change to that data, such as a sixth place in Mexico, changes what they must expect.
const ostrakel::VizuAtlasBundle& atlas() {
    return ostrakel::VizuAtlas::bundled();
}

// Looks the key up in the language set at the moment of the call, so a call before setLanguage()
// gives the earlier language.
std::string render(std::string_view key) {
    return atlas().text(ostrakel::I18n::language())(key);
}

// Collects the ids of the row buttons. The title labels share the name prefix but are QLabels, so
// the search for buttons passes them by. Hidden buttons would be found too, which means a filtered
// row must be gone and not just invisible.
QStringList rowIds(QWidget& sheet) {
    QStringList ids;
    for (auto* row : sheet.findChildren<QPushButton*>()) {
        if (row->objectName().startsWith("atlas-item-")) {
            // "atlas-item-" is 11 characters long, so "atlas-item-pozo-azul" gives "pozo-azul".
            ids << row->objectName().mid(11);
        }
    }
    // Sorted, so the tests compare which rows there are and not their order on screen.
    ids.sort();
    return ids;
}

/// Picks the combo box entry whose value is `value`, as the user would.
void choose(QComboBox* box, const QString& value) {
    // findData() searches the stored value, not the text shown, and gives -1 when there is no such
    // entry.
    const int at = box->findData(value);
    QVERIFY2(at >= 0, qPrintable(value));
    box->setCurrentIndex(at);
    // Qt emits activated only for a choice by the user. setCurrentIndex() does not send it, so it
    // is sent by hand.
    emit box->activated(at);
}

// Stands in for the file dialogs. Export and import answer with the same file, which lets a test
// read back what it has just written. The lambdas copy their captures, so they stay valid after
// this function returns. No file with cancel set is a user who backed out; no file without cancel
// is a dialog that failed, and the two are treated differently.
VizuAtlasFileDialogs dialogs(std::optional<std::filesystem::path> file, bool cancel = false) {
    VizuAtlasFileDialogs d;
    d.chooseExport = [file, cancel](QWidget*, const QString&) {
        return VizuAtlasFileDialogs::Choice{cancel, file};
    };
    d.chooseImport = [file, cancel](QWidget*) {
        return VizuAtlasFileDialogs::Choice{cancel, file};
    };
    return d;
}

} // namespace

// Each test drives a sheet through its model or through widgets found by object name, then checks
// both sides, since a change in one has to show in the other. Settings live in memory and are
// declared before the sheet that refers to them, so they outlive it. Where a test makes a second
// sheet over the same settings, saved places carry over.
class VizuAtlasSheetTest : public QObject {
    Q_OBJECT
private slots:
    // Some tests leave the language at Chinese, Russian or German, so it is set back before each
    // one.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void filtersAndViewChooseTheRows() {
        ostrakel::MemorySettings settings;
        VizuAtlasSheet sheet({.bundle = atlas(), .defaults = settings, .embedded = true});
        sheet.show();
        auto& model = sheet.model();
        // With no filter there is one row for each record. The cast is needed because Qt counts
        // with a signed type and QCOMPARE wants the same type on both sides.
        QCOMPARE(static_cast<std::size_t>(rowIds(sheet).size()), atlas().catalog->records().size());
        QVERIFY(!sheet.findChild<QWidget*>("atlas-pickers")->isVisible());

        // A country opens the filter group; a region of another country is dropped with a note.
        model.setRegion("Florida");
        // A region set through the model is enough to open the group, without a click.
        QVERIFY(sheet.findChild<QWidget*>("atlas-pickers")->isVisible());
        choose(sheet.findChild<QComboBox*>("atlas-country"), "Mexico");
        // Florida is not in Mexico. Keeping both filters would leave an empty list, so the region
        // gives way to the country just chosen.
        QCOMPARE(model.region(), std::string());
        auto* message = sheet.findChild<QLabel*>("atlas-message");
        QVERIFY(message->isVisible());
        QVERIFY(message->text().contains("Florida"));
        // The catalogue has five places in Mexico. Had the Florida filter stayed, there would be
        // none.
        QTRY_COMPARE(rowIds(sheet).size(), 5);
        // Type keeps the note; the view switch clears it.
        choose(sheet.findChild<QComboBox*>("atlas-type"), "cenote");
        QVERIFY(!model.message().empty());
        // Filters add up: of the five places in Mexico, two are cenotes.
        QCOMPARE(rowIds(sheet), QStringList({"cenote-angelita", "cenote-dos-ojos"}));
        const auto systemLine =
            sheet.findChild<QPushButton*>("atlas-item-cenote-dos-ojos")->findChildren<QLabel*>();
        bool inSystem = false;
        // The system name may stand in any of the row's labels, so they are all searched and one
        // hit is enough.
        for (auto* label : systemLine) {
            inSystem |= label->text().contains("Sistema Sac Actun");
        }
        QVERIFY(inSystem);
        sheet.findChild<QPushButton*>("atlas-view-favorites")->click();
        QCOMPARE(model.view(), VizuAtlasListView::favorites);
        QVERIFY(model.message().empty());
        // Nothing has been saved in these settings, so the favourites view is empty and shows its
        // own text in place of rows.
        QCOMPARE(rowIds(sheet), QStringList());
        QCOMPARE(sheet.findChild<QLabel*>("atlas-empty")->text(),
                 QString::fromStdString(render("EMPTY_FAVORITES")));

        // Search text filters too; an empty country keeps the region without a note.
        model.setView(VizuAtlasListView::all);
        choose(sheet.findChild<QComboBox*>("atlas-type"), "");
        choose(sheet.findChild<QComboBox*>("atlas-country"), "");
        // The choice of Mexico dropped the region earlier. It is set again here so that the
        // country choice on the next line has something to keep.
        model.setRegion("Florida");
        choose(sheet.findChild<QComboBox*>("atlas-country"), "");
        QCOMPARE(model.region(), std::string("Florida"));
        QVERIFY(model.message().empty());
        // setText() emits textChanged but not textEdited, so the list has to follow the former.
        // Florida is still set, and Peacock Springs passes both filters.
        sheet.findChild<QLineEdit*>("atlas-search")->setText("peacock");
        QCOMPARE(rowIds(sheet), QStringList({"peacock-springs"}));
    }

    void theCountryFilterReadsInTheLanguageAndTakesEverySpelling() {
        ostrakel::MemorySettings settings;
        {
            // The block ends this sheet before the language changes, so the Chinese list below
            // comes from a newly built one.
            VizuAtlasSheet sheet({.bundle = atlas(), .defaults = settings, .embedded = true});
            sheet.show();
            // A filter under another spelling (as a selection file may carry it) finds the
            // place and shows the entry it matches.
            sheet.model().setCountry("Czechia");
            QTRY_COMPARE(rowIds(sheet), QStringList({"hranice-abyss"}));
            auto* country = sheet.findChild<QComboBox*>("atlas-country");
            // The filter was set as "Czechia", the entry holds the catalogue's "Czech Republic"
            // and shows "Czechia" again. Stored value and shown name are separate things, so code
            // that looks entries up must use the data and not the text.
            QCOMPARE(country->currentData().toString(), QString("Czech Republic"));
            QCOMPARE(country->currentText(), QString("Czechia"));
        }
        // Listed in the order of the language shown: pinyin in Chinese.
        ostrakel::I18n::setLanguage("zh");
        VizuAtlasSheet sheet({.bundle = atlas(), .defaults = settings, .embedded = true});
        sheet.show();
        auto* country = sheet.findChild<QComboBox*>("atlas-country");
        QStringList shown;
        // Entry 0 is left out; the eight country names follow it.
        for (int i = 1; i < country->count(); ++i) {
            shown << country->itemText(i);
        }
        // Russia, France, Finland, Czechia, the United States, Mexico, Spain and Hungary. In
        // pinyin they are Eluosi, Faguo, Fenlan, Jieke, Meiguo, Moxige, Xibanya and Xiongyali,
        // which is alphabetical.
        QCOMPARE(shown, QStringList({QString::fromUtf8("俄罗斯"), QString::fromUtf8("法国"),
                                     QString::fromUtf8("芬兰"), QString::fromUtf8("捷克"),
                                     QString::fromUtf8("美国"), QString::fromUtf8("墨西哥"),
                                     QString::fromUtf8("西班牙"), QString::fromUtf8("匈牙利")}));
    }

    void theRegionReadsInTheLanguageOrSaysItIsTheSources() {
        // A Russian list read "Чехия / Olomouc Region" and "США / Florida": the region name held
        // in Russian shows in Russian, one held only as written says so (German has none).
        struct Case {
            const char* language;
            const char* id;
            // The name as the catalogue writes it, which is also the value the region filter
            // stores. The next field is the name a reader sees.
            const char* region;
            const char* shown;
            // Whether the row must carry a note that the name is not in the reader's language.
            bool captioned;
        };
        // "Пермский край" is the source's own spelling, so Russian shows it as it is and English
        // shows "Perm Krai". "Florida" becomes "Флорида" in Russian and needs no note in English,
        // but the German list has no name of its own for it, so the same word gets the note there.
        const Case cases[] = {
            {"ru", "wakulla-springs", "Florida", "Флорида", false},
            {"ru", "vizu-orda", "Пермский край", "Пермский край", false},
            {"ru", "hranice-abyss", "Olomouc Region", "Оломоуцкий край", false},
            {"en", "vizu-orda", "Пермский край", "Perm Krai", false},
            {"en", "wakulla-springs", "Florida", "Florida", false},
            {"en", "hranice-abyss", "Olomouc Region", "Olomouc Region", false},
            {"de", "wakulla-springs", "Florida", "Florida", true},
        };
        ostrakel::MemorySettings settings;
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            const QString name = QString::fromLatin1(c.language) + " " + c.id;
            // Read after setLanguage(), so the caption is in the language of the case.
            const QString caption =
                QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{31040}));
            VizuAtlasSheet sheet({.bundle = atlas(), .defaults = settings, .embedded = true});
            sheet.show();
            auto* row = sheet.findChild<QPushButton*>(QStringLiteral("atlas-item-") + c.id);
            QVERIFY2(row, qPrintable(name));
            bool placed = false;
            for (auto* label : row->findChildren<QLabel*>()) {
                // The separator is part of the match, so the whole region name must follow the
                // country. A label that merely ends in the same word does not count.
                placed = placed || label->text().endsWith(" / " + QString::fromUtf8(c.shown));
            }
            QVERIFY2(placed, qPrintable(name));
            auto* language =
                row->findChild<QLabel*>(QStringLiteral("atlas-region-language-") + c.id);
            // Checks both ways: the note must be there when it is due and absent when it is not.
            QVERIFY2(c.captioned == (language != nullptr), qPrintable(name));
            if (language) {
                QCOMPARE(language->text(), caption);
            }
            // The region filter names it the same way and tells the same.
            auto* regions = sheet.findChild<QComboBox*>("atlas-region");
            const int at = regions->findData(QString::fromUtf8(c.region));
            // Greater than zero rules out both a missing value, which gives -1, and the first
            // entry, which is no region.
            QVERIFY2(at > 0, qPrintable(name));
            QCOMPARE(regions->itemText(at), QString::fromUtf8(c.shown));
            // An entry without a tooltip gives an invalid variant, whose text is empty and so
            // equals QString().
            QCOMPARE(regions->itemData(at, Qt::ToolTipRole).toString(),
                     c.captioned ? caption : QString());
        }
    }

    void savedPlacesPersistThroughTheSettings() {
        ostrakel::MemorySettings settings;
        {
            // This sheet is gone before the settings are rewritten below, so it cannot touch the
            // text the next one reads.
            VizuAtlasSheet sheet({.bundle = atlas(), .defaults = settings, .embedded = true});
            auto& model = sheet.model();
            model.toggleFavorite("wakulla-springs");
            model.toggleTrip("wakulla-springs");
            model.toggleTrip("pozo-azul");
            model.toggleTrip("hranice-abyss");
            model.toggleTrip("hranice-abyss"); // two toggles leave the list as it was
            auto* title = sheet.findChild<QLabel*>("atlas-item-title-wakulla-springs");
            // The star marks a favourite and the tent a place in the trip; the star comes first.
            QCOMPARE(title->text(), QString("\u2605 \u26FA Wakulla Springs"));
            // Three places were put into the trip and one was taken out again, which leaves two.
            QVERIFY(sheet.findChild<QPushButton*>("atlas-view-trip")->text().contains("2"));
        }
        // A new sheet reads them back, and drops ids the catalogue no longer knows.
        settings.setText("vizuAtlas.v1", R"({"favorites":["wakulla-springs","gone-cave"],)"
                                         R"("trip":["wakulla-springs","pozo-azul"]})");
        VizuAtlasSheet again({.bundle = atlas(), .defaults = settings, .embedded = true});
        QCOMPARE(again.model().saved().favorites, std::vector<std::string>{"wakulla-springs"});
        QCOMPARE(again.model().saved().trip,
                 (std::vector<std::string>{"wakulla-springs", "pozo-azul"}));
        auto* dropped = again.findChild<QLabel*>("atlas-dropped");
        // This sheet is never shown, so isVisible() would be false whatever the label's state.
        // isHidden() asks about the label alone.
        QVERIFY(!dropped->isHidden());
        QVERIFY(dropped->text().contains("gone-cave"));
        again.model().toggleFavorite("wakulla-springs");
        // The next change writes the cleaned lists back: the favourite just toggled off is gone,
        // and so is "gone-cave", while the trip keeps its order.
        QCOMPARE(*settings.textValue("vizuAtlas.v1"),
                 std::string(R"({"favorites":[],"trip":["wakulla-springs","pozo-azul"]})"));
    }

    void destinationsPushAndGoBack() {
        ostrakel::MemorySettings settings;
        // Records each route the sheet asks a screen for. It is declared before the sheet because
        // the callback holds a reference to it.
        std::vector<VizuAtlasRoute> built;
        VizuAtlasSheet sheet(
            {.bundle = atlas(),
             .defaults = settings,
             .start = "wakulla-springs/map:nowhere",
             .destinations = [&built](const VizuAtlasRoute& route, trevanor::VizuAtlasModel&,
                                      const trevanor::VizuAtlasScreenValues&,
                                      QWidget* parent) -> QWidget* {
                 built.push_back(route);
                 auto* label = new QLabel(QString::fromStdString(route.record), parent);
                 // Numbered in the order of building, so a page rebuilt on the way back would
                 // carry a new number.
                 label->setObjectName("screen-" + QString::number(built.size()));
                 return label;
             }});
        // This sheet is not embedded, so it has its own close button and a minimum width.
        QVERIFY(sheet.findChild<QPushButton*>("atlas-close"));
        QVERIFY(sheet.minimumWidth() >= 640);
        sheet.show();
        // A map the record does not list falls back to the record: it stands twice.
        QCOMPARE(sheet.model().path().size(), std::size_t{2});
        // Screens are built from the bottom of the path up, so the second one lies on top.
        QCOMPARE(built, (std::vector<VizuAtlasRoute>{VizuAtlasRoute::toRecord("wakulla-springs"),
                                                     VizuAtlasRoute::toRecord("wakulla-springs")}));
        QVERIFY(sheet.currentPage()->findChild<QLabel*>("screen-2"));
        sheet.currentPage()->findChild<QPushButton*>("atlas-back")->click();
        // The name is still screen-1: going back returns to the page built before and does not
        // build it anew, which would have made it screen-3.
        QVERIFY(sheet.currentPage()->findChild<QLabel*>("screen-1"));
        sheet.currentPage()->findChild<QPushButton*>("atlas-back")->click();
        QCOMPARE(sheet.currentPage(), static_cast<QWidget*>(sheet.listScreen()));
        // Back at the list, coming on screen again opens the start place again.
        sheet.hide();
        sheet.show();
        QCOMPARE(sheet.model().path().size(), std::size_t{2});
        // Clears the path that showing the sheet has just reopened, so the row below is clicked
        // from the list.
        sheet.model().setPath({});

        // A row pushes its record; unknown records and a missing catalogue show nothing.
        sheet.findChild<QPushButton*>("atlas-item-pozo-azul")->click();
        QCOMPARE(built.back(), VizuAtlasRoute::toRecord("pozo-azul"));
        QVERIFY(VizuAtlasSheet::resolve(atlas(), VizuAtlasRoute::toRecord("no-such")) ==
                std::nullopt);
        // An unknown plan of a known record falls back to the record, while an unknown record
        // gives nothing at all.
        QVERIFY(VizuAtlasSheet::resolve(atlas(), VizuAtlasRoute::toPlan("vizu-orda", "x/y")) ==
                std::optional(VizuAtlasRoute::toRecord("vizu-orda")));
        // A bundle without a catalogue resolves nothing, not even an id that exists in the bundled
        // one.
        const ostrakel::VizuAtlasBundle none;
        QVERIFY(VizuAtlasSheet::resolve(none, VizuAtlasRoute::toRecord("vizu-orda")) ==
                std::nullopt);
    }

    void startPlacesAndUnbuiltScreens() {
        ostrakel::MemorySettings settings;
        struct Case {
            const char* name;
            std::string start;
            std::vector<VizuAtlasRoute> path;
        };
        // The record id ends at the first slash, so "vizu-orda/a/b" means plan "a/b" of vizu-orda.
        // A map or plan is pushed on top of its record, which gives a path of two and lets the
        // back button lead to the record first. An unknown record leaves the path empty.
        const Case cases[] = {
            {"record", "pozo-azul", {VizuAtlasRoute::toRecord("pozo-azul")}},
            {"unknown", "no-such-cave", {}},
            {"map",
             "pozo-azul/map:",
             {VizuAtlasRoute::toRecord("pozo-azul"), VizuAtlasRoute::toScheme("pozo-azul", "")}},
            {"plan with slash",
             "vizu-orda/a/b",
             {VizuAtlasRoute::toRecord("vizu-orda"), VizuAtlasRoute::toPlan("vizu-orda", "a/b")}},
        };
        for (const auto& c : cases) {
            VizuAtlasSheet sheet({.bundle = atlas(), .defaults = settings, .start = c.start});
            sheet.show();
            QVERIFY2(sheet.model().path() == c.path, c.name);
            // Without a screen for a destination the list stays in front.
            QCOMPARE(sheet.currentPage(), static_cast<QWidget*>(sheet.listScreen()));
        }
    }

    void selectionFilesRoundTrip() {
        QTemporaryDir dir;
        // The export and import dialogs both return this path, so the import further down reads
        // the file the export wrote. The temporary folder is deleted with its object.
        const std::filesystem::path file = dir.filePath("out.json").toStdString();
        ostrakel::MemorySettings settings;
        VizuAtlasSheet sheet(
            {.bundle = atlas(), .defaults = settings, .embedded = true, .dialogs = dialogs(file)});
        sheet.show();
        auto& model = sheet.model();
        // The catalogue's format is named in words and by its version, no file identifier.
        const QString about = sheet.findChild<QLabel*>("atlas-about")->text();
        QVERIFY2(about.endsWith(QStringLiteral("file format 1.2")), qPrintable(about));
        QVERIFY2(!about.contains(QStringLiteral("vizu-atlas-catalog")), qPrintable(about));
        // Nothing to export: an alert and no file.
        sheet.findChild<QPushButton*>("atlas-export-trip")->click();
        QTRY_VERIFY(sheet.alertBox());
        QCOMPARE(sheet.alertBox()->text(), QString::fromStdString(render("EXPORT_EMPTY")));
        QVERIFY(!std::filesystem::exists(file));
        // Closing the box has to clear the alert in the model as well, or the next export would
        // start with an old one.
        sheet.alertBox()->findChild<QPushButton*>("atlas-alert-close")->click();
        QTRY_VERIFY(!model.alert());

        model.toggleFavorite("wakulla-springs");
        model.toggleFavorite("pozo-azul");
        // Asks for the document directly, which writes no file; the click below does the writing.
        const auto document = model.exportDocument(VizuAtlasListView::favorites);
        QVERIFY(document);
        QVERIFY(document->fileName.starts_with("vizu-atlas-favorites-"));
        sheet.findChild<QPushButton*>("atlas-export-favorites")->click();
        QTRY_VERIFY(sheet.alertBox());
        QVERIFY(std::filesystem::exists(file));
        // The message names the file without its folder.
        QCOMPARE(sheet.alertBox()->text(),
                 QString::fromStdString(atlas().text("en")("EXPORT_DONE", "out.json")));
        // Cleared here so that the check after the import can tell that it raised no alert of its
        // own.
        model.setAlert(std::nullopt);

        // Importing with a country that hides one place clears the filters and shows the trip.
        model.toggleTrip("pozo-azul");
        // The file holds wakulla-springs and pozo-azul. Spain would hide the first, which is in
        // Florida, so the import has to drop the filter for its result to be seen.
        model.setCountry("Spain");
        sheet.findChild<QPushButton*>("atlas-import")->click();
        QVERIFY(!model.alert());
        // Imported places go into the trip, even from a favourites file. pozo-azul is there
        // already and keeps its position, and wakulla-springs is added after it; the favourites
        // stay as they are.
        QCOMPARE(model.saved().trip, (std::vector<std::string>{"pozo-azul", "wakulla-springs"}));
        QCOMPARE(model.view(), VizuAtlasListView::trip);
        QCOMPARE(model.country(), std::string());
        QVERIFY(sheet.findChild<QLabel*>("atlas-message")->text().contains("1"));
        QCOMPARE(*settings.textValue("vizuAtlas.v1"),
                 std::string(R"({"favorites":["wakulla-springs","pozo-azul"],)"
                             R"("trip":["pozo-azul","wakulla-springs"]})"));
        // Importing again adds nothing and keeps filters that show every place.
        model.setMessage("");
        sheet.findChild<QPushButton*>("atlas-import")->click();
        QCOMPARE(model.saved().trip.size(), std::size_t{2});
        // Both places of the file are in the trip by now, so the numbers are 0 and 2.
        QCOMPARE(model.message(), atlas().text("en")("IMPORT_DONE", 0, 2));
    }

    void cancelledAndFailedExports() {
        QTemporaryDir dir;
        ostrakel::MemorySettings settings;
        VizuAtlasSheet sheet({.bundle = atlas(),
                              .defaults = settings,
                              .embedded = true,
                              .dialogs = dialogs(std::nullopt, true)});
        sheet.show();
        // The trip needs a place in it, since exporting an empty list raises an alert before any
        // file matters.
        sheet.model().toggleTrip("pozo-azul");
        sheet.findChild<QPushButton*>("atlas-export-trip")->click();
        QVERIFY(!sheet.model().alert());
        // A folder that does not exist: the failure is told and nothing is written.
        const std::filesystem::path nowhere = dir.filePath("missing/trip.json").toStdString();
        // Swaps the dialogs on the sheet already open, so the failure follows the cancelled export
        // in the same session.
        sheet.listScreen()->setFileDialogs(dialogs(nowhere));
        sheet.findChild<QPushButton*>("atlas-export-trip")->click();
        // Not polled: the alert must be set by the time click() returns.
        QVERIFY(sheet.model().alert());
        // The full message carries a detail that is not known here, so only its first ten
        // characters are compared.
        QVERIFY(sheet.model().alert()->starts_with(
            atlas().text("en")("EXPORT_FAILED", "").substr(0, 10)));
        QVERIFY(!std::filesystem::exists(nowhere));
        sheet.model().setAlert(std::nullopt);
        // The next export starts at once.
        const std::filesystem::path good = dir.filePath("trip.json").toStdString();
        sheet.listScreen()->setFileDialogs(dialogs(good));
        sheet.findChild<QPushButton*>("atlas-export-trip")->click();
        // Checked without polling, so the file has to be written before click() returns. Neither
        // the cancelled nor the failed export may leave the sheet waiting.
        QVERIFY(std::filesystem::exists(good));
    }

    void refusedFilesOnlyRaiseTheAlert() {
        QTemporaryDir dir;
        // Writes the bytes and returns the path. Binary mode keeps the size on disk equal to the
        // string's length, which the size cases depend on. The stream is a temporary, so it is
        // flushed and closed before the path is handed out.
        const auto path = [&](const char* name, const std::string& bytes) {
            const std::filesystem::path file = dir.filePath(name).toStdString();
            std::ofstream(file, std::ios::binary) << bytes;
            return file;
        };
        struct Case {
            const char* name;
            std::optional<std::filesystem::path> file;
            const char* errorKey;
        };
        // The limit is 256 × 1024 = 262144 bytes, and a file of exactly that size still passes. It
        // holds nothing but spaces, so it is then refused as empty. One byte more is refused for
        // its size, which shows that the size is checked before the content.
        const Case cases[] = {
            {"dialog failed", std::nullopt, "ERR_NO_FILE"},
            {"missing", dir.filePath("none.json").toStdString(), "ERR_NO_FILE"},
            {"not json", path("bad.json", "{nope"), "ERR_INVALID_JSON"},
            {"empty", path("empty.json", "   "), "ERR_EMPTY_FILE"},
            {"too large", path("big.json", std::string(262145, ' ')), "ERR_TOO_LARGE"},
            {"at the limit", path("limit.json", std::string(262144, ' ')), "ERR_EMPTY_FILE"},
            {"not a selection", path("other.json", R"({"a":1})"), "ERR_WRONG_FORMAT"},
        };
        for (const auto& c : cases) {
            ostrakel::MemorySettings settings;
            VizuAtlasSheet sheet({.bundle = atlas(),
                                  .defaults = settings,
                                  .embedded = true,
                                  .dialogs = dialogs(c.file)});
            sheet.show();
            auto& model = sheet.model();
            // Gives trip, country and message values that differ from a new sheet's, so that a
            // refused import which touched one of them would be noticed.
            model.toggleTrip("pozo-azul");
            model.setCountry("Spain");
            model.setMessage("kept");
            sheet.findChild<QPushButton*>("atlas-import")->click();
            QTRY_VERIFY2(sheet.alertBox(), c.name);
            const QString text = sheet.alertBox()->text();
            // The text opens with the reason for this case and ends with the note that nothing was
            // applied, which is the same for each reason.
            QVERIFY2(text.startsWith(QString::fromStdString(render(c.errorKey))),
                     qPrintable(QString(c.name) + ": " + text));
            QVERIFY2(text.endsWith(QString::fromStdString(render("IMPORT_NOT_APPLIED"))), c.name);
            QCOMPARE(model.saved().trip, std::vector<std::string>{"pozo-azul"});
            QCOMPARE(model.message(), std::string("kept"));
            QCOMPARE(model.country(), std::string("Spain"));
            QCOMPARE(model.view(), VizuAtlasListView::all);
        }
        // A cancelled dialog does nothing at all.
        ostrakel::MemorySettings settings;
        VizuAtlasSheet sheet({.bundle = atlas(),
                              .defaults = settings,
                              .embedded = true,
                              .dialogs = dialogs(std::nullopt, true)});
        sheet.findChild<QPushButton*>("atlas-import")->click();
        // This differs from the "dialog failed" case just in the cancel flag: there the missing
        // file raises ERR_NO_FILE, here it stays silent.
        QVERIFY(!sheet.model().alert());
    }

    void theHeaderFollowsLanguageAndHost() {
        ostrakel::MemorySettings settings;
        {
            VizuAtlasSheet sheet({.bundle = atlas(), .defaults = settings, .embedded = true});
            // In English and without a card action the header has the language label and the
            // disclaimer but no pick hint.
            QVERIFY(sheet.findChild<QLabel*>("atlas-lang"));
            QVERIFY(sheet.findChild<QLabel*>("atlas-disclaimer"));
            QVERIFY(!sheet.findChild<QLabel*>("atlas-pick-hint"));
            // Without a plans layer there is no plan picker.
            QVERIFY(sheet.findChild<QComboBox*>("atlas-plan"));
        }
        ostrakel::I18n::setLanguage("ru");
        trevanor::VizuAtlasScreenValues values;
        values.cardAction = trevanor::VizuAtlasCardAction{"Route", "Build a route", {}};
        // Differs from the first sheet in two ways, the language and the card action. The language
        // label and the disclaimer are gone, and the pick hint has taken their place.
        VizuAtlasSheet sheet(
            {.bundle = atlas(), .defaults = settings, .embedded = true, .values = values});
        QVERIFY(!sheet.findChild<QLabel*>("atlas-lang"));
        QVERIFY(!sheet.findChild<QLabel*>("atlas-disclaimer"));
        QVERIFY(sheet.findChild<QLabel*>("atlas-pick-hint"));
        // Shares catalogue and texts but has no plans. The picker is then not built, and the count
        // label says that plans are unavailable, with "?" where a value would stand.
        ostrakel::VizuAtlasBundle noPlans{.catalog = atlas().catalog, .table = atlas().table};
        VizuAtlasSheet bare({.bundle = noPlans, .defaults = settings, .embedded = true});
        QVERIFY(!bare.findChild<QComboBox*>("atlas-plan"));
        QCOMPARE(bare.findChild<QLabel*>("atlas-plans-count")->text(),
                 QString::fromStdString(noPlans.text("ru")("PLANS_UNAVAILABLE", "?")));
    }

    void onlyPassageTiersCarryABadge() {
        ostrakel::MemorySettings settings;
        // Built by hand, so the tiers tested here do not depend on the bundled plans.
        ostrakel::VizuAtlasBundle bundle{.catalog = atlas().catalog, .table = atlas().table};
        // The plans carry the version of the catalogue they belong to. The list of plans itself is
        // empty, so the badge comes from the record's tier alone.
        bundle.plans.emplace(atlas().catalog->catalogVersion(), "2026-06-01",
                             std::vector<ostrakel::VizuAtlasPlansRecord>{
                                 {.recordId = "pozo-azul", .tier = "scaled-plan"},
                                 {.recordId = "hranice-abyss", .tier = "overview-only"}},
                             std::vector<ostrakel::VizuAtlasPlan>{});
        VizuAtlasSheet sheet({.bundle = bundle, .defaults = settings, .embedded = true});
        auto* badge = sheet.findChild<QLabel*>("atlas-plan-badge-pozo-azul");
        QVERIFY(badge);
        // Two lookups, one inside the other: the short name of the tier is put into the badge
        // text.
        QCOMPARE(badge->text(),
                 QString::fromStdString(bundle.text("en")(
                     "PLAN_BADGE", bundle.text("en")("PLAN_TIER_SHORT_SCALED_PLAN"))));
        // "overview-only" has an entry in the plans too, so it is the tier and not the presence of
        // an entry that decides.
        QVERIFY(!sheet.findChild<QLabel*>("atlas-plan-badge-hranice-abyss"));
        // The badge stays in every view.
        sheet.model().toggleTrip("pozo-azul");
        sheet.model().setView(VizuAtlasListView::trip);
        QVERIFY(sheet.findChild<QLabel*>("atlas-plan-badge-pozo-azul"));
    }

    void aFailedCatalogueShowsOnlyItsLine() {
        ostrakel::MemorySettings settings;
        // The text table is there without the catalogue, so the sheet can still word its failure
        // line.
        const ostrakel::VizuAtlasBundle broken{.table = atlas().table};
        VizuAtlasSheet sheet({.bundle = broken, .defaults = settings, .embedded = true});
        auto* failed = sheet.findChild<QLabel*>("atlas-failed");
        QVERIFY(failed);
        QVERIFY(failed->text().contains("(?)"));
        // The search field is not built at all, as there is nothing to search.
        QVERIFY(!sheet.findChild<QLineEdit*>("atlas-search"));
        QVERIFY(!sheet.findChild<QPushButton*>("atlas-close"));
        sheet.model().toggleFavorite("pozo-azul");
        // Without a catalogue a toggle must not write to the settings. Lists saved earlier would
        // otherwise be replaced by a sheet that could not load them.
        QVERIFY(!settings.textValue("vizuAtlas.v1"));
    }

    void theEntryOpensTheAtlasAsASheet() {
        // The screen name must be "atlas" alone or be followed by a colon. "atlasx" shares the
        // beginning but is another name.
        QVERIFY(trevanor::VizuAtlasEntry::opensAtStart("atlas"));
        QVERIFY(trevanor::VizuAtlasEntry::opensAtStart("atlas:"));
        QVERIFY(!trevanor::VizuAtlasEntry::opensAtStart("atlasx"));
        QVERIFY(!trevanor::VizuAtlasEntry::opensAtStart(""));
        // The start place is what follows the colon.
        QCOMPARE(trevanor::VizuAtlasEntry::startOf("atlas:pozo-azul"), std::string("pozo-azul"));
        QCOMPARE(trevanor::VizuAtlasEntry::startOf("atlas"), std::string());

        ostrakel::MemorySettings settings;
        {
            trevanor::VizuAtlasEntry entry(
                {.bundle = atlas(), .defaults = settings, .screen = "atlasx"});
            entry.show();
            // "atlasx" does not open the atlas, so the sheet appears only after the click.
            QVERIFY(!entry.sheet());
            entry.click();
            QTRY_VERIFY(entry.sheet() && entry.sheet()->isVisible());
            auto* sheet = entry.sheet()->findChild<VizuAtlasSheet*>();
            QVERIFY(sheet->model().path().empty());
            // The sheet's own close button closes it.
            sheet->findChild<QPushButton*>("atlas-close")->click();
            // The entry lets go of its dialog once it is closed, and the pointer taken from it
            // above must not be used after this.
            QTRY_VERIFY(!entry.sheet());
        }
        trevanor::VizuAtlasEntry entry(
            {.bundle = atlas(), .defaults = settings, .screen = "atlas:pozo-azul"});
        entry.show();
        // Here nobody clicks: the screen name alone opens the sheet, at the place it names.
        QTRY_VERIFY(entry.sheet() && entry.sheet()->isVisible());
        auto* sheet = entry.sheet()->findChild<VizuAtlasSheet*>();
        QCOMPARE(sheet->model().path(),
                 std::vector<VizuAtlasRoute>{VizuAtlasRoute::toRecord("pozo-azul")});
        // QDialog calls reject() for the Escape key, so this covers the other way out beside the
        // close button.
        entry.sheet()->reject();
        QTRY_VERIFY(!entry.sheet());
    }

    void snapshots() {
        const QString dir = QDir::currentPath() + "/vizu_atlas_snapshots";
        // QPixmap's save() does not create folders, so this one has to exist first.
        QDir().mkpath(dir);
        for (const char* language : {"en", "de"}) {
            ostrakel::I18n::setLanguage(language);
            ostrakel::MemorySettings settings;
            VizuAtlasSheet sheet({.bundle = atlas(), .defaults = settings});
            // Saved in both lists, so the picture shows both marks in the title. The place is in
            // Mexico, so it stays in view under the filter below.
            sheet.model().toggleFavorite("cenote-dos-ojos");
            sheet.model().toggleTrip("cenote-dos-ojos");
            sheet.model().setCountry("Mexico");
            sheet.show();
            settleLayouts();
            sheet.grab().save(dir + QString("/%1-list.png").arg(language));
            auto* scroll = sheet.findChild<QScrollArea*>();
            // The scroll bar's maximum is right only after the layout has settled, which is why
            // this follows the first picture. The layout settles once more before the second is
            // taken.
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            settleLayouts();
            sheet.grab().save(dir + QString("/%1-list-end.png").arg(language));
        }
    }
};

TREVANOR_QT_MAIN(VizuAtlasSheetTest)
} // namespace trevanor::tests::vizu_atlas_sheet_test
#include "vizu_atlas_sheet_test.moc"
