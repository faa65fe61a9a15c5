// The frame of the trip screens' editing sheets: heading, form rows, delete, cancel and save.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

class QFormLayout;
class QPushButton;
class QStackedWidget;

namespace trevanor {

class DiscardGuard;

/// Decides nothing about the edited record: it calls the actions it is given. Save closes the
/// sheet only when the action accepts; a refusal leaves every typed value in place.
class EditorSheet : public QDialog {
    Q_OBJECT
public:
    explicit EditorSheet(const QString& title, QWidget* parent = nullptr);

    QFormLayout* form() const { return form_; }
    void setCanSave(bool canSave);
    void setSaveAction(std::function<bool()> save) { save_ = std::move(save); }
    /// Shows the delete button only with both a title and an action.
    void setDeleteAction(const QString& title, std::function<void()> onDelete);

    QPushButton* saveButton() const { return saveButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QPushButton* deleteButton() const { return deleteButton_; }

    /// Runs the save action when saving is allowed; closes the sheet when it accepts.
    void trySave();
    /// What tells typed work from the record as opened; while it holds, Cancel, Escape and
    /// Ctrl+Q ask inside the sheet first.
    void setUnsaved(std::function<bool()> unsaved);
    void reject() override;

    /// Shows `panel` in the place of the rows and their buttons, taking it over: a choice made
    /// on the way to Save (a zone) stays in this sheet rather than opening a window over it.
    /// The rows wait behind it as they were left, scroll and typed values alike.
    void showAside(QWidget* panel);
    /// The rows back as they were left; the panel goes. For a double click's time the rows
    /// take no clicks. Nothing when no panel is shown.
    void closeAside();
    QWidget* aside() const { return aside_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QStackedWidget* pages_;
    QWidget* formPage_;
    QPointer<QWidget> aside_;
    QFormLayout* form_;
    QPushButton* deleteButton_;
    QPushButton* cancelButton_;
    QPushButton* saveButton_;
    std::function<bool()> save_;
    std::function<void()> onDelete_;
    QString deleteTitle_;
    DiscardGuard* guard_ = nullptr;
};

} // namespace trevanor
