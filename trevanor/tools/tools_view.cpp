// The gas tools page: seven calculators a diver checks a gas with at the surface, computed at
// sea level in the water of the plan defaults or of a density typed here.
#include "trevanor/tools/tools_view.hpp"

#include "trevanor/controls/bounded_row.hpp"
#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/symbols.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/planner/water_density_field.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/tools/tools_math.hpp"
#include "trevanor/tools/tools_pad.hpp"
#include "trevanor/tools/tools_text.hpp"
#include "trevanor/widgets/cylinder_size_field.hpp"
#include "trevanor/widgets/field_note.hpp"
#include "trevanor/widgets/gas_editor.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/deco/gas_tools.hpp"
#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

using ostrakel::UnitQuantity;
namespace Colours = ResultWidgets::Colours;

// Builds the gas tools page as a scrolling grid of cards and keeps their numbers in step with what
// the diver types. The inputs live in the store's kits and are held here by reference, so they
// outlast the page. An edit runs from a number field through edited(), which writes the input,
// updates the fields bound to it and recomputes just the cards that read it. Changes of plan
// defaults, units or language take the longer path through refresh(), which sets the defaults,
// then the fields, then every card. The cards must be built before the first refresh(), since it
// uses widgets they create.
ToolsView::ToolsView(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), in_(store.kits().toolsInputs()), typed_(in_.typed) {
    setObjectName("page.tools");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll_ = scroll;
    scroll->setObjectName("tools.scroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(14);
    scroll->setWidget(content);

    auto* verify = new QLabel(content);
    verify->setObjectName("tools.verify");
    verify->setWordWrap(true);
    verify->setMaximumWidth(520);
    QFont semibold = verify->font();
    semibold.setWeight(QFont::DemiBold);
    verify->setFont(semibold);
    verify->setStyleSheet(QStringLiteral("color: %1;").arg(Colours::orange.name()));
    verify->setText(QStringLiteral("⚠ ") +
                    q(ostrakel::FourSectionNav::text("gcVerify", ostrakel::I18n::language())));
    column->addLayout(boundedRow(verify));

    density_ = new WaterDensityField(ToolsMath::densityForField(env()), content);
    density_->setObjectName("tools.density");
    density_->setMaximumWidth(520);
    connect(density_, &WaterDensityField::densityEdited, this, [this](double kgL) {
        // Stored before the field is set again, because env() reads it from the inputs. A typed
        // density does not pass through edited(), so it is not recorded in typed_.
        in_.density = kgL;
        // The water changes what every card shows, not the numbers typed in the fields.
        density_->setDensity(ToolsMath::densityForField(env()));
        refreshCards(allBits);
    });
    column->addLayout(boundedRow(density_));

    grid_ = new QGridLayout;
    grid_->setVerticalSpacing(14);
    grid_->setHorizontalSpacing(14);
    // This order is the reading order on the page, as arrangeCards() fills the grid row by row.
    // Each builder runs before the card() call that wraps its content, and fields made through
    // field() register themselves in bound_ and defaults_ as they are built.
    cards_ = {card("gasAtDepth", ToolsText::gasAtDepth, gasAtDepth()),
              card("bestMix", ToolsText::bestMix, bestMixCard()),
              card("blend", ToolsText::blend, blend()),
              card("topUp", 2640, topUp()),
              card("minGas", ToolsText::minimumGas, minimumGas()),
              card("sac", ToolsText::sacFromDive, breathing()),
              card("nitrox", ToolsText::nitroxTable, nitrox())};
    arrangeCards();
    column->addLayout(grid_);
    column->addStretch(1);

    // The plan defaults' water changes every card, unless a density was typed here.
    connect(&store_, &Store::changed, this, [this](Store::Field f) {
        if (f == Store::Field::planDefaults) {
            refresh();
        }
    });
    connect(&store_, &Store::unitsChanged, this, &ToolsView::refresh);
    connect(&store_, &Store::languageChanged, this, &ToolsView::refresh);
    // Must stay last: it uses density_, fillSize_ and sacSize_ without a null check and needs each
    // card's result pad to exist.
    refresh();
}

// Works on a copy, so a density typed here never reaches the plan defaults. It is read afresh at
// each call, which lets a change of the defaults show without anything being stored in the page.
ostrakel::DiveEnvironment ToolsView::env() const {
    ostrakel::DiveEnvironment water = store_.kits().planDefaults().environment();
    if (in_.density) {
        water.setWaterDensity(in_.density);
    }
    return water;
}

void ToolsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrangeCards();
}

