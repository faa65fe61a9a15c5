// The section editor: its buttons per position, the cuts of its texts, the origin rule of its
// length and depth, the branch row, the folded group and the clean-up on removal.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/atlas_route_bad_fields.hpp"
#include "trevanor/atlas/atlas_section_editor.hpp"
#include "trevanor/atlas/atlas_segments.hpp"

#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"

#include "ostrakel/atlas/vizu_atlas_route_edit.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace trevanor::tests::atlas_section_editor_test {

using namespace trevanor;
using ostrakel::VizuAtlasRoute;
using ostrakel::VizuValueOrigin;
using ostrakel::testing::atlasRoute;
using ostrakel::testing::atlasSection;

namespace {

/// An editor whose host stores every route it is handed and shows it again.
struct Host {
    // The route as the host last stored it. The tests read it to see what the editor wrote, not
    // what its widgets show.
    VizuAtlasRoute route;
    // The editor gets the address of this store and the raw texts of unreadable fields land here.
    // It is declared before the editor, so it is destroyed after it.
    AtlasRouteBadFields fields;
    int sets = 0;
    std::unique_ptr<AtlasSectionEditor> editor;

    // The callback captures this object and the editor points at its fields, so a Host has to stay
    // where it was built. The parameter is moved from, so the body works on the member route.
    Host(VizuAtlasRoute r, std::int64_t index) : route(std::move(r)) {
        editor = std::make_unique<AtlasSectionEditor>(
            route, index, route.source.planId.has_value(),
            [this](VizuAtlasRoute next) {
                // Storing comes before the search below, which looks through the new sections and
                // hands that same route back to the editor.
                route = std::move(next);
                ++sets;
                // The host finds the editor's section again by its id, as the route step does.
                for (std::size_t i = 0; i < route.sections.size(); ++i) {
                    // The id is compared, not the index, because a write may have moved the
                    // section: after b goes up from 1 to 0, the editor is shown again at 0. After
                    // a removal no id matches and the editor is left alone.
                    if (route.sections[i].id == editor->sectionId()) {
                        editor->setRoute(route, static_cast<std::int64_t>(i),
                                         route.source.planId.has_value());
                    }
                }
            },
            &fields);
    }
    // Gives null when no child has that name. The names end in the section's index, so they change
    // when the section moves.
    template <class T> T* find(const QString& name) const { return editor->findChild<T*>(name); }
    bool visible(const QString& name) const {
        auto* w = find<QWidget>(name);
        // The editor itself is not shown in these tests, so isVisible() would be false for every
        // child. isVisibleTo() asks whether the widget would appear along with the editor. A
        // missing widget counts as not visible.
        return w && w->isVisibleTo(editor.get());
    }
    void type(const QString& name, const QString& text) const {
        auto* e = find<QLineEdit>(name);
        // A failed check here leaves only this helper. The calling test is marked as failed but
        // goes on.
        QVERIFY2(e, qPrintable(name));
        e->setText(text);
        // setText() does not send textEdited, which Qt keeps for typing by the user, so it is sent
        // by hand. It carries the whole text, even where the field has cut its own.
        emit e->textEdited(text);
    }
};

// Sections a, b and c with lengths 10, 20 and 30 and depths 1, 2 and 3, so a value found in the
// wrong section is easy to tell. No plan is set.
VizuAtlasRoute three() {
    return atlasRoute(5.0, {atlasSection("a", 10.0, 1.0), atlasSection("b", 20.0, 2.0),
                            atlasSection("c", 30.0, 3.0)});
}

} // namespace

class AtlasSectionEditorTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test, so a language set elsewhere in the process does not leak in.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void moveButtonsFollowThePosition() {
        struct Case {
            const char* name;
            VizuAtlasRoute route;
            std::int64_t index;
            bool up;
            bool down;
        };
        const Case cases[] = {
            {"first", three(), 0, false, true},
            {"middle", three(), 1, true, true},
            {"last", three(), 2, true, false},
            {"only", atlasRoute(5.0, {atlasSection("a", 10.0, 1.0)}), 0, false, false},
        };
        for (const auto& c : cases) {
            Host host(c.route, c.index);
            // The index is part of each button's name, so every case looks for its own buttons.
            const QString n = QString::number(c.index);
            QVERIFY2(host.visible("atlas-route-up-" + n) == c.up, c.name);
            QVERIFY2(host.visible("atlas-route-down-" + n) == c.down, c.name);
            // Removing is offered in every position, even for the only section of a route.
            QVERIFY2(host.visible("atlas-route-remove-" + n), c.name);
        }
        Host host(three(), 1);
        // b stands at 1 and changes places with a, so the stored route has b at 0.
        host.find<QPushButton>("atlas-route-up-1")->click();
        QCOMPARE(host.route.sections[0].id, std::string("b"));
    }

    void textsAreCutToTheirLimits() {
        Host host(three(), 0);
        // 45 letters go past the limit of 40. Both the stored label and the text in the field must
        // come out at 40.
        host.type("atlas-route-label-0", QString(45, QChar('x')));
        QCOMPARE(host.route.sections[0].toLabel, std::string(40, 'x'));
        QCOMPARE(host.find<QLineEdit>("atlas-route-label-0")->text(), QString(40, QChar('x')));
        // The branch row is shown only for a junction, so the box is ticked before the text goes
        // in.
        host.find<QCheckBox>("atlas-route-junction-0")->click();
        host.type("atlas-route-branch-0", QString(70, QChar('b')));
        QCOMPARE(host.route.sections[0].branch, std::string(64, 'b'));
        host.find<QToolButton>("atlas-route-more-0")->click();
        host.type("atlas-route-note-0", QString(250, QChar('n')));
        QCOMPARE(host.route.sections[0].note, std::string(200, 'n'));
        // A label of letters outside ASCII is cut by characters, not bytes.
        host.type("atlas-route-label-0", QString(45, QChar(0x0416)));
        // U+0416 takes two bytes in UTF-8, so the 40 letters kept are 80 bytes. A cut at 40 bytes
        // would leave only 20 letters.
        QCOMPARE(QString::fromStdString(host.route.sections[0].toLabel),
                 QString(40, QChar(0x0416)));
    }

    void lengthAndDepthFollowTheOriginRule() {
        auto planned = three();
        planned.source.planId = "plan";
        // The length starts as a value from the plan, and the route has that plan, so an edit may
        // keep the source mark.
        planned.sections[0].lengthOrigin = VizuValueOrigin::source;
        Host host(planned, 0);
        host.type("atlas-route-length-0", "15");
        QCOMPARE(host.route.sections[0].lengthM, std::optional<double>(15.0));
        QCOMPARE(host.route.sections[0].lengthOrigin, VizuValueOrigin::source);
        host.type("atlas-route-length-0", "");
        QVERIFY(!host.route.sections[0].lengthM);
        // An empty text clears the value, and a missing value has no origin to keep: even with a
        // plan the mark falls back to unknown.
        QCOMPARE(host.route.sections[0].lengthOrigin, VizuValueOrigin::unknown);
        QVERIFY(host.visible("atlas-route-length-origin-0-unknown"));

        // Without a plan a value still marked source becomes the diver's at its next write.
        auto unplanned = three();
        // Both marks say source although the route has no plan. Each is then changed in its own
        // way: the length by typing, the depth by its origin buttons.
        unplanned.sections[1].lengthOrigin = VizuValueOrigin::source;
        unplanned.sections[1].depthOrigin = VizuValueOrigin::source;
        Host loose(unplanned, 1);
        loose.type("atlas-route-length-1", "25");
        QCOMPARE(loose.route.sections[1].lengthOrigin, VizuValueOrigin::user);
        loose.find<AtlasSegments>("atlas-route-depth-origin-1")
            ->segment(static_cast<int>(VizuValueOrigin::user))
            ->click();
        QCOMPARE(loose.route.sections[1].depthOrigin, VizuValueOrigin::user);
        // Choosing an origin changes the mark alone; the depth of 2 stays.
        QCOMPARE(loose.route.sections[1].depthM, std::optional<double>(2.0));
        // The buttons are looked up again because the write went through the host, which showed
        // the route anew.
        loose.find<AtlasSegments>("atlas-route-depth-origin-1")
            ->segment(static_cast<int>(VizuValueOrigin::demo))
            ->click();
        QCOMPARE(loose.route.sections[1].depthOrigin, VizuValueOrigin::demo);
        // Source is no longer offered once nothing is marked source.
        QVERIFY(!loose.find<AtlasSegments>("atlas-route-depth-origin-1")
                     ->segment(static_cast<int>(VizuValueOrigin::source)));
    }

    void junctionHidesTheBranchButKeepsIt() {
        auto route = three();
        // A branch text on a section that is no junction: the route may hold it while the row
        // stays hidden.
        route.sections[0].branch = "left passage";
        Host host(route, 0);
        QVERIFY(!host.visible("atlas-route-branch-0"));
        host.find<QCheckBox>("atlas-route-junction-0")->click();
        QVERIFY(host.route.sections[0].junction);
        QVERIFY(host.visible("atlas-route-branch-0"));
        QCOMPARE(host.find<QLineEdit>("atlas-route-branch-0")->text(),
                 QStringLiteral("left passage"));
        // Clearing the box only hides the row. The text stays in the route, so a tick made by
        // mistake, or taken back, loses nothing.
        host.find<QCheckBox>("atlas-route-junction-0")->click();
        QVERIFY(!host.route.sections[0].junction);
        QVERIFY(!host.visible("atlas-route-branch-0"));
        QCOMPARE(host.route.sections[0].branch, std::string("left passage"));
    }

    void kindAndPickersWriteOneField() {
        Host host(three(), 2);
        host.find<AtlasSegments>("atlas-route-kind-2")
            ->segment(static_cast<int>(ostrakel::VizuPointKind::sump))
            ->click();
        QCOMPARE(host.route.sections[2].kind, ostrakel::VizuPointKind::sump);
        auto* line = host.find<QComboBox>("atlas-route-line-2");
        // The row is found by the enum value it carries, so the test does not depend on the order
        // of the list.
        line->setCurrentIndex(line->findData(static_cast<int>(ostrakel::VizuAtlasLine::gap)));
        // Setting the index from code does not send activated, which Qt sends only for a choice by
        // the user, so the test sends it.
        emit line->activated(line->currentIndex());
        QCOMPARE(host.route.sections[2].line, ostrakel::VizuAtlasLine::gap);
        host.find<QToolButton>("atlas-route-more-2")->click();
        // A comma is read as the decimal mark even with English set, so "1,5" is stored as 1.5.
        host.type("atlas-route-in-2", "1,5");
        QCOMPARE(host.route.sections[2].inFactor, std::optional<double>(1.5));
        // The length was not touched by any of the three writes, so each of them changed its own
        // field only.
        QCOMPARE(host.route.sections[2].lengthM, std::optional<double>(30.0));
    }

    void anInvalidDetailOpensTheFoldedGroup() {
        Host closed(three(), 0);
        QVERIFY(!closed.editor->moreOpen());
        QVERIFY(!closed.visible("atlas-route-speed-0"));

        AtlasRouteBadFields kept;
        // Raw texts are kept under the section's id, a slash and a short field name. This one has
        // to be there before the editor is built, which a Host with its empty store cannot offer.
        kept.set("a/in", "x");
        auto route = three();
        AtlasSectionEditor editor(
            route, 0, false, [](VizuAtlasRoute) {}, &kept);
        QVERIFY(editor.moreOpen());
        QCOMPARE(editor.findChild<QLineEdit*>("atlas-route-in-0")->text(), QStringLiteral("x"));
    }

    void removingDropsOnlyTheSectionsRawTexts() {
        Host host(three(), 1);
        host.fields.set("b/len", "x");
        host.fields.set("b/speed", "y");
        // The id bb begins with b, so this entry would be lost if the clean-up compared the bare
        // id without its slash. The entry of a shows that the store is not simply emptied.
        host.fields.set("bb/len", "z");
        host.fields.set("a/len", "w");
        host.find<QPushButton>("atlas-route-remove-1")->click();
        QCOMPARE(host.route.sections.size(), std::size_t{2});
        QVERIFY(!host.fields.find("b/len"));
        QVERIFY(!host.fields.find("b/speed"));
        QVERIFY(host.fields.find("bb/len"));
        QVERIFY(host.fields.find("a/len"));
    }

    void movedSectionsKeepTheirKeysAndRenameTheirFields() {
        Host host(three(), 0);
        auto* length = host.find<QLineEdit>("atlas-route-length-0");
        // Only textChanged is sent here, not textEdited, and the unreadable text is recorded all
        // the same.
        length->setText("abc");
        QVERIFY(host.fields.find("a/len"));
        // a goes from the first place to the last, which gives b, c, a.
        auto moved = ostrakel::VizuAtlasRoutes::moveSection(host.route, 0, 2);
        // The route goes straight to the editor, past the host's callback, so only the editor
        // learns of the move here.
        host.editor->setRoute(moved, 2, false);
        QVERIFY(!host.find<QLineEdit>("atlas-route-length-0"));
        // The same pointer under the new name: the field is renamed and not built again, so the
        // text in it survives the move.
        QCOMPARE(host.find<QLineEdit>("atlas-route-length-2"), length);
        length->setText("7");
        // The key follows the id and not the index, so a readable text entered at place 2 still
        // clears the entry made at place 0.
        QVERIFY(!host.fields.find("a/len"));
        QCOMPARE(host.editor->sectionId(), std::string("a"));
    }
};

TREVANOR_QT_MAIN(AtlasSectionEditorTest)
} // namespace trevanor::tests::atlas_section_editor_test
#include "atlas_section_editor_test.moc"
