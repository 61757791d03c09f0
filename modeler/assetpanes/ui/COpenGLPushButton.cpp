/*
 * Lays a GL preview over a push button's face and, on each request for a material layer, either
 * sets that preview up and shows it or hides it again.
 */
#include "assetpanes/ui/COpenGLPushButton.h"

#include "assetpanes/ui/COpenGLPreview.h"
#include "assets/CAssets.h"
#include "assets/MaterialTextureLayers.h"

#include <QVBoxLayout>

COpenGLPushButton::COpenGLPushButton(QWidget* pParent) : QPushButton(pParent), m_pwPreview(new COpenGLPreview(this))
{
    setObjectName("OpenGLPushButton");
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setSpacing(2);
    pLayout->setContentsMargins(2, 2, 2, 2);
    // Clicks and focus belong to the button under it.
    m_pwPreview->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pwPreview->setFocusPolicy(Qt::NoFocus);
    m_pwPreview->hide();
    pLayout->addWidget(m_pwPreview);
}

void COpenGLPushButton::SetMaterialLayer(CAssets* pAssets, SMaterialAsset* pMaterial, int nLayer, int nChannels,
                                         bool bDimmed)
{
    // The null tests come first because both layer checks dereference the material.
    if (pAssets != nullptr && pMaterial != nullptr &&
        (MaterialTextureLayers::IsTextureLayerLoaded(*pMaterial, nLayer) ||
         MaterialTextureLayers::HasTextureLayerFile(*pMaterial, nLayer)))
    {
        // The library has to be known before the material, since the preview then holds the record
        // by its place in the library's list.
        m_pwPreview->SetAssets(pAssets);
        m_pwPreview->SetMaterialLayer(pMaterial, nLayer, nChannels);
        m_pwPreview->FillTexture();
        m_pwPreview->SetDimmed(bDimmed);
        m_pwPreview->update();
        // isHidden() tests the widget's own hidden flag, so it gives the right answer even while
        // the button's window is not on screen yet.
        if (m_pwPreview->isHidden())
            m_pwPreview->show();
    }
    else if (!m_pwPreview->isHidden())
        m_pwPreview->hide();
}
