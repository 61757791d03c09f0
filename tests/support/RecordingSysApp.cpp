/*
 * Stands in for the application's host object in tests: calls from the code under test are stored
 * as lists and counters, which the test reads back through the query methods. One mutex guards
 * these records, and the list queries return copies, so a result stays valid while other threads
 * keep recording. Curve properties and path conversions are passed to functions the test supplies,
 * and navigation questions are answered from input state the test sets; neither path takes the
 * lock. Install has to succeed before callers that go through ZelSysApp::Instance() reach this
 * object.
 */
#include "RecordingSysApp.h"

#include <random>

RecordingSysApp::RecordingSysApp()
{
    std::random_device device;
    // Two draws fill the 64 bits: the first becomes the upper half, the second is mixed into the
    // lower.
    m_ulGuidSalt = (static_cast<uint64_t>(device()) << 32) ^ device();
}

RecordingSysApp::~RecordingSysApp() = default;

bool RecordingSysApp::Install()
{
    // Installing the same object twice succeeds without registering again, while another host
    // already in place is left there and makes this return false.
    if (ZelSysApp::Instance() == this)
        return true;
    if (ZelSysApp::Instance() != nullptr)
        return false;
    return Register();
}

void RecordingSysApp::Uninstall()
{
    Unregister();
}

std::vector<std::string> RecordingSysApp::ConsoleLines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_vConsole;
}

std::string RecordingSysApp::ConsoleText() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string strText;
    // Joined without separators, so text printed in several calls reads as one piece and line
    // breaks appear only where the caller printed them.
    for (const std::string& strLine : m_vConsole)
        strText += strLine;
    return strText;
}

size_t RecordingSysApp::ConsoleCallCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counts print calls, not lines of text: one call printing "a\nb\n" counts once.
    return m_vConsole.size();
}

size_t RecordingSysApp::CountConsole(const std::string& strFragment) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t nCount = 0;
    for (const std::string& strLine : m_vConsole)
    {
        // A call counts once however often the fragment occurs in it. A fragment split over two
        // calls is not found here, though ConsoleText would show it.
        if (strLine.find(strFragment) != std::string::npos)
            ++nCount;
    }
    return nCount;
}

std::vector<RecordingSysApp::UndoPush> RecordingSysApp::UndoPushes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_vUndo;
}

std::vector<ZelPropertyContainer*> RecordingSysApp::UndoPushesOf(const std::string& strAction) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<ZelPropertyContainer*> objects;
    for (const UndoPush& push : m_vUndo)
    {
        // The description must match exactly. An object pushed twice under the same action is
        // listed twice, in push order.
        if (push.m_strDescription == strAction)
            objects.push_back(push.m_pObject);
    }
    return objects;
}

std::vector<RecordingSysApp::PropertyBarRefresh> RecordingSysApp::PropertyBarRefreshes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_vPropertyBar;
}

int RecordingSysApp::RecomputeRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nRecompute;
}

int RecordingSysApp::RedrawRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nRedraw;
}

int RecordingSysApp::ViewUpdateRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nViewUpdate;
}

int RecordingSysApp::EditorRedrawRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nEditorRedraw;
}

int RecordingSysApp::TreeWindowRefreshRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nTreeWindowRefresh;
}

std::vector<std::string> RecordingSysApp::PropertyFilters() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_vPropertyFilters;
}

int RecordingSysApp::GuidsIssued() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_ulGuidCounter);
}

// Starts a fresh recording between steps of a test. The identifier counter is left alone, since
// resetting it would make NewGuid repeat identifiers already handed out; GuidsIssued therefore
// keeps counting across a clear.
void RecordingSysApp::ClearRecords()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_vConsole.clear();
    m_vUndo.clear();
    m_vPropertyBar.clear();
    m_vPropertyFilters.clear();
    m_nRecompute = 0;
    m_nRedraw = 0;
    m_nViewUpdate = 0;
    m_nEditorRedraw = 0;
    m_nTreeWindowRefresh = 0;
}

ZelGuid RecordingSysApp::NewGuid()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A counter keeps identifiers distinct; the salt keeps two hosts apart.
    const uint64_t ulCount = ++m_ulGuidCounter;
    ZelGuid guid;
    // Salt in the first two words, count in the last two, high half first. A count of 3 gives 0
    // and 3 in the last two words.
    guid.m_auiData[0] = static_cast<uint32_t>(m_ulGuidSalt >> 32);
    guid.m_auiData[1] = static_cast<uint32_t>(m_ulGuidSalt);
    guid.m_auiData[2] = static_cast<uint32_t>(ulCount >> 32);
    guid.m_auiData[3] = static_cast<uint32_t>(ulCount);
    return guid;
}

