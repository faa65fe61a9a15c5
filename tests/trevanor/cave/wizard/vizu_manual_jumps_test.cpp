// The path board's jump section: the jump-time line and its editor, and the buttons that
// remove manual jumps.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/ux/vizu_number_field.hpp"
#include "trevanor/cave/wizard/vizu_manual_jumps.hpp"

#include "tests/trevanor/cave/board/board_fixture.hpp"

#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <numeric>

namespace trevanor::tests::vizu_manual_jumps_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;

namespace {

// Stands in for the wizard: it owns the plan, applies the section's edits to it and counts them.
// The section gets a snapshot from data(), so an edit reaches the screen once a test passes
// host.data() to setData(). The actions hold a pointer to this object, so the host must stay in
// place and outlive the section.
struct Host {
    // A manual jump makes the route need a spool.
    PlanInput input = ostrakel::VizuFree::addJump(boardSample().input, 1, 3, std::nullopt);
    // Counts calls of the edit action, whether or not the transform changed the plan, so zero
    // proves that nothing was sent.
    int edits = 0;

    VizuBoardActions actions() {
        VizuBoardActions a;
        a.edit = [this](const VizuBoardActions::Transform& t) {
            input = t(input);
            ++edits;
        };
        return a;
    }
    VizuBoardData data() const {
        // The board data carries the plan twice, in input and in vizu. Both are set from the same
        // plan here; the other fields stay as the fixture made them. input.vizu must hold a plan.
        auto d = boardData();
        d.input = input;
        d.vizu = *input.vizu;
        return d;
    }
    const ostrakel::VizuPlan& cave() const { return *input.vizu; }
};

// Collects the named buttons whose parent is on screen, in the order findChildren gives.
// numberingAndLostEnds relies on that order matching the order of the jumps. Visibility is asked
// of the parent, and it is true only after the section was shown, so settle() comes first.
QList<QAbstractButton*> shown(const QWidget& w, const char* name) {
    QList<QAbstractButton*> out;
    for (auto* b : w.findChildren<QAbstractButton*>(name)) {
        if (b->parentWidget()->isVisible()) {
            out.push_back(b);
        }
    }
    return out;
}

// Returns the first match by the same parent test, or null. Tests that expect a widget to be gone
// rely on the null.
template <class T> T* visible(const QWidget& w, const char* name) {
    for (auto* c : w.findChildren<T*>(name)) {
        if (c->parentWidget()->isVisible()) {
            return c;
        }
    }
    return nullptr;
}

void settle(QWidget& w) {
    w.show();
    // processEvents() alone leaves deleteLater() objects alive here, and findChildren would still
    // return them by name. Sending the deferred deletes first keeps replaced widgets out of the
    // lookups.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Builds a jump by point ids, with no check that the points exist. An empty length means that none
// is stored.
ostrakel::VizuJump jump(const std::string& from, const std::string& to,
                        std::optional<double> length) {
    ostrakel::VizuJump j;
    j.fromPointId = from;
    j.toPointId = to;
    j.lengthM = length;
    return j;
}

bool needsSpools(const ostrakel::VizuPlan& cave) {
    const auto s = ostrakel::VizuRoute::spoolsAt(cave);
    // Adds up the spools over the whole route, starting from a 64-bit zero so that the sum is not
    // narrowed to int. An empty list gives 0, hence false.
    return std::accumulate(s.begin(), s.end(), std::int64_t{0}) > 0;
}

} // namespace

class VizuManualJumpsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row, since the expected texts are looked up in the
    // current language.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void defaultTimesAndOneEditPerField() {
        Host host;
        QVERIFY(needsSpools(host.cave()));
        // The plan stores neither time, so the 2 and 1 minutes expected below are the section's
        // defaults and not saved values.
        QVERIFY(!host.cave().jumpSetMin && !host.cave().jumpRemoveMin);
        VizuManualJumps section(host.data(), host.actions());
        settle(section);
        auto* line = visible<QLabel>(section, "vizu.jumpTime");
        QVERIFY(line);
        QCOMPARE(line->text(), QString::fromStdString(ostrakel::I18n::text(2872, "2", "1")));
        QVERIFY(!visible<VizuNumberField>(section, "vizu.jumpTime.set"));

        visible<QAbstractButton>(section, "vizu.jumpTime.edit")->click();
        settle(section);
        QVERIFY(section.timeOpen());
        auto* set = visible<VizuNumberField>(section, "vizu.jumpTime.set");
        auto* remove = visible<VizuNumberField>(section, "vizu.jumpTime.remove");
        QVERIFY(set && remove);
        QCOMPARE(set->value(), 2.0);
        QCOMPARE(remove->value(), 1.0);

        // setText() fills the field and commit() sends it: one edit, with only the set time
        // stored. The remove time stays empty in the plan, so showing a default does not write it.
        set->findChild<QLineEdit*>("vizu.jumpTime.set.field")->setText("3.5");
        set->commit();
        QCOMPARE(host.edits, 1);
        QCOMPARE(host.cave().jumpSetMin, std::optional<double>(3.5));
        QVERIFY(!host.cave().jumpRemoveMin);

