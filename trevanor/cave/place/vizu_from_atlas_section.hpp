// What the cave atlas knows about the plan's cave: place, description, facts, open questions,
// published maps and numbered sources.
#pragma once

#include "ostrakel/atlas/vizu_atlas_bundle.hpp"
#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"

#include <QGroupBox>

#include <functional>
#include <map>
#include <string>

class QVBoxLayout;

namespace trevanor {

/// Rows are derived anew on every `setRecord`; the disclosure groups keep their state while
/// the section lives.
class VizuFromAtlasSection : public QGroupBox {
    Q_OBJECT
public:
    /// Opens the atlas browser on a record id; the "open" button shows only with one.
    using OpenAtlas = std::function<void(const std::string& start)>;

    VizuFromAtlasSection(const ostrakel::VizuAtlasBundle& atlas, QWidget* parent = nullptr);
    void setRecord(const ostrakel::VizuAtlasRecord& record, bool byName);
    void setOpenAtlas(OpenAtlas open);

private:
    void rebuild();
    QWidget* planBlock(const ostrakel::VizuAtlasPlanItem& item, const ostrakel::VizuAtlasText& atx,
                       QWidget* parent);

    const ostrakel::VizuAtlasBundle& atlas_;
    ostrakel::VizuAtlasRecord record_;
    bool byName_ = false;
    OpenAtlas open_;
    bool unknownsOpen_ = false;
    bool mapsOpen_ = false;
    bool sourcesOpen_ = false;
    std::map<std::string, bool> moreOpen_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
