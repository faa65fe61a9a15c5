// The sync conflict sheet by object names, and the main window presenting one conflict after
// the other.
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/shell/main_window.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_sync.hpp"
#include "trevanor/sync/sync_conflict_view.hpp"

#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/sync/sync_resolution.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/sync_coding.hpp"

#include <QLabel>
#include <QPushButton>

#include <nlohmann/json.hpp>

namespace trevanor::tests::sync_conflict_view_test {

namespace trevanor::tests {

using ostrakel::AnyJSON;
using ostrakel::SyncItem;
using ostrakel::SyncRecordConflict;

namespace {

// Both the records fed to the sheet and the merged record expected back are built here, so the two
// sides of a comparison go through the same conversion.
AnyJSON object(const nlohmann::json& json) {
    return ostrakel::SyncCoding::json(json);
}

// Data and the deleted flag are independent. `item(std::nullopt)` is a record that holds nothing
// but isn't marked deleted, while `item(std::nullopt, true)` is a deletion, and the tests expect
// different texts for the two.
SyncItem item(std::optional<AnyJSON> data, bool deleted = false) {
    return SyncItem{"log", "dive-1", std::move(data), 5, deleted};
}

// Only my side is optional. Passing `std::nullopt` for it means there is no local version at all,
// which differs from a local item without data. Collection and id match those in `item`, so a test
// that needs a second record must change the ids itself.
SyncRecordConflict conflict(std::optional<SyncItem> mine, SyncItem theirs) {
    return SyncRecordConflict{"log", "dive-1", std::move(mine), std::move(theirs)};
}

// The lookup uses the current language, so expected texts follow it instead of being tied to one
// translation.
QString nav(std::string_view id) {
    return QString::fromStdString(ostrakel::FourSectionNav::text(id, ostrakel::I18n::language()));
}

// The search goes through all descendants and gives null when no widget has both this name and
// type `T`. Tests use that null to prove a widget is absent, so a wrong `T` would make such a
// check pass for the wrong reason.
template <class T> T* child(QWidget* root, const QString& name) {
    return root->findChild<T*>(name);
}

// Does nothing unless the environment variable names a folder, so normal runs write no images. The
// result of the save is ignored, and a missing folder therefore loses the picture without failing
// the test.
void keepShot(QWidget* widget, const char* name) {
    const auto folder = qEnvironmentVariable("TREVANOR_TEST_SHOTS");
    if (!folder.isEmpty()) {
        widget->grab().save(folder + QLatin1Char('/') + QLatin1String(name) + ".png");
    }
}

} // namespace

// Qt Test runs each private slot as a test of its own, so helpers belong outside that section. The
// tests declare `Folders` before `Session`, and because locals are destroyed in reverse order the
// folders outlive the session that works in them.
class SyncConflictViewTest : public QObject {
    Q_OBJECT
private slots:
    void sidesShowDeletionsAndOfferMergeOnlyWhenPossible() {
        Folders folders;
        Session session(folders);
        const auto data = object({{"id", "dive-1"}, {"site", "Blue Hole"}});
        // A null `deletedLabel` skips the label check for that case. `merge` says whether the
        // merge button must exist: in these cases it does only when both sides carry data.
        const struct {
            const char* name;
            SyncRecordConflict shown;
            const char* deletedLabel;
            QString deletedText;
            bool merge;
        } cases[] = {
            {"no local version", conflict(std::nullopt, item(data)), "conflict.mine.deleted",
             nav("conflictDeletedMine"), false},
            {"deleted on the server", conflict(item(data), item(std::nullopt, true)),
             "conflict.server.deleted", nav("conflictDeletedServer"), false},
            {"both present", conflict(item(data), item(data)), nullptr, {}, true},
        };
        for (const auto& c : cases) {
            SyncConflictView sheet(*session.store, c.shown);
            QCOMPARE(sheet.objectName(), QStringLiteral("conflict.sheet"));
            if (c.deletedLabel) {
                auto* label = child<QLabel>(&sheet, QLatin1String(c.deletedLabel));
                QVERIFY2(label, c.name);
                QCOMPARE(label->text(), c.deletedText);
            }
            // Comparing presence with the flag catches both errors, a button that is missing and
            // one that is offered when a side is gone.
            QVERIFY2((child<QPushButton>(&sheet, "conflict.merge") != nullptr) == c.merge, c.name);
            for (const char* always :
                 {"conflict.keepMine", "conflict.takeServer", "conflict.later"}) {
                QVERIFY2(child<QPushButton>(&sheet, QLatin1String(always)), always);
            }
        }
    }

