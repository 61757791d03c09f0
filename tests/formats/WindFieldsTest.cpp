// The wind block's field table against its record: every float of the
// record has exactly one field, so a value added to the record without a
// name in the table fails here; and a walk out and back in through the
// table brings every value home.

#include "Formats/WindBlockIo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
using WindBlock::EFile;
using WindBlock::SElement;
using WindBlock::SField;
using WindBlock::SRecord;

// A curve field stands for kCurvePoints floats in a row, a field of another kind for a single one.
int FloatsOf(const SField& field)
{
    return field.m_eKind == WindBlock::EFieldKind::CURVE ? WindBlock::kCurvePoints : 1;
}

// How many fields cover each float of the record behind the options.
std::vector<int> Coverage(EFile eFile)
{
    std::vector<int> anCover(WindBlock::kRecordFloatCount, 0);
    // uiBase is the byte offset that the fields' own offsets count from: 0 for an element's own
    // fields, the start of the part for those of a repeated part.
    auto cover = [&anCover](std::size_t uiBase, const SField* pFields, int nFields) {
        for (int i = 0; i < nFields; ++i)
        {
            // Turns a byte offset into a float index counted from m_fStrengthResponse: a field 8
            // bytes behind it gets index 2. An offset before it wraps to a huge unsigned number,
            // which the bounds check below then skips.
            const std::size_t uiFirst = (uiBase + pFields[i].m_uiOffset - offsetof(SRecord, m_fStrengthResponse)) / sizeof(float);
            for (int n = 0; n < FloatsOf(pFields[i]); ++n)
                if (uiFirst + n < anCover.size())
                    ++anCover[uiFirst + n];
        }
    };
    for (int nElement = 0; nElement < WindBlock::kElementCount; ++nElement)
    {
        const SElement& element = WindBlock::ElementAt(eFile, nElement);
        cover(0, element.m_pFields, element.m_nFields);
        // One table of part fields serves all parts of an element, each m_uiPartSize bytes after
        // the one before; part 2 starts at m_uiFirstPart + 2 * m_uiPartSize.
        for (int nPart = 0; nPart < element.m_nParts; ++nPart)
            cover(element.m_uiFirstPart + element.m_uiPartSize * nPart, element.m_pPartFields,
                  element.m_nPartFields);
    }
    return anCover;
}

TEST(WindFields, EveryFloatOfTheRecordHasExactlyOneFieldInBothFiles)
{
    for (EFile eFile : {EFile::MODEL_FILE, EFile::RAW_TREE})
    {
        // A count of 0 is a float without a field, 2 or more means that fields overlap.
        const std::vector<int> anCover = Coverage(eFile);
        for (size_t i = 0; i < anCover.size(); ++i)
            EXPECT_EQ(anCover[i], 1) << "float " << i << (eFile == EFile::RAW_TREE ? " raw tree" : " model file");
    }
}

// An XML tree in memory: attributes and curves by their element path.
class CMemoryCursor
{
public:
    // Notes the path even if no value follows, so that ToChild can find an empty element. A second
    // child of the same name falls on the same path and shares its values.
    bool AddChild(const char* pName)
    {
        m_vPath.push_back(pName);
        m_mapElements[Path()] = true;
        return true;
    }
    // Enters the child first, because Path() is the key to look up, and steps back out if there is
    // none. The caller owes a ToParent only after true.
    bool ToChild(const char* pName)
    {
        m_vPath.push_back(pName);
        if (m_mapElements.count(Path()))
            return true;
        m_vPath.pop_back();
        return false;
    }
    // Needs an entered element; at the root there is nothing to pop.
    void ToParent() { m_vPath.pop_back(); }
    // Attributes are keyed with "@" and curves with "/", so the two may share a name.
    void WriteAttributeFloat(const char* pName, float fValue) { m_mapValues[Path() + "@" + pName] = {fValue}; }
    void WriteAttributeBool(const char* pName, bool bValue) { m_mapValues[Path() + "@" + pName] = {bValue ? 1.f : 0.f}; }
    void WriteCurve(const char* pName, const float* afSamples)
    {
        m_mapValues[Path() + "/" + pName].assign(afSamples, afSamples + WindBlock::kCurvePoints);
    }
    void ReadFloat(const char* pName, float& fValue) { Read(Path() + "@" + pName, &fValue, 1); }
    // Starts from the current value, so a missing attribute leaves the flag as it was.
    void ReadBool(const char* pName, bool& bValue)
    {
        float f = bValue ? 1.0f : 0.0f;
        Read(Path() + "@" + pName, &f, 1);
        bValue = f != 0.0f;
    }
    void ReadCurve(const char* pName, float* afCurve) { Read(Path() + "/" + pName, afCurve, WindBlock::kCurvePoints); }

