// A segmented choice: a row of joined toggle buttons of which at most one is on.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QButtonGroup;
class QToolButton;

namespace trevanor {

/// The selection belongs to the host: `setSelection` shows it (none or a value no option has
/// turns every segment off) and `picked` reports the user's choice.
class AtlasSegments : public QWidget {
    Q_OBJECT
public:
    using Option = std::pair<QString, int>;

    AtlasSegments(std::vector<Option> options, std::optional<int> selection,
                  QWidget* parent = nullptr);

    /// Replaces the options when they differ, then shows the selection.
    void setOptions(std::vector<Option> options, std::optional<int> selection);
    void setSelection(std::optional<int> selection);
    /// Names the row `id` and its segments "<id>.<value>".
    void setId(const QString& id);
    std::optional<int> selection() const { return selection_; }
    const std::vector<Option>& options() const { return options_; }
    /// The segment of a value, or none; named "<objectName>.<value>".
    QToolButton* segment(int value) const;

signals:
    void picked(int value);

private:
    void build();

    std::vector<Option> options_;
    std::optional<int> selection_;
    std::vector<QToolButton*> buttons_;
};

} // namespace trevanor
