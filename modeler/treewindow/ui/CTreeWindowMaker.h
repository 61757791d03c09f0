#pragma once

#include "shell/TreeWindowFactory.h"

// The program's tree windows: a CTreeWindow per document, shown in the
// sub-window through its view with the ribbon.
class CTreeWindowMaker : public CTreeWindowFactory
{
public:
    SWindow MakeTreeWindow(CTreeWindowShell& shell, CGenerationEditor* pEditor) override;
};
