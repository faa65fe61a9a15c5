// The way into the community cave cards.
#include "trevanor/cards/vizu_card_browser.hpp"

#include "trevanor/cards/vizu_card_form_sheet.hpp"
#include "trevanor/cards/vizu_card_parts.hpp"
#include "trevanor/cards/vizu_card_proposals_screen.hpp"
#include "trevanor/cards/vizu_card_result_screen.hpp"
#include "trevanor/cards/vizu_card_screen.hpp"
#include "trevanor/cards/vizu_card_summary_row.hpp"
#include "trevanor/cards/vizu_card_support.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/places/vizu_picker.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_cards.hpp"
#include "trevanor/state/store_place.hpp"

#include "ostrakel/caveplan/vizu_card_text.hpp"
#include "ostrakel/community/vizu_card_calc.hpp"
#include "ostrakel/community/vizu_card_check.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace {

namespace Text = ostrakel::VizuCardText;
using Rebuild::q;
using VizuCardParts::t;
constexpr ostrakel::TextId closeText{420};
constexpr ostrakel::TextId searchText{1052};
constexpr ostrakel::TextId retryText{1180};
constexpr ostrakel::TextId siteSearchText{2115};

// Strips spaces and tabs from both ends and keeps those inside. "  blue hole\t" has 12 characters:
// begin stops at 2, end at 11, and mid(2, 9) gives "blue hole". A blank text moves begin up to
// end, so the second loop does not run and the result is empty. search() and showSearchState()
// both measure this trimmed text, so the button and the action agree on what is long enough.
QString trimmedQuery(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto space = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && space(text[begin])) {
        ++begin;
    }
    while (end > begin && space(text[end - 1])) {
        --end;
    }
    return text.mid(begin, end - begin);
}

} // namespace

// Everything is a page of the one stacked widget: list_ is the first page and stays for good,
// pushed screens are tracked in stack_ and hosted sheets in sheets_, and showHeader() picks which
// page is seen. A null locator is replaced by a new VizuLocator, so locator_ can be used without a
// check from here on.
VizuCardBrowser::VizuCardBrowser(Store& store, std::optional<ostrakel::DiveSite> site,
                                 std::function<void()> onPlanner,
                                 std::unique_ptr<VizuLocator> locator, QWidget* parent)
    : QDialog(parent), store_(store), site_(std::move(site)), onPlanner_(std::move(onPlanner)),
      locator_(locator ? std::move(locator) : std::make_unique<VizuLocator>()),
      backButton_(new QPushButton(this)), title_(new QLabel(this)),
      pages_(new QStackedWidget(this)), list_(new QWidget(this)),
      listOuter_(new QVBoxLayout(list_)) {
    setObjectName("vizuCard.browser");
    setMinimumSize(680, 620);
    resize(760, 760);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 12, 12, 12);
    header->setSpacing(10);
    backButton_->setObjectName("vizuCard.browser.back");
    backButton_->setText(QString::fromUtf8("‹ ") + t(Text::cardTitle));
    // Buttons in a QDialog are auto-default unless told otherwise, and Return in the query field
    // would then press one of them as well as start the search.
    backButton_->setAutoDefault(false);
    connect(backButton_, &QPushButton::clicked, this, &VizuCardBrowser::back);
    header->addWidget(backButton_);
    title_->setObjectName("vizuCard.browser.title");
    QFont font = title_->font();
    font.setPointSizeF(font.pointSizeF() * 1.25);
    font.setWeight(QFont::DemiBold);
    title_->setFont(font);
    header->addWidget(title_, 1);
    auto* close = new QPushButton(t(closeText), this);
    close->setObjectName("vizuCard.browser.close");
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
    listOuter_->setContentsMargins(0, 0, 0, 0);
    pages_->addWidget(list_);
    column->addWidget(pages_, 1);

    connect(locator_.get(), &VizuLocator::updated, this, &VizuCardBrowser::located);
    // Taken before any update can arrive, so a fix the locator already holds does not start a
    // position search; only a later change of the count does.
    seenFixes_ = locator_->fixCount();
    showHeader();
    // Must come before rebuildList(), which ends in showSearchState() and there uses the buttons,
    // busy bar and error line made here.
    buildSearch();
    rebuildList();
    // With a site this asks for its cards at once. Without one, reload() does nothing until a
    // search has been made, so the page stays at its plain search.
    if (phase_ == Phase::idle) {
        reload();
    }
}

