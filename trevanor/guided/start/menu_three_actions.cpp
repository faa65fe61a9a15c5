// The three-action menu: plan, technical and tools pages with the account page.
#include "trevanor/guided/start/menu_three_actions.hpp"

#include "trevanor/atlas/vizu_atlas_destinations.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/guided_ui.hpp"
#include "trevanor/guided/pane/plan_tab_context.hpp"
#include "trevanor/guided/start/start_buttons.hpp"
#include "trevanor/help/manual_button.hpp"
#include "trevanor/help/manual_window.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_drafts.hpp"

#include "ostrakel/help/manual_text.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace trevanor {

namespace {

namespace M3 = ostrakel::MenuThreeActions;
using M3::Page;
using M3::Screen;

// Minimum height in pixels of the plain buttons, which are the bottom row of the home page and the
// back button. The big rows get their size from StartButtons.
constexpr int smallHeight = 32;

// Translates the page kept in the pane state into the core's enum. The switch has no default
// label, so a compiler that warns about unhandled enumerators points here when a page is added.
Page corePage(MenuThreePage page) {
    switch (page) {
    case MenuThreePage::home:
        return Page::home;
    case MenuThreePage::plan:
        return Page::plan;
    case MenuThreePage::tech:
        return Page::tech;
    case MenuThreePage::tools:
        return Page::tools;
    case MenuThreePage::account:
        return Page::account;
    }
    // Reached only when the value matches no case above; the menu then falls back to its home
    // page.
    return Page::home;
}

// The inverse of corePage(). open() writes the state through this function and rebuild() reads it
// back through corePage(), so the two must agree case by case. If tools were mapped to home here,
// clicking the tools item would show the home page.
MenuThreePage panePage(Page page) {
    switch (page) {
    case Page::home:
        return MenuThreePage::home;
    case Page::plan:
        return MenuThreePage::plan;
    case Page::tech:
        return MenuThreePage::tech;
    case Page::tools:
        return MenuThreePage::tools;
    case Page::account:
        return MenuThreePage::account;
    }
    return MenuThreePage::home;
}

QString menuPair(const char* ru, const char* en) {
    return GuidedUi::pt(ru, en);
}

/// The card items are never listed: their target opens the profile, which shows them.
bool listed(const M3::Item& item) {
    // Compares the whole target, so an item that leads to a page passes as well. rebuild() applies
    // this test to the "more" list and to the items of the inner pages, but not to the primary or
    // small ones.
    return item.target != M3::Target(Screen::certifications);
}

// Names the section for each screen that is reached by plain navigation. An empty result tells
// open() that the screen needs a step of its own.
std::optional<AppSection> sectionOf(Screen screen) {
    switch (screen) {
    case Screen::rec:
        return AppSection::noDeco;
    case Screen::techSingle:
        return AppSection::ocTech;
    case Screen::ccr:
        return AppSection::ccr;
    case Screen::vizu:
        return AppSection::caves;
    case Screen::gases:
        return AppSection::gasSet;
    case Screen::plans:
        return AppSection::plans;
    case Screen::log:
        return AppSection::log;
    case Screen::profile:
    case Screen::certifications:
        return AppSection::profile;
    case Screen::settings:
        return AppSection::settings;
    case Screen::about:
        return AppSection::about;
    case Screen::team:
        return AppSection::team;
    case Screen::calc:
        return AppSection::tools;
    case Screen::sites:
        return AppSection::sites;
    case Screen::importDives:
        return AppSection::importDives;
    case Screen::trips:
        return AppSection::trips;
    // These four have no section to go to directly. The multi-level plan has to be created first,
    // the atlas and the guide are flags in the pane state, and the manual opens from its own row.
    // They are listed instead of being covered by a default, so that a new screen can still raise
    // a compiler warning.
    case Screen::techMulti:
    case Screen::atlas:
    case Screen::manual:
    case Screen::guide:
        break;
    }
    return std::nullopt;
}

} // namespace

