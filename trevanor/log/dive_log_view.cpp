// The page of the dive log: the table of logged dives, the search and the total dive hours.
#include "trevanor/log/dive_log_view.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/safe_question.hpp"
#include "trevanor/controls/sheet_below.hpp"
#include "trevanor/controls/sheet_veil.hpp"
#include "trevanor/controls/symbol_icon.hpp"
#include "trevanor/log/dive_log_editor.hpp"
#include "trevanor/log/dive_profile_sheet.hpp"
#include "trevanor/log/source_badge.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_garmin.hpp"
#include "trevanor/state/store_links.hpp"
#include "trevanor/state/store_log_draft.hpp"
#include "trevanor/state/store_sync.hpp"

#include "ostrakel/divelog/dive_log_hours.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace trevanor {

namespace {

// Shows the log as a table with search, totals and row actions, and keeps it in step with the
// store. reload() turns the store's entries into rows, the model filters them by the current
// query, and the delegate paints the badges and three action buttons, which are rectangles and not
// widgets. Clicks and keys end in act() or edit(), which open a sheet or a question and return at
// once. Changes go to the store, whose changed signal for the log brings back reload(). Row
// numbers passed between these parts are positions among the filtered rows, good only until the
// next model reset.
constexpr int importText = 563;
constexpr int importHelpText = 936;
constexpr int newEntryText = 586;
constexpr int fromPlanText = 546;
constexpr int searchText = 1017;
constexpr int summaryText = 994;
constexpr int emptyTitleText = 544;
constexpr int emptyNoteText = 545;
constexpr int profileHelpText = 898;
constexpr int editHelpText = 574;
constexpr int profileBadgeText = 1016;
constexpr int deleteAskText = ostrakel::TextId{19850};
constexpr int deleteAskNoProfileText = ostrakel::TextId{25451};
constexpr int deleteText = ostrakel::TextId{556};
constexpr int cancelText = ostrakel::TextId{579};
constexpr int heldBadgeText = 19425;
constexpr int searchMaxWidth = 260;
// Narrow enough that the header's buttons keep their whole words in every language at the
// window's smallest size; the field grows into any room left.
constexpr int searchMinWidth = 96;
// Side in pixels of one square action button. Painting, click tests, tooltips and the width of the
// action column all derive from it, so they move together.
constexpr int actionSide = 28;
/// The source column when no row needs more.
constexpr int sourceColumnWidth = 150;
/// The gases column grows to its widest row up to this; a longer list reads in its tooltip.
constexpr int gasesColumnMost = 360;
/// Room the cell's frame and margins take around its text.
constexpr int cellPadding = 16;

// Text ids looked up by column number, so the order must follow the model's Column values. A 0
// marks a column whose header stays blank.
constexpr std::array columnTitles{548, 549, 550, 551, 552, 553, 1005, 0};

QPushButton* logButton(const QString& title, const char* icon, const char* name, QWidget* parent) {
    auto* b = new QPushButton(symbolIcon(icon), title, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Makes the button stand out by bold type alone. Default and auto-default are turned off so that
// Return does not press it from elsewhere in a dialog.
void prominent(QPushButton* b) {
    b->setDefault(false);
    b->setAutoDefault(false);
    QFont font = b->font();
    font.setBold(true);
    b->setFont(font);
}

// Draws a depth curve: down, along the bottom, up again. Y grows downwards, so in an 18 by 18 box
// at the origin the points are (2, 4), (5.4, 14), (11.7, 13) and (16, 4).
void drawProfileIcon(QPainter& p, const QRectF& r, const QColor& colour) {
    QPainterPath path;
    path.moveTo(r.left() + 2, r.top() + 4);
    path.lineTo(r.left() + r.width() * 0.3, r.bottom() - 4);
    path.lineTo(r.left() + r.width() * 0.65, r.bottom() - 5);
    path.lineTo(r.right() - 2, r.top() + 4);
    p.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

void drawPencilIcon(QPainter& p, const QRectF& r, const QColor& colour) {
    p.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF tip(r.left() + 3, r.bottom() - 3);
    const QPointF end(r.right() - 3, r.top() + 3);
    p.drawLine(tip, end);
    p.drawLine(QPointF(end.x() - 3, end.y() - 1), QPointF(end.x() + 1, end.y() + 3));
    p.drawLine(tip, QPointF(tip.x() + 4, tip.y() - 1));
}

// Draws a lid line, a short handle two pixels above it, and a bin open at the top whose sides lean
// in by one pixel towards the bottom.
void drawTrashIcon(QPainter& p, const QRectF& r, const QColor& colour) {
    p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double left = r.left() + 4;
    const double right = r.right() - 4;
    const double top = r.top() + 5;
    p.drawLine(QPointF(left - 1, top), QPointF(right + 1, top));
    p.drawLine(QPointF(r.center().x() - 2, top - 2), QPointF(r.center().x() + 2, top - 2));
    QPainterPath bin;
    bin.moveTo(left, top);
    bin.lineTo(left + 1, r.bottom() - 3);
    bin.lineTo(right - 1, r.bottom() - 3);
    bin.lineTo(right, top);
    p.drawPath(bin);
}

} // namespace

// --- Model -------------------------------------------------------------------------------------

DiveLogModel::DiveLogModel(QObject* parent) : QAbstractTableModel(parent) {}

// shown_ holds positions in rows_, so both must change inside one reset; old positions against new
// rows could point past the end. The query is kept, so a reload does not undo a search.
void DiveLogModel::setRows(std::vector<DiveLogRows::Row> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    shown_ = DiveLogRows::filter(rows_, query_);
    endResetModel();
}

// Filters the full rows again, not the previous result, so that deleting a letter brings rows
// back. The reset also clears the table's current row.
void DiveLogModel::setQuery(const QString& query) {
    beginResetModel();
    query_ = query;
    shown_ = DiveLogRows::filter(rows_, query_);
    endResetModel();
}

// Counts the filtered rows. A valid parent gets 0 because a table's cells have no children.
int DiveLogModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownCount();
}

int DiveLogModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Column::columns;
}

// Answers for the filtered row at the index. The cell texts are formatted on each call, so they
// follow the units and language in force when the view asks.
QVariant DiveLogModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shownCount()) {
        return {};
    }
    const auto& r = shownRow(index.row());
    // Answered in whatever column it is asked, since the delegate reads it from the actions cell.
    if (role == profileRole) {
        return r.hasProfile;
    }
    // Badges come in a fixed order: source, profile, conflict. The list may lack the first, as a
    // dive with a profile may have no named source, and it goes to both the painting and the
    // column fitting.
    if (role == badgesRole && index.column() == Column::source) {
        QStringList badges;
        if (const auto badge = DiveLogRows::sourceBadge(r.entry, r.hasProfile)) {
            badges.append(*badge);
        }
        if (r.hasProfile) {
            badges.append(Catalog::text(profileBadgeText));
        }
        if (r.held) {
            badges.append(Catalog::text(heldBadgeText));
        }
        return badges;
    }
    if (role == Qt::TextAlignmentRole &&
        (index.column() == Column::depth || index.column() == Column::time ||
         index.column() == Column::temperature)) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Tooltips share the display text below, which is how a gas list cut short in its cell can
    // still be read in full.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) {
        return {};
    }
    switch (index.column()) {
    case Column::date:
        return DiveLogRows::dateText(r.entry.date);
    case Column::site:
        return r.site;
    case Column::depth:
        return DiveLogRows::depthCell(r.entry);
    case Column::time:
        return DiveLogRows::timeCell(r.entry);
    case Column::temperature:
        return DiveLogRows::temperatureCell(r.entry);
    case Column::gases:
        return DiveLogRows::gasesCell(r.entry);
    default:
        return {};
    }
}