    // My side has no data yet isn't deleted, so its preview must be a dash rather than a deletion
    // text. The server side has 2000 characters in one field and must be shortened.
    void previewsAreCutAndEmptySidesShowADash() {
        Folders folders;
        Session session(folders);
        const auto longData = object({{"id", "dive-1"}, {"notes", std::string(2000, 'x')}});
        SyncConflictView sheet(*session.store, conflict(item(std::nullopt), item(longData)));
        QCOMPARE(child<QLabel>(&sheet, "conflict.mine.preview")->text(), QStringLiteral("—"));
        const QString server = child<QLabel>(&sheet, "conflict.server.preview")->text();
        // A long value keeps 199 characters and then gets the ellipsis, so 2000 x's become 199 x's
        // and "…".
        QVERIFY(server.contains(QString::fromStdString(ostrakel::I18n::text(555)) + ": " +
                                QString(199, 'x') + "…"));
        // The check above would also match the tail of a longer run that ends in an ellipsis. Only
        // the absence of 200 x's in a row proves that the value was cut at 199.
        QVERIFY(!server.contains(QString(200, 'x')));
    }

    void theRecordIsNamedAndOnlyItsDifferencesShowInDisplayUnits() {
        Folders folders;
        Session session(folders);
        // The equal notes of 1500 characters stand before the depth on purpose. A preview that cut
        // the whole record first and compared afterwards would never reach `maxDepthM`, the one
        // field that differs (30 against 45).
        const auto mine = object({{"id", "p"},
                                  {"name", "Wreck 60"},
                                  {"notes", std::string(1500, 'a')},
                                  {"levels", {{{"id", "l1"}, {"depthM", 30}}}},
                                  {"maxDepthM", 30}});
        const auto theirs = object({{"id", "p"},
                                    {"name", "Wreck 60"},
                                    {"notes", std::string(1500, 'a')},
                                    {"levels", {{{"id", "l1"}, {"depthM", 30}}}},
                                    {"maxDepthM", 45}});
        // The conflict's item id differs from the record's name, so the identity label can read
        // "Wreck 60" only by taking it from the data.
        const SyncRecordConflict shown{"plans", "5c1e0000-0000-4000-8000-000000000001",
                                       SyncItem{"plans", "p", mine, 5, false},
                                       SyncItem{"plans", "p", theirs, 6, false}};
        {
            SyncConflictView sheet(*session.store, shown);
            QCOMPARE(child<QLabel>(&sheet, "conflict.identity")->text(),
                     QStringLiteral("Wreck 60"));
            // The difference past the long notes is there, and only it, by its label.
            const auto depth = [](double metres) {
                // `format` is given no unit system and so follows the current setting each time
                // the lambda is called.
                return QString::fromStdString(
                    ostrakel::I18n::text(550) + ": " +
                    ostrakel::Units::format(metres, ostrakel::UnitQuantity::depth, 1));
            };
            QCOMPARE(child<QLabel>(&sheet, "conflict.mine.preview")->text(), depth(30));
            QCOMPARE(child<QLabel>(&sheet, "conflict.server.preview")->text(), depth(45));
        }
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        {
            // A new sheet is built after the unit change, so the test asks nothing of a sheet that
            // was already open when the units switched.
            SyncConflictView sheet(*session.store, shown);
            const auto feet = ostrakel::Units::label(ostrakel::UnitQuantity::depth);
            // Guards the comparison below. Expected and shown text come from the same formatter,
            // so if the switch to imperial had no effect, both would still be in metres and match.
            QVERIFY(feet != ostrakel::Units::label(ostrakel::UnitQuantity::depth,
                                                   ostrakel::UnitSystem::metric));
            QCOMPARE(child<QLabel>(&sheet, "conflict.server.preview")->text(),
                     QString::fromStdString(
                         ostrakel::I18n::text(550) + ": " +
                         ostrakel::Units::format(45, ostrakel::UnitQuantity::depth, 1)));
            QVERIFY(child<QLabel>(&sheet, "conflict.server.preview")
                        ->text()
                        .contains(QString::fromStdString(feet)));
        }
        // The formatter is called without the store, so the unit setting isn't bound to this
        // session's objects. Going back to metric keeps imperial from reaching the tests that
        // follow.
        session->kits().setUnits(ostrakel::UnitSystem::metric);
    }