// Keeps a reference to the context, which must therefore outlive this widget. After construction
// the menu is driven by two signals: a state change may switch the page or the atlas sheet, and a
// language change redraws the page.
MenuThreeActions::MenuThreeActions(PlanTabContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), scroll_(new QScrollArea(this)) {
    setObjectName(QStringLiteral("MenuThreeActions"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll_);

    // The signal does not say what changed, so the page is compared with the one on screen.
    // Without the test any unrelated state change would replace all the buttons and lose the
    // keyboard focus.
    connect(&ctx_, &PlanTabContext::stateChanged, this, [this] {
        if (corePage(ctx_.state().menuPage) != shown_) {
            rebuild();
        }
        syncAtlas();
    });
    connect(&ctx_.store(), &Store::changed, this, [this](Store::Field field) {
        // The buttons hold finished texts, so a new language reaches them only when they are built
        // again.
        if (field == Store::Field::language) {
            rebuild();
        }
    });
    // The connections above report only later changes. These two calls show what the state already
    // holds, such as an inner page or a set atlasOpen3.
    rebuild();
    syncAtlas();
}

// Looks for the title in steps: the item's own text key first, then a fixed text for its target,
// and last the raw item id. An item without a key that leads to the tools page would show its id.
QString MenuThreeActions::label(const M3::Item& item) {
    const std::string language = ostrakel::I18n::language();
    if (item.textKey) {
        return q(M3::text(*item.textKey, language));
    }
    if (const auto* page = std::get_if<Page>(&item.target)) {
        if (*page == Page::tech) {
            return menuPair("Техно · OC", "Tech · OC");
        }
        return q(item.id);
    }
    // Page targets have all returned above. std::get throws when the variant holds another type,
    // so this line must stay behind the page check.
    switch (std::get<Screen>(item.target)) {
    case Screen::rec:
        return QStringLiteral("NDL");
    case Screen::ccr:
        return menuPair("Техно · CCR", "Tech · CCR");
    case Screen::vizu:
        return menuPair("Пещеры", "Caves");
    case Screen::plans:
        return menuPair("Мои планы", "My plans");
    case Screen::log:
        return menuPair("Дайвлог", "Dive log");
    case Screen::about:
        return menuPair("О программе", "About");
    case Screen::manual:
        return q(ostrakel::ManualText::text("ui.title", language));
    case Screen::guide:
        return menuPair("Что планируем?", "What are we planning?");
    case Screen::team:
        return Catalog::text(1245);
    case Screen::calc:
        return menuPair("Расчёты", "Calculations");
    case Screen::sites:
        return menuPair("Места и карта", "Places and map");
    case Screen::importDives:
        return Catalog::text(563);
    case Screen::certifications:
        return Catalog::text(590);
    case Screen::trips:
        return Catalog::text(2294);
    // Covers techSingle, techMulti, atlas, gases, profile and settings. Their items need a text
    // key, or the user sees the id.
    default:
        return q(item.id);
    }
}

// The item's own key wins over the texts below. Without a key only the tech page and the rec, ccr
// and vizu screens have a subtitle.
QString MenuThreeActions::subtitle(const M3::Item& item) {
    if (item.subKey) {
        return q(M3::text(*item.subKey, ostrakel::I18n::language()));
    }
    if (item.target == M3::Target(Page::tech)) {
        return menuPair("Деко на открытом контуре, газы и команда",
                        "Open-circuit deco, gases and team");
    }
    if (item.target == M3::Target(Screen::rec)) {
        return menuPair("Без деко: NDL, газ и баллон", "No-deco: NDL, gas and cylinder");
    }
    if (item.target == M3::Target(Screen::ccr)) {
        return menuPair("Ребризер: дилюент, сетпойнты, бейлаут",
                        "Rebreather: diluent, setpoints, bailout");
    }
    if (item.target == M3::Target(Screen::vizu)) {
        return menuPair("Правило газа, команда, OC или CCR", "Gas rule, team, OC or CCR");
    }
    return {};
}

// Each result is a string literal, so the returned view stays valid for the whole run of the
// program.
std::string_view MenuThreeActions::icon(const M3::Target& target) {
    if (const auto* page = std::get_if<Page>(&target)) {
        switch (*page) {
        case Page::home:
            return "circle";
        case Page::plan:
            return "figure.open.water.swim";
        case Page::tech:
            return "chart.xyaxis.line";
        case Page::tools:
            return "wrench.and.screwdriver";
        case Page::account:
            return "person.text.rectangle";
        }
        // Keeps an unmatched page from running on into std::get<Screen>, which would throw for it.
        return "circle";
    }
    switch (std::get<Screen>(target)) {
    case Screen::rec:
        return "water.waves";
    case Screen::techSingle:
    case Screen::techMulti:
        return "chart.xyaxis.line";
    case Screen::ccr:
        return "arrow.triangle.2.circlepath";
    case Screen::vizu:
    case Screen::atlas:
        return "mountain.2";
    case Screen::gases:
        return "slider.horizontal.3";
    case Screen::plans:
        return "doc.text";
    case Screen::log:
        return "book.closed";
    case Screen::profile:
        return "person.crop.circle";
    case Screen::settings:
        return "gearshape";
    case Screen::about:
        return "info.circle";
    case Screen::manual:
        return "book";
    case Screen::guide:
        return "list.bullet.indent";
    case Screen::team:
        return "person.3";
    case Screen::calc:
        return "function";
    case Screen::sites:
        return "map";
    case Screen::importDives:
        return "square.and.arrow.down";
    case Screen::certifications:
        return "checkmark.seal";
    case Screen::trips:
        return "airplane.departure";
    }
    return "circle";
}

// Handles a target in one of three ways: a page changes the pane state, a screen with a section
// navigates there, and the rest go through the switch. It does not redraw anything itself. The
// stateChanged handler set up in the constructor notices the new page and calls rebuild().
void MenuThreeActions::open(const M3::Target& target) {
    if (const auto* page = std::get_if<Page>(&target)) {
        const MenuThreePage next = panePage(*page);
        ctx_.update([next](PlanTabState& state) { state.menuPage = next; });
        return;
    }
    const Screen screen = std::get<Screen>(target);
    if (const auto section = sectionOf(screen)) {
        ctx_.go(*section);
        return;
    }
    switch (screen) {
    case Screen::techMulti:
        // The plan left stays restorable; without it nothing opens.
        if (ctx_.store().drafts().newMultiLevelPlan(false)) {
            ctx_.go(AppSection::ocTech);
        }
        break;
    case Screen::atlas:
        // Only the flag is set here; syncAtlas() opens the sheet when the state change is
        // announced.
        ctx_.update([](PlanTabState& state) { state.atlasOpen3 = true; });
        break;
    case Screen::guide:
        // Both flags change in one update, so the state is never left with the menu off and the
        // modes not yet shown.
        ctx_.update([](PlanTabState& state) {
            state.menuOff = true;
            state.showModes = true;
        });
        break;
    default:
        // The manual row is a manual button and opens its window itself.
        break;
    }
}

// Makes one big button, named after the item id. The manual's row differs: its click goes to
// openManual() and does not pass through open().
QWidget* MenuThreeActions::row(const M3::Item& item, QWidget* parent) {
    const QString id = q(item.id);
    if (item.target == M3::Target(Screen::manual)) {
        QPushButton* manual = manualButton(parent, [this] { openManual(); });
        manual->setText(label(item));
        manual->setObjectName(id);
        manual->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return manual;
    }
    // The item is a reference into the list being walked, so the click handler keeps its own copy
    // of the target.
    const M3::Target target = item.target;
    QPushButton* button = StartButtons::big(
        icon(target), label(item), subtitle(item), [this, target] { open(target); }, parent);
    button->setObjectName(id);
    return button;
}

// Builds a complete new page for the current state and swaps it into the scroll area. The home
// page has the primary rows, the "more" rows and a line of small buttons; an inner page has a back
// button above its rows.
void MenuThreeActions::rebuild() {
    // Recorded first, because the code below picks the layout from it and the stateChanged handler
    // compares against it.
    shown_ = corePage(ctx_.state().menuPage);
    // Has no parent yet; setWidget() below hands the page to the scroll area, which then owns it.
    auto* page = new QWidget;
    QWidget* holder = StartButtons::centredColumn(page);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    if (shown_ == Page::home) {
        for (const auto& item : M3::primary()) {
            column->addWidget(row(item, holder));
        }
        auto* more = new QLabel(q(M3::text("m3More", ostrakel::I18n::language())), holder);
        more->setObjectName(QStringLiteral("menu3.more"));
        GuidedUi::small(more, true, true);
        more->setContentsMargins(0, 6, 0, 0);
        column->addWidget(more);
        for (const auto& item : M3::more()) {
            if (listed(item)) {
                column->addWidget(row(item, holder));
            }
        }
        auto* smallRow = new QHBoxLayout;
        smallRow->setSpacing(12);
        for (const auto& item : M3::small()) {
            const M3::Target target = item.target;
            auto* button = new QPushButton(
                StartButtons::glyph(icon(target)) + QStringLiteral("  ") + label(item), holder);
            button->setObjectName(q(item.id));
            button->setMinimumHeight(smallHeight);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            connect(button, &QPushButton::clicked, this, [this, target] { open(target); });
            smallRow->addWidget(button);
        }
        column->addLayout(smallRow);
    } else {
        auto* back = new QPushButton(StartButtons::glyph("chevron.left") + QStringLiteral(" ") +
                                         Catalog::text(2763),
                                     holder);
        back->setObjectName(QStringLiteral("menu3.back"));
        back->setFlat(true);
        back->setMinimumHeight(smallHeight);
        // Can be fixed at build time, because this back button exists only as long as its page is
        // shown.
        const Page up = M3::back(shown_);
        connect(back, &QPushButton::clicked, this, [this, up] { open(M3::Target(up)); });
        column->addWidget(back, 0, Qt::AlignLeft);
        for (const auto& item : M3::items(shown_)) {
            if (listed(item)) {
                column->addWidget(row(item, holder));
            }
        }
    }

    scroll_->setObjectName(QStringLiteral("menu3.") + q(ostrakel::rawValue(shown_)));
    // setWidget() deletes the widget it replaces at once. Taking the old page out first keeps it
    // alive for retire(), which matters when the click being handled came from one of its buttons.
    // On the first build there is no old page and the pointer is null.
    QWidget* old = scroll_->takeWidget();
    scroll_->setWidget(page);
    GuidedUi::retire(old);
}

// Makes the sheet match the atlasOpen3 flag. It does nothing when the two already agree, so it can
// run on every state change.
void MenuThreeActions::syncAtlas() {
    const bool wanted = ctx_.state().atlasOpen3;
    if (!wanted) {
        if (atlas_) {
            QDialog* dialog = atlas_;
            // Cleared before close(), because closing emits finished, whose handler updates the
            // state and can bring control back here. That nested call then finds no sheet and
            // returns instead of closing it a second time.
            atlas_ = nullptr;
            dialog->close();
        }
        return;
    }
    if (atlas_) {
        return;
    }
    QDialog* dialog = vizuAtlasSheetDialog(ctx_.store().defaults(), {}, this);
    dialog->setObjectName(QStringLiteral("menu3.atlasSheet"));
    dialog->setWindowTitle(q(M3::text("m3Atlas", ostrakel::I18n::language())));
    // Also covers the user closing the sheet. If the flag stayed set, the next state change would
    // open the sheet again.
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        // A dialog that finishes late must not clear the pointer to a newer one.
        if (atlas_ == dialog) {
            atlas_ = nullptr;
        }
        ctx_.update([](PlanTabState& state) { state.atlasOpen3 = false; });
    });
    // Stored before open(), so that a state change arriving meanwhile does not create a second
    // sheet.
    atlas_ = dialog;
    dialog->open();
}

// Keeps at most one manual window per menu. The window deletes itself on closing, which empties
// the QPointer, and the next call then creates a new one.
void MenuThreeActions::openManual() {
    if (!manual_) {
        // Its parent is the top-level window and not a row of the page, so rebuilding the menu
        // leaves an open manual alone.
        auto* window = new ManualWindow(ctx_.store().isolated(), {}, this->window());
        window->setAttribute(Qt::WA_DeleteOnClose);
        manual_ = window;
    }
    manual_->show();
    // show() alone does nothing visible for a window already open behind another, so it is also
    // raised and activated.
    manual_->raise();
    manual_->activateWindow();
}

} // namespace trevanor
