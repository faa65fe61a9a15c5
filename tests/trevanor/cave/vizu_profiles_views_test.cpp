// The cave profile screens: the profiles section of the plan's site, the profile editor with its
// station editor and branch form, the share sheet, and the route panel on a profile.
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "ostrakel/cave/photo/vizu_photo_confirm.hpp"
#include "trevanor/cave/profiles/vizu_go_section.hpp"
#include "trevanor/cave/profiles/vizu_point_editor.hpp"
#include "trevanor/cave/profiles/vizu_profile_canvas.hpp"
#include "trevanor/cave/profiles/vizu_profile_editor_sheet.hpp"
#include "trevanor/cave/profiles/vizu_profiles_section.hpp"
#include "trevanor/cave/profiles/vizu_share_sheet.hpp"
#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/state/store_caves.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/survey/vizu_profile_graph.hpp"
#include "ostrakel/cave/survey/vizu_profile_ui.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace trevanor::tests::vizu_profiles_views_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::VizuProfile;
using ostrakel::VizuStation;

namespace {

// Three helpers share this id: writeSite stores it, cave uses it as the default site and
// caveOnSite puts it in the plan. The three must agree, or the profiles section has no rows to
// show.
const std::string siteId = "6f1c2a0e-3b4d-4e5f-8a9b-0c1d2e3f4a5b";

// Deferred deletes are sent by name first, because processEvents alone does not deliver them
// outside a running event loop. Without that step a widget dropped with deleteLater could still be
// found by its object name after its replacement has been made.
void flush() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Writes a list holding one site. The tests that use it call it before they make their Session, so
// the file is already on disk by then.
void writeSite(Folders& folders) {
    folders.write("divesites.json",
                  "[{\"id\":\"" + siteId +
                      "\",\"name\":\"Cenote Prueba\",\"latitude\":20.5,\"longitude\":-87.3}]");
}

// Sets four fields and leaves the rest at the type's defaults, among them depthKnown, z and the
// plan coordinates x and y. An omitted distanceM stays empty, which is not the same as a distance
// of 0.
VizuStation station(std::string id, double depthM, std::optional<double> distanceM = {},
                    bool entrance = false) {
    VizuStation s;
    s.id = std::move(id);
    s.depthM = depthM;
    s.distanceM = distanceM;
    s.entrance = entrance;
    return s;
}

/// Entrance "0", then "1" at 100 m and "2" at 150 m on the main line.
VizuProfile cave(std::string id, std::optional<std::string> site = siteId) {
    VizuProfile p;
    p.id = std::move(id);
    p.name = "Cave " + p.id;
    p.siteId = std::move(site);
    p.stations = {station("0", 6, 0, true), station("1", 12, 100), station("2", 18, 150)};
    // Leg lengths match the station distances: 100 - 0 and 150 - 100. The branch form test counts
    // on this, since it enters the far end as a distance along the line and expects a leg length
    // back.
    p.legs = {ostrakel::VizuLeg{.from = "0", .to = "1", .lengthM = 100},
              ostrakel::VizuLeg{.from = "1", .to = "2", .lengthM = 50}};
    return p;
}

// Replaces the session's plan with the sample plan turned into a cave plan and bound to the test
// site. It goes through setTech, so a section that already exists sees the change too.
void caveOnSite(Session& session) {
    auto plan = ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech());
    plan.siteId = siteId;
    session->setTech(plan);
}

// Returns a copy, so the result stays as it was when the store changes afterwards. The id must
// match exactly, with no folding of case, and an absent profile gives nullopt. Callers that
// dereference at once rely on the profile being stored.
std::optional<VizuProfile> stored(Session& session, const std::string& id) {
    for (const auto& p : session->vizuProfiles()) {
        if (p.id == id) {
            return p;
        }
    }
    return std::nullopt;
}

// Flushes before searching, so pending rebuilds are done and dropped widgets are gone. The search
// covers descendants but not the root, and it finds hidden widgets too, which is why some tests
// check for nullptr and others for isHidden. A pointer from an earlier call may be stale after the
// next one, because that call flushes again.
template <class T> T* find(QWidget& root, const QString& name) {
    flush();
    return root.findChild<T*>(name);
}

} // namespace

