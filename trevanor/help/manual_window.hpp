// The manual reader: chapters by section with search, a page per chapter, the PDF copy.
#pragma once

#include "trevanor/help/help_card.hpp"

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QTreeWidget;
class QVBoxLayout;

namespace trevanor {

/// Copies `from` to `to` through a temporary file beside `to` that is renamed into place, so a
/// file already at `to` is replaced only by a whole copy and kept when the copy fails.
bool copyFileReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

class ManualWindow : public QWidget {
    Q_OBJECT
public:
    /// Asks where to save the PDF; an empty path cancels.
    using SavePicker = std::function<QString(const QString& proposedName)>;

    ManualWindow(bool isolated, SavePicker picker = {}, QWidget* parent = nullptr);

    void setQuery(const QString& query);
    /// Shows the page of a chapter; false for an identifier the manual does not list.
    bool openChapter(const std::string& id);
    /// Saves the PDF edition where the picker says and opens it; beeps on failure.
    void savePdf();
    /// Shows the glossary over the page, at `term` when given; its back button returns.
    void openGlossary(std::optional<std::string> term);
    /// Opens a parameter's help card over the manual, without a plan.
    HelpCardView* openCard(const std::string& id, ostrakel::HelpText::Mode mode);
    HelpCardView* card() const { return card_; }

private:
    void rebuildList();
    void showList();

    bool isolated_;
    SavePicker picker_;
    QLineEdit* search_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QTreeWidget* list_ = nullptr;
    /// Says a search found nothing, above the empty list.
    QLabel* none_ = nullptr;
    QWidget* chapter_ = nullptr;
    QString chapterTitle_;
    QWidget* glossary_ = nullptr;
    QPointer<HelpCardView> card_;
};

} // namespace trevanor
