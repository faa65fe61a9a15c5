// The glossary: a searchable list of term cards, shown in a sheet, a window or a manual page.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace trevanor {

class HelpGlossaryView : public QWidget {
    Q_OBJECT
public:
    /// `initial` is outlined and scrolled to the top shortly after the view first shows.
    explicit HelpGlossaryView(std::optional<std::string> initial = std::nullopt,
                              QWidget* parent = nullptr);

    QString query() const;
    void setQuery(const QString& query);
    const std::optional<std::string>& focus() const { return focus_; }
    /// What a related-term button does: every term listed again, that one outlined on top.
    void focusTerm(const std::string& id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void outline();
    void scrollToFocus();
    QWidget* buildCard(const std::string& id);

    std::optional<std::string> initial_;
    std::optional<std::string> focus_;
    bool started_ = false;
    QLineEdit* search_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* cards_ = nullptr;
    QLabel* empty_ = nullptr;
};

class HelpGlossarySheet : public QDialog {
    Q_OBJECT
public:
    explicit HelpGlossarySheet(std::optional<std::string> initial = std::nullopt,
                               QWidget* parent = nullptr);
    HelpGlossaryView* view() const { return view_; }

private:
    HelpGlossaryView* view_ = nullptr;
};

/// Opens the glossary in a sheet; the object name is the tag its user gives it.
class HelpGlossaryButton : public QPushButton {
    Q_OBJECT
public:
    explicit HelpGlossaryButton(const QString& tag, QWidget* parent = nullptr);
    /// The open sheet, if any.
    HelpGlossarySheet* sheet() const { return sheet_; }

private:
    HelpGlossarySheet* sheet_ = nullptr;
};

/// The application's own glossary window: at most one, brought to the front when reopened.
class HelpGlossaryWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpGlossaryWindow(QWidget* parent = nullptr);
};

} // namespace trevanor
