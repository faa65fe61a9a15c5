// The slate of a computed guided plan in a sheet: the card to read, copy, share, save as PDF and
// print, and for a cave plan its printable slate pages.
#pragma once

#include "ostrakel/guided/duzedurid_mapper.hpp"

#include <QDialog>

#include <filesystem>
#include <string>
#include <vector>

namespace trevanor {

class Store;

class PlanSlateSheet : public QDialog {
    Q_OBJECT
public:
    /// `name` titles the sheet and is written into the slate in place of the run's own name;
    /// `notes` go under an open-water or rebreather slate; `shown` is the tree the run is of.
    PlanSlateSheet(Store& store, ostrakel::DuzeduridRun run, const ostrakel::ModeTree& shown,
                   std::string name, std::vector<std::string> notes, QWidget* parent = nullptr);
    const std::string& slateText() const { return text_; }
    /// The slate's A4 pages written to `path` under `title`, as the technical planner writes
    /// its slate; says where it went or why it failed, and a failure keeps the old file.
    bool savePdf(const std::filesystem::path& path, const std::string& title, bool fails);

private:
    Store& store_;
    std::string text_;
};

} // namespace trevanor
