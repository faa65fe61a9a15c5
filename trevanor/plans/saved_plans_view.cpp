// The saved plans as a table: filter by kind of dive, open, duplicate, share and delete, paste a
// shared plan, the records that failed to load, and each plan's run time worked out in turn.
#include "trevanor/plans/saved_plans_view.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/held_badge.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/safe_question.hpp"
#include "trevanor/controls/symbol_icon.hpp"
#include "trevanor/controls/symbols.hpp"
#include "trevanor/planner/share_plan_sheet.hpp"
#include "trevanor/plans/damaged_plans_box.hpp"
#include "trevanor/platform/off_main_run.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_links.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_sync.hpp"
#include "trevanor/texts/date_forms.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/docs/plan_list_filter.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/plural.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string_view>

namespace trevanor {

namespace {

/// A held plan's name beside its badge: cut with "…" to the room the badge leaves, so that the
/// two never overlap however narrow the column.
class ElidedName : public QLabel {
public:
    ElidedName(QString name, QWidget* parent) : QLabel(parent), name_(std::move(name)) {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(name_);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        setText(fontMetrics().elidedText(name_, Qt::ElideRight, contentsRect().width()));
    }

private:
    QString name_;
};

/// Catalogue texts of the page.
constexpr int allPlans = 1019;
/// {0}: number of plans, worded to agree with it.
constexpr ostrakel::CountedText savedCount{ostrakel::TextId{24150}, ostrakel::TextId{24151},
                                           ostrakel::TextId{24152}};
constexpr int pasteShared = 1196;
constexpr int emptyTitle = 517;
constexpr int emptyNote = 518;
constexpr int savedAt = 519;
constexpr int openPlan = 520;
constexpr std::string_view planCollection = "plans";
constexpr int duplicateHelp = 1023;
constexpr int copyName = 1024;      ///< {0}: name
constexpr int deleteAsk = 802;      ///< {0}: name
constexpr int levelText = 20750;    ///< {0}: depth with its unit, {1}: minutes
constexpr int caveLineText = 28560; ///< {0}: distance to the target, {1}: its depth
constexpr int exportFailed = 14620; ///< {0}: file, {1}: reason
constexpr int unitsOutOfDate = 24850;

constexpr auto runTimeout = std::chrono::seconds(20);

QString fixedWhole(double value) {
    return std::isfinite(value) ? QString::fromStdString(fmt::format("{:.0f}", value))
                                : QStringLiteral("—");
}

QString saveTime(const ostrakel::Date& when) {
    const auto ms = ostrakel::roundedInt64(when.secondsSince1970() * 1000.0);
    if (!ms) {
        return QStringLiteral("—");
    }
    return DateForms::dateTime(QDateTime::fromMSecsSinceEpoch(*ms));
}

} // namespace

bool& SavedPlansView::cavesOnlyOnce() {
    static bool flag = false;
    return flag;
}

QString SavedPlansView::levelsText(const ostrakel::PlanInput& plan) {
    if (plan.vizu) {
        // A cave plan's levels are the engine's swim legs, not stays: the row names the line as
        // the cave screens do, and the run time beside it.
        if (plan.vizu->points.empty()) {
            return QString();
        }
        const ostrakel::VizuPoint& target = plan.vizu->target();
        return q(ostrakel::I18n::text(caveLineText, ostrakel::VizuFormat::metres(target.distanceM),
                                      ostrakel::VizuFormat::metres(target.depthM)));
    }
    QStringList parts;
    for (const auto& level : plan.levels) {
        // A one-level plan names its bottom time as its result and print do.
        const double minutes = plan.levels.size() == 1
                                   ? ostrakel::PlanFormatter::bottomTimeMinutes(plan)
                                   : level.durationMin;
        // The depth in the diver's units, converted once from the stored metres.
        const std::string depth =
            std::isfinite(level.depthM)
                ? ostrakel::Units::format(level.depthM, ostrakel::UnitQuantity::depth, 0)
                : std::string("—");
        const QString shown = fixedWhole(minutes);
        // A level that reads 0 min is no stay: a cave plan's way down to its entrance, or a time
        // not typed yet.
        if (shown == QStringLiteral("0") || shown == QStringLiteral("-0")) {
            continue;
        }
        parts << q(ostrakel::I18n::text(levelText, depth, shown.toStdString()));
    }
    return parts.join(QStringLiteral(", "));
}

QString SavedPlansView::gasesText(const ostrakel::PlanInput& plan) {
    // A rebreather's row names its diluent and bailout gases too: the column is the gases. Two
    // alike cylinders are counted as the plan's other outputs count them, never named twice.
    QStringList names;
    for (const auto& kind : ostrakel::GasRemaining::alike(plan.cylinders)) {
        const auto& cylinder = plan.cylinders[kind.index];
        if (cylinder.enabled) {
            names << q(ostrakel::SetName::counted(kind.count,
                                                  ostrakel::GasWords::shown(cylinder.gas.name())));
        }
    }
    return names.join(QStringLiteral(" · "));
}

QString SavedPlansView::runtimeText(std::optional<double> minutes) {
    if (!minutes) {
        return QStringLiteral("…");
    }
    if (!std::isfinite(*minutes)) {
        return QStringLiteral("…");
    }
    // The whole minutes the plan's result screens show, so the row never reads one more or less.
    return QString::number(ostrakel::PlanFormatter::wholeMinutes(*minutes)) + QStringLiteral("′");
}

SavedPlansView::SavedPlansView(Store& store, std::function<void()> onOpen, QWidget* parent)
    : QWidget(parent), store_(store), onOpen_(std::move(onOpen)),
      run_(new OffMainRun(store.calcPool(), this)) {
    setObjectName("page.plans");
    bool& once = cavesOnlyOnce();
    kind_ = once ? 3 : 0;
    once = false;
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(10, 10, 10, 10);
    // A nested layout takes its parent's spacing, none here: the count would touch the button.
    header->setSpacing(8);
    chips_ = new ChoiceChips({{Catalog::text(allPlans), 0},
                              {Catalog::text(1026), 1},
                              {QStringLiteral("CCR"), 2},
                              {q(ostrakel::PlanListFilter::cavesLabel()), 3}},
                             kind_, this);
    chips_->setStem("plans.kind");
    connect(chips_, &ChoiceChips::selectionWritten, this, [this](const QVariant& value) {
        kind_ = value.toInt();
        chips_->setSelection(value);
        fillTable();
    });
    header->addWidget(chips_);
    header->addStretch(1);
    count_ = new QLabel(this);
    count_->setObjectName("plans.count");
    count_->setForegroundRole(QPalette::PlaceholderText);
    header->addWidget(count_);
    auto* pasteButton =
        new QPushButton(symbolIcon("document-import"), Catalog::text(pasteShared), this);
    pasteButton->setObjectName("plans.paste");
    connect(pasteButton, &QPushButton::clicked, this, &SavedPlansView::paste);
    header->addWidget(pasteButton);
    column_->addLayout(header);

    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        if (field == Store::Field::saved || field == Store::Field::damagedPlans) {
            failed_.clear();
            rebuild();
            if (isVisible()) {
                nextRuntime();
            }
        } else if (field == Store::Field::syncConflicts) {
            fillTable();
        }
    });
    // A guided plan calculated again, or marked out of date, reads anew in its row.
    connect(&store_.guided(), &StoreGuided::changed, this, [this] {
        for (const auto& plan : rows_) {
            showRuntime(plan.id);
        }
    });
    connect(&store_, &Store::languageChanged, this, &SavedPlansView::rebuild);
    connect(&store_, &Store::unitsChanged, this, [this] {
        // A run time worked out in the former units is not the plan's in these.
        runtimes_.clear();
        failed_.clear();
        fillTable();
        if (isVisible()) {
            nextRuntime();
        }
    });
    rebuild();
}

