// The cave sheet in the plan form: a button that opens the sheet of the current plan in a
// window of its own.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

class QPushButton;

namespace trevanor {

class Store;
class VizuSheetCard;

/// The sheet card under a title and a close button, in a scroll view.
class VizuSheetScreen : public QDialog {
    Q_OBJECT
public:
    explicit VizuSheetScreen(Store& store, QWidget* parent = nullptr);

    VizuSheetCard* card() const { return card_; }

private:
    VizuSheetCard* card_;
};

class VizuSheetSection : public QWidget {
    Q_OBJECT
public:
    explicit VizuSheetSection(Store& store, QWidget* parent = nullptr);

    /// The open sheet window, if any.
    VizuSheetScreen* screen() const { return screen_; }
    /// Opens the sheet window (once).
    void open();

private:
    void refresh();

    Store& store_;
    QPushButton* button_;
    QPointer<VizuSheetScreen> screen_;
};

} // namespace trevanor