// Runs once from the constructor, before the page has its final width, and then at every resize.
// Nothing is laid out again unless the number of columns changes.
void ToolsView::arrangeCards() {
    int widest = 0;
    for (QWidget* each : cards_) {
        widest = std::max(widest, each->minimumSizeHint().width());
    }
    // The page's margins and the vertical scroll bar, which a page this long always shows.
    const int room = width() - 28 - scroll_->verticalScrollBar()->sizeHint().width();
    // The first call, with columns_ still 0, takes two columns whatever the width. After that both
    // columns must hold the widest card: with a widest card of 300 and the spacing of 14, two
    // columns need a room of 614, and 613 gives one.
    const int wanted = columns_ == 0 || room >= 2 * widest + grid_->horizontalSpacing() ? 2 : 1;
    if (wanted == columns_) {
        return;
    }
    columns_ = wanted;
    for (QWidget* each : cards_) {
        grid_->removeWidget(each);
    }
    // Card 3 goes to row 1, column 1 with two columns, and to row 3, column 0 with one.
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        const int at = static_cast<int>(i);
        grid_->addWidget(cards_[i], at / wanted, at % wanted, Qt::AlignTop);
    }
    grid_->setColumnStretch(0, 1);
    // The grid keeps its second column even when no card is in it. A stretch of 0 stops that empty
    // column from taking half the width.
    grid_->setColumnStretch(1, wanted == 2 ? 1 : 0);
}

QWidget* ToolsView::card(const char* id, int title, QWidget* content) {
    auto* box = new QWidget(this);
    const QString name = QStringLiteral("tools.card.") + QString::fromLatin1(id);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    // The selector names this box alone, so the background does not spread to the widgets inside
    // it. A dot in a style sheet starts a class name, so "tools.card.blend" has to be written
    // "tools\.card\.blend" to match the object name.
    box->setStyleSheet(QStringLiteral("#%1 { background: palette(base); border-radius: 12px; }")
                           .arg(QString(name).replace('.', QStringLiteral("\\."))));
    auto* column = new QVBoxLayout(box);
    // What a field of the card refuses is said inside the card, below the field, in room kept
    // at the card's foot: a note that comes there covers nothing and moves nothing.
    FieldNote::keepWithin(box);
    column->setContentsMargins(12, 12, 12, 12 + FieldNote::roomFor(box, 2));
    column->setSpacing(8);
    auto* heading = new QLabel(Catalog::text(title), box);
    heading->setObjectName(name + ".title");
    heading->setWordWrap(true);
    TextStyles::headline(heading);
    column->addWidget(heading);
    content->setParent(box);
    column->addWidget(content);
    column->addStretch(1);
    return box;
}

// Makes a number field tied to one input through a pointer to member, which is also how the rest
// of the page recognises that input. At most one of the three flags counts, in the order depth,
// pressure, gas rate; with none set the field has no unit quantity.
NumField* ToolsView::field(const char* stem, const QString& label, double step, double lower,
                           double upper, const std::string& unit, int digits, bool depth,
                           bool pressure, bool gasRate, double Inputs::*value, QWidget* parent) {
    NumField::Options options;
    options.label = label;
    options.format.step = step;
    options.format.lower = lower;
    options.format.upper = upper;
    options.format.unit = unit;
    options.format.digits = digits;
    if (depth) {
        options.format.quantity = UnitQuantity::depth;
    } else if (pressure) {
        options.format.quantity = UnitQuantity::pressure;
    } else if (gasRate) {
        options.format.quantity = UnitQuantity::gasRate;
    }
    options.width = 64;
    // Only these inputs get a new default when the units change. The ppO₂ of depthRow() has no
    // quantity, so refresh() leaves its value alone.
    if (options.format.quantity) {
        defaults_.emplace_back(value, *options.format.quantity);
    }
    auto* f = new NumField(options, in_.*value, parent);
    f->setStem(QStringLiteral("tools.") + QString::fromLatin1(stem));
    connect(f, &NumField::valueEdited, this, [this, value](double v) { edited(value, v); });
    // The same input may be bound to several fields, one on each card that shows it; edited()
    // relies on finding them all here.
    bound_.emplace_back(f, value);
    return f;
}

// The card id goes into the stems, so two cards can show the same depth and ppO₂ inputs under
// different field names.
QWidget* ToolsView::depthRow(const char* cardId, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* line = new FlowLayout(8, 6, row);
    line->setContentsMargins(0, 0, 0, 0);
    const std::string stem(cardId);
    line->addWidget(field((stem + ".depth").c_str(), Catalog::text(132), 3, 0, 200, {}, 0, true,
                          false, false, &Inputs::depth, row));
    line->addWidget(field((stem + ".ppO2").c_str(), QStringLiteral("ppO₂"), 0.1, 0.5, 1.6, {}, 1,
                          false, false, false, &Inputs::ppO2, row));
    return row;
}

