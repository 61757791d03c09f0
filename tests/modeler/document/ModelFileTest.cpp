/*
 * Exercises saving and loading a CTreeDocument against real files in a scratch folder, checking
 * the bytes on disk, the document's name, title and flags, and the console lines shown to the
 * user. Save, Load and their siblings return a result, and its Report call hands the message to
 * the application, so console checks follow a Report. The suites are aliases of one fixture, so
 * each test starts from the fixture's document and application recorder. Many tests first save a
 * good file, then damage its text or change the surroundings and try again. After a refusal they
 * check that document, model and disk are as before.
 */
#include "ModelFileFixture.h"

#include "DecimalCommaLocale.h"
#include "ZelSysApp.h"
#include "assets/TextMeshFile.h"
#include "document/WarnCompiledModelFile.h"
#include "wind/CFan.h"

#include <sys/resource.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace
{

// Compared as one entire console line, so a change to a space, line break or the tag at its start
// fails the test. Unlike the other messages checked here, it ends without a line break.
const char* const kCompiledWarning =
    "<alert> WARNING:  You have attempted to open a compiled Verdaxion Model ('.vrt' file).\n"
    "'.vrt' files are tree models that have been optimized for use in real-time\n"
    "applications by the Verdaxion Compiler and can not be edited.\n\n"
    "In order to edit this model you must locate the '.vpm' (Verdaxion Procedural\n"
    "Model) that was used to generate this file, edit that file in the Verdaxion\n"
    "Modeler, and recompile it.\n\n"
    "Please see the help page entitled 'The Verdaxion Pipeline' for more information.";

// A document that lets a test hold the serializer lock and records what its
// own persistence hooks see while the model file is written and read.
class HookedDocument : public CTreeDocument
{
public:
    // Records the state before handing on to the base class, so the values are those in force when
    // the document's own writing begins, not those left after it.
    void WriteXml(ZelMasterXMLInterface& xml) override
    {
        m_strWritePoint = std::localeconv()->decimal_point;
        m_strWriteFolder = GetSerializeFolder();
        m_bWriteSaving = IsSaving();
        CTreeDocument::WriteXml(xml);
    }
    // Counterpart of WriteXml for loading. It runs only if the load gets as far as reading the
    // document, so a refused load leaves the recorded values unchanged.
    void ReadXml(ZelMasterXMLInterface& xml) override
    {
        m_strReadPoint = std::localeconv()->decimal_point;
        m_strReadFolder = GetSerializeFolder();
        // Three flags are folded into one: it is true only if the general loading flag, the file
        // loading flag and the serializer lock are all raised at this moment.
        m_bReadLoading = IsLoading() && IsLoadingFile() && IsSerializing();
        CTreeDocument::ReadXml(xml);
    }
    // Raises or drops the lock flag with no serialization in progress, which imitates a save or
    // load that is still running when another call arrives.
    void HoldLock(bool bHeld) { m_bSerializing = bHeld; }
    // Gives the document a file name without touching the disk, so title rules can be tried with
    // paths that do not exist.
    void SetFileName(const std::string& strFileName) { m_strFileName = strFileName; }
    void SetLoadingFlag(bool bLoading) { m_bLoading = bLoading; }
    void SetSavingFlag(bool bSaving) { m_bSaving = bSaving; }

    // The decimal point in use on the thread that writes or reads.
    std::string m_strWritePoint;
    // Empty until WriteXml has run. The expected value is never empty, so a hook that was not
    // reached fails the comparison.
    std::string m_strWriteFolder;
    // Starts false, the opposite of what the tests expect, so it can turn true only through the
    // hook.
    bool m_bWriteSaving = false;
    std::string m_strReadPoint;
    std::string m_strReadFolder;
    bool m_bReadLoading = false;
};

// Replaces every occurrence; answers how many there were.
int ReplaceAll(std::string& strText, const std::string& strOld, const std::string& strNew)
{
    int nCount = 0;
    // The search resumes behind the inserted text, because the new text may contain the old one.
    // Changing "<GeneratorGUID>" to "<GeneratorGUID>x" would otherwise find its own result again
    // and never end. strOld must not be empty, since an empty string matches at every position.
    for (size_t n = strText.find(strOld); n != std::string::npos; n = strText.find(strOld, n + strNew.size()))
    {
        strText.replace(n, strOld.size(), strNew);
        ++nCount;
    }
    // Callers compare this count with the number they expect, so an edit that matched nothing, or
    // too much, is noticed before the file is used.
    return nCount;
}

using ModelFileSave = ModelFileTest;

// Pins the file format: compressed container, order of the blocks under the root, and some values
// of a fresh model. It also checks the state a successful save leaves on the document.
TEST_F(ModelFileSave, WritesGzipWithTheBlocksInLayoutOrder)
{
    const std::string strPath = PathOf("fresh.vpm");
    ASSERT_TRUE(m_document.Save(strPath, false).Report(ZelSysApp::Instance()));

    const std::string strBytes = ZelTestScratchDir::Read(strPath);
    // Must stop the test on failure, because the next two checks index the first two bytes.
    ASSERT_GE(strBytes.size(), 2u);
    // 0x1f followed by 0x8b is the signature that opens every gzip stream. The cast avoids a
    // negative value for 0x8b where char is signed.
    EXPECT_EQ(0x1f, static_cast<unsigned char>(strBytes[0]));
    EXPECT_EQ(0x8b, static_cast<unsigned char>(strBytes[1]));

    ZelMasterXMLInterface xml;
    ASSERT_TRUE(ParseFile(strPath, xml));
    // The fallback passed to each read differs from the expected value, here 0 against 7, so a
    // missing entry fails instead of passing by default.
    EXPECT_EQ(7, xml.ReadAttributeInt("Version", 0));
    // A fresh model has no forces, links or collision objects: no containers for them.
    const std::vector<std::string> expected = {"Statistics",
                                               "CoreCollisionObjects",
                                               "AmbientOcclusionDialog",
                                               "GenerateCollisionDialog",
                                               "DrawFlags",
                                               "UnwrapDialog",
                                               "Wind",
                                               "Assets",
                                               "Window",
                                               "Light",
                                               "Fan",
                                               "Generators",
                                               "Nodes"};
    // Comparing whole lists checks order and absence together: an extra container, a lost one or
    // two swapped ones all fail.
    EXPECT_EQ(expected, RootChildren(xml));

    ASSERT_TRUE(xml.ToChild("DrawFlags"));
    EXPECT_EQ("-481", xml.ReadString("DrawFlags", ""));
    EXPECT_EQ(11, xml.ReadInt("RenderMode", 0));
    EXPECT_FALSE(xml.ReadBool("NodeEditing", true));
    // ToChild moves the reader into DrawFlags. Statistics is a child of the root, so the reader
    // has to return to the top before it can be entered.
    xml.ToTop();
    ASSERT_TRUE(xml.ToChild("Statistics"));
    // No whole-tree draw statistics exist yet.
    EXPECT_EQ(0, xml.ReadInt("TotalTriangles", -1));

    EXPECT_EQ(strPath, m_document.GetFileName());
    EXPECT_FALSE(m_document.IsModified());
    EXPECT_STREQ("fresh.vpm", m_document.GetName());
    EXPECT_EQ(m_dir.Path() + "/", m_document.GetLastFolder());
    EXPECT_TRUE(m_document.GetSerializeFolder().empty());
    EXPECT_FALSE(m_document.IsSaving());
    EXPECT_FALSE(m_document.IsSerializing());
    // Alerts and errors start with a tag such as <alert>, so finding no "<" means that none was
    // printed.
    EXPECT_EQ(0u, m_app.CountConsole("<"));
}

// An empty path means the name the document already has. Before the first successful save there is
// none, so the call fails and the alert shows empty brackets.
TEST_F(ModelFileSave, AnEmptyPathSavesUnderTheDocumentsName)
{
    EXPECT_FALSE(m_document.Save("", false).Report(ZelSysApp::Instance()));
    EXPECT_EQ(1u, m_app.CountConsole("<alert>There was an error saving to the file []\n"));

    const std::string strPath = PathOf("named.vpm");
    ASSERT_TRUE(m_document.Save(strPath, false).Report(ZelSysApp::Instance()));
    // Added after the first save, so finding the name in the file proves that the second save
    // wrote to that same path.
    AddSpineGenerator(m_document, "Added");
    m_document.SetModified(true);
    ASSERT_TRUE(m_document.Save("", false).Report(ZelSysApp::Instance()));
    EXPECT_FALSE(m_document.IsModified());
    EXPECT_NE(std::string::npos, PlainText(strPath).find("Added"));
}

// The unmodified state belongs to the point in the undo history where the save happened, not to
// the oldest entry. Here the save comes after the rename, so Undo moves away from the saved state
// and Redo returns to it.
TEST_F(ModelFileSave, UndoingBackToTheSavedStateLeavesTheDocumentUnmodified)
{
    CGenerator* pGenerator = AddSpineGenerator(m_document, "Edited");
    // The generator is recorded before it is changed and the step is closed afterwards, so that
    // Undo has the old name to go back to.
    m_document.AddToUndo(pGenerator, "rename", false);
    pGenerator->SetName("Renamed");
    m_document.EndUndoStep();
    ASSERT_TRUE(m_document.IsModified());

    ASSERT_TRUE(m_document.Save(PathOf("undo.vpm"), false).Report(ZelSysApp::Instance()));
    EXPECT_FALSE(m_document.IsModified());
    m_document.Undo();
    EXPECT_TRUE(m_document.IsModified());
    m_document.Redo();
    EXPECT_FALSE(m_document.IsModified()) << "back at the saved state";
}

// The second argument of Save decides whether a compute is requested: none for the plain save, one
// for the save with assets. The option is off again once the save has finished.
TEST_F(ModelFileSave, WithAssetsRequestsACompute)
{
    m_app.ClearRecords();
    ASSERT_TRUE(m_document.Save(PathOf("plain.vpm"), false).Report(ZelSysApp::Instance()));
    EXPECT_EQ(0, m_app.RecomputeRequests());
    ASSERT_TRUE(m_document.Save(PathOf("assets.vpm"), true).Report(ZelSysApp::Instance()));
    EXPECT_EQ(1, m_app.RecomputeRequests());
    EXPECT_FALSE(m_document.GetSaveOption());
}

TEST_F(ModelFileSave, FailureKeepsTheDocumentModifiedAndThePreviousFile)
{
    const std::string strPath = PathOf("kept.vpm");
    ASSERT_TRUE(m_document.Save(strPath, false).Report(ZelSysApp::Instance()));
    const std::string strBefore = ZelTestScratchDir::Read(strPath);
    // Taken before the failing save, so that comparing the listings later also reveals a leftover
    // file under an unknown name.
    const std::string strListing = m_dir.Listing();
    AddSpineGenerator(m_document, "Unsaved");
    m_document.SetModified(true);
    m_document.UpdateTitle();

    // A full disk: every write beyond a few bytes fails, even for root.
    struct rlimit previous;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &previous));
    // Exceeding the file size limit raises SIGXFSZ, whose default action ends the process. With
    // the signal ignored, the write returns an error instead and Save can report it.
    void (*pPreviousHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = previous;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again without special rights.
    tiny.rlim_cur = 16;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &tiny));
    const bool bSaved = m_document.Save(strPath, false).Report(ZelSysApp::Instance());
    // Limit and signal handler belong to the whole process, so both are put back before any check.
    // The outcome waits in bSaved, and a failing check cannot leave later tests with a 16-byte
    // limit.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, pPreviousHandler);

    EXPECT_FALSE(bSaved);
    EXPECT_EQ(1u, m_app.CountConsole("<alert>There was an error saving to the file [" + strPath + "]\n"));
    EXPECT_TRUE(m_document.IsModified());
    EXPECT_STREQ("kept.vpm*", m_document.GetName());
    // The earlier file must survive byte for byte, although the failed save was aimed at the same
    // path.
    EXPECT_EQ(strBefore, ZelTestScratchDir::Read(strPath));
    EXPECT_EQ(strListing, m_dir.Listing()) << "no temporary file is left behind";

    // A folder that does not exist.
    const std::string strMissing = PathOf("no such folder/tree.vpm");
    EXPECT_FALSE(m_document.Save(strMissing, false).Report(ZelSysApp::Instance()));
    EXPECT_EQ(1u, m_app.CountConsole("[" + strMissing + "]"));
    // The document keeps its old name: a new path is taken over only when the save to it succeeds.
    EXPECT_EQ(strPath, m_document.GetFileName());
    EXPECT_TRUE(m_document.IsModified());

    // A folder the process may not write to (root may write anywhere).
    if (geteuid() != 0)
    {
        const std::string strLocked = PathOf("locked");
        // Mode 0500 lets the owner list and enter the folder but not create files in it. Root is
        // not bound by this, hence the check of the effective user above.
        ASSERT_EQ(0, mkdir(strLocked.c_str(), 0500));
        EXPECT_FALSE(m_document.Save(strLocked + "/tree.vpm", false).Report(ZelSysApp::Instance()));
        EXPECT_TRUE(m_document.IsModified());
        chmod(strLocked.c_str(), 0700);
    }
    EXPECT_FALSE(m_document.IsSaving());
    EXPECT_FALSE(m_document.IsSerializing());
}

