// The tree window's depth-shadow target, off-screen shots, material export
// and store process in a real view widget, with the export dialog scripted.
// GLEW before anything that brings Qt's GL header.
#include <GL/glew.h>

#include "TreeWindowFixture.h"

#include "../../../generation/FixedSeedClock.h"

#include "view/ViewTestWindow.h"

#include "ScreenshotBaseline.h"
#include "TempSettingsStore.h"

#include "assets/CAssets.h"
#include "model/RenderContext.h"
#include "view/gl/ModelerGlRenderers.h"

#include "ZelDisplayObject.h"
#include "ZelMultiProperty.h"
#include "gl/GlTestContext.h"
#include "gl/ZelGlRenderers.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>

namespace
{
// Runs a real tree window inside a view widget and checks what it draws, writes to disk and
// reports. Each test sets window properties or the options of a scripted export dialog, lets the
// window draw a frame or render a shot, then reads back state, shader registers, console text or
// the bytes of the written file. The fixture joins the parts: the shell creates the dialog and
// records requests such as compiling and exiting, and the host app reports whether a shot is
// running. Tests that need the preview shaders draw first and then skip if the shaders did not
// come into use.
const int kWidth = 320;
// With the width this makes a 4 to 3 view, which the aspect test relies on: a width of 640 must
// give a height of 480.
const int kHeight = 240;

// The export dialog as a script: the options it answers with, and what it
// was asked.
class ScriptedExportDialog : public ExportOptionsDialog
{
public:
    // Options pass through unchanged, so whatever GetOptions returns after a call to the window
    // shows what the window itself preset.
    void SetOptions(const ExportImageOptions& options) override { m_options = options; }
    ExportImageOptions GetOptions() const override { return m_options; }
    void Prepare(const std::string& strTitle, bool bMaterialMode, unsigned nFrames) override
    {
        // Kept so that a test can see which title, mode and frame count the window chose for its
        // arguments.
        m_strTitle = strTitle;
        m_bMaterialMode = bMaterialMode;
        m_nFrames = nFrames;
    }
    bool Run() override
    {
        // Answers at once without showing anything. With m_bAccept false the dialog counts as
        // cancelled.
        ++m_nRuns;
        return m_bAccept;
    }

    ExportImageOptions m_options;
    std::string m_strTitle;
    bool m_bMaterialMode = false;
    unsigned m_nFrames = 0;
    int m_nRuns = 0;
    bool m_bAccept = true;
};

// The window's way out to the desktop: it answers file questions from fields the test sets, and
// records compile, bake and exit requests without carrying them out.
class ShotShell : public RecordingTreeWindowShell
{
public:
    std::unique_ptr<ExportOptionsDialog> CreateExportDialog() override
    {
        auto pDialog = std::make_unique<ScriptedExportDialog>();
        // Ownership goes to the caller, so this plain pointer is valid only as long as the window
        // keeps the dialog.
        m_pDialog = pDialog.get();
        return pDialog;
    }
    std::string GetSaveFileName(const std::string& strCaption, const std::string&, const std::string& strProposed) override
    {
        m_vCaptions.push_back(strCaption);
        m_strProposed = strProposed;
        // An empty answer, which is also the initial value, plays a cancelled file dialog.
        return m_strSaveAnswer;
    }
    bool CompileTree(const std::string& strPath, std::string& strError) override
    {
        m_vCompiled.push_back(strPath);
        strError = m_strCompileError;
        // An empty error text means success, so setting m_strCompileError is all a test needs to
        // make the compile fail.
        return m_strCompileError.empty();
    }
    // Recorded and not obeyed, so the test goes on after the window asked the program to end and
    // can check the codes in order.
    void ExitProcess(int nCode) override { m_vExitCodes.push_back(nCode); }
    void ComputeAmbientOcclusion() override { ++m_nBakes; }

    ScriptedExportDialog* m_pDialog = nullptr;
    std::string m_strSaveAnswer;
    std::string m_strProposed;
    std::vector<std::string> m_vCompiled;
    std::string m_strCompileError;
    std::vector<int> m_vExitCodes;
    int m_nBakes = 0;
};

// Guides stay out of a shot exactly while the window renders one.
class ShotHostApp : public TreeWindowHostApp
{
public:
    bool HideGuides() override { return IsRenderingScreenshot(); }
    bool IsRenderingScreenshot() override
    {
        // The window is created before the fixture stores its pointer here, so a question asked in
        // between must get false and not follow a null pointer.
        return m_pWindow != nullptr && m_pWindow->GetShots().IsRenderingScreenshot();
    }
    const CTreeWindow* m_pWindow = nullptr;
};

// A flat quad facing the camera over the middle half of the view, drawn
// without lighting, texture or program, through whatever projection the
// view loaded (so a shot's sample shifts move it).
class FacingQuad : public ZelDisplayObject
{
public:
    // The colour is drawn with alpha 1 and blending off, so a component of 4 / 255 arrives as 4 in
    // an 8-bit channel.
    FacingQuad(float fRed, float fGreen, float fBlue) : m_afColor{fRed, fGreen, fBlue} { SetName("quad"); }
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "FacingQuad"; }
    void Draw(int, bool, RenderContext*) override
    {
        // OpenGL returns the matrix column by column: 0 and 5 are the x and y scales, 10 and 14
        // the depth row, and 11 is -1 for a perspective projection and 0 for an orthographic one.
        GLdouble adProjection[16];
        glGetDoublev(GL_PROJECTION_MATRIX, adProjection);
        // The eye depth at the middle of the depth range; w there (1 when orthographic).
        const double dZ = -adProjection[14] / adProjection[10];
        // In perspective w is the negated eye depth. The corners are multiplied by it so that the
        // later division cancels out.
        const double dW = adProjection[11] != 0.0 ? -dZ : 1.0;
        // Solves scale * x / w = 0.5, so the quad runs from -0.5 to 0.5 in normalised coordinates.
        // In a 64 pixel wide shot that is columns 16 to 47. The projection's offset terms are left
        // out on purpose: a shifted sample then moves the quad and does not get compensated.
        const double dX = 0.5 * dW / adProjection[0];
        const double dY = 0.5 * dW / adProjection[5];
        // Saves the enable switches and the current colour, so the changes below do not leak into
        // objects drawn after this one.
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_CULL_FACE);
        glUseProgram(0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        // The corners are already in eye space, so the camera must not be applied: the quad stays
        // in the middle whatever the view looks at.
        glLoadIdentity();
        glColor4f(m_afColor[0], m_afColor[1], m_afColor[2], 1.0f);
        glBegin(GL_QUADS);
        glVertex3d(-dX, -dY, dZ);
        glVertex3d(dX, -dY, dZ);
        glVertex3d(dX, dY, dZ);
        glVertex3d(-dX, dY, dZ);
        glEnd();
        glPopMatrix();
        glPopAttrib();
    }

private:
    float m_afColor[3];
};

