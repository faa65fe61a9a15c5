// The certifications tab: what the cards allow, the table of cards, and the roads to add,
// edit, show and delete a card, or to open the card a link names.
#pragma once

#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/cert/document_text.hpp"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QStackedWidget;
class QTableWidget;
class QVBoxLayout;

namespace trevanor {

class CertExpiredControl;
class CertificationEditor;
class HeldBadge;
class StatusBadge;
class Store;

/// What all cards allow, notes on missing or expired cards, and a hint while checks are off.
class CertLevelSummary : public QWidget {
    Q_OBJECT
public:
    explicit CertLevelSummary(Store& store, QWidget* parent = nullptr);
    void refresh();

private:
    Store& store_;
    QVBoxLayout* lines_ = nullptr;
};

class CertificationsView : public QWidget {
    Q_OBJECT
public:
    /// Makes the recogniser each editor uses; tests hand in their own.
    using RecognizerFactory = std::function<std::shared_ptr<ostrakel::TextRecognizer>()>;

    explicit CertificationsView(Store& store, RecognizerFactory recognizers = {},
                                QWidget* parent = nullptr);

    /// Opens the editor of the card a pending `cert` link names and clears the link; other
    /// kinds stay for their screens.
    void consumeLink();
    /// The editor sheet shown, if any.
    CertificationEditor* editor() const;
    void edit(const ostrakel::DiverCertification& card);
    void present(const ostrakel::DiverCertification& card);
    /// Asks, then deletes the card and its scan.
    void askDelete(const ostrakel::DiverCertification& card);

private:
    /// The widgets of one table row, kept across rebuilds.
    struct Row {
        ostrakel::Uuid cardId;
        QWidget* levelBox = nullptr;
        QLabel* level = nullptr;
        QLabel* line = nullptr;
        /// Hidden: the reading once accepted or withdrawn, so the line keeps room for both.
        QLabel* lineOther = nullptr;
        CertExpiredControl* expired = nullptr;
        int expiredState = -1;
        StatusBadge* badge = nullptr;
        HeldBadge* held = nullptr;
        bool hasFile = false;
        bool fileShown = false;
    };

    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void rebuild();
    /// The Level column as wide as its widest cell needs, or the room left, and each row as
    /// tall as its Level cell is at that width: the cell wraps, and a row sized on its
    /// unwrapped text would cut it.
    void fitLevels();
    Row makeRow(int row);
    const ostrakel::DiverCertification* cardWithId(const ostrakel::Uuid& id) const;

    Store& store_;
    RecognizerFactory recognizers_;
    CertLevelSummary* summary_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QTableWidget* table_ = nullptr;
    QPointer<QWidget> editor_;
    std::vector<ostrakel::DiverCertification> cards_;
    std::vector<Row> rows_;
    /// The cards in the order the list shows them while the page is shown.
    std::vector<ostrakel::Uuid> shownOrder_;
    bool orderDropped_ = false;
};

} // namespace trevanor
