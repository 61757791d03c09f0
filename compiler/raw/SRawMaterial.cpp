/*
 * Decides whether two output materials count as the same and which one sorts first. Both operators
 * rest on Compare, which feeds the values pair by pair to a CCompare; the first pair that differs
 * settles the result. Because equality and order share that one function they cannot disagree, and
 * a new field affects sameness only once it is added there.
 */
#include "raw/SRawMaterial.h"

#include <cstring>

namespace VerdaxionCompiler
{
namespace
{
// Three-way comparison of the values that decide sameness.
class CCompare
{
public:
    int Result() const { return m_nResult; }

    // A settled result is never overwritten: the pairs (1, 2) and then (9, 3) leave it at -1.
    // Returning the object lets calls be chained, so the order of the chain is the order of the
    // sort key.
    CCompare& operator()(uint32_t a, uint32_t b)
    {
        if (m_nResult == 0 && a != b)
            m_nResult = a < b ? -1 : 1;
        return *this;
    }
    CCompare& operator()(int32_t a, int32_t b)
    {
        if (m_nResult == 0 && a != b)
            m_nResult = a < b ? -1 : 1;
        return *this;
    }
    // The casts select the uint32_t overload; plain bools would call this one again without end.
    CCompare& operator()(bool a, bool b) { return (*this)(static_cast<uint32_t>(a), static_cast<uint32_t>(b)); }
    // By the bits of the value with -0 taken as +0: exact equality, and a
    // total order even for NaNs.
    CCompare& operator()(float a, float b) { return (*this)(Bits(a), Bits(b)); }
    CCompare& operator()(const std::string& a, const std::string& b)
    {
        if (m_nResult == 0)
        {
            const int nOrder = a.compare(b);
            m_nResult = nOrder < 0 ? -1 : (nOrder > 0 ? 1 : 0);
        }
        return *this;
    }

private:
    static uint32_t Bits(float fValue)
    {
        // Since -0 equals +0, the assignment replaces the bits 0x80000000 with 0, while a NaN
        // fails the test and keeps its bits. Ordering by bits is not numeric, as -1 (0xBF800000)
        // sorts after 1 (0x3F800000), but a map key only needs a consistent order.
        if (fValue == 0.0f)
            fValue = 0.0f;
        uint32_t uiBits = 0;
        std::memcpy(&uiBits, &fValue, sizeof(uiBits));
        return uiBits;
    }

    int m_nResult = 0;
};

int Compare(const SRawMaterial& a, const SRawMaterial& b)
{
    CCompare compare;
    compare(a.m_uiDiffuse, b.m_uiDiffuse)(a.m_uiAmbient, b.m_uiAmbient)(a.m_uiSpecular, b.m_uiSpecular)(
        a.m_uiTransmission, b.m_uiTransmission);
    compare(a.m_fShininess, b.m_fShininess)(a.m_fLightScalar, b.m_fLightScalar)(a.m_fAlphaScalar, b.m_fAlphaScalar)(
        a.m_fContrast, b.m_fContrast)(a.m_fViewDependence, b.m_fViewDependence)(a.m_fShadowLightness,
                                                                                b.m_fShadowLightness);
    compare(a.m_nCulling, b.m_nCulling)(a.m_bUseSpecular, b.m_bUseSpecular)(a.m_bUseTransmission,
                                                                          b.m_bUseTransmission);
    for (int nEffect = 0; nEffect < SRawMaterial::EFFECT_COUNT; ++nEffect)
        compare(a.m_anEffects[nEffect], b.m_anEffects[nEffect]);
    compare(a.m_nWindEffect, b.m_nWindEffect)(a.m_bOpaque, b.m_bOpaque)(a.m_bFadeToBillboard, b.m_bFadeToBillboard)(
        a.m_bWindLeafGroup2, b.m_bWindLeafGroup2);
    // Texts come last, so their characters are compared only when all the numbers and flags above
    // agree.
    compare(a.m_strUserData, b.m_strUserData);
    for (int nLayer = 0; nLayer < SCompilerMaterial::LAYER_COUNT; ++nLayer)
        compare(a.m_astrTextures[nLayer], b.m_astrTextures[nLayer]);
    // Blend weight, blend contrast and the seam-blending flag take no part.
    return compare.Result();
}
} // namespace

bool SRawMaterial::operator==(const SRawMaterial& other) const
{
    return Compare(*this, other) == 0;
}

bool SRawMaterialLess::operator()(const SRawMaterial& a, const SRawMaterial& b) const
{
    return Compare(a, b) < 0;
}
} // namespace VerdaxionCompiler
