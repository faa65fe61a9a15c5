// The certifications tab.
#include "trevanor/certs/certifications_view.hpp"

#include "trevanor/certs/cert_dates.hpp"
#include "trevanor/certs/cert_expired_control.hpp"
#include "trevanor/certs/certificate_presentation.hpp"
#include "trevanor/certs/certification_editor.hpp"
#include "trevanor/certs/record_list_parts.hpp"
#include "trevanor/certs/status_badge.hpp"
#include "trevanor/controls/foot_bar.hpp"
#include "trevanor/controls/held_badge.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/safe_question.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_cert.hpp"
#include "trevanor/state/store_cert_cards.hpp"
#include "trevanor/state/store_links.hpp"
#include "trevanor/state/store_sync.hpp"

#include "ostrakel/cert/card_reading.hpp"
#include "ostrakel/cert/cert_confirmations.hpp"
#include "ostrakel/cert/cert_form.hpp"
#include "ostrakel/cert/cert_summary.hpp"
#include "ostrakel/docs/feature_switches.hpp"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <string_view>

namespace trevanor {

namespace {

using Catalog::text;

// Keeps a table of certification cards, and a summary of what they allow, in step with the store.
// Signals from the store reach rebuild, which copies the cards into cards_, orders them, refills
// the rows and ends in fitLevels, where columns and rows get their sizes. cards_, rows_ and the
// table's rows share one index, so the three have to change together. Edits, acceptances and
// deletions go to the store, not into cards_; the list follows when the store signals again. A
// pending link takes its own path through consumeLink into the same editor.
QLabel* plainLabel(const QString& value, QWidget* parent) {
    auto* label = new QLabel(value, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Takes items from the front until takeAt returns null. The widget is deleted before its item,
// because an item does not own the widget it holds. A spacer's widget is null, on which delete
// does nothing; widgets inside a nested layout are not reached.
void clearLayout(QLayout* layout) {
    while (auto* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    TabChain::placeSoon(layout);
}

// The same colour in two forms: this rule styles the expired note in the summary, infoBlue goes
// into a row's palette. A change to one has to be made in the other.
constexpr const char* infoColour = "color: #1f6fc5;";
constexpr const char* infoBlue = "#1f6fc5";
// Goes to both heldInConflict and reviewConflict, so a row's held badge and the conflict it opens
// concern the same collection.
constexpr std::string_view certCollection = "certifications";
/// The widest each column but Level takes; 0: as wide as its cells, the row's buttons.
constexpr std::array<int, 8> usualWidths{80, 0, 110, 100, 100, 110, 90, 0};

} // namespace

CertLevelSummary::CertLevelSummary(Store& store, QWidget* parent) : QWidget(parent), store_(store) {
    setObjectName(QStringLiteral("cert.summary"));
    // Without this attribute a QWidget subclass does not paint the background its style sheet
    // sets.
    setAttribute(Qt::WA_StyledBackground);
    // The dot in the object name is escaped, since a bare one would begin a class selector in the
    // style sheet.
    setStyleSheet(QStringLiteral("#cert\\.summary { background: rgba(128,128,128,20);"
                                 " border-radius: 8px; }"));
    lines_ = new QVBoxLayout(this);
    lines_->setContentsMargins(10, 10, 10, 10);
    lines_->setSpacing(3);
    refresh();
}

// Deletes every label and builds them again from the store's caps, so nothing carries over from
// one call to the next. The constructor calls it for the first contents, and the view at the start
// of each rebuild.
void CertLevelSummary::refresh() {
    clearLayout(lines_);
    auto* heading = plainLabel(text(1499), this);
    TextStyles::headline(heading);
    lines_->addWidget(heading);
    // Every line is at least a line of body text high, in whatever style: a note giving way to
    // a line (an expired card accepted) leaves the table below where it was.
    const int lineHeight = QFontMetrics(font()).height();
    const auto add = [this, lineHeight](QLabel* label) {
        label->setMinimumHeight(lineHeight);
        lines_->addWidget(label);
    };
    const auto& caps = store_.cert().caps();
    const auto lines = ostrakel::CertificationRules::summary(caps);
    for (const auto& line : lines) {
        auto* label = plainLabel(q(line), this);
        label->setObjectName(QStringLiteral("cert.summary.line"));
        add(label);
    }
    // This note stands in for the lines and is asked for only when there are none. The expired
    // note and the hint about checks being off do not depend on that and can follow either.
    if (lines.empty()) {
        if (const auto note = ostrakel::CertCheck::note(caps)) {
            auto* label = plainLabel(q(*note), this);
            label->setObjectName(QStringLiteral("cert.summary.note"));
            TextStyles::note(label);
            add(label);
        }
    }
    if (ostrakel::Fix181Gate::certOn(store_.defaults())) {
        if (const auto expired = ostrakel::CertCheck::expiredNote(caps)) {
            auto* label = plainLabel(QStringLiteral("\u26a0 ") + q(*expired), this);
            label->setObjectName(QStringLiteral("cert.summary.expired"));
            label->setStyleSheet(QString::fromLatin1(infoColour));
            add(label);
        }
    }
    if (!store_.cert().checkOn()) {
        auto* off = plainLabel(text(1497), this);
        off->setObjectName(QStringLiteral("cert.summary.off"));
        TextStyles::note(off);
        add(off);
    }
}

// summary_, body_ and table_ must exist before the closing rebuild, which uses all three. The
// factory passes through orEngine, which replaces an empty one, so edit can call it without a
// check.
CertificationsView::CertificationsView(Store& store, RecognizerFactory recognizers, QWidget* parent)
    : QWidget(parent), store_(store),
      recognizers_(RecordListParts::orEngine(std::move(recognizers))) {
    setObjectName(QStringLiteral("cert.screen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* add =
        RecordListParts::addBar(this, outer, QStringLiteral("cert.add"), text(594), text(613), {});
    // A default-built card starts an addition, which then takes the same road through edit as a
    // stored card.
    connect(add, &QPushButton::clicked, this, [this] { edit(ostrakel::DiverCertification{}); });

    // The summary stands under the list: a card that adds a line to it leaves the rows where
    // the pointer is. The window's notice bar lies below it, over a blank kept for it: a
    // summary grown by a line moves no notice, and a notice moves nothing of the page.
    auto* summaryFoot = new QWidget(this);
    summaryFoot->setObjectName(QStringLiteral("cert.summary.foot"));
    summary_ = new CertLevelSummary(store_, summaryFoot);
    auto* summaryBox = new QVBoxLayout(summaryFoot);
    summaryBox->setContentsMargins(10, 8, 10, 8);
    summaryBox->addWidget(summary_);
    summaryBox->addWidget(noticeRoomBlank(summaryFoot));

    // The eight headings match the eight entries of usualWidths, which fitLevels indexes by
    // column. The last heading is empty because its column holds just the row's buttons.
    const auto body = RecordListParts::body(
        this, {QStringLiteral("cert.empty"), text(592), text(593)}, QStringLiteral("cert.table"),
        {text(595), text(596), text(597), text(598), text(599), text(625), text(604), QString()},
        usualWidths, {});
    body_ = body.stack;
    table_ = body.table;
    // Sized by fitLevels: a stretched column shrinks below what its cells need.
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    // The viewport is watched rather than the table, because its width also changes when the
    // vertical scroll bar comes or goes.
    table_->viewport()->installEventFilter(this);
    outer->addWidget(body_, 1);
    outer->addWidget(summaryFoot);

    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        switch (field) {
        case Store::Field::certifications:
        case Store::Field::certCheckUser:
        case Store::Field::certCheckServer:
        case Store::Field::language:
        case Store::Field::profile:
        case Store::Field::syncConflicts:
            rebuild();
            break;
        case Store::Field::pendingLink:
            consumeLink();
            break;
        default:
            break;
        }
    });
    rebuild();
}

// Runs at construction, on the watched store changes, and when the page is shown again after being
// left. It replaces and sorts cards_, so a pointer from cardWithId or a row's handler must not be
// used after anything that can lead here.
void CertificationsView::rebuild() {
    summary_->refresh();
    cards_ = store_.certCards().certificationCards();
    // While the page is shown the rows keep their order and a new card comes in below them:
    // a card added on top would push the row under the pointer down.
    if (isVisible()) {
        // A card's place is its index in shownOrder_, and a card not found there gets the list's
        // size, which puts it last. With A, B shown and the store giving C, B, A, the places are
        // 2, 1, 0 and the result is A, B, C. Several new cards tie and keep the store's order, as
        // the sort is stable.
        const auto place = [this](const ostrakel::DiverCertification& card) {
            const auto found = std::find(shownOrder_.begin(), shownOrder_.end(), card.id);
            return found - shownOrder_.begin();
        };
        std::stable_sort(cards_.begin(), cards_.end(),
                         [&place](const auto& a, const auto& b) { return place(a) < place(b); });
    }
    // The order is recorded while the page is hidden too, so the first rebuild after it is shown
    // has an order to keep.
    shownOrder_.clear();
    for (const auto& card : cards_) {
        shownOrder_.push_back(card.id);
    }
    body_->setCurrentIndex(cards_.empty() ? 0 : 1);
    const bool switchOn = ostrakel::Fix181Gate::certOn(store_.defaults());
    const auto now = ostrakel::Date::now();
    const int count = static_cast<int>(cards_.size());
    // Rows keep their widgets and change their texts: a sync or a switch that touches every
    // card would otherwise build, polish and lay out a dozen widgets per card again.
    rows_.resize(static_cast<std::size_t>(std::min<int>(count, static_cast<int>(rows_.size()))));
    // Dropped rows take their cell widgets with them, and rows_ holds bare pointers to those, so
    // both shrink together. Going from 5 cards to 3 keeps three entries; going from 3 to 5 keeps
    // three, and the loop makes rows 3 and 4.
    table_->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        const auto& card = cards_[static_cast<std::size_t>(row)];
        // Rows are visited in ascending order, so a missing entry is always the next index and
        // push_back puts it in its place.
        if (static_cast<std::size_t>(row) == rows_.size()) {
            rows_.push_back(makeRow(row));
        }
        Row& cells = rows_[static_cast<std::size_t>(row)];
        cells.cardId = card.id;
        // Changes the cell's item if there is one and otherwise makes one, which the table then
        // owns. With just the enabled flag the item can be neither selected nor edited. The item
        // is returned so that a caller can style it further.
        const auto textCell = [&](int column, const QString& value) {
            if (auto* item = table_->item(row, column)) {
                item->setText(value);
                return item;
            }
            auto* item = new QTableWidgetItem(value);
            item->setFlags(Qt::ItemIsEnabled);
            table_->setItem(row, column, item);
            return item;
        };
        textCell(0, q(switchOn ? ostrakel::CertForm::agencyLabel(card) : card.agencyLabel()));
        cells.level->setText(q(card.level));
        cells.line->setText(q(ostrakel::CertificationRules::cardLine(card, now, switchOn)));
        const bool expiredNow = switchOn && card.isExpired(now);
        // The hidden line previews the opposite answer. An acceptance that is unset or false
        // previews the accepted reading, and true previews the withdrawn one. A card that needs no
        // such answer leaves it empty.
        cells.lineOther->setText(
            expiredNow ? q(ostrakel::CertificationRules::cardLine(
                             ostrakel::CertForm::setAccepted(card, card.expiredAccepted != true),
                             now, switchOn))
                       : QString());
        // A card whose override is set to ignore is not marked, even if its level cannot be read.
        // The same flag picks the line's colour and is kept as a property on the label.
        const bool unread = card.levelOverride != ostrakel::CertificationRules::ignore &&
                            !ostrakel::CertificationRules::read(card).recognized();
        QPalette lineColours = cells.line->palette();
        lineColours.setColor(QPalette::WindowText,
                             unread ? QColor(infoBlue)
                                    : palette().color(QPalette::PlaceholderText));
        cells.line->setPalette(lineColours);
        cells.line->setProperty("unrecognised", unread);
        // 0 is a card not expired or the switch being off, 1 an expired card not accepted, 2 an
        // expired card accepted. An unset acceptance does not equal true and counts as 1. A new
        // Row starts at -1, which matches none of these.
        const int expiredState = !expiredNow ? 0 : card.expiredAccepted == true ? 2 : 1;
        if (!cells.expired || cells.expiredState != expiredState) {
            delete cells.expired;
            const ostrakel::Uuid id = cells.cardId;
            // Storing the answer can signal a rebuild, and that rebuild deletes this control when
            // its state moves between 1 and 2. Queuing the call keeps the control from being
            // deleted inside its own callback.
            cells.expired = new CertExpiredControl(
                card, switchOn,
                [this, id](bool accepted) {
                    // Stored after the dialog's call returns, from the card as stored then.
                    QMetaObject::invokeMethod(
                        this,
                        [this, id, accepted] {
                            if (const auto* stored = cardWithId(id)) {
                                store_.certCards().upsertCertification(
                                    ostrakel::CertForm::setAccepted(*stored, accepted));
                            }
                        },
                        Qt::QueuedConnection);
                },
                cells.levelBox);
            auto* levelRows = static_cast<QBoxLayout*>(cells.levelBox->layout());
            // With the level, the line box and the stretch the count is 3, so the control goes in
            // at index 2 and the stretch stays last. A deleted widget leaves its layout by itself,
            // so the count is 3 again at the next exchange.
            levelRows->insertWidget(levelRows->count() - 1, cells.expired);
            // Shown now rather than by the layout's later call: the row is sized below.
            cells.expired->setVisible(cells.expired->shown());
            cells.expiredState = expiredState;
        }
        cells.badge->setStatus(card.status(now), card.expiredAccepted == true);
        cells.held->setVisible(store_.sync().heldInConflict(certCollection, card.id.text()));
        textCell(2, q(card.number));
        textCell(3,
                 card.issueDate ? CertDates::shortText(*card.issueDate) : QStringLiteral("\u2014"));
        textCell(4, card.expirationDate ? CertDates::shortText(*card.expirationDate)
                    : switchOn          ? q(ostrakel::CertForm::noExpiry())
                                        : text(600));
        const bool hasFile = card.fileName.has_value();
        if (cells.hasFile != hasFile || !cells.fileShown) {
            if (hasFile) {
                // takeItem hands the item over to the caller, so it is deleted here; otherwise its
                // text would remain in the cell under the button. A row that has no item yet gives
                // null, which delete accepts.
                delete table_->takeItem(row, 6);
                auto* open = new QPushButton(text(608), table_);
                open->setObjectName(QStringLiteral("cert.row.open"));
                const ostrakel::Uuid id = cells.cardId;
                connect(open, &QPushButton::clicked, this, [this, id] {
                    if (const auto* stored = cardWithId(id)) {
                        store_.certCards().openCertificationFile(*stored);
                    }
                });
                table_->setCellWidget(row, 6, open);
            } else {
                table_->removeCellWidget(row, 6);
                auto* none = textCell(6, text(609));
                QFont small = table_->font();
                small.setPointSizeF(small.pointSizeF() * 0.85);
                none->setFont(small);
                none->setForeground(table_->palette().brush(QPalette::PlaceholderText));
            }
            cells.hasFile = hasFile;
            cells.fileShown = true;
        }
    }
    fitLevels();
}

// A spontaneous hide comes from the window system, as when the window is minimised. The page was
// not left then, so the order of the rows is kept.
void CertificationsView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The page left: the list takes the store's order the next time it is seen.
    if (!event->spontaneous()) {
        orderDropped_ = true;
    }
}

void CertificationsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (orderDropped_) {
        orderDropped_ = false;
        // With an empty list every card gets place 0, and the stable sort in rebuild leaves the
        // store's order untouched.
        shownOrder_.clear();
        rebuild();
    }
}

// Only observes: the result of the base class is returned, so the viewport still handles its own
// resize.
bool CertificationsView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_->viewport() && event->type() == QEvent::Resize) {
        fitLevels();
    }
    return QWidget::eventFilter(watched, event);
}