    // No base is written for this record, so nothing tells which side changed a field. Each field
    // that differs is asked, `site` and `notes` here, and the equal `depth` gets no chips.
    void mergeWithoutABaseChoosesPerField() {
        Folders folders;
        Session session(folders);
        const auto mine = object({{"id", "dive-1"}, {"site", "Blue Hole"}, {"depth", 30}});
        const auto theirs = object({{"id", "dive-1"},
                                    {"site", "Green Hole"},
                                    {"depth", 30},
                                    {"notes", std::string(300, 'n')}});
        SyncConflictView sheet(*session.store, conflict(item(mine), item(theirs)));
        sheet.resize(640, 640);
        keepShot(&sheet, "conflict-overview");
        child<QPushButton>(&sheet, "conflict.merge")->click();
        QVERIFY(sheet.choosing());
        QVERIFY(child<ChoiceChips>(&sheet, "conflict.choice.site"));
        auto* notes = child<ChoiceChips>(&sheet, "conflict.choice.notes");
        QVERIFY(notes);
        // Chip 0 stands for my value and is selected from the start, so a field the user leaves
        // alone keeps the local version.
        QCOMPARE(notes->selection().toInt(), 0);
        QVERIFY(!child<ChoiceChips>(&sheet, "conflict.choice.depth"));
        // A field only on the server shows a dash on my side; long values are cut.
        bool dash = false;
        bool cut = false;
        // The chips share a parent with the labels showing both values, so the search covers this
        // field's row. It looks for the texts anywhere in the row and doesn't depend on their
        // order.
        for (auto* label : notes->parentWidget()->findChildren<QLabel*>()) {
            dash = dash || label->text() == QStringLiteral("—");
            // A text without its quotes, cut with an ellipsis.
            cut = cut || label->text() == QString::fromStdString(std::string(199, 'n') + "…");
        }
        QVERIFY(dash);
        QVERIFY(cut);
        keepShot(&sheet, "conflict-choices");

        // Chip 1 picks the server's value and adds the field's path to `pickTheirs`. Going back to
        // chip 0 must remove the path again, not merely change the highlight.
        notes->chip(1)->click();
        QCOMPARE(sheet.pickTheirs(), std::set<std::string>{"notes"});
        notes->chip(0)->click();
        QVERIFY(sheet.pickTheirs().empty());
        // Going back leaves the picks as they are, so `site` is still in the set after the choices
        // close. Pressing merge again starts over with an empty set, and a pick from an earlier
        // round can't slip into the next one.
        child<ChoiceChips>(&sheet, "conflict.choice.site")->chip(1)->click();
        child<QPushButton>(&sheet, "conflict.back")->click();
        QVERIFY(!sheet.choosing());
        QCOMPARE(sheet.pickTheirs(), std::set<std::string>{"site"});
        child<QPushButton>(&sheet, "conflict.merge")->click();
        QVERIFY(sheet.pickTheirs().empty());
    }

