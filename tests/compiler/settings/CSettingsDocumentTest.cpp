/*
 * Exercises the settings document both as a file and as a Qt item model: saving, loading, undo
 * snapshots, naming, selection, drag and drop, and deletion. The base fixture installs path rules
 * that look up the document's current path at each call, so relative paths follow the file last
 * loaded or saved. Once a test has called WatchModel, Qt's model tester reports inconsistencies as
 * warnings, and the fixture's destructor turns a collected warning into a failure. Describe
 * flattens a document into text, so that two states can be compared as strings. The drag tests
 * derive from the same fixture and start with two filled atlases.
 */
#include "DecimalCommaLocale.h"
#include "RecordingSysApp.h"
#include "TestDataFiles.h"
#include "XmlTestHelpers.h"
#include "../app/RecordingCompilerHost.h"

#include "ZelMasterXMLInterface.h"
#include "ZelProperty.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsDocument.h"
#include "settings/CSettingsTree.h"
#include "settings/CTreeData.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Collects the warnings Qt prints (the model tester reports through them)
// while it exists.
class QtWarnings
{
public:
    // Qt takes a plain function pointer, so the handler is static. The previous handler is kept so
    // that the destructor can put it back.
    QtWarnings() { m_previous = qInstallMessageHandler(&QtWarnings::Handle); }
    ~QtWarnings() { qInstallMessageHandler(m_previous); }
    // Handle has no object to write to, so the list is a static shared by all instances. It
    // outlives each of them and has to be cleared between tests.
    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> s_messages;
        return s_messages;
    }

private:
    // Drops debug and info messages and keeps warnings and anything graver. Nothing is passed on
    // to the previous handler, so a kept message shows up only through Messages().
    static void Handle(QtMsgType eType, const QMessageLogContext&, const QString& strMessage)
    {
        if (eType != QtDebugMsg && eType != QtInfoMsg)
            Messages().push_back(strMessage.toStdString());
    }
    QtMessageHandler m_previous = nullptr;
};