// An auto-save writes a side copy. The user's file is still out of date afterwards, so name, star
// and modified flag must stay as they were.
TEST_F(ModelFileSave, AutoSaveKeepsNameTitleAndModifiedFlag)
{
    ASSERT_TRUE(m_document.Save(PathOf("oak.vpm"), false).Report(ZelSysApp::Instance()));
    m_document.SetModified(true);
    m_document.UpdateTitle();
    m_app.ClearRecords();
    // The switch sits on the application, not in the arguments: the same Save call behaves as an
    // auto-save while this flag is set.
    m_app.m_bAutoSaving = true;

    const std::string strBackup = PathOf("~oak.vbk");
    EXPECT_TRUE(m_document.Save(strBackup, false).Report(ZelSysApp::Instance()));
    ZelMasterXMLInterface xml;
    EXPECT_TRUE(ParseFile(strBackup, xml));
    EXPECT_EQ(PathOf("oak.vpm"), m_document.GetFileName());
    EXPECT_TRUE(m_document.IsModified());
    EXPECT_STREQ("oak.vpm*", m_document.GetName());

    // An auto-save takes the given path only, and fails without a word.
    EXPECT_FALSE(m_document.Save("", false).Report(ZelSysApp::Instance()));
    EXPECT_FALSE(m_document.Save(PathOf("no such folder/~oak.vbk"), false).Report(ZelSysApp::Instance()));
    // Both failures were passed to Report and still printed nothing. The empty path also did not
    // fall back to oak.vpm, as it would in an ordinary save.
    EXPECT_EQ(0u, m_app.ConsoleCallCount());
    EXPECT_TRUE(m_document.IsModified());
}

