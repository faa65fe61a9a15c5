// The guided line flow's start screen: the apparatus chips and the ways into a cave plan.
#include "trevanor/cave/line/vizu_line_start.hpp"

#include "trevanor/cave/ux/vizu_ux_parts.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/util/settings.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

namespace {

namespace Line = ostrakel::VizuLine;
using Line::Apparatus;
using VizuUx::q;

QString lineStartText(std::string_view key) {
    return q(VizuUxText::text(key));
}

constexpr Apparatus apparatuses[] = {Apparatus::oc, Apparatus::ccr};
/// The chips' lowest height, so that both lines of a chip fit.
constexpr int chipHeight = 52;

} // namespace

VizuLineStart::VizuLineStart(Options options, ostrakel::Settings& defaults, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), defaults_(defaults),
      app_(Line::apparatus(defaults)), column_(new QVBoxLayout(this)) {
    setObjectName(QString::fromLatin1(Line::startAnchor));
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(12);

    auto* step = VizuUx::label(q(VizuUxText::text("LINE_STEP_LABEL", 1, Line::total,
                                                  VizuUxText::text(Line::startNameKey))),
                               this);
    step->setObjectName("line.start.step");
    QFont font = step->font();
    font.setWeight(QFont::DemiBold);
    step->setFont(font);
    VizuUx::colour(step, VizuUx::secondary());
    column_->addWidget(step);

    auto* row = new QWidget(this);
    row->setObjectName("line.app.row");
    row->setAccessibleName(lineStartText("START_APP_ARIA"));
    auto* chips = new QHBoxLayout(row);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    for (const Apparatus app : apparatuses) {
        auto* button = new QPushButton(row);
        button->setObjectName(QStringLiteral("line.app.") +
                              q(std::string(ostrakel::rawValue(app))));
        button->setMinimumHeight(chipHeight);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto* lines = new QVBoxLayout(button);
        lines->setContentsMargins(10, 6, 10, 6);
        lines->setSpacing(2);
        auto* name = new QLabel(lineStartText(Line::apparatusKey(app)), button);
        auto* hint = VizuUx::label(lineStartText(Line::apparatusHintKey(app)), button);
        TextStyles::caption(hint);
        for (QLabel* label : {name, hint}) {
            // The chip takes the clicks.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            lines->addWidget(label);
        }
        QFont headline = name->font();
        headline.setPointSizeF(headline.pointSizeF() * 1.1);
        name->setFont(headline);
        button->setAccessibleName(name->text());
        button->setAccessibleDescription(hint->text());
        connect(button, &QPushButton::clicked, this, [this, app] { choose(app); });
        chips->addWidget(button, 1);
        chips_.emplace(app, Chip{button, name});
    }
    column_->addWidget(row);
    showChips();

    bigButton(lineStartText("START_NEW"), lineStartText("START_NEW_SUB"), "mountain.2",
              QStringLiteral("plan.new"), [this] {
                  if (options_.onNew) {
                      options_.onNew(app_ == Apparatus::ccr);
                  }
              });
    bigButton(lineStartText("START_PLANS"), QString(), "doc.text", QStringLiteral("plan.saved"),
              [this] {
                  if (options_.onPlans) {
                      options_.onPlans();
                  }
              });
    column_->addStretch(1);
    setTarget(options_.target);
}

QWidget* VizuLineStart::bigButton(const QString& title, const QString& subtitle, const char* symbol,
                                  const QString& id, std::function<void()> action) {
    QWidget* button = nullptr;
    if (options_.big) {
        button =
            options_.big(title, subtitle, QString::fromLatin1(symbol), id, std::move(action), this);
    }
    if (!button) {
        // A host without its own builder still gets a working button.
        auto* plain = new QPushButton(subtitle.isEmpty() ? title : title + u'\n' + subtitle, this);
        plain->setObjectName(id);
        connect(plain, &QPushButton::clicked, this, std::move(action));
        button = plain;
    }
    column_->addWidget(button);
    return button;
}

void VizuLineStart::setTarget(std::optional<Line::Continue> target) {
    options_.target = std::move(target);
    if (continue_) {
        // The host may change the target from the button's own click.
        column_->removeWidget(continue_);
        continue_->setObjectName(QString());
        continue_->hide();
        continue_->deleteLater();
        continue_ = nullptr;
    }
    if (!options_.target) {
        return;
    }
    // Every kind of target (open, draft, saved) shows the same button, with its own name.
    continue_ = bigButton(q(VizuUxText::text("START_CONTINUE", options_.target->name)),
                          lineStartText("START_CONTINUE_SUB"), "arrow.uturn.forward.circle",
                          QStringLiteral("vizu.start.continue"), [this] {
                              if (options_.onContinue && options_.target) {
                                  options_.onContinue(*options_.target);
                              }
                          });
    TabChain::placeSoon(continue_);
    // Between the new-plan and the my-plans buttons.
    column_->removeWidget(continue_);
    column_->insertWidget(3, continue_);
}

void VizuLineStart::choose(Apparatus app) {
    app_ = app;
    Line::setApparatus(app, defaults_);
    showChips();
}

void VizuLineStart::showChips() {
    for (const auto& [app, chip] : chips_) {
        const bool chosen = app == app_;
        VizuUx::tint(chip.button, chosen);
        QFont font = chip.name->font();
        font.setBold(chosen);
        chip.name->setFont(font);
    }
}

} // namespace trevanor
