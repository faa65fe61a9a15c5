// A code or browser sign-in started from a screen, with its code sheet.
#include "trevanor/shell/device_sign_in.hpp"

#include "trevanor/shell/device_code_sheet.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_account.hpp"
#include "trevanor/state/store_sync.hpp"

#include "ostrakel/sync/build_info.hpp"
#include "ostrakel/sync/sync_client.hpp"

#include <QWidget>

namespace trevanor {

DeviceSignIn::DeviceSignIn(Store& store, QWidget* sheetParent)
    : QObject(sheetParent), store_(store), sheetParent_(sheetParent) {}

void DeviceSignIn::start(bool web) {
    if (stop_) {
        return;
    }
    // A first sign-in on a fresh installation goes to the system's own server.
    if (store_.sync().syncAccount().server.empty()) {
        store_.sync().client().setServer(ostrakel::BuildInfo::defaultServer());
        store_.sync().publishSyncAccount();
    }
    stop_ = std::make_shared<std::stop_source>();
    failure_.reset();
    emit runningChanged();
    const auto stop = stop_;
    QPointer<DeviceSignIn> self(this);
    auto progress = [self, stop](const std::string& code, const std::string& url) {
        if (!self || self->stop_ != stop || stop->stop_requested()) {
            return;
        }
        auto* sheet = new DeviceCodeSheet(
            self->store_, QString::fromStdString(code), QString::fromStdString(url),
            [stop] { stop->request_stop(); }, self->sheetParent_->window());
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        // Any way the sheet goes away ends the wait for the code.
        QObject::connect(sheet, &QDialog::finished, sheet, [stop] { stop->request_stop(); });
        self->sheet_ = sheet;
        sheet->open();
    };
    auto done = [self, stop] {
        if (!self || self->stop_ != stop) {
            return;
        }
        // Read before the sheet closes: its closing stops the wait as a cancel does.
        if (!stop->stop_requested() && !self->store_.sync().syncAccount().isSignedIn()) {
            self->failure_ = self->store_.said();
        }
        if (self->sheet_) {
            self->sheet_->close();
        }
        self->stop_.reset();
        emit self->runningChanged();
    };
    if (web) {
        store_.account().webLogin(std::move(progress), std::move(done), stop->get_token());
    } else {
        store_.sync().syncDeviceLogin(std::move(progress), std::move(done), stop->get_token());
    }
}

} // namespace trevanor
