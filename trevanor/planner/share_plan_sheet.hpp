// The sheet that hands a plan to other people: a server share link or an offline text, each
// with its QR code.
#pragma once

#include "trevanor/state/said.hpp"

#include "ostrakel/docs/plan_share_link.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QDialog>
#include <QImage>
#include <QWidget>

#include <optional>
#include <string>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace trevanor {

class Store;

/// The QR code of a text, drawn cell for cell at most 300 pixels wide; nothing when no code
/// can be made of the text.
class QrView : public QWidget {
    Q_OBJECT
public:
    explicit QrView(const std::string& text, QWidget* parent = nullptr);
    /// The bitmap drawn; null when there is none.
    const QImage& image() const { return image_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// The drawn side within `room` pixels.
    int fittedSide(int room) const;

    QImage image_;
};

class SharePlanSheet : public QDialog {
    Q_OBJECT
public:
    /// `slateText` none hides the slate buttons.
    SharePlanSheet(Store& store, ostrakel::PlanInput plan,
                   std::optional<std::string> slateText = std::nullopt, QWidget* parent = nullptr);

    /// 0: the link pane, 1: the offline pane.
    int tab() const { return tab_; }
    void setTab(int tab);

private:
    void rebuild();
    /// The sheet's own texts in the language of the moment.
    void retitle();
    void buildLinkPane(QVBoxLayout* column);
    void buildOfflinePane(QVBoxLayout* column);
    void create();
    QToolButton* copyButton(std::string text, bool marks);

    Store& store_;
    ostrakel::PlanInput plan_;
    std::optional<std::string> slateText_;
    int tab_ = 1;
    std::optional<ostrakel::PlanShareLink> link_;
    bool busy_ = false;
    std::optional<Said> failure_;
    bool copied_ = false;
    QWidget* pane_ = nullptr;
    QVBoxLayout* holder_ = nullptr;
    QToolButton* segments_[2] = {nullptr, nullptr};
    QLabel* title_ = nullptr;
    QToolButton* slate_ = nullptr;
    QToolButton* slateCopy_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace trevanor