// Qt Test runs each private slot as a test of its own, with init before it. The tests that need a
// store make their own Folders and Session, build the widget on that store, drive it through
// object names and then read the result back from the session. Language and units are process-wide
// and are not covered by that separation.
class VizuProfilesViewsTest : public QObject {
    Q_OBJECT

private slots:
    // The snapshot test switches the language to Russian and leaves early if one of its checks
    // fails. Setting English before each test keeps such a failure from spilling over into the
    // ones that compare text. Units are not reset here, so a test that changes them has to put
    // them back itself.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void sectionShowsOnlyForACavePlanWithASite() {
        Folders folders;
        writeSite(folders);
        Session session(folders);
        VizuProfilesSection section(*session.store);
        // isHidden is used because the section is never shown in this test: isVisible would be
        // false in both states and could not tell them apart.
        QVERIFY(section.isHidden());
        // A cave plan without a site still shows nothing.
        session->setTech(ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech()));
        QVERIFY(section.isHidden());
        // The section was built before the plan had a site, so its appearing now shows that it
        // follows the store and does not just read it once in its constructor.
        caveOnSite(session);
        QVERIFY(!section.isHidden());
        QVERIFY(find<QLabel>(section, "vizuProfiles.empty"));
        QVERIFY(find<QPushButton>(section, "vizuProfiles.draw"));
        QVERIFY(find<QPushButton>(section, "vizuProfiles.import"));
        // The label must carry real text. If the lookup failed, the raw marker would be on screen,
        // and checking that the label exists would not notice.
        const auto* more = find<QLabel>(section, "vizuProfiles.surveyMore");
        QVERIFY(more && !more->text().contains("SURVEY_MORE"));
        // Signed out: no community part.
        QVERIFY(!find<QLabel>(section, "vizuProfiles.community"));
    }

    void sectionRowsFollowSourceSharingAndRoute() {
        Folders folders;
        writeSite(folders);
        Session session(folders);
        caveOnSite(session);
        auto drawn = cave("drawn");
        // The same id as siteId in upper case. The row must still appear, so sites are matched
        // without regard to case.
        drawn.siteId = "6F1C2A0E-3B4D-4E5F-8A9B-0C1D2E3F4A5B";
        auto imported = cave("imported");
        imported.source = ostrakel::VizuProfileSource::survex;
        auto published = cave("published");
        published.visibility = ostrakel::VizuVisibility::shared;
        published.sharedId = "abcd1234";
        published.licence = "CC0-1.0";
        published.licenceConfirmed = true;
        // Set before the loop below, because the braced list there copies the profiles. A later
        // change to the local variable would not reach the store.
        imported.provenance =
            ostrakel::VizuProvenance{.kind = "photo", .errM = 2.5, .errRel = 0.04};
        auto elsewhere = cave("elsewhere", "other-site");
        for (const auto& p : {drawn, imported, published, elsewhere}) {
            QVERIFY(session->caves().upsertVizuProfile(p));
        }
        // The profile is stored as "drawn", so this also checks that the selection ignores case:
        // the tick on its title below depends on the match.
        session->caves().setVizuProfileSelectedId(std::string("DRAWN"));
        VizuProfilesSection section(*session.store);
        QVERIFY(!find<QLabel>(section, "vizuProfiles.empty"));
        QVERIFY(find<QWidget>(section, "vizuProfiles.row.drawn"));
        QVERIFY(!find<QWidget>(section, "vizuProfiles.row.elsewhere"));
        // Rows share the object name of their title label, so the search starts inside one row.
        // Searching from the section would return whichever title comes first.
        const auto* title = find<QWidget>(section, "vizuProfiles.row.drawn")
                                ->findChild<QLabel*>("vizuProfiles.rowTitle");
        QVERIFY(title->text().startsWith(QStringLiteral("\u2713 ")));
        const auto* other = find<QWidget>(section, "vizuProfiles.row.imported")
                                ->findChild<QLabel*>("vizuProfiles.rowTitle");
        QVERIFY(!other->text().startsWith(QStringLiteral("\u2713")));
        // Only a profile read off a map photo says so, with its error.
        const auto* photo = find<QWidget>(section, "vizuProfiles.row.imported")
                                ->findChild<QLabel*>("vizu.profile.photo");
        QVERIFY(photo);
        QCOMPARE(photo->text().toStdString(),
                 ostrakel::VizuPhotoPlan::provenanceLabel(*imported.provenance));
        QVERIFY(!find<QWidget>(section, "vizuProfiles.row.drawn")
                     ->findChild<QLabel*>("vizu.profile.photo"));
        struct Case {
            const char* button;
            bool shown;
        };
        // Editing is offered for the drawn profile but not for the one with a survex source. A
        // published profile offers to end the sharing even when signed out, and does not offer to
        // share again.
        const Case cases[] = {
            {"vizuProfiles.edit.drawn", true},        {"vizuProfiles.edit.imported", false},
            {"vizuProfiles.share.drawn", false}, // signed out
            {"vizuProfiles.unshare.published", true}, {"vizuProfiles.share.published", false},
            {"vizuProfiles.delete.imported", true}};
        for (const auto& c : cases) {
            QCOMPARE(find<QPushButton>(section, c.button) != nullptr, c.shown);
        }
        // The click has to move the selection from "drawn" to "imported" in the store, not just
        // redraw the tick.
        find<QPushButton>(section, "vizuProfiles.use.imported")->click();
        QCOMPARE(session->caves().vizuProfileSelectedId(), std::optional<std::string>("imported"));
    }

    void deleteAsksFirst() {
        Folders folders;
        writeSite(folders);
        Session session(folders);
        caveOnSite(session);
        QVERIFY(session->caves().upsertVizuProfile(cave("gone")));
        VizuProfilesSection section(*session.store);
        section.show();
        find<QPushButton>(section, "vizuProfiles.delete.gone")->click();
        // The click above returns while the question is still open, so the test can reach the box
        // and press its buttons. A box run with a blocking exec would hold the test inside that
        // click.
        auto* box = find<QMessageBox>(section, "vizuProfiles.deleteConfirm");
        QVERIFY(box);
        box->findChild<QPushButton*>("vizuProfiles.deleteConfirm.cancel")->click();
        QVERIFY(stored(session, "gone"));
        find<QPushButton>(section, "vizuProfiles.delete.gone")->click();
        // The box is looked up afresh and the earlier pointer is not used again, since the
        // cancelled box may already have been deleted.
        box = find<QMessageBox>(section, "vizuProfiles.deleteConfirm");
        box->findChild<QPushButton*>("vizuProfiles.deleteConfirm.delete")->click();
        QVERIFY(!stored(session, "gone"));
        // "gone" was the one profile on this site, so deleting it must also bring back the empty
        // note, without building a new section.
        QVERIFY(find<QLabel>(section, "vizuProfiles.empty"));
    }

    void importedSurveyIsBoundToTheSite() {
        Folders folders;
        writeSite(folders);
        Session session(folders);
        caveOnSite(session);
        const auto file = folders.file("cave.svx");
        // Two Survex legs in the default order of from, to, tape, compass and clino: 10 m north
        // sloping down by 10 degrees, then 12 m east on the level. Nothing in the text names a
        // dive site.
        folders.write("cave.svx", "*begin t\n*entrance 0\n0 1 10 0 -10\n1 2 12 90 0\n*end t\n");
        VizuProfilesSection section(*session.store);
        // Replaces the file chooser, so no dialog opens and the import gets this path at once.
        section.setChooseFile([file](QWidget*) { return std::optional(file); });
        find<QPushButton>(section, "vizuProfiles.import")->click();
        // The import may finish after the click has returned, so this check runs the event loop
        // and retries until the profile arrives or the time runs out.
        QTRY_COMPARE(session->vizuProfiles().size(), std::size_t{1});
        // The file says nothing about a site, so the value can come just from the plan the section
        // belongs to.
        QCOMPARE(session->vizuProfiles()[0].siteId, std::optional<std::string>(siteId));
        // The test does not choose the id of an imported profile, so the row's name is put
        // together from what the store holds. The row may appear later than the profile, hence the
        // second retry.
        QTRY_VERIFY(find<QWidget>(
            section, "vizuProfiles.row." + QString::fromStdString(session->vizuProfiles()[0].id)));
    }

    void drawOpensTheEditorAndEditsSave() {
        Folders folders;
        writeSite(folders);
        Session session(folders);
        caveOnSite(session);
        VizuProfilesSection section(*session.store);
        section.show();
        find<QPushButton>(section, "vizuProfiles.draw")->click();
        QVERIFY(section.editing());
        auto* sheet = find<VizuProfileEditorSheet>(section, "vizuProfile.editor");
        QVERIFY(sheet);
        // Copied while the editor is open, because editing() is empty once the sheet is done and
        // the id is still needed to look the profile up.
        const std::string id = section.editing()->id;
        QVERIFY(sheet->edited());
        // Adding a point stores the profile when it was only in use.
        find<QPushButton>(*sheet, "vizuProfile.addPoint.")->click();
        flush();
        const auto saved = stored(session, id);
        QVERIFY(saved);
        // A new drawing starts with two stations, and the button adds the third.
        QCOMPARE(saved->stations.size(), std::size_t{3});
        auto* list = find<QListWidget>(*sheet, "vizuProfile.stations");
        // The list holds the three stations and two more rows. Row 2 is station "1", so one of the
        // extra rows stands above the stations and list rows are not station indexes.
        QCOMPARE(list->count(), 1 + 3 + 1);
        // Choosing a row opens its station editor; done closes and clears the host.
        list->setCurrentRow(2);
        QCOMPARE(sheet->open(), std::optional<std::string>("1"));
        QVERIFY(!find<QWidget>(*sheet, "vizuProfile.pointSection")->isHidden());
        find<QPushButton>(*sheet, "vizuProfile.done")->click();
        flush();
        QVERIFY(!section.editing());
    }

    void editorSavesRefusesAndFollowsTheChosenStation() {
        Folders folders;
        Session session(folders);
        QVERIFY(session->caves().upsertVizuProfile(cave("p")));
        // The profile is stored as "p". Opening it as "P" checks that the sheet finds it whatever
        // the case, and the edits below must still land on "p".
        VizuProfileEditorSheet sheet(*session.store, "P");
        sheet.show();
        auto* name = find<QLineEdit>(sheet, "vizuProfile.profileName");
        // Clearing first matters for the count: the old name "Cave p" would otherwise take up 6 of
        // the 120 characters that are kept.
        name->clear();
        // keyClicks sends one key at a time, so the sheet goes through many edits here. The
        // characters beyond 120 must be dropped without an error or a refused save.
        QTest::keyClicks(name, QString(125, 'n'));
        QCOMPARE(stored(session, "p")->name, std::string(120, 'n'));
        // The drawing and the list choose the same station.
        auto* canvas = find<VizuProfileCanvas>(sheet, "vizuCanvas");
        // The layout is worked out from the canvas's own input and size, so the click lands where
        // station "2" is drawn and the test holds no pixel numbers that a new frame would break.
        const auto layout = VizuProfileCanvas::positions(canvas->input(), canvas->size());
        QTest::mouseClick(canvas, Qt::LeftButton, {}, layout.points.at("2").toPoint());
        QCOMPARE(sheet.open(), std::optional<std::string>("2"));
        auto* list = find<QListWidget>(sheet, "vizuProfile.stations");
        // The station id is kept in the item under Qt::UserRole + 1. Comparing ids and not row
        // numbers leaves the test independent of the extra rows in the list.
        QCOMPARE(list->currentItem()->data(Qt::UserRole + 1).toString(), QString("2"));
        // Station name: 45 characters are stored as 40.
        auto* stationName = find<QLineEdit>(sheet, "vizuProfile.name");
        QTest::keyClicks(stationName, QString(45, 's'));
        QCOMPARE(stored(session, "p")->station(std::string("2"))->name, std::string(40, 's'));
        // Removing the chosen station hides its editor.
        find<QPushButton>(sheet, "vizuProfile.delete")->click();
        QVERIFY(!stored(session, "p")->station(std::string("2")));
        QVERIFY(find<QWidget>(sheet, "vizuProfile.pointSection")->isHidden());
        // With two stations left there is nothing to remove.
        sheet.choose(std::string("1"));
        // The cave is now down to "0" and "1". The button is still there but hidden, for the plain
        // station as well as for the entrance.
        QVERIFY(find<QPushButton>(sheet, "vizuProfile.delete")->isHidden());
        sheet.choose(std::string("0"));
        QVERIFY(find<QPushButton>(sheet, "vizuProfile.delete")->isHidden());
        // The editor of the entrance has no distance field at all, so the check is for absence and
        // not for a hidden widget.
        QVERIFY(!find<NumField>(sheet, "vizuProfile.distance"));
    }

    void editorShowsARefusedChangeAndKeepsTheStoredProfile() {
        Folders folders;
        Session session(folders);
        auto bad = cave("bad");
        // Notes this long make the store refuse the profile. useVizuProfile still puts it in use,
        // which gives the state this test needs: a profile that can be edited but has not been
        // saved.
        bad.notes = std::string(2001, 'x');
        session->caves().useVizuProfile(bad);
        VizuProfileEditorSheet sheet(*session.store, "bad");
        sheet.show();
        QVERIFY(sheet.edited());
        // The name itself is fine. Any edit saves the whole profile, so the long notes stop it,
        // the error is shown and nothing reaches the store.
        QTest::keyClicks(find<QLineEdit>(sheet, "vizuProfile.profileName"), "!");
        QVERIFY(sheet.error());
        QVERIFY(!find<QLabel>(sheet, "vizuProfile.error")->isHidden());
        QVERIFY(!stored(session, "bad"));
        // An unknown id leaves only the header.
        VizuProfileEditorSheet none(*session.store, "missing");
        QVERIFY(!none.edited());
    }

    void pointEditorFeaturesDepthAndFlow() {
        Folders folders;
        Session session(folders);
        QVERIFY(session->caves().upsertVizuProfile(cave("f")));
        VizuProfileEditorSheet sheet(*session.store, "f");
        sheet.show();
        sheet.choose(std::string("1"));
        find<QAbstractButton>(sheet, "vizuProfile.feature.sump")->click();
        QCOMPARE(stored(session, "f")->station(std::string("1"))->features.size(), std::size_t{1});
        // The same chip now takes the feature off again. It is looked up a second time because the
        // first click changed the profile and the editor may have been rebuilt since.
        find<QAbstractButton>(sheet, "vizuProfile.feature.sump")->click();
        QVERIFY(stored(session, "f")->station(std::string("1"))->features.empty());
        // Clearing the depth swaps the depth field for the unknown-depth field and back.
        find<QPushButton>(sheet, "vizuProfile.depth.clear.1")->click();
        QVERIFY(!stored(session, "f")->station(std::string("1"))->depthKnown);
        auto* unknown = find<QLineEdit>(sheet, "vizuProfile.depth.1.field");
        QVERIFY(unknown);
        // The comma is typed as the decimal sign, and the stored depth must come out as 14.5.
        // Return commits the field.
        QTest::keyClicks(unknown, "14,5");
        QTest::keyClick(unknown, Qt::Key_Return);
        // The copy is given a name so that it outlives the station pointer taken from it on the
        // next line. With a temporary, that pointer would be left dangling.
        const auto afterDepth = *stored(session, "f");
        const auto* back = afterDepth.station(std::string("1"));
        QVERIFY(back->depthKnown);
        QCOMPARE(back->depthM, 14.5);
        QVERIFY(find<QPushButton>(sheet, "vizuProfile.depth.clear.1"));
        // Flow: a direction shows the strength chips; no direction hides them.
        auto* flow = find<ChoiceChips>(sheet, "vizuProfile.flow");
        QVERIFY(!find<ChoiceChips>(sheet, "vizuProfile.strength"));
        // Chip 0 stands for no direction and chip 1 for toFrom. The strength chips are created and
        // removed along with the direction, so the checks look for nullptr.
        flow->chip(1)->click();
        QCOMPARE(ostrakel::VizuProfileUI::flowOf(*stored(session, "f"), "1").direction,
                 std::optional(ostrakel::VizuFlowDir::toFrom));
        QVERIFY(find<ChoiceChips>(sheet, "vizuProfile.strength"));
        // The flow chips are searched for again and the flow pointer is left alone, since setting
        // a direction may have rebuilt the editor.
        find<ChoiceChips>(sheet, "vizuProfile.flow")->chip(0)->click();
        QVERIFY(!ostrakel::VizuProfileUI::flowOf(*stored(session, "f"), "1").direction);
        QVERIFY(!find<ChoiceChips>(sheet, "vizuProfile.strength"));
    }

    void branchFormLengthsDepthAndName() {
        // endM is a distance along the line, not a leg length. The branch starts at station "1",
        // at 100 m, so 150 gives a leg of 50 m. A jump takes 10 m off, which leaves 40. For 101
        // with a jump the sum is 101 - 100 - 10 = -9, and the leg is held at 1 m. A depth left
        // blank or typed as spaces means unknown, not 0.
        struct Case {
            const char* name;
            bool jump;
            double endM;
            QString depth;
            double lengthM;
            std::optional<double> depthM;
        };
        const Case cases[] = {
            {"no jump", false, 150, "", 50, std::nullopt},
            {"jump of 10", true, 150, "  ", 40, std::nullopt},
            {"at least 1 m", true, 101, "20", 1, 20},
        };
        for (const auto& c : cases) {
            // Each case gets its own store, so no earlier branch uses up the suggested name "A".
            Folders folders;
            Session session(folders);
            QVERIFY(session->caves().upsertVizuProfile(cave("b")));
            VizuProfileEditorSheet sheet(*session.store, "b");
            sheet.show();
            sheet.choose(std::string("1"));
            find<QToolButton>(sheet, "vizuProfile.branch.toggle")->click();
            auto* form = find<VizuBranchForm>(sheet, "vizuProfile.branch.form");
            QVERIFY2(form && form->isVisible(), c.name);
            QCOMPARE(find<QLineEdit>(sheet, "vizuProfile.branch.name")->text(), QString("A"));
            // The suggested name is wiped on purpose. The leg is still looked up on line "A"
            // below, so an empty name must fall back to the suggestion.
            find<QLineEdit>(sheet, "vizuProfile.branch.name")->clear();
            if (c.jump) {
                find<ChoiceChips>(sheet, "vizuProfile.branch.jump")->chip(1)->click();
            }
            auto* dist = find<QLineEdit>(sheet, "vizuProfile.branch.dist.field");
            // Typing replaces the selected text. Without the selection the new digits would be
            // added to the distance already in the field.
            dist->selectAll();
            QTest::keyClicks(dist, QString::number(c.endM));
            QTest::keyClick(dist, Qt::Key_Return);
            QTest::keyClicks(find<QLineEdit>(sheet, "vizuProfile.branch.depth"), c.depth);
            find<QPushButton>(sheet, "vizuProfile.branch.add")->click();
            const auto p = *stored(session, "b");
            // The search asks for the kind as well as the name, so that in the jump cases it finds
            // the leg swum along the new line and not the jump that leads to it.
            const auto far = std::find_if(p.legs.begin(), p.legs.end(), [](const auto& l) {
                return l.line == "A" && l.kind == ostrakel::VizuLegKind::line;
            });
            QVERIFY2(far != p.legs.end(), c.name);
            QCOMPARE(far->lengthM, c.lengthM);
            const auto* end = p.station(far->to);
            QCOMPARE(end->depthKnown, c.depthM.has_value());
            if (c.depthM) {
                QCOMPARE(end->depthM, *c.depthM);
            }
            // The form stays a child of the sheet after adding and is just hidden; had it been
            // deleted, the lookup would give nullptr.
            QVERIFY2(!find<VizuBranchForm>(sheet, "vizuProfile.branch.form")->isVisible(), c.name);
        }
    }

    void branchFormRefusesABadDepth() {
        Folders folders;
        Session session(folders);
        const auto p = cave("d");
        // The callback runs when a branch is added. No typed value here may get that far, so
        // reaching it fails the test.
        VizuBranchForm form(p, p.stations[1], [](const VizuProfile&) { QFAIL("added"); });
        form.show();
        // One text that is not a number, one depth beyond the accepted range and one below zero.
        // Each must mark the field as bad and switch the add button off.
        for (const QString& typed : {QString("deep"), QString("301"), QString("-1")}) {
            auto* depth = form.findChild<QLineEdit*>("vizuProfile.branch.depth");
            depth->setText(typed);
            QVERIFY(form.depthBad());
            QVERIFY(!form.findChild<QPushButton*>("vizuProfile.branch.add")->isEnabled());
        }
    }

    void shareSheetStartsFromTheStoredTermsAndNeedsConfirmation() {
        Folders folders;
        Session session(folders);
        auto odd = cave("odd");
        // A licence the sheet does not offer. It must start on "own" and not on an empty choice.
        odd.licence = "WTFPL";
        auto before = cave("before");
        before.licence = "CC-BY-4.0";
        before.author = "Ana";
        QVERIFY(session->caves().upsertVizuProfile(odd));
        QVERIFY(session->caves().upsertVizuProfile(before));
        {
            // Opened in its own scope, so this sheet is gone before the second one is made. The
            // upper-case id must still find "odd".
            VizuShareSheet sheet(*session.store, "ODD");
            sheet.show();
            QCOMPARE(sheet.licence(), std::string("own"));
            auto* author = find<QLineEdit>(sheet, "vizuShare.author");
            QTest::keyClicks(author, QString(125, 'a'));
            QCOMPARE(sheet.author(), std::string(120, 'a'));
        }
        VizuShareSheet sheet(*session.store, "before");
        // Connected before the sheet is shown, so the count covers its whole life and a second
        // finish would be noticed.
        QSignalSpy closed(&sheet, &QDialog::finished);
        sheet.show();
        QCOMPARE(sheet.licence(), std::string("CC-BY-4.0"));
        QCOMPARE(find<QLineEdit>(sheet, "vizuShare.author")->text(), QString("Ana"));
        auto* send = find<QPushButton>(sheet, "vizuShare.send");
        // Neither the stored licence nor the stored author counts as consent: the box starts
        // unticked, and sending stays off until it is ticked.
        QVERIFY(!find<QCheckBox>(sheet, "vizuShare.confirm")->isChecked());
        QVERIFY(!send->isEnabled());
        find<QCheckBox>(sheet, "vizuShare.confirm")->click();
        QVERIFY(send->isEnabled());
        // Signed out: the state says so and the sheet closes; nothing is published.
        send->click();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(session->message(), ostrakel::I18n::text(718));
        // The sheet has closed, yet the profile must still be private, so closing is no sign that
        // anything was published.
        QCOMPARE(stored(session, "before")->visibility, ostrakel::VizuVisibility::mine);
        // An unknown id shows only the title.
        VizuShareSheet none(*session.store, "missing");
        QVERIFY(!none.findChild<QPushButton*>("vizuShare.send"));
    }

    void routePanelPicksATargetAndEditsThePlan() {
        Folders folders;
        writeSite(folders);
        Session session(folders);
        caveOnSite(session);
        QVERIFY(session->caves().upsertVizuProfile(cave("r")));
        session->caves().setVizuProfileSelectedId(std::string("r"));
        VizuGoSection section(*session.store);
        QVERIFY(!section.isHidden());
        // This pointer is used until the end of the test, across changes of the plan. The section
        // therefore has to keep its panel and not make a new one each time the plan is stored.
        auto* panel = section.panel();
        // The profile is chosen but there is no target yet, so there is nothing to build.
        QVERIFY(!find<QPushButton>(section, "vizuGo.build")->isEnabled());
        // No plan coordinates: no view chips.
        QVERIFY(find<ChoiceChips>(section, "vizuGo.view")->isHidden());
        struct Case {
            const char* station;
            bool target;
            bool via;
            bool entrance;
        };
        // Both stations can be a target. The entrance "0" can be a starting point but not a stop
        // on the way, and the ordinary station "1" is the other way round.
        const Case offers[] = {{"0", true, false, true}, {"1", true, true, false}};
        for (const auto& c : offers) {
            panel->tap(c.station);
            QCOMPARE(find<QPushButton>(section, "vizuGo.target") != nullptr, c.target);
            QCOMPARE(find<QPushButton>(section, "vizuGo.via") != nullptr, c.via);
            QCOMPARE(find<QPushButton>(section, "vizuGo.entrance") != nullptr, c.entrance);
        }
        find<QPushButton>(section, "vizuGo.via")->click();
        QCOMPARE(panel->via(), std::vector<std::string>{"1"});
        panel->tap("1");
        // Station "1" is already a stop. Making it the target must take it off the list of stops,
        // and while it is the target it is not offered as a stop again.
        find<QPushButton>(section, "vizuGo.target")->click();
        QVERIFY(panel->via().empty());
        panel->tap("1");
        QVERIFY(!find<QPushButton>(section, "vizuGo.via"));
        panel->tap("2");
        find<QPushButton>(section, "vizuGo.target")->click();
        // Building writes the route into the session's plan, which is where the next checks read
        // it.
        find<QPushButton>(section, "vizuGo.build")->click();
        QVERIFY(session->tech().vizu->nav);
        QCOMPARE(session->tech().vizu->nav->targetId, std::string("2"));
        QVERIFY(find<QLabel>(section, "vizuGo.built"));
        // The owner stored exactly the new plan: the message stays; another change drops it.
        QVERIFY(section.panel()->built());
        // A copy with a new name and the same route. The message must go even though the change
        // has nothing to do with the cave.
        auto changed = session->tech();
        changed.name = "changed";
        session->setTech(changed);
        QVERIFY(!section.panel()->built());
        // Reset clears the target and then takes its own button away, since nothing is left to
        // clear.
        find<QPushButton>(section, "vizuGo.reset")->click();
        QVERIFY(!panel->target());
        QVERIFY(!find<QPushButton>(section, "vizuGo.reset"));
    }

    void routePanelRestoresTheSavedChoicesOfItsProfile() {
        auto p = cave("rest");
        // A second entrance, joined to station "2" by its own leg. With two entrances there is a
        // real choice, so the panel has to remember which one was saved.
        p.stations.push_back(station("e2", 3, 0, true));
        p.legs.push_back(ostrakel::VizuLeg{.from = "e2", .to = "2", .lengthM = 30});
        ostrakel::VizuNav nav;
        // Differs from the profile's id in case alone and must still count as the same profile.
        nav.profileId = "REST";
        nav.targetId = "2";
        // "gone" is no station of this cave. It must be dropped while "1" stays, so a station
        // deleted since the route was saved does not spoil the other choices.
        nav.via = {"gone", "1"};
        nav.entranceId = "e2";
        // The callback does nothing, because these panels are checked for what they show and are
        // never asked to build. The last argument is the switch that makes unreviewed legs block
        // the build, and it is off here.
        VizuGoPanel panel(
            p, nav, ostrakel::PlanInput::sampleTech(), [](const auto&) {}, false);
        QCOMPARE(panel.target(), std::optional<std::string>("2"));
        QCOMPARE(panel.via(), std::vector<std::string>{"1"});
        QCOMPARE(panel.entrance(), std::optional<std::string>("e2"));
        // With one entrance the planner chooses it.
        VizuGoPanel single(
            cave("rest"), nav, ostrakel::PlanInput::sampleTech(), [](const auto&) {}, false);
        QVERIFY(!single.entrance());
        // A route saved for another profile must not leak in, even though station "2" exists in
        // this one as well.
        nav.profileId = "another";
        VizuGoPanel foreign(
            p, nav, ostrakel::PlanInput::sampleTech(), [](const auto&) {}, false);
        QVERIFY(!foreign.target());
        // Unreviewed legs block the build under the switch.
        auto unchecked = cave("u");
        unchecked.legs[1].proposed = true;
        // The id has to match here, so that target "2" is restored. Otherwise the build button
        // would be off for want of a target and the check would say nothing about unreviewed legs.
        nav.profileId = "u";
        VizuGoPanel blocked(
            unchecked, nav, ostrakel::PlanInput::sampleTech(), [](const auto&) {}, true);
        QVERIFY(blocked.unreviewed());
        QVERIFY(!blocked.findChild<QPushButton*>("vizuGo.build")->isEnabled());
        QVERIFY(blocked.findChild<QLabel*>("vizuGo.checkHint"));
    }

    void aDrySurveySaysWhyAndBuildsOnTheDropBelowTheEntrance() {
        Folders folders;
        writeSite(folders);
        Session session(folders);
        caveOnSite(session);
        // Measured in dry passage: heights, no depth readings; the entrance stands at 120 m.
        auto dry = cave("dry");
        const double heights[] = {120, 108, 101.5};
        for (std::size_t i = 0; i < dry.stations.size(); ++i) {
            dry.stations[i].z = heights[i];
            dry.stations[i].depthM = 0;
            // The entrance alone keeps a known depth, 0. Stations "1" and "2" also hold 0, but it
            // is marked as not known and must not be read as being at the surface.
            dry.stations[i].depthKnown = dry.stations[i].entrance;
        }
        QVERIFY(session->caves().upsertVizuProfile(dry));
        session->caves().setVizuProfileSelectedId(std::string("dry"));
        VizuGoSection section(*session.store);
        auto* panel = section.panel();
        QVERIFY(panel);
        QVERIFY(find<QLabel>(section, "vizuGo.dryWhy"));
        QCOMPARE(find<QLabel>(section, "vizuGo.dryWhy")->text(),
                 QString::fromStdString(ostrakel::I18n::text(20400)));
        // Without the choice the build names the stations without a depth.
        panel->tap("2");
        find<QPushButton>(section, "vizuGo.target")->click();
        find<QPushButton>(section, "vizuGo.build")->click();
        // The build stops without storing a route, and built() then carries the reason in place of
        // a success message.
        QVERIFY(!session->tech().vizu->nav);
        QVERIFY(panel->built() && panel->built()->find("Enter their depths") != std::string::npos);

        // One click does both: it accepts the drops as depths and builds again for the target
        // already chosen. The build button is not pressed a second time.
        find<QPushButton>(section, "vizuGo.assumeDrop")->click();
        QVERIFY(panel->dropAssumed());
        QVERIFY(!find<QPushButton>(section, "vizuGo.assumeDrop"));
        QVERIFY(find<QLabel>(section, "vizuGo.dropAssumed"));
        // The route was built again on the drops: 12 m and 18.5 m below the entrance.
        QVERIFY(session->tech().vizu->nav);
        const auto& points = session->tech().vizu->points;
        QVERIFY(!points.empty());
        // The expected maximum is the drop to station "2": 120 - 101.5 = 18.5 m. Station "1" gives
        // 120 - 108 = 12 m.
        double deepest = 0;
        for (const auto& point : points) {
            QVERIFY(point.depthKnown);
            deepest = std::max(deepest, point.depthM);
        }
        QCOMPARE(deepest, 18.5);
        // The survey itself keeps what it measured.
        QVERIFY(!stored(session, "dry")->stations[1].depthKnown);

        // A survey that read its depths says nothing of the kind.
        QVERIFY(session->caves().upsertVizuProfile(cave("wet")));
        session->caves().setVizuProfileSelectedId(std::string("wet"));
        QVERIFY(!find<QLabel>(section, "vizuGo.dryWhy"));
        QVERIFY(!find<QPushButton>(section, "vizuGo.assumeDrop"));
    }

    void canvasFramesAndPicks() {
        VizuProfileCanvas::Input side;
        side.profile = VizuProfileCanvas::share(cave("c"));
        // With a margin of 22 px on each side, 344 by 244 leaves 300 by 200 px for the drawing.
        // The depth range is 18 + 2 = 20 m, so a metre takes 10 px and station "2" lies at 22 +
        // 180 = 202.
        const auto layout = VizuProfileCanvas::positions(side, QSizeF(344, 244));
        // The surface is the top edge; 2 m of room below the deepest station.
        QCOMPARE(layout.frame.minY, 0.0);
        QCOMPARE(layout.points.at("0").x(), 22.0);
        QCOMPARE(layout.points.at("2").y(), 22 + 18 * (200.0 / 20));
        const QPointF at = layout.points.at("1");
        // A click 30 px from a station still picks it and one 31 px away does not, so the limit
        // itself counts as a hit.
        QCOMPARE(VizuProfileCanvas::stationAt(layout, at + QPointF(30, 0)),
                 std::optional<std::string>("1"));
        QVERIFY(!VizuProfileCanvas::stationAt(layout, at + QPointF(0, 31)));
        VizuProfileCanvas::Input plan;
        plan.plan = true;
        auto planned = cave("c");
        // The plan view places just the stations that have coordinates, which is one here. Its
        // extent is zero both ways, so the scale must not come from dividing by it; the station
        // lands in the corner of the margin.
        planned.stations[0].x = 5;
        planned.stations[0].y = 7;
        plan.profile = VizuProfileCanvas::share(planned);
        const auto single = VizuProfileCanvas::positions(plan, QSizeF(300, 200));
        QCOMPARE(single.points.size(), std::size_t{1});
        QCOMPARE(single.points.at("0"), QPointF(22, 22));
        // 200 m apart in x and level in y. Both axes must still use one scale, or distances and
        // angles in the plan would be distorted.
        planned.stations[1].x = 205;
        planned.stations[1].y = 7;
        plan.profile = VizuProfileCanvas::share(planned);
        const auto wide = VizuProfileCanvas::positions(plan, QSizeF(444, 244));
        QCOMPARE(wide.frame.scaleX, wide.frame.scaleY);
        // An empty input has no stations, so nothing is picked even at the corner where a lone
        // station would stand.
        QVERIFY(!VizuProfileCanvas::stationAt(VizuProfileCanvas::positions({}, QSizeF(100, 100)),
                                              QPointF(22, 22)));
    }

    void keptDrawingFollowsEveryChange() {
        // A T-shaped cave: the entrance, a junction, a side passage north and the main line on.
        VizuProfile p = cave("t");
        p.stations.push_back(station("3", 9, 160));
        // Coordinates go to the stations by index: "0" at the origin, "1" at the junction, "2" up
        // the side passage and "3" at the far end. The array must not be longer than the station
        // list.
        const std::array<std::pair<double, double>, 4> at{{{0, 0}, {100, 0}, {100, 80}, {200, 0}}};
        for (std::size_t i = 0; i < at.size(); ++i) {
            p.stations[i].x = at[i].first;
            p.stations[i].y = at[i].second;
        }
        p.legs.push_back(ostrakel::VizuLeg{.from = "1", .to = "3", .lengthM = 100});
        VizuProfile moved = p;
        moved.stations[3].y = -60;
        using Input = VizuProfileCanvas::Input;
        // Builds a whole new input for each step, with its own shared copy of the profile. The
        // entrance is "0" each time, so the steps differ in the arguments alone.
        const auto in = [](VizuProfile profile, bool plan, std::optional<std::string> target,
                           std::vector<std::string> via = {},
                           std::optional<std::string> selected = {}) {
            return Input{.profile = VizuProfileCanvas::share(std::move(profile)),
                         .plan = plan,
                         .target = std::move(target),
                         .via = std::move(via),
                         .entrance = std::string("0"),
                         .selected = std::move(selected)};
        };
        const QSize size(420, 260);
        const auto draw = [size](VizuProfileCanvas& canvas) {
            // The white fill gives the image defined pixels before the canvas paints. Size and
            // format are the same for each picture, so == compares them pixel by pixel.
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            canvas.render(&image);
            return image;
        };
        // The order matters, because one canvas goes through the steps in turn. Target, stop,
        // chosen station, geometry and view change one after another, so a cached part that misses
        // one of them shows up at that step.
        const struct {
            const char* name;
            Input input;
        } steps[] = {
            {"no route", in(p, true, {})},
            {"to the side passage", in(p, true, "2")},
            {"to the main line's end", in(p, true, "3")},
            {"through the side passage", in(p, true, "3", {"2"})},
            {"a station chosen", in(p, true, "3", {"2"}, "1")},
            {"a station moved", in(moved, true, "3", {"2"}, "1")},
            {"side view", in(moved, false, "3", {"2"}, "1")},
            {"route cleared", in(moved, false, {})},
            {"plan again", in(moved, true, "2")},
        };
        VizuProfileCanvas kept(size.height());
        kept.resize(size);
        std::optional<QImage> previous;
        for (const auto& step : steps) {
            kept.setInput(step.input);
            const QImage shown = draw(kept);
            VizuProfileCanvas fresh(size.height());
            fresh.resize(size);
            fresh.setInput(step.input);
            QVERIFY2(shown == draw(fresh), step.name);
            // Every step changes what is seen, so a drawing kept too long cannot pass.
            QVERIFY2(!previous || shown != *previous, step.name);
            previous = shown;
        }
        // A change of units redraws the depth grid's labels.
        kept.setInput(in(p, false, "2"));
        const QImage metric = draw(kept);
        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        const QImage imperial = draw(kept);
        VizuProfileCanvas fresh(size.height());
        fresh.resize(size);
        fresh.setInput(kept.input());
        const QImage freshImperial = draw(fresh);
        // Put back before the checks, because a failing QVERIFY leaves the function at once and
        // later tests would then run in feet.
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        QVERIFY(imperial != metric);
        QVERIFY(imperial == freshImperial);
        // The target is marked on the drawing itself.
        kept.setInput(in(p, true, "2"));
        const QImage routed = draw(kept);
        const QPointF target =
            VizuProfileCanvas::positions(kept.input(), QSizeF(size)).points.at("2");
        const QColor mark = routed.pixelColor(target.toPoint());
        // The mark is tested as clearly red, with loose limits, so smoothing at its edge or a
        // slight change of shade does not break the test.
        QVERIFY2(mark.red() > 150 && mark.green() < 120, qPrintable(mark.name()));
    }

    void routesAfterRoutesDrawAsOnAFreshCanvas() {
        // A grid of equal legs with two entrances, a second line and a jump: many equal ways,
        // so the tie rule picks most routes. One canvas is handed route after route, keeping
        // its searches from the entrances; each drawing must be the one a new canvas makes.
        VizuProfile p = cave("grid");
        p.stations.clear();
        p.legs.clear();
        constexpr int side = 12;
        // Numbers the grid row by row, so id(0, 0) is "0", id(11, 4) is 11 * 12 + 4 = "136" and
        // id(11, 11) is "143".
        const auto id = [](int r, int c) { return std::to_string(r * side + c); };
        for (int r = 0; r < side; ++r) {
            for (int c = 0; c < side; ++c) {
                auto s = station(id(r, c), 3 + (r * 7 + c * 3) % 11, std::nullopt,
                                 (r == 0 && c == 0) || (r == side - 1 && c == 4));
                s.x = c * 10.0;
                // The small shift in y bends the rows in the plan but does not touch the leg
                // lengths. Those stay at 10 m, which keeps the many ways equal.
                s.y = r * 10.0 + (c % 3);
                p.stations.push_back(s);
                if (c > 0) {
                    p.legs.push_back(ostrakel::VizuLeg{.from = id(r, c - 1),
                                                       .to = id(r, c),
                                                       .lengthM = 10,
                                                       .line = r % 4 == 0 ? "" : "side"});
                }
                if (r > 0) {
                    // Column legs run from the higher row to the lower one, against the numbering.
                    // A route down the grid has to follow them backwards.
                    p.legs.push_back(
                        ostrakel::VizuLeg{.from = id(r, c), .to = id(r - 1, c), .lengthM = 10});
                }
            }
        }
        // On the grid these two stations are 5 rows and 7 columns apart, 120 m. The jump covers
        // that in 5 m, so it matters to routes that pass nearby.
        p.legs.push_back(ostrakel::VizuLeg{
            .from = id(2, 2), .to = id(7, 9), .lengthM = 5, .kind = ostrakel::VizuLegKind::jump});
        const QSize size(420, 260);
        const auto draw = [size](VizuProfileCanvas& canvas) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            canvas.render(&image);
            return image;
        };
        // Shared once, so the inputs below hold the same profile and a canvas has reason to keep
        // its searches between routes.
        const auto shared = VizuProfileCanvas::share(p);
        using Input = VizuProfileCanvas::Input;
        struct Route {
            std::optional<std::string> target;
            std::vector<std::string> via;
            std::optional<std::string> entrance;
        };
        // The list goes from one target to its neighbour, leaves the entrance open, adds stops,
        // changes to the other entrance and comes back to the first route. The last target is no
        // station at all, and must also draw as on a new canvas.
        const Route routes[] = {
            {id(11, 11), {}, id(0, 0)},
            {id(11, 10), {}, id(0, 0)},
            {id(5, 5), {}, std::nullopt},
            {id(11, 0), {id(3, 8)}, id(0, 0)},
            {id(11, 11), {}, id(11, 4)},
            {id(6, 6), {}, id(0, 0)},
            {id(0, 11), {id(9, 1), id(2, 2)}, std::nullopt},
            {id(11, 11), {}, id(0, 0)},
            {"nowhere", {}, id(0, 0)},
        };
        for (const bool plan : {false, true}) {
            // One kept canvas for each view, made outside the inner loop, so whatever it has
            // stored from earlier routes is still there when the next one is drawn.
            VizuProfileCanvas kept(size.height());
            kept.resize(size);
            for (const auto& route : routes) {
                const Input input{.profile = shared,
                                  .plan = plan,
                                  .target = route.target,
                                  .via = route.via,
                                  .entrance = route.entrance};
                kept.setInput(input);
                const QImage shown = draw(kept);
                VizuProfileCanvas fresh(size.height());
                fresh.resize(size);
                fresh.setInput(input);
                QVERIFY2(shown == draw(fresh),
                         qPrintable(QStringLiteral("%1 view, to %2")
                                        .arg(plan ? "plan" : "side")
                                        .arg(QString::fromStdString(*route.target))));
            }
        }
    }

    void aRouteOfTinyAndLongLegsIsDrawnWhole() {
        // A level passage of pairs of stations a fraction of a pixel apart, the pairs a long
        // leg from each other, some legs surveyed backwards: tiny legs are joined into one
        // stroke, and every long leg still shows the route's wide pen on both sides.
        VizuProfile p = cave("tiny");
        p.stations.clear();
        p.legs.clear();
        constexpr int pairs = 12;
        std::vector<double> along;
        for (int k = 0; k < pairs; ++k) {
            // Twelve pairs make 24 stations over 333.6 m. With 376 px between the margins that is
            // about 1.1 px a metre, so the 0.3 m in a pair is about a third of a pixel and the 30
            // m leg after it about 34 px.
            along.push_back(k * 30.3);
            along.push_back(k * 30.3 + 0.3);
        }
        for (std::size_t i = 0; i < along.size(); ++i) {
            auto s = station(std::to_string(i), 10, along[i], i == 0);
            s.x = along[i];
            s.y = 0;
            p.stations.push_back(s);
            if (i > 0) {
                // Every third leg is turned round. Odd legs are tiny and even ones long, so both
                // sorts are hit: leg 3 is a tiny one and leg 6 a long one.
                const bool backwards = i % 3 == 0;
                p.legs.push_back(ostrakel::VizuLeg{.from = std::to_string(backwards ? i : i - 1),
                                                   .to = std::to_string(backwards ? i - 1 : i),
                                                   .lengthM = along[i] - along[i - 1]});
            }
        }
        const QSize size(420, 260);
        const auto draw = [&](bool plan, std::optional<std::string> target) {
            VizuProfileCanvas canvas(size.height());
            canvas.resize(size);
            canvas.setInput({.profile = VizuProfileCanvas::share(p),
                             .plan = plan,
                             .target = std::move(target),
                             .entrance = std::string("0")});
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            canvas.render(&image);
            // The layout goes back with the image, so the caller samples pixels in the same frame
            // that was drawn.
            return std::pair{image, VizuProfileCanvas::positions(canvas.input(), QSizeF(size))};
        };
        for (const bool plan : {true, false}) {
            const auto [routed, layout] = draw(plan, std::to_string(along.size() - 1));
            // The same view without a target. Comparing with it shows what the route adds, without
            // naming any colour.
            const auto plain = draw(plan, std::nullopt).first;
            // Odd stations end a pair, so i to i + 1 is a long leg: "1" to "2", "3" to "4" and on
            // to "21" to "22". The limit leaves out "23", which has no leg after it.
            for (std::size_t i = 1; i + 1 < along.size(); i += 2) {
                const QPointF mid = (layout.points.at(std::to_string(i)) +
                                     layout.points.at(std::to_string(i + 1))) /
                                    2;
                // Samples 1.6 px above and below the middle of the leg, far from the station
                // marks. The passage is level in both views, so these points lie straight across
                // the stroke; a leg left out, or drawn on one side alone, would match the plain
                // picture.
                for (const double across : {-1.6, 1.6}) {
                    const QPoint at = (mid + QPointF(0, across)).toPoint();
                    QVERIFY2(
                        routed.pixel(at) != plain.pixel(at),
                        qPrintable(
                            QStringLiteral("%1 view, leg %2").arg(plan ? "plan" : "side").arg(i)));
                }
            }
        }
    }

    void depthGridStepsInTheDiversUnit() {
        const double ft = 0.3048;
        // Lines come every 10 m or 30 ft in a shallow cave and every 20 m or 60 ft in a deep one,
        // given back in metres either way. The line at 20 m appears for 18.5 m because the frame
        // leaves 2 m of room below the deepest station. A depth of 0 and one that is not a number
        // both give the surface line alone.
        const struct {
            const char* name;
            ostrakel::UnitSystem units;
            double deepestM;
            std::vector<double> gridM;
        } cases[] = {
            {"no depth", ostrakel::UnitSystem::metric, 0, {0}},
            {"shallow, metres", ostrakel::UnitSystem::metric, 18.5, {0, 10, 20}},
            {"deep, metres", ostrakel::UnitSystem::metric, 65, {0, 20, 40, 60}},
            {"shallow, feet", ostrakel::UnitSystem::imperial, 18.5, {0, 30 * ft, 60 * ft}},
            {"deep, feet", ostrakel::UnitSystem::imperial, 70, {0, 60 * ft, 120 * ft, 180 * ft}},
            {"not a depth", ostrakel::UnitSystem::metric, std::nan(""), {0}},
        };
        for (const auto& c : cases) {
            ostrakel::Units::set(c.units);
            const auto grid = VizuProfileCanvas::depthGridM(c.deepestM);
            // Back to metres straight after the call, before any check can leave the function.
            ostrakel::Units::set(ostrakel::UnitSystem::metric);
            // The sizes are compared first, so the loop below cannot read past the end of the
            // expected list.
            QVERIFY2(grid.size() == c.gridM.size(), c.name);
            for (std::size_t i = 0; i < grid.size(); ++i) {
                // Feet are converted to metres in floating point, so the lines are compared with a
                // small tolerance and not for equality.
                QVERIFY2(std::fabs(grid[i] - c.gridM[i]) < 1e-6, c.name);
            }
        }
    }

    void snapshotsInEnglishAndRussian() {
        for (const char* language : {"en", "ru"}) {
            ostrakel::I18n::setLanguage(language);
            Folders folders;
            writeSite(folders);
            Session session(folders);
            caveOnSite(session);
            auto p = cave("shot");
            // Source, file name, author, licence and two kinds of feature are filled in, so the
            // row and the panel have more than a bare name to lay out in each language.
            p.source = ostrakel::VizuProfileSource::therion;
            p.fileName = "cenote.th";
            p.author = "Ana";
            p.licence = "CC-BY-4.0";
            p.legs[1].features = {ostrakel::VizuFeature{.kind = ostrakel::VizuFeatureKind::flow,
                                                        .flow = ostrakel::VizuFlowDir::toFrom}};
            p.stations[1].features = {
                ostrakel::VizuFeature{.kind = ostrakel::VizuFeatureKind::restriction}};
            QVERIFY(session->caves().upsertVizuProfile(p));
            QVERIFY(session->caves().upsertVizuProfile(cave("drawn")));
            session->caves().setVizuProfileSelectedId(std::string("shot"));
            // Declared after the session, so the window and the sections it takes over in
            // setWidget are destroyed while the store they use still exists.
            QScrollArea window;
            auto* sections = new QWidget;
            auto* column = new QVBoxLayout(sections);
            column->addWidget(new VizuProfilesSection(*session.store));
            column->addWidget(new VizuGoSection(*session.store));
            column->addStretch(1);
            window.setWidget(sections);
            window.setWidgetResizable(true);
            window.resize(560, 1100);
            window.show();
            // Tapping a station brings up its choices in the route panel, so they are part of the
            // layout and of the picture.
            sections->findChild<VizuGoPanel*>()->tap("1");
            flush();
            VizuProfileEditorSheet sheet(*session.store, "drawn");
            sheet.show();
            sheet.choose(std::string("1"));
            sheet.findChild<QToolButton*>("vizuProfile.branch.toggle")->click();
            flush();
            // Layouts settle over a few rounds of the event loop.
            settleLayouts();
            // The point editor must get at least the height it asks for; less would mean its
            // fields are squeezed together. The check retries, since the height can still change
            // as events are handled.
            QTRY_VERIFY(sheet.findChild<QWidget*>("vizuProfile.point")->height() >=
                        sheet.findChild<QWidget*>("vizuProfile.point")->minimumSizeHint().height());
            // Pictures are written just when this variable names a folder. Without it the test
            // still checks the layout in both languages and leaves no files behind.
            const QByteArray folder = qgetenv("TREVANOR_TEST_SHOTS");
            if (!folder.isEmpty()) {
                const QString stem = QString::fromUtf8(folder) + "/vizu-profiles-";
                // Grabs the inner widget and not the scroll area, so parts scrolled out of view
                // are in the picture as well.
                sections->grab().save(stem + "section-" + language + ".png");
                sheet.grab().save(stem + "editor-" + language + ".png");
            }
        }
        ostrakel::I18n::setLanguage("en");
    }
};

// The test class is declared in a .cpp file, so its Q_OBJECT code comes from the .moc file
// included at the end. Without that include the program would not link.
TREVANOR_QT_MAIN(VizuProfilesViewsTest)
} // namespace trevanor::tests::vizu_profiles_views_test
#include "vizu_profiles_views_test.moc"