        // The host hands the edited plan back; the editor stays open.
        section.setData(host.data());
        settle(section);
        QVERIFY(visible<VizuNumberField>(section, "vizu.jumpTime.set"));
        QCOMPARE(visible<QLabel>(section, "vizu.jumpTime")->text(),
                 QString::fromStdString(ostrakel::I18n::text(2872, "3.5", "1")));
    }

    void noSpoolsNoTimeLine() {
        Host host;
        VizuManualJumps section(host.data(), host.actions());
        settle(section);
        visible<QAbstractButton>(section, "vizu.jumpTime.edit")->click();
        settle(section);
        QVERIFY(visible<VizuNumberField>(section, "vizu.jumpTime.set"));

        auto data = host.data();
        // Both copies of the plan are swapped for the sample without the manual jump, so the data
        // agrees with itself and the route needs no spools.
        data.input = boardSample().input;
        data.vizu = *data.input.vizu;
        QVERIFY(!needsSpools(data.vizu));
        section.setData(data);
        settle(section);
        // The editor still counts as open while its line and fields are hidden: the open state is
        // kept apart from what the plan allows to be shown.
        QVERIFY(section.timeOpen());
        QVERIFY(!visible<QLabel>(section, "vizu.jumpTime"));
        QVERIFY(!visible<QAbstractButton>(section, "vizu.jumpTime.edit"));
        QVERIFY(!visible<VizuNumberField>(section, "vizu.jumpTime.set"));
    }

    void atlasRouteShowsTheLineAlone() {
        Host host;
        VizuManualJumps section(host.data(), host.actions());
        settle(section);
        visible<QAbstractButton>(section, "vizu.jumpTime.edit")->click();
        auto data = host.data();
        // Only data.vizu gets the atlas route, while data.input stays without one, so the result
        // depends on the section reading data.vizu.
        data.vizu.atlasRoute.emplace();
        section.setData(data);
        settle(section);
        QVERIFY(visible<QLabel>(section, "vizu.jumpTime"));
        QVERIFY(!visible<QAbstractButton>(section, "vizu.jumpTime.edit"));
        QVERIFY(!visible<VizuNumberField>(section, "vizu.jumpTime.set"));
        QVERIFY(section.timeOpen());
    }

    void numberingAndLostEnds_data() {
        QTest::addColumn<int>("navJumps");
        QTest::addColumn<bool>("firstLost");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("plain") << 0 << false << QList<int>{1, 2, 3};
        // Manual jumps are numbered after the navigation ones: with 2 of those, the three manual
        // jumps become 3, 4 and 5.
        QTest::newRow("after two navigation jumps") << 2 << false << QList<int>{3, 4, 5};
        // A jump whose point is gone gets no button but keeps its number, so the remaining two are
        // 2 and 3, not 1 and 2.
        QTest::newRow("first lost its end") << 0 << true << QList<int>{2, 3};
    }
    void numberingAndLostEnds() {
        QFETCH(int, navJumps);
        QFETCH(bool, firstLost);
        QFETCH(QList<int>, numbers);
        Host host;
        const auto& p = host.cave().points;
        auto data = host.data();
        data.vizu.manualJumps = std::vector<ostrakel::VizuJump>{
            jump(firstLost ? "gone" : p[0].id, p[2].id, 42.0), jump(p[1].id, p[3].id, 12.5),
            jump(p[0].id, p[3].id, std::nullopt)};
        if (navJumps > 0) {
            data.vizu.nav.emplace();
            // Default-made jumps are enough, as the numbering needs just their count.
            data.vizu.nav->jumps.resize(static_cast<std::size_t>(navJumps));
        }
        VizuManualJumps section(data, host.actions());
        settle(section);
        const auto buttons = shown(section, "vizu.jump.remove");
        QCOMPARE(buttons.size(), numbers.size());
        const auto& jumps = *data.vizu.manualJumps;
        // Lines up buttons with jumps: when the first jump has no button, button 0 belongs to jump
        // 1.
        const std::size_t skip = firstLost ? 1 : 0;
        for (qsizetype b = 0; b < buttons.size(); ++b) {
            const auto& j = jumps[static_cast<std::size_t>(b) + skip];
            // The first two jumps store 42 and 12.5 m. The third stores nothing, so its expected
            // length is the span between its points.
            const double length =
                j.lengthM.value_or(ostrakel::VizuFree::spanM(data.vizu, j).value_or(0));
            const auto want = ostrakel::I18n::text(
                2741, numbers[b], data.vizu.pointName(data.vizu.pointIndex(j.fromPointId)),
                data.vizu.pointName(data.vizu.pointIndex(j.toPointId)),
                ostrakel::VizuFormat::metres(length));
            QCOMPARE(buttons[b]->accessibleName(), QString::fromStdString(want));
            QCOMPARE(buttons[b]->accessibleDescription(),
                     QString::fromStdString(ostrakel::I18n::text(2738)));
        }
        // The stored length wins; without one the span between the points is shown.
        QVERIFY(buttons.back()->accessibleName().contains(QString::fromStdString(
            ostrakel::VizuFormat::metres(*ostrakel::VizuFree::spanM(data.vizu, jumps.back())))));
        QCOMPARE(host.edits, 0);
    }

    void pressingRemovesThatJump() {
        Host host;
        host.input = ostrakel::VizuFree::addJump(host.input, 0, 2, std::nullopt);
        QCOMPARE(host.cave().manualJumps->size(), 2U);
        // A copy, not a reference: the click replaces the host's plan, and the id must outlive it.
        const auto kept = host.cave().manualJumps->back().id;
        QVERIFY(kept != host.cave().manualJumps->front().id);
        VizuManualJumps section(host.data(), host.actions());
        settle(section);
        // The first button belongs to the first jump, so the second one's id must be what is left.
        shown(section, "vizu.jump.remove").front()->click();
        QCOMPARE(host.edits, 1);
        QCOMPARE(host.cave().manualJumps->size(), 1U);
        QCOMPARE(host.cave().manualJumps->front().id, kept);
        section.setData(host.data());
        settle(section);
        QCOMPARE(shown(section, "vizu.jump.remove").size(), 1);
    }
};

TREVANOR_QT_MAIN(VizuManualJumpsTest)
} // namespace trevanor::tests::vizu_manual_jumps_test
#include "vizu_manual_jumps_test.moc"
