#pragma once

#include "generation/EditorPoint.h"

#include <cstddef>
#include <string>
#include <vector>

class CGenerator;
class CTreeModel;
struct AssetDropRecord;

// An asset dragged from an asset pane and dropped on a generator box of the
// generation editor: which generator receives it, which of its properties
// can take it, the texts the choice among them shows, and the change on the
// receiving generator and its fellows. Without widgets; GUI thread only.
namespace GeneratorAssetDrop
{
// One property that can take the asset: its name (a ':' path) and the
// property index the asset is written to.
struct Candidate
{
    std::string m_strName;
    int m_nDataIndex = -1;
};

// The first generator in list order, not hidden by a collapse, closer than
// 1.0 to the graph position; null without one.
CGenerator* GeneratorAt(const CTreeModel& model, const EditorPoint& graph);

// The record of a drop payload, which must be exactly 12 bytes long (the
// record reader accepts longer ones); false, the record unchanged, otherwise.
bool ReadPayload(const unsigned char* pBytes, size_t nSize, AssetDropRecord& record);

// Whether the model's library of the record's kind holds its id. A drag from
// another Modeler process carries the ids of another library. Colour sets
// are not listed by the library and always pass, as does a model without one.
bool LibraryHolds(const CTreeModel& model, const AssetDropRecord& record);

// The receiving generator's properties that can take an asset of the kind
// (material, mesh, displacement or colour set), in property order.
std::vector<Candidate> CollectCandidates(const CGenerator& generator, int nKind);

// The popup entry of a candidate: a prefix, the name's last ':' label
// lower-cased, and a suffix; bAdd is Alt held as the menu is built.
std::string EntryText(int nKind, const std::string& strName, bool bAdd);

// Applies the asset at the data index to the drop targets of the receiving
// generator that share its template, each with its own undo step where the
// kind records one, then asks for the recompute and rebuild. Masks ignore
// the data index and the template. Answers how many generators changed.
int Apply(CTreeModel& model, CGenerator& receiver, const AssetDropRecord& record, int nDataIndex, bool bAdd);
} // namespace GeneratorAssetDrop