void RecordingSysApp::RequestRecompute()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_nRecompute;
}

void RecordingSysApp::RefreshPropertyBar(bool bRebuild, bool bNow)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_vPropertyBar.push_back({bRebuild, bNow});
}

void RecordingSysApp::RequestRedraw()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_nRedraw;
}

void RecordingSysApp::RequestViewUpdate()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_nViewUpdate;
}

void RecordingSysApp::RequestEditorRedraw(bool bAlsoViews)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_nEditorRedraw;
    // One call can raise two counters, so ViewUpdateRequests also includes editor redraws that
    // asked for the views.
    if (bAlsoViews)
        ++m_nViewUpdate;
}

void RecordingSysApp::RequestTreeWindowRefresh()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_nTreeWindowRefresh;
}

void RecordingSysApp::SetPropertyFilter(const char* pText)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_vPropertyFilters.push_back(pText != nullptr ? pText : "");
}

void RecordingSysApp::PrintConsole(const char* pText)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A null text is kept as an empty entry, so the call still counts; building a std::string from
    // null would be undefined.
    m_vConsole.push_back(pText != nullptr ? pText : "");
}

void RecordingSysApp::PushUndo(ZelPropertyContainer* pObject, const char* pDescription, bool bCreated)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the pointer is recorded, not the object's state, so a test must not dereference it
    // after the object is gone.
    m_vUndo.push_back({pObject, pDescription != nullptr ? pDescription : "", bCreated});
}

ZelProperty* RecordingSysApp::CreateCurveProperty(ZelPropertyContainer* pContainer, const char* pName,
                                                  bool bPersistent)
{
    // Called without holding the mutex, so the supplied function may print or push undo on this
    // host without deadlocking. With no function set, the caller gets null.
    if (m_fnCreateCurveProperty)
        return m_fnCreateCurveProperty(pContainer, pName, bPersistent);
    return nullptr;
}

// Builds a new snapshot for each question, so a change to the buttons, modifier keys or control
// scheme takes effect at the next query. The rules themselves stay in ZelNavigationInput.
ZelNavigationInput RecordingSysApp::CurrentInput() const
{
    ZelNavigationInput input;
    input.m_nControlScheme = m_nControlScheme;
    input.m_bLeft = m_abNavigationInput[0];
    input.m_bMiddle = m_abNavigationInput[1];
    input.m_bRight = m_abNavigationInput[2];
    input.m_bAlt = m_bAltDown;
    input.m_bControl = m_bControlDown;
    input.m_bShift = m_bShiftDown;
    return input;
}

bool RecordingSysApp::IsNavigationInput(int nKind)
{
    return CurrentInput().IsNavigationInput(nKind);
}

bool RecordingSysApp::IsRotateInput()
{
    return CurrentInput().IsRotateInput();
}

bool RecordingSysApp::IsPanInput(bool bAlsoPlainMiddle)
{
    return CurrentInput().IsPanInput(bAlsoPlainMiddle);
}

bool RecordingSysApp::IsZoomInput(bool bAlsoPlain)
{
    return CurrentInput().IsZoomInput(bAlsoPlain);
}

bool RecordingSysApp::IsAltNavigation()
{
    return CurrentInput().IsAltNavigation();
}

bool RecordingSysApp::UsesAlternateScheme()
{
    // The scheme questions are answered by zoom direction: this one by the wheel, IsReversedScheme
    // by dragging.
    return CurrentInput().ReversesWheelZoom();
}

bool RecordingSysApp::IsReversedScheme()
{
    return CurrentInput().ReversesDragZoom();
}

std::string RecordingSysApp::MakeRelativePath(const char* pPath)
{
    // Without a supplied function the result is an empty string, not the path passed in.
    return m_fnMakeRelativePath ? m_fnMakeRelativePath(pPath) : std::string();
}

std::string RecordingSysApp::MakeAbsolutePath(const char* pPath)
{
    return m_fnMakeAbsolutePath ? m_fnMakeAbsolutePath(pPath) : std::string();
}