// A square over the ground that only casts: it draws in the shadow pass and
// not in the view, so the view sees the ground under it.
class CastingSquare : public ZelDisplayObject
{
public:
    // The ground test divides this height by the light's slope to find where the shadow falls, so
    // the drawn square and the expected point share one value.
    static constexpr float kHeight = 0.5f;
    // Also sets how far the unshadowed sample point must lie from the origin.
    static constexpr float kHalfSide = 1.0f;

    CastingSquare()
    {
        SetName("caster");
        // A box without thickness: both z limits are the square's height.
        SetBounds(ZelBox(-kHalfSide, -kHalfSide, kHeight, kHalfSide, kHalfSide, kHeight));
    }
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "CastingSquare"; }
    void Draw(int, bool, RenderContext* pView) override
    {
        // Outside the depth pass nothing is drawn. Otherwise the square itself could hide the
        // ground point whose brightness is measured.
        if (pView == nullptr || pView->m_bDepthPass == 0)
            return;
        // Counted after the early return, so a value above zero proves that a depth pass reached
        // the caster.
        ++m_nShadowDraws;
        glPushAttrib(GL_ENABLE_BIT);
        // The light may see either face of the square. With culling on, one of the two sides would
        // leave no depth.
        glDisable(GL_CULL_FACE);
        glUseProgram(0);
        glBegin(GL_QUADS);
        glVertex3f(-kHalfSide, -kHalfSide, kHeight);
        glVertex3f(kHalfSide, -kHalfSide, kHeight);
        glVertex3f(kHalfSide, kHalfSide, kHeight);
        glVertex3f(-kHalfSide, kHalfSide, kHeight);
        glEnd();
        glPopAttrib();
    }

    int m_nShadowDraws = 0;
};

// Where a world point lands in the view's picture (top row first).
QPoint PictureOf(const RenderContext& view, const float afPoint[3], int nPictureHeight)
{
    // A position has w = 1, so the translation column of the modelview matrix takes effect.
    const double adPoint[4] = {afPoint[0], afPoint[1], afPoint[2], 1.0};
    double adEye[4] = {0.0, 0.0, 0.0, 0.0};
    double adClip[4] = {0.0, 0.0, 0.0, 0.0};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            adEye[r] += view.m_adModelview[4 * k + r] * adPoint[k];
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            adClip[r] += view.m_adProjection[4 * k + r] * adEye[k];
    // Division by w gives -1 to 1, which is scaled into the viewport: 0 in a 320 pixel wide
    // viewport starting at 0 becomes 160. The point must lie in front of the camera, since w is
    // not checked.
    const double dX = view.m_aiViewport[0] + (adClip[0] / adClip[3] * 0.5 + 0.5) * view.m_aiViewport[2];
    const double dY = view.m_aiViewport[1] + (adClip[1] / adClip[3] * 0.5 + 0.5) * view.m_aiViewport[3];
    // OpenGL counts rows from the bottom and QImage from the top, so in a 240 pixel high picture
    // row 0 becomes 239.
    return QPoint(static_cast<int>(dX), nPictureHeight - 1 - static_cast<int>(dY));
}

