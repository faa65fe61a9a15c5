// The plan calculated from a community cave card.
#include "trevanor/cards/vizu_card_result_screen.hpp"

#include "trevanor/cards/vizu_card_parts.hpp"
#include "trevanor/cards/vizu_sheet_card.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/caveplan/vizu_card_text.hpp"

#include <QClipboard>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace {

namespace Text = ostrakel::VizuCardText;
using Rebuild::q;
using VizuCardParts::t;

// Lays out a finished cave card calculation from top to bottom, once, in the constructor, which
// first moves the calculation into calc_ and then reads it from there. The helper puts a titled
// group into the page and returns the layout for its rows. Two ways lead on to the planner, the
// open button and a quick fix made on the cave sheet, and both pass calc_.plan to the callback
// given by the owner.
QVBoxLayout* box(QWidget* page, QVBoxLayout* column, const QString& title, const char* name,
                 int spacing) {
    auto* group = new QGroupBox(title, page);
    group->setObjectName(name);
    auto* rows = new QVBoxLayout(group);
    rows->setSpacing(spacing);
    column->addWidget(group);
    return rows;
}

} // namespace

VizuCardResultScreen::VizuCardResultScreen(Store& store, const ostrakel::VizuCard& card,
                                           ostrakel::VizuCards::Calculation calc,
                                           OpenPlanner openPlanner, QWidget* parent)
    : QWidget(parent), calc_(std::move(calc)), openPlanner_(std::move(openPlanner)) {
    setObjectName("vizuCard.result");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* page = new QWidget(scroll);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    scroll->setWidget(page);

    // Has to refer to the member: the calc parameter was moved from in the initialiser list and no
    // longer holds the calculation.
    const auto& sheet = calc_.sheet;
    // The sheet's own source line comes first, and the general note fills in when it has none.
    auto* source = new SeverityLine(sheet.source ? q(*sheet.source) : t(Text::sheetNote),
                                    ostrakel::WarningSeverity::info, false, page);
    source->setObjectName("vizuCard.result.source");
    column->addWidget(source);
    // An error does not end the construction. It is one more line at the top, and the groups below
    // are still filled with whatever the calculation holds.
    if (calc_.result.error) {
        auto* error = new SeverityLine(q(*calc_.result.error), ostrakel::WarningSeverity::danger,
                                       false, page);
        error->setObjectName("vizuCard.result.error");
        column->addWidget(error);
    }

    auto* head = new QHBoxLayout;
    auto* name = new QLabel(q(card.name), page);
    name->setObjectName("vizuCard.result.name");
    name->setWordWrap(true);
    TextStyles::headline(name);
    head->addWidget(name, 1);
    auto* open = new QPushButton(t(Text::openPlanner), page);
    open->setObjectName("vizuCard.result.open");
    open->setDefault(true);
    // The plan is read when the button is clicked, not copied when it is made, so after a quick
    // fix on the sheet this button opens the fixed plan.
    connect(open, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a screen made without a callback ignores the
        // click.
        if (openPlanner_) {
            openPlanner_(calc_.plan);
        }
    });
    head->addWidget(open);
    column->addLayout(head);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* gas = box(page, column, t(Text::gasSet), "vizuCard.result.gasSet", 3);
    if (calc_.gasSet.empty()) {
        gas->addWidget(
            VizuCardParts::secondary(QString::fromUtf8("—"), page, "vizuCard.result.noGas"));
    }
    for (const auto& line : calc_.gasSet) {
        auto* label = new QLabel(q(line), page);
        label->setObjectName("vizuCard.result.gasLine");
        // Equal character widths keep padded text lined up from one gas line to the next.
        label->setFont(fixed);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        gas->addWidget(label);
    }

    auto* scheme = box(page, column, t(Text::scheme), "vizuCard.result.scheme", 3);
    for (std::size_t i = 0; i < calc_.scheme.size(); ++i) {
        const auto& line = calc_.scheme[i];
        auto* label = new QLabel(q(line), page);
        label->setObjectName("vizuCard.result.schemeLine");
        label->setWordWrap(true);
        // With route words on the sheet the first scheme line is set in bold as their heading;
        // without them it is drawn like the others.
        if (i == 0 && sheet.routeWords) {
            QFont font = label->font();
            font.setWeight(QFont::DemiBold);
            label->setFont(font);
        }
        // A turn line is known by its whole text, not by its place in the scheme. If turnOk is
        // false, each scheme line that also stands in sheet.turn becomes red; if it is true, none
        // does.
        const bool turn = std::find(sheet.turn.begin(), sheet.turn.end(), line) != sheet.turn.end();
        if (turn && !sheet.turnOk) {
            label->setStyleSheet("color: #d02b2b;");
            // Marks the line for code that looks at the widget, which then need not read the style
            // text.
            label->setProperty("danger", true);
        }
        scheme->addWidget(label);
    }

    // Without notes the whole group is left out, unlike the gas set, which keeps its box and shows
    // a dash.
    if (!calc_.notes.empty()) {
        auto* notes = box(page, column, t(Text::cardNotes), "vizuCard.result.notes", 4);
        for (const auto& note : calc_.notes) {
            notes->addWidget(
                new SeverityLine(q(note), ostrakel::WarningSeverity::info, false, page));
        }
    }

    auto* sheetBox = box(page, column, {}, "vizuCard.result.sheet", 0);
    auto* content = new VizuSheetContent(
        store.calcPool(), store.timing().checkTimeout,
        [this](const auto& transform) {
            // A quick fix on the sheet opens the fixed plan, never a changed copy shown here.
            calc_.plan = transform(calc_.plan);
            if (openPlanner_) {
                openPlanner_(calc_.plan);
            }
        },
        [](const std::string& words) {
            if (auto* clipboard = QGuiApplication::clipboard()) {
                clipboard->clear();
                clipboard->setText(q(words));
            }
        },
        page);
    content->setInputs(calc_.plan, calc_.result, true, std::nullopt, std::nullopt);
    sheetBox->addWidget(content);

    auto* disclaimer =
        VizuCardParts::caption(t(Text::disclaimer), page, "vizuCard.result.disclaimer");
    disclaimer->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(disclaimer);
    // Keeps the groups together at the top when the page is taller than they are.
    column->addStretch(1);
}

} // namespace trevanor
