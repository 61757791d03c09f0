#pragma once

#include "ZelImage.h"
#include "assets/SMeshAsset.h"
#include "geometry/CutoutGeometry.h"

#include <QDialog>

#include <vector>

class CAssets;
class CDoubleSpinBox;
class COpenGLPreview;
class COptimalMeshWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QVBoxLayout;

// "Generate Mesh": fits a cutout card to an image's alpha, shows it over the
// image and in 3D, and stores it into a mesh level or a file.
class COptimalMeshDialog : public QDialog
{
    Q_OBJECT
public:
    COptimalMeshDialog(CAssets* pAssets, QWidget* pParent);

    void SetMeshName(const QString& strName);
    // Loads the image (an unreadable one leaves nothing to fit) and regenerates.
    void SetTextureFile(const QString& strPath);
    void SetMeshList(const QStringList& vNames);
    // -1 for a new mesh.
    int GetReplaceMeshIndex() const;
    QString GetMeshName() const;
    // Writes the card, at unit size, into the level chosen in the LOD combo.
    void StoreMeshLod(SMeshAsset& mesh);
    const SMeshAsset& GetWorkingMesh() const { return m_workingMesh; }
    // Writes the card to a file; nothing without a card.
    bool SaveTo(const std::string& strPath);

public slots:
    void IntChanged(int);
    void SpinnerChange(double);
    void Other();
    void Save();

private:
    // The constructor's steps, top to bottom of the dialog.
    void BuildPreviews(QVBoxLayout* pLayout);
    QStackedWidget* BuildAlgorithmAnd3D(QVBoxLayout* pLayout); // the algorithm's stack of forms
    void BuildCreationAndInformation(QVBoxLayout* pLayout);
    void BuildButtons(QVBoxLayout* pLayout);
    void ConnectControls(QStackedWidget* pStack);
    void NameControls();
    CutoutSettings ReadSettings() const;

    CAssets* m_pAssets;
    ZelImage m_image;
    SCutoutImage m_imageView;
    CutoutGeometry m_geometry;
    SMeshAsset m_workingMesh;
    bool m_bGenerated = false;
    std::vector<SCutoutPoint> m_vPoints;
    std::vector<int32_t> m_vIndices;

    COptimalMeshWidget* m_pwPreview;
    COpenGLPreview* m_pwMeshPreview;
    QComboBox* m_pwStyle;
    CDoubleSpinBox* m_pwAdaptivePoints;
    QComboBox* m_pwAdaptiveCenter;
    CDoubleSpinBox* m_pwGridWidthSteps;
    CDoubleSpinBox* m_pwGridHeightSteps;
    QComboBox* m_pwGridCenter;
    QComboBox* m_pwFalloffFrom;
    CDoubleSpinBox* m_pwFalloffAmount;
    CDoubleSpinBox* m_pwZOffset;
    QComboBox* m_pwOrientation;
    QComboBox* m_pwFlip;
    CDoubleSpinBox* m_pwMinArea;
    QCheckBox* m_pwDoubleSided;
    QRadioButton* m_pwNewMeshRadio;
    QRadioButton* m_pwReplaceMeshRadio;
    QLineEdit* m_pwName;
    QComboBox* m_pwReplace;
    QComboBox* m_pwLODChoice;
    QLabel* m_pwVertices;
    QLabel* m_pwTriangles;
    QLabel* m_pwCoverage;
    QPushButton* m_pwSave;
    QPushButton* m_pwOK;
    QPushButton* m_pwCancel;
};
