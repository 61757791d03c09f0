/*
 * Doubles the scale of a scene, undoes it once, and checks that the tree settings and the wind
 * object's noise speed are both back and that the scaling took exactly one undo step.
 */
#include "UndoTestHost.h"

#include "CSplineProperty.h"
#include "ZelProperty.h"
#include "nodes/start/StartNode.h"
#include "wind/CFan.h"

namespace
{

using ScaleSceneUndo = UndoTest;

TEST_F(ScaleSceneUndo, OneUndoStepRestoresTheTreeSettings)
{
    CGenerator* pTree = Model().GetTreeGenerator();
    auto* pSize = dynamic_cast<CSplineProperty*>(pTree->FindProperty("Generation:Size scalar"));
    ASSERT_NE(nullptr, pSize);
    pSize->SetCurveValue(1.5f);
    const char* const apPaths[] = {"Shape:Sink", "Level of Detail:Near", "Level of Detail:Far",
                                   "Level of Detail:Billboard start", "Level of Detail:Billboard end"};
    for (const char* pPath : apPaths)
        pTree->FindProperty(pPath)->SetFloat(3.0);
    // The wind object is made with undo suspended, and the open step is closed before the count is
    // taken, so nSteps is a clean baseline for the scaling.
    m_app.m_bUndoSuspended = true;
    CreateForceObject(&Model());
    m_app.m_bUndoSuspended = false;
    m_doc.EndUndoStep();
    const size_t nSteps = m_doc.GetUndoCount();
    ZelProperty* pNoiseSpeed = Model().GetFan()->FindProperty("Rolling:Noise:Speed");
    ASSERT_NE(nullptr, pNoiseSpeed);
    const double dNoiseSpeed = pNoiseSpeed->GetFloat();

    Model().GetEditTools().ScaleScene(2.0f, "Arbitrary scene scale");
    m_doc.EndUndoStep();
    ASSERT_EQ(nSteps + 1, m_doc.GetUndoCount());
    EXPECT_EQ("Arbitrary scene scale", m_doc.GetUndoName());
    // 1.5 times 2. Without this check the restore below could pass on a scaling that did nothing.
    ASSERT_FLOAT_EQ(3.0f, pSize->GetCurveValue());
    // The wind object scales with the tree.
    EXPECT_FLOAT_EQ(static_cast<float>(2.0 * dNoiseSpeed),
                    static_cast<float>(Model().GetFan()->FindProperty("Rolling:Noise:Speed")->GetFloat()));

    m_doc.Undo();
    // Generator and curve are looked up again, so the checks do not rest on pointers taken before
    // the undo.
    pTree = Model().GetTreeGenerator();
    pSize = dynamic_cast<CSplineProperty*>(pTree->FindProperty("Generation:Size scalar"));
    ASSERT_NE(nullptr, pSize);
    EXPECT_FLOAT_EQ(1.5f, pSize->GetCurveValue());
    for (const char* pPath : apPaths)
        EXPECT_DOUBLE_EQ(3.0, pTree->FindProperty(pPath)->GetFloat()) << pPath;
    EXPECT_FLOAT_EQ(static_cast<float>(dNoiseSpeed),
                    static_cast<float>(Model().GetFan()->FindProperty("Rolling:Noise:Speed")->GetFloat()));
    EXPECT_EQ(nSteps, m_doc.GetUndoCount());
}

} // namespace
