// Closing a sheet that holds typed work asks inside it first, whatever closed it.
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

    /// True when the sheet stays open because the question is asked (or already open).
    bool holds();
    /// The open question, while there is one.
    InlineQuestion* question() const { return question_; }

private:
    QDialog* sheet_;
    std::function<bool()> unsaved_;
    QPointer<InlineQuestion> question_;
    bool released_ = false;
};

} // namespace trevanor