    void failedSendReturnsFromBusyOnTheSameConflict() {
        Folders folders;
        Session session(folders);
        const auto data = object({{"id", "dive-1"}});
        const auto shown = conflict(item(data), item(object({{"id", "dive-1"}, {"a", 1}})));
        // The store must hold the conflict as well as the sheet, since the test ends by checking
        // that the failed send has not removed it.
        session->sync().setSyncConflicts({shown});
        SyncConflictView sheet(*session.store, shown);
        child<QPushButton>(&sheet, "conflict.keepMine")->click();
        // `click()` runs its handlers before it returns and no event loop turns in between, so the
        // sheet has to become busy within the click itself. With the other button disabled at
        // once, a second answer can't be given while the first is under way.
        QVERIFY(sheet.busy());
        QVERIFY(!child<QPushButton>(&sheet, "conflict.takeServer")->isEnabled());
        // The wait processes events, which lets the outcome of the send reach the sheet. The sheet
        // then takes input again, the conflict is still held and the session's message tells of
        // the failure.
        QVERIFY(QTest::qWaitFor([&] { return !sheet.busy(); }, workBoundMs));
        QVERIFY(child<QPushButton>(&sheet, "conflict.takeServer")->isEnabled());
        QCOMPARE(session->sync().syncConflicts().size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(session->message()), nav("conflictPushFailed"));
    }

    void windowShowsOneConflictAfterTheOther() {
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.resize(1200, 800);
        window.show();
        QVERIFY(!window.conflictSheet());
        const auto data = object({{"id", "dive-1"}, {"site", "Blue Hole"}});
        auto second = conflict(std::nullopt, item(data));
        // The helpers fix the id to "dive-1", so it is changed both on the conflict and on the
        // server's item. My side is empty and has no id to adjust.
        second.itemId = "dive-2";
        second.theirs.id = "dive-2";
        session->sync().setSyncConflicts({conflict(item(data), item(data)), second});
        // There is no wait here: the window must react to the new list within `setSyncConflicts`.
        auto* sheet = qobject_cast<SyncConflictView*>(window.conflictSheet());
        QVERIFY(sheet);
        QCOMPARE(QString::fromStdString(sheet->conflict().itemId), QStringLiteral("dive-1"));
        keepShot(sheet, "conflict-window");

        // Later closes the sheet; the conflict stays held and the window shows the next.
        child<QPushButton>(sheet, "conflict.later")->click();
        QCOMPARE(session->sync().syncConflicts().size(), std::size_t{2});
        // The lambda asks the window for its sheet on every poll instead of reusing `sheet`,
        // because the first sheet is closed by then. While no sheet is open the cast gives null
        // and the wait goes on.
        QVERIFY(QTest::qWaitFor(
            [&] {
                auto* next = qobject_cast<SyncConflictView*>(window.conflictSheet());
                return next && next->conflict().itemId == "dive-2";
            },
            workBoundMs));

        // Keep mine without a local version settles it offline; the one put off stays held
        // without a sheet until the diver asks for it.
        child<QPushButton>(window.conflictSheet(), "conflict.keepMine")->click();
        QCOMPARE(session->sync().syncConflicts().size(), std::size_t{1});
        QVERIFY(QTest::qWaitFor([&] { return !window.conflictSheet(); }, workBoundMs));
        // "dive-1" was put off earlier and isn't shown again by itself. This call is what brings
        // its sheet back.
        session->sync().reviewConflicts();
        QVERIFY(QTest::qWaitFor(
            [&] {
                auto* back = qobject_cast<SyncConflictView*>(window.conflictSheet());
                return back && back->conflict().itemId == "dive-1";
            },
            workBoundMs));
    }