    size_t Depth() const { return m_vPath.size(); }
    size_t ValueCount() const { return m_mapValues.size(); }

private:
    std::string Path() const
    {
        // Empty at the root; inside B within A it is "/A/B".
        std::string s;
        for (const std::string& str : m_vPath)
            s += "/" + str;
        return s;
    }
    void Read(const std::string& strKey, float* pTarget, size_t nCount)
    {
        const auto it = m_mapValues.find(strKey);
        // A missing key or a different number of floats leaves the target untouched, which is why
        // the tests can tell an absent value by the zero they put there.
        if (it != m_mapValues.end() && it->second.size() == nCount)
            std::memcpy(pTarget, it->second.data(), nCount * sizeof(float));
    }

    std::vector<std::string> m_vPath;
    // Only the presence of a path counts; the stored value is always true.
    std::map<std::string, bool> m_mapElements;
    std::map<std::string, std::vector<float>> m_mapValues;
};

// Every option on and every float a value of its own.
SRecord DistinctRecord()
{
    SRecord record;
    std::memset(record.m_abOptions, 1, sizeof(record.m_abOptions));
    // Fills the floats as one run from m_fStrengthResponse on: 0.5, 1.5, 2.5 and so forth. None is
    // 0, so a value lost on the way differs from the zeroed record it is read into.
    float* pFloats = &record.m_fStrengthResponse;
    for (int i = 0; i < WindBlock::kRecordFloatCount; ++i)
        pFloats[i] = 0.5f + static_cast<float>(i);
    return record;
}

TEST(WindFields, ARawTreeWrittenAndReadBackHoldsEveryValueAndTheModelFileOnlyTheModelersOnes)
{
    const SRecord written = DistinctRecord();
    {
        CMemoryCursor xml;
        WindBlock::WriteWindBlock(written, EFile::RAW_TREE, 1.0f, xml,
                                  [](CMemoryCursor& cursor, const char* pName, const float* afSamples) {
                                      cursor.WriteCurve(pName, afSamples);
                                  });
        EXPECT_EQ(xml.Depth(), 0u) << "the cursor stays where it was";
        SRecord read;
        // Wipes the constructor's defaults, which could otherwise pass for values that were read.
        std::memset(static_cast<void*>(&read), 0, sizeof(read));
        WindBlock::ReadWindBlock(xml, read);
        EXPECT_EQ(std::memcmp(&read, &written, sizeof(SRecord)), 0);
    }
    {
        CMemoryCursor xml;
        // The factor of 2 must not show in the result: the checks below compare with the written
        // values themselves.
        WindBlock::WriteWindBlock(written, EFile::MODEL_FILE, 2.0f, xml,
                                  [](CMemoryCursor& cursor, const char* pName, const float* afSamples) {
                                      cursor.WriteCurve(pName, afSamples);
                                  });
        SRecord read;
        std::memset(static_cast<void*>(&read), 0, sizeof(read));
        WindBlock::ReadWindBlock(xml, read);
        // The Modeler has no rolling options or values per branch level and
        // leaf group; everything else arrives unscaled.
        for (int nOption = 0; nOption < WindBlock::kOptionCount; ++nOption)
            EXPECT_EQ(read.m_abOptions[nOption], WindBlock::IsOptionInModelFile(nOption)) << nOption;
        // The written value was not 0, so a 0 here means the model file did not carry it. The leaf
        // group itself is there, as its leeward scalar shows.
        EXPECT_EQ(read.m_fBranchRollingRipple, 0.0f);
        EXPECT_EQ(read.m_asLeafGroups[1].m_fRollSeparation, 0.0f);
        EXPECT_EQ(read.m_asLeafGroups[1].m_fLeewardScalar, written.m_asLeafGroups[1].m_fLeewardScalar);
        EXPECT_EQ(read.m_fGlobalHeight, written.m_fGlobalHeight);
        EXPECT_EQ(read.m_afModelerDirection[2], written.m_afModelerDirection[2]);
    }
}
} // namespace
