// The technical planner's toolbar: the plan's name, save, copy the wet notes, the slate, a new
// plan, the switch between the cave wizard and the classic form, sharing, the glossary.
#include "trevanor/planner/planner_toolbar.hpp"

#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/help/help_glossary.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_plans.hpp"

#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/help/help_text.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QIcon>
#include <QLineEdit>
#include <QToolButton>

#include <functional>

namespace trevanor {

using ostrakel::TextId;
using Rebuild::q;

namespace {

constexpr TextId notBuiltSaveText{30190};
constexpr TextId notBuiltOutputText{ResultWidgets::notBuiltText};

} // namespace

PlannerToolbar::PlannerToolbar(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), name_(new QLineEdit(this)) {
    setObjectName("plan.toolbar");
    // The buttons wrap onto a second line rather than cut their words where the window is
    // narrow or the language's words are long.
    auto* row = new FlowLayout(6, 4, this);
    row->setContentsMargins(8, 4, 8, 4);
    name_->setObjectName("plan.toolbar.name");
    name_->setFixedWidth(180);
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        ostrakel::PlanInput plan = store_.tech();
        plan.name = typed.toStdString();
        store_.setTech(std::move(plan));
    });
    row->addWidget(name_);

    auto button = [this, row](const char* name, TextId label, const char* icon,
                              std::function<void()> run) {
        auto* tool = new QToolButton(this);
        tool->setObjectName(QString::fromLatin1(name));
        tool->setProperty("label", label.value);
        tool->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
        tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        connect(tool, &QToolButton::clicked, this, std::move(run));
        row->addWidget(tool);
    };
    button("plan.toolbar.save", TextId{119}, "document-save",
           [this] { store_.plans().saveBuilt(); });
    button("plan.toolbar.copy", TextId{115}, "edit-copy",
           [this] { store_.plans().copyWetNotes(); });
    button("plan.toolbar.slate", TextId{820}, "x-office-document",
           [this] { emit slateRequested(); });
    button("plan.toolbar.new", TextId{118}, "document-new",
           [this] { store_.plans().startNewPlan(); });
    button("vizu.menu.classic", TextId{2826}, "view-list-ordered",
           [this] { emit classicToggled(); });
    button("plan.toolbar.share", TextId{1181}, "emblem-shared", [this] { emit shareRequested(); });
    glossary_ = new HelpGlossaryButton(QStringLiteral("plan.glossary"), this);
    row->addWidget(glossary_);

    connect(&store_, &Store::techChanged, this, &PlannerToolbar::refresh);
    connect(&store_, &Store::languageChanged, this, &PlannerToolbar::refresh);
    connect(&store_, &Store::unitsChanged, this, &PlannerToolbar::refresh);
    // A plan that did not build holds nothing to save, lay on a slate or share.
    connect(&store_, &Store::resultChanged, this, &PlannerToolbar::refresh);
    connect(&store_, &Store::busyChanged, this, &PlannerToolbar::refresh);
    connect(&store_, &Store::vizuChanged, this, &PlannerToolbar::refresh);
    refresh();
}

void PlannerToolbar::openGlossary() {
    glossary_->click();
}

void PlannerToolbar::setWizard(bool wizard) {
    wizard_ = wizard;
    refresh();
}

void PlannerToolbar::refresh() {
    // Offered only for a cave plan: it names the presentation a press leads to.
    auto* classic = findChild<QToolButton*>("vizu.menu.classic");
    classic->setProperty("label", wizard_ ? 2823 : 2826);
    classic->setIcon(QIcon::fromTheme(wizard_ ? QStringLiteral("view-grid")
                                              : QStringLiteral("view-list-ordered")));
    classic->setVisible(store_.tech().vizu.has_value());
    name_->setPlaceholderText(q(ostrakel::I18n::text(TextId{427})));
    // A name the planner made reads in the language and units of the moment, as the list of
    // plans shows it; a typed one stays as typed.
    const QString name = q(ostrakel::PlanCodes::shownName(store_.tech()));
    // Typing writes each keystroke; setting the same text back would move the cursor.
    if (name_->text() != name) {
        name_->setText(name);
    }
    for (auto* tool : findChildren<QToolButton*>()) {
        tool->setText(q(ostrakel::I18n::text(tool->property("label").toInt())));
    }
    const bool built = store_.plans().built();
    auto* save = findChild<QToolButton*>("plan.toolbar.save");
    save->setEnabled(built);
    save->setToolTip(built ? QString() : q(ostrakel::I18n::text(notBuiltSaveText)));
    // Notes and a slate of a plan not built would carry figures of another plan, or none.
    auto* copy = findChild<QToolButton*>("plan.toolbar.copy");
    copy->setEnabled(built);
    copy->setToolTip(built ? QString() : q(ostrakel::I18n::text(notBuiltOutputText)));
    auto* slate = findChild<QToolButton*>("plan.toolbar.slate");
    slate->setEnabled(built);
    slate->setToolTip(q(ostrakel::I18n::text(built ? TextId{831} : notBuiltOutputText)));
    auto* share = findChild<QToolButton*>("plan.toolbar.share");
    share->setEnabled(built);
    share->setToolTip(q(ostrakel::I18n::text(built ? TextId{1181} : notBuiltOutputText)));
    classic->setToolTip(classic->text());
    const QString glossary = q(ostrakel::HelpText::text("ui.glossary"));
    glossary_->setText(glossary);
    glossary_->setToolTip(glossary);
}

} // namespace trevanor