SavedPlansView::~SavedPlansView() {
    run_->cancel();
}

std::vector<ostrakel::PlanInput> SavedPlansView::listed() const {
    std::vector<ostrakel::PlanInput> plans;
    for (const auto& plan : store_.saved()) {
        if (ostrakel::PlanListFilter::matches(plan, kind_)) {
            plans.push_back(plan);
        }
    }
    return plans;
}

std::optional<double> SavedPlansView::runtime(const ostrakel::PlanInput& plan) const {
    const auto found = runtimes_.find(plan.id);
    if (found == runtimes_.end() || !StorePlans::sameCalculation(found->second.first, plan)) {
        return std::nullopt;
    }
    return found->second.second;
}

std::optional<double> SavedPlansView::outOfDateRuntime(const ostrakel::PlanInput& plan) {
    const auto mode = store_.guided().savedFromMode(plan.id);
    if (!mode) {
        return std::nullopt;
    }
    const auto tree = store_.guided().duzedurid().tree(*mode);
    if (!tree.staleByUnits || !tree.summary) {
        return std::nullopt;
    }
    return tree.summary->runtime;
}

void SavedPlansView::fillRuntime(QTableWidgetItem& cell, const ostrakel::PlanInput& plan) {
    // The row reads as the plan opens: one out of date by a change of units keeps the figure it
    // was calculated with, greyed as its result is, until it is calculated again.
    if (const auto old = outOfDateRuntime(plan)) {
        cell.setText(QStringLiteral("\u26a0") + runtimeText(old));
        cell.setForeground(palette().brush(QPalette::PlaceholderText));
        cell.setToolTip(Catalog::text(unitsOutOfDate));
        return;
    }
    cell.setText(runtimeText(runtime(plan)));
    cell.setData(Qt::ForegroundRole, QVariant());
    cell.setToolTip(QString());
}

