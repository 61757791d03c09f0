/*
 * Builds small, repeatable trees in a test document and turns the results of wind presets into
 * plain data that tests can compare. A test normally builds the tree, computes it, applies a
 * preset to the fan and then reads single properties, the text dump or the wind floats of the
 * vertices. Repeatability rests on the seed counter: generators take their seeds from it in the
 * order they are added, so that order is part of the result. The generator pointers stay null
 * until the tree is built.
 */
#pragma once

#include "../document/UndoTestHost.h"
#include "../generation/FixedSeedClock.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelMasterXMLInterface.h"
#include "ZelProperty.h"
#include "nodes/leaf/LeafNode.h"
#include "meshing/spine/SpineLod.h"
#include "nodes/spine/SpineNode.h"
#include "meshing/spine/SpinePart.h"
#include "wind/CFan.h"
#include "wind/WindWizardAnswers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

// Made before the document, so that every generator, the Tree generator
// too, starts with the same seeds in every run.
struct WindPresetSeedClock
{
};

// A document whose model the wind presets run on: generators with fixed
// seeds, hung below a parent generator; the fixture tree is a trunk with
// branches and leaves on them.
class WindPresetTest : private WindPresetSeedClock, public UndoTest
{
protected:
    CFan& Fan() { return *Model().GetFan(); }

    // Creates a generator from a template, links it under the parent and numbers its seeds. With a
    // null parent it stays unlinked and keeps the level it was created with.
    CGenerator* Add(const char* pName, CGenerator* pParent, CTreeModel::NodeTemplate eKind = CTreeModel::kTemplateSpine)
    {
        // Undo is suspended while the tree is put together and switched on again before returning,
        // so a new exit added in between must switch it on too.
        m_app.m_bUndoSuspended = true;
        CGenerator* pGenerator = CreateGenerator(&Model(), Model().GetNodeTemplates().Get(eKind));
        pGenerator->SetName(pName);
        if (pParent != nullptr)
        {
            CreateLink(&Model(), pParent, pGenerator);
            // The level is set by hand, one deeper than the parent, so the parent's own level has
            // to be right already. This is why trees are built from the top down.
            pGenerator->SetLevel(pParent->GetLevel() + 1);
        }
        FixSeeds(pGenerator);
        m_app.m_bUndoSuspended = false;
        return pGenerator;
    }

    // Every seed of the generator a fixed number.
    void FixSeeds(CGenerator* pGenerator)
    {
        std::vector<ZelProperty*> properties;
        pGenerator->GetProperties(properties, false);
        for (ZelProperty* pProperty : properties)
        {
            // A search limited to position 0 is a test for a prefix: only integer properties whose
            // names start with this text are given a number.
            if (std::string(pProperty->GetName()).rfind("Random Seeds:", 0) == 0 &&
                pProperty->GetType() == ZEL_TYPE_INTEGER)
                pProperty->SetInt(m_nNextSeed++);
        }
        // Run once, after all the seeds are in place, so the generator takes them over together.
        pGenerator->UpdateProperties();
    }

    // Exactly n nodes per parent node.
    static void SetCount(CGenerator* pGenerator, float fCount)
    {
        // The absolute mode comes first, because the number set below is the count used in that
        // mode.
        pGenerator->GetOwnProperties().m_pModeProperty->SetInt(CGenerator::ModeAbsolute);
        if (auto* pNumber = dynamic_cast<CSplineProperty*>(pGenerator->FindProperty("Generation:Absolute:Number")))
        {
            pNumber->SetCurveValue(fCount);
            // Without variance the count is the same for every parent node, for example exactly 3
            // branches on the trunk.
            pNumber->SetVariance(0.0f);
            pNumber->Changed();
        }
        pGenerator->UpdateProperties();
    }

    CGenerator* AddTrunk(const char* pName = "Trunk")
    {
        CGenerator* pTrunk = Add(pName, Model().GetTreeGenerator());
        SetCount(pTrunk, 1.0f);
        return pTrunk;
    }

    // One trunk with three branches, leaves on the branches.
    void BuildTree()
    {
        // Parents come before children, since each call links to a generator that must exist. The
        // leaves get no fixed count and keep that of their template.
        m_pTrunk = AddTrunk();
        m_pBranches = Add("Branches", m_pTrunk);
        SetCount(m_pBranches, 3.0f);
        m_pLeaves = Add("Leaves", m_pBranches, CTreeModel::kTemplateLeaf);
    }

    bool Compute()
    {
        // Invalidates the whole tree before asking for the compute, so that a second call in the
        // same test does not reuse earlier results.
        Model().GetCompute().InvalidateTree();
        Model().RequestCompute();
        return Model().GetCompute().Compute();
    }

    // Fills in only the plant kind and the favor; all other answers keep their defaults until the
    // test sets them.
    static WindWizardAnswers Answers(int nKind, int nFavor = 3)
    {
        WindWizardAnswers answers;
        answers.m_nPlantKind = nKind;
        answers.m_nFavor = nFavor;
        return answers;
    }

