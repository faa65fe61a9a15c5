// Cards of the guided line flow: bailout cylinders, the deco schedule after the exit, printing.
#include "trevanor/cave/line/vizu_line_cards.hpp"

#include "trevanor/cave/ux/vizu_tall_button_styles.hpp"
#include "trevanor/cave/ux/vizu_ux_parts.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/texts/vizu_playback_text.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_time_presentation.hpp"
#include "ostrakel/cave/engine/vizu_written_plan.hpp"
#include "ostrakel/deco/plan_phrases.hpp"
#include "ostrakel/deco/plan_slate.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace trevanor {

using ostrakel::PlanInput;
using ostrakel::StepKind;
using VizuUx::q;

namespace {

constexpr ostrakel::TextId editText{2813};
// Run times within this of the exit count as at the exit.
constexpr double exitSlack = 0.000001;
constexpr char32_t printerSymbol = 0x1F5A8;

std::vector<std::string> bailoutLines(const PlanInput& input) {
    std::vector<std::string> lines;
    for (const auto& c : input.cylinders) {
        if (c.role != ostrakel::GasRole::bailout || !c.enabled) {
            continue;
        }
        lines.push_back(c.gas.name() + " \u00B7 " + ostrakel::SetName::withFill(c));
    }
    return lines;
}

} // namespace

VizuLineBailoutCard::VizuLineBailoutCard(PlanInput input, std::function<void()> openEditor,
                                         QWidget* parent)
    : QWidget(parent), input_(std::move(input)), openEditor_(std::move(openEditor)) {
    setObjectName("line.bailout");
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* heading = VizuUx::label(q(VizuUxText::text("LINE_BAILOUT")), this);
    heading->setObjectName("line.bailout.title");
    heading->setAccessibleDescription(QStringLiteral("header"));
    TextStyles::headline(heading);
    column->addWidget(heading);
    list_ = new QVBoxLayout;
    list_->setSpacing(6);
    column->addLayout(list_);
    auto* edit =
        new QPushButton(q(ostrakel::I18n::text(editText)) + QStringLiteral(" \u203A"), this);
    edit->setObjectName("line.bailout.edit");
    VizuTallBordered::apply(edit);
    connect(edit, &QPushButton::clicked, this, [this] {
        if (openEditor_) {
            openEditor_();
        }
    });
    column->addWidget(edit);
    rebuild();
}

void VizuLineBailoutCard::setInput(PlanInput input) {
    input_ = std::move(input);
    rebuild();
}

void VizuLineBailoutCard::rebuild() {
    setVisible(input_.settings.mode == ostrakel::BreathingMode::ccr);
    auto lines = bailoutLines(input_);
    if (lines_ == lines) {
        return;
    }
    lines_ = lines;
    Rebuild::clear(list_);
    if (lines.empty()) {
        auto* none = VizuUx::label(q(VizuUxText::text("LINE_BAILOUT_NONE")), this);
        none->setObjectName("line.bailout.none");
        QFont font = none->font();
        font.setWeight(QFont::DemiBold);
        none->setFont(font);
        VizuUx::colour(none, VizuUx::orange());
        list_->addWidget(none);
        return;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto* row = VizuUx::label(q(lines[i]), this);
        row->setObjectName(QString("line.bailout.%1").arg(i));
        list_->addWidget(row);
    }
}

VizuLineDecoCard::VizuLineDecoCard(PlanInput input, ostrakel::Vizu::VizuResult result,
                                   QWidget* parent)
    : QWidget(parent) {
    setObjectName("line.deco");
    // As tall as its lines need at the width it is given: its time line wraps in a narrow panel,
    // and a height held to its wide size cut the sideways bar off the foot of the schedule.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    auto* heading = VizuUx::label(q(VizuUxText::text("DECO_SCHEDULE")), this);
    heading->setObjectName("line.deco.title");
    heading->setAccessibleDescription(QStringLiteral("header"));
    QFont bold = heading->font();
    bold.setWeight(QFont::DemiBold);
    heading->setFont(bold);
    column->addWidget(heading);
    times_ = VizuUx::label(QString(), this);
    times_->setObjectName("line.deco.line");
    times_->setFont(bold);
    column->addWidget(times_);
    schedule_ = new QLabel(this);
    schedule_->setObjectName("line.deco.schedule");
    schedule_->setTextFormat(Qt::PlainText);
    schedule_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(std::max(7.0, font().pointSizeF() - 1));
    schedule_->setFont(mono);
    // The card is as wide as its panel: a line longer than that (the totals, the gas, a
    // warning) wraps in it, and nothing is cut off or left to a sideways bar.
    schedule_->setWordWrap(true);
    schedule_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("line.deco.scroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(schedule_);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { "
                                         "background: transparent; }"));
    scroll_ = scroll;
    scroll->viewport()->installEventFilter(this);
    schedule_->installEventFilter(this);
    column->addWidget(scroll);
    // Warnings are sentences: they wrap to the card rather than hide past its edge.
    warnings_ = VizuUx::label(QString(), this);
    warnings_->setObjectName("line.deco.warnings");
    warnings_->setTextFormat(Qt::PlainText);
    warnings_->setWordWrap(true);
    warnings_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    warnings_->setFont(mono);
    column->addWidget(warnings_);
    setState(std::move(input), std::move(result));
}