// Kinds of the pushed screens from bottom to top; hosted sheets are not part of it, and an empty
// result means the list is showing unless a sheet covers it.
std::vector<VizuCardBrowser::ScreenKind> VizuCardBrowser::stack() const {
    std::vector<ScreenKind> out;
    for (const auto& entry : stack_) {
        out.push_back(entry.first);
    }
    return out;
}

// Only the top screen counts. Results and proposals have titles of their own, while a card falls
// through to the title of the list below it. An open sheet does not change the title.
QString VizuCardBrowser::title() const {
    if (!stack_.empty()) {
        switch (stack_.back().first) {
        case ScreenKind::result:
            return t(Text::resultTitle);
        case ScreenKind::proposals:
            return t(Text::myProposals);
        case ScreenKind::card:
        case ScreenKind::list:
            break;
        }
    }
    // Cards a search or a position found may be of any cave.
    if (!site_ || listed_ == Listed::search || listed_ == Listed::near) {
        return t(Text::cardTitle);
    }
    return q(ostrakel::I18n::text(Text::cardOf, site_->name));
}

// Hosted sheets from the oldest to the top one. Entries whose sheet pointer is null are skipped
// here, though their page is still in sheets_ until back() or dropSheet() takes it out.
std::vector<QDialog*> VizuCardBrowser::sheets() const {
    std::vector<QDialog*> out;
    for (const auto& entry : sheets_) {
        if (entry.first) {
            out.push_back(entry.first);
        }
    }
    return out;
}

// A sheet covers the screens and a screen covers the list. Call it after sheets_ or stack_ has
// changed and while the new top page is in pages_, since setCurrentWidget() needs a page the
// stacked widget already holds.
void VizuCardBrowser::showHeader() {
    backButton_->setVisible(!stack_.empty() || !sheets_.empty());
    title_->setText(title());
    if (!sheets_.empty()) {
        pages_->setCurrentWidget(sheets_.back().second);
        return;
    }
    pages_->setCurrentWidget(stack_.empty() ? list_ : stack_.back().second);
}

