// The named curve shapes on the wind object's curve properties, and the
// value-and-shape setting every preset uses.

#include "wind/CFan.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "wind/WindCurveShape.h"

// SetCurvePreset and the seven named setters below end here, so the null check and the keep rule
// stand in one place. The curve's own value is not touched.
void CFan::ShapeCurve(CSplineProperty* pCurve, const WindCurveChoice& shape)
{
    // kKeep returns before EnableProfileSpline, so a curve without a profile does not gain one
    // just because a preset leaves its shape alone.
    if (pCurve == nullptr || shape.m_eKind == WindCurveChoice::kKeep)
        return;
    if (ZelBezierSpline* pProfile = pCurve->EnableProfileSpline())
        shape.ApplyTo(*pProfile);
}

void CFan::SetCurvePreset(int nIndex, float fValue, const WindCurveChoice& shape)
{
    // The value is set even when the shape is kKeep or the index has no curve to shape.
    SetCurveValue(nIndex, fValue);
    ShapeCurve(GetWindCurve(nIndex), shape);
}

// A null curve is accepted, so the result of GetWindCurve can be passed straight in.
void CFan::SetCurveShapeA(CSplineProperty* pCurve)
{
    ShapeCurve(pCurve, WindCurveChoice::Shape(WindCurveShape::kA));
}

void CFan::SetCurveShapeB(CSplineProperty* pCurve)
{
    ShapeCurve(pCurve, WindCurveChoice::Shape(WindCurveShape::kB));
}

void CFan::SetCurveShapeC(CSplineProperty* pCurve)
{
    ShapeCurve(pCurve, WindCurveChoice::Shape(WindCurveShape::kC));
}

void CFan::SetCurveShapeD(CSplineProperty* pCurve)
{
    ShapeCurve(pCurve, WindCurveChoice::Shape(WindCurveShape::kD));
}

void CFan::SetCurveShapeE(CSplineProperty* pCurve)
{
    ShapeCurve(pCurve, WindCurveChoice::Shape(WindCurveShape::kE));
}

void CFan::SetCurveShapeF(CSplineProperty* pCurve)
{
    ShapeCurve(pCurve, WindCurveChoice::Shape(WindCurveShape::kF));
}

void CFan::SetCurveShapeG(CSplineProperty* pCurve)
{
    ShapeCurve(pCurve, WindCurveChoice::Shape(WindCurveShape::kG));
}
