// What is known about visiting one atlas place: the check date, the warning, the current
// state, facts, restrictions and requirements, links, open questions and numbered sources.
#pragma once

#include "ostrakel/atlas/vizu_atlas_visit.hpp"
#include "ostrakel/text/vizu_atlas_text.hpp"

#include <QFrame>

#include <string>

namespace trevanor {

/// Read-only; addresses that are not absolute http or https are never offered as links.
class VizuAtlasVisitSection : public QFrame {
    Q_OBJECT
public:
    VizuAtlasVisitSection(const ostrakel::VizuAtlasText& tx,
                          const ostrakel::VizuAtlasVisitView& view, QWidget* parent = nullptr);

    /// One restriction, requirement or current entry as shown.
    static std::string datedText(const ostrakel::VizuAtlasText& tx,
                                 const ostrakel::VizuAtlasVisitView& view,
                                 const ostrakel::VizuAtlasVisitDated& entry);
    static std::string factText(const ostrakel::VizuAtlasText& tx,
                                const ostrakel::VizuAtlasVisitFact& fact);
};

} // namespace trevanor
