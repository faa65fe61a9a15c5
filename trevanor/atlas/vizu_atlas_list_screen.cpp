// The atlas list screen and its exchange section.
#include "trevanor/atlas/vizu_atlas_list_screen.hpp"

#include "trevanor/atlas/atlas_caption.hpp"
#include "trevanor/atlas/atlas_labels.hpp"
#include "trevanor/atlas/vizu_atlas_model.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/platform/save_place.hpp"

#include "ostrakel/atlas/vizu_atlas_catalog_reader.hpp"
#include "ostrakel/atlas/vizu_atlas_country.hpp"
#include "ostrakel/atlas/vizu_atlas_facts.hpp"
#include "ostrakel/atlas/vizu_atlas_loader.hpp"
#include "ostrakel/atlas/vizu_atlas_region.hpp"
#include "ostrakel/atlas/vizu_atlas_search.hpp"
#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/atlas/vizu_atlas_visit.hpp"
#include "ostrakel/cave/route/vizu_atlas_choice.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/atomic_file.hpp"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace trevanor {

namespace {

using AtlasLabels::semibold;
using AtlasLabels::wrapping;
// Builds the atlas list screen once and afterwards redraws it from the model. build() makes the
// header, filters, view switch, rows area and exchange section, and its handlers pass the user's
// choices to the model. The model's changed signal leads to refresh(), which writes the model's
// state back into the widgets and ends by rebuilding the rows. Signals are blocked or chosen so
// that this writing back does not count as user input. Without a catalogue there is just an error
// message, and refresh() does nothing. Export and import run through replaceable file dialogs.
std::string s(const QString& text) {
    return text.toStdString();
}

/// One grouped-form section: a framed column.
QVBoxLayout* listSection(QWidget* parent, QVBoxLayout* into) {
    // The frame is added to the outer column at once, so the order of the calls is the order of
    // the sections on screen. The caller fills the column it gets back.
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    into->addWidget(frame);
    return column;
}

/// The placeholder-to-id rule of the plan filter codes ("geometry+depths" → GEOMETRY_DEPTHS).
std::string planFilterKey(std::string_view code) {
    if (code.empty()) {
        return "PLAN_FILTER_ALL";
    }
    std::string key = "PLAN_FILTER_";
    for (const char c : code) {
        // Letters are raised by plain arithmetic, which no locale can change, and other characters
        // such as digits pass through. So "scaled-plan" becomes "PLAN_FILTER_SCALED_PLAN". A new
        // filter code needs a text under the key this yields.
        key += c == '-' || c == '+' ? '_'
                                    : (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return key;
}

// Decides which plan tiers earn a badge on a list row. A tier outside these three codes still
// belongs to the record's plan entry but shows no badge.
bool passageTier(std::string_view tier) {
    return tier == "geometry+depths" || tier == "scaled-plan" || tier == "unscaled-plan";
}

void fillCombo(QComboBox* box, const std::vector<std::pair<QString, QString>>& options,
               const QString& current) {
    // Clearing and refilling moves the current index, and the signals for that must not reach
    // listeners as if the user had chosen something.
    const QSignalBlocker block(box);
    box->clear();
    for (const auto& [text, value] : options) {
        box->addItem(text, value);
    }
    const int at = box->findData(current);
    // findData() gives -1 for a value that is not among the options, and the first entry is then
    // selected. For countries, regions and types that is the "all" entry.
    box->setCurrentIndex(at < 0 ? 0 : at);
}

} // namespace

// Fills the three choosers with the system's file dialogs. Qt returns an empty path when the user
// cancels, and that is turned into the cancelled flag, so callers can tell it from a choice that
// failed to name a file.
VizuAtlasFileDialogs VizuAtlasFileDialogs::system() {
    VizuAtlasFileDialogs dialogs;
    dialogs.chooseExport = [](QWidget* parent, const QString& name) {
        const QString path = QFileDialog::getSaveFileName(
            parent, QString(), SavePlace::proposed(name), QStringLiteral("JSON (*.json)"));
        return path.isEmpty() ? Choice{.cancelled = true}
                              : Choice{.file = std::filesystem::path(path.toStdString())};
    };
    dialogs.chooseImport = [](QWidget* parent) {
        const QString path = QFileDialog::getOpenFileName(parent, QString(), QString(),
                                                          QStringLiteral("JSON (*.json)"));
        return path.isEmpty() ? Choice{.cancelled = true}
                              : Choice{.file = std::filesystem::path(path.toStdString())};
    };
    dialogs.chooseMap = [](QWidget* parent) {
        const QString path = QFileDialog::getOpenFileName(
            parent, QString(), QString(),
            QStringLiteral("PDF, PNG, JPEG, GIF, WebP (*.pdf *.png *.jpg *.jpeg *.gif *.webp)"));
        return path.isEmpty() ? Choice{.cancelled = true}
                              : Choice{.file = std::filesystem::path(path.toStdString())};
    };
    return dialogs;
}

VizuAtlasListScreen::VizuAtlasListScreen(VizuAtlasModel& model, const VizuAtlasScreenValues& values,
                                         VizuAtlasFileDialogs dialogs, QWidget* parent)
    : QWidget(parent), model_(model), values_(values), dialogs_(std::move(dialogs)) {
    setObjectName(QStringLiteral("atlas-list"));
    // The widgets must exist before the first refresh() writes to them, and the signal is
    // connected in between so that later model changes are followed.
    build();
    connect(&model_, &VizuAtlasModel::changed, this, [this] { refresh(); });
    refresh();
}

void VizuAtlasListScreen::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("atlas.list.scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The bar stays: a short list (no favourites yet) would drop it and widen the segments
    // under the pointer.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    outer->addWidget(scroll);
    auto* body = new QWidget(scroll);
    scroll->setWidget(body);
    auto* form = new QVBoxLayout(body);
    form->setContentsMargins(16, 12, 16, 16);
    form->setSpacing(12);

    const auto language = ostrakel::I18n::language();
    const auto tx = model_.bundle().text(language);
    const auto& catalogOrNone = model_.bundle().catalog;
    // The screen ends here when the catalogue did not load: the search box, pickers and rows are
    // not created. That is why refresh() tests the catalogue before it touches one of them.
    if (!catalogOrNone) {
        auto* failed = wrapping(
            q(tx("LOAD_FAILED", model_.bundle().error ? model_.bundle().error->code() : "?")),
            body);
        failed->setObjectName(QStringLiteral("atlas-failed"));
        failed->setStyleSheet(QStringLiteral("color: #c62828;"));
        listSection(body, form)->addWidget(failed);
        form->addStretch(1);
        return;
    }
    const auto& catalog = *catalogOrNone;

    // Header.
    auto* header = listSection(body, form);
    auto* title = new QLabel(q(tx("MENU")), body);
    title->setObjectName(QStringLiteral("atlas-title"));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.35);
    big.setBold(true);
    title->setFont(big);
    header->addWidget(title);
    QLabel* note = nullptr;
    // With a card action the list serves to pick a place, so the hint for picking takes the
    // disclaimer's position. Both labels are named differently, and the rest of the header is the
    // same.
    if (values_.cardAction) {
        note = wrapping(q(ostrakel::VizuAtlasChoice::table().with(language)("PICK_HINT")), body);
        note->setObjectName(QStringLiteral("atlas-pick-hint"));
    } else {
        note = wrapping(q(tx("DISCLAIMER")), body);
        note->setObjectName(QStringLiteral("atlas-disclaimer"));
    }
    semibold(note);
    header->addWidget(note);
    auto* coverage = new AtlasCaption(q(tx("COVERAGE", catalog.catalogVersion(),
                                           ostrakel::VizuAtlas::checkDates(catalog).text())),
                                      body);
    coverage->setObjectName(QStringLiteral("atlas-coverage"));
    header->addWidget(coverage);
    if (language != "ru") {
        auto* lang = new AtlasCaption(q(tx("CONTENT_LANG")), body);
        lang->setObjectName(QStringLiteral("atlas-lang"));
        header->addWidget(lang);
    }

    // Search and filters.
    auto* filters = listSection(body, form);
    search_ = new QLineEdit(body);
    search_->setObjectName(QStringLiteral("atlas-search"));
    search_->setPlaceholderText(q(ostrakel::VizuAtlas::searchText(language, "label")));
    search_->setClearButtonEnabled(true);
    connect(search_, &QLineEdit::textChanged, this,
            [this](const QString& text) { model_.setQuery(s(text)); });
    filters->addWidget(search_);
    filters->addWidget(
        new AtlasCaption(q(ostrakel::VizuAtlas::searchText(language, "hint")), body));
    filtersToggle_ = new QToolButton(body);
    filtersToggle_->setObjectName(QStringLiteral("atlas-filters"));
    filtersToggle_->setText(q(ostrakel::PlatformWording::text("MAC_ATLAS_FILTERS")));
    filtersToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    filtersToggle_->setCheckable(true);
    filtersToggle_->setAutoRaise(true);
    // clicked comes from the user, while toggled would also fire when refresh() calls setChecked()
    // and would lead back into it. The wish is stored apart from the button's state because set
    // filters can hold the pickers open.
    connect(filtersToggle_, &QToolButton::clicked, this, [this](bool open) {
        filtersOpen_ = open;
        refresh();
    });
    filters->addWidget(filtersToggle_);
    pickers_ = new QWidget(body);
    pickers_->setObjectName(QStringLiteral("atlas-pickers"));
    auto* pickerForm = new QFormLayout(pickers_);
    pickerForm->setContentsMargins(18, 0, 0, 0);
    pickerForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto picker = [&](const char* name, const char* key) {
        auto* box = new QComboBox(pickers_);
        box->setObjectName(QString::fromLatin1(name));
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        pickerForm->addRow(q(tx(key)), box);
        return box;
    };
    country_ = picker("atlas-country", "COUNTRY");
    region_ = picker("atlas-region", "REGION");
    type_ = picker("atlas-type", "TYPE");
    // Without plan data there is nothing to filter by, so the picker is left out, and both this
    // function and refresh() test plan_ before using it.
    if (model_.bundle().plans) {
        plan_ = picker("atlas-plan", "PLAN_FILTER");
    }
    // activated is sent for a user's choice and not for an index set by code, so refilling the
    // boxes does not set filters. The handlers read the item's data, which holds the catalogue's
    // own value, not the translated text on display.
    connect(country_, &QComboBox::activated, this,
            [this](int) { model_.setCountry(s(country_->currentData().toString())); });
    connect(region_, &QComboBox::activated, this,
            [this](int) { model_.setRegion(s(region_->currentData().toString())); });
    connect(type_, &QComboBox::activated, this,
            [this](int) { model_.setType(s(type_->currentData().toString())); });
    if (plan_) {
        connect(plan_, &QComboBox::activated, this,
                [this](int) { model_.setPlan(s(plan_->currentData().toString())); });
    }
    filters->addWidget(pickers_);
    message_ = wrapping(QString(), body);
    message_->setObjectName(QStringLiteral("atlas-message"));
    message_->setStyleSheet(QStringLiteral("color: #e65100;"));
    filters->addWidget(message_);

    // View switch: three buttons held together as one segmented control.
    auto* viewColumn = listSection(body, form);
    auto* viewBox = new QWidget(body);
    viewBox->setObjectName(QStringLiteral("atlas-view"));
    auto* viewRow = new QHBoxLayout(viewBox);
    viewRow->setContentsMargins(0, 0, 0, 0);
    viewRow->setSpacing(0);
    auto* group = new QButtonGroup(viewBox);
    group->setExclusive(true);
    // The positions are fixed: refresh() labels and checks the buttons by the indexes 0 for all, 1
    // for favourites and 2 for the trip. A change of order here has to be made there as well.
    const VizuAtlasListView views[3] = {VizuAtlasListView::all, VizuAtlasListView::favorites,
                                        VizuAtlasListView::trip};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(viewBox);
        button->setObjectName(QStringLiteral("atlas-view-") + q(std::string(rawValue(views[i]))));
        button->setCheckable(true);
        group->addButton(button, i);
        viewRow->addWidget(button, 1);
        viewButtons_[i] = button;
        const auto view = views[i];
        // The buttons have no text yet; refresh() supplies it together with the counts. As clicked
        // is not sent by setChecked(), marking the current view there does not set the view again.
        connect(button, &QPushButton::clicked, this, [this, view] { model_.setView(view); });
    }
    viewColumn->addWidget(viewBox);

