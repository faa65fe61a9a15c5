// The table of no-stop limits by depth and nitrox mix, for a first dive or for the next dive
// after the series.
#include "trevanor/rec/rec_ndl_table.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/rec/rec_text.hpp"
#include "trevanor/state/rec_calculation.hpp"
#include "trevanor/state/store_rec.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/model/environment.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <fmt/format.h>

namespace trevanor {

// Shows no-stop minutes in a grid, one row per depth and one column per mix. The constructor lays
// out the fixed widgets once and listens to the store; `rebuild` then empties the grid and fills
// it again from the store's current state, asking the static `cell` for each figure. Depth and mix
// are joined into a string key that serves both for the lookup and for naming the cell labels. The
// `next` flag chooses which published table is read and adds an interval field, whose edits go to
// the store and not straight into the grid.
std::string RecNdlTable::key(double depthM, int o2) {
    return fmt::format("{}-{}", ostrakel::truncatedInt64(depthM).value_or(0), o2);
}

// With no published depths the grid still gets its rows, and their cells come out as dashes
// because the lookup has nothing to find or a run is pending.
std::vector<double> RecNdlTable::rows(const StoreRec& rec) {
    // Rows and figures come from one run, so a row never shows the limit of another depth.
    return rec.ndlTableDepths().empty() ? recTableDepths(ostrakel::Units::system())
                                        : rec.ndlTableDepths();
}

// The column mark is set before the first return, so a dash in the column of the mix in use still
// reports `current`. The pending, failed and depth checks come before the lookup, so a figure left
// in the table from an earlier run is not shown in those cases.
RecNdlTable::Cell RecNdlTable::cell(const RecState& state, const StoreRec::NdlTable& table,
                                    bool busy, bool failed, double depthM, int o2) {
    Cell out;
    out.current = o2 == state.gasO2;
    const double fO2 = o2 / 100.0;
    // For 32 % this is the depth where the ambient pressure reaches 1.4 / 0.32 = 4.375 bar. The
    // added 0.01 m keeps a row that lies exactly on the limit from being lost to rounding, and the
    // test on `fO2` avoids a division by zero.
    const double deepest = fO2 > 0 ? state.env().depthAtPressure(1.4 / fO2) + 0.01 : 0.01;
    // Written as a negated `<=` so that a depth or limit that is not a number also ends in a dash;
    // a plain `>` would let it through.
    if (busy || failed || !(depthM <= deepest)) {
        out.text = QStringLiteral("—");
        out.dash = true;
        return out;
    }
    // No figure is no limit known (the series before it failed), never a limit of 0.
    const auto found = table.find(key(depthM, o2));
    if (found == table.end()) {
        out.text = QStringLiteral("—");
        out.dash = true;
        return out;
    }
    // 998 is printed as 998 and 999 already as the infinity sign. A 0 held in the table is printed
    // as 0, unlike a missing entry.
    const std::int64_t minutes = found->second;
    out.text = minutes >= 999 ? QStringLiteral("∞") : QString::number(minutes);
    return out;
}

RecNdlTable::RecNdlTable(Store& store, bool next, QWidget* parent)
    : QWidget(parent), store_(store), next_(next) {
    // The name has to be set first, since the child labels here and the cells in `rebuild` take
    // theirs from `objectName()`.
    setObjectName(next ? "rec.ndlNext" : "rec.ndl");
    // Qt does not paint a style sheet background on a custom QWidget subclass without this
    // attribute. The selector below writes the namespace separator as two dashes, as Qt style
    // sheets require.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("trevanor--RecNdlTable { background: palette(base); "
                                 "border-radius: 12px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    progress_ = new QLabel(this);
    progress_->setObjectName(objectName() + ".progress");
    column->addWidget(progress_);
    error_ = new QLabel(this);
    error_->setObjectName(objectName() + ".error");
    // Plain text keeps characters such as `<` in an error message from being read as markup.
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("color: %1;").arg(RecText::red.name()));
    column->addWidget(error_);
    heading_ = new QLabel(this);
    heading_->setObjectName(objectName() + ".heading");
    TextStyles::headline(heading_);
    column->addWidget(heading_);
    if (next_) {
        NumField::Options options;
        options.label = Catalog::text(889);
        options.format = {.step = 15, .lower = 0, .upper = 1440, .unit = ostrakel::I18n::text(35)};
        options.width = 56;
        interval_ = new NumField(options, store_.recPlanner().rec().nextIntervalMin, this);
        interval_->setStem("rec.ndlNext.interval");
        connect(interval_, &NumField::valueEdited, this, [this](double minutes) {
            // The state is copied, changed in one field and handed back whole, so the other
            // settings stay as they are.
            RecState state = store_.recPlanner().rec();
            state.nextIntervalMin = minutes;
            store_.recPlanner().setRec(std::move(state));
        });
        auto* row = new QHBoxLayout;
        row->addWidget(interval_);
        row->addStretch(1);
        column->addLayout(row);
        subheading_ = new QLabel(this);
        subheading_->setObjectName("rec.ndlNext.subheading");
        subheading_->setWordWrap(true);
        subheading_->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(subheading_);
    }
    auto* gridRow = new QHBoxLayout;
    gridRow->addStretch(1);
    // The grid has its own widget between two stretches, which centres it and lets `rebuild` clear
    // it without touching the labels around it.
    grid_ = new QWidget(this);
    grid_->setObjectName(objectName() + ".grid");
    auto* grid = new QGridLayout(grid_);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(3);
    grid->setContentsMargins(0, 0, 0, 0);
    gridRow->addWidget(grid_);
    gridRow->addStretch(1);
    column->addLayout(gridRow);
    caption_ = new QLabel(this);
    caption_->setObjectName(objectName() + ".caption");
    TextStyles::note(caption_);
    column->addWidget(caption_);

