// Where a cave plan's dive takes place: the chosen site or atlas cave, or the cave picker.
#pragma once

#include "trevanor/places/vizu_picker.hpp"

#include "ostrakel/atlas/vizu_atlas_bundle.hpp"
#include "ostrakel/util/uuid.hpp"

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QGroupBox;
class QVBoxLayout;

namespace trevanor {

class Store;
class VizuFromAtlasSection;
class VizuIntroSheet;

/// Reads everything from the application state and follows its changes.
class VizuPlaceSection : public QWidget {
    Q_OBJECT
public:
    enum class State { none, site, atlas, choosing };
    using ChooseFile = std::function<std::optional<std::filesystem::path>(QWidget* parent)>;
    using MakeLocator = std::function<std::unique_ptr<VizuLocator>()>;
    /// Opens the community cave cards, near the site when one is given.
    using OpenCards = std::function<void(const std::optional<ostrakel::DiveSite>& site)>;

    explicit VizuPlaceSection(Store& store, QWidget* parent = nullptr);

    /// The atlas the section reads; the shared one unless replaced. Must outlive the section.
    void setAtlas(const ostrakel::VizuAtlasBundle& atlas);
    void setChooseFile(ChooseFile choose) { chooseFile_ = std::move(choose); }
    /// Both rebuild the rows: a picker on screen is replaced by one that uses them.
    void setLocator(MakeLocator make);
    void setFetch(VizuPicker::Fetch fetch);
    /// The card buttons show only with a card browser to open.
    void setOpenCards(OpenCards open);
    void setOpenAtlas(std::function<void(const std::string&)> open);

    State state() const { return state_; }
    bool changing() const { return changing_; }

private:
    void refresh();
    void build(State state);
    void siteRows(QVBoxLayout* column, const ostrakel::DiveSite& site);
    void atlasRows(QVBoxLayout* column, const ostrakel::VizuAtlasRecord& record);
    void choosingRows(QVBoxLayout* column, bool canReturn);
    void introButton(QVBoxLayout* column);
    void showIntro();
    void importSurvey(const ostrakel::DiveSite& site);
    void draw(const ostrakel::DiveSite& site);
    void setChanging(bool changing);
    const ostrakel::VizuAtlasCatalog* catalog() const;

    Store& store_;
    const ostrakel::VizuAtlasBundle* atlas_;
    ChooseFile chooseFile_;
    MakeLocator makeLocator_;
    VizuPicker::Fetch fetch_;
    OpenCards openCards_;
    std::function<void(const std::string&)> openAtlas_;
    bool changing_ = false;
    bool introChecked_ = false;
    std::optional<ostrakel::Uuid> planId_;
    State state_ = State::none;
    std::string shownKey_;
    QGroupBox* box_;
    QVBoxLayout* boxLayout_;
    QWidget* content_ = nullptr;
    VizuFromAtlasSection* fromAtlas_;
    QPointer<VizuIntroSheet> intro_;
    QPointer<QWidget> introWaitingOn_;
};

} // namespace trevanor