// Climbs from `from` itself through its parents, and the first browser found takes the sheet in as
// a page. With no browser above, the sheet opens as a dialog of its own and deletes itself on
// closing, so the caller must not keep a plain pointer to it past that.
void VizuCardBrowser::presentSheet(QDialog* sheet, QWidget* from) {
    for (QWidget* at = from; at; at = at->parentWidget()) {
        if (auto* browser = qobject_cast<VizuCardBrowser*>(at)) {
            browser->host(sheet);
            return;
        }
    }
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

void VizuCardBrowser::host(QDialog* sheet) {
    auto* page = new QWidget(pages_);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    // The page owns the sheet: it goes with the page, and a sheet that closes itself only hides.
    sheet->setAttribute(Qt::WA_DeleteOnClose, false);
    // The Qt::Widget flag takes away the dialog's window type; without it the sheet would stay a
    // separate window instead of lying in the page.
    sheet->setParent(page, Qt::Widget);
    // A notice sizes itself once shown.
    const bool narrow = sheet->maximumWidth() < QWIDGETSIZE_MAX || sheet->inherits("QMessageBox");
    // An empty alignment lets the sheet fill the page. One with a capped width, or a message box,
    // keeps its own size at the top centre.
    column->addWidget(sheet, 1, narrow ? Qt::AlignHCenter | Qt::AlignTop : Qt::Alignment{});
    pages_->addWidget(page);
    sheets_.emplace_back(sheet, page);
    // The finished signal comes after accept as well as reject, so both ways out end in
    // dropSheet(). The page identifies the entry, which works even when the sheet pointer is gone.
    connect(sheet, &QDialog::finished, this, [this, page] { dropSheet(page); });
    // setParent() hides a widget, so the sheet has to be shown again explicitly.
    sheet->show();
    showHeader();
    // The focus goes into the sheet, as it would in a window of its own.
    for (QWidget* next = sheet->nextInFocusChain(); next != sheet && sheet->isAncestorOf(next);
         next = next->nextInFocusChain()) {
        // The policy is a set of bits, so this accepts tab-only and strong focus alike and passes
        // over click-only, unfocusable and disabled widgets. The loop ends when the focus chain
        // leaves the sheet or comes back round to it.
        if ((next->focusPolicy() & Qt::TabFocus) != 0 && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            break;
        }
    }
}

// A page that is not in sheets_ is ignored, so a second call for the same page does nothing. The
// entry is erased first so that showHeader() turns to what lay beneath before the page is removed.
// Deletion is deferred because this can run inside the finished signal of the sheet that the page
// owns.
void VizuCardBrowser::dropSheet(QWidget* page) {
    const auto found = std::find_if(sheets_.begin(), sheets_.end(),
                                    [page](const auto& entry) { return entry.second == page; });
    if (found == sheets_.end()) {
        return;
    }
    sheets_.erase(found);
    showHeader();
    pages_->removeWidget(page);
    page->deleteLater();
}

// The stacked widget becomes the screen's parent here, whatever parent it was created with, and
// back() deletes it later. The screen must be added before showHeader() tries to make it current.
void VizuCardBrowser::push(ScreenKind kind, QWidget* screen) {
    pages_->addWidget(screen);
    stack_.emplace_back(kind, screen);
    showHeader();
}

// Goes back one level: the top sheet if there is one, else the top screen, else nothing. Rejecting
// a sheet does not touch sheets_ here; its finished signal leads to dropSheet(), which does.
void VizuCardBrowser::back() {
    if (!sheets_.empty()) {
        // Back leaves the top sheet as its Cancel does.
        if (QDialog* sheet = sheets_.back().first) {
            sheet->reject();
        } else {
            dropSheet(sheets_.back().second);
        }
        return;
    }
    if (stack_.empty()) {
        return;
    }
    QWidget* top = stack_.back().second;
    // Taken off before showHeader(), so the page beneath is already current when the old one is
    // removed. Deletion is deferred, as the call may come from a signal of a widget inside that
    // page.
    stack_.pop_back();
    showHeader();
    pages_->removeWidget(top);
    top->deleteLater();
}

// Works through back(), so a sheet lying over the screens is rejected before any screen goes. With
// no screens pushed the loop does not run, and an open sheet stays.
void VizuCardBrowser::clearStack() {
    while (!stack_.empty()) {
        back();
    }
}

// Starts the path from card to result to plan: the card screen hands over a calculation, a result
// screen is pushed for it, and its plan goes to openPlan(). The callbacks hold the browser through
// a QPointer and do nothing once it is deleted.
void VizuCardBrowser::openCard(const std::string& id) {
    QPointer<VizuCardBrowser> self(this);
    auto* screen = new VizuCardScreen(
        store_, id, siteOf(id),
        [self](const ostrakel::VizuCard& card, const ostrakel::VizuCards::Calculation& calc) {
            if (!self) {
                return;
            }
            // The inner callback keeps its own copy of the card, because the reference received
            // here need not outlive this call.
            auto* result = new VizuCardResultScreen(
                self->store_, card, calc,
                [self, card](const ostrakel::PlanInput& plan) {
                    if (self) {
                        self->openPlan(plan, card);
                    }
                },
                self);
            self->push(ScreenKind::result, result);
        },
        this);
    push(ScreenKind::card, screen);
}

// With a site this asks for that site's cards, whatever the list showed before. Without one it
// repeats the search, and only if one has been made.
void VizuCardBrowser::reload() {
    if (!site_) {
        if (searched_) {
            search();
        }
        return;
    }
    // The last argument permits a second request around the site's position when the first answer
    // is empty. Sites from osm or wikidata do not get it, so an empty answer stays empty for them.
    ask(site_->id.lowercaseText(), std::nullopt, std::nullopt, std::nullopt, 2,
        site_->source != ostrakel::SiteSource::osm &&
            site_->source != ostrakel::SiteSource::wikidata);
}

// The length is checked here too because Return in the field calls this even while the button is
// disabled: " a " trims to one character and is dropped. Screens are cleared so that the list with
// the answer comes into view.
void VizuCardBrowser::search() {
    const QString text = trimmedQuery(query_);
    if (text.size() < 2) {
        return;
    }
    searched_ = true;
    clearStack();
    ask(std::nullopt, text.toStdString(), std::nullopt, std::nullopt, 2, false);
}

void VizuCardBrowser::near(double latitude, double longitude) {
    clearStack();
    ask(std::nullopt, std::nullopt, latitude, longitude, 25, false);
}

// A changed fix count with a coordinate starts a request around it. Any other update, such as the
// locator turning busy or reporting an error, only redraws the list and the search panel.
void VizuCardBrowser::located() {
    if (locator_->fixCount() != seenFixes_) {
        seenFixes_ = locator_->fixCount();
        if (const auto& at = locator_->coordinate()) {
            near(at->first, at->second);
            return;
        }
    }
    rebuildList();
}

// Runs one request and shows its progress: state is set to loading and drawn, the client is called
// in the background, and the completion stores the cards or the failure and draws again. A site id
// takes precedence over a query, and with neither the request counts as one by position.
void VizuCardBrowser::ask(std::optional<std::string> siteId, std::optional<std::string> query,
                          std::optional<double> latitude, std::optional<double> longitude,
                          double km, bool aroundWhenEmpty) {
    // The background job captures this pointer and copies of the arguments, not the browser, so
    // closing the dialog meanwhile leaves the job nothing of the widget to touch. The client
    // itself has to live until the job ends.
    auto* client = &store_.cards().cardClient();
    // Set before showHeader() and rebuildList(), since the title and the list heading both depend
    // on it.
    listed_ = siteId ? Listed::site : query ? Listed::search : Listed::near;
    listedQuery_ = query ? QString::fromStdString(*query) : QString();
    phase_ = Phase::loading;
    showHeader();
    rebuildList();
    // Shared by the two callbacks: the job fills it and the completion moves the cards out.
    auto answer = std::make_shared<std::vector<ostrakel::VizuCardSummary>>();
    std::optional<std::pair<double, double>> around;
    if (aroundWhenEmpty && site_) {
        around = std::pair{site_->latitude, site_->longitude};
    }
    QPointer<VizuCardBrowser> self(this);
    store_.inBackground(
        [client, answer, siteId, query, latitude, longitude, km, around] {
            *answer = client->vizuCards(siteId, query, latitude, longitude, km);
            // Cards of the diver's own places are often filed under no key: ask around it.
            if (answer->empty() && around) {
                *answer =
                    client->vizuCards(std::nullopt, std::nullopt, around->first, around->second, 1);
            }
        },
        [self, answer, bySite = siteId.has_value()](const std::exception_ptr& error) {
            if (!self) {
                return;
            }
            if (error) {
                self->items_.clear();
                self->phase_ = Phase::failed;
            } else {
                self->items_ = std::move(*answer);
                self->phase_ = Phase::loaded;
                // Only an answer to a site request replaces these ids, including cards found by
                // the fallback around the site. Searches, position requests and failures leave
                // them, so siteOf() still knows the site's cards afterwards.
                if (bySite) {
                    self->siteCardIds_.clear();
                    for (const auto& item : self->items_) {
                        self->siteCardIds_.push_back(item.id);
                    }
                }
            }
            self->rebuildList();
        });
}

// Gives the browser's site only for cards its own request returned. If that gave a and b and a
// later search gives b and c, then b still belongs to the site while c yields nothing.
std::optional<ostrakel::DiveSite> VizuCardBrowser::siteOf(const std::string& id) const {
    if (std::find(siteCardIds_.begin(), siteCardIds_.end(), id) == siteCardIds_.end()) {
        return std::nullopt;
    }
    return site_;
}

// The site is looked for in three steps: the browser's own if the card came with it, then a match
// among the stored dive sites, and failing both, VizuCardSites::site() gets the card with no known
// site. The planner callback runs only if the store accepted the plan.
void VizuCardBrowser::openPlan(const ostrakel::PlanInput& plan, const ostrakel::VizuCard& card) {
    const auto ofSite = siteOf(card.id);
    const auto known = ofSite ? ofSite : VizuCardSites::known(card, store_.places().diveSites());
    const ostrakel::DiveSite site = VizuCardSites::site(card, known);
    if (store_.cards().openCardPlan(plan, site) && onPlanner_) {
        onPlanner_();
    }
}

void VizuCardBrowser::rebuildList() {
    // The new list is in place before the old one goes, so the search below never rises into
    // a gap between them.
    auto* scroll = new QScrollArea(list_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Index 0 keeps the list above the search panel, which buildSearch() has already put into this
    // layout. The stretch gives the list the spare height.
    listOuter_->insertWidget(0, scroll, 1);
    // A child created under a visible parent starts hidden, and layouts leave hidden widgets out;
    // shown now, it holds its space before the old list is hidden.
    scroll->show();
    if (listContent_) {
        listOuter_->removeWidget(listContent_);
        listContent_->hide();
        // Deferred because the rebuild may have been started by a button inside the old list, as
        // Retry does through reload() and ask().
        listContent_->deleteLater();
    }
    listContent_ = scroll;
    auto* page = new QWidget(scroll);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(6);
    scroll->setWidget(page);

    column->addWidget(
        new SeverityLine(t(Text::disclaimer), ostrakel::WarningSeverity::info, false, page));

    if (!site_ && phase_ == Phase::idle) {
        // Nothing asked for yet: an empty box under a second copy of the search's heading
        // would only repeat the search below.
        column->addStretch(1);
        // This early way out needs the update too, or the busy bar and buttons would keep their
        // old state.
        showSearchState();
        return;
    }
    auto* cards = VizuCardParts::section(page, column, listHeading(), "vizuCard.browser.cards");
    switch (phase_) {
    case Phase::idle:
        break;
    case Phase::loading: {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(VizuCardParts::busyBar(page, "vizuCard.browser.loadingBar"));
        row->addWidget(VizuCardParts::secondary(t(Text::loading), page, "vizuCard.browser.loading"),
                       1);
        cards->addLayout(row);
        break;
    }
    case Phase::loaded:
        if (items_.empty()) {
            cards->addWidget(
                VizuCardParts::secondary(t(Text::noneHere), page, "vizuCard.browser.empty"));
        }
        for (const auto& summary : items_) {
            auto* button = new QPushButton(page);
            button->setObjectName(q("vizuCard.browser.row." + summary.id));
            button->setFlat(true);
            button->setCursor(Qt::PointingHandCursor);
            auto* row = new QHBoxLayout(button);
            row->setContentsMargins(4, 4, 4, 4);
            auto* summaryRow = new VizuCardSummaryRow(summary, button);
            // Lets clicks on the summary pass through to the button beneath it.
            summaryRow->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(summaryRow, 1);
            auto* chevron = VizuCardParts::secondary(QString::fromUtf8("›"), button);
            chevron->setWordWrap(false);
            row->addWidget(chevron);
            // A push button computes its size from its own text and icon, not from a layout inside
            // it. The 8 is the top and bottom margin of 4 each: a summary 52 high needs a button
            // of 60.
            button->setMinimumHeight(summaryRow->sizeHint().height() + 8);
            // The id is copied because summary refers into items_, which the next answer replaces.
            connect(button, &QPushButton::clicked, this, [this, id = summary.id] { openCard(id); });
            cards->addWidget(button);
        }
        break;
    case Phase::failed: {
        cards->addWidget(
            VizuCardParts::secondary(t(Text::offline), page, "vizuCard.browser.failed"));
        auto* retry = new QPushButton(t(retryText), page);
        retry->setObjectName("vizuCard.browser.retry");
        connect(retry, &QPushButton::clicked, this, &VizuCardBrowser::reload);
        cards->addWidget(retry, 0, Qt::AlignLeft);
        break;
    }
    }
    // The draft is made from the site, so there is no proposing without one. It waits for loading
    // to end, but a failed load does not prevent it.
    if (site_ && (phase_ == Phase::loaded || phase_ == Phase::failed)) {
        if (store_.cards().cardContributions()) {
            auto* propose = new QPushButton(QString::fromUtf8("+ ") + t(Text::addCard), page);
            propose->setObjectName("vizuCard.browser.propose");
            connect(propose, &QPushButton::clicked, this, [this] {
                auto* sheet = new VizuCardFormSheet(
                    store_,
                    VizuCardFormRequest{
                        .card = ostrakel::VizuCards::draft(*site_, ostrakel::I18n::language())},
                    this);
                // The search for a host starts at the browser itself, so the sheet becomes a page
                // here and not a separate window.
                presentSheet(sheet, this);
            });
            cards->addWidget(propose, 0, Qt::AlignLeft);
        } else {
            cards->addWidget(
                VizuCardParts::caption(t(Text::signIn), page, "vizuCard.browser.signIn"));
        }
    }

    column->addStretch(1);
    showSearchState();
}

// Called once, from the constructor. As rebuildList() never replaces this panel, the typed text,
// cursor and focus survive each change of the list.
void VizuCardBrowser::buildSearch() {
    // Below the list and outside its scrolling: the field keeps its place however many cards
    // arrive above it.
    auto* panel = new QWidget(list_);
    panel->setObjectName("vizuCard.browser.searchPanel");
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(6);
    auto* line = new QFrame(panel);
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
    auto* search =
        VizuCardParts::section(panel, column, t(siteSearchText), "vizuCard.browser.search");
    auto* queryRow = new QHBoxLayout;
    auto* field = new QLineEdit(query_, panel);
    field->setObjectName("vizuCard.browser.query");
    field->setPlaceholderText(t(searchText));
    queryRow->addWidget(field, 1);
    searchButton_ = new QPushButton(t(searchText), panel);
    searchButton_->setObjectName("vizuCard.browser.searchButton");
    searchButton_->setAutoDefault(false);
    // Typing only updates the stored query and the button; a request waits for Return or a click.
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) {
        query_ = text;
        showSearchState();
    });
    connect(field, &QLineEdit::returnPressed, this, &VizuCardBrowser::search);
    connect(searchButton_, &QPushButton::clicked, this, &VizuCardBrowser::search);
    queryRow->addWidget(searchButton_);
    search->addLayout(queryRow);
    auto* nearRow = new QHBoxLayout;
    nearRow->setSpacing(8);
    nearButton_ = new QPushButton(t(Text::cardsNear), panel);
    nearButton_->setObjectName("vizuCard.browser.near");
    nearButton_->setAutoDefault(false);
    connect(nearButton_, &QPushButton::clicked, this, [this] {
        locator_->request();
        // Draws the locator's busy state right after the request; the position itself arrives
        // later through located().
        rebuildList();
    });
    nearRow->addWidget(nearButton_);
    locating_ = VizuCardParts::busyBar(panel, "vizuCard.browser.locating");
    nearRow->addWidget(locating_);
    nearRow->addStretch(1);
    search->addLayout(nearRow);
    // The line is there while empty too, so a location error moves nothing.
    locationError_ = VizuCardParts::caption({}, panel, "vizuCard.browser.locationError");
    locationError_->setForegroundRole(QPalette::PlaceholderText);
    locationError_->setMinimumHeight(locationError_->fontMetrics().height());
    search->addWidget(locationError_);
    if (!site_) {
        auto* hint = VizuCardParts::caption(t(Text::pickVizuFirst), panel, "vizuCard.browser.hint");
        hint->setForegroundRole(QPalette::PlaceholderText);
        search->addWidget(hint);
    }

    auto* mine = VizuCardParts::section(panel, column, {}, "vizuCard.browser.mine");
    auto* proposals = new QPushButton(t(Text::myProposals), panel);
    proposals->setObjectName("vizuCard.browser.proposals");
    proposals->setAutoDefault(false);
    connect(proposals, &QPushButton::clicked, this,
            [this] { push(ScreenKind::proposals, new VizuCardProposalsScreen(store_, this)); });
    mine->addWidget(proposals, 0, Qt::AlignLeft);
    listOuter_->addWidget(panel);
}