// Numbers in the file use a point whatever the user's locale is. Under a decimal comma, 0.3 could
// be written as "0,3", and reading "0.3" could stop at the point and give 0.
TEST_F(ModelFileSave, RunsUnderTheCNumericLocaleAndRestoresIt)
{
    DecimalCommaLocale locale;
    if (!locale.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
    HookedDocument document;
    document.GetTreeModel().GetBakeTools().GetAmbientOcclusionSettings().m_fGlobalOffset = 0.3f;
    const std::string strPath = PathOf("locale.vpm");
    const bool bSaved = document.Save(strPath, false).Report(ZelSysApp::Instance());
    // A null second argument only asks for the current locale. The answer is copied into a string
    // because a later setlocale call may overwrite the buffer it points to.
    const std::string strAfterSave = std::setlocale(LC_NUMERIC, nullptr);
    const bool bLoaded = document.Load(strPath).Report(ZelSysApp::Instance());
    const std::string strAfterLoad = std::setlocale(LC_NUMERIC, nullptr);
    // Results are gathered first and checked after this, so a failing ASSERT cannot return while
    // the comma locale is still active.
    locale.Restore();

    ASSERT_TRUE(bSaved);
    ASSERT_TRUE(bLoaded);
    EXPECT_EQ(".", document.m_strWritePoint);
    EXPECT_EQ(".", document.m_strReadPoint);
    EXPECT_EQ(locale.Name(), strAfterSave);
    EXPECT_EQ(locale.Name(), strAfterLoad);
    EXPECT_NE(std::string::npos, PlainText(strPath).find("<GlobalOffset>0.3</GlobalOffset>"));
    // An exact comparison is intended: the text "0.3" must read back as the very float that was
    // written.
    EXPECT_EQ(0.3f, document.GetTreeModel().GetBakeTools().GetAmbientOcclusionSettings().m_fGlobalOffset);
}

// The hooks look at the flags from inside a save and a load, and the checks at the end look from
// outside. The folder for relative work is likewise set only for that time, with a trailing slash.
TEST_F(ModelFileSave, FlagsAreRaisedOnlyWhileObjectsAreWrittenAndRead)
{
    HookedDocument document;
    const std::string strPath = PathOf("flags.vpm");
    ASSERT_TRUE(document.Save(strPath, false).Report(ZelSysApp::Instance()));
    EXPECT_TRUE(document.m_bWriteSaving);
    EXPECT_EQ(m_dir.Path() + "/", document.m_strWriteFolder);

    ASSERT_TRUE(document.Load(strPath).Report(ZelSysApp::Instance()));
    EXPECT_TRUE(document.m_bReadLoading);
    EXPECT_EQ(m_dir.Path() + "/", document.m_strReadFolder);
    EXPECT_FALSE(document.IsLoading());
    EXPECT_FALSE(document.IsLoadingFile());
    EXPECT_FALSE(document.IsSerializing());
    EXPECT_TRUE(document.GetSerializeFolder().empty());
}

// A save or load that finds the lock held must give up before it touches any flag. Cleaning up
// after the refusal would clear flags that belong to the operation still running.
TEST_F(ModelFileSave, TheLockRefusesAndLeavesTheHoldersFlags)
{
    HookedDocument document;
    const std::string strPath = PathOf("locked.vpm");
    // Puts a good file in place first, so the later load can be refused only because of the lock,
    // not because the file is missing.
    ASSERT_TRUE(document.Save(strPath, false).Report(ZelSysApp::Instance()));
    m_app.ClearRecords();

    document.HoldLock(true);
    document.SetSavingFlag(true);
    document.SetLoadingFlag(true);
    EXPECT_FALSE(document.Save(strPath, false).Report(ZelSysApp::Instance()));
    EXPECT_FALSE(document.Load(strPath).Report(ZelSysApp::Instance()));
    // Each refused call yields two lines in this order: the serializer's error, then the alert of
    // the operation. The whole console is compared, so any further line fails.
    const std::vector<std::string> expected = {
        "<error>Serializer should not be used during another serialization.\n",
        "<alert>There was an error saving to the file [" + strPath + "]\n",
        "<error>Serializer should not be used during another serialization.\n",
        "<alert>File [" + strPath + "] is invalid or corrupt.\n",
    };
    EXPECT_EQ(expected, m_app.ConsoleLines());
    // The flags belong to whoever holds the lock.
    EXPECT_TRUE(document.IsSaving());
    EXPECT_TRUE(document.IsLoading());
    EXPECT_TRUE(document.IsSerializing());
}

using ModelFileLoad = ModelFileTest;

// Loading replaces the model instead of merging into it. The receiving document is changed
// beforehand, so leftovers of its old content would show.
TEST_F(ModelFileLoad, ReplacesTheModelAndClearsTheModifiedFlag)
{
    const std::string strPath = PathOf("saved.vpm");
    AddSpineGenerator(m_document, "Saved");
    ASSERT_TRUE(m_document.Save(strPath, false).Report(ZelSysApp::Instance()));

    CTreeDocument loaded;
    AddSpineGenerator(loaded, "Discarded");
    loaded.SetModified(true);
    m_app.ClearRecords();
    ASSERT_TRUE(loaded.Load(strPath).Report(ZelSysApp::Instance()));

    const CTreeModel& model = loaded.GetTreeModel();
    // Two generators are the tree generator every model has and "Saved". If "Discarded" had
    // survived, there would be three.
    ASSERT_EQ(2u, model.GetGenerators().size());
    EXPECT_STREQ("Saved", model.GetGenerators()[1]->GetName());
    ASSERT_NE(nullptr, model.GetRootNode());
    EXPECT_EQ(model.GetTreeGenerator(), model.GetRootNode()->GetGenerator());
    EXPECT_EQ(&model, model.GetRootNode()->GetParent());
    // A new document already owns a root node, so the loaded one must take its place; a count of
    // two would mean that both are attached.
    EXPECT_EQ(1u, model.GetChildren().size()) << "the constructed root node is gone";
    EXPECT_EQ(strPath, loaded.GetFileName());
    EXPECT_FALSE(loaded.IsModified());
    EXPECT_STREQ("saved.vpm", loaded.GetName());
    EXPECT_FALSE(model.GetVisibility().IsIsolationActive());
    EXPECT_GE(m_app.RecomputeRequests(), 1);
    EXPECT_EQ(0u, m_app.CountConsole("<"));
}

TEST_F(ModelFileLoad, APlainXmlCopyLoadsLikeTheCompressedFile)
{
    const std::string strPath = PathOf("compressed.vpm");
    AddSpineGenerator(m_document, "Plain");
    ASSERT_TRUE(m_document.Save(strPath, false).Report(ZelSysApp::Instance()));
    const std::string strPlainPath = PathOf("plain.vpm");
    const std::string strText = PlainText(strPath);
    // Confirms that the text really is uncompressed XML. Otherwise the copy could still be
    // compressed and the test would prove nothing about plain files.
    ASSERT_EQ(0, strText.compare(0, 5, "<?xml"));
    ZelTestScratchDir::Write(strPlainPath, strText);

    CTreeDocument loaded;
    ASSERT_TRUE(loaded.Load(strPlainPath).Report(ZelSysApp::Instance()));
    ASSERT_EQ(2u, loaded.GetTreeModel().GetGenerators().size());
    EXPECT_STREQ("Plain", loaded.GetTreeModel().GetGenerators()[1]->GetName());
}

// The version found in a file is kept and written back, not raised to 7. A file without the
// attribute counts as version 7.
TEST_F(ModelFileLoad, VersionIsReadAndWrittenBack)
{
    const std::string strPath = PathOf("version.vpm");
    ASSERT_TRUE(m_document.Save(strPath, false).Report(ZelSysApp::Instance()));
    std::string strText = PlainText(strPath);
    // Exactly one match is required, so the edit cannot also hit some other element's version. The
    // edited text is then stored uncompressed under the same name, which loading accepts.
    ASSERT_EQ(1, ReplaceAll(strText, "Version=\"7\"", "Version=\"6.5\""));
    ZelTestScratchDir::Write(strPath, strText);

    ASSERT_TRUE(m_document.Load(strPath).Report(ZelSysApp::Instance()));
    EXPECT_EQ(6.5f, m_document.GetTreeModel().GetVersion());
    ASSERT_TRUE(m_document.Save(strPath, false).Report(ZelSysApp::Instance()));
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(ParseFile(strPath, xml));
    EXPECT_EQ("6.5", xml.ReadAttributeString("Version", ""));

    strText = PlainText(strPath);
    // The leading space goes with the attribute, so it disappears without a trace and the element
    // stays well formed.
    ASSERT_EQ(1, ReplaceAll(strText, " Version=\"6.5\"", ""));
    ZelTestScratchDir::Write(strPath, strText);
    ASSERT_TRUE(m_document.Load(strPath).Report(ZelSysApp::Instance()));
    // The document held 6.5 until this load, so 7 shows that the default is applied and the
    // previous value is not carried over.
    EXPECT_EQ(7.0f, m_document.GetTreeModel().GetVersion());
}

// Every damaged file is derived from one good save, so each case differs from a loadable file in a
// single respect. One document serves all cases, which works only because a refusal changes
// nothing in it.
TEST_F(ModelFileLoad, RefusalsLeaveTheModelAndDocumentAsTheyWere)
{
    const std::string strGood = PathOf("good.vpm");
    AddSpineGenerator(m_document, "Good");
    ASSERT_TRUE(m_document.Save(strGood, false).Report(ZelSysApp::Instance()));
    const std::string strText = PlainText(strGood);
    ASSERT_FALSE(strText.empty());

    // The Tree node element, for files with zero or two root nodes.
    const size_t nTreeNode = strText.find("<Node Type=\"Tree\"");
    const size_t nTreeNodeEnd = strText.find("</Node>", nTreeNode);
    // Covers both searches: if the opening tag was not found, the second search starts at npos and
    // finds nothing either.
    ASSERT_NE(std::string::npos, nTreeNodeEnd);
    // The 7 is the length of "</Node>", so the piece includes its closing tag. Taking the first
    // closing tag relies on Node elements not being nested in the file.
    const std::string strTreeNode = strText.substr(nTreeNode, nTreeNodeEnd + 7 - nTreeNode);

    struct Case
    {
        const char* pName;
        std::string strFile;
        std::string strContent; // empty: the file is not created
        // Searched for within the console output, so a case may give just the end of a line and
        // leave out the path.
        std::string strMessage;
    };
    auto edited = [&](const std::string& strOld, const std::string& strNew) {
        std::string strEdited = strText;
        // Uses EXPECT because a fatal assertion cannot be used in a lambda that returns a value.
        // It proves that the edit changed something.
        EXPECT_GE(ReplaceAll(strEdited, strOld, strNew), 1) << strOld;
        return strEdited;
    };
    std::string strTwoRoots = strText;
    std::string strSecondRoot = strTreeNode;
    const size_t nGuid = strSecondRoot.find("<GUID>") + 6;
    // Gives the second root its own identifier by changing the first character: 'A' becomes 'B',
    // anything else becomes 'A'. The file is then refused for having two roots, not for a repeated
    // GUID.
    strSecondRoot[nGuid] = strSecondRoot[nGuid] == 'A' ? 'B' : 'A';
    strTwoRoots.insert(nTreeNodeEnd + 7, strSecondRoot);
    std::string strNoRoot = strText;
    strNoRoot.erase(nTreeNode, strTreeNode.size());
    // The Tree node made by the Spine generator: a node never hangs on a
    // generator of another kind, so this file has no root.
    auto GuidIn = [](const std::string& strElement, const char* pTag) {
        // The opening bracket is part of the search, so looking for "GUID" does not stop inside
        // "<GeneratorGUID>". For "<GUID>AB</GUID>" the value starts at 6, the next '<' is at 8,
        // and "AB" is returned.
        const std::string strOpen = std::string("<") + pTag + ">";
        const size_t nStart = strElement.find(strOpen) + strOpen.size();
        return strElement.substr(nStart, strElement.find('<', nStart) - nStart);
    };
    const size_t nSpine = strText.find("<Generator Type=\"Spine\"");
    ASSERT_NE(std::string::npos, nSpine);
    std::string strForeignRoot = strText;
    // Points the root node at the Spine generator. The closing "<" in the pattern makes it match
    // the full value, and the count of one shows that no other node refers to the tree generator.
    ASSERT_EQ(1, ReplaceAll(strForeignRoot, "<GeneratorGUID>" + GuidIn(strTreeNode, "GeneratorGUID") + "<",
                            "<GeneratorGUID>" + GuidIn(strText.substr(nSpine), "GUID") + "<"));

    const std::string strInvalid = "] is not a valid Verdaxion file";
    // A refusal of the XML reader says why on the alert's line.
    const std::string strNoElement =
        "The file cannot be read: it holds no XML element.\n";
    std::string strCompressed;
    {
        // Opened in binary mode because the compressed bytes must be copied unchanged before the
        // data is cut in half.
        std::ifstream file(strGood, std::ios::binary);
        strCompressed.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // The "empty file" case holds one blank, since empty content means that no file is created.
    // Changing "Window>" renames the opening and the closing tag together, so the XML stays well
    // formed and only the element is missing. "tree.VRT" and "tree.vrtx" get as far as being read,
    // because only the exact extension ".vrt" is refused by name.
    const Case cases[] = {
        {"missing file", PathOf("missing.vpm"), "", "<alert>File [" + PathOf("missing.vpm") + "] cannot be found.\n"},
        {"upper-case VRT is tried", PathOf("tree.VRT"), "no xml", "] is invalid or corrupt. " + strNoElement},
        {"vrtx is tried", PathOf("tree.vrtx"), "no xml", "] is invalid or corrupt. " + strNoElement},
        {"empty file", PathOf("empty.vpm"), " ", "] is invalid or corrupt. " + strNoElement},
        {"unclosed element", PathOf("unclosed.vpm"), strText.substr(0, strText.size() / 2),
         "] is invalid or corrupt. The file cannot be read: its XML is not well formed at byte "},
        {"compressed file cut short", PathOf("cut.vpm"), strCompressed.substr(0, strCompressed.size() / 2),
         "] is invalid or corrupt. The file cannot be read: its compressed data is damaged or cut short ("},
        {"no Window", PathOf("nowindow.vpm"), edited("Window>", "Panel>"), strInvalid},
        {"other root", PathOf("root.vpm"), edited("Verdaxion", "Forest"), strInvalid},
        {"no root node", PathOf("noroot.vpm"), strNoRoot, strInvalid},
        {"two root nodes", PathOf("tworoots.vpm"), strTwoRoots, strInvalid},
        {"root node of an unknown generator", PathOf("nogenerator.vpm"), edited("<GeneratorGUID>", "<GeneratorGUID>x"),
         strInvalid},
        {"root node of a generator of another kind", PathOf("foreignroot.vpm"), strForeignRoot,
         strInvalid + ": it needs exactly one root Tree node.\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        if (!c.strContent.empty())
            ZelTestScratchDir::Write(c.strFile, c.strContent);
        // Set before each load, so that the later check can tell a refused load from one that
        // cleared the flag too early.
        m_document.SetModified(true);
        m_app.ClearRecords();
        // Kept as a pointer: finding the same node afterwards proves that the old model was left
        // in place, not rebuilt with equal content.
        CNode* pRoot = m_document.GetTreeModel().GetRootNode();

        EXPECT_FALSE(m_document.Load(c.strFile).Report(ZelSysApp::Instance()));
        // One call in total and one match for the message together mean that the user sees this
        // line and nothing else.
        EXPECT_EQ(1u, m_app.ConsoleCallCount()) << m_app.ConsoleText();
        EXPECT_EQ(1u, m_app.CountConsole(c.strMessage)) << m_app.ConsoleText();
        EXPECT_EQ(strGood, m_document.GetFileName());
        EXPECT_TRUE(m_document.IsModified());
        EXPECT_EQ(pRoot, m_document.GetTreeModel().GetRootNode());
        ASSERT_EQ(2u, m_document.GetTreeModel().GetGenerators().size());
        EXPECT_STREQ("Good", m_document.GetTreeModel().GetGenerators()[1]->GetName());
        EXPECT_FALSE(m_document.IsLoading());
        EXPECT_FALSE(m_document.IsLoadingFile());
        EXPECT_FALSE(m_document.IsSerializing());
    }

    // The document is still usable.
    EXPECT_TRUE(m_document.Load(strGood).Report(ZelSysApp::Instance()));
    EXPECT_FALSE(m_document.IsModified());
}

TEST_F(ModelFileLoad, CompiledModelFilesAreRefusedWithTheWarning)
{
    // Refused by name: the file need not exist.
    EXPECT_FALSE(m_document.Load(PathOf("tree.vrt")).Report(ZelSysApp::Instance()));
    EXPECT_EQ(std::vector<std::string>{kCompiledWarning}, m_app.ConsoleLines());
    m_app.ClearRecords();
    // The free function must print the same text as the refused load, so both ways to the warning
    // stay in step.
    WarnCompiledModelFile(m_app);
    EXPECT_EQ(std::vector<std::string>{kCompiledWarning}, m_app.ConsoleLines());
}

using ModelFileIncremental = ModelFileTest;

// The number is the run of digits between the last underscore and the extension, raised by one and
// padded to three digits: "oak_0099" loses its zeros and gives 100, "oak_9" gives 010. Without
// such digits "_001" is appended. Underscores and dots in folder names do not count, with either
// kind of slash. The twenty nines exceed 64 bits, so the number cannot be handled as a built-in
// integer.
TEST_F(ModelFileIncremental, NextNumberedName)
{
    const char* const cases[][2] = {
        {"C:/trees/oak.vpm", "C:/trees/oak_001.vpm"},
        {"oak_007.vpm", "oak_008.vpm"},
        {"oak_999.vpm", "oak_1000.vpm"},
        {"oak_.vpm", "oak_001.vpm"},
        {"oak_v2.vpm", "oak_v2_001.vpm"},
        {"oak_0099.vpm", "oak_100.vpm"},
        {"oak_9.vpm", "oak_010.vpm"},
        {"oak_99999999999999999999.vpm", "oak_100000000000000000000.vpm"},
        {"my_trees/oak.vpm", "my_trees/oak_001.vpm"},
        {"oak", "oak_001"},
        {"trees.v2/oak", "trees.v2/oak_001"},
        {"C:\\trees.v2\\oak_5", "C:\\trees.v2\\oak_006"},
        {"oak.tar.vpm", "oak.tar_001.vpm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c[1], CTreeDocument::MakeIncrementalName(c[0])) << c[0];
}

// Tries one number only. If that file exists, the save is refused and the next number is not
// attempted, so an existing file is never overwritten.
TEST_F(ModelFileIncremental, SavesUnderTheNextFreeNumberOnly)
{
    EXPECT_FALSE(m_document.SaveIncremental().Report(ZelSysApp::Instance()));
    EXPECT_EQ(1u, m_app.CountConsole("<alert>Cannot save incremental version with no current save file.\n"));
    EXPECT_STREQ("New Verdaxion", m_document.GetName());

    ASSERT_TRUE(m_document.Save(PathOf("oak_009.vpm"), false).Report(ZelSysApp::Instance()));
    const std::string strTaken = PathOf("oak_010.vpm");
    // Its content is a marker: reading "taken" again later shows that the refused save did not
    // write to it.
    ZelTestScratchDir::Write(strTaken, "taken");
    m_document.SetModified(true);
    m_app.ClearRecords();

    EXPECT_FALSE(m_document.SaveIncremental().Report(ZelSysApp::Instance()));
    EXPECT_EQ(std::vector<std::string>{"<alert>Incremented file already exists. File not saved.\n"},
              m_app.ConsoleLines());
    EXPECT_EQ("taken", ZelTestScratchDir::Read(strTaken));
    EXPECT_EQ(PathOf("oak_009.vpm"), m_document.GetFileName());
    EXPECT_TRUE(m_document.IsModified());
    EXPECT_FALSE(ZelTestScratchDir::Read(PathOf("oak_011.vpm")).size() > 0) << "no second attempt";

    std::remove(strTaken.c_str());
    // The document is still named oak_009.vpm after the refusal, so the next name is again
    // oak_010.vpm, which is now free.
    EXPECT_TRUE(m_document.SaveIncremental().Report(ZelSysApp::Instance()));
    EXPECT_EQ(strTaken, m_document.GetFileName());
    EXPECT_FALSE(m_document.IsModified());
    EXPECT_STREQ("oak_010.vpm", m_document.GetName());
    ZelMasterXMLInterface xml;
    EXPECT_TRUE(ParseFile(strTaken, xml));
}

TEST_F(ModelFileIncremental, TitleIsTheFileNameWithAStarWhileModified)
{
    struct Case
    {
        const char* pFile;
        bool bModified;
        const char* pTitle;
    };
    const Case cases[] = {
        {"", false, "New Verdaxion"},         {"", true, "New Verdaxion*"},
        {"/trees/oak.vpm", false, "oak.vpm"}, {"C:\\trees\\oak.vpm", true, "oak.vpm*"},
        {"oak.vpm", false, "oak.vpm"},        {"/trees/", false, "New Verdaxion"},
    };
    for (const Case& c : cases)
    {
        // A new document for each row, so no name or flag carries over. A path that ends in a
        // slash has no file part and gets the same title as an unnamed document.
        HookedDocument document;
        document.SetFileName(c.pFile);
        document.SetModified(c.bModified);
        document.UpdateTitle();
        EXPECT_STREQ(c.pTitle, document.GetName()) << c.pFile;
    }
    m_app.ClearRecords();
    m_document.UpdateTitle();
    // Stops the test if nothing was recorded, because back() on an empty list is undefined.
    ASSERT_FALSE(m_app.PropertyBarRefreshes().empty());
    EXPECT_TRUE(m_app.PropertyBarRefreshes().back().m_bRebuild);
    EXPECT_FALSE(m_app.PropertyBarRefreshes().back().m_bNow);
}

// One failure per file format: the result carries what the user is shown,
// and nothing reaches the console until the caller reports it.
TEST_F(ModelFileTest, EachFormatsFailureCarriesItsMessageForTheCallerToPrint)
{
    // This file exists but is not wind data, so the wind load fails on its content and not because
    // the file is missing.
    ZelTestScratchDir::Write(PathOf("garbage.vqd"), "not < xml at all");
    CTreeModel& model = m_document.GetTreeModel();
    ASSERT_NE(nullptr, model.GetFan());
    CFan& fan = *model.GetFan();
    SMeshAsset mesh;
    const std::string strNoFolder = PathOf("no such folder") + "/";
    struct Case
    {
        const char* pFormat;
        // Holds the operation without running it, so the records can be cleared just before each
        // one starts. The lambdas refer to local variables, which is fine as they run within this
        // test.
        std::function<ZelFileResult()> run;
        std::string strMessage;
    };
    const Case cases[] = {
        {".vpm load", [&] { return m_document.Load(PathOf("missing.vpm")); },
         "<alert>File [" + PathOf("missing.vpm") + "] cannot be found.\n"},
        {".vpm save", [&] { return m_document.Save(strNoFolder + "a.vpm", false); },
         "<alert>There was an error saving to the file [" + strNoFolder + "a.vpm]\n"},
        {".vtp load", [&] { return m_document.LoadTemplate(PathOf("missing.vtp"), true, false); },
         "<error>File [" + PathOf("missing.vtp") + "] cannot be found.\n"},
        {".vtp save", [&] { return m_document.SaveAsTemplate(""); },
         "<alert>There was an error saving to the file []\n"},
        {".vqm load", [&] { return LoadTextMeshFile(PathOf("missing.vqm").c_str(), mesh); },
         "<error>Failed to load model '" + PathOf("missing.vqm") + "'.\n"},
        {"OBJ save", [&] { return model.GetAssets().WriteObjFile(mesh, 0, strNoFolder + "a.obj"); },
         "<error> Could not save file [" + strNoFolder + "a.obj]\n"},
        {"wind load", [&] { return fan.ReadWindFile(PathOf("garbage.vqd")); },
         "<error>File [" + PathOf("garbage.vqd") + "] is not a wind data file.\n"},
        {"wind save", [&] { return fan.WriteWindFile(strNoFolder + "a.vqd"); },
         "<error>Could not write wind data file [" + strNoFolder + "a.vqd]\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pFormat);
        m_app.ClearRecords();
        const ZelFileResult result = c.run();
        EXPECT_FALSE(result.IsSuccess());
        // The message is compared in full, including its tag and line break, because the caller
        // prints it as it stands.
        EXPECT_EQ(c.strMessage, result.GetMessage());
        // Report has not been called on the result, so any console output here would come from the
        // operation itself.
        EXPECT_EQ(0u, m_app.ConsoleCallCount()) << m_app.ConsoleText();
    }
}
} // namespace