QVariant DiveLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= Column::columns) {
        return {};
    }
    const int id = columnTitles[static_cast<std::size_t>(section)];
    return id == 0 ? QString() : Catalog::text(id);
}

// --- Delegate ----------------------------------------------------------------------------------

QRect DiveLogDelegate::buttonRect(const QRect& cell, Action action) {
    const int slot = static_cast<int>(action);
    return {cell.left() + 2 + slot * (actionSide + 2), cell.center().y() - actionSide / 2 + 1,
            actionSide, actionSide};
}

void DiveLogDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    if (index.column() == DiveLogModel::source) {
        // The cell's background only: its badges stand in for a text.
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text.clear();
        const QWidget* widget = option.widget;
        (widget ? widget->style() : QApplication::style())
            ->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
        // Badges run from left to right with 4 pixels before each. If the first takes 50, the
        // second starts at 4 + 50 + 4 = 58 from the cell's edge. fitSourceColumn() adds up the
        // same gaps, so a change here needs one there.
        int left = option.rect.left() + 4;
        for (const auto& badge : index.data(DiveLogModel::badgesRole).toStringList()) {
            left += SourceBadge::paint(*painter, option.palette, option.font, left,
                                       option.rect.center().y(), badge,
                                       option.state.testFlag(QStyle::State_Selected)) +
                    4;
        }
        return;
    }
    if (index.column() == DiveLogModel::actions) {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text.clear();
        const QWidget* widget = option.widget;
        (widget ? widget->style() : QApplication::style())
            ->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
        const bool hasProfile = index.data(DiveLogModel::profileRole).toBool();
        // On the selection the accent is the ground itself: the icons take the selection's
        // own text colour there, or the profile icon vanishes into it.
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QColor text =
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        const QColor accent = selected ? text : option.palette.color(QPalette::Highlight);
        // Half-transparent text colour marks a dive without a profile. It is a look only:
        // editorEvent() still reports a click on that icon.
        QColor muted = text;
        muted.setAlphaF(0.5f);
        // The icon functions set their own pens and the hint below changes rendering, so the
        // painter's state is put back before the next cell is drawn.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const auto box = [&](Action a) {
            // Trims five pixels from each side, leaving an 18 by 18 icon in the 28-pixel button,
            // while the whole button stays clickable.
            return QRectF(buttonRect(option.rect, a)).adjusted(5, 5, -5, -5);
        };
        drawProfileIcon(*painter, box(Action::profile), hasProfile ? accent : muted);
        drawPencilIcon(*painter, box(Action::edit), text);
        drawTrashIcon(*painter, box(Action::remove), QColor(0xc0, 0x39, 0x2b));
        painter->restore();
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}

