// Wind data files (.vqd) and the process-wide wind clipboard: both hold the
// wind object as one "Fan" element under the root "VerdaxionWind_v6".

#include "wind/CFan.h"

#include "ZelDisplaySystem.h"
#include "ZelMasterXMLInterface.h"
#include "HostServices.h"
#include "ZelSysApp.h"
#include "Formats/ClassicLocaleScope.h"
#include "node/WindModel.h"
#include "wind/FileDialogs.h"
#include "wind/WindDocument.h"

#include <memory>
#include <string>

namespace
{
const char* const kFilter = "Verdaxion Wind Data (*.vqd);;All files (*.*)";
const char* const kFanElement = "Fan";

// Shared by every open model; replaced by each copy, freed at exit.
std::unique_ptr<ZelMasterXMLInterface>& WindClipboard()
{
    // Null until the first copy, which is what HasWindClipboard tests. The reference returned lets
    // CopyWindParameters replace the document in place.
    static std::unique_ptr<ZelMasterXMLInterface> s_pClipboard;
    return s_pClipboard;
}

WindDocument* ActiveWindDocument()
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    // Null without a host, and also when the active display system is not a WindDocument; reading
    // and writing the element both fail then.
    return pApp != nullptr ? dynamic_cast<WindDocument*>(pApp->GetActiveDisplaySystem()) : nullptr;
}

// Moves the cursor to the "Fan" element at or below it (a "VerdaxionWind_v6"
// child first, then a "Fan" child); nMoves counts the steps down.
bool ToFanElement(ZelMasterXMLInterface& xml, int& nMoves)
{
    // From above the root the count is 2, from the root 1, and from the "Fan" element itself 0.
    // The cursor may have moved even when the result is false, so callers pass nMoves to ReturnUp
    // in both cases.
    nMoves = 0;
    if (xml.ToChild(CFan::kWindFileRoot))
        ++nMoves;
    if (xml.ToChild(kFanElement))
        ++nMoves;
    return xml.IsCurrentName(kFanElement);
}

void ReturnUp(ZelMasterXMLInterface& xml, int nMoves)
{
    for (int i = 0; i < nMoves; ++i)
        xml.ToParent();
}

bool HoldsFanElement(ZelMasterXMLInterface& xml)
{
    int nMoves = 0;
    // Leaves the cursor where it was, so ReadWindElement can make the same descent afterwards.
    const bool bFound = ToFanElement(xml, nMoves);
    ReturnUp(xml, nMoves);
    return bFound;
}
} // namespace

bool CFan::HasWindClipboard()
{
    return WindClipboard() != nullptr;
}

bool CFan::WriteWindElement(ZelMasterXMLInterface& xml)
{
    WindDocument* pDocument = ActiveWindDocument();
    if (pDocument == nullptr)
        return false;
    pDocument->WriteWindObject(*this, xml);
    return true;
}

bool CFan::ReadWindElement(ZelMasterXMLInterface& xml)
{
    WindDocument* pDocument = ActiveWindDocument();
    if (pDocument == nullptr)
        return false;
    int nMoves = 0;
    bool bRead = false;
    if (ToFanElement(xml, nMoves))
    {
        // The element carries a direction of its own; the current one stays.
        const ZelAxisAngle rotation = GetRotation();
        // The rotation is put back only after a successful read, when the element's own direction
        // may have replaced it.
        bRead = pDocument->ReadWindObject(*this, xml);
        if (bRead)
            SetRotation(rotation);
    }
    // Comes before the failure return, so the cursor is back in place either way; the clipboard
    // document is read again by each paste.
    ReturnUp(xml, nMoves);
    if (!bRead)
        return false;
    if (m_pModel != nullptr)
        BuildWindParameters(m_pModel->GetWindState());
    // The next UpdateFromProperties then runs MatchClosestPreset on the style that was read.
    m_bJustRead = true;
    return true;
}

