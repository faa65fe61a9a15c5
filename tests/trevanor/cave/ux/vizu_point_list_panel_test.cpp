// The point list panel: its cards, and the edits and picks they hand to the host.
#include "tests/trevanor/support/placeholder_fits.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/ux/vizu_point_list_panel.hpp"

#include "trevanor/cave/ux/vizu_depth_views.hpp"
#include "trevanor/cave/ux/vizu_number_field.hpp"
#include "trevanor/help/help_titled_infos.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_point_list.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"
#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>
#include <vector>

namespace trevanor::tests::vizu_point_list_panel_test {

using namespace ostrakel;
using namespace ostrakel::testing;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;
using trevanor::VizuNumberField;
using trevanor::VizuPointListPanel;

namespace {

/// A line of three points with a back cylinder and a deco cylinder that may be left as a stage.
PlanInput sampleLine() {
    // Each pair is distance and depth in metres: 0 m in at 5 m deep, 50 m at 10 m and 100 m at 15
    // m. The middle point carries the id P1, which later tests look for. The numbers in widget
    // names are positions in this list, counted from 0.
    VizuPlan plan = lineOf({{0, 5}, {50, 10}, {100, 15}});
    plan.points.front().kind = VizuPointKind::entry;
    plan.points.back().kind = VizuPointKind::target;
    return inputOf({cylinderOf(1, GasRole::bottom), cylinderOf(2, GasRole::deco, Gas::nitrox(50))},
                   std::move(plan));
}

/// The host: keeps the plan, applies every transform and hands the result back.
struct Host {
    // panel is declared last because it is built from input and its callbacks write to the other
    // members, which have to exist by then. The callbacks keep a pointer to this Host, so it must
    // not be moved.
    explicit Host(PlanInput start)
        : input(std::move(start)),
          panel(
              input,
              [this](const trevanor::VizuUx::Transform& transform) {
                  // Counts every transform handed over, whether or not it changes the plan. A
                  // value refused by a field never gets here, and the tests rely on that.
                  ++edits;
                  input = transform(input);
                  // With follow off the panel keeps its old cards while the plan moves on, as when
                  // the plan is changed elsewhere before the cards are redrawn.
                  if (follow) {
                      panel.setInput(input);
                  }
              },
              [this](std::optional<std::int64_t> index) { picks.push_back(index); }) {
        panel.resize(520, 900);
    }
    PlanInput input;
    int edits = 0;
    bool follow = true;
    std::vector<std::optional<std::int64_t>> picks;
    VizuPointListPanel panel;
};

/// Cards replaced by a rebuild are deleted first, so a name finds the card shown now.
template <class T> T* part(QWidget& root, const QString& name) {
    // Qt puts off deleteLater until the event loop runs, so an old card of the same name could
    // still be found. The null receiver means the pending deletions of all objects are carried
    // out. A pointer from an earlier call may therefore be gone after an edit: look the widget up
    // again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return root.findChild<T*>(name);
}

/// Types `text` into the number field `id` and commits it; the field's note afterwards.
QString type(QWidget& root, const QString& id, const QString& text) {
    // An empty return means the value was accepted. A field that is missing gives a text instead,
    // so a check for an accepted value fails with a message and does not crash.
    auto* field = part<VizuNumberField>(root, id);
    if (!field) {
        return QStringLiteral("<no field>");
    }
    part<QLineEdit>(*field, id + ".field")->setText(text);
    // Committing may make the host rebuild the cards, this field's card among them. The old field
    // can still be asked for its error because its deletion waits for the event loop.
    field->commit();
    return field->error();
}

// The tests that take pictures do not show the panel themselves, so it is shown here, and only
// when a picture is wanted.
void snapshot(QWidget& widget, const QString& name) {
    const QByteArray dir = qgetenv("TREVANOR_TEST_SHOTS");
    if (!dir.isEmpty()) {
        widget.show();
        settleLayouts();
        QDir().mkpath(QString::fromUtf8(dir));
        widget.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
    }
}

} // namespace

class VizuPointListPanelTest : public QObject {
    Q_OBJECT
private slots:
    void showsOneCardPerPoint() {
        ScopedLanguage english("en");
        Host host(sampleLine());
        auto& panel = host.panel;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(part<QWidget>(panel, QStringLiteral("vizu.pointRow.%1").arg(i)));
            QVERIFY(part<QLabel>(panel, QStringLiteral("vizu.pointRow.%1.title").arg(i)));
        }
        // Cards are numbered from 0, so three points end at card 2.
        QVERIFY(!part<QWidget>(panel, "vizu.pointRow.3"));
        QCOMPARE(part<QLabel>(panel, "vizu.pointList.hint")->text(),
                 QString::fromStdString(trevanor::VizuUxText::text("PT_LIST_HINT")));
        struct Case {
            const char* name;
            bool card0, card1, card2;
        };
        // The table holds absences as well as presences: the entry has no distance field, no
        // target button and no remove button, and the last point, already the target, has no
        // button to make it one.
        const Case cases[] = {
            {"vizu.pt.distance.", false, true, true}, {"vizu.pt.depth.", true, true, true},
            {"vizu.pt.target.", false, true, false},  {"vizu.pt.remove.", false, true, true},
            {"vizu.pt.add.", true, true, true},       {"vizu.pt.jump.", true, true, true},
            {"vizu.pt.stage.", true, true, true},
        };
        for (const auto& c : cases) {
            const bool want[] = {c.card0, c.card1, c.card2};
            for (int i = 0; i < 3; ++i) {
                QVERIFY2(bool(part<QWidget>(panel, QString::fromLatin1(c.name) +
                                                       QString::number(i))) == want[i],
                         qPrintable(QString::fromLatin1(c.name) + QString::number(i)));
            }
        }
        // The help row only on the first point after the entry.
        for (int i = 0; i < 3; ++i) {
            auto* card = part<QWidget>(panel, QStringLiteral("vizu.pointRow.%1").arg(i));
            QCOMPARE(card->findChildren<trevanor::HelpTitledInfos*>().size(), i == 1 ? 1 : 0);
        }
        snapshot(panel, "point-list-en");
        {
            // This guard lies inside the English one and puts English back when the block ends.
            // The panel is built anew within it, so that its texts are made in German.
            ScopedLanguage german("de");
            Host de(sampleLine());
            snapshot(de.panel, "point-list-de");
        }
    }

