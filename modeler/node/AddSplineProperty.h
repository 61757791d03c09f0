#pragma once

class CSplineProperty;
class ZelPropertyContainer;

// A new curve property of that name owned by the container; null (and
// nothing left behind) when the container refuses it.
CSplineProperty* AddSplineProperty(ZelPropertyContainer* pContainer, const char* pName);

// Sets a curve property up as a zero offset: no variance, no parent curve,
// a flat profile at 0 and value 0, so that it adds nothing until edited.
void MakeZeroOffsetCurve(CSplineProperty* pProperty);