bool SavedPlansView::held(const ostrakel::PlanInput& plan) const {
    return store_.sync().heldInConflict(planCollection, plan.id.text());
}

void SavedPlansView::rebuild() {
    count_->setText(
        q(ostrakel::I18n::counted(savedCount, static_cast<long long>(store_.saved().size()))));
    QVBoxLayout* body = Rebuild::freshContent(this, column_, body_);
    column_->setStretchFactor(body_, 1);
    body_->setObjectName("plans.body");
    damaged_ = nullptr;
    table_ = nullptr;
    if (!store_.plans().damagedPlans().empty()) {
        damaged_ = new DamagedPlansBox(
            store_.plans().damagedPlans(),
            [this](const ostrakel::DamagedPlanRecord& record) {
                store_.plans().deleteDamagedPlan(record);
            },
            [this](const QString& file, const QString& reason) {
                store_.say(exportFailed, file.toStdString(), reason.toStdString());
            },
            body_);
        auto* band = new QVBoxLayout;
        band->setContentsMargins(10, 0, 10, 6);
        band->addWidget(damaged_);
        body->addLayout(band);
    }
    if (store_.saved().empty()) {
        auto* empty = new QWidget(body_);
        empty->setObjectName("plans.empty");
        auto* center = new QVBoxLayout(empty);
        center->addStretch(1);
        auto* icon = new QLabel(empty);
        icon->setPixmap(symbolIcon("text-x-generic").pixmap(48, 48));
        icon->setAlignment(Qt::AlignCenter);
        center->addWidget(icon);
        auto* title = new QLabel(Catalog::text(emptyTitle), empty);
        QFont big = title->font();
        big.setBold(true);
        big.setPointSizeF(big.pointSizeF() * 1.3);
        title->setFont(big);
        title->setAlignment(Qt::AlignCenter);
        center->addWidget(title);
        auto* note = new QLabel(Catalog::text(emptyNote), empty);
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignCenter);
        note->setForegroundRole(QPalette::PlaceholderText);
        center->addWidget(note);
        center->addStretch(1);
        body->addWidget(empty, 1);
        return;
    }
    table_ = new QTableWidget(body_);
    table_->setObjectName("plans.table");
    table_->setColumnCount(7);
    table_->setHorizontalHeaderLabels({Catalog::text(427), Catalog::text(589), Catalog::text(175),
                                       Catalog::text(30551), Catalog::text(194),
                                       Catalog::text(savedAt), QString()});
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSortingEnabled(false);
    table_->verticalHeader()->hide();
    auto* head = table_->horizontalHeader();
    const int widths[] = {240, 80, 130, 52, 120, 130, 170};
    // Never narrower than the header's own words, in every language.
    const int margins = 2 * head->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, head);
    for (int c = 0; c < 7; ++c) {
        const QString words = table_->horizontalHeaderItem(c)->text();
        baseWidths_[static_cast<std::size_t>(c)] =
            std::max(widths[c], head->fontMetrics().horizontalAdvance(words) + margins + 8);
        head->resizeSection(c, baseWidths_[static_cast<std::size_t>(c)]);
    }
    head->setMinimumSectionSize(44);
    head->setSectionResizeMode(0, QHeaderView::Stretch);
    head->setSectionResizeMode(6, QHeaderView::Fixed);
    body->addWidget(table_, 1);
    connect(table_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &SavedPlansView::makeVisibleButtons);
    table_->viewport()->installEventFilter(this);
    fillTable();
}