// A file that cannot be opened gives an empty array, so callers check the size before they index
// into it.
QByteArray ReadFile(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int Le16(const QByteArray& bytes, int nAt)
{
    // Low byte first, as Targa headers store numbers. The casts keep bytes of 128 and above from
    // being sign-extended: 0xE9, 0x03 gives 1001.
    return static_cast<uint8_t>(bytes[nAt]) | (static_cast<uint8_t>(bytes[nAt + 1]) << 8);
}

// Gives each test its own settings store, temporary folder, shell and window, so files and
// recorded calls do not carry over between tests.
class TreeWindowShotsTest : public ::testing::Test
{
protected:
    // Qt widgets and GL contexts need the application object, so it is made before the first
    // fixture sets up a window.
    static void SetUpTestSuite() { EnsureGlTestApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        ASSERT_TRUE(m_dir.isValid());
        // The build folder: the shaders and app_data lie beside the tests' folder.
        m_app.m_strAppDirectory = QCoreApplication::applicationDirPath().toStdString();
        // Both renderer sets are installed before the window is created and painted.
        InstallZelGlRenderers();
        InstallModelerGlRenderers();
        m_pWindow = new CTreeWindow(&m_shell); // owned by the view widget
        // From here on the host app can answer whether a shot is running.
        m_app.m_pWindow = m_pWindow;
        m_app.m_pActive = m_pWindow;
        // The grid would add lines to pictures that are compared by pixel. The guides test turns
        // it on again for itself.
        m_pWindow->GetWindowProperty(kTwShowGrid)->SetBool(false);
        m_pHost = std::make_unique<ViewTestWindow>(m_pWindow, ZelDisplaySystemHost::RefreshKind::ViewUpdate, kWidth,
                                                   kHeight);
        // Paints the view once, so its GL resources are loaded before a test starts. The first
        // shadow test reads options that are built at that point.
        m_pHost->Grab();
    }
    // Destroys the view widget, and the window with it, while the shell, host app and settings
    // store are still alive.
    void TearDown() override { m_pHost.reset(); }

    void DrawFrame()
    {
        // Drawing outside a paint event needs the widget's context made current by hand, and
        // released again afterwards.
        m_pHost->GetGLWidget()->makeCurrent();
        m_pWindow->Draw();
        m_pHost->GetGLWidget()->doneCurrent();
    }
    CTreeModel& Model() { return m_pWindow->GetTreeModel(); }
    // The preview shaders on, as a capable driver has them.
    void UseShaders()
    {
        m_pHost->GetGLWidget()->makeCurrent();
        // The three steps belong together: allow shaders, load them now while the context is
        // current, then clear the dirty mark because the loading has just been done.
        Model().GetDrawState().SetUseShaders(true);
        Model().GetBatches().LoadShaders();
        Model().GetBatches().SetShadersDirty(false);
        m_pHost->GetGLWidget()->doneCurrent();
    }
    ScriptedExportDialog& Dialog()
    {
        std::string strPath;
        // The window creates its dialog on the first request, so one call is made just to get it
        // created. Its result and the path are ignored.
        if (m_shell.m_pDialog == nullptr)
            m_pWindow->GetShots().ShowExportDialog(strPath, false, 0, true);
        return *m_shell.m_pDialog;
    }
    void SetShot(int nWidth, int nHeight, bool bAlpha, bool bStreak, bool bAntialiasing)
    {
        // Starts from the present options, so fields not set here, such as the background and the
        // transmission scalar, keep what an earlier call gave them.
        ExportImageOptions options = Dialog().GetOptions();
        options.nWidth = nWidth;
        options.nHeight = nHeight;
        options.bAlpha = bAlpha;
        options.bStreak = bStreak;
        options.bAntialiasing = bAntialiasing;
        options.bGround = false;
        // With the aspect kept, the window would replace the asked height with one that follows
        // the view.
        options.bKeepAspect = false;
        Dialog().SetOptions(options);
    }
    // The folder is temporary and goes away with the fixture, so names may repeat between tests.
    std::string File(const char* pName) const { return (m_dir.path() + "/" + pName).toStdString(); }
    bool ConsoleHas(const std::string& strPart) const
    {
        return m_app.CountConsole(strPart) > 0;
    }

    ShotHostApp m_app;
    TempSettingsStore m_store;
    QTemporaryDir m_dir;
    ShotShell m_shell;
    CTreeWindow* m_pWindow = nullptr;
    std::unique_ptr<ViewTestWindow> m_pHost;
};

TEST_F(TreeWindowShotsTest, ShadowSizesFollowTheDriverAndAnUnofferedSizeNeverReachesGl)
{
    ZelProperty* pResolution = m_pWindow->GetWindowProperty(kTwShadowResolution);
    std::vector<std::string> vNames;
    std::vector<int32_t> vValues;
    ASSERT_TRUE(pResolution->GetOptions(vNames, vValues)) << "built when the view loaded its resources";
    ASSERT_FALSE(vValues.empty());
    EXPECT_EQ(vValues.front(), 64);
    EXPECT_EQ(pResolution->GetInt(), 1024) << "the value stays";

    // The sizes double from 64 to 4096, which makes seven: 64, 128, 256, 512, 1024, 2048 and 4096.
    // The list ends there although 8192 is passed in.
    m_pWindow->GetShadows().BuildShadowResolutionOptions(true, 8192);
    ASSERT_TRUE(pResolution->GetOptions(vNames, vValues));
    EXPECT_EQ(vNames.back(), "4096");
    EXPECT_EQ(vValues.size(), 7u);

    // Without framebuffer objects: the placeholder, the property 0 and off,
    // and no GL target whatever the frame asks.
    m_pWindow->GetShadows().BuildShadowResolutionOptions(false, 0);
    ASSERT_TRUE(pResolution->GetOptions(vNames, vValues));
    ASSERT_EQ(vNames.size(), 1u);
    EXPECT_EQ(vNames[0], "Insufficient hardware");
    EXPECT_EQ(pResolution->GetInt(), 0);
    EXPECT_FALSE(IsEditable(pResolution));
    EXPECT_FALSE(IsEditable(m_pWindow->GetWindowProperty(kTwShadowBias)));
    EXPECT_FALSE(IsEditable(m_pWindow->GetWindowProperty(kTwShowGround)));
    m_pHost->GetGLWidget()->makeCurrent();
    // Called directly with a current context, to show that the request itself yields no texture
    // when the property is 0.
    m_pWindow->GetShadows().CreateShadowFramebuffer();
    m_pHost->GetGLWidget()->doneCurrent();
    EXPECT_FALSE(m_pWindow->GetShadows().AreDepthShadowsAvailable());
    EXPECT_EQ(m_pWindow->GetShadows().GetShadowDepthTexture(), 0u);
    // The dirty mark is clear although no target was made.
    EXPECT_FALSE(m_pWindow->GetShadows().IsShadowBufferDirty());
}

TEST_F(TreeWindowShotsTest, AResolutionChangeRecreatesTheTargetNextFrame)
{
    // Mode 11 counts as realistic here: the last component of register 37 is expected to be 1 in
    // this mode and 0 in mode 8.
    Model().GetDrawState().SetRenderMode(11);
    UseShaders();
    DrawFrame();
    // Checked after a frame was drawn.
    if (!Model().GetBatches().AreShadersInUse())
        GTEST_SKIP() << "no preview shaders on this driver ";
    EXPECT_TRUE(m_pWindow->GetShadows().AreDepthShadowsAvailable());
    EXPECT_EQ(m_pWindow->GetShadows().GetShadowResolution(), 1024);
    EXPECT_NE(m_pWindow->GetShadows().GetShadowDepthTexture(), 0u);

    m_pWindow->GetWindowProperty(kTwShadowResolution)->SetInt(256);
    // The new size only marks the target as dirty here. The GL work waits for the next frame, when
    // a context is current.
    m_pWindow->UpdateFromProperties();
    EXPECT_TRUE(m_pWindow->GetShadows().IsShadowBufferDirty());
    DrawFrame();
    EXPECT_FALSE(m_pWindow->GetShadows().IsShadowBufferDirty());
    EXPECT_EQ(m_pWindow->GetShadows().GetShadowResolution(), 256);
    // The frame that remade the target asks for one more.
    EXPECT_TRUE(m_pWindow->NeedsAnotherPass());
    const float* pShadow = Model().GetBatches().GetShaderManager().GetConstant(37);
    // The second component is the size of one texel, 1 / 256 = 0.00390625 after the change.
    EXPECT_FLOAT_EQ(pShadow[1], 1.0f / 256.0f);
    EXPECT_FLOAT_EQ(pShadow[3], 1.0f);
}

// The map is drawn from the light: where the light through the square
// meets the ground the patch darkens it, beside it the ground is left as it is.
TEST_F(TreeWindowShotsTest, InRealisticModeTheGroundUnderACasterIsDarkerThanBesideIt)
{
    CastingSquare caster;
    m_pWindow->AddDisplayObject(&caster);
    m_pWindow->GetWindowProperty(kTwBackgroundColor)->SetColor(0xFFC0C0C0u);
    Model().GetDrawState().SetRenderMode(11);
    UseShaders();
    // Fits the view after the caster was added and before the pictures are taken.
    m_pWindow->ZoomExtents(0);
    // Two pictures are drawn because a frame that makes the shadow target asks for another pass.
    // The second one is measured.
    m_pHost->Grab();
    const QImage picture = m_pHost->Grab();
    // The caster lives on the stack, so it is taken out before any skip or failed assertion below
    // can leave the test.
    m_pWindow->RemoveDisplayObject(&caster);
    if (!Model().GetBatches().AreShadersInUse())
        GTEST_SKIP() << "no preview shaders on this driver ";
    ASSERT_TRUE(m_pWindow->GetShadows().AreDepthShadowsAvailable());
    EXPECT_GT(caster.m_nShadowDraws, 0);
    if (const char* pFolder = std::getenv("TREE_WINDOW_PICTURES"))
        picture.save(QString(pFolder) + "/tree_window_ground_shadow.png");

    const float* pLight = Model().GetBatches().GetShaderManager().m_afLightDirection;
    // Keeps the division below within bounds: at a slope of 0.2 the shadow would already lie 2.5
    // units along the light's path.
    ASSERT_LT(pLight[2], -0.2f) << "the light shines down";
    // How far to follow the light from the square down to the ground. For a direction of (0.6, 0,
    // -0.8) this is 0.5 / 0.8 = 0.625, and the shadow's centre lands at x = 0.375.
    const float fReach = CastingSquare::kHeight / -pLight[2];
    const float afUnder[3] = {pLight[0] * fReach, pLight[1] * fReach, 0.0f};
    // As far again on the other side of the square's foot, out of its shadow.
    const float fAside = std::hypot(afUnder[0], afUnder[1]);
    // The unit direction away from the shadow. Under a nearly vertical light the offset is too
    // short to give a direction, so the x axis is used.
    const float afAway[2] = {fAside > 0.05f ? -afUnder[0] / fAside : 1.0f, fAside > 0.05f ? -afUnder[1] / fAside : 0.0f};
    // 1.6 half sides is more than the square's half diagonal of about 1.41, so the point is clear
    // of the shadow in any direction. In the example it is x = -1.6, while the shadow starts at
    // -0.625.
    const float afBeside[3] = {afAway[0] * 1.6f * CastingSquare::kHalfSide, afAway[1] * 1.6f * CastingSquare::kHalfSide,
                               0.0f};
    // The point must be projected with the view of the grabbed picture, so nothing may be drawn
    // between the grab and this lookup.
    const RenderContext& view = *m_pWindow->GetDisplaySystem().GetView(m_pWindow->GetDisplaySystem().GetCurrentSlot());
    const QPoint under = PictureOf(view, afUnder, picture.height());
    const QPoint beside = PictureOf(view, afBeside, picture.height());
    // Both points must lie inside the picture before their pixels are read.
    ASSERT_TRUE(picture.rect().contains(under)) << under.x() << ", " << under.y();
    ASSERT_TRUE(picture.rect().contains(beside)) << beside.x() << ", " << beside.y();
    // The margin of 40 grey levels separates a real shadow from small differences in shading.
    EXPECT_LT(qGray(picture.pixel(under)) + 40, qGray(picture.pixel(beside)))
        << qGray(picture.pixel(under)) << " under, " << qGray(picture.pixel(beside)) << " beside";
}

// The driver's answer for the shadow target decides what is said; drawing
// goes on without the map either way.
TEST_F(TreeWindowShotsTest, AnIncompleteShadowTargetSaysSoAndDrawingGoesOn)
{
    struct Case
    {
        GLenum eStatus;
        const char* pMessage;
        bool bAvailable;
        int nResolution; // a new size each: the target is made again
    };
    const Case aCases[] = {
        {GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT,
         "<error>Failed to create depth shadow framebuffer and attach it to texture -- depth shadows disabled.\n",
         false, 256},
        {GL_FRAMEBUFFER_UNSUPPORTED, "<warning>OpenGL framebuffer configuration not supported -- depth shadows disabled.\n",
         false, 512},
        {GL_FRAMEBUFFER_COMPLETE, nullptr, true, 128},
    };
    Model().GetDrawState().SetRenderMode(11);
    UseShaders();
    m_pWindow->GetWindowProperty(kTwGroundShadowWeight)->SetFloat(0.75);
    for (const Case& c : aCases)
    {
        const GLenum eStatus = c.eStatus;
        // Replaces the question to the driver, so failures can be played on a machine where the
        // target works. The status is captured by value because the check is called later, while
        // drawing.
        m_pWindow->GetShadows().SetShadowTargetCheck([eStatus]() { return static_cast<uint32_t>(eStatus); });
        m_pWindow->GetWindowProperty(kTwShadowResolution)->SetInt(c.nResolution);
        m_pWindow->UpdateFromProperties();
        // Cleared after the property update, so the counts below cover just the frames of this
        // case.
        m_app.ClearRecords();
        // A marker value that shows whether a frame wrote the register at all.
        Model().GetBatches().GetShaderManager().SetConstant4(37, 9.0f, 9.0f, 9.0f, 9.0f);
        DrawFrame();
        if (!Model().GetBatches().AreShadersInUse())
            GTEST_SKIP() << "no preview shaders on this driver ";
        // The second frame shows that a failed target is not tried again: the message count must
        // still be one.
        DrawFrame();
        EXPECT_EQ(m_pWindow->GetShadows().AreDepthShadowsAvailable(), c.bAvailable) << eStatus;
        EXPECT_EQ(m_app.CountConsole("depth shadows disabled"), c.pMessage != nullptr ? 1u : 0u)
            << eStatus << ": once per attempt";
        if (c.pMessage != nullptr)
        {
            EXPECT_EQ(m_app.CountConsole(c.pMessage), 1u) << eStatus;
            // This holds for a target that was attempted and failed. When there is no usable size,
            // the next test expects the register to be written with the bias.
            EXPECT_FLOAT_EQ(Model().GetBatches().GetShaderManager().GetConstant(37)[0], 9.0f) << "register 37 left as it was";
        }
        EXPECT_TRUE(m_pWindow->GetDisplaySystem().GetRenderSettings().m_bGroundShadowAllowed) << eStatus;
        // The ground shadow's weight travels in register 40 and must arrive with or without a map.
        EXPECT_FLOAT_EQ(Model().GetBatches().GetShaderManager().GetConstant(40)[3], 0.75f) << eStatus;
    }
    // The scripted answer must not outlive the cases.
    m_pWindow->GetShadows().SetShadowTargetCheck(nullptr);
}

// Without a shadow map the shaders are told there is none: register 37
// keeps the bias, with no texel size (never 1 / 0, never an old size's).
TEST_F(TreeWindowShotsTest, WithoutAShadowMapRegister37HasNoTexelSize)
{
    struct Case
    {
        const char* pName;
        bool bFramebufferObjects;
        int nResolution;
    };
    const Case aCases[] = {
        {"an offered size, the map made", true, 512},
        {"without framebuffer objects", false, 0},
        {"a size from a file that was not offered", true, 300},
    };
    Model().GetDrawState().SetRenderMode(8);
    UseShaders();
    m_pWindow->GetWindowProperty(kTwShadowBias)->SetFloat(0.25);
    for (const Case& c : aCases)
    {
        // The options are built before the size is set, because building them can reset the
        // property to 0 and would undo the size.
        m_pWindow->GetShadows().BuildShadowResolutionOptions(c.bFramebufferObjects, 8192);
        // The property accepts 300 although it is not in the list, as can happen with a value read
        // from a file. The shadow code has to turn it down.
        m_pWindow->GetWindowProperty(kTwShadowResolution)->SetInt(c.nResolution);
        m_pWindow->UpdateFromProperties();
        Model().GetBatches().GetShaderManager().SetConstant4(37, 9.0f, 9.0f, 9.0f, 9.0f);
        DrawFrame();
        DrawFrame();
        if (!Model().GetBatches().AreShadersInUse())
            GTEST_SKIP() << "no preview shaders on this driver ";
        // Only the first case gets a map. The others run after it, so they also prove that its
        // texture and its texel size of 1 / 512 are dropped.
        const bool bMap = c.nResolution == 512;
        EXPECT_EQ(m_pWindow->GetShadows().AreDepthShadowsAvailable(), bMap) << c.pName;
        EXPECT_EQ(m_pWindow->GetShadows().GetShadowDepthTexture() != 0u, bMap) << c.pName;
        const float* pShadow = Model().GetBatches().GetShaderManager().GetConstant(37);
        EXPECT_FLOAT_EQ(pShadow[0], 0.25f) << c.pName;
        EXPECT_FLOAT_EQ(pShadow[1], bMap ? 1.0f / 512.0f : 0.0f) << c.pName;
        EXPECT_FLOAT_EQ(pShadow[3], 0.0f) << c.pName << ": not a realistic mode";
    }
}

TEST_F(TreeWindowShotsTest, DialogPresetsTitlesAndTheSaveDialog)
{
    m_pWindow->GetWindowProperty(kTwBackgroundColor)->SetColor(0xFF102030u);
    std::string strPath;
    m_shell.m_strSaveAnswer = File("shot.png");
    ASSERT_TRUE(m_pWindow->GetShots().ShowExportDialog(strPath, false, 0, false));
    // The reference is used through the whole test, which relies on the window reusing one dialog
    // for later calls.
    ScriptedExportDialog& dialog = *m_shell.m_pDialog;
    EXPECT_EQ(strPath, File("shot.png"));
    EXPECT_EQ(dialog.m_strTitle, "Export Tree Image");
    EXPECT_FALSE(dialog.m_bMaterialMode);
    EXPECT_EQ(dialog.GetOptions().nWidth, kWidth);
    EXPECT_EQ(dialog.GetOptions().nHeight, kHeight);
    EXPECT_TRUE(dialog.GetOptions().bKeepAspect);
    ASSERT_EQ(m_shell.m_vCaptions.size(), 1u);
    EXPECT_EQ(m_shell.m_vCaptions[0], "Save screenshot");
    // Compares the last four characters: plain images are proposed as .jpg, material exports
    // further down as .tga.
    EXPECT_EQ(m_shell.m_strProposed.substr(m_shell.m_strProposed.size() - 4), ".jpg");

    // Keep aspect: the height follows the view's; the normal-map modes preset their colour.
    ExportImageOptions options = dialog.GetOptions();
    // Just the width is changed. 640 * 240 / 320 gives the 480 expected after the next call.
    options.nWidth = 640;
    dialog.SetOptions(options);
    Model().GetDrawState().SetRenderMode(7);
    ASSERT_TRUE(m_pWindow->GetShots().ShowExportDialog(strPath, true, 0, false));
    EXPECT_EQ(dialog.GetOptions().nHeight, 480);
    EXPECT_EQ(dialog.m_strTitle, "Export Material");
    EXPECT_TRUE(dialog.m_bMaterialMode);
    EXPECT_EQ(dialog.GetOptions().auiBackground[0], 127);
    EXPECT_EQ(dialog.GetOptions().auiBackground[2], 255);
    EXPECT_EQ(m_shell.m_strProposed.substr(m_shell.m_strProposed.size() - 4), ".tga");

    // A frame count above zero turns the export into an image sequence.
    ASSERT_TRUE(m_pWindow->GetShots().ShowExportDialog(strPath, false, 12, false));
    EXPECT_EQ(dialog.m_strTitle, "Export Image Sequence");
    EXPECT_EQ(dialog.m_nFrames, 12u);

    // Cancelled dialog or file dialog: nothing to render.
    dialog.m_bAccept = false;
    EXPECT_FALSE(m_pWindow->GetShots().ShowExportDialog(strPath, false, 0, false));
    dialog.m_bAccept = true;
    // The options dialog accepts this time, so the refusal comes from the empty file name.
    m_shell.m_strSaveAnswer.clear();
    EXPECT_FALSE(m_pWindow->GetShots().ShowExportDialog(strPath, false, 0, false));
}

TEST_F(TreeWindowShotsTest, TargaWidthsDepthsAndOtherFormatsMirrored)
{
    const struct
    {
        bool bAlpha;
        int nWidth, nBits;
    } cases[] = {{false, 1004, 24}, {true, 1001, 32}};
    for (const auto& c : cases)
    {
        SetShot(1001, 8, c.bAlpha, false, false);
        // The mixed-case extension must still select the Targa writer.
        const std::string strPath = File("wide.TgA");
        ASSERT_TRUE(m_pWindow->GetShots().RenderScreenshot(strPath, false, 0, false));
        const QByteArray bytes = ReadFile(QString::fromStdString(strPath));
        // An 18 byte header and then the raw pixels: 18 + 1004 * 8 * 3 = 24114 bytes for the first
        // case and 18 + 1001 * 8 * 4 = 32050 for the second.
        ASSERT_EQ(bytes.size(), 18 + c.nWidth * 8 * c.nBits / 8) << c.bAlpha;
        // Type 2 is uncompressed true colour. Bytes 12 and 14 start the width and height, 16 holds
        // the bits per pixel and 17 the descriptor.
        EXPECT_EQ(bytes[2], 2);
        EXPECT_EQ(Le16(bytes, 12), c.nWidth);
        EXPECT_EQ(Le16(bytes, 14), 8);
        EXPECT_EQ(static_cast<int>(bytes[16]), c.nBits);
        EXPECT_EQ(static_cast<int>(bytes[17]), 8);
    }
    EXPECT_EQ(m_pWindow->GetViewWidth(), static_cast<uint32_t>(kWidth)) << "the view is restored";
    EXPECT_FALSE(m_pWindow->GetShots().IsRenderingScreenshot());

    SetShot(64, 32, false, false, false);
    ASSERT_TRUE(m_pWindow->GetShots().RenderScreenshot(File("shot.png"), false, 0, false));
    const QImage png(QString::fromStdString(File("shot.png")));
    EXPECT_EQ(png.size(), QSize(64, 32));
}

TEST_F(TreeWindowShotsTest, TooLargeOrUnwritableShotsAreRefusedAndTheViewRestored)
{
    // Far beyond what an off-screen target can hold, so the shot must be refused before any file
    // appears.
    SetShot(200000, 16, false, false, false);
    EXPECT_FALSE(m_pWindow->GetShots().RenderScreenshot(File("huge.tga"), false, 0, false));
    EXPECT_TRUE(ConsoleHas("200000 x 16")) << "names the asked size";
    EXPECT_TRUE(ConsoleHas("largest off-screen image of")) << "and the largest";
    EXPECT_FALSE(QFile::exists(QString::fromStdString(File("huge.tga"))));
    EXPECT_EQ(m_pWindow->GetViewWidth(), static_cast<uint32_t>(kWidth));
    EXPECT_EQ(m_pWindow->GetViewHeight(), static_cast<uint32_t>(kHeight));

    SetShot(16, 16, false, false, false);
    // The size is fine here and the folder is missing, so the failure comes from writing. The
    // message has to name the full path.
    const std::string strMissing = File("no/such/folder/shot.tga");
    EXPECT_FALSE(m_pWindow->GetShots().RenderScreenshot(strMissing, false, 0, false));
    EXPECT_TRUE(ConsoleHas("<error>The image could not be written to " + strMissing));
}

TEST_F(TreeWindowShotsTest, TransmissionPassWithoutSpecularWritesItsRender)
{
    SetShot(16, 16, false, false, false);
    ExportImageOptions options = Dialog().GetOptions();
    // SetShot leaves the scalar alone, so it is set separately.
    options.dTransmissionScalar = 3.0;
    Dialog().SetOptions(options);
    // With no image kept from a pass 3, the next pass 4 has to use the colours it renders itself.
    EXPECT_FALSE(m_pWindow->GetShots().HasKeptMaterialImage());
    ASSERT_TRUE(m_pWindow->GetShots().RenderScreenshot(File("t_Spec.tga"), true, 4, false));
    const QByteArray bytes = ReadFile(QString::fromStdString(File("t_Spec.tga")));
    // 32 bits per pixel although the options ask for no alpha, because this pass stores
    // transmission there: 18 + 16 * 16 * 4 = 1042 bytes.
    ASSERT_EQ(bytes.size(), 18 + 16 * 16 * 4);
    EXPECT_EQ(static_cast<int>(bytes[16]), 32);

    // Pass 3 keeps its image, writes nothing; pass 4 consumes it.
    ASSERT_TRUE(m_pWindow->GetShots().RenderScreenshot(File("k_Spec.tga"), true, 3, false));
    EXPECT_TRUE(m_pWindow->GetShots().HasKeptMaterialImage());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(File("k_Spec.tga"))));
    ASSERT_TRUE(m_pWindow->GetShots().RenderScreenshot(File("k_Spec.tga"), true, 4, false));
    EXPECT_FALSE(m_pWindow->GetShots().HasKeptMaterialImage());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(File("k_Spec.tga"))));
}