    void withoutACavePlanOnlyTheAtlasHint() {
        ScopedLanguage english("en");
        // The panel takes the label in among its children, where it is found by name below, and so
        // it goes with the panel and needs no delete here.
        auto* header = new QLabel("head");
        header->setObjectName("test.header");
        // The callbacks are left empty because nothing in this test edits or picks. The sample
        // plan has no cave part, so there are no points to make cards from.
        VizuPointListPanel panel(PlanInput::sampleTech(), {}, {}, header);
        QVERIFY(part<QLabel>(panel, "test.header"));
        QCOMPARE(part<QLabel>(panel, "vizu.pointList.hint")->text(),
                 QString::fromStdString(trevanor::VizuUxText::text("PT_LIST_HINT_ATLAS")));
        QVERIFY(!part<QWidget>(panel, "vizu.pointRow.0"));
        // The header survives a new input.
        panel.setInput(sampleLine());
        QVERIFY(part<QLabel>(panel, "test.header"));
        QVERIFY(part<QWidget>(panel, "vizu.pointRow.0"));
    }

    void numberFieldsEditThroughTheHost() {
        ScopedLanguage english("en");
        // Typed numbers are read in the units in force, so metric is fixed here to make "22" mean
        // 22 m in the plan.
        ScopedUnits metric(UnitSystem::metric);
        Host host(sampleLine());
        QVERIFY(type(host.panel, "vizu.pt.depth.1", "22").isEmpty());
        QCOMPARE(host.input.vizu->points[1].depthM, 22.0);
        QVERIFY(type(host.panel, "vizu.pt.distance.1", "30").isEmpty());
        QCOMPARE(host.input.vizu->points[1].distanceM, 30.0);
        // Two accepted values, two transforms: the rebuild after a commit does not send the value
        // a second time.
        QCOMPARE(host.edits, 2);

        // Outside the row's range (31 to 50000 m after the first edit) or not a number: the
        // field says so and the host is not asked.
        for (const char* text : {"10", "nan", "inf", "1e400"}) {
            QVERIFY2(!type(host.panel, "vizu.pt.distance.2", text).isEmpty(), text);
        }
        QVERIFY(!type(host.panel, "vizu.pt.depth.1", "301").isEmpty());
        // Still two after five refused values, so the host was not even asked.
        QCOMPARE(host.edits, 2);
        QCOMPARE(host.input.vizu->points[2].distanceM, 100.0);

        // An emptied depth makes the depth unknown again.
        QVERIFY(type(host.panel, "vizu.pt.depth.1", "").isEmpty());
        // Unknown is a flag of its own and not a depth of zero, since zero would be a depth like
        // any other.
        QVERIFY(!host.input.vizu->points[1].depthKnown);
        QVERIFY(part<QWidget>(host.panel, "vizu.pt.depth.1.unknown"));
    }

