// The guided line flow's strip of steps above the wizard.
#include "trevanor/cave/line/vizu_line_strip.hpp"

#include "trevanor/cave/ux/vizu_ux_parts.hpp"
#include "trevanor/controls/rich_text.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/guided/vizu_line.hpp"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace trevanor {

namespace {

using Step = ostrakel::VizuSteps::Step;
namespace Line = ostrakel::VizuLine;
using VizuUx::q;

QString lineStripText(std::string_view key) {
    return q(VizuUxText::text(key));
}

void semibold(QLabel* label) {
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
}

} // namespace

VizuLineStrip::VizuLineStrip(ostrakel::PlanInput input, Step step, QWidget* parent)
    : QFrame(parent), input_(std::move(input)), step_(step), number_(VizuUx::label({}, this)),
      apparatus_(VizuUx::label({}, this)), note_(VizuUx::label({}, this)) {
    setObjectName("line.strip");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 3, 12, 3);
    column->setSpacing(1);
    column->addWidget(number_);
    column->addWidget(apparatus_);
    column->addWidget(note_);

    number_->setObjectName("line.stepno");
    semibold(number_);
    apparatus_->setObjectName("line.app");
    apparatus_->setTextFormat(Qt::RichText);
    TextStyles::caption(apparatus_);
    note_->setObjectName("line.app.note");
    TextStyles::note(note_);
    refresh();
}

void VizuLineStrip::setState(ostrakel::PlanInput input, Step step) {
    input_ = std::move(input);
    step_ = step;
    refresh();
}

void VizuLineStrip::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // The hint's secondary colour is written into the rich lineStripText.
    if (event->type() == QEvent::PaletteChange) {
        refresh();
    }
}

void VizuLineStrip::refresh() {
    number_->setText(q(VizuUxText::text("LINE_STEP_LABEL", Line::number(step_), Line::total,
                                        VizuUxText::text(Line::nameKey(step_)))));

    // The plan's own apparatus, not the start screen's stored choice.
    const Line::Apparatus app = Line::apparatusOf(input_);
    const QString name = lineStripText(Line::apparatusKey(app));
    const QString hint = lineStripText(Line::apparatusHintKey(app));
    apparatus_->setText(
        QStringLiteral(
            "<span style=\"font-weight:600\">%1</span> · <span style=\"color:%2\">%3</span>")
            .arg(richEscaped(name), VizuUx::secondary().name(), richEscaped(hint)));
    apparatus_->setAccessibleName(name + QStringLiteral(" · ") + hint);

    const bool noted = step_ == Step::path || step_ == Step::gear;
    note_->setText(noted ? lineStripText(Line::apparatusNoteKey(app)) : QString());
    note_->setVisible(noted);
    setAccessibleName(number_->text());
}

} // namespace trevanor
