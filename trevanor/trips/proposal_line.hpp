// A value proposed from other data, with an accept button and a button that sets it aside;
// the choice holds while the proposal's text stays the same.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace trevanor {

class ProposalLine : public QWidget {
    Q_OBJECT
public:
    enum class State { offered, accepted, setAside };

    /// `onFix` runs before the line is set aside; empty, the button only sets it aside.
    ProposalLine(const QString& why, std::function<void()> onAccept,
                 std::function<void()> onFix = {}, QWidget* parent = nullptr);

    /// Names the line and its parts: `<stem>.why`, `.accept`, `.fix` and `.accepted`.
    void setStem(const QString& stem);
    /// A different proposal starts afresh, offered; the same one keeps the choice made.
    void setWhy(const QString& why);
    const QString& why() const { return why_; }
    /// Set aside, offered again as it stood (the correction it was set aside for was dropped).
    void offerAgain();
    State state() const { return state_; }

    QPushButton* acceptButton() const { return accept_; }
    QPushButton* fixButton() const { return fix_; }

private:
    void present(State state);

    QString why_;
    std::function<void()> onAccept_;
    std::function<void()> onFix_;
    State state_ = State::offered;
    QWidget* offered_;
    QLabel* text_;
    QPushButton* accept_;
    QPushButton* fix_;
    QLabel* accepted_;
};

} // namespace trevanor
