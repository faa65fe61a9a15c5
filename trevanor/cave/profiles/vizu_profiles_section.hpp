// The plan form's list of the surveyed cave profiles of the plan's cave site, with the
// community caves of the same site when signed in.
#pragma once

#include "trevanor/cave/profiles/vizu_profile_editor_sheet.hpp"

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/caveplan/shared_vizu.hpp"

#include <QGroupBox>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QVBoxLayout;

namespace trevanor {

class Store;

/// Hidden unless the current plan has a cave plan and a known site.
class VizuProfilesSection : public QGroupBox {
    Q_OBJECT
public:
    /// Asks the diver for a survey file; none when the choice was cancelled.
    using ChooseFile = std::function<std::optional<std::filesystem::path>(QWidget* parent)>;

    explicit VizuProfilesSection(Store& store, QWidget* parent = nullptr);
    void setChooseFile(ChooseFile choose) { chooseFile_ = std::move(choose); }

    const std::optional<VizuProfileRef>& editing() const { return editing_; }
    const std::optional<VizuProfileRef>& sharing() const { return sharing_; }
    const std::optional<std::vector<ostrakel::SharedVizu>>& shared() const { return shared_; }

private:
    void refresh();
    void loadShared();
    void addProfileRow(QVBoxLayout* column, const ostrakel::VizuProfile& profile, bool selected);
    void addSharedRow(QVBoxLayout* column, const ostrakel::SharedVizu& cave);
    void edit(const std::string& id);
    void share(const std::string& id);
    void confirmDelete(const ostrakel::VizuProfile& profile);
    void importSurvey();

    Store& store_;
    ChooseFile chooseFile_;
    std::optional<VizuProfileRef> editing_;
    std::optional<VizuProfileRef> sharing_;
    std::optional<std::vector<ostrakel::SharedVizu>> shared_;
    std::set<std::string> reported_;
    std::optional<std::string> sharedKey_;
    int loadGeneration_ = 0;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