// Pass 4 writes pass 3's colours with alpha = min(255, whole scalar x the
// red it rendered x 5): a dim red quad (4 of 255) shows the whole part of
// the scalar, its saturation, and no alpha at all below 1.
TEST_F(TreeWindowShotsTest, TransmissionAlphaIsTheWholeScalarTimesTheRedTimesFive)
{
    FacingQuad quad(4.0f / 255.0f, 0.0f, 0.0f);
    m_pWindow->AddDisplayObject(&quad);
    const int nSide = 16;
    const struct
    {
        double dScalar;
        int nAlpha;
    } cases[] = {{0.5, 0}, {1.0, 20}, {2.9, 40}, {100.0, 255}};
    for (const auto& c : cases)
    {
        SetShot(nSide, nSide, false, false, false);
        ExportImageOptions options = Dialog().GetOptions();
        options.dTransmissionScalar = c.dScalar;
        Dialog().SetOptions(options);
        // Pass 3 must come first in each round, since pass 4 uses up the kept image.
        ASSERT_TRUE(m_pWindow->GetShots().RenderScreenshot(File("q_Spec.tga"), true, 3, false));
        ASSERT_TRUE(m_pWindow->GetShots().RenderScreenshot(File("q_Spec.tga"), true, 4, false));
        const QByteArray bytes = ReadFile(QString::fromStdString(File("q_Spec.tga")));
        ASSERT_EQ(bytes.size(), 18 + nSide * nSide * 4) << c.dScalar;
        // The pixel at row 8, column 8 is number 136, so its bytes start at 18 + 136 * 4 = 562.
        // Targa stores blue, green, red, alpha, so + 2 is red and + 3 alpha.
        const int nCentre = 18 + ((nSide / 2) * nSide + nSide / 2) * 4;
        EXPECT_EQ(static_cast<uint8_t>(bytes[nCentre + 3]), c.nAlpha) << "inside, scalar " << c.dScalar;
        EXPECT_EQ(static_cast<uint8_t>(bytes[nCentre + 2]), 4) << "pass 3's red, scalar " << c.dScalar;
        // The first stored pixel is a corner outside the quad. No red is rendered there, so even
        // the largest scalar leaves its alpha at 0.
        EXPECT_EQ(static_cast<uint8_t>(bytes[18 + 3]), 0) << "outside, scalar " << c.dScalar;
    }
    m_pWindow->RemoveDisplayObject(&quad);
}