    // Places.
    auto* places = listSection(body, form);
    count_ = new QLabel(body);
    count_->setObjectName(QStringLiteral("atlas-count"));
    semibold(count_);
    places->addWidget(count_);
    rows_ = new QWidget(body);
    rowsLayout_ = new QVBoxLayout(rows_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(2);
    places->addWidget(rows_);

    // Exchange of selection files.
    auto* exchange = listSection(body, form);
    // Captions are added to the exchange section in the order of the calls, between them the row
    // of buttons. A null name leaves the object name unset, for lines that nothing needs to find.
    auto caption = [&](const std::string& text, const char* name) {
        auto* label = new AtlasCaption(q(text), body);
        if (name) {
            label->setObjectName(QString::fromLatin1(name));
        }
        exchange->addWidget(label);
        return label;
    };
    caption(tx("LOCAL_ONLY"), "atlas-local-only");
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    auto button = [&](const char* key, const char* name) {
        auto* b = new QPushButton(q(tx(key)), body);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    // The flag chooses the list to write: false for the trip, true for the favourites.
    connect(button("EXPORT_TRIP", "atlas-export-trip"), &QPushButton::clicked, this,
            [this] { exportList(false); });
    connect(button("EXPORT_FAVORITES", "atlas-export-favorites"), &QPushButton::clicked, this,
            [this] { exportList(true); });
    connect(button("IMPORT", "atlas-import"), &QPushButton::clicked, this,
            [this] { importSelection(); });
    buttons->addStretch(1);
    exchange->addLayout(buttons);
    caption(tx("EXCHANGE_HINT"), nullptr);
    // Made empty to hold its place in the section; refresh() fills in the ids and hides the line
    // when there are none.
    dropped_ = caption(std::string(), "atlas-dropped");
    caption(tx("OFFLINE_BUNDLE"), nullptr);
    // The file's format names itself "<kind>/<version>"; the diver reads the version alone,
    // under the caption's own word for it.
    const std::string& schema = catalog.schemaVersion();
    // For a schema of "atlas/3" the last slash is at index 5, and substr(6) leaves "3". A text
    // without a slash is shown whole.
    const auto slash = schema.rfind('/');
    caption(tx("ABOUT", ostrakel::VizuAtlas::atlasVersion, catalog.catalogVersion(),
               slash == std::string::npos ? schema : schema.substr(slash + 1)),
            "atlas-about");
    const auto& bundle = model_.bundle();
    // Visit data and plans are optional parts of the bundle and can fail on their own. Each line
    // shows either its counts and check date or the reason for the failure, with "?" when no
    // reason was recorded, while the list itself goes on working.
    caption(bundle.visit ? tx("VISIT_COUNT", bundle.visit->count(), bundle.visit->checkedDate)
                         : tx("VISIT_UNAVAILABLE", bundle.visitError.value_or("?")),
            "atlas-visit-count");
    caption(bundle.plans ? tx("PLANS_COUNT", bundle.plans->records().size(),
                              bundle.plans->plans().size(), bundle.plans->checkedDate())
                         : tx("PLANS_UNAVAILABLE", bundle.plansError.value_or("?")),
            "atlas-plans-count");
    form->addStretch(1);
}

// Brings the widgets in line with the model, whichever handler or outside call changed it. It sets
// the full state and not a difference, so running it twice in a row gives the same screen.
void VizuAtlasListScreen::refresh() {
    if (!model_.bundle().catalog) {
        return;
    }
    const auto& catalog = *model_.bundle().catalog;
    const auto tx = model_.bundle().text(ostrakel::I18n::language());
    // While the user types, box and model agree and the text is left alone, since setText() would
    // move the cursor to the end. When the query was changed elsewhere, the blocker keeps the new
    // text from being sent back to the model.
    if (search_->text() != q(model_.query())) {
        const QSignalBlocker block(search_);
        search_->setText(q(model_.query()));
    }
    const bool filtered =
        !model_.country().empty() || !model_.region().empty() || !model_.type().empty();
    // A set country, region or type keeps the pickers unfolded even if the user has just folded
    // them, so a filter that shortens the list stays in sight. The button is then put back to
    // match.
    const bool open = filtersOpen_ || filtered;
    filtersToggle_->setChecked(open);
    filtersToggle_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    pickers_->setVisible(open);

    std::vector<std::pair<QString, QString>> options{{q(tx("ALL_COUNTRIES")), QString()}};
    // A filter set under another spelling (from a selection file) shows the entry it matches.
    QString chosenCountry = q(model_.country());
    for (const auto& choice :
         ostrakel::VizuAtlas::countryChoices(catalog, ostrakel::I18n::language())) {
        // fillCombo() looks for the exact value, so the filter is replaced by the spelling this
        // list uses. If no choice matches, the filter's own text is kept and the box falls back to
        // its first entry.
        if (!model_.country().empty() &&
            ostrakel::VizuAtlas::sameCountry(choice.country, model_.country())) {
            chosenCountry = q(choice.country);
        }
        options.emplace_back(q(choice.shown), q(choice.country));
    }
    fillCombo(country_, options, chosenCountry);
    options = {{q(tx("ALL_REGIONS")), QString()}};
    // Runs parallel to the options: the first false belongs to the "all regions" entry, and each
    // region adds one element to both lists. Index i therefore means the same entry in the tooltip
    // loop, which has to come after the box is filled.
    std::vector<bool> asWritten{false};
    // The regions on offer depend on the chosen country, so this list is built anew with each
    // refresh.
    for (const auto& region : ostrakel::VizuAtlas::regionsFor(catalog, model_.country())) {
        const auto name = ostrakel::VizuAtlas::regionName(region, ostrakel::I18n::language());
        options.emplace_back(q(name.text), q(region));
        asWritten.push_back(!name.inLanguage);
    }
    fillCombo(region_, options, q(model_.region()));
    for (int i = 0; i < region_->count() && i < static_cast<int>(asWritten.size()); ++i) {
        // An invalid variant means no tooltip, for entries whose name is already in the user's
        // language.
        region_->setItemData(i,
                             asWritten[static_cast<std::size_t>(i)]
                                 ? QVariant(q(ostrakel::I18n::text(ostrakel::TextId{31040})))
                                 : QVariant(),
                             Qt::ToolTipRole);
    }
    options = {{q(tx("ALL_TYPES")), QString()}};
    for (const auto type : ostrakel::VizuAtlas::types) {
        options.emplace_back(q(tx(ostrakel::VizuAtlas::typeKey(type))), q(std::string(type)));
    }
    fillCombo(type_, options, q(model_.type()));
    if (plan_) {
        // Unlike the other three boxes, this one gets no "all" entry up front; its entries come
        // from planFilters alone, and planFilterKey() maps an empty code to the "all" text.
        options.clear();
        for (const auto code : ostrakel::VizuAtlas::planFilters) {
            options.emplace_back(q(tx(planFilterKey(code))), q(std::string(code)));
        }
        fillCombo(plan_, options, q(model_.plan()));
    }
    message_->setText(q(model_.message()));
    message_->setVisible(!model_.message().empty());

    viewButtons_[0]->setText(q(tx("VIEW_ALL")));
    // The numbers are the sizes of the saved lists, not of the rows below, which are counted
    // separately in refreshRows().
    viewButtons_[1]->setText(q(tx("VIEW_FAVORITES", model_.saved().favorites.size())));
    viewButtons_[2]->setText(q(tx("VIEW_TRIP", model_.saved().trip.size())));
    const int chosen = model_.view() == VizuAtlasListView::all         ? 0
                       : model_.view() == VizuAtlasListView::favorites ? 1
                                                                       : 2;
    // The group is exclusive, so checking one button releases the other two.
    viewButtons_[chosen]->setChecked(true);

    const auto& dropped = model_.saved().dropped;
    std::string joined;
    for (const auto& id : dropped) {
        // The separator goes in front of an id once there is something before it, so "a" and "b"
        // give "a, b" and a single id stays bare.
        joined += (joined.empty() ? "" : ", ") + id;
    }
    dropped_->setText(q(tx("DROPPED_IDS", joined)));
    dropped_->setVisible(!dropped.empty());
    refreshRows();
}

// Dereferences the catalogue without a test, so it may be called only where one is known to exist,
// as at the end of refresh(). The old rows are thrown away and new ones built from the items the
// model returns, in the model's order.
void VizuAtlasListScreen::refreshRows() {
    const auto& catalog = *model_.bundle().catalog;
    const auto tx = model_.bundle().text(ostrakel::I18n::language());
    const auto items = model_.items(catalog);
    count_->setText(q(tx("COUNT", items.size())));
    // takeAt() hands over the layout item but does not delete the widget in it. The item is
    // deleted in the loop, the widget later on.
    while (auto* child = rowsLayout_->takeAt(0)) {
        if (auto* widget = child->widget()) {
            // A row may be the sender of the click that led here: it goes only once the event
            // loop is back, but out of the screen at once.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete child;
    }
    TabChain::placeSoon(rowsLayout_);
    if (items.empty()) {
        // The text fits the chosen view, so an empty favourites list reads differently from a
        // search without matches.
        const char* key = model_.view() == VizuAtlasListView::favorites ? "EMPTY_FAVORITES"
                          : model_.view() == VizuAtlasListView::trip    ? "EMPTY_TRIP"
                                                                        : "EMPTY";
        auto* empty = new AtlasCaption(q(tx(key)), rows_);
        empty->setObjectName(QStringLiteral("atlas-empty"));
        rowsLayout_->addWidget(empty);
    }
    const auto& saved = model_.saved();
    const auto holds = [](const std::vector<std::string>& ids, const std::string& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    for (const auto* record : items) {
        const QString id = q(record->id);
        auto* row = new QPushButton(rows_);
        row->setObjectName(QStringLiteral("atlas-item-") + id);
        row->setFlat(true);
        row->setCursor(Qt::PointingHandCursor);
        row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; }"
                                          "QPushButton:hover { background: palette(midlight); }"));
        auto* column = new QVBoxLayout(row);
        column->setContentsMargins(6, 5, 6, 5);
        column->setSpacing(2);
        // The marks stand before the name in a fixed order: a place that is both a favourite and
        // on the trip gets the star first, then the tent. A place in neither list shows its bare
        // name.
        std::string marks;
        if (holds(saved.favorites, record->id)) {
            marks += "\u2605 ";
        }
        if (holds(saved.trip, record->id)) {
            marks += "\u26FA ";
        }
        auto* name = wrapping(q(marks + record->name), row);
        name->setObjectName(QStringLiteral("atlas-item-title-") + id);
        semibold(name);
        column->addWidget(name);
        const auto region =
            ostrakel::VizuAtlas::regionName(record->region, ostrakel::I18n::language());
        column->addWidget(new AtlasCaption(
            q(tx(ostrakel::VizuAtlas::typeKey(record->type)) + " \u00B7 " +
              ostrakel::VizuAtlas::countryName(record->country, ostrakel::I18n::language()) +
              " / " + region.text),
            row));
        if (!region.inLanguage && !region.text.empty()) {
            // The region is the catalogue's one name for it, in its source's language.
            auto* language =
                new AtlasCaption(q(ostrakel::I18n::text(ostrakel::TextId{31040})), row);
            language->setObjectName(QStringLiteral("atlas-region-language-") + id);
            column->addWidget(language);
        }
        if (record->systemId) {
            // The system is named by id and looked up in the same catalogue. Without an id, or
            // when the id finds no record, the row simply lacks this line.
            if (const auto* system = catalog.record(*record->systemId)) {
                column->addWidget(new AtlasCaption(q(tx("IN_SYSTEM", system->name)), row));
            }
        }
        if (const auto& plans = model_.bundle().plans) {
            // A record may have no plan entry, so the pointer is tested before its tier is read.
            if (const auto* entry = plans->entry(record->id); entry && passageTier(entry->tier)) {
                auto* badge = new QLabel(
                    q(tx("PLAN_BADGE", tx(ostrakel::VizuAtlas::planTierShortKey(entry->tier)))),
                    row);
                badge->setObjectName(QStringLiteral("atlas-plan-badge-") + id);
                QFont font = badge->font();
                font.setPointSizeF(font.pointSizeF() * 0.8);
                font.setWeight(QFont::DemiBold);
                badge->setFont(font);
                badge->setForegroundRole(QPalette::Link);
                column->addWidget(badge);
            }
        }
        // Row lines stay on one line: a wrapping label's height guess, taken before the row
        // knows its width, would leave uneven gaps between the rows.
        for (auto* label : row->findChildren<QLabel*>()) {
            // Clicks on the text must fall through to the row's button. The loop comes after the
            // last label is added, or a later one would swallow them.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            label->setWordWrap(false);
        }
        row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The button has no text of its own to size by, so the column decides the height. It is
        // measured after wrapping is turned off, since the labels' hints change with it.
        row->setFixedHeight(column->sizeHint().height());
        // The handler keeps its own copy of the id and holds no pointer to the record.
        const std::string recordId = record->id;
        connect(row, &QPushButton::clicked, this,
                [this, recordId] { model_.push(VizuAtlasRoute::toRecord(recordId)); });
        rowsLayout_->addWidget(row);
    }
}

// Writes the favourites or the trip to a file the user chooses and reports the outcome as the
// model's alert. The document is made before the dialog opens, because its file name is the one
// proposed there.
void VizuAtlasListScreen::exportList(bool favorites) {
    const auto document =
        model_.exportDocument(favorites ? VizuAtlasListView::favorites : VizuAtlasListView::trip);
    // Ends quietly when the model gives no document or no export dialog was supplied; an empty
    // std::function would throw if called.
    if (!document || !dialogs_.chooseExport) {
        return;
    }
    const auto choice = dialogs_.chooseExport(this, q(document->fileName));
    if (choice.cancelled) {
        return;
    }
    const auto tx = model_.bundle().text(ostrakel::I18n::language());
    // No file without a cancel is a failure and is reported, with "?" in place of a reason. A
    // cancel above ends without a message.
    if (!choice.file) {
        model_.setAlert(tx("EXPORT_FAILED", "?"));
        return;
    }
    try {
        ostrakel::AtomicFile::write(*choice.file, document->text);
        model_.setAlert(tx("EXPORT_DONE", choice.file->filename().string()));
    } catch (const ostrakel::FileError& error) {
        model_.setAlert(tx("EXPORT_FAILED", std::string(error.what())));
    }
}

// Lets the user choose a selection file and leaves reading it to the model. Nothing is redrawn
// here: the screen follows through the model's changed signal.
void VizuAtlasListScreen::importSelection() {
    if (!dialogs_.chooseImport) {
        return;
    }
    const auto choice = dialogs_.chooseImport(this);
    if (choice.cancelled) {
        return;
    }
    // The choice is passed on as it came, even when it holds no file although the user did not
    // cancel.
    model_.importFile(choice.file);
}

} // namespace trevanor
