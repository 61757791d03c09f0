#pragma once

#include "treewindow/ui/CollisionObjectDialogForm.h"

#include "InputDialog.h"

struct SCollisionGenerationParams;

// The collision-primitive generation dialog: shows a model's parameters
// and writes the edited ones back.
class CCollisionObjectDialog : public InputDialog<CollisionObjectDialogForm>
{
public:
    explicit CCollisionObjectDialog(QWidget* pParent = nullptr);

    void Load(const SCollisionGenerationParams& params);
    // The counts truncated to whole numbers.
    void Store(SCollisionGenerationParams& params) const;
};