    void mergeAsksEachFieldChangedOnBothSidesInTheDiversWordsAndUnits() {
        Folders folders;
        // The base both sides last agreed on, as a finished sync leaves it.
        folders.write("sync-bases.json",
                      R"({"log/dive-1": {"id": "dive-1", "site": "Blue Hole", "notes": "old",)"
                      R"( "maxDepthM": 18, "durationMin": 40}})");
        // The session is created only after the base file is in place, so the base is there from
        // its start.
        Session session(folders);
        const auto mine = object({{"id", "dive-1"},
                                  {"site", "Blue Hole North"},
                                  {"notes", "mine notes"},
                                  {"maxDepthM", 18.4},
                                  {"durationMin", 40}});
        const auto theirs = object({{"id", "dive-1"},
                                    {"site", "Blue Hole South"},
                                    {"notes", "their notes"},
                                    {"maxDepthM", 21.3},
                                    {"durationMin", 47}});
        const auto shown = conflict(item(mine), item(theirs));
        session->sync().setSyncConflicts({shown});
        const struct {
            const char* units;
            ostrakel::UnitSystem system;
        } systems[] = {{"metric", ostrakel::UnitSystem::metric},
                       {"imperial", ostrakel::UnitSystem::imperial}};
        // Both passes use the same conflict and must end in the same record. The units may change
        // what the rows show but not what is stored: the depth stays 18.4 even when the sheet
        // displays feet.
        for (const auto& u : systems) {
            session->kits().setUnits(u.system);
            SyncConflictView sheet(*session.store, shown);
            sheet.resize(640, 760);
            child<QPushButton>(&sheet, "conflict.merge")->click();
            QVERIFY2(sheet.choosing(), u.units);
            // The dive time changed on the server only: merged, never asked.
            QVERIFY2(!child<ChoiceChips>(&sheet, "conflict.choice.durationMin"), u.units);
            // `path` is also the ending of the object names for the row's label and chips. `both`
            // tells whether a third chip offers to keep the two values together: the text fields
            // have it, the depth, being a number, doesn't.
            const struct {
                const char* path;
                int label;
                QString mine, theirs;
                bool both;
            } rows[] = {
                {"maxDepthM", 550,
                 QString::fromStdString(
                     ostrakel::Units::format(18.4, ostrakel::UnitQuantity::depth, 1)),
                 QString::fromStdString(
                     ostrakel::Units::format(21.3, ostrakel::UnitQuantity::depth, 1)),
                 false},
                {"notes", 555, "mine notes", "their notes", true},
                {"site", 549, "Blue Hole North", "Blue Hole South", true},
            };
            for (const auto& r : rows) {
                const QString path = QLatin1String(r.path);
                auto* label = child<QLabel>(&sheet, "conflict.label." + path);
                QVERIFY2(label, r.path);
                QCOMPARE(label->text(), QString::fromStdString(ostrakel::I18n::text(r.label)));
                auto* chips = child<ChoiceChips>(&sheet, "conflict.choice." + path);
                QVERIFY2(chips, r.path);
                QStringList texts;
                for (auto* shownLabel : chips->parentWidget()->findChildren<QLabel*>()) {
                    texts << shownLabel->text();
                }
                // `QStringList::contains` compares whole strings, so a value with extra quotes or
                // a wrong unit fails. The message then lists every text found in the row.
                QVERIFY2(texts.contains(r.mine) && texts.contains(r.theirs),
                         qPrintable(texts.join('|')));
                // `chip(2)` gives null when a row has only two chips, and the test reads the
                // missing option from that.
                QVERIFY2((chips->chip(2) != nullptr) == r.both, r.path);
            }
            keepShot(&sheet, u.system == ostrakel::UnitSystem::metric ? "conflict-fields"
                                                                      : "conflict-fields-ft");
            // Chip 2 takes both notes and chip 1 the server's site. The depth row isn't touched
            // and so stays on mine.
            child<ChoiceChips>(&sheet, "conflict.choice.notes")->chip(2)->click();
            child<ChoiceChips>(&sheet, "conflict.choice.site")->chip(1)->click();
            // What Apply sends: both notes, their site, my depth, their dive time.
            const auto sent = ostrakel::SyncResolution::resolve(
                shown, session->sync().conflictBase(shown), sheet.picks(), 9);
            QVERIFY(sent);
            // Taking both joins the texts with a blank line between them, mine first. The dive
            // time is 47 although nobody was asked, because my 40 equals the base and only the
            // server changed it.
            QCOMPARE(*sent->data, object({{"id", "dive-1"},
                                          {"site", "Blue Hole South"},
                                          {"notes", "mine notes\n\ntheir notes"},
                                          {"maxDepthM", 18.4},
                                          {"durationMin", 47}}));
        }
        session->kits().setUnits(ostrakel::UnitSystem::metric);
    }

