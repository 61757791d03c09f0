#pragma once

class QString;
class QWidget;

// The main window's commands the shared editor widgets start through the
// editor host (asset, preference, sample and wizard commands).
class EditorCommandTarget
{
public:
    virtual QString GetOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                    const QString& strStartFile) = 0;
    virtual void ImportMaterialAsset() = 0;
    virtual void AddMeshAsset() = 0;
    virtual void ShowAsset(int nKind, int nValue, bool bIsIndex) = 0;
    virtual void slotPreferences(int nPage) = 0;
    virtual void OpenSampleTree() = 0;
    virtual void SlotWindWizard() = 0;

protected:
    ~EditorCommandTarget() = default;
};