// Measures the contents of the cells, so rebuild calls it after all rows are filled. The column
// widths come first, because the height of a wrapped Level cell depends on them.
void CertificationsView::fitLevels() {
    // Every other column as wide as its header and cells need, up to its usual width, where
    // its texts wrap; the row's buttons always whole. Level takes the rest and wraps, so the
    // buttons stay inside the list in every language.
    int others = 0;
    for (int column = 0; column < table_->columnCount(); ++column) {
        if (column == 1) {
            continue;
        }
        // The table's own hint is protected; the view's is public and the same call.
        const auto* view = static_cast<const QAbstractItemView*>(table_);
        const int content = std::max(view->sizeHintForColumn(column),
                                     table_->horizontalHeader()->sectionSizeHint(column));
        const int usual = usualWidths[static_cast<std::size_t>(column)];
        // For a usual width of 110, content of 95 gives 95 and content of 140 gives 110, where the
        // text wraps. A usual width of 0 sets no upper limit. The header's minimum section size is
        // the floor in both cases.
        const int width = std::max(table_->horizontalHeader()->minimumSectionSize(),
                                   usual > 0 ? std::min(content, usual) : content);
        // Set only on a difference, so a pass that finds the widths already right starts no new
        // layout of the columns.
        if (table_->columnWidth(column) != width) {
            table_->setColumnWidth(column, width);
        }
        others += width;
    }
    // A cell's widget leaves the grid line free.
    const int line = table_->showGrid() ? 1 : 0;
    // The least Level may take: the widest minimum among the rows' cells plus the grid line, and
    // no less than the header's minimum, which also serves an empty table.
    int needed = table_->horizontalHeader()->minimumSectionSize();
    for (const Row& cells : rows_) {
        needed = std::max(needed, cells.levelBox->minimumSizeHint().width() + line);
    }
    // With a viewport of 900 and 620 taken by the other columns, Level gets 280. If a cell needs
    // 320 it gets 320, and the columns together are then wider than the viewport.
    const int width = std::max(needed, table_->viewport()->width() - others);
    if (table_->columnWidth(1) != width) {
        table_->setColumnWidth(1, width);
    }
    // rebuild sets the table's row count before rows_ is filled, so a resize arriving in between
    // can find more table rows than entries. The second bound stops the loop there.
    for (int row = 0; row < table_->rowCount() && static_cast<std::size_t>(row) < rows_.size();
         ++row) {
        const int wrapped =
            rows_[static_cast<std::size_t>(row)].levelBox->heightForWidth(width - line) + line;
        // The row is first fitted to its contents and then only ever raised, so a tall cell in
        // another column is not cut by a short Level cell.
        table_->resizeRowToContents(row);
        if (table_->rowHeight(row) < wrapped) {
            table_->setRowHeight(row, wrapped);
        }
    }
}