// Brings the panel in line with the query and the locator, so it must run after either changes. "
// a " leaves the search button disabled and "ab" enables it. With no error the line is emptied,
// which clears an earlier message.
void VizuCardBrowser::showSearchState() {
    searchButton_->setEnabled(trimmedQuery(query_).size() >= 2);
    nearButton_->setEnabled(!locator_->busy());
    locating_->setVisible(locator_->busy());
    const auto& error = locator_->error();
    locationError_->setText(error ? q(*error) : QString());
}

// Uses the query that was sent, not the text now in the field, so the heading keeps matching the
// cards while the user types something new.
QString VizuCardBrowser::listHeading() const {
    switch (listed_) {
    case Listed::search:
        return q(ostrakel::I18n::text(Text::cardsFound, listedQuery_.toStdString()));
    case Listed::near:
        return t(Text::cardsNear);
    case Listed::none:
    case Listed::site:
        break;
    }
    return site_ ? q(site_->name) : t(siteSearchText);
}

VizuCardBrowser* VizuCardBrowser::present(Store& store,
                                          const std::optional<ostrakel::DiveSite>& site,
                                          QWidget* host, std::function<void()> onPlanner) {
    // The planner callback is needed before the browser exists, so it holds a shared slot that is
    // filled once the constructor returns. The slot is a QPointer and turns null when the browser
    // is deleted.
    auto holder = std::make_shared<QPointer<VizuCardBrowser>>();
    auto* browser = new VizuCardBrowser(
        store, site,
        [holder, onPlanner = std::move(onPlanner)] {
            if (*holder) {
                (*holder)->close();
            }
            if (onPlanner) {
                onPlanner();
            }
        },
        nullptr, host);
    *holder = browser;
    // The browser deletes itself when closed; the returned pointer is for reference only and must
    // not be deleted or kept unguarded.
    browser->setAttribute(Qt::WA_DeleteOnClose);
    browser->open();
    return browser;
}

VizuCardEntryButton::VizuCardEntryButton(Store& store, std::optional<ostrakel::DiveSite> site,
                                         const QString& title, std::function<void()> onPlanner,
                                         QWidget* parent)
    : QPushButton(title, parent), store_(store), site_(std::move(site)),
      onPlanner_(std::move(onPlanner)) {
    setObjectName("vizuCard.entry");
    connect(this, &QPushButton::clicked, this, [this] {
        // While browser_ is set, a further click is ignored, so one button does not open a second
        // browser over the first.
        if (browser_) {
            return;
        }
        // The browser may call back after this button is gone, so the callback checks the guarded
        // pointer before it uses the member.
        QPointer<VizuCardEntryButton> self(this);
        browser_ = VizuCardBrowser::present(store_, site_, this, [self] {
            if (self && self->onPlanner_) {
                self->onPlanner_();
            }
        });
    });
}

} // namespace trevanor