void SavedPlansView::fillTable() {
    if (!table_) {
        return;
    }
    rows_ = listed();
    table_->clearContents();
    table_->setRowCount(static_cast<int>(rows_.size()));
    buttonsMade_.assign(rows_.size(), false);
    const QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const ostrakel::PlanInput& plan = rows_[i];
        const int row = static_cast<int>(i);
        // Names come from records and the server: always plain text in the cells. A name the
        // planner made reads in the language and units of the moment.
        const QString planName = q(ostrakel::PlanCodes::shownName(plan));
        auto* name = new QTableWidgetItem(planName);
        name->setToolTip(planName.toHtmlEscaped());
        table_->setItem(row, 0, name);
        table_->setItem(row, 1, new QTableWidgetItem(q(ostrakel::PlanListFilter::modeLabel(plan))));
        auto* levels = new QTableWidgetItem(levelsText(plan));
        levels->setToolTip(levels->text());
        table_->setItem(row, 2, levels);
        auto* rt = new QTableWidgetItem;
        rt->setFont(digits);
        rt->setData(Qt::UserRole, q(plan.id.text()));
        fillRuntime(*rt, plan);
        table_->setItem(row, 3, rt);
        table_->setItem(row, 4, new QTableWidgetItem(gasesText(plan)));
        table_->setItem(row, 5, new QTableWidgetItem(saveTime(plan.savedAt)));
        if (held(plan)) {
            // Over the name's cell, which keeps the name as its own text (for its tooltip and
            // for reading aloud) under an opaque cover showing the name cut beside the badge.
            auto* over = new QWidget(table_);
            over->setAutoFillBackground(true);
            over->setBackgroundRole(QPalette::Base);
            auto* line = new QHBoxLayout(over);
            line->setContentsMargins(4, 0, 2, 0);
            line->setSpacing(4);
            auto* shownName = new ElidedName(planName, over);
            shownName->setObjectName(QStringLiteral("plans.row.%1.name").arg(row));
            shownName->setToolTip(name->toolTip());
            line->addWidget(shownName, 1);
            auto* badge = new HeldBadge(over);
            badge->setObjectName(QStringLiteral("plans.row.%1.held").arg(row));
            connect(badge, &QToolButton::clicked, this, [this, id = plan.id] {
                store_.sync().reviewConflict(planCollection, id.text());
            });
            line->addWidget(badge);
            table_->setCellWidget(row, 0, over);
        }
    }
    fitColumns();
    makeVisibleButtons();
}

void SavedPlansView::fitColumns() {
    if (!table_) {
        return;
    }
    // The levels and the gases take the room the names leave unused, so that a cave plan's legs
    // are not cut beside a half-empty name column; a name is never cut for them.
    constexpr int nameColumn = 0;
    constexpr int grown[] = {2, 4};
    auto* head = table_->horizontalHeader();
    const QFontMetrics metrics = table_->fontMetrics();
    const int pad =
        2 * table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table_) + 8;
    const auto widest = [&](int column) {
        int width = 0;
        for (int row = 0; row < table_->rowCount(); ++row) {
            if (const auto* item = table_->item(row, column)) {
                width = std::max(width, metrics.horizontalAdvance(item->text()) + pad);
            }
        }
        return width;
    };
    int others = 0;
    for (int c = 0; c < head->count(); ++c) {
        if (c != nameColumn && c != grown[0] && c != grown[1]) {
            others += head->sectionSize(c);
        }
    }
    const int nameRoom = std::max(120, widest(nameColumn));
    int room = table_->viewport()->width() - others - nameRoom;
    int wanted = 0;
    int base = 0;
    std::array<int, 2> need{};
    for (std::size_t i = 0; i < need.size(); ++i) {
        const int floor = baseWidths_[static_cast<std::size_t>(grown[i])];
        need[i] = std::max(floor, widest(grown[i]));
        wanted += need[i] - floor;
        base += floor;
    }
    room = std::max(room - base, 0);
    for (std::size_t i = 0; i < need.size(); ++i) {
        const int floor = baseWidths_[static_cast<std::size_t>(grown[i])];
        const int extra = need[i] - floor;
        // Short of room, each takes its share of it by how much more it needs.
        const int given = wanted <= room || wanted == 0
                              ? extra
                              : static_cast<int>(static_cast<long long>(room) * extra / wanted);
        head->resizeSection(grown[i], floor + given);
    }
}

