#pragma once

#include "assetpanes/ui/COpenGLPreview.h"

#include <QPushButton>

class CAssets;
struct SMaterialAsset;

// A push button that lays a preview over its face, hidden at first; it shows
// a material layer's thumbnail when there is one to show.
class COpenGLPushButton : public QPushButton
{
public:
    explicit COpenGLPushButton(QWidget* pParent = nullptr);

    COpenGLPreview* GetPreview() const { return m_pwPreview; }

    // With a library and a material whose layer has a loaded texture or names
    // a file, the preview fills the face with that layer (dimmed when asked)
    // and is shown; otherwise it is hidden.
    void SetMaterialLayer(CAssets* pAssets, SMaterialAsset* pMaterial, int nLayer, int nChannels,
                          bool bDimmed);

private:
    COpenGLPreview* m_pwPreview;
};