std::vector<ostrakel::PlanStep> VizuLineDecoCard::afterExit(const PlanInput& input,
                                                            const ostrakel::Vizu::VizuResult& r) {
    double exit = 0;
    if (input.vizu && input.vizu->through()) {
        exit = r.times.inMin;
    } else if (!r.points.empty()) {
        exit = r.points.front().rtOut;
    }
    std::vector<ostrakel::PlanStep> kept;
    for (const auto& step : ostrakel::ScheduleDisplay::steps(r.plan)) {
        const bool later = step.runtimeMin > exit + exitSlack && step.kind != StepKind::descent &&
                           step.kind != StepKind::level;
        const bool switchAtExit =
            step.kind == StepKind::gasSwitch && std::abs(step.runtimeMin - exit) <= exitSlack;
        if (step.inVizu || later || switchAtExit) {
            kept.push_back(step);
        }
    }
    return kept;
}

std::string VizuLineDecoCard::schedule(const PlanInput& input,
                                       const ostrakel::Vizu::VizuResult& result) {
    ostrakel::PlanResult copy = result.plan;
    copy.steps = afterExit(input, result);
    copy.warnings.clear();
    copy.exactSteps.clear();
    copy.segments.clear();
    // Closed on the figures of the time line above it.
    ostrakel::VizuTimePresentation::closeOnShownTimes(copy, result);
    std::string text;
    for (const auto& line : ostrakel::PlanFormatter::slateSchedule(
             copy, &input, ostrakel::GasRemaining::Scenario::plan, nullptr, true,
             ostrakel::VizuWrittenPlan::gasLeftHeading(result))) {
        if (!text.empty()) {
            text += '\n';
        }
        text += line;
    }
    return text;
}

std::string VizuLineDecoCard::warnings(const ostrakel::Vizu::VizuResult& result) {
    std::string text;
    for (const auto& warning : result.warnings) {
        if (!text.empty()) {
            text += '\n';
        }
        text += ostrakel::PlanFormatter::severityMark(warning.severity) + " " + warning.text;
    }
    return text;
}

void VizuLineDecoCard::setState(PlanInput input, ostrakel::Vizu::VizuResult result) {
    if (result.error) {
        setVisible(false);
        return;
    }
    times_->setText(q(ostrakel::VizuFormatter::timesLine(result)));
    schedule_->setText(q(schedule(input, result)));
    warnings_->setText(q(warnings(result)));
    warnings_->setVisible(!warnings_->text().isEmpty());
    fitSchedule();
    setVisible(true);
}

void VizuLineDecoCard::fitSchedule() {
    // As tall as the wrapped lines at the width the card has now.
    const int width = std::max(schedule_->width(), scroll_->viewport()->width());
    const int height = width > 0 ? schedule_->heightForWidth(width) : -1;
    scroll_->setFixedHeight(height > 0 ? height : schedule_->sizeHint().height());
}

bool VizuLineDecoCard::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == scroll_->viewport() || watched == schedule_) &&
        event->type() == QEvent::Resize) {
        fitSchedule();
    }
    return QWidget::eventFilter(watched, event);
}

void VizuLineDecoCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = VizuUx::secondary();
    fill.setAlphaF(0.08f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
}

VizuLinePrintButton::VizuLinePrintButton(VizuWizardContext ctx, std::shared_ptr<VizuShown> shown,
                                         QWidget* parent)
    : QWidget(parent), ctx_(std::move(ctx)), shown_(std::move(shown)),
      button_(new QPushButton(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    button_->setObjectName("line.print");
    const QString word = q(VizuPlaybackText::text("PRINT"));
    // Without a font that has the printer symbol, the theme's print icon stands in for it
    // rather than an empty box.
    if (QFontMetrics(button_->font()).inFontUcs4(printerSymbol)) {
        button_->setText(QString::fromUcs4(&printerSymbol, 1) + QStringLiteral(" ") + word);
    } else {
        button_->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
        button_->setText(word);
    }
    VizuTallBordered::apply(button_);
    button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(button_);
    printer_ = [this](const PlanPrint::VizuPrintDocument& document, const std::string& job,
                      const std::string& planName) {
        PlanPrint::run(document, planName, job, this);
    };
    connect(button_, &QPushButton::clicked, this, &VizuLinePrintButton::run);
    apply();
}

void VizuLinePrintButton::setState(VizuWizardContext ctx, std::shared_ptr<VizuShown> shown) {
    ctx_ = std::move(ctx);
    shown_ = std::move(shown);
    apply();
}

void VizuLinePrintButton::apply() {
    const bool ready = shown_ && !shown_->result().error && shown_->result().checked &&
                       shown_->track().has_value();
    button_->setEnabled(ready);
}

void VizuLinePrintButton::run() {
    if (!shown_ || !shown_->track()) {
        return;
    }
    const auto& input = shown_->input();
    try {
        const auto backdrops = PlanPrint::backdropsOf(ctx_.backdrops.get(), ctx_.input.id);
        const std::string name = ostrakel::PlanCodes::shownName(input);
        const auto document =
            PlanPrint::vizuDocument(input, shown_->result(), *shown_->track(), name, backdrops);
        const bool blank = name.find_first_not_of(" \t") == std::string::npos;
        if (printer_) {
            printer_(document, blank ? VizuPlaybackText::text("PLAN") : name, name);
        }
    } catch (const std::exception& e) {
        note_ = e.what();
        showNote();
    }
}

void VizuLinePrintButton::showNote() {
    auto* box = new QMessageBox(QMessageBox::Warning, q(VizuPlaybackText::text("PRINT")),
                                q(note_.value_or("")), QMessageBox::NoButton, this);
    box->setObjectName("line.print.alert");
    box->addButton(QStringLiteral("OK"), QMessageBox::RejectRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this] { note_.reset(); });
    box->open();
}

} // namespace trevanor
