// The titled help row: which parameters it shows inside and outside a help screen.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/help/help_titled_infos.hpp"

#include "trevanor/help/help_info.hpp"

#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace trevanor::tests::help_titled_infos_test {

using trevanor::HelpScreen;
using trevanor::HelpTitledInfos;
using Mode = ostrakel::HelpText::Mode;
using Ids = std::vector<std::string>;

// Builds each row inside a throwaway host and compares its shownIds() with the hidden state of the
// row and of its items, so the list the row reports and the widgets it displays cannot drift
// apart.
class HelpTitledInfosTest : public QObject {
    Q_OBJECT
private slots:
    void followsTheScreenAroundIt() {
        QWidget outside;
        auto* lone = new HelpTitledInfos({"point_depth", "stages"}, &outside);
        QVERIFY(lone->isHidden());
        QVERIFY(lone->shownIds().empty());

        struct Case {
            const char* name;
            std::vector<std::string> screens;
            Ids ids;
            Ids shown;
        };
        // The last two cases read together: vizu.path alone leaves "stages" out, so in the third
        // case it comes from vizu.gear. The screens are listed there in the opposite order to the
        // ids, and the expected result follows the ids.
        const Case cases[] = {
            {"none explained", {"tech.oc"}, {"point_depth", "stages"}, {}},
            {"one of three", {"vizu.path"}, {"point_depth", "stages", "jumps"}, {"point_depth"}},
            {"order of ids kept",
             {"vizu.path", "vizu.gear"},
             {"stages", "point_depth"},
             {"stages", "point_depth"}},
        };
        for (const auto& c : cases) {
            // The row is placed before the screen declares its help, as hosts build them.
            QWidget host;
            auto* row = new HelpTitledInfos(c.ids, &host);
            HelpScreen::attach(&host, c.screens, Mode::vizu, std::nullopt);
            QCOMPARE(row->shownIds(), c.shown);
            QVERIFY2(row->isHidden() == c.shown.empty(), c.name);
            // An item exists for every id, whether the screens list it or not. In "one of three"
            // point_depth is not hidden, while stages and jumps must be found and be hidden.
            for (const auto& id : c.ids) {
                auto* item = row->findChild<QWidget*>(QString::fromStdString(id));
                QVERIFY2(item && item->isHidden() == (std::find(c.shown.begin(), c.shown.end(),
                                                                id) == c.shown.end()),
                         c.name);
            }
        }
    }
};

TREVANOR_QT_MAIN(HelpTitledInfosTest)
} // namespace trevanor::tests::help_titled_infos_test
#include "help_titled_infos_test.moc"
