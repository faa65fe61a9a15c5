// The open-water cards of the plan form: water and altitude, and where the gases come from.
#include "trevanor/planner/ow_cards.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_kits.hpp"

#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/docs/ow_env.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/ow_ui_text.hpp"
#include "ostrakel/text/vizu_fix181_text.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

using Rebuild::q;

namespace {

// Two cards put a question about the plan to the diver and stay empty while there is nothing to
// ask. Each decides this anew whenever the plan, units or language change, from the plan and the
// open-water switch in the store's defaults. The environment card writes its answer to the store
// itself. The gas card hands its answer to callbacks from its owner and changes no plan on its
// own. An answer that changes the plan comes back as techChanged, which clears the card if the
// question is settled.
const QString owOrange = QStringLiteral("color: #e67e00;");

QLabel* owWrapped(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

} // namespace

OwEnvCard::OwEnvCard(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), outer_(new QVBoxLayout(this)) {
    outer_->setContentsMargins(0, 0, 0, 0);
    setObjectName("ow.env");
    connect(&store_, &Store::techChanged, this, &OwEnvCard::rebuild);
    connect(&store_, &Store::unitsChanged, this, &OwEnvCard::rebuild);
    connect(&store_, &Store::languageChanged, this, &OwEnvCard::rebuild);
    rebuild();
}

// rebuild() uses this same test, so the answer given to a caller and what the card draws follow
// one rule.
bool OwEnvCard::asks() const {
    return ostrakel::OwEnv181::asks(store_.tech(), ostrakel::OwUi::isOn(store_.defaults()));
}

void OwEnvCard::rebuild() {
    // The old content goes before the test below, so a settled question disappears instead of
    // staying on the page.
    QVBoxLayout* column = Rebuild::freshContent(this, outer_, content_);
    if (!asks()) {
        return;
    }
    const ostrakel::PlanInput& plan = store_.tech();
    // Margins are set only once there is something to ask, so an empty card adds no padding to the
    // form.
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    // The name has to match the selector in the style sheet below. Selecting by name keeps the
    // grey rounded background on this widget and off the labels and button inside it.
    content_->setObjectName("owEnvCardBody");
    content_->setAttribute(Qt::WA_StyledBackground);
    content_->setStyleSheet(QStringLiteral(
        "#owEnvCardBody { background: rgba(128, 128, 128, 20); border-radius: 12px; }"));

    auto* title = new QLabel(q(ostrakel::VizuFix181Text::text("ENV_TITLE")), content_);
    title->setObjectName("ow.env.title");
    TextStyles::headline(title);
    column->addWidget(title);
    auto* ask = owWrapped(q(ostrakel::OwEnv181::askText(plan, store_.kits().planDefaults())),
                          "ow.env.ask", content_);
    ask->setStyleSheet(owOrange);
    column->addWidget(ask);

    // The question only: the water and altitude are set in the environment fields of the form,
    // the one place they stand on the page.
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* accept = new QPushButton(q(ostrakel::VizuFix181Text::text("ACCEPT")), content_);
    accept->setObjectName("ow.env.accept");
    accept->setDefault(true);
    // Accepts on the plan as it is at the click, not as it was when the card was drawn, so edits
    // made in between are kept.
    connect(accept, &QPushButton::clicked, this,
            [this] { store_.setTech(ostrakel::OwEnv181::accept(store_.tech())); });
    row->addWidget(accept);
    row->addStretch(1);
    column->addLayout(row);
}

// Both callbacks are called without a test, so the owner must supply them; an empty std::function
// throws when it is called.
OwGasSourceCard::OwGasSourceCard(Store& store, Accept accept, std::function<void()> edit,
                                 QWidget* parent)
    : QWidget(parent), store_(store), accept_(std::move(accept)), edit_(std::move(edit)),
      outer_(new QVBoxLayout(this)) {
    outer_->setContentsMargins(0, 0, 0, 0);
    setObjectName("ow.gasSource");
    connect(&store_, &Store::techChanged, this, &OwGasSourceCard::rebuild);
    connect(&store_, &Store::languageChanged, this, &OwGasSourceCard::rebuild);
    connect(&store_, &Store::unitsChanged, this, &OwGasSourceCard::rebuild);
    rebuild();
}

void OwGasSourceCard::rebuild() {
    QVBoxLayout* column = Rebuild::freshContent(this, outer_, content_);
    const ostrakel::PlanInput& plan = store_.tech();
    const auto kind = ostrakel::OwGasSource181::kind(plan, ostrakel::OwUi::isOn(store_.defaults()));
    // No kind means no question about the gases, and the card stays empty.
    if (!kind) {
        return;
    }
    column->setSpacing(8);
    // The name of the content tells which of the two questions is on show, while the names of the
    // text and buttons are the same for both.
    content_->setObjectName(*kind == ostrakel::OwGasSource181::Kind::typical
                                ? QStringLiteral("ow.gasSource.typical")
                                : QStringLiteral("ow.gasSource.proposed"));
    auto* words =
        owWrapped(q(ostrakel::OwGasSource181::text(*kind, plan)), "ow.gasSource.text", content_);
    words->setStyleSheet(owOrange);
    column->addWidget(words);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* accept = new QPushButton(q(ostrakel::OwGasSource181::acceptLabel(*kind)), content_);
    accept->setObjectName("ow.gasSource.accept");
    accept->setDefault(true);
    // Copied for the click handler, which runs after this function's locals are gone. The owner
    // thus receives the kind whose text and button label the diver saw.
    const auto chosen = *kind;
    connect(accept, &QPushButton::clicked, this, [this, chosen] { accept_(chosen); });
    auto* edit = new QPushButton(q(ostrakel::OwUiText::text("owEdit")), content_);
    edit->setObjectName("ow.gasSource.edit");
    // Editing is left to the owner; the card stays as it is until a signal from the store redraws
    // it.
    connect(edit, &QPushButton::clicked, this, [this] { edit_(); });
    row->addWidget(accept);
    row->addWidget(edit);
    row->addStretch(1);
    column->addLayout(row);
}

} // namespace trevanor