    // A wrong path marks the test as failed but does not stop it, and null is still returned to
    // the caller.
    ZelProperty* Prop(const std::string& strPath)
    {
        ZelProperty* pProperty = Fan().FindProperty(strPath.c_str());
        EXPECT_NE(pProperty, nullptr) << strPath;
        return pProperty;
    }
    CSplineProperty* Curve(const std::string& strPath) { return dynamic_cast<CSplineProperty*>(Prop(strPath)); }
    int Int(const std::string& strPath) { return Prop(strPath)->GetInt(); }
    bool Bool(const std::string& strPath) { return Prop(strPath)->GetBool(); }
    // Only for curve properties, because the value is read from the curve behind the property.
    float Value(const std::string& strPath) { return Curve(strPath)->GetCurveValue(); }
    static ZelProperty* GeneratorProp(CGenerator* pGenerator, const char* pPath)
    {
        ZelProperty* pProperty = pGenerator->FindProperty(pPath);
        EXPECT_NE(pProperty, nullptr) << pPath;
        return pProperty;
    }

    // Every saved property of the object by name and value: reals to six
    // digits, curves in their saved form.
    static std::string Dump(const ZelPropertyContainer& object)
    {
        std::vector<ZelProperty*> properties;
        object.GetProperties(properties, false);
        std::ostringstream out;
        for (ZelProperty* pProperty : properties)
        {
            // Properties that are not saved are left out, so they cannot change the text.
            if (!pProperty->IsPersistent())
                continue;
            out << pProperty->GetFullName() << " =";
            if (auto* pCurve = dynamic_cast<CSplineProperty*>(pProperty))
            {
                ZelMasterXMLInterface xml;
                // The curve needs an element to write into. The name of this root never reaches
                // the dump, which starts with its children.
                xml.New("Curve");
                pCurve->WriteXml(xml);
                DumpElements(xml, out);
            }
            else if (pProperty->GetType() == ZEL_TYPE_REAL)
            {
                char acValue[32];
                // The %g format keeps six significant digits, so 0.123456789 is written as
                // 0.123457 and tiny rounding differences vanish. The buffer has ample room for
                // that.
                std::snprintf(acValue, sizeof(acValue), " %g", pProperty->GetFloat());
                out << acValue;
            }
            else
            {
                out << " " << pProperty->GetString();
            }
            out << "\n";
        }
        return out.str();
    }

    // The wind data (floats 24-27) of every vertex of every skin in the tree.
    std::vector<float> TreeWindData() const
    {
        // The result is one flat list in the order of generators, nodes, levels of detail and
        // parts. Each vertex adds four floats, so the n-th vertex starts at 4n. Two lists can be
        // compared entry by entry as long as the geometry is the same.
        std::vector<float> data;
        for (const CGenerator* pGenerator : m_doc.GetTreeModel().GetGenerators())
        {
            for (const CNode* pNode : pGenerator->GetNodes())
            {
                // Only spine and leaf nodes are read; nodes of other kinds add nothing to the
                // list.
                if (const auto* pSpine = dynamic_cast<const CSpineNode*>(pNode))
                {
                    for (const SpineLod& lod : pSpine->m_mesh.m_vLods)
                    {
                        for (const auto& pPart : lod.m_apParts)
                        {
                            // A level of detail may have empty part slots, which are passed over.
                            if (pPart)
                                AppendWind(pPart->m_pBranchSkin.get(), data);
                        }
                    }
                }
                else if (const auto* pLeaf = dynamic_cast<const CLeafNode*>(pNode))
                {
                    for (const LeafLod& lod : pLeaf->m_vecLods)
                        AppendWind(lod.pSkin.get(), data);
                }
            }
        }
        return data;
    }

    // Returns the first generator of that name. If there is none, the test is marked as failed and
    // null is returned.
    CGenerator* Generator(const std::string& strName) const
    {
        for (CGenerator* pGenerator : m_doc.GetTreeModel().GetGenerators())
        {
            if (strName == pGenerator->GetName())
                return pGenerator;
        }
        ADD_FAILURE() << strName;
        return nullptr;
    }

    // Rises by one for each seed handed out, across all generators, so no two seeds set here are
    // equal.
    int m_nNextSeed = 1000;
    CGenerator* m_pTrunk = nullptr;
    CGenerator* m_pBranches = nullptr;
    CGenerator* m_pLeaves = nullptr;

private:
    static void AppendWind(const NodeSkin* pSkin, std::vector<float>& data)
    {
        // A node without a skin adds nothing, so the list can be shorter than the number of nodes
        // suggests.
        if (pSkin == nullptr)
            return;
        for (uint32_t i = 0; i < pSkin->GetVertexCount(); ++i)
        {
            const NodeSkinVertex& v = pSkin->GetVertices()[i];
            // Copies the four floats from the start of the branch wind array.
            data.insert(data.end(), v.m_afWindBranch, v.m_afWindBranch + 4);
        }
    }

    static void DumpElements(ZelMasterXMLInterface& xml, std::ostream& out)
    {
        // With no child to enter, the function returns without stepping up, since it has not
        // stepped down either.
        if (!xml.ToFirstChild())
            return;
        do
        {
            // Nodes without a name are skipped. In a do-while loop continue jumps to the
            // condition, so the walk still moves on to the next sibling.
            if (xml.GetCurrentName().empty())
                continue;
            out << " " << xml.GetCurrentName() << "=" << xml.GetCurrentText();
            // Goes depth first, so the children of an element follow directly after it and before
            // its siblings.
            DumpElements(xml, out);
        } while (xml.ToNextSibling());
        // Undoes the step down made at the start. The caller's own sibling loop relies on finding
        // the position where it left it.
        xml.ToParent();
    }
};