    void theListNoteShowsOnlyForARecordWithLists() {
        Folders folders;
        Session session(folders);
        const auto plain = object({{"id", "dive-1"}, {"notes", "a"}, {"site", "Blue Hole"}});
        const auto plainThere = object({{"id", "dive-1"}, {"notes", "b"}, {"site", "Blue Hole"}});
        // The two plans differ in name only and their levels are equal. The note must still
        // appear, so it depends on the record having a list, not on the list being in conflict.
        const auto plan = [](const char* name) {
            return object(
                {{"id", "p"}, {"name", name}, {"levels", {{{"id", "l1"}, {"depthM", 30}}}}});
        };
        // All three cases share one note label. A deletion against an edit uses it for a different
        // text, even though that record has no lists.
        const struct {
            const char* name;
            SyncRecordConflict shown;
            QString note; ///< empty: no note at all
        } cases[] = {
            {"log entry of plain fields", conflict(item(plain), item(plainThere)), {}},
            {"plan with levels",
             SyncRecordConflict{"plans", "p", SyncItem{"plans", "p", plan("A"), 5, false},
                                SyncItem{"plans", "p", plan("B"), 6, false}},
             nav("conflictListNote")},
            {"deleted against edited", conflict(item(plain), item(std::nullopt, true)),
             QString::fromStdString(ostrakel::I18n::text(19429))},
        };
        for (const auto& c : cases) {
            SyncConflictView sheet(*session.store, c.shown);
            auto* note = child<QLabel>(&sheet, "conflict.note");
            if (c.note.isEmpty()) {
                QVERIFY2(!note, c.name);
                // A missing label by name isn't enough, so every label on the sheet is checked in
                // case the text appears under another name.
                for (auto* label : sheet.findChildren<QLabel*>()) {
                    QVERIFY2(label->text() != nav("conflictListNote"), c.name);
                }
            } else {
                QVERIFY2(note, c.name);
                QCOMPARE(note->text(), c.note);
            }
        }
    }

    void laterKeepsTheConflictHeldAcrossARestart() {
        Folders folders;
        const auto data = object({{"id", "dive-1"}, {"site", "Blue Hole"}});
        const auto shown = conflict(item(data), item(object({{"id", "dive-1"}, {"site", "B"}})));
        {
            // The inner scope ends the first window and session before the second session opens
            // the same folders, which is what makes this a restart.
            Session session(folders);
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.show();
            session->sync().setSyncConflicts({shown});
            QVERIFY(window.conflictSheet());
            child<QPushButton>(window.conflictSheet(), "conflict.later")->click();
            // With a single conflict there is no next one to show, so putting it off leaves the
            // window without a sheet.
            QVERIFY(QTest::qWaitFor([&] { return !window.conflictSheet(); }, workBoundMs));
            QCOMPARE(session->sync().syncConflicts(), std::vector<SyncRecordConflict>{shown});
            // The id is given in capitals on purpose: the held check must find "dive-1" whatever
            // the case.
            QVERIFY(session->sync().heldInConflict("log", "DIVE-1"));
            QVERIFY(!session->sync().heldLine().empty());
        }
        // A new start finds it in the data folder and shows its sheet again.
        Session session(folders);
        // The whole conflict is compared, both sides included, so a field lost while writing or
        // reading the data folder would show here.
        QCOMPARE(session->sync().syncConflicts(), std::vector<SyncRecordConflict>{shown});
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        // Having been put off doesn't carry over: the conflict returns with its sheet after the
        // restart, without a call to `reviewConflicts`.
        QVERIFY(QTest::qWaitFor([&] { return window.conflictSheet() != nullptr; }, workBoundMs));
    }
};

} // namespace trevanor::tests

// The class declares `Q_OBJECT` inside a .cpp file, so the generated moc file has to be included
// at the end of this same file. Without it the test's meta-object, from which Qt Test learns the
// slots to run, would be undefined at link time.
TREVANOR_QT_MAIN(trevanor::tests::SyncConflictViewTest)
} // namespace trevanor::tests::sync_conflict_view_test
#include "sync_conflict_view_test.moc"
