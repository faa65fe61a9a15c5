// A window with the guided step editors, one page per step, over a real state on a temporary
// data and configuration folder, to walk them by hand: "node_editor_host [ru|en|…] [imperial]
// [page]".
#include "trevanor/guided/editors/node_editor.hpp"
#include "trevanor/guided/pane/plan_tab_context.hpp"
#include "trevanor/state/defaults.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/widgets/wheel_guard.hpp"

#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace trevanor;
using ostrakel::ProvMode;
using ostrakel::ProvNode;

namespace {

// Filler above and below, so the wheel has something to scroll past the controls.
QWidget* page(NodeEditor* editor) {
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(editor);
    // A fixed gap and not a stretch: a stretch would shrink to nothing in a tall window and leave
    // the wheel nothing to scroll.
    column->addSpacing(600);
    holder->setMaximumWidth(640);
    // The area takes over the holder, and with it the layout and the editor; addTab() later takes
    // over the area.
    area->setWidget(holder);
    return area;
}

} // namespace

// Prepares a store with the nodes the pages need, then builds one editor per table row. The first
// argument is the language; a page is chosen by its tab title and not by a number.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WheelGuard::install(app);
    const QStringList args = app.arguments();
    // Declared before the store, so that the folders are removed only after it has been destroyed.
    QTemporaryDir data(QDir::tempPath() + "/trevanor-uitest-XXXXXX");
    QTemporaryDir config(QDir::tempPath() + "/trevanor-config-XXXXXX");
    // Set before configFolder() is asked, so that a lookup through this variable finds the
    // temporary folder.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    Defaults defaults(Defaults::configFolder());
    Store store(Store::Setup{.dir = std::filesystem::path(data.path().toStdString()),
                             .defaults = defaults,
                             .env = {},
                             .isolated = true,
                             .timing = {}});
    ostrakel::I18n::setLanguage(args.size() > 1 ? args[1].toStdString() : "en");
    if (args.contains("imperial")) {
        store.setUnits(ostrakel::UnitSystem::imperial);
    }
    store.setCertCheckUser(true);
    // The editors are built on this context, so it is declared before the tabs and outlives them.
    // Requests to switch to another section are ignored, as this window has none.
    PlanTabContext ctx(store, [](AppSection) {});
    auto& vm = store.guided().duzedurid();
    // The route page of the cave mode and the team page of the technical mode edit optional parts
    // of the tree. Both are added here, before the editors are made.
    vm.update(ProvMode::vizu,
              [](const ostrakel::ModeTree& t) { return ostrakel::Duzedurid::addRoute(t); });
    vm.update(ProvMode::ocTech,
              [](const ostrakel::ModeTree& t) { return ostrakel::Duzedurid::addTeam(t); });

    QTabWidget tabs;
    tabs.resize(720, 760);
    // Pairs each node with the mode it is edited in; "dt" appears for two modes. The titles also
    // serve as page arguments, so renaming one changes the command line, and "dt cave" has to be
    // quoted in a shell.
    const struct {
        const char* title;
        ProvMode mode;
        ProvNode node;
    } pages[] = {
        {"dt", ProvMode::rec, ProvNode::dt},        {"dt cave", ProvMode::vizu, ProvNode::dt},
        {"gf", ProvMode::ocTech, ProvNode::gf},     {"env", ProvMode::ocTech, ProvNode::env},
        {"gas", ProvMode::ocTech, ProvNode::gas},   {"route", ProvMode::vizu, ProvNode::route},
        {"rgas", ProvMode::rec, ProvNode::rgas},    {"team", ProvMode::ocTech, ProvNode::team},
        {"opts", ProvMode::ocTech, ProvNode::opts}, {"site", ProvMode::ocTech, ProvNode::site},
        {"dil", ProvMode::ccrTech, ProvNode::dil},  {"rule", ProvMode::ocTech, ProvNode::rule},
        {"plan", ProvMode::rec, ProvNode::plan},    {"mode", ProvMode::ocTech, ProvNode::mode},
    };
    for (const auto& p : pages) {
        tabs.addTab(page(new NodeEditor(ctx, p.mode, p.node)), QString::fromLatin1(p.title));
    }
    // Titles are compared exactly, case included. The last argument that matches wins, so "en gf
    // plan" opens "plan"; without a match the first tab stays.
    for (const auto& arg : args) {
        for (int i = 0; i < tabs.count(); ++i) {
            if (tabs.tabText(i) == arg) {
                tabs.setCurrentIndex(i);
            }
        }
    }
    tabs.show();
    return QApplication::exec();
}
