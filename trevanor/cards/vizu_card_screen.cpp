// One community cave card with its calculation and contributions.
#include "trevanor/cards/vizu_card_screen.hpp"

#include "trevanor/cards/vizu_card_browser.hpp"
#include "trevanor/cards/vizu_card_form_sheet.hpp"
#include "trevanor/cards/vizu_card_parts.hpp"
#include "trevanor/cards/vizu_card_sheets.hpp"
#include "trevanor/cards/vizu_card_summary_row.hpp"
#include "trevanor/cards/vizu_card_support.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/platform/url_opener.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_cards.hpp"
#include "trevanor/state/store_place.hpp"

#include "ostrakel/cave/network/vizu_card_route.hpp"
#include "ostrakel/caveplan/vizu_card_text.hpp"
#include "ostrakel/community/vizu_card_calc.hpp"
#include "ostrakel/community/vizu_card_lines.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace trevanor {

namespace {

namespace Text = ostrakel::VizuCardText;
using Rebuild::q;
using VizuCardParts::t;
// Shows one cave card fetched by its id, runs its calculation and opens the sheets that edit,
// confirm or report it. The page is drawn by rebuild from the members alone; load and calculate
// each set their flag, redraw, start the work and redraw when the answer arrives. Until a card is
// held the page is a loading or retry notice, and after that it has the card's facts, the
// calculation and the contributions. The chosen target and the stages switch live in members, not
// in their widgets, so they outlast a redraw.
constexpr ostrakel::TextId closeText{420};
constexpr ostrakel::TextId retryText{1180};

// Used for point and sump lines, where equal character widths keep padded figures under one
// another.
QLabel* fixedDigits(const QString& text, QWidget* parent, const char* name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return label;
}

// Only addresses of the web that the browser may be handed: a source may carry anything in its
// link, and plain http to another machine is never opened from here.
bool webLink(const std::string& url) {
    // In strict mode QUrl rejects malformed text instead of repairing it, so a link with a stray
    // space counts as invalid.
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = parsed.scheme();
    // QUrl gives the scheme in lower case, so "HTTPS" matches too, and a text without a scheme
    // fails. Plain http passes the scheme test, which leaves any limit on it to
    // isSafeExternalAddress.
    return parsed.isValid() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           isSafeExternalAddress(parsed);
}

} // namespace

VizuCardScreen::VizuCardScreen(Store& store, std::string cardId,
                               std::optional<ostrakel::DiveSite> site, ShowResult showResult,
                               QWidget* parent)
    : QWidget(parent), store_(store), cardId_(std::move(cardId)), site_(std::move(site)),
      showResult_(std::move(showResult)), outer_(new QVBoxLayout(this)) {
    setObjectName("vizuCard.screen");
    outer_->setContentsMargins(0, 0, 0, 0);
    // Draws the page without a card. The request waits for showEvent, so a screen that is never
    // shown asks the server for nothing.
    rebuild();
}

void VizuCardScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A show event comes each time the screen is shown again. A held card is not fetched twice,
    // while a load that failed before gets another try.
    if (!card_) {
        load();
    }
}

void VizuCardScreen::load() {
    // Both showEvent and the retry button lead here, and the flag lets one request run at a time.
    if (loading_) {
        return;
    }
    loading_ = true;
    // Has to be cleared before the redraw, which shows the busy bar when it is false and the retry
    // button when it is true.
    failed_ = false;
    rebuild();
    auto answer = std::make_shared<ostrakel::VizuCard>();
    auto* client = &store_.cards().cardClient();
    QPointer<VizuCardScreen> self(this);
    // The worker lambda takes a copy of the id and the client pointer instead of the screen, so
    // closing the screen during the request takes nothing away from it. The shared answer outlives
    // the screen for the same reason.
    store_.inBackground([client, answer, id = cardId_] { *answer = client->vizuCard(id); },
                        [self, answer](const std::exception_ptr& error) {
                            // The screen was closed while the request ran, and the answer is
                            // dropped.
                            if (!self) {
                                return;
                            }
                            self->loading_ = false;
                            if (error) {
                                // A card held before stays as it was.
                                self->failed_ = true;
                            } else {
                                self->card_ = std::move(*answer);
                                // A target that is already set is kept. The default is taken just
                                // when there is none, and it may itself be absent.
                                if (!self->targetId_) {
                                    self->targetId_ =
                                        ostrakel::VizuCards::defaultTarget(*self->card_);
                                }
                            }
                            self->rebuild();
                        });
}