// The summed colour channels of a Targa's pixels (24 or 32 bits).
long long ColourSum(const QByteArray& bytes)
{
    // Too short for a header, which includes the empty array ReadFile gives for a missing file.
    if (bytes.size() < 18)
        return -1;
    // The step through the pixels comes from the header, so the depth has to be 24 or 32 bits. The
    // alpha byte of a 32-bit pixel is stepped over and not added, which keeps sums of both depths
    // comparable.
    const int nBytes = static_cast<uint8_t>(bytes[16]) / 8;
    long long nSum = 0;
    for (int i = 18; i + nBytes <= bytes.size(); i += nBytes)
        nSum += static_cast<uint8_t>(bytes[i]) + static_cast<uint8_t>(bytes[i + 1]) + static_cast<uint8_t>(bytes[i + 2]);
    return nSum;
}

// Kinds 3 and 4 switch the model's specular and transmission outputs for
// their pass only: the unlit trunk is bright in a plain shot of the same
// mode, and dark in the specular pass (kept, written with pass 4's alpha)
// and in the transmission pass: the specular pass is lit from the camera
// and the transmission pass from behind, and the bark has no specular and
// transmission mask.
TEST_F(TreeWindowShotsTest, MaterialPassesSwitchTheModelsOutputsForTheirPassOnly)
{
    // The same trunk every run: new generators otherwise seed from the clock.
    const FixedSeedClock clock(42u);
    CGenerator* pTrunk = AddFixtureTrunk(Model());
    // Bark from the library: an unknown material's binding follows no
    // output switch.
    CAssets& assets = Model().GetAssets();
    // AddMaterial gives an index into the list, while the property set below stores the material's
    // ID.
    const int nBark = assets.GetMaterials()[assets.AddMaterial("Bark", -1)].ID;
    // The lists are refreshed before the new ID is chosen in the property.
    Model().GetAssetTools().RefreshMaterialLists(true, true);
    const int kBranchMaterials = 16;
    // The cast is unchecked, so property 16 of the trunk has to be a ZelMultiProperty.
    static_cast<ZelMultiProperty*>(pTrunk->GetProperty(kBranchMaterials))->GetChild(0, 0)->SetInt(nBark);
    // The geometry is computed after the material is set, so the drawn trunk uses the bark.
    Model().GetCompute().Compute();
    // In the window's scene, as the tree window maker puts it.
    m_pWindow->AddDisplayObject(&Model());
    Model().GetDrawState().SetRenderMode(8);
    UseShaders();
    m_pWindow->ZoomExtents(0);
    DrawFrame();
    if (!Model().GetBatches().AreShadersInUse())
        GTEST_SKIP() << "no preview shaders on this driver ";
    SetShot(64, 64, false, false, false);
    ExportImageOptions options = Dialog().GetOptions();
    // A black background adds nothing to the sums, so they measure the trunk alone.
    for (uint8_t& uiChannel : options.auiBackground)
        uiChannel = 0;
    options.dTransmissionScalar = 1.0;
    Dialog().SetOptions(options);

    ASSERT_TRUE(m_pWindow->GetShots().RenderScreenshot(File("plain.tga"), false, 0, false));
    ASSERT_TRUE(m_pWindow->GetShots().RenderScreenshot(File("m_Spec.tga"), true, 3, false));
    EXPECT_FALSE(Model().GetDrawState().IsSpecularOutput()) << "off after its pass";
    // Writes the colours kept by pass 3, so this file shows the specular pass.
    ASSERT_TRUE(m_pWindow->GetShots().RenderScreenshot(File("m_Spec.tga"), true, 4, false));
    EXPECT_FALSE(Model().GetDrawState().IsTransmissionOutput()) << "off after its pass";
    // The kept image was used up by the call before, so this file holds the transmission pass's
    // own colours.
    ASSERT_TRUE(m_pWindow->GetShots().RenderScreenshot(File("t_Spec.tga"), true, 4, false));
    EXPECT_EQ(Model().GetDrawState().GetRenderMode(), 8);

    const long long nPlain = ColourSum(ReadFile(QString::fromStdString(File("plain.tga"))));
    const long long nSpecular = ColourSum(ReadFile(QString::fromStdString(File("m_Spec.tga"))));
    const long long nTransmission = ColourSum(ReadFile(QString::fromStdString(File("t_Spec.tga"))));
    // 64 * 64 * 3 * 4 = 49152, an average of 4 per channel over the whole picture. A black or
    // nearly empty shot would make the comparisons below meaningless.
    ASSERT_GT(nPlain, 64LL * 64 * 3 * 4) << "the trunk shows in the plain shot";
    // Fair without scaling: the shots have equal pixel counts, as a width of 64 needs no widening
    // at 24 bits.
    EXPECT_LT(nSpecular * 2, nPlain) << "lit colour left out of the specular pass";
    EXPECT_LT(nTransmission * 2, nPlain) << "only light through the surface in the transmission pass";
}

