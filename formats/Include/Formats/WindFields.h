#pragma once

#include <cstddef>

// The wind block's numbers as one table: every element below "Wind" (after
// "EffectOptions"), every attribute and curve in it, and the place of its
// value in WindBlock::SRecord. The readers and writers of both programs
// walk this table (WindBlockIo.h), so a value added here is read and written
// everywhere. Constant tables: safe from any thread.
namespace WindBlock
{
enum class EFieldKind
{
    SCALAR, // a float attribute of the element
    CURVE   // a child element of kCurvePoints numbers
};

// What the raw tree file does with a value and the tree's size scale S.
enum class ESizeScale
{
    NONE,
    LENGTH,    // times S
    PER_LENGTH // divided by S; kept when S is 0
};

struct SField
{
    const char* m_pName;
    EFieldKind m_eKind;
    ESizeScale m_eScale;
    // Of the value (a curve's first sample) from the start of its record:
    // SRecord, or the part (SBranchLevel, SLeafGroup) for numbered children.
    std::size_t m_uiOffset;
    // The Modeler writes it into the model file too; the raw tree file has
    // every field.
    bool m_bInModelFile;
};

// An element below "Wind": its own fields, then its numbered children
// ("Level0", "Level1"), each holding the part fields of one record part.
struct SElement
{
    const char* m_pName;
    const SField* m_pFields;
    int m_nFields;
    const char* m_pPartPrefix = nullptr; // null: no numbered children
    const SField* m_pPartFields = nullptr;
    int m_nPartFields = 0;
    int m_nParts = 0;
    std::size_t m_uiFirstPart = 0; // offset of part 0 in SRecord
    std::size_t m_uiPartSize = 0;
};

// The two files with a wind block; they differ only in the order of
// "Rolling" and "Gusting" and in the fields the Modeler leaves out.
enum class EFile
{
    MODEL_FILE,
    RAW_TREE
};

constexpr int kElementCount = 9;
// The element at nIndex (0..kElementCount - 1) in the file's order.
const SElement& ElementAt(EFile eFile, int nIndex);
// False for the four rolling options of branch levels and leaf groups,
// which the Modeler does not have, and outside 0..kOptionCount - 1.
bool IsOptionInModelFile(int nOption);
} // namespace WindBlock