// A site given to the constructor wins. Otherwise the stored places are searched on each call, so
// the result can differ between one redraw and the next.
std::optional<ostrakel::DiveSite> VizuCardScreen::knownSite(const ostrakel::VizuCard& card) const {
    if (site_) {
        return site_;
    }
    return VizuCardSites::known(card, store_.places().diveSites());
}

void VizuCardScreen::showNotice(const std::string& text) {
    auto* alert =
        new QMessageBox(QMessageBox::NoIcon, q(text), q(text), QMessageBox::NoButton, this);
    alert->setObjectName("vizuCard.notice");
    // The box was made with NoButton, so this is its one button. Its reject role lets Escape close
    // the box as well.
    alert->addButton(t(closeText), QMessageBox::RejectRole);
    VizuCardBrowser::presentSheet(alert, this);
}

void VizuCardScreen::calculate() {
    // A second run cannot start while one is under way, and without a card there is nothing to
    // calculate.
    if (calculating_ || !card_) {
        return;
    }
    calculating_ = true;
    // Goes before the redraw, or the red line of the last run would stand beside the busy bar of
    // this one.
    calcError_.reset();
    rebuild();
    // The callback passes this same copy on with the result, so the two belong together whatever
    // card_ holds by then.
    const ostrakel::VizuCard card = *card_;
    QPointer<VizuCardScreen> self(this);
    store_.cards().calculateCard(
        card, targetId_, withStages_, this,
        [self, card](std::optional<ostrakel::VizuCards::Calculation> calc) {
            if (!self) {
                return;
            }
            // An empty answer is reported with the same words the page uses for a card without
            // points, and the result screen is not opened.
            if (!calc) {
                self->calcError_ = ostrakel::I18n::text(Text::noPoints);
            } else if (self->showResult_) {
                self->showResult_(card, *calc);
            }
            // Has to be cleared before the redraw, which reads it to enable the button and to
            // leave out the busy bar.
            self->calculating_ = false;
            self->rebuild();
        });
}