// The distinct alpha values along the middle row (a 32-bit Targa, bottom row first).
std::set<int> AlphaLevelsOfMiddleRow(const QByteArray& bytes, int nWidth, int nHeight)
{
    std::set<int> levels;
    // For 64 x 64 the row starts at 18 + 32 * 64 * 4 = 8210. The size is not checked here, so the
    // caller must have done it.
    const int nRow = 18 + (nHeight / 2) * nWidth * 4;
    for (int x = 0; x < nWidth; ++x)
        levels.insert(static_cast<uint8_t>(bytes[nRow + x * 4 + 3]));
    return levels;
}

TEST_F(TreeWindowShotsTest, AQuadWithAlphaIsOpaqueInsideClearOutsideAndAntialiasedAtItsEdge)
{
    FacingQuad quad(1.0f, 1.0f, 1.0f);
    m_pWindow->AddDisplayObject(&quad);
    const int nSide = 64;
    // Unshifted, the quad's edges fall exactly between pixels, at columns 16 and 48. In-between
    // alpha values therefore have to come from the shifted samples of antialiasing.
    for (bool bAntialiasing : {false, true})
    {
        SetShot(nSide, nSide, true, false, bAntialiasing);
        const std::string strPath = File("quad.tga");
        ASSERT_TRUE(m_pWindow->GetShots().RenderScreenshot(strPath, false, 0, false));
        const QByteArray bytes = ReadFile(QString::fromStdString(strPath));
        ASSERT_EQ(bytes.size(), 18 + nSide * nSide * 4);
        const int nCentre = 18 + ((nSide / 2) * nSide + nSide / 2) * 4;
        EXPECT_EQ(static_cast<uint8_t>(bytes[nCentre + 3]), 255) << bAntialiasing;
        EXPECT_EQ(static_cast<uint8_t>(bytes[nCentre + 0]), 255) << bAntialiasing;
        EXPECT_EQ(static_cast<uint8_t>(bytes[18 + 3]), 0) << "corner, " << bAntialiasing;
        const std::set<int> levels = AlphaLevelsOfMiddleRow(bytes, nSide, nSide);
        if (bAntialiasing)
            EXPECT_GE(levels.size(), 3u);
        else
            EXPECT_EQ(levels, (std::set<int>{0, 255}));
    }
    m_pWindow->RemoveDisplayObject(&quad);
}

