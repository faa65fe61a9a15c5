// The Plan pane's menu button.
#include "trevanor/guided/pane/main_menu.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/symbol_icon.hpp"

#include "ostrakel/guided/prov_l10n.hpp"
#include "ostrakel/help/manual_text.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QAction>
#include <QMenu>

#include <array>
#include <string_view>
#include <utility>

namespace trevanor {

namespace {

/// One entry: an inline Russian and English title, or a catalogue text when `catalogue` is set.
struct MenuEntry {
    std::string_view id;
    std::string_view ru;
    std::string_view en;
    // Zero selects the inline ru and en titles; with any other number those two are left empty and
    // not read.
    int catalogue;
    std::string_view icon;
    AppSection section;
    bool tool; ///< listed under the tools header
};

// The order is the order on screen. The entries marked as tools must stay together at the front,
// because the constructor puts a single header above them and one separator after them.
constexpr std::array<MenuEntry, 8> menuEntries{{
    {"menu.tools", "Расчёты", "Calculations", 0, "accessories-calculator", AppSection::tools, true},
    {"menu.gasSet", "", "", 1391, "preferences-other", AppSection::gasSet, true},
    {"menu.team", "", "", 1245, "system-users", AppSection::team, true},
    {"menu.plans", "Мои планы", "My plans", 0, "text-x-generic", AppSection::plans, false},
    {"menu.sites", "Места и карта", "Places and map", 0, "mark-location", AppSection::sites, false},
    {"menu.caves", "", "", 2617, "folder-remote", AppSection::caves, false},
    {"menu.settings", "Настройки", "Settings", 0, "preferences-system", AppSection::settings,
     false},
    {"menu.about", "О программе", "About", 0, "help-about", AppSection::about, false},
}};

// These two ids are object names in the constructor and search keys in retitle, so they must
// differ from each other and from the ids in the table.
constexpr std::string_view manualEntryId = "menu.manualEntry";
constexpr std::string_view toolsHeaderId = "menu.toolsHeader";

// The language argument reaches only the inline titles; a catalogue text comes from I18n without
// it.
QString entryTitle(const MenuEntry& entry, std::string_view language) {
    if (entry.catalogue != 0) {
        return q(ostrakel::I18n::text(entry.catalogue));
    }
    return q(ostrakel::ProvL10n::s(entry.ru, entry.en, language));
}

} // namespace

MainMenu::MainMenu(Go go, std::function<void()> openManual, QWidget* parent)
    : QToolButton(parent), go_(std::move(go)), openManual_(std::move(openManual)),
      menu_(new QMenu(this)) {
    setObjectName(QStringLiteral("plan.menu"));
    // "≡": the three lines of a menu button, in every desktop font.
    setText(QStringLiteral("\u2261"));
    QFont glyph = font();
    glyph.setPointSizeF(glyph.pointSizeF() * 1.4);
    setFont(glyph);
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    setMenu(menu_);
    menu_->setObjectName(QStringLiteral("plan.menu.entries"));

    // Header and entries are created without text and known by object name alone; retitle finds
    // them by that name and fills in the words.
    auto* header = menu_->addSection(QString());
    header->setObjectName(q(toolsHeaderId));
    for (const auto& entry : menuEntries) {
        // At the first entry that is not a tool the menu holds the header and three tools, which
        // makes four actions. Adding the separator makes five, so the test holds only once.
        // Another tool in the table means this number must change too.
        if (!entry.tool && menu_->actions().size() == 4) {
            menu_->addSeparator();
        }
        auto* action = menu_->addAction(symbolIcon(entry.icon), QString());
        action->setObjectName(q(entry.id));
        const AppSection section = entry.section;
        connect(action, &QAction::triggered, this, [this, section] {
            // Calling an empty std::function throws, so an entry without a handler does nothing
            // instead.
            if (go_) {
                go_(section);
            }
        });
    }
    menu_->addSeparator();
    auto* manual = menu_->addAction(symbolIcon("accessories-dictionary"), QString());
    manual->setObjectName(q(manualEntryId));
    connect(manual, &QAction::triggered, this, [this] {
        if (openManual_) {
            openManual_();
        }
    });
    // Titles are read when the menu opens, so a language change shows at once.
    connect(menu_, &QMenu::aboutToShow, this, &MainMenu::retitle);
    // The tooltip and accessible name are needed before the menu is ever opened, so the first pass
    // runs here.
    retitle();
}

void MainMenu::retitle() {
    const auto language = ostrakel::I18n::language();
    const QString label = q(ostrakel::ProvL10n::s("Меню", "Menu", language));
    setToolTip(label);
    setAccessibleName(label);
    // Separators carry no object name, match none of the ids and so stay without text.
    for (auto* action : menu_->actions()) {
        const auto id = action->objectName().toStdString();
        if (id == toolsHeaderId) {
            action->setText(q(ostrakel::ProvL10n::s("Инструменты", "Tools", language)));
        } else if (id == manualEntryId) {
            action->setText(q(ostrakel::ManualText::text("ui.title", language)));
        }
        for (const auto& entry : menuEntries) {
            if (entry.id == id) {
                action->setText(entryTitle(entry, language));
            }
        }
    }
}

} // namespace trevanor