// Reads in binary mode so that line endings count in comparisons. A file that cannot be opened
// gives an empty string.
std::string ReadFile(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller goes on to load it.
void WriteFile(const std::string& strPath, const std::string& strText)
{
    std::ofstream(strPath, std::ios::binary) << strText;
}

// Lists the properties in number order, so equal objects give equal text line by line.
void DescribeProperties(std::ostringstream& out, const CSettingsObject& object)
{
    for (size_t i = 0; i < object.GetNumberedPropertyCount(); ++i)
    {
        const ZelProperty* pProperty = object.GetPropertyByNumber(i);
        out << "  " << pProperty->GetName() << " = " << pProperty->GetString() << "\n";
    }
}

// Everything a settings file carries, as text: names, property values
// (paths absolute), the trees' pending LOD choices and the texture keys.
std::string Describe(CSettingsDocument& document)
{
    std::ostringstream out;
    // The casts give the list a single element type. Three different pointer types would not
    // deduce one.
    for (CSettingsObject* pObject : {static_cast<CSettingsObject*>(&document.GetGeneral()),
                                     static_cast<CSettingsObject*>(&document.GetTextures()),
                                     static_cast<CSettingsObject*>(&document.GetCompile())})
    {
        out << pObject->GetName() << "\n";
        DescribeProperties(out, *pObject);
    }
    for (CSettingsAtlas* pAtlas : document.GetAtlases())
    {
        out << "atlas " << pAtlas->GetName() << "\n";
        DescribeProperties(out, *pAtlas);
        for (CSettingsTree* pTree : pAtlas->GetTrees())
        {
            out << " tree " << pTree->GetName() << "\n";
            DescribeProperties(out, *pTree);
            // The levels follow on the same line: the fixture's first tree, with 3, 2 and 0
            // pending, gives "wind: 3 2 0".
            out << "  wind:";
            for (int32_t nLevel : pTree->GetPendingWindLods())
                out << " " << nLevel;
            out << "\n";
            for (const SMaterialEffectLods& material : pTree->GetPendingEffectLods())
            {
                out << "  material " << material.m_nMaterialId << ":";
                for (const SEffectLod& lod : material.m_vLods)
                {
                    out << " [";
                    // The effect levels are joined without a separator, then the wind LOD follows
                    // after a space: effects 1, 0, 2 with wind LOD 3 print as "[102 3]".
                    for (int32_t nLevel : lod.m_anEffects)
                        out << nLevel;
                    out << " " << lod.m_nWindLod << "]";
                }
                out << "\n";
            }
        }
        for (const auto& entry : pAtlas->GetTextureMap())
        {
            // Prints the three key parts apart from the properties, so a wrong key shows up even
            // where the property values agree.
            out << " texture " << entry.first[0] << " | " << entry.first[1] << " | " << entry.first[2] << "\n";
            DescribeProperties(out, *entry.second);
        }
    }
    return out.str();
}

// Member order matters here: the application and the compiler host are built before the document
// and destroyed after it, while the model tester comes last because it points at the document.
class SettingsDocumentTest : public ::testing::Test
{
protected:
    SettingsDocumentTest()
    {
        // The main window's rules, against the folder of the document's file.
        m_app.m_fnMakeRelativePath = [this](const char* pPath) {
            // Folder() is evaluated on each call, so the same file gets a new relative form after
            // a save elsewhere: /a/maps/x.png is "maps/x.png" from /a and "../maps/x.png" from
            // /a/copy.
            return QDir(Folder()).relativeFilePath(QString::fromUtf8(pPath)).toStdString();
        };
        m_app.m_fnMakeAbsolutePath = [this](const char* pPath) {
            const std::string strPath = pPath;
            // A leading '*' marks text to be taken literally: only the star is removed and no
            // folder is added.
            if (!strPath.empty() && strPath[0] == '*')
                return strPath.substr(1);
            // A colon anywhere keeps the path as it is. This covers drive letters on platforms
            // where Qt would treat "C:\..." as a relative name.
            if (strPath.find(':') != std::string::npos)
                return strPath;
            // An absolute path passes through absoluteFilePath unchanged; a relative one is joined
            // to the folder. cleanPath then folds the ".." steps, so "../maps/x.png" in /a/copy
            // becomes /a/maps/x.png.
            return QDir::cleanPath(QDir(Folder()).absoluteFilePath(QString::fromStdString(strPath))).toStdString();
        };
        // The list is static, so it may still hold messages from an earlier test. This also drops
        // anything printed while the members were being built.
        QtWarnings::Messages().clear();
    }

    ~SettingsDocumentTest() override
    {
        // The tester goes first, while the document it watches still exists. The front() below is
        // evaluated only when the expectation fails, so it is not called on an empty list.
        m_pTester.reset();
        EXPECT_TRUE(QtWarnings::Messages().empty()) << QtWarnings::Messages().front();
    }

    QString Folder() const { return QFileInfo(QString::fromStdString(m_document.GetPath())).absolutePath(); }
    std::string TempPath(const char* pName) const { return m_folder.filePath(pName).toStdString(); }
    CSettingsAtlas* Atlas(size_t nAtlas) const { return m_document.GetAtlases()[nAtlas]; }
    // The settings objects take the first three top-level rows, so atlas 0 is row 3.
    QModelIndex AtlasIndex(int nAtlas) const { return m_document.index(CSettingsDocument::kFirstAtlasRow + nAtlas, 0); }
    // Trees are child rows of their atlas, so this index goes stale when atlases above it are
    // removed. Build it again after such a change or hold a persistent index.
    QModelIndex TreeIndex(int nAtlas, int nTree) const { return m_document.index(nTree, 0, AtlasIndex(nAtlas)); }
    std::vector<std::string> TreeNames(size_t nAtlas) const
    {
        std::vector<std::string> names;
        for (const CSettingsTree* pTree : Atlas(nAtlas)->GetTrees())
            names.push_back(pTree->GetName());
        return names;
    }

    // Checks every later change of the model for consistency.
    void WatchModel()
    {
        // Warning mode sends findings through Qt's message handler, where QtWarnings collects
        // them, and lets the test run on to its own checks. Call this after any setup that need
        // not be watched.
        m_pTester = std::make_unique<QAbstractItemModelTester>(
            &m_document, QAbstractItemModelTester::FailureReportingMode::Warning);
    }

    RecordingSysApp m_app;
    RecordingCompilerHost m_compilerHost;
    QtWarnings m_warnings;
    QTemporaryDir m_folder;
    CSettingsDocument m_document;
    std::unique_ptr<QAbstractItemModelTester> m_pTester;
};

// Saves a new document in the ordinary and in a decimal-comma locale, expecting the same bytes
// both times, then walks the saved XML to spell out its structure.
TEST_F(SettingsDocumentTest, ANewDocumentSavesAsTheStoredFile)
{
    for (bool bCommaLocale : {false, true})
    {
        // The object is created in both passes. The first pass restores the locale at once, the
        // second keeps the comma locale through the save and the comparison.
        DecimalCommaLocale locale;
        if (!bCommaLocale)
            locale.Restore();
        // The second pass starts with the path left by the first save, so the next check also
        // shows that New clears it.
        m_document.New();
        EXPECT_EQ(m_document.GetPath(), "");
        const std::string strPath = TempPath("new.vqs");
        ASSERT_TRUE(m_document.SaveFile(strPath));
        EXPECT_EQ(m_document.GetPath(), strPath);
        // This is a byte comparison: a change to a default value, the property order or the number
        // format needs a matching change in the stored file.
        EXPECT_EQ(ReadFile(strPath), ReadFile(TestDataPath("settings/new_document.vqs"))) << "comma locale "
                                                                                          << bCommaLocale;
    }

    // What the stored file holds.
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(xml.LoadFile(TempPath("new.vqs").c_str()));
    // The fallback arguments here and below differ from the expected values, so a missing
    // attribute cannot pass for a correct one. Count uses -1 because 0 is a real answer.
    EXPECT_EQ(xml.ReadAttributeInt("VersionMajor", 0), 6);
    EXPECT_EQ(xml.ReadAttributeInt("VersionMinor", 0), 3);
    EXPECT_EQ(ChildNames(xml), (std::vector<std::string>{"General", "Textures", "Compile", "Atlases"}));
    ASSERT_TRUE(xml.ToChild("Atlases"));
    EXPECT_EQ(xml.ReadAttributeInt("Count", -1), 1);
    ASSERT_TRUE(xml.ToChild("Atlas"));
    EXPECT_EQ(xml.ReadAttributeString("Name", ""), "Atlas");
    for (const char* pList : {"Trees", "Atlas_Textures"})
    {
        ASSERT_TRUE(xml.ToChild(pList));
        EXPECT_EQ(xml.ReadAttributeInt("Count", -1), 0) << pList;
        // The two lists are siblings, so the cursor has to return to the atlas before the next
        // ToChild.
        xml.ToParent();
    }

    // SaveFile does not create the missing folder. The document had a valid path from the loop
    // above, and the failure clears it.
    EXPECT_FALSE(m_document.SaveFile(TempPath("no such folder/new.vqs")));
    EXPECT_EQ(m_document.GetPath(), "") << "a failed save leaves no path";
}

// Makes a round trip through a different folder: the stored text of the paths changes, while the
// objects read back must describe themselves identically.
TEST_F(SettingsDocumentTest, AFileLoadsSavesAndReloadsToTheSameObjects)
{
    const std::string strFixture = TestDataPath("settings/fixture.vqs");
    // Property values come back as absolute paths, so the expectations are built on the fixture
    // file's own folder.
    const std::string strData = QFileInfo(QString::fromStdString(strFixture)).absolutePath().toStdString();
    ASSERT_TRUE(m_document.LoadFile(strFixture)) << m_app.ConsoleText();
    EXPECT_EQ(m_document.GetPath(), strFixture);

    // A few values, to know the file was read at all.
    EXPECT_EQ(m_document.GetGeneral().GetPropertyByNumber(CSettingsGeneral::OUTPUT_DIRECTORY)->GetString(),
              strData + "/out/run 1");
    // An ASSERT, because the lines below index both atlases and would run past the end if one were
    // missing.
    ASSERT_EQ(m_document.GetAtlases().size(), 2u);
    EXPECT_STREQ(Atlas(0)->GetName(), "Leaves");
    EXPECT_EQ(TreeNames(0), (std::vector<std::string>{"Oak", "Oak 2"}));
    EXPECT_EQ(TreeNames(1), (std::vector<std::string>{"Birch"}));
    EXPECT_EQ(Atlas(0)->GetTrees()[0]->GetPendingWindLods(), (std::vector<int32_t>{3, 2, 0}));
    EXPECT_EQ(Atlas(0)->GetTrees()[1]->GetPropertyByNumber(CSettingsTree::FILENAME)->GetString(), "/models/oak.vpm");
    ASSERT_EQ(Atlas(0)->GetTextureMap().size(), 2u);
    EXPECT_EQ(Atlas(0)->GetTextureMap().begin()->first,
              (AtlasTextureKey{strData + "/maps/bark.png", strData + "/maps/bark_n.png", "<DISABLED>"}));
    const std::string strLoaded = Describe(m_document);

    // Saved elsewhere, the relative paths change and still name the same files.
    ASSERT_TRUE(QDir(m_folder.path()).mkpath("copy"));
    const std::string strCopy = TempPath("copy/settings.vqs");
    {
        // The braces limit the comma locale to the save. The reload further down runs in the
        // ordinary locale and so would misread a number written with a comma.
        DecimalCommaLocale locale(LC_ALL);
        ASSERT_TRUE(m_document.SaveFile(strCopy));
    }
    const std::string strSaved = ReadFile(strCopy);
    // The copy lies in a temporary folder outside the fixture's, so a relative path to the same
    // files has to climb first.
    EXPECT_NE(strSaved.find("Value=\"../"), std::string::npos) << "paths are stored relative";
    EXPECT_NE(strSaved.find("\"General:Size scalar\" Value=\"2.5\""), std::string::npos) << "a decimal point";
    EXPECT_EQ(Describe(m_document), strLoaded) << "saving changes nothing";

    // Emptying the document first makes sure that the values compared below come from the copy and
    // are not left over from the first load.
    m_document.New();
    ASSERT_TRUE(m_document.LoadFile(strCopy));
    EXPECT_EQ(Describe(m_document), strLoaded);
}

// Writes the document to XML, edits it in several ways and reads the XML back, which must undo all
// the edits in a single model reset.
TEST_F(SettingsDocumentTest, AnUndoSnapshotRestoresTheDocument)
{
    ASSERT_TRUE(m_document.LoadFile(TestDataPath("settings/fixture.vqs")));
    const std::string strBefore = Describe(m_document);
    ZelMasterXMLInterface snapshot;
    ASSERT_TRUE(m_document.Write(snapshot));
    ReloadXml(snapshot); // through the compressed buffer an undo step keeps

    WatchModel();
    // Created after the load, so the load's own signals are not counted.
    QSignalSpy resets(&m_document, &QAbstractItemModel::modelReset);
    // The four edits cover a rename, a tree removal, an atlas insertion and a plain property
    // change.
    ASSERT_TRUE(m_document.setData(AtlasIndex(0), QString("Renamed")));
    m_document.DeleteTree(Atlas(0)->GetTrees()[0]);
    m_document.InsertNewAtlas();
    m_document.GetCompile().GetPropertyByNumber(CSettingsCompile::COORDINATE_SYSTEM)->SetInt(0);
    // Guards the test itself: if the edits did not show in the text, the comparison after Read
    // would prove nothing.
    ASSERT_NE(Describe(m_document), strBefore);

    // Puts the cursor back at the top element so that Read starts from the root.
    snapshot.ToTop();
    // Drops the requests caused by the edits, so the count checked at the end belongs to Read
    // alone.
    m_app.ClearRecords();
    ASSERT_TRUE(m_document.Read(snapshot));
    EXPECT_EQ(Describe(m_document), strBefore);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_GT(m_app.RecomputeRequests(), 0) << "the panes follow the restored selection";
}

TEST_F(SettingsDocumentTest, VersionsAreTakenAsTheyComeAndOnlyTheRootNameIsChecked)
{
    // The file has no version attributes, an unknown element between the atlases, an atlas without
    // a name, a second "Atlases" and two textures that name no maps.
    WriteFile(TempPath("plain.vqs"), R"(<VerdaxionCompiler>
	<Atlases>
		<Atlas Name="First">
			<Trees><Tree Name="Elm"><WindLod Count="4">2 1</WindLod></Tree></Trees>
			<Atlas_Textures>
				<Atlas_Texture><Property Name="Size:Scale:X" Value="0.5" /></Atlas_Texture>
				<Atlas_Texture><Property Name="Size:Scale:X" Value="0.25" /></Atlas_Texture>
			</Atlas_Textures>
		</Atlas>
		<Skipped />
		<Atlas />
	</Atlases>
	<Atlases><Atlas Name="Ignored" /></Atlases>
</VerdaxionCompiler>)");
    ASSERT_TRUE(m_document.LoadFile(TempPath("plain.vqs")));
    // A missing major version reads as 6 and a missing minor version as 0, although a new document
    // is saved as 6.3.
    EXPECT_EQ(m_document.GetFileVersion().m_nMajor, 6);
    EXPECT_EQ(m_document.GetFileVersion().m_nMinor, 0);
    ASSERT_EQ(m_document.GetAtlases().size(), 2u) << "only the first \"Atlases\"";
    EXPECT_STREQ(Atlas(0)->GetName(), "First");
    // This is the empty <Atlas /> element, which keeps the default name. <Skipped /> made no
    // atlas.
    EXPECT_STREQ(Atlas(1)->GetName(), "Atlas");
    // Count sets the length and the text fills it from the front: Count 4 with "2 1" gives 2, 1,
    // 0, 0.
    EXPECT_EQ(Atlas(0)->GetTrees()[0]->GetPendingWindLods(), (std::vector<int32_t>{2, 1, 0, 0}));
    // Neither texture names a map, so both end up with the same key and share one entry. The
    // second one's scale of 0.25 replaces the 0.5.
    ASSERT_EQ(Atlas(0)->GetTextureMap().size(), 1u);
    const CSettingsAtlasTexture* pKept = Atlas(0)->GetTextureMap().begin()->second;
    EXPECT_EQ(pKept->GetPropertyByNumber(CSettingsAtlasTexture::SCALE_X)->GetFloat(), 0.25)
        << "the later of two equal keys";

    // Every object's PostRead gets the document's version.
    const SSettingsFileVersion* pVersion = &m_document.GetFileVersion();
    // Compares addresses, not numbers: the objects refer to the document's one version struct and
    // hold no copies of their own.
    EXPECT_EQ(m_document.GetGeneral().GetFileVersionSource(), pVersion);
    EXPECT_EQ(m_document.GetTextures().GetFileVersionSource(), pVersion);
    EXPECT_EQ(m_document.GetCompile().GetFileVersionSource(), pVersion);
    EXPECT_EQ(Atlas(0)->GetFileVersionSource(), pVersion);
    EXPECT_EQ(Atlas(0)->GetTrees()[0]->GetFileVersionSource(), pVersion);
    EXPECT_EQ(Atlas(0)->GetTextureMap().begin()->second->GetFileVersionSource(), pVersion);

    // An older version is reported as written and is not raised to 6.
    WriteFile(TempPath("old.vqs"), R"(<VerdaxionCompiler VersionMajor="5" VersionMinor="9" />)");
    ASSERT_TRUE(m_document.LoadFile(TempPath("old.vqs")));
    EXPECT_EQ(m_document.GetFileVersion().m_nMajor, 5);
    EXPECT_EQ(m_document.GetFileVersion().m_nMinor, 9);
    EXPECT_TRUE(m_document.GetAtlases().empty()) << "no \"Atlases\", no atlas";

    // Three ways to fail follow: a different root element, XML that is never closed, and a file
    // that does not exist. All three give the same message.
    WriteFile(TempPath("wind.vqs"), "<VerdaxionWind_v6 VersionMajor=\"6\" />");
    WriteFile(TempPath("broken.vqs"), "<VerdaxionCompiler>");
    for (const char* pName : {"wind.vqs", "broken.vqs", "missing.vqs"})
    {
        m_app.ClearRecords();
        const std::string strPath = TempPath(pName);
        // Report prints the stored message to the given application and hands back the outcome.
        // The records are cleared in each pass, so exactly one line is expected.
        EXPECT_FALSE(m_document.LoadFile(strPath).Report(&m_app)) << pName;
        // In the first pass the document still had the path of old.vqs, so this shows that a
        // failed load clears it.
        EXPECT_EQ(m_document.GetPath(), "") << pName;
        const std::string strMessage = "<error>Could not load the file [" + strPath + "]\n";
        EXPECT_EQ(m_app.ConsoleLines(), (std::vector<std::string>{strMessage})) << pName;
    }
}

// Neither call prints anything itself. The message stays in the result until a caller passes it
// on, for example with Report.
TEST_F(SettingsDocumentTest, FailedLoadsAndSavesCarryTheirMessageForTheCallerToPrint)
{
    const std::string strMissing = TempPath("missing.vqs");
    const std::string strNoFolder = TempPath("no such folder/new.vqs");
    const ZelFileResult loaded = m_document.LoadFile(strMissing);
    const ZelFileResult saved = m_document.SaveFile(strNoFolder);
    EXPECT_FALSE(loaded.IsSuccess());
    // A failed load is marked "<error>" and a failed save "<alert>".
    EXPECT_EQ("<error>Could not load the file [" + strMissing + "]\n", loaded.GetMessage());
    EXPECT_FALSE(saved.IsSuccess());
    EXPECT_EQ("<alert>Could not save the file [" + strNoFolder + "]\n", saved.GetMessage());
    EXPECT_TRUE(m_app.ConsoleLines().empty()) << m_app.ConsoleText();
}

// Covers how names are chosen, how tree names come from file paths, and how indexes behave when an
// atlas above them goes.
TEST_F(SettingsDocumentTest, NewAtlasesAndTreesGetTheFirstFreeName)
{
    WatchModel();
    // A document that has just been constructed already holds one atlas, without a call to New.
    ASSERT_EQ(m_document.GetAtlases().size(), 1u);
    EXPECT_STREQ(Atlas(0)->GetName(), "Atlas");
    const QModelIndex inserted = m_document.InsertNewAtlas();
    EXPECT_EQ(inserted, AtlasIndex(1));
    EXPECT_STREQ(Atlas(1)->GetName(), "Atlas 2");
    m_document.InsertNewAtlas();
    EXPECT_STREQ(Atlas(2)->GetName(), "Atlas 3");
    // Deleting 2 and then 0 leaves the former atlas 1, "Atlas 2". Number 5 is past the end and is
    // ignored.
    m_document.DeleteAtlas(2);
    m_document.DeleteAtlas(0);
    m_document.DeleteAtlas(5);
    ASSERT_EQ(m_document.GetAtlases().size(), 1u);
    EXPECT_STREQ(Atlas(0)->GetName(), "Atlas 2");
    m_document.InsertNewAtlas();
    // The plain name is free again, so it is used before any number is tried. The new atlas still
    // goes to the end.
    EXPECT_STREQ(Atlas(1)->GetName(), "Atlas");

    for (int i = 0; i < 3; ++i)
    {
        // Only the last extension is removed, so "my.palm.vpm" gives "my.palm"; the repeats get "
        // 2" and " 3".
        const QModelIndex treeIndex = m_document.InsertNewTree(0, "/trees/my.palm.vpm");
        EXPECT_EQ(treeIndex, TreeIndex(0, i));
        EXPECT_EQ(treeIndex.parent(), AtlasIndex(0));
    }
    m_document.InsertNewTree(1, "/trees/my.palm.vpm");
    // Backslashes separate folders too, and the dot in "v1.2" belongs to a folder, so the file
    // name "oak" is kept whole.
    m_document.InsertNewTree(1, "C:\\trees\\v1.2\\oak");
    EXPECT_EQ(TreeNames(0), (std::vector<std::string>{"my.palm", "my.palm 2", "my.palm 3"}));
    // Names are unique within an atlas only, so "my.palm" is free here although atlas 0 has one.
    EXPECT_EQ(TreeNames(1), (std::vector<std::string>{"my.palm", "oak"}));
    CSettingsTree* pTree = Atlas(0)->GetTrees()[2];
    EXPECT_EQ(pTree->GetPropertyByNumber(CSettingsTree::FILENAME)->GetString(), "/trees/my.palm.vpm");
    EXPECT_EQ(pTree->GetOwningAtlas(), Atlas(0));
    EXPECT_FALSE(pTree->NeedsUpdate()) << "the tree was brought up to date, loading its model";
    EXPECT_TRUE(Atlas(0)->AreTexturesDirty());
    // Two atlases exist, so 2 is the first number out of range. A refused insertion returns an
    // invalid index.
    EXPECT_FALSE(m_document.InsertNewTree(2, "/trees/x.vpm").isValid());
    EXPECT_FALSE(m_document.InsertNewTree(-1, "/trees/x.vpm").isValid());

    // After the first atlas goes, a tree of the next one still finds its
    // atlas, now one row up.
    const QPersistentModelIndex oak(TreeIndex(1, 1));
    // The persistent index follows only if the model announces the removal properly. Its parent
    // moves from row 4 to row 3.
    m_document.DeleteAtlas(0);
    ASSERT_TRUE(oak.isValid());
    EXPECT_EQ(oak.parent(), AtlasIndex(0));
    EXPECT_EQ(oak.data().toString(), "oak");
}

TEST_F(SettingsDocumentTest, RenamesMustKeepNamesUnique)
{
    WatchModel();
    // The setup leaves oak and elm in atlas 0, and ash in atlas 1.
    m_document.InsertNewAtlas();
    m_document.InsertNewTree(0, "/a/oak.vpm");
    m_document.InsertNewTree(0, "/a/elm.vpm");
    m_document.InsertNewTree(1, "/a/ash.vpm");

    // A refused rename returns false, leaves the old name in place and tells the user through the
    // compiler host, recorded as "title: text".
    EXPECT_FALSE(m_document.setData(AtlasIndex(1), QString("Atlas")));
    EXPECT_FALSE(m_document.setData(TreeIndex(0, 1), QString("oak")));
    EXPECT_EQ(m_compilerHost.m_vInformation,
              (std::vector<std::string>{"Rename Atlas: Atlas names need to be unique.",
                                        "Rename Tree: Tree names within each atlas need to be unique."}));
    EXPECT_STREQ(Atlas(1)->GetName(), "Atlas 2");
    EXPECT_EQ(TreeNames(0), (std::vector<std::string>{"oak", "elm"}));

    // Created after the refusals, so it counts only accepted renames. Setting a tree's name to the
    // one it already has counts as accepted and signals too.
    QSignalSpy changes(&m_document, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(m_document.setData(TreeIndex(0, 0), QString("oak"))) << "a tree may keep its name";
    EXPECT_TRUE(m_document.setData(TreeIndex(1, 0), QString("elm"))) << "or take one from another atlas";
    EXPECT_TRUE(m_document.setData(AtlasIndex(0), QString("Leaves")));
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(m_document.data(AtlasIndex(0)).toString(), "Leaves");
    EXPECT_EQ(TreeNames(1), (std::vector<std::string>{"elm"}));
    EXPECT_EQ(m_compilerHost.m_vInformation.size(), 2u);

    // The settings rows name their file elements; an empty name is no name.
    EXPECT_FALSE(m_document.setData(m_document.index(0, 0), QString("Other")));
    EXPECT_STREQ(m_document.GetGeneral().GetName(), "General");
    EXPECT_FALSE(m_document.setData(AtlasIndex(0), QString("")));
    // Only the edit role, which is setData's default, may change a name.
    EXPECT_FALSE(m_document.setData(AtlasIndex(0), QString("X"), Qt::DisplayRole));
    EXPECT_STREQ(Atlas(0)->GetName(), "Leaves");
}

// Checks what a view sees: row and column counts, roles, flags, and how the selection is brought
// in line.
TEST_F(SettingsDocumentTest, RowsShowTheSettingsThenTheAtlasesWithTheirTrees)
{
    m_app.m_strAppDirectory = "/opt/verdaxion/bin";
    m_document.InsertNewTree(0, "/a/oak.vpm");
    EXPECT_EQ(m_document.rowCount(), 4);
    EXPECT_EQ(m_document.rowCount(AtlasIndex(0)), 1);
    EXPECT_EQ(m_document.rowCount(TreeIndex(0, 0)), 0);
    EXPECT_EQ(m_document.columnCount(), 1);
    EXPECT_EQ(m_document.columnCount(AtlasIndex(0)), 1);
    // A tree has neither rows nor columns under it, which agrees with its row count of 0.
    EXPECT_EQ(m_document.columnCount(TreeIndex(0, 0)), 0);
    EXPECT_FALSE(m_document.index(4, 0).isValid());
    EXPECT_FALSE(m_document.index(0, 1).isValid());
    // Settings rows have no children, and the line below asks for a row past the atlas's single
    // tree. Both must give invalid indexes.
    EXPECT_FALSE(m_document.index(0, 0, m_document.index(0, 0)).isValid());
    EXPECT_FALSE(m_document.index(1, 0, AtlasIndex(0)).isValid());

    const char* const kNames[] = {"General", "Textures", "Compile", "Atlas"};
    for (int nRow = 0; nRow < 4; ++nRow)
    {
        const QModelIndex rowIndex = m_document.index(nRow, 0);
        EXPECT_EQ(m_document.data(rowIndex, Qt::DisplayRole).toString().toStdString(), kNames[nRow]);
        EXPECT_EQ(m_document.data(rowIndex, Qt::EditRole).toString().toStdString(), kNames[nRow]);
        // The value 1 is Qt::AlignLeft.
        EXPECT_EQ(m_document.data(rowIndex, Qt::TextAlignmentRole).toInt(), 1);
        // Only the atlas row carries an icon. For the others the variant does not convert to one.
        EXPECT_EQ(m_document.data(rowIndex, Qt::DecorationRole).canConvert<QIcon>(), nRow == 3) << nRow;
        EXPECT_FALSE(m_document.parent(rowIndex).isValid());
    }
    EXPECT_EQ(m_document.data(TreeIndex(0, 0)).toString(), "oak");
    EXPECT_FALSE(m_document.data(TreeIndex(0, 0), Qt::DecorationRole).isValid());
    EXPECT_FALSE(m_document.data(TreeIndex(0, 0), Qt::ToolTipRole).isValid());

    const Qt::ItemFlags basic = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    EXPECT_EQ(m_document.flags(QModelIndex()), Qt::NoItemFlags) << "nothing is dropped on the root";
    EXPECT_EQ(m_document.flags(m_document.index(2, 0)), basic);
    // Atlases accept drops and trees can be dragged, not the other way round, so a tree can only
    // be dropped onto an atlas.
    EXPECT_EQ(m_document.flags(AtlasIndex(0)), basic | Qt::ItemIsEditable | Qt::ItemIsDropEnabled);
    EXPECT_EQ(m_document.flags(TreeIndex(0, 0)), basic | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
    EXPECT_EQ(m_document.supportedDropActions(), Qt::MoveAction);
    EXPECT_EQ(m_document.mimeTypes(), QStringList("KZ_TREE"));

    // The view's selection follows the objects' selected flags.
    QItemSelectionModel selection(&m_document);
    Atlas(0)->GetTrees()[0]->SetSelected(true);
    m_document.SyncSelectionToView(&selection);
    EXPECT_TRUE(selection.isSelected(TreeIndex(0, 0)));
    EXPECT_FALSE(selection.isSelected(AtlasIndex(0)));
    Atlas(0)->GetTrees()[0]->SetSelected(false);
    Atlas(0)->SetSelected(true);
    selection.select(m_document.index(0, 0), QItemSelectionModel::Select);
    // This call has to clear the tree's old selection as well as add the atlas.
    m_document.SyncSelectionToView(&selection);
    EXPECT_FALSE(selection.isSelected(TreeIndex(0, 0)));
    EXPECT_TRUE(selection.isSelected(AtlasIndex(0)));
    EXPECT_TRUE(selection.isSelected(m_document.index(0, 0))) << "the settings rows are left alone";
}

class SettingsDocumentDragTest : public SettingsDocumentTest
{
protected:
    // Atlas 0 holds t1, t2, t3; atlas 1 holds u1.
    void SetUp() override
    {
        m_document.InsertNewAtlas();
        for (const char* pPath : {"/t/t1.vpm", "/t/t2.vpm", "/t/t3.vpm"})
            m_document.InsertNewTree(0, pPath);
        m_document.InsertNewTree(1, "/t/u1.vpm");
        for (size_t nAtlas = 0; nAtlas < 2; ++nAtlas)
        {
            // Inserting trees marks an atlas dirty. The flags are cleared here so that the tests
            // see only what their own operations set.
            Atlas(nAtlas)->SetTexturesDirty(false);
            Atlas(nAtlas)->SetBillboardsDirty(false);
        }
        // Comes after the setup, so only the changes a test makes are watched.
        WatchModel();
    }

    CSettingsTree* Tree(size_t nAtlas, size_t nTree) const { return Atlas(nAtlas)->GetTrees()[nTree]; }
};

// Plays both halves of a move as a view does it: the drop adds the trees to the target, and a
// separate removeRows then takes them out of the source.
TEST_F(SettingsDocumentDragTest, DroppedTreesGoFirstInDragOrderAndTheSourceRowsLetGo)
{
    // Kept as pointers because the row numbers change during the move.
    CSettingsTree* pT1 = Tree(0, 0);
    CSettingsTree* pT3 = Tree(0, 2);
    // The atlas index in the middle is skipped, and the trees keep the order of the index list,
    // not of their rows. The caller owns the returned object.
    std::unique_ptr<QMimeData> pData(m_document.mimeData({TreeIndex(0, 2), AtlasIndex(1), TreeIndex(0, 0)}));
    ASSERT_NE(pData, nullptr);
    EXPECT_TRUE(pData->hasFormat("KZ_TREE"));
    // The data holds pointers to the live trees, not copies, so it is of use only within this
    // process and while those trees exist.
    EXPECT_EQ(dynamic_cast<CTreeData&>(*pData).GetTrees(), (std::vector<CSettingsTree*>{pT3, pT1}));

    m_app.ClearRecords();
    // Row -1 means the drop landed on the atlas itself. The trees go in front of u1, in drag
    // order.
    ASSERT_TRUE(m_document.dropMimeData(pData.get(), Qt::MoveAction, -1, 0, AtlasIndex(1)));
    EXPECT_EQ(TreeNames(1), (std::vector<std::string>{"t3", "t1", "u1"}));
    EXPECT_TRUE(Atlas(1)->AreTexturesDirty());
    EXPECT_TRUE(Atlas(1)->AreBillboardsDirty());
    // One request serves the whole drop, although two trees moved.
    EXPECT_EQ(m_app.RecomputeRequests(), 1);

    // The view then takes the source rows away, last first.
    EXPECT_TRUE(m_document.removeRows(2, 1, AtlasIndex(0)));
    // The source still listed all three trees after the drop. Taking row 2 before row 0 keeps the
    // numbers right; the other way round, t3 would have slipped to row 1.
    EXPECT_TRUE(m_document.removeRows(0, 1, AtlasIndex(0)));
    EXPECT_EQ(TreeNames(0), (std::vector<std::string>{"t2"}));
    EXPECT_TRUE(Atlas(0)->AreTexturesDirty());
    EXPECT_EQ(pT1->GetOwningAtlas(), Atlas(1)) << "the moved trees live on in their new atlas";
    EXPECT_EQ(pT3->GetOwningAtlas(), Atlas(1));
    EXPECT_EQ(m_document.parent(m_document.index(1, 0, AtlasIndex(1))), AtlasIndex(1));

    // Into an empty atlas at a row past its end.
    m_document.InsertNewAtlas();
    std::unique_ptr<QMimeData> pMore(m_document.mimeData({TreeIndex(0, 0)}));
    // Row 5 does not exist in an empty atlas, yet the drop is accepted and t2 becomes its only
    // tree.
    ASSERT_TRUE(m_document.dropMimeData(pMore.get(), Qt::MoveAction, 5, 0, AtlasIndex(2)));
    EXPECT_TRUE(m_document.removeRows(0, 1, AtlasIndex(0)));
    EXPECT_EQ(TreeNames(2), (std::vector<std::string>{"t2"}));
    EXPECT_TRUE(TreeNames(0).empty());
}

// Refused operations must return false and leave both atlases as they were, which the two name
// checks after them confirm.
TEST_F(SettingsDocumentDragTest, DropsOnTheRootOrOnATreeAndOtherDataAreRefused)
{
    std::unique_ptr<QMimeData> pData(m_document.mimeData({TreeIndex(0, 0)}));
    // The data is valid in these three calls; it is the target that is refused: the root, a tree
    // and a settings row.
    EXPECT_FALSE(m_document.dropMimeData(pData.get(), Qt::MoveAction, -1, 0, QModelIndex()));
    EXPECT_FALSE(m_document.dropMimeData(pData.get(), Qt::MoveAction, -1, 0, TreeIndex(1, 0)));
    EXPECT_FALSE(m_document.dropMimeData(pData.get(), Qt::MoveAction, -1, 0, m_document.index(0, 0)));
    QMimeData other;
    other.setData("KZ_TREE", QByteArray());
    // The format name alone is not enough: this object claims "KZ_TREE" but is not a CTreeData.
    EXPECT_FALSE(m_document.dropMimeData(&other, Qt::MoveAction, -1, 0, AtlasIndex(1)));
    // With no tree among the indexes there is nothing to drag, and the result is null, not an
    // empty object.
    EXPECT_EQ(m_document.mimeData({AtlasIndex(0), m_document.index(1, 0)}), nullptr);

    EXPECT_FALSE(m_document.removeRows(0, 1, QModelIndex()));
    EXPECT_FALSE(m_document.removeRows(0, 1, TreeIndex(0, 0)));
    // Rows 2 and 3 are asked for and only row 2 exists. The whole request is refused, not
    // shortened.
    EXPECT_FALSE(m_document.removeRows(2, 2, AtlasIndex(0)));
    EXPECT_EQ(TreeNames(0), (std::vector<std::string>{"t1", "t2", "t3"}));
    EXPECT_EQ(TreeNames(1), (std::vector<std::string>{"u1"}));

    // A row taken away with no drop elsewhere leaves a tree of no atlas: it
    // is deleted rather than lost (the leak check would see it).
    EXPECT_TRUE(m_document.removeRows(1, 1, AtlasIndex(0)));
    EXPECT_EQ(TreeNames(0), (std::vector<std::string>{"t1", "t3"}));
}

// Spies on the removal signal, whose arguments are the parent, the first row and the last row.
TEST_F(SettingsDocumentDragTest, DeletingATreeOrAnAtlasAnnouncesItsRows)
{
    QSignalSpy removing(&m_document, &QAbstractItemModel::rowsAboutToBeRemoved);
    m_document.DeleteTree(Tree(0, 1));
    ASSERT_EQ(removing.count(), 1);
    EXPECT_EQ(removing[0][0].value<QModelIndex>(), AtlasIndex(0));
    EXPECT_EQ(removing[0][1].toInt(), 1);
    EXPECT_EQ(TreeNames(0), (std::vector<std::string>{"t1", "t3"}));
    EXPECT_TRUE(Atlas(0)->AreTexturesDirty());

    // This tree lives on the stack and has no owning atlas, so DeleteTree must neither delete it
    // nor announce a row. Null is ignored likewise.
    CSettingsTree loose;
    m_document.DeleteTree(&loose);
    m_document.DeleteTree(nullptr);
    EXPECT_EQ(removing.count(), 1) << "a tree of no atlas is not the document's";

    m_document.DeleteAtlas(0);
    // Deleting one atlas adds two signals: rows 0 to 1 below the atlas for t1 and t3, then the
    // atlas's own row 3 below the root.
    ASSERT_EQ(removing.count(), 3);
    EXPECT_EQ(removing[1][0].value<QModelIndex>().row(), 3) << "its trees first";
    EXPECT_EQ(removing[1][2].toInt(), 1);
    EXPECT_FALSE(removing[2][0].value<QModelIndex>().isValid());
    EXPECT_EQ(removing[2][1].toInt(), 3);
    // The second atlas has moved up to position 0 with its tree.
    EXPECT_EQ(TreeNames(0), (std::vector<std::string>{"u1"}));

    // One more signal covers the atlas that is left, bringing the count to 4. The three settings
    // rows stay, and the second call finds no atlas to announce.
    m_document.ClearAtlases();
    EXPECT_EQ(m_document.rowCount(), 3);
    m_document.ClearAtlases();
    EXPECT_EQ(removing.count(), 4) << "nothing to announce";
}

} // namespace