// Makes the widgets a row keeps for its lifetime, with their texts empty; rebuild fills them, and
// adds the expired control and the file cell itself. The handlers capture the row number, not a
// card, because the same row can show another card after a rebuild.
CertificationsView::Row CertificationsView::makeRow(int row) {
    Row cells;
    cells.levelBox = new QWidget(table_);
    auto* levelRows = new QVBoxLayout(cells.levelBox);
    levelRows->setContentsMargins(4, 2, 4, 2);
    levelRows->setSpacing(2);
    cells.level = plainLabel(QString(), cells.levelBox);
    levelRows->addWidget(cells.level);
    // The card's reading over the reading it would have once accepted or withdrawn, the latter
    // hidden: the line keeps the room of the longer, so the control under it stays put.
    auto* lineBox = new QWidget(cells.levelBox);
    auto* lineStates = new QStackedLayout(lineBox);
    cells.line = plainLabel(QString(), lineBox);
    cells.line->setObjectName(QStringLiteral("cert.row.cardLine"));
    TextStyles::caption(cells.line);
    cells.lineOther = plainLabel(QString(), lineBox);
    TextStyles::caption(cells.lineOther);
    QSizePolicy kept = cells.lineOther->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    cells.lineOther->setSizePolicy(kept);
    // A stacked layout shows the first widget added to it, so line is visible and lineOther stays
    // hidden behind it.
    lineStates->addWidget(cells.line);
    lineStates->addWidget(cells.lineOther);
    levelRows->addWidget(lineBox);
    // A row taller than its level cell keeps the cell's lines at the top.
    levelRows->addStretch(1);
    table_->setCellWidget(row, 1, cells.levelBox);

    auto* badgeBox = new QWidget(table_);
    auto* badgeRow = new QHBoxLayout(badgeBox);
    badgeRow->setContentsMargins(4, 2, 4, 2);
    cells.badge = new StatusBadge(ostrakel::CertificationStatus::selfUploaded, false, badgeBox);
    badgeRow->addWidget(cells.badge);
    cells.held = new HeldBadge(badgeBox);
    cells.held->setObjectName(QStringLiteral("cert.row.held"));
    cells.held->hide();
    // The card is looked up by row at the press, and the bound check makes a press on a row
    // without a card do nothing.
    connect(cells.held, &QToolButton::clicked, this, [this, row] {
        if (static_cast<std::size_t>(row) < cards_.size()) {
            store_.sync().reviewConflict(certCollection,
                                         cards_[static_cast<std::size_t>(row)].id.text());
        }
    });
    badgeRow->addWidget(cells.held);
    badgeRow->addStretch(1);
    table_->setCellWidget(row, 5, badgeBox);

    // The row's buttons act on the card shown in the row when they are pressed.
    auto* actions = new QWidget(table_);
    auto* buttons = new QHBoxLayout(actions);
    buttons->setContentsMargins(2, 2, 2, 2);
    auto* show = new QToolButton(actions);
    show->setObjectName(QStringLiteral("cert.row.present"));
    show->setText(QStringLiteral("\U0001F4B3"));
    show->setToolTip(text(764));
    auto* editButton = new QPushButton(text(619), actions);
    editButton->setObjectName(QStringLiteral("cert.row.edit"));
    auto* remove = new QToolButton(actions);
    remove->setObjectName(QStringLiteral("cert.row.delete"));
    remove->setText(QStringLiteral("\u2715"));
    remove->setToolTip(text(556));
    buttons->addWidget(show);
    buttons->addWidget(editButton);
    buttons->addWidget(remove);
    const auto rowCard = [this, row]() -> const ostrakel::DiverCertification* {
        return static_cast<std::size_t>(row) < cards_.size()
                   ? &cards_[static_cast<std::size_t>(row)]
                   : nullptr;
    };
    connect(show, &QToolButton::clicked, this, [this, rowCard] {
        if (const auto* card = rowCard()) {
            present(*card);
        }
    });
    connect(editButton, &QPushButton::clicked, this, [this, rowCard] {
        if (const auto* card = rowCard()) {
            edit(*card);
        }
    });
    connect(remove, &QToolButton::clicked, this, [this, rowCard] {
        if (const auto* card = rowCard()) {
            askDelete(*card);
        }
    });
    table_->setCellWidget(row, 7, actions);
    return cells;
}