// Defined here because results_ owns ResultsPad objects, a type the header only declares and whose
// full definition is needed to destroy them.
ToolsView::~ToolsView() = default;

// A second pad for the same card id replaces and destroys the first.
void ToolsView::addPad(const char* cardId, QVBoxLayout* column) {
    results_.insert_or_assign(cardId,
                              std::make_unique<ResultsPad>(column, QStringLiteral("tools.") +
                                                                       QString::fromLatin1(cardId) +
                                                                       QStringLiteral(".results")));
}

// The card must have had its pad added by addPad(), as the lookup result is used unchecked. Each
// call begins the pad again, so a refresh should fetch it once and keep the reference.
ResultsPad& ToolsView::results(const char* cardId) {
    ResultsPad& pad = *results_.find(std::string_view(cardId))->second;
    pad.begin();
    return pad;
}

// Must be kept in step with what the refresh methods read: a card left out here would go on
// showing results of the old number. An input not listed gives allBits, which costs more work but
// leaves no card behind. A change of depth gives gasAtDepthBit | bestMixBit, that is 1 | 2 = 3.
unsigned ToolsView::cardsReading(double Inputs::*value) {
    if (value == &Inputs::depth || value == &Inputs::ppO2) {
        return gasAtDepthBit | bestMixBit;
    }
    if (value == &Inputs::endTarget) {
        return bestMixBit;
    }
    if (value == &Inputs::startBar || value == &Inputs::targetBar || value == &Inputs::fillL) {
        return blendBit;
    }
    if (value == &Inputs::mgDepth || value == &Inputs::mgTo || value == &Inputs::mgSac) {
        return minGasBit;
    }
    if (value == &Inputs::sacBar || value == &Inputs::sacL || value == &Inputs::sacMin ||
        value == &Inputs::sacDepth) {
        return sacBit;
    }
    if (value == &Inputs::tuO2 || value == &Inputs::tuHe || value == &Inputs::tuBar ||
        value == &Inputs::tuAddO2 || value == &Inputs::tuAddHe || value == &Inputs::tuFinal) {
        return topUpBit;
    }
    return allBits;
}

void ToolsView::edited(double Inputs::*value, double typed) {
    in_.*value = typed;
    // Once listed, an input keeps the diver's number through later changes of units. The search
    // keeps each input in the list once.
    if (std::find(typed_.begin(), typed_.end(), value) == typed_.end()) {
        typed_.push_back(value);
    }
    for (const auto& [f, bound] : bound_) {
        if (bound == value) {
            f->setValue(typed);
            f->refresh();
        }
    }
    refreshCards(cardsReading(value));
}

// An input with a unit quantity that was never typed is rounded from its factory value each time,
// not from the value shown, so switching units back and forth adds up no rounding errors.
void ToolsView::refresh() {
    const Inputs factory;
    for (const auto& [value, quantity] : defaults_) {
        if (std::find(typed_.begin(), typed_.end(), value) == typed_.end()) {
            in_.*value = ostrakel::Units::roundDefault(factory.*value, quantity);
        }
    }
    for (const auto& [f, value] : bound_) {
        f->setValue(in_.*value);
        f->refresh();
    }
    density_->setDensity(ToolsMath::densityForField(env()));
    fillSize_->refresh();
    // Set again and not just refreshed, because ratedBar() depends on the diver's units.
    sacSize_->setValue(in_.sacL, ratedBar());
    sacSize_->refresh();
    refreshCards(allBits);
}

// The bits are tested one by one, so several cards can be refreshed in a call: a mask of 3
// recomputes the first two and leaves the other five as they are.
void ToolsView::refreshCards(unsigned cards) {
    if ((cards & gasAtDepthBit) != 0) {
        refreshGasAtDepth();
    }
    if ((cards & bestMixBit) != 0) {
        refreshBestMix();
    }
    if ((cards & blendBit) != 0) {
        refreshBlend();
    }
    if ((cards & topUpBit) != 0) {
        refreshTopUp();
    }
    if ((cards & minGasBit) != 0) {
        refreshMinimumGas();
    }
    if ((cards & sacBit) != 0) {
        refreshBreathing();
    }
    if ((cards & nitroxBit) != 0) {
        refreshNitrox();
    }
}

} // namespace trevanor