void SavedPlansView::makeVisibleButtons() {
    if (!table_ || rows_.empty()) {
        return;
    }
    // A row's buttons are made when it first comes near the view: hundreds of rows of real
    // buttons cost far more to make and tear down than the few a screen shows.
    constexpr int ahead = 12;
    const int last = static_cast<int>(rows_.size()) - 1;
    int first = 0;
    int end = std::min(last, 40);
    // Before the view has laid out its rows (or while its scroll range is stale) the first
    // rows stand for the view; a scroll or resize asks again.
    const int top = table_->isVisible() ? table_->rowAt(0) : -1;
    if (top >= 0 && table_->viewport()->height() > 0) {
        const int bottom = table_->rowAt(table_->viewport()->height() - 1);
        first = std::max(0, top - ahead);
        end = std::min(last, (bottom < 0 ? last : bottom) + ahead);
    }
    if (!icons_) {
        icons_ = std::make_unique<RowIcons>(
            RowIcons{symbolIcon("edit-copy"), symbolIcon("mail-send"),
                     symbolIcon(Symbol::minusCircle, QColor(0xd3, 0x2f, 0x2f), 16)});
    }
    for (int row = first; row <= end; ++row) {
        if (!buttonsMade_[static_cast<std::size_t>(row)]) {
            buttonsMade_[static_cast<std::size_t>(row)] = true;
            makeButtons(row);
        }
    }
}

void SavedPlansView::makeButtons(int row) {
    const QString stem = QStringLiteral("plans.row.%1.").arg(row);
    auto* buttons = new QWidget(table_);
    auto* line = new QHBoxLayout(buttons);
    line->setContentsMargins(2, 0, 2, 0);
    auto* open = new QPushButton(Catalog::text(openPlan), buttons);
    open->setObjectName(stem + "open");
    // The plan as listed: a later change of the list makes these rows anew.
    const auto kept =
        std::make_shared<const ostrakel::PlanInput>(rows_[static_cast<std::size_t>(row)]);
    connect(open, &QPushButton::clicked, this, [this, kept] {
        // A plan in a sync conflict is settled before it is worked on.
        if (store_.sync().reviewConflict(planCollection, kept->id.text())) {
            return;
        }
        store_.plans().load(*kept);
        if (onOpen_) {
            onOpen_();
        }
    });
    line->addWidget(open);
    const auto tool = [buttons, line](const QIcon& icon, const QString& help,
                                      const QString& objectName) {
        auto* button = new QToolButton(buttons);
        button->setIcon(icon);
        button->setToolTip(help);
        button->setObjectName(objectName);
        line->addWidget(button);
        return button;
    };
    connect(tool(icons_->duplicate, Catalog::text(duplicateHelp), stem + "dup"),
            &QToolButton::clicked, this, [this, kept] { duplicate(*kept); });
    connect(tool(icons_->share, Catalog::text(1181), stem + "share"), &QToolButton::clicked, this,
            [this, kept] {
                auto* sheet = new SharePlanSheet(store_, *kept, std::nullopt, this);
                sheet->setAttribute(Qt::WA_DeleteOnClose);
                sheet->open();
            });
    connect(tool(icons_->remove, Catalog::text(556), stem + "delete"), &QToolButton::clicked, this,
            [this, kept] { askDelete(*kept); });
    table_->setCellWidget(row, 6, buttons);
}

void SavedPlansView::showRuntime(const ostrakel::Uuid& id) {
    if (!table_) {
        return;
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].id == id) {
            if (auto* cell = table_->item(static_cast<int>(i), 3)) {
                fillRuntime(*cell, rows_[i]);
            }
        }
    }
}