// Returns null when the card is no longer listed, which callers have to test. The pointer leads
// into cards_ and holds only until the next rebuild.
const ostrakel::DiverCertification* CertificationsView::cardWithId(const ostrakel::Uuid& id) const {
    const auto found =
        std::find_if(cards_.begin(), cards_.end(), [&](const auto& card) { return card.id == id; });
    return found != cards_.end() ? &*found : nullptr;
}

// Null when no sheet has been opened or the last one has been deleted: editor_ is a QPointer,
// which clears itself when its widget goes.
CertificationEditor* CertificationsView::editor() const {
    return qobject_cast<CertificationEditor*>(editor_.data());
}

void CertificationsView::edit(const ostrakel::DiverCertification& card) {
    // A card in a sync conflict is settled before it is edited.
    if (store_.sync().reviewConflict(certCollection, card.id.text())) {
        return;
    }
    if (auto* open = editor()) {
        open->reject();
    }
    // The factory is called once for each sheet. open returns at once and the sheet outlives this
    // method, so it is set to delete itself on closing.
    auto* sheet = new CertificationEditor(store_, card, recognizers_(), this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    editor_ = sheet;
    sheet->open();
}

void CertificationsView::present(const ostrakel::DiverCertification& card) {
    auto* sheet = new CertificatePresentation(store_, card, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

void CertificationsView::askDelete(const ostrakel::DiverCertification& card) {
    auto* box =
        new QMessageBox(QMessageBox::Warning, text(620), text(620), QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("cert.deleteConfirm"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    auto* yes = box->addButton(text(556), QMessageBox::DestructiveRole);
    yes->setObjectName(QStringLiteral("cert.deleteConfirm.delete"));
    box->addButton(text(801), QMessageBox::RejectRole);
    defaultToSafeAnswer(*box);
    // The box is answered after this method has returned. The handler therefore holds its own copy
    // of the card, since the reference may lead into cards_, which a rebuild replaces in the
    // meantime.
    connect(box, &QMessageBox::buttonClicked, this, [this, yes, card](QAbstractButton* button) {
        if (button == yes) {
            store_.certCards().deleteCertification(card);
        }
    });
    box->open();
}

// Leaves links of other kinds pending. A cert link is cleared whether or not its card is found, so
// one that names an unknown card is not tried again at the next signal.
void CertificationsView::consumeLink() {
    const auto& link = store_.links().pendingLink();
    if (!link || link->kind != ostrakel::DeepLink::Kind::cert) {
        return;
    }
    // The id is copied because the link is cleared before the search result is used. Only A to Z
    // are lowered, whatever the locale, to match lowercaseText: \"3F2A\" becomes \"3f2a\".
    std::string wanted = link->id;
    std::transform(wanted.begin(), wanted.end(), wanted.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    // A local list, so the card handed to edit stays valid even if clearing the link or closing a
    // sheet leads to a rebuild of cards_.
    const auto cards = store_.certCards().certificationCards();
    const auto found = std::find_if(cards.begin(), cards.end(), [&](const auto& card) {
        return card.id.lowercaseText() == wanted;
    });
    // Cleared before the editor opens. If this signals pendingLink again, the nested call finds no
    // link and returns at once.
    store_.links().setPendingLink(std::nullopt);
    if (found != cards.end()) {
        edit(*found);
    }
}

} // namespace trevanor
