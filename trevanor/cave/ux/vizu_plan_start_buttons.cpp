// The column of ways to start or resume a cave plan on the guided planner's plan tab.
#include "trevanor/cave/ux/vizu_plan_start_buttons.hpp"

#include "trevanor/cave/ux/vizu_tall_button_styles.hpp"
#include "trevanor/cave/ux/vizu_ux_parts.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QAction>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

using VizuUx::q;

namespace {

QString startButtonText(std::string_view key) {
    return q(VizuUxText::text(key));
}

} // namespace

QString VizuPlanStartButtons::draftId(std::size_t position) {
    return position == 0 ? QStringLiteral("vizu.start.draft")
                         : QStringLiteral("vizu.start.draft.") + QString::number(position);
}

// Builds the whole column once; the class has no setter, so changed drafts or a newly opened plan
// need a new widget. The large buttons come first, in order: new, continue, one per draft, saved.
// The plain buttons for the interview and the question tree follow. `options.big` is called right
// away and has to be set, since calling an empty std::function throws.
VizuPlanStartButtons::VizuPlanStartButtons(Options options, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Captures by reference, which suits it only while the constructor runs; whatever a button
    // keeps for later clicks has to own its data.
    const auto big = [&](const QString& title, const QString& subtitle, const char* symbol,
                         const QString& id, std::function<void()> action) {
        QWidget* button =
            options.big(title, subtitle, QString::fromLatin1(symbol), id, std::move(action), this);
        column->addWidget(button);
        return button;
    };
    // Lets a click on a button without a callback do nothing, where calling the empty function
    // would throw. The wrapper owns its copy of the action, so it outlives `options`.
    const auto guarded = [](std::function<void()> action) {
        return [action = std::move(action)] {
            if (action) {
                action();
            }
        };
    };

    big(startButtonText("START_NEW"), startButtonText("START_NEW_SUB"), "mountain.2",
        QStringLiteral("plan.new"), guarded(options.onNew));
    if (options.openPlan) {
        big(q(VizuUxText::text("START_CONTINUE", options.openPlan->toStdString())),
            startButtonText("START_CONTINUE_SUB"), "arrow.uturn.forward.circle",
            QStringLiteral("vizu.start.continue"), guarded(options.onContinue));
    }
    for (std::size_t i = 0; i < options.drafts.size(); ++i) {
        // The id and the callback are copied because clicks arrive after `options` is gone. The
        // position only names the widget: for drafts A and B the second button is
        // "vizu.start.draft.1" but hands over B's id.
        const QString id = options.drafts[i].id;
        const auto onDraft = options.onDraft;
        QWidget* button =
            big(q(VizuUxText::text("START_DRAFT", options.drafts[i].name.toStdString())),
                startButtonText("START_DRAFT_SUB"), "doc.badge.clock", draftId(i), [onDraft, id] {
                    if (onDraft) {
                        onDraft(id);
                    }
                });
        // The context menu is empty without a remove action.
        button->setContextMenuPolicy(Qt::ActionsContextMenu);
        // The test here is why the handler below calls `onRemove` unchecked. The action belongs to
        // the button and goes away with it.
        if (options.onRemoveDraft) {
            auto* remove = new QAction(q(ostrakel::I18n::text(556)), button);
            remove->setObjectName(draftId(i) + QStringLiteral(".remove"));
            const auto onRemove = options.onRemoveDraft;
            connect(remove, &QAction::triggered, button, [onRemove, id] { onRemove(id); });
            button->addAction(remove);
        }
    }
    big(options.savedLabel, options.savedSub, "doc.text", QStringLiteral("plan.saved"),
        guarded(options.onSaved));

    auto* interview = new QPushButton(startButtonText("START_INTERVIEW"), this);
    interview->setObjectName("vizu.start.interview");
    VizuTallPlain::apply(interview);
    connect(interview, &QPushButton::clicked, this, guarded(options.onInterview));
    column->addWidget(interview, 0, Qt::AlignLeft);
    // Unlike the interview button, which is shown even without a callback, this one is left out
    // when `onTree` is absent.
    if (options.onTree) {
        auto* tree = new QPushButton(startButtonText("START_TREE"), this);
        tree->setObjectName("plan.continue");
        VizuTallPlain::apply(tree);
        connect(tree, &QPushButton::clicked, this, guarded(options.onTree));
        column->addWidget(tree, 0, Qt::AlignLeft);
    }
}

} // namespace trevanor