    // Only the fields that `rebuild` reads are let through, as each call recreates all the grid's
    // labels.
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        using F = Store::Field;
        if (field == F::rec || field == F::ndlTable || field == F::ndlNextTable ||
            field == F::recBusy || field == F::recError) {
            rebuild();
        }
    });
    connect(&store_, &Store::languageChanged, this, &RecNdlTable::rebuild);
    connect(&store_, &Store::unitsChanged, this, &RecNdlTable::rebuild);
    // This must stay last: `rebuild` writes to every widget created above.
    rebuild();
}

void RecNdlTable::rebuild() {
    const RecState& state = store_.recPlanner().rec();
    const bool busy = store_.recPlanner().recBusy();
    const auto& failure = store_.recPlanner().recError();
    progress_->setText(Catalog::text(416));
    progress_->setVisible(busy);
    error_->setText(failure ? q(*failure) : QString());
    error_->setVisible(failure.has_value());
    // `interval_` and `subheading_` are null in the first-dive table, so this branch has to test
    // the same flag as the constructor.
    if (next_) {
        heading_->setText(Catalog::text(887));
        interval_->setValue(state.nextIntervalMin);
        interval_->refresh();
        subheading_->setText(q(ostrakel::I18n::text(888, RecText::whole(state.nextIntervalMin),
                                                    state.gfLow, state.gfHigh)));
    } else {
        heading_->setText(q(ostrakel::I18n::text(417, state.gfLow, state.gfHigh)));
    }
    caption_->setText(Catalog::text(418));

    auto* grid = static_cast<QGridLayout*>(grid_->layout());
    // `takeAt` gives up the layout item but leaves its label a child of `grid_`, so both are
    // deleted here; otherwise old labels would pile up under the new ones.
    while (QLayoutItem* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    TabChain::placeSoon(grid);
    const QString base = objectName();
    const auto bold = [this](const QString& text) {
        auto* label = new QLabel(text, grid_);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    grid->addWidget(bold(Catalog::text(RecText::depthColumn) + QStringLiteral(", ") +
                         q(ostrakel::Units::label(ostrakel::UnitQuantity::depth))),
                    0, 0);
    for (std::size_t c = 0; c < gases.size(); ++c) {
        const int o2 = gases[c];
        grid->addWidget(bold(o2 == 21 ? Catalog::text(95) : QStringLiteral("EAN%1").arg(o2)), 0,
                        static_cast<int>(c) + 1);
    }
    const auto& table = next_ ? store_.recPlanner().ndlNextTable() : store_.recPlanner().ndlTable();
    const QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QColor accent = palette().color(QPalette::Highlight);
    // Both tables take their rows from the same depth list. Row 0 and column 0 hold the headings,
    // hence the + 1 on each index below.
    const std::vector<double> depths = rows(store_.recPlanner());
    for (std::size_t r = 0; r < depths.size(); ++r) {
        const double depth = depths[r];
        const int row = static_cast<int>(r) + 1;
        auto* depthLabel =
            bold(q(ostrakel::Units::number(depth, ostrakel::UnitQuantity::depth, 0)));
        depthLabel->setObjectName(base + ".depth." + QString::number(r));
        grid->addWidget(depthLabel, row, 0);
        for (std::size_t c = 0; c < gases.size(); ++c) {
            const Cell shown = cell(state, table, busy, failure.has_value(), depth, gases[c]);
            auto* label = new QLabel(shown.text, grid_);
            label->setObjectName(base + ".cell." + q(key(depth, gases[c])));
            label->setFont(digits);
            label->setAlignment(Qt::AlignCenter);
            // The dash wins over the accent: an unavailable figure stays grey even in the column
            // of the mix in use.
            if (shown.dash) {
                label->setForegroundRole(QPalette::PlaceholderText);
            } else if (shown.current) {
                label->setStyleSheet(QStringLiteral("color: %1;").arg(accent.name()));
            }
            label->setProperty("current", shown.current);
            grid->addWidget(label, row, static_cast<int>(c) + 1);
        }
    }
}

} // namespace trevanor