    void markingAStageDropMovesNoButtonOfItsRow() {
        // The walk saw the buttons right of "✓ Leave EAN50 … here" move by the mark's width:
        // the buttons under the pointer stay where they were in every language.
        for (const char* language : {"en", "ru"}) {
            ScopedLanguage scoped(language);
            PlanInput line = sampleLine();
            // A second deco cylinder brings another gas into the row, so that there is something
            // beside the button whose text gains the mark.
            line.cylinders.push_back(cylinderOf(3, GasRole::deco, Gas::nitrox(32)));
            Host host(line);
            host.panel.show();
            // Finds the card afresh on each call, because the click in between has it rebuilt.
            // Buttons are listed by name with their place in the card's coordinates, as a button
            // may sit in a nested widget and its own position would then be relative to that.
            const auto buttons = [&host] {
                auto* card = part<QWidget>(host.panel, "vizu.pointRow.1");
                std::vector<std::pair<QString, QRect>> out;
                settleLayouts();
                for (auto* button : card->findChildren<QAbstractButton*>()) {
                    if (button->isVisibleTo(card)) {
                        out.emplace_back(button->objectName(),
                                         QRect(button->mapTo(card, QPoint(0, 0)), button->size()));
                    }
                }
                return out;
            };
            const auto before = buttons();
            // Two empty lists would also be equal, so the comparison below needs proof that
            // buttons were found.
            QVERIFY2(before.size() >= 4, language);
            part<QPushButton>(host.panel, "vizu.pt.stage.1")->click();
            QCOMPARE(host.input.vizu->stages.size(), std::size_t{1});
            QVERIFY(part<QPushButton>(host.panel, "vizu.pt.stage.1")
                        ->text()
                        .startsWith(QStringLiteral("✓ ")));
            // Names, order, positions and sizes all have to match, those of the pressed button
            // included: room for the mark is there before it is shown.
            QCOMPARE(buttons(), before);
        }
    }