void CFan::RememberDirectionAndStrength()
{
    // Fills the three members that RestoreDirectionAndStrength writes back, so it must run before
    // the values are overwritten.
    m_bRememberedEnabled = IsWindEnabled();
    m_fRememberedStrength = FloatOf(kFanStrength);
    m_sRememberedRotation = GetRotation();
}

void CFan::RestoreDirectionAndStrength()
{
    SetBoolOf(kFanEnabled, m_bRememberedEnabled);
    SetFloatOf(kFanStrength, m_fRememberedStrength);
    SetRotation(m_sRememberedRotation);
    // ReadWindElement built the parameters from the imported values, so they are built again from
    // the restored ones.
    if (m_pModel != nullptr)
        BuildWindParameters(m_pModel->GetWindState());
}

void CFan::ExportWindData()
{
    FileDialogs* pDialogs = FileDialogs::Get();
    const std::string strPath =
        pDialogs != nullptr ? pDialogs->GetSaveFileName("Export Wind Data", kFilter) : std::string();
    // The path is empty when no dialogs are installed, and then nothing is written.
    if (strPath.empty())
        return;
    WriteWindFile(strPath).Report(ZelSysApp::Instance());
}

ZelFileResult CFan::WriteWindFile(const std::string& strPath)
{
    ZelMasterXMLInterface xml;
    xml.New(kWindFileRoot);
    WriteWindElement(xml);
    if (!xml.SaveFile(strPath.c_str(), false))
        return ZelFileResult::Failed("<error>Could not write wind data file [%s]\n", strPath.c_str());
    return ZelFileResult::Success();
}

void CFan::ImportWindData()
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    // An import takes over the look of the wind but not its switch, strength or direction. They
    // are kept here, before ReadWindFile can change them, and restored after it.
    RememberDirectionAndStrength();
    if (pApp != nullptr)
        pApp->PushUndo(this, "wind parameter import", false);
    FileDialogs* pDialogs = FileDialogs::Get();
    const std::string strPath =
        pDialogs != nullptr ? pDialogs->GetOpenFileName("Import Wind Data", kFilter) : std::string();
    if (strPath.empty())
        return;
    const ZelFileResult result = ReadWindFile(strPath);
    if (pApp != nullptr)
        result.Report(*pApp);
    RestoreDirectionAndStrength();
    if (pApp != nullptr)
        pApp->RefreshPropertyBar(true, false);
}

ZelFileResult CFan::ReadWindFile(const std::string& strPath)
{
    // Lives until the function returns, so it covers both loading the file and reading the wind
    // object from it.
    CClassicLocaleScope numericLocale;
    ZelMasterXMLInterface xml;
    // A file that is no XML, or holds no wind object, changes nothing.
    if (!xml.LoadFile(strPath.c_str()) || !HoldsFanElement(xml))
        return ZelFileResult::Failed("<error>File [%s] is not a wind data file.\n", strPath.c_str());
    ReadWindElement(xml);
    return ZelFileResult::Success();
}

void CFan::CopyWindParameters()
{
    std::unique_ptr<ZelMasterXMLInterface>& pClipboard = WindClipboard();
    // Each copy starts a new document, and the assignment frees the one before it.
    pClipboard = std::make_unique<ZelMasterXMLInterface>();
    pClipboard->New(kWindFileRoot);
    WriteWindElement(*pClipboard);
    // Paste becomes available on this object now that the clipboard exists.
    SetEditable(kFanPaste, true);
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
        pApp->RefreshPropertyBar(true, false);
}

void CFan::PasteWindParameters()
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    if (pApp != nullptr)
        pApp->PushUndo(this, "wind parameter paste", false);
    ZelMasterXMLInterface* pClipboard = WindClipboard().get();
    if (pClipboard == nullptr)
        return;
    // Unlike an import, the wind switch and strength come from the clipboard.
    ReadWindElement(*pClipboard);
    if (pApp != nullptr)
    {
        pApp->RequestRecompute();
        pApp->RefreshPropertyBar(true, false);
        pApp->RequestViewUpdate();
    }
}
