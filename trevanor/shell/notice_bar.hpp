// The window's one message bar: the newest notice over the foot of the page, or a change's Undo.
#pragma once

#include <QFrame>

#include <cstddef>

class QLabel;
class QPushButton;
class QToolButton;

namespace trevanor {

class Store;

/// Lies over the bottom edge of `over` rather than in its layout, so a notice that comes or
/// goes never moves the page under the pointer. Shows the newest notice with how many more
/// wait; the arrows step through the older ones, OK puts the one shown away. A notice said
/// again while it waits comes forward with how many times it was said.
class NoticeBar : public QFrame {
    Q_OBJECT

public:
    NoticeBar(Store& store, QWidget* over);

    /// The pending undoable change, else the newest notice; hidden when there is neither.
    void showNotice();
    /// Hides the bar and settles its change: undone, or kept for good.
    void close(bool undo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showUndo();
    void showShown();
    void step(int towardsOlder);
    /// Over the foot of `over`, above any foot bar of the page shown there.
    Q_INVOKABLE void place();
    void retranslate();

    Store& store_;
    QLabel* text_ = nullptr;
    QLabel* times_ = nullptr;
    QLabel* more_ = nullptr;
    QToolButton* older_ = nullptr;
    QToolButton* newer_ = nullptr;
    QPushButton* undo_ = nullptr;
    QPushButton* ok_ = nullptr;
    /// The notice shown, counted back from the newest.
    std::size_t fromNewest_ = 0;
};

} // namespace trevanor