    void buttonsEditAndDropThePick() {
        ScopedLanguage english("en");
        Host host(sampleLine());
        part<QPushButton>(host.panel, "vizu.pt.stage.1")->click();
        QCOMPARE(host.input.vizu->stages.size(), std::size_t{1});
        // The drop is tied to the id of the point and not to its position, so it still names the
        // right point when others are added or removed.
        QCOMPARE(host.input.vizu->stages[0].dropPointId, std::optional<std::string>("P1"));
        // The first press had the cards rebuilt, so the button is looked up again before it is
        // pressed a second time.
        auto* selected = part<QPushButton>(host.panel, "vizu.pt.stage.1");
        QVERIFY(selected->text().startsWith(QStringLiteral("✓ ")));
        // Pressed again the stage stays but is carried.
        selected->click();
        QCOMPARE(host.input.vizu->stages.size(), std::size_t{1});
        // The second press clears only the drop point; the stage entry itself stays in the list.
        QVERIFY(!host.input.vizu->stages[0].dropPointId);
        QVERIFY(host.picks.empty());

        auto* jumpMenu = part<QToolButton>(host.panel, "vizu.pt.jump.0");
        QVERIFY(jumpMenu);
        auto* jumpTo = jumpMenu->findChild<QAction*>("vizu.pt.jumpTo.2");
        QVERIFY(jumpTo);
        // A jump from point 0 to point 2 passes over one point, the middle one, which is the
        // number put into the text.
        QVERIFY(jumpTo->text().contains(
            QString::fromStdString(trevanor::VizuUxText::text("PT_JUMP_OVER", 1))));
        // A point offers no jump to itself.
        QVERIFY(!jumpMenu->findChild<QAction*>("vizu.pt.jumpTo.0"));
        jumpTo->trigger();
        QVERIFY(host.input.vizu->manualJumps && host.input.vizu->manualJumps->size() == 1);
        auto* removeJump = part<QPushButton>(host.panel, "vizu.pt.jumpRemove.0");
        QVERIFY(removeJump);
        removeJump->click();
        // No list at all and an empty list both mean that no jump is left, so either is accepted.
        QVERIFY(!host.input.vizu->manualJumps || host.input.vizu->manualJumps->empty());

        part<QPushButton>(host.panel, "vizu.pt.add.1")->click();
        QCOMPARE(host.input.vizu->points.size(), std::size_t{4});
        // The new point goes halfway between its neighbours: (50 + 100) / 2 = 75 m.
        QCOMPARE(host.input.vizu->points[2].distanceM, 75.0);
        QVERIFY(host.picks.empty());

        part<QPushButton>(host.panel, "vizu.pt.remove.2")->click();
        QCOMPARE(host.input.vizu->points.size(), std::size_t{3});
        // Removal is the first edit here to touch the pick, and it does so exactly once, with no
        // index. Picks are positions in the list, and after a removal the same position may mean
        // another point.
        QCOMPARE(host.picks, (std::vector<std::optional<std::int64_t>>{std::nullopt}));

        part<QPushButton>(host.panel, "vizu.pt.target.1")->click();
        QCOMPARE(host.picks.size(), std::size_t{2});
        // Making the middle point the target drops the pick too, which brings the calls to two.
        QVERIFY(!host.picks.back());
    }

    void editsFindTheirPointInTheHostsCurrentPlan() {
        ScopedLanguage english("en");
        Host host(sampleLine());
        host.follow = false;
        // The host's plan gains a point before P1 that the cards have not seen yet.
        host.input = VizuPointList::addAfter(host.input, 0).value();
        QCOMPARE(host.input.vizu->points[2].id, std::string("P1"));

        QVERIFY(type(host.panel, "vizu.pt.depth.1", "33").isEmpty());
        QCOMPARE(host.input.vizu->points[2].depthM, 33.0);
        // An edit by position would have given the new point 33 m and made its depth known. That
        // it is still unknown shows the card finds its point by id.
        QVERIFY(!host.input.vizu->points[1].depthKnown);

        part<QPushButton>(host.panel, "vizu.pt.remove.1")->click();
        std::vector<std::string> ids;
        for (const auto& point : host.input.vizu->points) {
            ids.push_back(point.id);
        }
        QVERIFY(std::find(ids.begin(), ids.end(), "P1") == ids.end());
        // Four points less one: only P1 went, and the point now at the card's old position stayed.
        QCOMPARE(ids.size(), std::size_t{3});

        // The point is gone from the host's plan: the edit changes nothing.
        const PlanInput before = host.input;
        // The old card is still there and its field accepts 40 as a number. The transform then
        // finds no P1 in the plan and has to hand the points back unchanged.
        QVERIFY(type(host.panel, "vizu.pt.depth.1", "40").isEmpty());
        QCOMPARE(host.input.vizu->points, before.vizu->points);
    }

