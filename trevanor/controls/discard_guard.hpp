// Closing a sheet or window that holds typed work asks inside it first, whatever closed it.
#pragma once

#include "trevanor/controls/inline_question.hpp"

#include <QObject>
#include <QPointer>

#include <functional>

class QDialog;

namespace trevanor {

/// Held by an editing sheet; its reject() calls holds() first and returns when it does. Cancel,
/// Escape, Ctrl+W and Ctrl+Q all reject, so each one asks "Keep editing" or "Discard" over the
/// sheet while `unsaved` holds; "Discard" rejects the sheet for good. A sheet without unsaved
/// work closes at once.
class DiscardGuard : public QObject {
    Q_OBJECT
public:
    DiscardGuard(QDialog* sheet, std::function<bool()> unsaved);
    /// The same over a page (or any widget) of a window, said of the page: "Discard" runs
    /// `discarded`, after which holds() is false.
    DiscardGuard(QWidget* host, std::function<bool()> unsaved, std::function<void()> discarded);

    /// The question's text from the catalogue, for work that is not a sheet's.
    void setNote(int textId) { noteText_ = textId; }
    /// The control that asks: the question never lies over it.
    void keepClearOf(QWidget* control) { clearOf_ = control; }

    /// True when the sheet stays open because the question is asked (or already open).
    bool holds();
    /// The open question, while there is one.
    InlineQuestion* question() const { return question_; }

private:
    QWidget* host_;
    std::function<bool()> unsaved_;
    std::function<void()> discarded_;
    QPointer<InlineQuestion> question_;
    QPointer<QWidget> clearOf_;
    bool released_ = false;
    /// A sheet's question stands over its buttons, clear of the fields typed in.
    bool atFoot_ = false;
    int noteText_;
};

/// Marks typed work held by a page that is not a sheet of its own (a form inside the main
/// window), so that closing the window asks first. Owned by the page it marks.
class TypedWork : public QObject {
    Q_OBJECT
public:
    TypedWork(QWidget* page, std::function<bool()> unsaved);

    /// True when a page at or under `root` holds typed work.
    static bool under(const QWidget* root);

private:
    std::function<bool()> unsaved_;
};

} // namespace trevanor
