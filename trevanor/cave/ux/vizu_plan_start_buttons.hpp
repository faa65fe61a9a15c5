// The column of ways to start or resume a cave plan on the guided planner's plan tab.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace trevanor {

/// Arranges the choices only: the caller builds the large buttons (`big`) and acts on them.
class VizuPlanStartButtons : public QWidget {
    Q_OBJECT
public:
    struct Draft {
        QString id; ///< the draft record's identifier
        QString name;
    };
    /// Builds one large button from title, subtitle, symbol name, object name and action.
    using Big =
        std::function<QWidget*(const QString& title, const QString& subtitle, const QString& symbol,
                               const QString& id, std::function<void()> action, QWidget* parent)>;
    struct Options {
        std::optional<QString> openPlan{};
        std::vector<Draft> drafts{};
        std::function<void()> onNew{};
        std::function<void()> onContinue{};
        std::function<void(const QString&)> onDraft{};
        /// Absent: drafts cannot be removed here.
        std::function<void(const QString&)> onRemoveDraft{};
        std::function<void()> onSaved{};
        QString savedLabel{};
        QString savedSub{};
        std::function<void()> onInterview{};
        /// Absent: no button to continue the question tree.
        std::function<void()> onTree{};
        Big big{};
    };

    explicit VizuPlanStartButtons(Options options, QWidget* parent = nullptr);

    /// "vizu.start.draft" for the first draft, then "vizu.start.draft.1", ".2", …
    static QString draftId(std::size_t position);
};

} // namespace trevanor