void SavedPlansView::duplicate(const ostrakel::PlanInput& plan) {
    ostrakel::PlanInput copy = plan;
    copy.id = ostrakel::Uuid::random();
    copy.savedAt = ostrakel::Date::now();
    copy.name = ostrakel::I18n::text(copyName, plan.name);
    if (!ostrakel::isEditableDraft(copy)) {
        return;
    }
    auto plans = store_.saved();
    const auto at = std::find_if(plans.begin(), plans.end(),
                                 [&plan](const ostrakel::PlanInput& p) { return p.id == plan.id; });
    if (at == plans.end()) {
        return;
    }
    plans.insert(at + 1, std::move(copy));
    store_.plans().setSaved(std::move(plans));
    store_.persist();
}

void SavedPlansView::askDelete(const ostrakel::PlanInput& plan) {
    if (question_) {
        question_->close();
    }
    auto* box =
        new QMessageBox(QMessageBox::Warning, QString(),
                        q(ostrakel::I18n::text(deleteAsk, ostrakel::PlanCodes::shownName(plan))),
                        QMessageBox::NoButton, this);
    box->setObjectName("plans.deleteAsk");
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    auto* yes = box->addButton(Catalog::text(556), QMessageBox::DestructiveRole);
    yes->setObjectName("plans.deleteAsk.delete");
    box->addButton(QMessageBox::Cancel)->setObjectName("plans.deleteAsk.cancel");
    defaultToSafeAnswer(*box);
    const ostrakel::PlanInput pending = plan;
    connect(box, &QMessageBox::buttonClicked, this, [this, yes, pending](QAbstractButton* b) {
        if (b == yes) {
            store_.plans().deletePlan(pending);
        }
    });
    question_ = box;
    box->open();
}

void SavedPlansView::paste() {
    const QString text = QApplication::clipboard()->text();
    store_.links().receivePlanText(text.toStdString(),
                                   [this, guard = QPointer<SavedPlansView>(this)](bool taken) {
                                       if (guard && taken && onOpen_) {
                                           onOpen_();
                                       }
                                   });
}

bool SavedPlansView::eventFilter(QObject* watched, QEvent* event) {
    if (table_ && watched == table_->viewport() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        if (event->type() == QEvent::Resize) {
            fitColumns();
        }
        makeVisibleButtons();
    }
    return QWidget::eventFilter(watched, event);
}

void SavedPlansView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    failed_.clear();
    nextRuntime();
}

void SavedPlansView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    run_->cancel();
    running_ = false;
}

std::optional<double>
SavedPlansView::planRuntime(const ostrakel::PlanInput& plan,
                            const std::optional<std::vector<ostrakel::TeamMember>>& crew) {
    if (plan.vizu) {
        // A cave plan's screens show the cave engine's total, not the open-water schedule's.
        ostrakel::Vizu::CalcOptions options;
        options.team = crew;
        options.ndl = true;
        const auto result = ostrakel::Vizu::plan(plan, options, ostrakel::VizuFullEngine::hooks());
        if (result.error || !std::isfinite(result.times.totalMin)) {
            return std::nullopt;
        }
        return result.times.totalMin;
    }
    const auto result = ostrakel::Planning::plan(plan);
    if (result.error || !std::isfinite(result.runtimeMin)) {
        return std::nullopt;
    }
    return result.runtimeMin;
}

void SavedPlansView::nextRuntime() {
    if (running_) {
        run_->cancel();
        running_ = false;
    }
    for (const auto& plan : store_.saved()) {
        if (runtime(plan)) {
            continue;
        }
        const auto bad = failed_.find(plan.id);
        if (bad != failed_.end() && StorePlans::sameCalculation(bad->second, plan)) {
            continue;
        }
        running_ = true;
        const ostrakel::PlanInput input = plan;
        const auto& members = store_.kits().team();
        const auto crew = members.empty() ? std::nullopt : std::make_optional(members);
        run_->start(
            std::chrono::milliseconds(0), runTimeout,
            [input, crew](const ostrakel::CancellationToken&) { return planRuntime(input, crew); },
            [this, input](const std::optional<double>& minutes) {
                running_ = false;
                if (!minutes) {
                    failed_.insert_or_assign(input.id, input);
                } else {
                    runtimes_.insert_or_assign(input.id, std::make_pair(input, *minutes));
                    showRuntime(input.id);
                }
                nextRuntime();
            },
            [this, input](std::exception_ptr) {
                running_ = false;
                failed_.insert_or_assign(input.id, input);
                nextRuntime();
            });
        return;
    }
}

} // namespace trevanor