void VizuCardScreen::rebuild() {
    // The old page goes as a whole, so no single widget has to be kept in step with the state.
    // Pointers to widgets of the page do not outlast this call.
    Rebuild::clear(outer_);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("vizuCard.screen.scroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Each redraw makes a new scroll area, so the member has to be pointed at the current one.
    content_ = scroll;
    auto* page = new QWidget(scroll);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(6);
    scroll->setWidget(page);
    outer_->addWidget(scroll);

    if (!card_) {
        auto* rows = VizuCardParts::section(page, column, {}, "vizuCard.state");
        // Covers a request under way as well as one that has not begun, so the first page already
        // reads as loading.
        if (!failed_) {
            auto* row = new QHBoxLayout;
            row->setSpacing(8);
            row->addWidget(VizuCardParts::busyBar(page, "vizuCard.loadingBar"));
            row->addWidget(VizuCardParts::secondary(t(Text::loading), page, "vizuCard.loading"), 1);
            rows->addLayout(row);
        } else {
            rows->addWidget(VizuCardParts::secondary(t(Text::offline), page, "vizuCard.failed"));
            auto* retry = new QPushButton(t(retryText), page);
            retry->setObjectName("vizuCard.retry");
            connect(retry, &QPushButton::clicked, this, [this] { load(); });
            rows->addWidget(retry, 0, Qt::AlignLeft);
        }
        column->addStretch(1);
        return;
    }
    // The held card is passed by reference, so a click handler that needs it later has to take its
    // own copy.
    cardSections(column, *card_);
    calculateSection(column, *card_);
    contributeSection(column, *card_);
    column->addStretch(1);
}

void VizuCardScreen::cardSections(QVBoxLayout* column, const ostrakel::VizuCard& card) {
    // The column is the layout installed on the page, so this is the page built in rebuild.
    QWidget* page = column->parentWidget();
    // Decides two things below: which title the heading section gets, and whether the line about
    // the private profile is added.
    const bool own = store_.cards().hasPrivateProfile(card, knownSite(card));

    auto* head = VizuCardParts::section(
        page, column, t(own ? Text::cardSecondary : Text::cardTitle), "vizuCard.heading");
    auto* name = new QLabel(q(card.name), page);
    name->setObjectName("vizuCard.name");
    name->setWordWrap(true);
    QFont big = name->font();
    // A name in 12 points grows to 15.
    big.setPointSizeF(big.pointSizeF() * 1.25);
    big.setWeight(QFont::DemiBold);
    name->setFont(big);
    head->addWidget(name);
    // The line is for a site whose name differs from the card's. The region hangs on that name, so
    // a card called the same as its site shows neither.
    if (!card.site.name.empty() && card.site.name != card.name) {
        QString where = q(card.site.name);
        if (!card.site.region.empty()) {
            where += QString::fromUtf8(" · ") + q(card.site.region);
        }
        auto* subtitle = VizuCardParts::caption(where, page, "vizuCard.subtitle");
        subtitle->setForegroundRole(QPalette::PlaceholderText);
        head->addWidget(subtitle);
    }
    auto* status = new QHBoxLayout;
    status->setSpacing(8);
    status->addWidget(new VizuCardStatusBadge(card, page));
    auto* confirmed = VizuCardParts::caption(q(ostrakel::VizuCards::confirmedLine(card)), page,
                                             "vizuCard.confirmed");
    confirmed->setForegroundRole(QPalette::PlaceholderText);
    status->addWidget(confirmed, 1);
    head->addLayout(status);
    head->addWidget(
        new SeverityLine(t(Text::disclaimer), ostrakel::WarningSeverity::info, false, page));
    if (own) {
        auto* first =
            new SeverityLine(t(Text::privateFirst), ostrakel::WarningSeverity::info, false, page);
        first->setObjectName("vizuCard.privateFirst");
        head->addWidget(first);
    }

    auto* facts = VizuCardParts::section(page, column, {}, "vizuCard.facts");
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(5);
    int row = 0;
    for (const auto& [label, value] : ostrakel::VizuCards::factRows(card)) {
        auto* key = VizuCardParts::secondary(q(label), page);
        // Secondary labels wrap by default. Here that would let the key column shrink and break
        // its words, so wrapping is turned off.
        key->setWordWrap(false);
        grid->addWidget(key, row, 0, Qt::AlignTop | Qt::AlignLeft);
        auto* text = new QLabel(q(value), page);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(text, row, 1);
        ++row;
    }
    // The value column takes the width that is left, while the keys stay as wide as the longest of
    // them.
    grid->setColumnStretch(1, 1);
    facts->addLayout(grid);

    auto* points = VizuCardParts::section(page, column, t(Text::hPoints), "vizuCard.points");
    const auto pointLines = ostrakel::VizuCards::pointLines(card);
    // The section stays with a note when there are no points, whereas the sumps section below is
    // left out when there are none.
    if (pointLines.empty()) {
        points->addWidget(VizuCardParts::secondary(t(Text::noPoints), page, "vizuCard.noPoints"));
    }
    for (const auto& line : pointLines) {
        points->addWidget(fixedDigits(q(line), page, "vizuCard.point"));
    }

    if (!card.sumps.empty()) {
        auto* sumps = VizuCardParts::section(page, column, t(Text::hSumps), "vizuCard.sumps");
        for (const auto& line : ostrakel::VizuCards::sumpLines(card)) {
            sumps->addWidget(fixedDigits(q(line), page, "vizuCard.sump"));
        }
    }

    auto* sources = VizuCardParts::section(page, column, t(Text::hSources), "vizuCard.sources");
    for (const auto& source : card.sources) {
        auto* line = new QHBoxLayout;
        auto* text = new QLabel(q(ostrakel::VizuCards::sourceLine(source)), page);
        text->setObjectName("vizuCard.source");
        text->setWordWrap(true);
        line->addWidget(text, 1, Qt::AlignTop);
        // A source whose link fails the test is still listed, just without a button.
        if (webLink(source.url)) {
            auto* open = new QPushButton(t(Text::openSource), page);
            open->setObjectName("vizuCard.source.link");
            open->setFlat(true);
            open->setCursor(Qt::PointingHandCursor);
            open->setToolTip(q(source.url));
            // The address is copied into the handler, because source is a loop reference into the
            // card and the click comes after this function has returned.
            connect(open, &QPushButton::clicked, this,
                    [this, url = source.url] { store_.openWebPage(url); });
            line->addWidget(open, 0, Qt::AlignTop);
        }
        sources->addLayout(line);
    }
    if (auto attribution = ostrakel::VizuCards::attributionLine(card)) {
        // The length is passed along, so the conversion does not depend on a terminating zero
        // after the text.
        const QUrl copyright(
            QString::fromUtf8(ostrakel::VizuCards::osmCopyrightUrl.data(),
                              static_cast<int>(ostrakel::VizuCards::osmCopyrightUrl.size())));
        auto* label = VizuCardParts::caption({}, page, "vizuCard.attribution");
        if (copyright.isValid()) {
            // The text is escaped because the label is set to rich text, where a "<" would be read
            // as markup. Both markers are filled by one arg call: chained calls could mistake an
            // encoded "%2F" in the address for the second marker.
            label->setText(
                QString("<a href=\"%1\">%2</a>")
                    .arg(copyright.toString(QUrl::FullyEncoded), q(*attribution).toHtmlEscaped()));
            label->setTextFormat(Qt::RichText);
            // QLabel does not open links by itself unless told to, so the click is handed to the
            // store like the source buttons.
            connect(label, &QLabel::linkActivated, this,
                    [this](const QString& url) { store_.openWebPage(url.toStdString()); });
        } else {
            label->setText(q(*attribution));
        }
        sources->addWidget(label);
    }
    if (auto contributors = ostrakel::VizuCards::contributorsLine(card)) {
        sources->addWidget(VizuCardParts::caption(q(*contributors), page, "vizuCard.contributors"));
    }
    auto* version = VizuCardParts::caption(
        t(Text::licence) + QString::fromUtf8(" · ") +
            q(ostrakel::I18n::text(Text::version, std::to_string(card.version))),
        page, "vizuCard.version");
    version->setForegroundRole(QPalette::PlaceholderText);
    sources->addWidget(version);
}

void VizuCardScreen::calculateSection(QVBoxLayout* column, const ostrakel::VizuCard& card) {
    QWidget* page = column->parentWidget();
    auto* rows = VizuCardParts::section(page, column, t(Text::calculate), "vizuCard.calc");
    const auto targets = ostrakel::VizuCards::targets(card);
    // Without a target there is nothing to choose or calculate, so the section ends after the note
    // and has no button.
    if (targets.empty()) {
        rows->addWidget(VizuCardParts::secondary(t(Text::noPoints), page, "vizuCard.noTargets"));
        return;
    }
    auto* pickRow = new QHBoxLayout;
    pickRow->addWidget(new QLabel(t(Text::targetPick), page));
    auto* picker = new QComboBox(page);
    picker->setObjectName("vizuCard.target");
    // The user's choice comes before the card's own default.
    const std::string shown =
        targetId_.value_or(ostrakel::VizuCards::defaultTarget(card).value_or(""));
    int current = -1;
    for (const auto& [id, label] : targets) {
        if (id == shown) {
            // The count before the item is added is the index it is about to get: the third target
            // is matched at count 2.
            current = picker->count();
        }
        picker->addItem(q(label), q(id));
    }
    // Qt selects the first item added to an empty box, so the index is set after the loop. If no
    // target has the wanted id it is still -1, which leaves the box without a selection.
    picker->setCurrentIndex(current);
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // filling the box does not write to targetId_. No redraw is needed, since the box already
    // shows the choice.
    connect(picker, &QComboBox::activated, this, [this, picker](int index) {
        targetId_ = picker->itemData(index).toString().toStdString();
    });
    pickRow->addWidget(picker, 1);
    rows->addLayout(pickRow);

    auto* stages = new QCheckBox(t(Text::withStages), page);
    stages->setObjectName("vizuCard.withStages");
    stages->setChecked(withStages_);
    // Connected after setChecked, so restoring the stored state does not run the handler.
    connect(stages, &QCheckBox::toggled, this, [this](bool on) { withStages_ = on; });
    rows->addWidget(stages);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(8);
    auto* button = new QPushButton(t(Text::calculate), page);
    button->setObjectName("vizuCard.calculate");
    button->setDefault(true);
    // Goes with the test at the top of calculate: the button shows that a run is under way, and
    // the test holds even for a call that does not come from it.
    button->setEnabled(!calculating_);
    connect(button, &QPushButton::clicked, this, &VizuCardScreen::calculate);
    buttonRow->addWidget(button);
    if (calculating_) {
        buttonRow->addWidget(VizuCardParts::busyBar(page, "vizuCard.calculating"));
    }
    buttonRow->addStretch(1);
    rows->addLayout(buttonRow);
    if (calcError_) {
        rows->addWidget(VizuCardParts::red(q(*calcError_), page, "vizuCard.calcError"));
    }
}

void VizuCardScreen::contributeSection(QVBoxLayout* column, const ostrakel::VizuCard& card) {
    QWidget* page = column->parentWidget();
    auto* rows = VizuCardParts::section(page, column, {}, "vizuCard.contribute");
    // Read at drawing time, so a change of sign-in shows with the next redraw. Without the right
    // to contribute no button is built at all.
    if (!store_.cards().cardContributions()) {
        rows->addWidget(VizuCardParts::secondary(t(Text::signIn), page, "vizuCard.signIn"));
        return;
    }
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    auto* edit = new QPushButton(t(Text::proposeEdit), page);
    edit->setObjectName("vizuCard.edit");
    // The card is captured by value, because the parameter is a reference to card_ and the sheet
    // should get the card this page was drawn from.
    connect(edit, &QPushButton::clicked, this, [this, card] {
        auto* sheet = new VizuCardFormSheet(
            store_, VizuCardFormRequest{.original = card, .card = card}, this);
        VizuCardBrowser::presentSheet(sheet, this);
    });
    line->addWidget(edit);
    auto* confirm = new QPushButton(t(Text::confirm), page);
    confirm->setObjectName("vizuCard.confirm");
    QPointer<VizuCardScreen> self(this);
    // Shared by the confirm and report sheets. It holds the guarded pointer rather than this, so a
    // call after the screen is gone does nothing.
    const auto done = [self](const std::string& text) {
        if (self) {
            self->showNotice(text);
        }
    };
    connect(confirm, &QPushButton::clicked, this, [this, card, done] {
        auto* sheet = new VizuCardConfirmSheet(store_, card, done, this);
        VizuCardBrowser::presentSheet(sheet, this);
    });
    line->addWidget(confirm);
    line->addStretch(1);
    auto* report = new QPushButton(t(Text::report), page);
    report->setObjectName("vizuCard.report");
    report->setStyleSheet("QPushButton { color: #d02b2b; }");
    connect(report, &QPushButton::clicked, this, [this, card, done] {
        auto* sheet = new VizuCardReportSheet(store_, card, done, this);
        VizuCardBrowser::presentSheet(sheet, this);
    });
    line->addWidget(report);
    rows->addLayout(line);
}

} // namespace trevanor
