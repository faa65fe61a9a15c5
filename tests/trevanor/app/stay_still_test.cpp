// Nothing moves under the pointer on any screen family: plates, notices and messages that come
// with an edit leave the control the diver used where it was.
#include "tests/trevanor/app/screen_families.hpp"
#include "tests/trevanor/guided/tree/tree_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/stay_still_check.hpp"
#include "trevanor/log/dive_log_editor.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/tools/tools_view.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace trevanor::tests::stay_still_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ProvMode;
using ostrakel::ProvNode;

class StayStillTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void theOutOfDatePlateLeavesTheEditedStepInPlace() {
        TreeWorld world;
        QVERIFY(computed(*world.session.store, ProvMode::ocTech, 30, 25));
        auto page = std::make_unique<StepTreePage>(world.ctx, ProvMode::ocTech);
        // Short enough to scroll, as on a laptop screen.
        page->resize(700, 520);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        settle(*page);
        QVERIFY(shown<QWidget>(*page, "plan.stale") == nullptr);
        auto* row = page->row(ProvNode::gf);
        QVERIFY(row);
        auto* scroll = page->findChild<QScrollArea*>("plan.treeScroll");
        scroll->ensureWidgetVisible(row, 0, 200);
        settle(*page);
        QVERIFY(staysStill(
            row,
            [&] {
                world.vm().edit(ProvMode::ocTech, ProvNode::gf, [](ostrakel::TreeAnswers a) {
                    a.gfLow = 40;
                    return a;
                });
            },
            [&] { return !page->redrawPending() && shown<QWidget>(*page, "plan.stale"); },
            "guided step page: out-of-date plate"));
        // And back: the plate goes, the step stays.
        QVERIFY(staysStill(
            row, [&] { world.vm().undoEdit(ProvMode::ocTech); },
            [&] { return !page->redrawPending() && !shown<QWidget>(*page, "plan.stale"); },
            "guided step page: plate gone"));
    }

    void noticesLieOverEveryFamily() {
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.resize(1300, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const auto& family : screenFamilies()) {
            openFamily(window, family);
            QVERIFY(session.settled());
            // Any visible button of the page stands in for the control under the pointer.
            QAbstractButton* control = nullptr;
            for (auto* button : window.currentPage()->findChildren<QAbstractButton*>()) {
                if (button->isVisible() && button->isEnabled()) {
                    control = button;
                }
            }
            if (!control) {
                continue;
            }
            const auto text = std::string("Saved ") + family.name + ".";
            auto* bar = window.findChild<QFrame*>("alert.bar");
            QVERIFY(staysStill(
                control, [&] { session->say(text); }, [&] { return bar->isVisible(); },
                QString::fromLatin1(family.name) + QStringLiteral(": notice")));
            window.findChild<QAbstractButton*>("alert.bar.ok")->click();
            QTRY_VERIFY(!bar->isVisible());
        }
    }

    void aRangeMessageInToolsKeepsTheFieldUnderThePointer() {
        Folders folders;
        Session session(folders);
        ToolsView tools(*session.store);
        tools.resize(900, 500);
        tools.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tools));
        // The last number field of the page, scrolled to the middle of the view.
        NumField* field = nullptr;
        for (auto* each : tools.findChildren<NumField*>()) {
            if (each->isVisibleTo(&tools)) {
                field = each;
            }
        }
        QVERIFY(field);
        auto* scroll = tools.findChild<QScrollArea*>("tools.scroll");
        scroll->ensureWidgetVisible(field, 0, 200);
        auto* edit = field->findChild<QLineEdit*>();
        QVERIFY(edit);
        QVERIFY(staysStill(
            edit,
            [&] {
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, QStringLiteral("99999"));
                QTest::keyClick(edit, Qt::Key_Return);
            },
            [&] { return !field->rejected().isEmpty(); }, "tools: range message"));
    }

    void theLogEditorsMessagesKeepTheFormStill() {
        Folders folders;
        Session session(folders);
        ostrakel::DiveLogEntry entry;
        DiveLogEditor editor(*session.store, entry, true, false, {});
        editor.resize(700, 500);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto* save = editor.findChild<QPushButton*>("log.save");
        QVERIFY(save);
        QVERIFY(staysStill(
            save, [&] { editor.save(); }, [&] { return editor.problem().has_value(); },
            "log editor: refused save"));
    }
};

TREVANOR_QT_MAIN(trevanor::tests::stay_still_test::StayStillTest)

} // namespace trevanor::tests::stay_still_test

#include "stay_still_test.moc"
