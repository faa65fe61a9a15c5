// The unfoldable details of an atlas record card: about, the members of a system, the notes by
// topic and the numbered sources, all tied together by the record's source numbers.
#pragma once

#include "ostrakel/atlas/vizu_atlas_bundle.hpp"
#include "ostrakel/text/vizu_atlas_text.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace trevanor {

class VizuAtlasModel;

/// Draws one numbered source of a record's list; the record screen names the row.
using VizuAtlasSourceRowBuilder =
    std::function<QWidget*(const ostrakel::VizuAtlasText& tx,
                           const ostrakel::VizuAtlasSource& source, int number, QWidget* parent)>;

/// The builders of the record card's details. Reads the model and the catalogue it is given;
/// both must outlive the widgets it builds. Links to other places push onto the model's path.
class VizuAtlasRecordDetails {
public:
    using Numbers = std::map<std::string, int, std::less<>>;

    VizuAtlasRecordDetails(ostrakel::VizuAtlasText tx, const ostrakel::VizuAtlasCatalog& catalog,
                           ostrakel::VizuAtlasRecord record, VizuAtlasModel& model,
                           VizuAtlasSourceRowBuilder sourceRow = {});

    /// Each source id of the record at its position from 1; a repeated id keeps its first
    /// position, and ids the catalogue does not know keep theirs, so shown numbers may skip.
    static Numbers numbers(const ostrakel::VizuAtlasRecord& record);
    /// "[n]" for each id with a number, each number once, in the given order; ids the record
    /// does not list give nothing.
    static std::string refs(const Numbers& numbers, const std::vector<std::string>& ids);
    const Numbers& numbers() const { return numbers_; }
    std::string refs(const std::vector<std::string>& ids) const { return refs(numbers_, ids); }

    /// An alias as listed among the other names: the name, its qualifiers, a blank and its mark.
    std::string otherName(const ostrakel::VizuAtlasAlias& alias) const;
    /// The note's source line: who and when, its pages, a blank and its mark.
    std::string noteSourceLine(const ostrakel::VizuAtlasNote& note) const;

    /// The rows of the about part; never empty (verification, access and description always).
    QWidget* about(QWidget* parent) const;
    /// Nothing for a record that is not a system or has no members.
    QWidget* members(QWidget* parent) const;
    /// Nothing without notes of a known topic and without open questions.
    QWidget* notes(QWidget* parent) const;
    QWidget* note(const ostrakel::VizuAtlasNote& note, QWidget* parent) const;
    /// Always drawn; one row per source the catalogue knows (none without a row builder).
    QWidget* sources(QWidget* parent) const;

private:
    ostrakel::VizuAtlasText tx_;
    const ostrakel::VizuAtlasCatalog& catalog_;
    ostrakel::VizuAtlasRecord record_;
    VizuAtlasModel& model_;
    VizuAtlasSourceRowBuilder sourceRow_;
    Numbers numbers_;
};

} // namespace trevanor
