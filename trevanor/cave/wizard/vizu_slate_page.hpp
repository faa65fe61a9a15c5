// The cave wizard's slate sheet: the slate card of the current cave plan and its printable
// pages.
#pragma once

#include <QScrollArea>

class QLabel;
class QProgressBar;
class QVBoxLayout;

namespace trevanor {

class SlateView;
class Store;
class VizuSlatePagesView;

/// Follows the state: a progress line until a cave result is there, then the slate card and,
/// unless the result carries an error, the slate pages.
class VizuSlatePage : public QScrollArea {
    Q_OBJECT
public:
    explicit VizuSlatePage(Store& store, QWidget* parent = nullptr);

    SlateView* slate() const { return slate_; }
    VizuSlatePagesView* pages() const { return pages_; }

private:
    void refresh();

    Store& store_;
    QVBoxLayout* column_;
    QWidget* progress_;
    QLabel* progressText_;
    SlateView* slate_ = nullptr;
    VizuSlatePagesView* pages_ = nullptr;
};

} // namespace trevanor
