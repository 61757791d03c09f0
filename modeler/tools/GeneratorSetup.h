#pragma once

#include "model/TreeModel.h"

class CGenerator;
class CSplineProperty;
class ZelBezierSpline;
class ZelProperty;
class ZelPropertyContainer;

// The steps the model-writing tools take to set up generators through the
// model's own API, as a user would in the property bar. A property that is
// missing (a renamed template row) is reported on stderr and remembered, so
// that a tool ends with an error instead of writing a file without it.
class GeneratorSetup
{
public:
    // A straight curve from (0, fStart) to (1, fEnd).
    static ZelBezierSpline Line(float fStart, float fEnd);

    ZelProperty* Find(ZelPropertyContainer* pObject, const char* pName);
    CSplineProperty* FindCurve(ZelPropertyContainer* pObject, const char* pName);
    // Sets a curve property: its value, its variance and, when given, its
    // curve along the parent.
    void SetValue(ZelPropertyContainer* pObject, const char* pName, float fValue, float fVariance = 0.0f,
                  const ZelBezierSpline* pAlongParent = nullptr);
    void SetBool(ZelPropertyContainer* pObject, const char* pName, bool bValue);
    void SetInt(ZelPropertyContainer* pObject, const char* pName, int nValue);
    // A generator of the node kind linked below the parent, one level below
    // it, with a fixed seed and a fixed number of nodes per parent between
    // fFirst and fLast of it.
    CGenerator* AddGenerator(CTreeModel& model, CGenerator* pParent, CTreeModel::NodeTemplate eTemplate,
                             const char* pName, int nSeed, float fCount, float fFirst, float fLast);

    bool HasFailed() const { return m_bFailed; }

private:
    bool m_bFailed = false;
};