// Acts on the release of the left button inside one of the three rectangles. Anything else,
// including a click in the gaps between them, goes on to the base class.
bool DiveLogDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (index.column() == DiveLogModel::actions && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            for (const auto action : {Action::profile, Action::edit, Action::remove}) {
                if (buttonRect(option.rect, action).contains(mouse->position().toPoint())) {
                    // Returning true marks the event as handled. The row is the filtered one,
                    // which act() turns back into an entry.
                    emit triggered(index.row(), action);
                    return true;
                }
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool DiveLogDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (index.column() == DiveLogModel::actions && event) {
        for (const auto& [action, id] :
             {std::pair{Action::profile, profileHelpText}, std::pair{Action::edit, editHelpText}}) {
            if (buttonRect(option.rect, action).contains(event->pos())) {
                QToolTip::showText(event->globalPos(), Catalog::text(id), view);
                return true;
            }
        }
        // The trash and the gaps have no tooltip. A text left from a neighbouring button is
        // hidden, and true keeps the base class from showing its own.
        QToolTip::hideText();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// --- Page --------------------------------------------------------------------------------------

DiveLogView::DiveLogView(Store& store, std::function<void()> openImport, QWidget* parent)
    : QWidget(parent), store_(store), openImport_(std::move(openImport)),
      model_(new DiveLogModel(this)), stack_(new QStackedWidget(this)),
      table_(new QTableView(stack_)), search_(new QLineEdit(this)), summary_(new QLabel(this)),
      busy_(new QProgressBar(this)) {
    setObjectName(QStringLiteral("page.log"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header_ = header;
    header->setObjectName(QStringLiteral("log.header"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(10, 10, 10, 10);
    newButton_ = addActions(row, header, QStringLiteral("log"));
    // Item 0 is the import button, because addActions() adds it first; a change of order there
    // would move this tooltip to another button.
    row->itemAt(0)->widget()->setToolTip(Catalog::text(importHelpText));
    busy_->setObjectName(QStringLiteral("log.busy"));
    // Equal bounds give a moving bar without a percentage. refreshHeader() decides when it is
    // visible.
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->setFixedSize(48, 12);
    row->addWidget(busy_);
    search_->setObjectName(QStringLiteral("log.search"));
    search_->setPlaceholderText(Catalog::text(searchText));
    search_->setClearButtonEnabled(true);
    search_->setMaximumWidth(searchMaxWidth);
    search_->setMinimumWidth(searchMinWidth);
    // Typing filters the model directly, without reload(), so the column widths hold still during
    // a search.
    connect(search_, &QLineEdit::textChanged, model_, &DiveLogModel::setQuery);
    row->addWidget(search_, 1);
    row->addStretch(1);
    summary_->setObjectName(QStringLiteral("log.summary"));
    summary_->setForegroundRole(QPalette::PlaceholderText);
    // At the smallest window the totals take two lines rather than the sidebar's width; in a
    // wider one their share of the free room keeps them on one line, at the right.
    summary_->setWordWrap(true);
    summary_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(summary_, 1);
    column->addWidget(header);

    table_->setObjectName(QStringLiteral("log.table"));
    table_->setModel(model_);
    auto* delegate = new DiveLogDelegate(table_);
    table_->setItemDelegate(delegate);
    connect(delegate, &DiveLogDelegate::triggered, this, &DiveLogView::act);
    // The badge of an entry held in a sync conflict opens the conflict, as the badges of the
    // other lists do.
    connect(table_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && index.column() == DiveLogModel::source &&
            index.row() < model_->shownCount() && model_->shownRow(index.row()).held) {
            store_.sync().reviewConflict("log",
                                         model_->shownRow(index.row()).entry.id.lowercaseText());
        }
    });
    // A row opens as its pencil opens it; the action buttons keep their own clicks.
    connect(table_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // The actions column is left out because its clicks already go through the delegate; a
        // quick second click on the trash must not open the editor too.
        if (index.isValid() && index.column() != DiveLogModel::actions &&
            index.row() < model_->shownCount()) {
            edit(model_->shownRow(index.row()).entry);
        }
    });
    // The table is one Tab stop: the arrows walk its rows, the row's pencil and trash answer
    // Return and Delete, and the selected row shows where the keys act.
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setTabKeyNavigation(false);
    table_->installEventFilter(this);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSortingEnabled(false);
    table_->setWordWrap(false);
    table_->setMouseTracking(true);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(34);
    table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    auto* columns = table_->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    // The site takes the room the other columns leave. Those can be dragged, apart from the
    // actions column, which is fixed further down.
    columns->setSectionResizeMode(DiveLogModel::site, QHeaderView::Stretch);
    columns->setMinimumSectionSize(60);
    table_->setColumnWidth(DiveLogModel::date, 205);
    table_->setColumnWidth(DiveLogModel::depth, 110);
    table_->setColumnWidth(DiveLogModel::time, 60);
    table_->setColumnWidth(DiveLogModel::temperature, 70);
    table_->setColumnWidth(DiveLogModel::source, sourceColumnWidth);
    // Three slots of 28 + 2 pixels and 6 spare make 96, enough for the last button, which ends 90
    // pixels from the cell's left edge.
    table_->setColumnWidth(DiveLogModel::actions, 3 * (actionSide + 2) + 6);
    columns->setSectionResizeMode(DiveLogModel::actions, QHeaderView::Fixed);
    // The table goes in first and the empty state second; reload() switches between them by these
    // positions, 0 and 1.
    stack_->addWidget(table_);
    stack_->addWidget(buildEmptyState());
    column->addWidget(stack_, 1);

    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        switch (field) {
        case Store::Field::log:
        case Store::Field::diveProfiles:
        case Store::Field::syncConflicts:
            reload();
            break;
        case Store::Field::garmin:
            refreshHeader();
            break;
        // A link that arrives while the page is hidden stays pending, and showEvent() picks it up.
        case Store::Field::pendingLink:
            if (isVisible()) {
                consumeLink();
            }
            break;
        default:
            break;
        }
    });
    // Runs last, as it needs the model, the columns, both stack pages and both sets of buttons to
    // exist.
    reload();
}

// Adds the import, new and from-plan buttons to a row, for the header and again for the empty
// state. The new-entry button is returned because it is the one refreshHeader() hides and shows.
QPushButton* DiveLogView::addActions(QBoxLayout* row, QWidget* parent, const QString& stem) {
    // Joins the stem and tail, so "log" and "new" give "log.new" and the two sets have distinct
    // names. The bytes are temporary: logButton() must copy them before its call ends, and it does
    // so through fromLatin1().
    const auto name = [&](const char* tail) { return (stem + QLatin1Char('.') + tail).toLatin1(); };
    auto* importButton =
        logButton(Catalog::text(importText), "document-import", name("import").constData(), parent);
    prominent(importButton);
    connect(importButton, &QPushButton::clicked, this, [this] {
        if (openImport_) {
            openImport_();
        }
    });
    row->addWidget(importButton);
    auto* newButton =
        logButton(Catalog::text(newEntryText), "list-add", name("new").constData(), parent);
    connect(newButton, &QPushButton::clicked, this, &DiveLogView::newEntry);
    row->addWidget(newButton);
    auto* fromPlan =
        logButton(Catalog::text(fromPlanText), "list-add", name("fromPlan").constData(), parent);
    connect(fromPlan, &QPushButton::clicked, this, [this] { store_.diveLog().logDiversPlan(); });
    row->addWidget(fromPlan);
    return newButton;
}

QWidget* DiveLogView::buildEmptyState() {
    auto* empty = new QWidget(stack_);
    empty->setObjectName(QStringLiteral("log.empty"));
    auto* column = new QVBoxLayout(empty);
    column->addStretch(1);
    auto* icon = new QLabel(empty);
    icon->setPixmap(symbolIcon("accessories-dictionary").pixmap(48, 48));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* title = new QLabel(Catalog::text(emptyTitleText), empty);
    title->setObjectName(QStringLiteral("log.empty.title"));
    title->setAlignment(Qt::AlignCenter);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    title->setFont(big);
    column->addWidget(title);
    auto* note = new QLabel(Catalog::text(emptyNoteText), empty);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(note);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    emptyNewButton_ = addActions(buttons, empty, QStringLiteral("log.empty"));
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(2);
    return empty;
}

// Rebuilds the page from the store. The rows must be in the model before the columns are fitted,
// because the fitting reads its cells back from the model.
void DiveLogView::reload() {
    const auto entries = store_.diveLog().logEntries();
    // One pass over the profiles rather than one per row: a long log has many of both.
    std::set<ostrakel::Uuid> withProfile;
    for (const auto& record : store_.diveProfiles()) {
        // A record whose id does not parse as a Uuid cannot match an entry and is passed over.
        if (const auto id = ostrakel::Uuid::parse(record.id())) {
            withProfile.insert(*id);
        }
    }
    std::vector<DiveLogRows::Row> rows;
    rows.reserve(entries.size());
    for (const auto& entry : entries) {
        rows.push_back(DiveLogRows::row(entry, withProfile.contains(entry.id)));
        // row() leaves held unset, so it is filled in here. The key is "log" with the lowercase
        // id, the same pair that is given to reviewConflict().
        rows.back().held = store_.sync().heldInConflict("log", entry.id.lowercaseText());
    }
    model_->setRows(std::move(rows));
    fitSourceColumn();
    fitGasesColumn();
    // The choice rests on the whole log, not on the filter: a search without matches shows an
    // empty table, not the page for an empty log.
    stack_->setCurrentIndex(entries.empty() ? 1 : 0);
    // The count and the hours cover the whole log too, whatever the search shows.
    summary_->setText(q(ostrakel::I18n::text(summaryText, static_cast<int>(entries.size()),
                                             ostrakel::DiveLog::hoursText(entries))));
    refreshHeader();
}

void DiveLogView::fitSourceColumn() {
    // The badges are drawn, not laid out: the column grows to the widest row's, so none runs
    // under the action buttons beside it.
    int widest = 0;
    for (int row = 0; row < model_->rowCount(); ++row) {
        int width = 4;
        for (const auto& badge : model_->index(row, DiveLogModel::source)
                                     .data(DiveLogModel::badgesRole)
                                     .toStringList()) {
            width += SourceBadge::size(table_->font(), badge).width() + 4;
        }
        widest = std::max(widest, width);
    }
    // Adds 4 pixels after the last gap and does not go below the usual width. Badges of 80 and 70
    // need 4 + 84 + 74 + 4 = 166, so the column grows past 150; with 50 and 60 the sum is 126 and
    // it stays at 150.
    table_->setColumnWidth(DiveLogModel::source, std::max(sourceColumnWidth, widest + 4));
}

void DiveLogView::fitGasesColumn() {
    // The site column alone takes what a narrow window leaves: shared stretching cut the gas
    // names to an ellipsis long before the site needed the room.
    const QFontMetrics metrics(table_->font());
    // Starts from the title, measured in the header's own font, so that short gas names do not
    // leave the heading cut off.
    int widest = QFontMetrics(table_->horizontalHeader()->font())
                     .horizontalAdvance(
                         model_->headerData(DiveLogModel::gases, Qt::Horizontal, Qt::DisplayRole)
                             .toString());
    for (int row = 0; row < model_->rowCount(); ++row) {
        widest = std::max(widest, metrics.horizontalAdvance(
                                      model_->index(row, DiveLogModel::gases).data().toString()));
    }
    // A widest text of 200 gives 216, while 400 would give 416 and is held at 360. This replaces a
    // width the diver dragged, at the next reload.
    table_->setColumnWidth(DiveLogModel::gases, std::min(widest + cellPadding, gasesColumnMost));
}

// The log switch governs only the two new-entry buttons; import and from-plan stay. The switch is
// read afresh on each call, and the page calls this when shown, so a change made elsewhere appears
// on return.
void DiveLogView::refreshHeader() {
    const bool logOn = ostrakel::Fix181Gate::logOn(store_.defaults());
    newButton_->setVisible(logOn);
    if (emptyNewButton_) {
        emptyNewButton_->setVisible(logOn);
    }
    busy_->setVisible(store_.garmin().busy());
}

DiveLogEditor* DiveLogView::editor() const {
    return editor_;
}

DiveProfileSheet* DiveLogView::profileSheet() const {
    return profileSheet_;
}

void DiveLogView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refreshHeader();
    consumeLink();
}

// Opens the entry named by a pending log link. Links of another kind are left in place, and a log
// link is used up even when no entry matches it.
void DiveLogView::consumeLink() {
    const auto& link = store_.links().pendingLink();
    if (!link || link->kind != ostrakel::DeepLink::Kind::log) {
        return;
    }
    const QString wanted = q(link->id).toLower();
    std::optional<ostrakel::DiveLogEntry> found;
    // Looks through all rows, not the filtered ones, so a search left in the field cannot hide the
    // entry. The match is copied, because the rows may be replaced before it is opened.
    for (const auto& r : model_->allRows()) {
        if (q(r.entry.id.text()).toLower() == wanted) {
            found = r.entry;
            break;
        }
    }
    if (editor_) {
        editor_->close();
    }
    // Cleared before the editor opens, so that a repeated call finds nothing to do. The link is
    // not read after this point; its id was copied above.
    store_.links().setPendingLink(std::nullopt);
    if (found) {
        edit(*found);
    }
}

// Hands the store a blank draft and opens no sheet itself.
void DiveLogView::newEntry() {
    LogDraft draft;
    draft.entry = ostrakel::DiveLogEntry{};
    draft.fromPlan = false;
    store_.logDrafts().setLogDraft(std::move(draft));
}

bool DiveLogView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // With no current row this is -1, which act() ignores; the key is still consumed.
        const int row = table_->currentIndex().row();
        // Keys on the number pad carry a modifier of their own, so it is accepted beside none.
        // Shift, Ctrl and other combinations pass through to the table.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                act(row, DiveLogDelegate::Action::edit);
                return true;
            case Qt::Key_Delete:
                act(row, DiveLogDelegate::Action::remove);
                return true;
            default:
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DiveLogView::act(int row, DiveLogDelegate::Action action) {
    // The row may come from the keyboard or the delegate, so it is checked against the filtered
    // count before use.
    if (row < 0 || row >= model_->shownCount()) {
        return;
    }
    // A copy, not a reference: what follows can change the store and reload the model, which would
    // destroy the row behind it.
    const auto entry = model_->shownRow(row).entry;
    switch (action) {
    case DiveLogDelegate::Action::profile:
        showProfile(entry);
        break;
    case DiveLogDelegate::Action::edit:
        edit(entry);
        break;
    case DiveLogDelegate::Action::remove:
        askDelete(entry);
        break;
    }
}

void DiveLogView::askDelete(const ostrakel::DiveLogEntry& entry) {
    // A question still open from another dive is closed first, so one question stands at a time.
    if (deleteAsk_) {
        deleteAsk_->close();
    }
    // The question names only what the deletion takes away.
    const QString ask = Catalog::text(
        store_.diveLog().hasDiveProfile(entry.id) ? deleteAskText : deleteAskNoProfileText);
    auto* box = new QMessageBox(QMessageBox::Warning, ask, ask, QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("log.deleteAsk"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    auto* yes = box->addButton(Catalog::text(deleteText), QMessageBox::DestructiveRole);
    yes->setObjectName(QStringLiteral("log.deleteAsk.delete"));
    box->addButton(Catalog::text(cancelText), QMessageBox::RejectRole);
    // Return keeps the dive: the trash sits beside the pencil, a slip must lose nothing.
    defaultToSafeAnswer(*box);
    // The box answers after this function has returned, when the entry reference may be gone, so
    // the id is captured by value.
    const auto id = entry.id;
    connect(box, &QMessageBox::buttonClicked, this, [this, yes, id](QAbstractButton* button) {
        // Compares with the delete button itself, so Cancel does nothing but let the box close.
        if (button == yes) {
            store_.diveLog().deleteLog(id);
        }
    });
    deleteAsk_ = box;
    box->open();
}

// Opens the editor for a stored entry, from the pencil, Return, a double click or a link. The
// conflict check comes first, so an open sheet is left alone when the entry turns out to be held.
void DiveLogView::edit(const ostrakel::DiveLogEntry& entry) {
    // An entry in a sync conflict is settled before it is edited.
    if (store_.sync().reviewConflict("log", entry.id.lowercaseText())) {
        return;
    }
    if (editor_) {
        editor_->close();
    }
    // The two flags say the entry is neither new nor drafted from a plan. The sheet works on its
    // own copy, and the store changes only when its save calls this function.
    auto* sheet = new DiveLogEditor(
        store_, entry, false, false,
        [this](const ostrakel::DiveLogEntry& edited) { store_.diveLog().updateLog(edited); }, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    keepSheetBelow(sheet, header_);
    veilWhileShown(sheet, this, header_);
    editor_ = sheet;
    // Window-modal and not blocking: the call returns at once, and the sheet deletes itself when
    // it closes.
    sheet->open();
}

// Opens for dives without a profile as well, since nothing on the way here checks for one. Unlike
// edit(), it does not look for a sync conflict.
void DiveLogView::showProfile(const ostrakel::DiveLogEntry& entry) {
    if (profileSheet_) {
        profileSheet_->close();
    }
    auto* sheet = new DiveProfileSheet(store_, entry, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    profileSheet_ = sheet;
    sheet->open();
}

} // namespace trevanor
