// The community block of an atlas record: the cave's published contributions from the shared
// feed copy, the update button and the last pull's status, and the testers' switch.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QVBoxLayout;

namespace trevanor {

class AtlasCommunityModel;

/// Reference only: it changes no plan. Keeps no data of its own and redraws whenever the model
/// changes. Hidden, taking no room, while neither block shows. Object names: "atlas-community",
/// "atlas-community-testers", "atlas-community-toggle", "atlas-community-block",
/// "atlas-community-empty", "atlas-published-" and an id, "atlas-community-sync",
/// "atlas-community-progress" and "atlas-community-note".
class AtlasCommunitySection : public QWidget {
    Q_OBJECT
public:
    /// `model` must outlive the section.
    AtlasCommunitySection(std::string vizuId, AtlasCommunityModel& model,
                          QWidget* parent = nullptr);

    const std::string& vizuId() const { return vizuId_; }
    /// Shows another cave; its block pulls again.
    void setVizuId(std::string vizuId);

private:
    void rebuild();
    QWidget* testersBlock();
    QWidget* communityBlock();

    std::string vizuId_;
    AtlasCommunityModel& model_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
    /// The cave whose block has started its pull since it last came on screen.
    std::optional<std::string> pulledFor_;
};

/// The record screen's hook: a section on the given model for each record shown.
std::function<QWidget*(const std::string& vizuId, QWidget* parent)>
atlasCommunitySectionFactory(AtlasCommunityModel& model);

} // namespace trevanor
