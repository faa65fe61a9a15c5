// The Save of the plan a page shows, marked so that the window's File menu saves that plan by
// the page's own button.
#pragma once

#include <QEvent>
#include <QObject>

class QAbstractButton;
class QWidget;

namespace trevanor {

/// Owned by the button it marks. Whenever the button is shown, hidden, turned on or off, its
/// window is sent `changedEvent` (posted, so that it reads the button as it then stands).
class PageSave : public QObject {
    Q_OBJECT
public:
    /// `saved`: the plan is saved already and the button only says so.
    PageSave(QAbstractButton* button, bool saved);

    /// The marked Save shown at or under `root`; none without one.
    static const PageSave* shownUnder(const QWidget* root);
    static QEvent::Type changedEvent();

    QAbstractButton* button() const { return button_; }
    bool saved() const { return saved_; }
    /// A click saves the plan now: shown, on, and not saved already.
    bool ready() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* button_;
    bool saved_;
};

} // namespace trevanor
