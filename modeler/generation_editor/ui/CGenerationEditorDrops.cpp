// Assets dragged from the asset panes and dropped on a generator box.

#include "generation_editor/ui/CGenerationEditor.h"

#include "ZelSysApp.h"
#include "generation/CGenerator.h"
#include "generation_editor/GeneratorAssetDrop.h"
#include "model/AssetDropRecord.h"
#include "model/TreeModel.h"

#include <QAction>
#include <QByteArray>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>

#include <vector>

// Turns a drop into one Apply call on the generator under the pointer. Each check returns early
// and leaves the model untouched.
void CGenerationEditor::Drop(QDropEvent* pEvent)
{
    CTreeModel* pModel = GetModel();
    if (pEvent == nullptr || pModel == nullptr || pEvent->mimeData() == nullptr)
        return;
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    GetSize(nWidth, nHeight);
    const QPointF pos = pEvent->position();
    // Qt counts y from the top, the grid from the bottom: in a view 600 high, a drop at y 150
    // becomes 450. This must precede the GetMouseGraph lookup below.
    m_layout.GetGrid().PixelToWorld(static_cast<int>(pos.x()), nHeight - static_cast<int>(pos.y()));
    CGenerator* pReceiver = GeneratorAssetDrop::GeneratorAt(*pModel, m_layout.GetMouseGraph());
    const QStringList formats = pEvent->mimeData()->formats();
    if (pReceiver == nullptr || formats.isEmpty())
        return;
    const QByteArray bytes = pEvent->mimeData()->data(formats.first());
    AssetDropRecord record;
    if (!GeneratorAssetDrop::ReadPayload(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                         static_cast<size_t>(bytes.size()), record))
        return;
    if (record.m_nKind < AssetDropRecord::kColorSet || record.m_nKind > AssetDropRecord::kMask)
        return;
    ZelSysApp* pApp = ZelSysApp::Instance();
    if (!GeneratorAssetDrop::LibraryHolds(*pModel, record))
    {
        ZelPrintf(pApp, "<warning>The dropped asset (id %d) is not in this model's library.\n", record.m_nAssetId);
        return;
    }
    // A mask needs no choice of target, so it is applied with index -1 and no menu.
    if (record.m_nKind == AssetDropRecord::kMask)
    {
        GeneratorAssetDrop::Apply(*pModel, *pReceiver, record, -1, false);
        return;
    }

    const std::vector<GeneratorAssetDrop::Candidate> candidates =
        GeneratorAssetDrop::CollectCandidates(*pReceiver, record.m_nKind);
    if (candidates.empty())
        return;
    // A single candidate is used directly, and bAdd then stays false even while Alt is held.
    int nDataIndex = candidates.front().m_nDataIndex;
    bool bAdd = false;
    if (candidates.size() > 1)
    {
        // Alt is read once, before the menu opens, so the entry texts and the action agree even if
        // the key is released meanwhile. It adds only for materials and meshes.
        const bool bAlt = pApp != nullptr && pApp->IsAltDown();
        bAdd = bAlt && (record.m_nKind == AssetDropRecord::kMaterial || record.m_nKind == AssetDropRecord::kMesh);
        QMenu menu;
        int nChosen = -1;
        for (const GeneratorAssetDrop::Candidate& candidate : candidates)
        {
            QAction* pAction = menu.addAction(
                QString::fromStdString(GeneratorAssetDrop::EntryText(record.m_nKind, candidate.m_strName, bAlt)));
            pAction->setData(candidate.m_nDataIndex);
            connect(pAction, &QAction::triggered, this, [&nChosen, pAction]() { nChosen = pAction->data().toInt(); });
        }
        RunMenu(menu);
        // Still -1 means the menu was dismissed, and the drop is abandoned.
        if (nChosen == -1)
            return;
        nDataIndex = nChosen;
    }
    GeneratorAssetDrop::Apply(*pModel, *pReceiver, record, nDataIndex, bAdd);
}