// Without alpha an empty scene is the background everywhere: no light,
// fan, axis, grid, label or height figure shows.
TEST_F(TreeWindowShotsTest, GuidesNeverAppearInAShot)
{
    // The fixture turned the grid off. It is switched on here so that hiding it during the shot is
    // really put to the test.
    m_pWindow->GetWindowProperty(kTwShowGrid)->SetBool(true);
    // Antialiasing is on, so the background must also come through the combining of samples
    // without a rounding error.
    SetShot(96, 64, false, false, true);
    ExportImageOptions options = Dialog().GetOptions();
    options.auiBackground[0] = 10;
    options.auiBackground[1] = 20;
    options.auiBackground[2] = 30;
    Dialog().SetOptions(options);
    const std::string strPath = File("empty.png");
    const bool bGridBefore = m_pWindow->GetDisplaySystem().GetGrids().IsShown();
    ASSERT_TRUE(m_pWindow->GetShots().RenderScreenshot(strPath, false, 0, false));
    // This format reads back with full alpha, as qRgb produces it, so whole pixels can be
    // compared.
    const QImage image = QImage(QString::fromStdString(strPath)).convertToFormat(QImage::Format_RGB32);
    int nOther = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            nOther += image.pixel(x, y) != qRgb(10, 20, 30) ? 1 : 0;
    EXPECT_EQ(nOther, 0);
    EXPECT_EQ(m_pWindow->GetDisplaySystem().GetGrids().IsShown(), bGridBefore) << "the grid is put back";
}

