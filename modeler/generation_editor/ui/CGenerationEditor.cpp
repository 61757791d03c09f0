/*
 * Connects the generator graph editor to its host: the layout holds the graph and view state, and
 * the renderer draws it. Construction restores the orientation settings and, if the host is
 * already there, the templates folder. GL initialization then sets up the view, the pictures and
 * the two hand cursors. Each frame passes the layout, the current size and colours from the host
 * widget's palette to the renderer.
 */
#include "generation_editor/ui/CGenerationEditor.h"

#include "HostServices.h"
#include "ZelSysApp.h"

#include <QBitmap>
#include <QColor>
#include <QCursor>
#include <QPalette>
#include <QSettings>
#include <QWidget>

#include <cmath>

namespace
{
// Returns an empty string while no host is registered, so callers can run before the application
// is up.
std::string AppDirectory()
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    return pApp != nullptr ? pApp->GetAppDirectory() : std::string();
}

std::unique_ptr<QCursor> MakeCursor(const std::string& strFolder, const char* pName)
{
    const QString strBase = QString::fromStdString(strFolder) + "/../app_data/Generation ToolBar/" + pName;
    const QBitmap bitmap(strBase + ".bmp");
    const QBitmap mask(strBase + "_mask.bmp");
    // The hot spot is 5 pixels from the left edge on the top row, so the bitmap and its mask must
    // keep the fingertip there.
    return std::make_unique<QCursor>(bitmap, mask, 5, 0);
}

ZelRgba ToRgba(const QColor& color)
{
    return ZelRgba(static_cast<float>(color.redF()), static_cast<float>(color.greenF()),
                   static_cast<float>(color.blueF()), static_cast<float>(color.alphaF()));
}

// The no-model text: the window colour darker, lighter where the darker one
// would be too dark to read.
ZelRgba NoModelTextColor(const QColor& window)
{
    // A factor of 200 halves the brightness. Light grey 192 becomes 96, about 0.38 per channel and
    // 0.65 in length, so the darker colour is used. Grey 60 becomes 30, length about 0.20, which
    // is under 0.5, so the window colour is doubled to 120 instead.
    const QColor darker = window.darker(200);
    const double dLength = std::sqrt(darker.redF() * darker.redF() + darker.greenF() * darker.greenF() +
                                     darker.blueF() * darker.blueF());
    return ToRgba(dLength < 0.5 ? window.lighter(200) : darker);
}
} // namespace

CGenerationEditor::CGenerationEditor(QObject* pParent) : QObject(pParent)
{
    SetName("Generation Editor");
    // The main window fills its Add Geometry menu before the editor's GL
    // widget first initializes.
    const std::string strApp = AppDirectory();
    if (!strApp.empty())
        m_strTemplatesFolder = QString::fromStdString(strApp) + "/../templates";
    QSettings settings;
    // An absent key leaves the layout's own default in place.
    if (settings.contains("preferences/generation_editor_landscape"))
        m_layout.SetLandscape(settings.value("preferences/generation_editor_landscape").toBool());
    if (settings.contains("preferences/generation_editor_auto_landscape"))
        m_layout.SetAutoLandscape(settings.value("preferences/generation_editor_auto_landscape").toBool());
}

CGenerationEditor::~CGenerationEditor() = default;

ZelGuid CGenerationEditor::GetClassId() const
{
    return ZelGuid{{0x934fccf0u, 0x4290e5f9u, 0x542ca086u, 0x7193d30du}};
}

const char* CGenerationEditor::GetTypeName() const
{
    return "GenerationEditor";
}

void CGenerationEditor::InitializeGL()
{
    const std::string strFolder = AppDirectory();
    m_layout.InitializeView();
    m_renderer.InitializeGL(strFolder);
    m_pPointCursor = MakeCursor(strFolder, "hand_point");
    m_pGrabCursor = MakeCursor(strFolder, "hand_grab");
    m_strTemplatesFolder = QString::fromStdString(strFolder) + "/../templates";
}

void CGenerationEditor::Draw()
{
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    GetSize(nWidth, nHeight);
    const QWidget* pWidget = GetHostWidget();
    // The palette is read anew on every frame, so a changed theme shows at the next draw; without
    // a host widget light grey stands in.
    const QColor window = pWidget != nullptr ? pWidget->palette().color(QPalette::Window) : QColor(Qt::lightGray);
    GenerationEditorRenderer::Palette palette{ToRgba(window), NoModelTextColor(window)};
    m_renderer.Draw(m_layout, palette, nWidth, nHeight);
}

void CGenerationEditor::Resize(int32_t nWidth, int32_t nHeight)
{
    CQtGuiLayer::Resize(nWidth, nHeight);
    // The layout gets the same size as the base layer, keeping its view in step with the widget.
    m_layout.Resize(nWidth, nHeight);
}

void CGenerationEditor::RequestRedraw()
{
    // Without a host the request is dropped.
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
        pApp->RequestEditorRedraw(false);
}

void CGenerationEditor::ZoomExtents(int32_t nKind)
{
    (void)nKind;
    m_layout.ZoomAll();
}
