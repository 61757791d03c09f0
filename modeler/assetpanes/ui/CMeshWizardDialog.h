#pragma once

#include <QDialog>

class QRadioButton;

// "Mesh Wizard": asks how a mesh just added is to be used. The first
// choice, checked at first, adds it and nothing more.
class CMeshWizardDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CMeshWizardDialog(QWidget* pParent = nullptr);

    // Whether that choice is checked; none is while the first one is.
    bool AddAsForceMesh() const;
    bool AddAsModelMesh() const;
    bool AddAsZone() const;

public Q_SLOTS:
    void SlotAccepted();
    void SlotRejected();

private:
    QRadioButton* m_pwJustAddIt = nullptr;
    QRadioButton* m_pwAddAsForceMesh = nullptr;
    QRadioButton* m_pwAddAsZone = nullptr;
    QRadioButton* m_pwAddAsModelMesh = nullptr;
};