// An orange quad cut out with alpha and its colour streaked behind it.
TEST_F(TreeWindowShotsTest, AlphaAndStreakBaseline)
{
    FacingQuad quad(1.0f, 0.5f, 0.0f);
    m_pWindow->AddDisplayObject(&quad);
    SetShot(128, 128, true, true, true);
    const std::string strPath = File("baseline.png");
    const bool bWritten = m_pWindow->GetShots().RenderScreenshot(strPath, false, 0, false);
    // Taken out before the assertions, because the quad is on the stack and a failed one leaves
    // the test at once.
    m_pWindow->RemoveDisplayObject(&quad);
    ASSERT_TRUE(bWritten);
    const QImage image(QString::fromStdString(strPath));
    ASSERT_EQ(image.size(), QSize(128, 128));
    if (const char* pFolder = std::getenv("TREE_WINDOW_PICTURES"))
        image.save(QString(pFolder) + "/tree_window_shot.png");
    // ARGB32 is not premultiplied, so the streaked colour stays visible to the comparison even
    // where alpha is 0.
    ExpectMatchesBaseline(image.convertToFormat(QImage::Format_ARGB32), "treewindow", "shot_alpha_streak");
}

TEST_F(TreeWindowShotsTest, StoreProcessSavesShootsCountsCompilesAndExits)
{
    const std::string strModel = File("oak.vpm");
    // Saved first, because the store process names its files after the model: oak.vpm, oak.jpg and
    // the line in the counts.
    ASSERT_TRUE(m_pWindow->Save(strModel, false));
    const std::string strFolder = File("store");
    m_pWindow->GetShots().BeginStoreProcess(strFolder);
    // Beginning sets the step and creates the folder. The work itself is done by the drawn frames,
    // one step per frame.
    EXPECT_EQ(m_pWindow->GetShots().GetStoreProcessStep(), 3);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(strFolder)));
    // Steps 3, 2, 1 over three frames.
    for (int nStep : {2, 1})
    {
        DrawFrame();
        EXPECT_EQ(m_pWindow->GetShots().GetStoreProcessStep(), nStep);
    }
    // The ambient occlusion is requested once, before the last step runs.
    EXPECT_EQ(m_shell.m_nBakes, 1);
    DrawFrame();
    EXPECT_EQ(m_pWindow->GetShots().GetStoreProcessStep(), 0);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(strFolder + "/oak.vpm")));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(strFolder + "/oak.jpg")));
    const QByteArray counts = ReadFile(QString::fromStdString(strFolder + "/triangle_counts.txt"));
    EXPECT_TRUE(counts.startsWith("oak.vpm: ")) << counts.toStdString();
    EXPECT_TRUE(counts.endsWith("\n"));
    ASSERT_EQ(m_shell.m_vCompiled.size(), 1u);
    EXPECT_EQ(m_shell.m_vCompiled[0], strFolder + "/oak.vpm");
    // One exit request with code 0, made after the compile succeeded.
    EXPECT_EQ(m_shell.m_vExitCodes, std::vector<int>{0});

    // A failed compile ends the program with 1 and says why.
    m_shell.m_strCompileError = "exporter missing";
    // The same folder again, so the counts file already holds a line from the first run.
    m_pWindow->GetShots().BeginStoreProcess(strFolder);
    DrawFrame();
    DrawFrame();
    DrawFrame();
    EXPECT_EQ(m_shell.m_vExitCodes, (std::vector<int>{0, 1}));
    EXPECT_TRUE(ConsoleHas("exporter missing"));
    // Two lines show that the second run appended to the file, and that the count is written even
    // when the compile fails.
    EXPECT_EQ(ReadFile(QString::fromStdString(strFolder + "/triangle_counts.txt")).count('\n'), 2);
}
} // namespace
