// The card that keeps saved map pictures of one dive site for use without a network.
#pragma once

#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/sites/site_map_snapshots.hpp"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QDialog;
class QLabel;
class QMessageBox;
class QProgressBar;
class QPushButton;
class QWidget;

namespace trevanor {

class Store;

/// Pictures are taken and saved only while OpenStreetMap maps are switched on; otherwise the
/// card shows what is stored and offers the switch (with its consent question).
class SiteMapCard : public QWidget {
    Q_OBJECT
public:
    SiteMapCard(Store& store, ostrakel::DiveSite site, QWidget* parent = nullptr);

    /// Another site, or the same site moved: the automatic picture is looked at again.
    void setSite(const ostrakel::DiveSite& site);
    const ostrakel::DiveSite& site() const { return site_; }
    ostrakel::SiteMapStyle style() const { return style_; }
    const std::optional<QString>& error() const { return error_; }
    /// Takes the pictures of every offered style; the failure shows under the buttons.
    void save();
    /// The delete question while it is open.
    QMessageBox* deleteQuestion() const;

    /// The picture shown: the style's, else the other style's.
    std::optional<ostrakel::SiteMapSnapshot> shown() const;
    /// The task key: id, online flag, latitude and longitude.
    QString taskKey() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void runTask();
    void askDelete();
    bool busy() const;

    Store& store_;
    ostrakel::DiveSite site_;
    ostrakel::SiteMapStyle style_ = ostrakel::SiteMapStyle::standard;
    std::optional<QString> error_;
    bool saving_ = false;
    QString lastKey_;
    QProgressBar* spinner_ = nullptr;
    QLabel* picture_ = nullptr;
    QLabel* noPicture_ = nullptr;
    QWidget* styles_ = nullptr;
    QButtonGroup* styleGroup_ = nullptr;
    QLabel* date_ = nullptr;
    QLabel* working_ = nullptr;
    QWidget* actions_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* osm_ = nullptr;
    QLabel* errorLine_ = nullptr;
    // Cleared by Qt when the box goes, even while the card itself is being destroyed.
    QPointer<QMessageBox> deleteBox_;
};

/// The card of `site` as a sheet of its own over `parent`; closes with Escape.
QDialog* openSiteMapCard(Store& store, const ostrakel::DiveSite& site, QWidget* parent);

} // namespace trevanor
