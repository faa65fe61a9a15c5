// The sheet in which a diver writes a community cave card, new or an edit, and sends it for
// review.
#pragma once

#include "trevanor/cards/vizu_card_support.hpp"

#include "ostrakel/caveplan/vizu_card.hpp"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace trevanor {

class DiscardGuard;
class Store;

/// Edits its own copy of the request's card; a new card is sent whole, an edit as the facts
/// that changed. The card check runs first and a card that fails it is never sent. Success
/// shows the thank-you alert, whose button closes the sheet; failures stay in the sheet.
class VizuCardFormSheet : public QDialog {
    Q_OBJECT
public:
    VizuCardFormSheet(Store& store, VizuCardFormRequest request, QWidget* parent = nullptr);

    const ostrakel::VizuCard& card() const { return card_; }
    void send();
    bool busy() const { return busy_; }
    const std::optional<std::string>& error() const { return error_; }

    static constexpr std::size_t maxPoints = 40;
    static constexpr std::size_t maxSumps = 20;
    static constexpr std::size_t maxSources = 10;

    /// A point appended after the farthest, at the depth of the last in list order (else the
    /// entry depth, else 0).
    static ostrakel::VizuCardPoint nextPoint(const ostrakel::VizuCard& card);

protected:
    void reject() override;

private:
    void rebuild();
    void rebuildRows();
    void showState();
    void pointRow(QVBoxLayout* column, std::size_t at);
    void sumpRow(QVBoxLayout* column, std::size_t at);
    void sourceRow(QVBoxLayout* column, std::size_t at);

    Store& store_;
    VizuCardFormRequest request_;
    ostrakel::VizuCard card_;
    std::string comment_;
    bool anonymous_ = false;
    bool consent_ = false;
    bool busy_ = false;
    std::optional<std::string> error_;
    bool sent_ = false;

    QVBoxLayout* form_ = nullptr;
    QWidget* haloclineRow_ = nullptr;
    QVBoxLayout* pointsColumn_ = nullptr;
    QVBoxLayout* sumpsColumn_ = nullptr;
    QVBoxLayout* sourcesColumn_ = nullptr;
    QPushButton* addPoint_ = nullptr;
    QPushButton* addSump_ = nullptr;
    QPushButton* addSource_ = nullptr;
    QLabel* errorLine_ = nullptr;
    QWidget* busyRow_ = nullptr;
    QPushButton* sendButton_ = nullptr;
    DiscardGuard* guard_ = nullptr;
};

} // namespace trevanor