    void anUnknownDepthShowsItsWholeHint() {
        struct Case {
            const char* language;
            UnitSystem units;
        };
        // Both the language and the units change the length of the hint, so Russian is tried with
        // metric and with imperial units.
        const Case cases[] = {{"en", UnitSystem::metric},
                              {"ru", UnitSystem::metric},
                              {"ru", UnitSystem::imperial},
                              {"de", UnitSystem::metric}};
        for (const auto& c : cases) {
            ScopedLanguage language(c.language);
            ScopedUnits units(c.units);
            // As narrow as a point card of the route panel.
            QWidget card;
            auto* column = new QVBoxLayout(&card);
            column->addWidget(
                new trevanor::VizuUnknownDepthField(0, 300, "u", [](double) { return true; }));
            card.resize(360, 200);
            card.show();
            QVERIFY(QTest::qWaitForWindowExposed(&card));
            settleLayouts();
            auto* field = part<QLineEdit>(card, "u.field");
            QVERIFY(field);
            // Only the beginning is compared, which leaves what follows it free to vary with the
            // units.
            QVERIFY2(field->placeholderText().startsWith(
                         QString::fromStdString(ostrakel::I18n::text(TextId{2887}))),
                     c.language);
            // Whether the text fits depends on the real width of the field, which is known only
            // after the window is exposed and its layout has settled.
            QVERIFY2(placeholderFits(*field), qPrintable(field->placeholderText()));
        }
    }

    void anUnknownDepthsButtonsStandAsTallAsItsField() {
        struct Case {
            const char* language;
            UnitSystem units;
        };
        const Case cases[] = {
            {"en", UnitSystem::metric}, {"ru", UnitSystem::metric}, {"ru", UnitSystem::imperial}};
        for (const auto& c : cases) {
            ScopedLanguage language(c.language);
            ScopedUnits units(c.units);
            PlanInput input = sampleLine();
            // Set before the host is built, so the first cards already carry the row for an
            // unknown depth and no edit is needed to get it.
            input.vizu.mutate().points[1].depthKnown = false;
            Host host(input);
            host.panel.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host.panel));
            settleLayouts();
            const QString id = QStringLiteral("vizu.pt.depth.1");
            auto* row = part<trevanor::VizuUnknownDepthField>(host.panel, id);
            QVERIFY2(row, c.language);
            auto* field = part<QLineEdit>(*row, id + ".field");
            auto* apply = part<QPushButton>(*row, id + ".apply");
            auto* clear = part<QPushButton>(*row, id + ".clear");
            QVERIFY(field && apply && clear);
            QVERIFY2(apply->height() == field->height(),
                     qPrintable(QStringLiteral("%1: button %2, field %3")
                                    .arg(c.language)
                                    .arg(apply->height())
                                    .arg(field->height())));
            // Typing brings the clear button; the row neither grows nor shrinks with it.
            const int before = row->height();
            // Key presses are sent to the field as a user would type them, in place of setting its
            // text from code.
            QTest::keyClicks(field, QStringLiteral("12"));
            QTRY_VERIFY(clear->isVisible());
            settleLayouts();
            QCOMPARE(clear->height(), field->height());
            QVERIFY2(row->height() == before, c.language);
            // Clearing hides the button again, so the row is measured in both directions: with the
            // button shown and after it has gone.
            clear->click();
            QTRY_VERIFY(!clear->isVisible());
            settleLayouts();
            QVERIFY2(row->height() == before, c.language);
        }
    }
};

TREVANOR_QT_MAIN(VizuPointListPanelTest)
} // namespace trevanor::tests::vizu_point_list_panel_test
#include "vizu_point_list_panel_test.moc"
