// The sheet in which the user settles one record changed on this device and on the server:
// both versions side by side, or one choice per differing field.
#pragma once

#include "ostrakel/sync/sync_conflict.hpp"
#include "ostrakel/sync/sync_resolution.hpp"

#include <QDialog>

#include <map>
#include <set>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace trevanor {

class Store;

class SyncConflictView : public QDialog {
    Q_OBJECT
public:
    SyncConflictView(Store& store, ostrakel::SyncRecordConflict conflict,
                     QWidget* parent = nullptr);

    const ostrakel::SyncRecordConflict& conflict() const { return conflict_; }
    /// A newer server version of the same record: shown on the page now open.
    void setConflict(ostrakel::SyncRecordConflict conflict);
    bool busy() const { return busy_; }
    bool choosing() const { return choosing_; }
    const std::set<std::string>& pickTheirs() const { return pickTheirs_; }
    /// The diver's pick per field changed on both sides (mine where none is listed).
    const std::map<std::string, ostrakel::SyncResolution::Pick>& picks() const { return picks_; }

private:
    void buildMain();
    void buildChoices();
    void showPage();
    void setBusy(bool busy);
    void keepMine();
    void merge();
    void apply();
    /// Runs `start` with a completion that clears `busy` while the sheet lives.
    template <class Start> void whileBusy(Start start);

    Store& store_;
    ostrakel::SyncRecordConflict conflict_;
    bool busy_ = false;
    bool choosing_ = false;
    std::set<std::string> pickTheirs_;
    std::map<std::string, ostrakel::SyncResolution::Pick> picks_;
    QStackedWidget* pages_ = nullptr;
    QWidget* mainPage_ = nullptr;
    QWidget* choicePage_ = nullptr;
};

} // namespace trevanor
