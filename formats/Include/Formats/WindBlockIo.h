#pragma once

#include "Formats/WindBlock.h"
#include "Formats/WindFields.h"
#include "Formats/WindRecord.h"

#include <string>

// The walks of the "Wind" element through the field table, for any XML
// cursor. A writing cursor offers AddChild(name) -> bool (appends, enters),
// ToParent(), WriteAttributeFloat(name, value) and WriteAttributeBool(name,
// value); a curve goes to writeCurve(cursor, name, const float*) with
// kCurvePoints samples, so each program keeps its own number text. A
// reading cursor offers ToChild(name) -> bool, ToParent(), ReadFloat(name,
// float&), ReadBool(name, bool&) and ReadCurve(name, float*); each keeps its
// file's rule for absent values. Both leave the cursor where they found it.
namespace WindBlock
{
namespace Detail
{
inline float* ValueAt(SRecord& record, std::size_t uiOffset)
{
    return reinterpret_cast<float*>(reinterpret_cast<unsigned char*>(&record) + uiOffset);
}

inline const float* ValueAt(const SRecord& record, std::size_t uiOffset)
{
    return reinterpret_cast<const float*>(reinterpret_cast<const unsigned char*>(&record) + uiOffset);
}

inline float Scaled(float fValue, ESizeScale eScale, float fSizeScale)
{
    switch (eScale)
    {
    case ESizeScale::LENGTH:
        return fValue * fSizeScale;
    case ESizeScale::PER_LENGTH:
        return fSizeScale != 0.0f ? fValue / fSizeScale : fValue;
    case ESizeScale::NONE:
        break;
    }
    return fValue;
}

template <class Cursor, class CurveWriter>
void WriteFields(const SRecord& record, std::size_t uiBase, const SField* pFields, int nFields, EFile eFile,
                 float fSizeScale, Cursor& xml, CurveWriter& writeCurve)
{
    for (int i = 0; i < nFields; ++i)
    {
        const SField& field = pFields[i];
        if (eFile == EFile::MODEL_FILE && !field.m_bInModelFile)
            continue;
        const float* pValue = ValueAt(record, uiBase + field.m_uiOffset);
        if (field.m_eKind == EFieldKind::SCALAR)
        {
            xml.WriteAttributeFloat(field.m_pName, Scaled(*pValue, field.m_eScale, fSizeScale));
            continue;
        }
        float afCurve[kCurvePoints];
        for (int nSample = 0; nSample < kCurvePoints; ++nSample)
            afCurve[nSample] = Scaled(pValue[nSample], field.m_eScale, fSizeScale);
        writeCurve(xml, field.m_pName, afCurve);
    }
}

template <class Cursor>
void ReadFields(SRecord& record, std::size_t uiBase, const SField* pFields, int nFields, Cursor& xml)
{
    for (int i = 0; i < nFields; ++i)
    {
        const SField& field = pFields[i];
        float* pValue = ValueAt(record, uiBase + field.m_uiOffset);
        if (field.m_eKind == EFieldKind::SCALAR)
            xml.ReadFloat(field.m_pName, *pValue);
        else
            xml.ReadCurve(field.m_pName, pValue);
    }
}
} // namespace Detail

// The whole "Wind" element. The raw tree file scales lengths by the tree's
// size scale fSizeScale; the model file keeps the Modeler's units.
template <class Cursor, class CurveWriter>
void WriteWindBlock(const SRecord& record, EFile eFile, float fSizeScale, Cursor& xml, CurveWriter writeCurve)
{
    if (eFile == EFile::MODEL_FILE)
        fSizeScale = 1.0f;
    if (!xml.AddChild(kWind))
        return;
    if (xml.AddChild(kEffectOptions))
    {
        for (int nOption = 0; nOption < kOptionCount; ++nOption)
            if (eFile == EFile::RAW_TREE || IsOptionInModelFile(nOption))
                xml.WriteAttributeBool(OptionName(nOption), record.m_abOptions[nOption]);
        xml.ToParent();
    }
    for (int nElement = 0; nElement < kElementCount; ++nElement)
    {
        const SElement& element = ElementAt(eFile, nElement);
        if (!xml.AddChild(element.m_pName))
            continue;
        Detail::WriteFields(record, 0, element.m_pFields, element.m_nFields, eFile, fSizeScale, xml, writeCurve);
        for (int nPart = 0; nPart < element.m_nParts; ++nPart)
        {
            if (!xml.AddChild((element.m_pPartPrefix + std::to_string(nPart)).c_str()))
                continue;
            Detail::WriteFields(record, element.m_uiFirstPart + element.m_uiPartSize * nPart, element.m_pPartFields,
                                element.m_nPartFields, eFile, fSizeScale, xml, writeCurve);
            xml.ToParent();
        }
        xml.ToParent();
    }
    xml.ToParent();
}

// The root's "Wind" child into record; what is absent keeps the value the
// cursor's rules give it.
template <class Cursor>
void ReadWindBlock(Cursor& xml, SRecord& record)
{
    if (!xml.ToChild(kWind))
        return;
    if (xml.ToChild(kEffectOptions))
    {
        for (int nOption = 0; nOption < kOptionCount; ++nOption)
            xml.ReadBool(OptionName(nOption), record.m_abOptions[nOption]);
        xml.ToParent();
    }
    for (int nElement = 0; nElement < kElementCount; ++nElement)
    {
        const SElement& element = ElementAt(EFile::RAW_TREE, nElement);
        if (!xml.ToChild(element.m_pName))
            continue;
        Detail::ReadFields(record, 0, element.m_pFields, element.m_nFields, xml);
        for (int nPart = 0; nPart < element.m_nParts; ++nPart)
        {
            if (!xml.ToChild((element.m_pPartPrefix + std::to_string(nPart)).c_str()))
                continue;
            Detail::ReadFields(record, element.m_uiFirstPart + element.m_uiPartSize * nPart, element.m_pPartFields,
                               element.m_nPartFields, xml);
            xml.ToParent();
        }
        xml.ToParent();
    }
    xml.ToParent();
}
} // namespace WindBlock
