// A question asked inside the dialog it concerns, rather than in a second dialog over it.
#pragma once

#include <QFrame>
#include <QPointer>

class QLabel;
class QPushButton;
class QHBoxLayout;

namespace trevanor {

/// Lies over the top edge of `host` (a dialog or sheet) without moving its content: a title, a
/// text and the answers. One click answers it and it goes. When the host is hidden first, the
/// question is withdrawn unanswered, so its owner can ask again where the diver is.
class InlineQuestion : public QFrame {
    Q_OBJECT
public:
    InlineQuestion(QWidget* host, const QString& title, const QString& text);

    /// Answers in the order added, the last one at the right.
    QPushButton* addButton(const QString& text);
    /// The safe answer: Escape gives it, anywhere in the host, and the keys go back to where
    /// they were before the question came.
    void setEscapeAnswer(QPushButton* button);
    /// Stands over the host's foot (its buttons' row) instead of its top, so that the title and
    /// the fields just typed in stay in sight.
    void keepToFoot() { foot_ = true; }
    /// Never lies over `control` (a widget inside the host, usually the one that raised the
    /// question): placed where it would, it moves just below the control, else just above it.
    void keepClearOf(QWidget* control);
    /// Shows the question over the host.
    void ask();

signals:
    /// Then the question deletes itself.
    void answered(QPushButton* button);
    /// The host went away before an answer; the question deletes itself.
    void withdrawn();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    /// `plain`, or a top clear of `clearOf_` for a question `tall` high.
    int clearTop(int plain, int tall) const;
    void answer(QPushButton* button);

    QWidget* host_;
    QHBoxLayout* buttons_;
    QPushButton* escape_ = nullptr;
    QPointer<QWidget> keysBefore_;
    QPointer<QWidget> clearOf_;
    bool foot_ = false;
    bool done_ = false;
};

} // namespace trevanor
