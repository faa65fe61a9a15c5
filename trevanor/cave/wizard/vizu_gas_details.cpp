// The gas situation of a calculated cave dive at the board time: summary, cylinders, alerts,
// dropped stages and the back-gas reserve.
#include "trevanor/cave/wizard/vizu_gas_details.hpp"

#include "trevanor/cave/ux/vizu_tall_button_styles.hpp"
#include "trevanor/cave/ux/vizu_ux_gear.hpp"
#include "trevanor/controls/field_parts.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/controls/vizu_colours.hpp"
#include "trevanor/state/vizu_board_ui.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace trevanor {

using Rebuild::q;

namespace {

// Lower numbers sort first: danger 0, warning 1, info 2. The return after the switch gives a value
// outside the three enumerators the place of info.
int rank(ostrakel::WarningSeverity severity) {
    switch (severity) {
    case ostrakel::WarningSeverity::danger:
        return 0;
    case ostrakel::WarningSeverity::warning:
        return 1;
    case ostrakel::WarningSeverity::info:
        return 2;
    }
    return 2;
}

QLabel* wrapped(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    // Without a fixed format QLabel guesses one and could read markup characters in a text as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget* okLine(const QString& text, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName("vizu.details.ok");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* mark = new QLabel(QStringLiteral("✓"), row);
    mark->setObjectName("vizu.details.okMark");
    QPalette palette = mark->palette();
    palette.setColor(QPalette::WindowText, VizuColours::green.in(parent->palette()));
    mark->setPalette(palette);
    // The tick is aligned to the top so it stays beside the first line when the text wraps.
    layout->addWidget(mark, 0, Qt::AlignTop);
    layout->addWidget(wrapped(text, "vizu.details.okText", row), 1);
    return row;
}

} // namespace

// The board data is held by value and replaced through setData, while ui is kept by address and
// shared with the caller; the photo button is what uses it.
VizuGasDetails::VizuGasDetails(VizuBoardData board, VizuBoardUI& ui, QWidget* parent)
    : QWidget(parent), data_(std::move(board)), ui_(&ui), outer_(new QVBoxLayout(this)) {
    setObjectName("vizu.gasDetails");
    outer_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void VizuGasDetails::setData(VizuBoardData board) {
    // Nothing is patched in place: new data rebuilds the whole content, so no label can keep a
    // value of the old board.
    data_ = std::move(board);
    rebuild();
}

void VizuGasDetails::rebuild() {
    if (content_) {
        // The photo button may be the sender; it goes later, but out of the view at once.
        content_->hide();
        content_->setParent(nullptr);
        content_->deleteLater();
        // Reset at once, since the old widget is deleted when control is back in the event loop.
        // freshContent sets the pointer anew, so host is read only after that call.
        content_ = nullptr;
    }
    QVBoxLayout* column = Rebuild::freshContent(this, outer_, content_);
    QWidget* host = content_;
    const auto& track = data_.track;

    // Worst first; a stable sort keeps the summary's own order within a severity.
    auto summary = data_.summary;
    // A summary of info A, danger B, warning C, danger D ends up as B, D, C, A. data_ keeps its
    // own order, as the sort works on a copy.
    std::stable_sort(summary.begin(), summary.end(),
                     [](const auto& a, const auto& b) { return rank(a.sev) < rank(b.sev); });
    // This line is recognised by comparing texts, so the summary must have been written with the
    // same text in the same language; otherwise the line would be shown with a tick.
    const std::string nothing = ostrakel::I18n::text(2696);
    for (const auto& line : summary) {
        if (line.sev != ostrakel::WarningSeverity::info) {
            auto* issue =
                new SeverityLine(q(ostrakel::PlatformWording::display(
                                     line.text, ostrakel::VizuRouteKinds::table().text)),
                                 line.sev, line.sev == ostrakel::WarningSeverity::danger, host);
            issue->setObjectName("vizu.details.issue");
            column->addWidget(issue);
        } else if (line.text == nothing) {
            auto* plain = wrapped(q(line.text), "vizu.details.none", host);
            FieldParts::dim(plain);
            column->addWidget(plain);
        } else {
            column->addWidget(okLine(q(line.text), host));
        }
    }

    // Arrow and bold type come from breathing, red from bad. The two are independent, so one label
    // can carry both.
    for (const auto& line : ostrakel::VizuTrackText::cylinders(track, data_.state)) {
        auto* label = wrapped(q(line.breathing ? "▶ " + line.text : line.text),
                              "vizu.details.cylinder", host);
        QFont font = label->font();
        font.setBold(line.breathing);
        label->setFont(font);
        if (line.bad) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, VizuColours::red.in(host->palette()));
            label->setPalette(palette);
        }
        // Set for good and bad cylinders alike, so the state can be read from the label without
        // comparing colours.
        label->setProperty("bad", line.bad);
        column->addWidget(label);
    }

    // Alerts keep the order of the state; the sort above concerns the summary alone.
    for (const auto& alert : data_.state.alerts) {
        const auto line = ostrakel::VizuTrackText::alert(track, alert);
        auto* issue = new SeverityLine(q(line.text), line.sev, false, host);
        issue->setObjectName("vizu.details.alert");
        column->addWidget(issue);
    }

    for (const auto& line : ostrakel::VizuTrackText::stageLines(track)) {
        auto* label = wrapped(q(line), "vizu.details.stage", host);
        TextStyles::caption(label);
        column->addWidget(label);
    }

    // The line is added for every plan; without a reserve an empty string goes into the text.
    column->addWidget(
        wrapped(q(VizuUxText::text("RESERVE_LINE", VizuUxReserve::text(data_.input).value_or(""))),
                "vizu.details.reserve", host));

    auto* photo = new QPushButton(q(VizuUxText::text("PHOTO_TITLE")), host);
    photo->setObjectName("vizu.details.photo");
    VizuTallBordered::apply(photo);
    connect(photo, &QPushButton::clicked, this, [this] {
        if (ui_) {
            // The click only sets a flag in the shared ui state; nothing is opened from here.
            ui_->change([](VizuBoardUI::Fields& f) { f.settingsOpen = true; });
        }
    });
    column->addWidget(photo, 0, Qt::AlignLeft);
}

} // namespace trevanor
