// The profile home page.
#include "trevanor/profile/profile_home_view.hpp"

#include "trevanor/certs/cert_dates.hpp"
#include "trevanor/certs/certificate_presentation.hpp"
#include "trevanor/controls/call_later.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/nav/route_link.hpp"
#include "trevanor/output/pdf_export.hpp"
#include "trevanor/platform/off_main_run.hpp"
#include "trevanor/platform/shared_file.hpp"
#include "trevanor/profile/gear_sheets.hpp"
#include "trevanor/profile/profile_home_rows.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_cert.hpp"
#include "trevanor/state/store_cert_cards.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_kits.hpp"

#include "ostrakel/cert/cert_capabilities.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/guided/prov_l10n.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/plural.hpp"
#include "ostrakel/text/units.hpp"

#include <fmt/format.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <memory>

namespace trevanor {

namespace {

// Builds the profile home page as one column of sections: header card, diver cards, gear,
// breathing rates and links. Store signals are gathered through rebuildQueued_ into a queued
// rebuild(), which discards the old sections but keeps the card strip and the gear rows; their
// tiles and rows are reused by index and look up shownCards_ or shownRefs_ when clicked. A
// pressure edit passes from editGear through gearSaved and askRecalc to recalcLater or recalcNow.
// The latter calculates copies of the plans off the main thread, and applyRecalc then saves on the
// page's thread. The unanswered or unfinished change stays in the store as the pending gear
// change, which the gear section shows as a banner.
constexpr int recalcRunningText = 17600;
constexpr int recalcCancelledText = 17601;
constexpr int recalcUncalculatedText = 17602;
constexpr int recalcFailedText = 17603;
constexpr int cancelText = 579;

// Rethrows the stored exception so that the catch clauses can sort it by type. The timeout clause
// comes first so that it gets a catalogue text and not its raw what(). A null pointer, or
// something thrown that is not a std::exception, ends in an empty Said.
Said recalcFailure(const std::exception_ptr& error) {
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const ostrakel::CalculationTimeout&) {
        return Said::text(10632);
    } catch (const std::exception& e) {
        return Said::asGiven(e.what());
    } catch (...) {
    }
    return {};
}

// Picks the text in the language set at the moment of the call. The result is a finished string
// that does not follow a later language change, which is why Store::Field::language is among the
// fields that trigger a rebuild.
QString both(const ostrakel::ProvTemplate& ru, const ostrakel::ProvTemplate& en) {
    return q(ostrakel::ProvL10n::s(ru, en, ostrakel::I18n::language()));
}

// Plain text is set explicitly because a QLabel otherwise guesses the format: a diver or gas name
// containing something like <b> would be taken as markup instead of being shown as typed.
QLabel* homeText(const QString& value, QWidget* parent) {
    auto* label = new QLabel(value, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

std::string homePressure(double bar) {
    return ostrakel::Units::number(bar, ostrakel::UnitQuantity::pressure) + " " +
           ostrakel::Units::label(ostrakel::UnitQuantity::pressure);
}

// Takes litres per minute whatever the unit system and converts for display. Imperial gets two
// decimals and metric one; takeRatesFromLog passes the same pair, 1 and 2, to Said::number, so the
// two have to change together.
std::string rateText(double litresPerMinute) {
    const bool imperial = ostrakel::Units::isImperial();
    return ostrakel::WaterDensity::decimalText(
        ostrakel::Units::display(litresPerMinute, ostrakel::UnitQuantity::gasRate),
        imperial ? 2 : 1);
}

/// A full-width row that leads somewhere: its label, then a chevron.
HomeRow* routeRow(const QString& label, const char* name, QWidget* parent) {
    auto* row = new HomeRow(parent);
    row->setText(label);
    row->setObjectName(QString::fromLatin1(name));
    return row;
}

// Returns the framed box and hands its layout back through `rows`; the layout belongs to the box
// and goes with it. An empty header adds no title, which lets cardsSection put its own title on
// one line with a button.
QWidget* section(const QString& header, QWidget* parent, QVBoxLayout*& rows) {
    auto* box = new QFrame(parent);
    box->setFrameShape(QFrame::StyledPanel);
    rows = new QVBoxLayout(box);
    if (!header.isEmpty()) {
        auto* title = homeText(header, box);
        TextStyles::headline(title);
        rows->addWidget(title);
    }
    return box;
}

// Red, green and blue as fractions from 0 to 1, the range QColor::fromRgbF takes; the first row is
// roughly 10, 92, 173 out of 255. A card's colour follows its position modulo five, so the sixth
// card repeats the first, and removing a card shifts the colours of those after it.
constexpr std::array<std::array<double, 3>, 5> cardColours{{{0.04, 0.36, 0.68},
                                                            {0.11, 0.49, 0.33},
                                                            {0.48, 0.24, 0.62},
                                                            {0.64, 0.38, 0.17},
                                                            {0.17, 0.37, 0.48}}};

} // namespace

ProfileHomeView::ProfileHomeView(Store& store, Go go, QWidget* parent)
    : QWidget(parent), store_(store), go_(std::move(go)),
      recalcRun_(new OffMainRun(store.calcPool(), this)) {
    setObjectName(QStringLiteral("page.profileHome"));
    // The opener that exportCards hands to ShareFile::open once the PDF has been written.
    open_ = ShareFile::desktopOpen;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("profile.scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    auto* centre = new QHBoxLayout(page);
    auto* holder = new QWidget(page);
    // Together with the stretches below this keeps the column centred. The holder's factor of 100
    // against 1 on each side gives it nearly the whole width while the page is narrow; once it
    // reaches 760 the rest is split evenly, so a page 1000 wide leaves about 120 on either side.
    holder->setMaximumWidth(760);
    column_ = new QVBoxLayout(holder);
    column_->setSpacing(12);
    centre->addStretch(1);
    centre->addWidget(holder, 100);
    centre->addStretch(1);
    scroll->setWidget(page);
    outer->addWidget(scroll);
    // The listed fields are the ones whose change redraws the page. A section that starts reading
    // another field needs that field added here, or it keeps showing the old value until something
    // else causes a rebuild.
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        switch (field) {
        case Store::Field::profile:
        case Store::Field::certifications:
        case Store::Field::certCheckUser:
        case Store::Field::certCheckServer:
        case Store::Field::testerAccount:
        case Store::Field::equipment:
        case Store::Field::planDefaults:
        case Store::Field::saved:
        case Store::Field::log:
        case Store::Field::diveProfiles:
        case Store::Field::units:
        case Store::Field::language:
            // Gathered: one rebuild for a burst of changes.
            if (!rebuildQueued_) {
                rebuildQueued_ = true;
                // Queued, so the rebuild runs from the event loop after the code that changed the
                // store has returned, and later changes in the same burst find the flag set. With
                // the page as context object, the call is dropped if the page is destroyed first.
                QMetaObject::invokeMethod(
                    this, [this] { rebuild(); }, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
    });
    // Shares the flag with the connection above, so a burst that touches both the store and its
    // guided part still costs one rebuild.
    connect(&store_.guided(), &StoreGuided::changed, this, [this](int) {
        if (!rebuildQueued_) {
            rebuildQueued_ = true;
            QMetaObject::invokeMethod(
                this, [this] { rebuild(); }, Qt::QueuedConnection);
        }
    });
    rebuild();
}

// Russian needs three noun forms and English two. In Russian 1 and 21 take the first, 3 the second
// and 5 the third; in English just 1 is singular. The form is worked out for the current language,
// and ProvL10n::s picks by that same language. `deepest` arrives already formatted with its unit.
std::string ProfileHomeView::headerDives(std::size_t count, const std::string& deepest) {
    const std::string n = std::to_string(count);
    const auto form =
        ostrakel::pluralForm(ostrakel::I18n::language(), static_cast<long long>(count));
    const bool one = form == ostrakel::PluralForm::one;
    const char* ru = one                                 ? "{0} погружение · до {1}"
                     : form == ostrakel::PluralForm::few ? "{0} погружения · до {1}"
                                                         : "{0} погружений · до {1}";
    return ostrakel::ProvL10n::s({ru, {n, deepest}},
                                 {one ? "{0} dive · to {1}" : "{0} dives · to {1}", {n, deepest}},
                                 ostrakel::I18n::language());
}

// The first letters of at most two words, upper-cased: "jan van berg" gives "JV". Repeated and
// outer spaces yield no empty words. A name that is empty or all spaces gives a ring sign, so the
// avatar is not blank.
QString ProfileHomeView::initials(const std::string& name) {
    const auto words = q(name).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString out;
    for (int i = 0; i < std::min<qsizetype>(2, words.size()); ++i) {
        out += words[i].left(1).toUpper();
    }
    return out.isEmpty() ? QStringLiteral("\u25ce") : out;
}

// Each card becomes a block of lines, and blocks are separated by an empty line. Number, diver
// name, issue date and expiry are left out when missing, so a card with a title and a number for
// an unnamed diver is just two lines. The diver's name is repeated in each block.
std::string ProfileHomeView::cardsPdfText(const std::vector<ostrakel::DiverCertification>& cards,
                                          const std::string& diverName) {
    std::string text;
    for (const auto& card : cards) {
        std::vector<std::string> lines{card.title()};
        if (!card.number.empty()) {
            lines.push_back("\u2116 " + card.number);
        }
        if (!diverName.empty()) {
            lines.push_back(diverName);
        }
        if (card.issueDate) {
            lines.push_back(CertDates::shortText(*card.issueDate).toStdString());
        }
        if (card.expirationDate) {
            const std::string until = CertDates::shortText(*card.expirationDate).toStdString();
            lines.push_back(
                both({"действует до {0}", {until}}, {"valid until {0}", {until}}).toStdString());
        }
        std::string block;
        for (const auto& line : lines) {
            block += block.empty() ? line : "\n" + line;
        }
        text += text.empty() ? block : "\n\n" + block;
    }
    return text;
}

// Creates the folder if needed and, on each call, replaces its permissions with full access for
// the owner and none for others. Both calls report into `ec`, which is not looked at, so a file
// system error does not throw from here and the path is returned either way.
std::filesystem::path ProfileHomeView::privateFolder() const {
    const auto folder = store_.dir() / "tmp";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
    return folder;
}

// Writes to one fixed file name, so each export goes to the same path as the one before. If
// writing throws, the message goes to the store, nothing is opened and the result is empty; a
// returned path therefore means that the write finished.
std::optional<std::filesystem::path> ProfileHomeView::exportCards() {
    const auto file = privateFolder() / "cards.pdf";
    try {
        PDFExport::write(
            both("Карты дайвера", "Diver cards").toStdString(),
            cardsPdfText(store_.certCards().certificationCards(), store_.profile().name), file,
            false);
    } catch (const std::exception& error) {
        store_.say(2, error.what());
        return std::nullopt;
    }
    std::optional<SharedFile> shared = SharedFile{ostrakel::Uuid::random(), file};
    ShareFile::open(shared, store_.dir(), open_);
    return file;
}

void ProfileHomeView::rebuild() {
    // Cleared before any work, so a change that arrives while the page is being built queues
    // another rebuild instead of being lost.
    rebuildQueued_ = false;
    // The card strip and the gear rows outlive their sections: only their texts change.
    for (QWidget* kept : {static_cast<QWidget*>(strip_), gearRows_}) {
        if (kept != nullptr) {
            // Makes the page the parent again. Otherwise the strip and the gear rows would still
            // be children of the old section boxes and would be destroyed with them below, leaving
            // strip_ and gearRows_ dangling. On the first build both are still null.
            kept->setParent(this);
        }
    }
    // takeAt gives up ownership of the layout item, so the item is deleted here. Its widget is
    // hidden at once, so that old and new sections are not seen together, and destroyed later from
    // the event loop, because a signal from one of its children may still be running. The closing
    // stretch is an item without a widget.
    while (auto* item = column_->takeAt(0)) {
        if (auto* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    TabChain::placeSoon(column_);
    auto* title = homeText(both("Профиль", "Profile"), this);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    title->setFont(big);
    auto* top = new QWidget(this);
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->addWidget(title, 1);
    auto* settings = new QToolButton(top);
    settings->setObjectName(QStringLiteral("profile.settings"));
    settings->setText(QStringLiteral("\u2699"));
    settings->setToolTip(both("Настройки", "Settings"));
    connect(settings, &QToolButton::clicked, this, [this] { go_(Route::settings); });
    topRow->addWidget(settings);
    column_->addWidget(top);
    column_->addWidget(headerCard());
    column_->addWidget(cardsSection());
    column_->addWidget(gearSection());
    column_->addWidget(breathingSection());
    column_->addWidget(moreSection());
    // The scroll area stretches the page to at least the height of the viewport; this takes up the
    // surplus, so the sections stay packed at the top.
    column_->addStretch(1);
}

// One button carries the whole card, with labels laid out inside it. A QPushButton takes its size
// from its own text and icon, not from a layout placed in it, hence the explicit minimum height:
// 72 leaves 12 above and below the 48 pixel avatar.
QWidget* ProfileHomeView::headerCard() {
    auto* card = new QPushButton(this);
    card->setObjectName(QStringLiteral("profile.header"));
    card->setFlat(true);
    card->setMinimumHeight(72);
    auto* row = new QHBoxLayout(card);
    row->setSpacing(12);
    const auto& name = store_.profile().name;
    auto* avatar = new QLabel(initials(name), card);
    avatar->setObjectName(QStringLiteral("profile.avatar"));
    avatar->setTextFormat(Qt::PlainText);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setFixedSize(48, 48);
    // A radius of 24 is half the fixed side of 48 and makes the square label a circle. Changing
    // the size means changing both.
    avatar->setStyleSheet(QStringLiteral("QLabel { background: palette(highlight); color: white;"
                                         " border-radius: 24px; font-weight: 600; }"));
    row->addWidget(avatar);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    auto* nameLine =
        homeText(name.empty() ? both("Личные данные", "Personal data") : q(name), card);
    nameLine->setObjectName(QStringLiteral("profile.headerName"));
    QFont semibold = nameLine->font();
    semibold.setWeight(QFont::DemiBold);
    semibold.setPointSizeF(semibold.pointSizeF() * 1.2);
    nameLine->setFont(semibold);
    lines->addWidget(nameLine);
    const auto entries = store_.diveLog().logEntries();
    // Starts at zero, so an empty log reads as no dives down to a depth of zero. The maximum is
    // taken in metres and converted for display only afterwards.
    double deepest = 0;
    for (const auto& entry : entries) {
        deepest = std::max(deepest, entry.maxDepthM);
    }
    const std::string depth = ostrakel::Units::number(deepest, ostrakel::UnitQuantity::depth) +
                              " " + ostrakel::Units::label(ostrakel::UnitQuantity::depth);
    auto* dives = homeText(q(headerDives(entries.size(), depth)), card);
    dives->setObjectName(QStringLiteral("profile.headerDives"));
    TextStyles::note(dives);
    lines->addWidget(dives);
    row->addLayout(lines, 1);
    row->addWidget(new QLabel(QStringLiteral("\u203a"), card));
    // Lets clicks and hovering pass through the labels to the button beneath, so the card reacts
    // as one surface. The loop has to stay after the last label is created, because it reaches
    // only the children that exist by then.
    for (auto* w : card->findChildren<QLabel*>()) {
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    connect(card, &QPushButton::clicked, this, [this] { go_(Route::profile); });
    return card;
}

QWidget* ProfileHomeView::cardsSection() {
    QVBoxLayout* rows = nullptr;
    // No header is passed, because the title shares its line with the PDF button, which is present
    // only when there are cards to export.
    auto* box = section(QString(), this, rows);
    const auto cards = store_.certCards().certificationCards();
    auto* header = new QHBoxLayout;
    auto* title = homeText(both("Мои карты", "My cards"), box);
    TextStyles::headline(title);
    header->addWidget(title, 1);
    if (!cards.empty()) {
        auto* pdf = new QPushButton(both("PDF всех", "PDF of all"), box);
        pdf->setObjectName(QStringLiteral("profile.cardsPdf"));
        connect(pdf, &QPushButton::clicked, this, [this] { (void)exportCards(); });
        header->addWidget(pdf);
    }
    rows->addLayout(header);
    // Adding the kept strip to this layout makes it a child of the new box, undoing the move to
    // the page at the start of rebuild().
    rows->addWidget(cardStrip(cards));
    QString hint;
    // At most one hint is shown. Having no cards takes precedence over the cave hint, and the cave
    // hint needs certificate checking to be on and the granted level to be none.
    if (cards.empty()) {
        hint = both("Карт пока нет — добавьте, чтобы предъявлять в дайв-центре.",
                    "No cards yet — add them to show at a dive centre.");
    } else if (store_.cert().checkOn() &&
               store_.cert().caps().grant.vizu == ostrakel::VizuLevel::none) {
        hint = both("Нет карты Cave Diver — в «Пещерах» будет предупреждение, план всё равно "
                    "посчитается.",
                    "No Cave Diver card — “Caves” will warn, the plan is still computed.");
    }
    if (!hint.isEmpty()) {
        auto* line = homeText(hint, box);
        line->setObjectName(QStringLiteral("profile.cardsHint"));
        TextStyles::note(line);
        rows->addWidget(line);
    }
    return box;
}

// Creates the strip on the first call and afterwards only adjusts it: surplus tiles are dropped
// from the end, lacking ones appended, then all are refilled by position. Going from three cards
// to two removes the third tile, whichever card was deleted, and the first two take the remaining
// cards.
QWidget* ProfileHomeView::cardStrip(const std::vector<ostrakel::DiverCertification>& cards) {
    if (strip_ == nullptr) {
        strip_ = new QScrollArea(this);
        strip_->setFrameShape(QFrame::NoFrame);
        strip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        strip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip_->setWidgetResizable(true);
        // The vertical scroll bar is off, so the height has to hold everything: 104 for the add
        // button plus margins of 4 above and below makes 112, which leaves 20 for the horizontal
        // scroll bar.
        strip_->setFixedHeight(132);
        auto* strip = new QWidget(strip_);
        stripRow_ = new QHBoxLayout(strip);
        stripRow_->setContentsMargins(0, 4, 0, 4);
        stripRow_->setSpacing(10);
        addCard_ = new QPushButton(strip);
        addCard_->setObjectName(QStringLiteral("profile.cardAdd"));
        addCard_->setFixedSize(110, 104);
        connect(addCard_, &QPushButton::clicked, this, [this] { go_(Route::profile); });
        stripRow_->addWidget(addCard_);
        stripRow_->addStretch(1);
        strip_->setWidget(strip);
    }
    // Set on each call and not where the button is created, because the button outlives a change
    // of language.
    addCard_->setText(QStringLiteral("+\n") + both("Добавить", "Add"));
    while (tiles_.size() > cards.size()) {
        tiles_.back()->hide();
        tiles_.back()->deleteLater();
        tiles_.pop_back();
    }
    while (tiles_.size() < cards.size()) {
        auto* tile = new HomeCardTile(strip_->widget());
        const std::size_t index = tiles_.size();
        tile->setObjectName(QStringLiteral("profile.card.%1").arg(index));
        // Captures the position and not the card, since a tile is reused for whatever card later
        // stands there. The card is looked up at the click, and a position past the end of the
        // list is ignored.
        connect(tile, &QPushButton::clicked, this, [this, index] {
            if (index >= shownCards_.size()) {
                return;
            }
            auto* sheet = new CertificatePresentation(store_, shownCards_[index], this);
            sheet->setMinimumSize(520, 420);
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            sheet_ = sheet;
            sheet->open();
        });
        // The layout holds the tiles first, then the add button and the stretch. Inserting at the
        // tile's own index puts it after the existing tiles and before the add button.
        stripRow_->insertWidget(static_cast<int>(index), tile);
        tiles_.push_back(tile);
        TabChain::placeSoon(tile);
    }
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const auto& card = cards[i];
        const auto& c = cardColours[i % cardColours.size()];
        const QColor colour = QColor::fromRgbF(static_cast<float>(c[0]), static_cast<float>(c[1]),
                                               static_cast<float>(c[2]));
        // A card without a level shows its title in that place, and one without a number gets an
        // empty string, so that no number sign stands alone.
        tiles_[i]->setCard(
            q(card.agencyLabel()), q(card.level.empty() ? card.title() : card.level),
            card.number.empty() ? QString() : QStringLiteral("\u2116 ") + q(card.number), colour);
    }
    // Replaced together with the tiles: the click handlers index this list by tile position, so
    // the two must have the same order and length.
    shownCards_ = cards;
    return strip_;
}

QWidget* ProfileHomeView::gearSection() {
    QVBoxLayout* rows = nullptr;
    auto* box = section(both("Снаряжение", "Gear"), this, rows);
    // The cylinders and the pending change are read once and passed on to gearRows, so the marked
    // row and the banner below it describe the same state.
    const auto refs = ostrakel::DuzeduridGear::refs(store_.equipment());
    const auto pending = store_.guided().duzedurid().gearPending();
    if (refs.empty()) {
        auto* none = homeText(both("Снаряжения пока нет — комплект создаётся при первом запуске "
                                   "или из плана.",
                                   "No gear yet — a kit is created at first run or from a plan."),
                              box);
        none->setObjectName(QStringLiteral("profile.noGear"));
        TextStyles::note(none);
        rows->addWidget(none);
    }
    // Called even when there are no cylinders, since this is what removes the rows of the ones
    // that are gone and empties shownRefs_.
    rows->addWidget(gearRows(refs, pending));
    auto* kits = routeRow(
        both("Комплекты, костюм и планирование по умолчанию", "Kits, suit and planning defaults"),
        "profile.kits", box);
    connect(kits, &QPushButton::clicked, this, [this] { go_(Route::profile); });
    rows->addWidget(kits);
    if (pending) {
        auto* banner = new QFrame(box);
        banner->setObjectName(QStringLiteral("profile.gearPending"));
        // The dot in the object name is escaped because a style sheet would otherwise read what
        // follows it as a class. Selecting by name matters too: QLabel derives from QFrame, so a
        // plain QFrame rule would also tint the text inside. The alpha of 31 out of 255 is about
        // 12 percent.
        banner->setStyleSheet(
            QStringLiteral("QFrame#profile\\.gearPending { background: rgba(255,149,0,31); }"));
        auto* line = new QHBoxLayout(banner);
        // Counts the plans still waiting, not those first affected: if one of three has been
        // recalculated, applyRecalc stores the other two and the banner says 2.
        const std::string count = std::to_string(pending->planIds.size());
        auto* text = homeText(both({"{0}: {1} → {2}. Посчитаны со старым снаряжением: {3}.",
                                    {pending->gas, homePressure(pending->oldBar),
                                     homePressure(pending->newBar), count}},
                                   {"{0}: {1} → {2}. Computed with the old gear: {3}.",
                                    {pending->gas, homePressure(pending->oldBar),
                                     homePressure(pending->newBar), count}}),
                              banner);
        text->setObjectName(QStringLiteral("profile.gearPendingText"));
        TextStyles::caption(text);
        line->addWidget(text, 1);
        auto* again = new QPushButton(both("Пересчитать", "Recalculate"), banner);
        again->setObjectName(QStringLiteral("profile.gearPendingRecalc"));
        // Copied for the click handler, because `pending` is a local that is gone when the button
        // is pressed.
        const auto change = *pending;
        connect(again, &QPushButton::clicked, this, [this, change] { askRecalc(change); });
        line->addWidget(again);
        rows->addWidget(banner);
    }
    auto* footer = homeText(both("Правка баллона не меняет сохранённые планы молча — Trevanor "
                                 "спросит, пересчитать ли их.",
                                 "A cylinder edit never changes saved plans silently — Trevanor "
                                 "asks whether to recalculate them."),
                            box);
    TextStyles::note(footer);
    rows->addWidget(footer);
    return box;
}

// Works like cardStrip: rows are dropped from or added at the end, then all are refilled by
// position, and a click looks its cylinder up in shownRefs_ through the captured index.
QWidget* ProfileHomeView::gearRows(const std::vector<ostrakel::DuzeduridGear::Ref>& refs,
                                   const std::optional<ostrakel::GearPending>& pending) {
    if (gearRows_ == nullptr) {
        gearRows_ = new QWidget(this);
        gearColumn_ = new QVBoxLayout(gearRows_);
        gearColumn_->setContentsMargins(0, 0, 0, 0);
        gearColumn_->setSpacing(0);
    }
    while (gearButtons_.size() > refs.size()) {
        gearButtons_.back()->hide();
        gearButtons_.back()->deleteLater();
        gearButtons_.pop_back();
    }
    while (gearButtons_.size() < refs.size()) {
        const std::size_t index = gearButtons_.size();
        auto* row = new HomeRow(gearRows_);
        connect(row, &QPushButton::clicked, this, [this, index] {
            if (index < shownRefs_.size()) {
                editGear(shownRefs_[index]);
            }
        });
        gearColumn_->addWidget(row);
        gearButtons_.push_back(row);
        TabChain::placeSoon(row);
    }
    const std::string language = ostrakel::I18n::language();
    const bool imperial = ostrakel::Units::isImperial();
    for (std::size_t i = 0; i < refs.size(); ++i) {
        const auto& ref = refs[i];
        const bool marked =
            pending && pending->kitId == ref.kitId && pending->cylinderId == ref.cylinderId;
        // A cylinder's title reads its kit; it changes only with the record, the language or
        // the unit system.
        std::string key = fmt::format("{}|{}|{}|{}|{}|{}", ref.kitId, ref.cylinderId, ref.gas,
                                      ref.volumeL, language, imperial);
        // The key looks like "kit1|cyl2|Air|12|en|false". The pressure is not part of it, since it
        // is written on the label's second line and not in the title; a pressure edit thus finds
        // the cached title, and gearTitle is asked only on a miss.
        auto title = gearTitles_.find(key);
        if (title == gearTitles_.end()) {
            title = gearTitles_.emplace(std::move(key), q(store_.guided().gearTitle(ref))).first;
        }
        QString label = QStringLiteral("\u25AE  ") + title->second + QStringLiteral("\n     ") +
                        q(homePressure(ref.bar));
        if (marked) {
            label += QStringLiteral("  \u00b7  ") +
                     both("изменено · планы не пересчитаны", "changed · plans not recalculated");
        }
        auto* row = gearButtons_[i];
        // Rows whose text is unchanged are left alone, which spares them a new layout and a
        // repaint on each rebuild.
        if (row->text() != label) {
            row->setText(label);
        }
        row->setObjectName(QStringLiteral("profile.gear.") + q(ref.cylinderId));
        row->setProperty("changedMark", marked);
        row->setMarked(marked);
    }
    shownRefs_ = refs;
    // Bounds the cache: with 3 cylinders it is emptied once it holds more than 76 titles. The
    // limit lies well above the number of rows, so the titles of a single pass cannot trigger it,
    // and the next rebuild fills in what it needs again.
    if (gearTitles_.size() > 4 * refs.size() + 64) {
        gearTitles_.clear(); // old kits and languages
    }
    return gearRows_;
}

void ProfileHomeView::editGear(const ostrakel::DuzeduridGear::Ref& ref) {
    // The callback holds its own copy of `ref`: the argument refers to an element of shownRefs_,
    // and a rebuild while the sheet is open replaces that list.
    auto* sheet = new GearEditSheet(
        store_, ref,
        [this, ref](double bar) {
            if (auto* open = qobject_cast<QDialog*>(sheet_.data())) {
                open->accept();
            }
            gearSaved(ref, bar);
        },
        this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet_ = sheet;
    sheet->open();
}

// Stores the new pressure and gets back the plans it concerns; with none there is nothing to ask.
// The ids are kept as lower-case text, the form in which applyRecalc compares them.
void ProfileHomeView::gearSaved(const ostrakel::DuzeduridGear::Ref& ref, double bar) {
    const auto plans = store_.guided().changeGearPressure(ref, bar);
    if (plans.empty()) {
        return;
    }
    std::vector<std::string> ids;
    for (const auto& plan : plans) {
        ids.push_back(plan.id.lowercaseText());
    }
    // `ref` is the copy taken when the sheet was opened, so it still carries the pressure from
    // before the edit, while `bar` is the new one.
    const auto pending = ostrakel::GearPending::of(ref, bar, ids);
    // The second sheet comes once the first has gone.
    QPointer<ProfileHomeView> self(this);
    callLater(*this, std::chrono::milliseconds(400), [self, pending] {
        if (self) {
            self->askRecalc(pending);
        }
    });
}

// Reached both after an edit and from the banner's button. It records nothing itself: the change
// is stored as pending by whichever of the two answers is called.
void ProfileHomeView::askRecalc(const ostrakel::GearPending& pending) {
    auto* sheet = new GearRecalcSheet(
        store_, pending, [this, pending] { recalcLater(pending); },
        [this, pending](std::vector<ostrakel::Uuid> ids) { recalcNow(pending, ids); }, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet_ = sheet;
    sheet->open();
}

// Leaves the plans as they are and stores the change, then rebuilds at once so that the banner and
// the row's mark appear.
void ProfileHomeView::recalcLater(const ostrakel::GearPending& pending) {
    store_.guided().duzedurid().setGearPending(pending);
    if (auto* open = qobject_cast<QDialog*>(sheet_.data())) {
        open->done(QDialog::Rejected);
    }
    store_.say(Said::pair("Планы не изменены. В «Мои планы» у них метка «снаряжение изменилось».",
                          "Plans unchanged. In “My plans” they are marked “gear changed”."));
    rebuild();
}

// `ids` are the plans chosen in the sheet and may be fewer than those in `pending`; the rest stay
// pending after the run. The sheet is closed first, so that the progress dialog does not open on
// top of it.
void ProfileHomeView::recalcNow(const ostrakel::GearPending& pending,
                                const std::vector<ostrakel::Uuid>& ids) {
    if (auto* open = qobject_cast<QDialog*>(sheet_.data())) {
        open->done(QDialog::Accepted);
    }
    // Until the run ends the change stays pending, so a quit in between keeps the plans
    // marked. The planner works on copies; what is saved is decided on this thread at the end.
    store_.guided().duzedurid().setGearPending(pending);
    // Copies of the chosen plans, for the worker to own. An id with no saved plan is passed over,
    // so the list can be shorter than `ids` or even empty; the progress range is then 0 to 0,
    // which Qt shows as a busy bar.
    std::vector<ostrakel::PlanInput> chosen;
    for (const auto& plan : store_.saved()) {
        if (std::find(ids.begin(), ids.end(), plan.id) != ids.end()) {
            chosen.push_back(plan);
        }
    }
    // Closes a progress dialog left from an earlier run without that counting as a cancel, since
    // recalcProgress_ is about to be replaced.
    endRecalcProgress();
    auto* progress =
        new QProgressDialog(Catalog::text(recalcRunningText), Catalog::text(cancelText), 0,
                            static_cast<int>(chosen.size()), this);
    progress->setObjectName(QStringLiteral("profile.recalcProgress"));
    progress->setWindowModality(Qt::WindowModal);
    // Shows the dialog without the delay Qt applies by default. Automatic closing and resetting
    // are off because they would act as soon as the last plan is counted, before the result has
    // been handled; endRecalcProgress does the closing.
    progress->setMinimumDuration(0);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->setValue(0);
    recalcProgress_ = progress;

    // The worker adds to this counter and the timer reads it, so the dialog itself is touched only
    // on its own thread. It is shared because both lambdas outlive this method, and the worker may
    // still be counting after the dialog has gone.
    auto finished = std::make_shared<std::atomic<int>>(0);
    // A child of the dialog, so the polling, twenty times a second, ends with it.
    auto* tick = new QTimer(progress);
    connect(tick, &QTimer::timeout, progress,
            [progress, finished] { progress->setValue(finished->load()); });
    tick->start(50);

    // Saving happens in applyRecalc, after the run, so at this point no plan has been changed. The
    // whole change goes back to pending, including plans already calculated.
    connect(progress, &QProgressDialog::canceled, this, [this, pending] {
        recalcRun_->cancel();
        endRecalcProgress();
        keepPending(pending, Said::text(recalcCancelledText));
    });

    const auto ref = pending.ref();
    const double bar = pending.newBar;
    const auto perPlan = std::chrono::seconds(20);
    recalcRun_->start(
        std::chrono::milliseconds(0), perPlan * std::max<std::size_t>(chosen.size(), 1),
        [chosen = std::move(chosen), ref, bar, finished](const ostrakel::CancellationToken& token) {
            // A trial run: each plan is calculated with the new pressure and only whether it ended
            // in an error is kept. A failing plan does not stop the others, and it is counted too,
            // so the bar can reach its end.
            std::vector<ostrakel::Uuid> failed;
            for (const auto& plan : chosen) {
                // Checked once before each plan, so a cancel that arrives between plans stops the
                // run without starting the next.
                token.throwIfCancelled();
                const auto result =
                    ostrakel::Planning::plan(ostrakel::DuzeduridGear::withPressure(plan, ref, bar));
                if (result.error) {
                    failed.push_back(plan.id);
                }
                finished->fetch_add(1);
            }
            return failed;
        },
        [this, pending, ids](std::vector<ostrakel::Uuid> failed) {
            endRecalcProgress();
            applyRecalc(pending, ids, failed);
        },
        [this, pending](std::exception_ptr error) {
            // Covers a run that ended in an exception, a timeout among them, as opposed to single
            // plans that could not be calculated. Nothing is saved and the change stays pending.
            endRecalcProgress();
            keepPending(pending, Said::text(recalcFailedText, recalcFailure(error)));
        });
}

QProgressDialog* ProfileHomeView::recalcProgress() const {
    return recalcProgress_.data();
}

// Does nothing without a dialog, so each way a run can end may call it. Only the connections to
// this page are cut, and the pointer is cleared at once, so recalcProgress() stops returning a
// dialog that is closing.
void ProfileHomeView::endRecalcProgress() {
    if (recalcProgress_) {
        // Closing a progress dialog reports a cancel; this end is not one.
        QObject::disconnect(recalcProgress_, nullptr, this, nullptr);
        recalcProgress_->close();
        recalcProgress_ = nullptr;
    }
}

// The common end of a cancelled and a failed run: the full change stays stored, the reason is
// announced and the banner is redrawn.
void ProfileHomeView::keepPending(const ostrakel::GearPending& pending, Said message) {
    store_.guided().duzedurid().setGearPending(pending);
    store_.say(std::move(message));
    rebuild();
}

// Runs after the worker has gone through the plans. `failed` serves only the report: the ids are
// passed to the store whole, and a plan that could not be calculated is also taken off the pending
// list.
void ProfileHomeView::applyRecalc(const ostrakel::GearPending& pending,
                                  const std::vector<ostrakel::Uuid>& ids,
                                  const std::vector<ostrakel::Uuid>& failed) {
    std::vector<std::string> uncalculated;
    // Names come from the plans saved now, so one that failed and was deleted in the meantime gets
    // no line in the report.
    for (const auto& plan : store_.saved()) {
        if (std::find(failed.begin(), failed.end(), plan.id) != failed.end()) {
            uncalculated.push_back(ostrakel::PlanCodes::shownName(plan));
        }
    }
    // The pressure is applied again to each plan as it is now, so an edit made while the
    // planner ran is kept; a plan deleted meanwhile is simply not saved.
    const auto saved = store_.guided().recalcPlansWithGear(pending.ref(), pending.newBar, ids);
    // What stays pending is the listed ids minus the chosen ones. With a, b and c pending and a
    // and c chosen, b remains and the banner counts one plan; with nothing left the pending change
    // is removed. The stored text is lower-cased before comparing, so a difference in case does
    // not keep a finished plan on the list.
    std::vector<std::string> remaining;
    for (const auto& id : pending.planIds) {
        const auto lower = QString::fromStdString(id).toLower().toStdString();
        if (std::none_of(ids.begin(), ids.end(), [&](const ostrakel::Uuid& chosen) {
                return chosen.lowercaseText() == lower;
            })) {
            remaining.push_back(id);
        }
    }
    if (remaining.empty()) {
        store_.guided().duzedurid().setGearPending(std::nullopt);
    } else {
        // A copy with a shorter list of plans: cylinder and pressures stay the same, so the banner
        // can later offer the rest with the same change.
        auto rest = pending;
        rest.planIds = remaining;
        store_.guided().duzedurid().setGearPending(rest);
    }
    QStringList lines;
    for (const auto& plan : saved) {
        lines << QStringLiteral("\u2713 ") + q(ostrakel::PlanCodes::shownName(plan));
    }
    for (const auto& name : uncalculated) {
        lines << q(ostrakel::I18n::text(recalcUncalculatedText, name));
    }
    lines << both("Сохранены новыми версиями, прежние — в истории.",
                  "Saved as new versions; the previous ones are in the history.");
    rebuild();
    QPointer<ProfileHomeView> self(this);
    // The report is put together now and carried by value, because the box appears 400
    // milliseconds later, when the lists here are gone. The page may be gone by then as well,
    // hence the guarded pointer.
    const QString message = lines.join(QLatin1Char('\n'));
    callLater(*this, std::chrono::milliseconds(400), [self, message] {
        if (!self) {
            return;
        }
        auto* box = new QMessageBox(
            QMessageBox::Information, both("Планы пересчитаны", "Plans recalculated"),
            both("Планы пересчитаны", "Plans recalculated"), QMessageBox::Ok, self);
        box->setObjectName(QStringLiteral("profile.recalcDone"));
        box->setTextFormat(Qt::PlainText);
        box->setInformativeText(message);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
}

// Sets the planned rates beside those measured from the dive log over the last 12 months. The log
// may hold no usable figures; then a note takes their place and the button that would adopt them
// is disabled.
QWidget* ProfileHomeView::breathingSection() {
    QVBoxLayout* rows = nullptr;
    auto* box = section(both("Дыхание", "Breathing"), this, rows);
    const auto& d = store_.kits().planDefaults();
    const std::string unit = ostrakel::Units::label(ostrakel::UnitQuantity::gasRate);
    auto* planned = homeText(
        both({"RMV дно {0} · деко {1} {2}", {rateText(d.sacBottom), rateText(d.sacDeco), unit}},
             {"RMV bottom {0} · deco {1} {2}", {rateText(d.sacBottom), rateText(d.sacDeco), unit}}),
        box);
    planned->setObjectName(QStringLiteral("profile.sac"));
    TextStyles::headline(planned);
    rows->addWidget(planned);
    const auto measured = store_.guided().sacFromLog(ostrakel::Date::now());
    auto* logLine = homeText(
        measured ? both({"по дайвлогу за 12 мес: {0} / {1}",
                         {rateText(measured->first), rateText(measured->second)}},
                        {"by the dive log, 12 months: {0} / {1}",
                         {rateText(measured->first), rateText(measured->second)}})
                 : both("в дайвлоге пока нет данных о расходе (загрузите погружения с давлением)",
                        "no gas use in the log yet (add dives with pressures)"),
        box);
    logLine->setObjectName(QStringLiteral("profile.sacLog"));
    TextStyles::note(logLine);
    rows->addWidget(logLine);
    auto* take = new QPushButton(both("Посчитать по дайвлогу", "Take from the dive log"), box);
    take->setObjectName(QStringLiteral("profile.sacFromLog"));
    take->setEnabled(measured.has_value());
    connect(take, &QPushButton::clicked, this, [this] { takeRatesFromLog(); });
    auto* takeRow = new QHBoxLayout;
    takeRow->addWidget(take);
    takeRow->addStretch(1);
    rows->addLayout(takeRow);
    return box;
}

// Asks the log again instead of reusing the figures on the page, since the entries or the date may
// have moved on since the section was built. If there is no longer a result, the planned rates
// stay as they are.
void ProfileHomeView::takeRatesFromLog() {
    const auto measured = store_.guided().sacFromLog(ostrakel::Date::now());
    if (!measured) {
        return;
    }
    store_.guided().applySac(measured->first, measured->second);
    using ostrakel::UnitQuantity;
    // Written as the rates beside the button are.
    const Said b = Said::number(measured->first, UnitQuantity::gasRate, 1, 2);
    const Said dd = Said::number(measured->second, UnitQuantity::gasRate, 1, 2);
    store_.say(Said::pair("RMV по дайвлогу: {0} / {1} {2}", "RMV from the log: {0} / {1} {2}", b,
                          dd, Said::unit(UnitQuantity::gasRate)));
}

QWidget* ProfileHomeView::moreSection() {
    QVBoxLayout* rows = nullptr;
    auto* box = section(both("Ещё", "More"), this, rows);
    // Holds both languages, and the loop picks one while building, so the rows follow a change of
    // language through the rebuild.
    struct Link {
        const char* ru;
        const char* en;
        const char* name;
        Route route;
    };
    const Link links[] = {
        {"Личные данные", "Personal data", "profile.more.personal", Route::profile},
        {"Сертификаты", "Certifications", "profile.more.certifications", Route::profile},
        {"Страховки и экстренный контакт", "Insurance and emergency contact",
         "profile.more.insurance", Route::profile},
        {"Настройки", "Settings", "profile.more.settings", Route::settings},
    };
    // The host opens sections; these rows only say which.
    const SectionGo go = [this](AppSection section) {
        go_(section == AppSection::settings ? Route::settings : Route::profile);
    };
    for (const auto& link : links) {
        auto* row = new RouteLink(link.route == Route::settings ? AppSection::settings
                                                                : AppSection::profile,
                                  both(link.ru, link.en), go, box);
        row->setObjectName(QString::fromLatin1(link.name));
        rows->addWidget(row);
    }
    return box;
}

} // namespace trevanor
