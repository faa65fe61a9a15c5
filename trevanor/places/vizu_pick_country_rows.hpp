// The cave picker's rows by country and region: the diver's own caves, then the atlas caves of
// the chosen country and region.
#pragma once

#include "ostrakel/atlas/vizu_atlas_bundle.hpp"
#include "ostrakel/cave/route/vizu_pick.hpp"
#include "ostrakel/places/dive_site.hpp"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace ostrakel {
class Settings;
}

namespace trevanor {

/// The selection starts from the one saved in `defaults` (matched against the catalogue); every
/// change is saved there at once, before `onAtlas` runs. Own rows leave it alone.
class VizuPickCountryRows : public QWidget {
    Q_OBJECT
public:
    using OnOwn = std::function<void(const ostrakel::DiveSite&)>;
    using OnAtlas = std::function<void(const std::string&)>;

    VizuPickCountryRows(std::vector<ostrakel::DiveSite> own, const ostrakel::VizuAtlasBundle& atlas,
                        ostrakel::Settings& defaults, OnOwn onOwn, OnAtlas onAtlas,
                        QWidget* parent = nullptr);

    const ostrakel::VizuPick::Selection& selection() const { return sel_; }
    /// The own caves in the order shown.
    static std::vector<ostrakel::DiveSite> ownCaves(const std::vector<ostrakel::DiveSite>& own,
                                                    const std::string& lang);

private:
    void rebuild();
    void apply(ostrakel::VizuPick::What what, const std::string& value);

    std::vector<ostrakel::DiveSite> own_;
    const ostrakel::VizuAtlasBundle& atlas_;
    ostrakel::Settings& defaults_;
    OnOwn onOwn_;
    OnAtlas onAtlas_;
    ostrakel::VizuPick::Selection sel_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
