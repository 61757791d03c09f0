// Wind data files and the wind clipboard: export, import (plain and gzip,
// under a comma locale), refusals, copy and paste between models, and the
// undo steps they open.

#include "../../zelcommon_source/ZelTestScratchDir.h"
#include "../document/DocumentTestSupport.h"
#include "../document/UndoTestHost.h"

#include "CSplineProperty.h"
#include "DecimalCommaLocale.h"
#include "ZelProperty.h"
#include "wind/FileDialogs.h"
#include "wind/CFan.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cmath>

#include <string>
#include <vector>

namespace
{
// The main window's dialogs: answer the path a test sets and record what
// was asked.
class FakeFileDialogs : public FileDialogs
{
public:
    // Records the kind of dialog, its title and its filter joined by bars, so a test can compare
    // the whole request as one string.
    std::string GetSaveFileName(const char* pTitle, const char* pFilter) override
    {
        m_vAsked.push_back(std::string("save|") + pTitle + "|" + pFilter);
        return m_strAnswer;
    }
    std::string GetOpenFileName(const char* pTitle, const char* pFilter) override
    {
        m_vAsked.push_back(std::string("open|") + pTitle + "|" + pFilter);
        return m_strAnswer;
    }
    // Adds the start argument as a fourth field, which sets these requests apart from those of the
    // plain open dialog.
    std::string GetOpenFileNameIn(const char* pTitle, const char* pFilter, const std::string& strStart) override
    {
        m_vAsked.push_back(std::string("open|") + pTitle + "|" + pFilter + "|" + strStart);
        return m_strAnswer;
    }

    // Every dialog returns this same path. Left empty, it plays the part of a user who cancels.
    std::string m_strAnswer;
    std::vector<std::string> m_vAsked;
};

// The exact filter text the fan must hand to both its save and its open dialog; the checks compare
// it character by character.
const char* const kFilter = "Verdaxion Wind Data (*.vqd);;All files (*.*)";

class WindDataFiles : public UndoTest
{
protected:
    // Reading and writing wind data goes through the active display system, so the test document
    // has to be made active before any export, import or paste. The fake dialogs are installed for
    // the same span.
    void SetUp() override
    {
        UndoTest::SetUp();
        m_app.m_pActiveDisplaySystem = &m_doc;
        FileDialogs::Install(&m_dialogs);
    }
    void TearDown() override
    {
        // The installed pointer refers to a member of this fixture, so it has to be taken out
        // before the fixture is destroyed.
        FileDialogs::Install(nullptr);
        UndoTest::TearDown();
    }

    CFan& Fan() { return *Model().GetFan(); }
    static ZelProperty* Prop(CFan& fan, const char* pPath) { return fan.FindProperty(pPath); }
    static float Float(CFan& fan, const char* pPath) { return static_cast<float>(Prop(fan, pPath)->GetFloat()); }
    static CSplineProperty* Curve(CFan& fan, const char* pPath)
    {
        // Gives null when the property is not a curve. The tests use the result directly, so the
        // path must name a curve property.
        return dynamic_cast<CSplineProperty*>(Prop(fan, pPath));
    }

    // The fan's element as its document writes it, its GUID (which differs
    // from model to model) left out.
    static std::string ElementText(CTreeDocument& document)
    {
        // Writes the fan through its document into a fresh XML tree and returns the text, so two
        // fans, or one fan at two moments, can be compared with a single string comparison.
        CFan* pFan = document.GetTreeModel().GetFan();
        ZelMasterXMLInterface xml;
        document.WriteRootElement(&xml);
        document.WriteObject(pFan, xml, 0, false);
        std::string strText = XmlText(xml);
        const std::string strGuid = GuidToText(pFan->m_guid);
        // Only the first occurrence of the GUID is replaced; if it is not found, the text is
        // returned as written.
        const size_t nAt = strText.find(strGuid);
        if (nAt != std::string::npos)
            strText.replace(nAt, strGuid.size(), "GUID");
        return strText;
    }

    // Settings that differ from the defaults in every kind of property.
    static void ApplySettingsA(CFan& fan)
    {
        Prop(fan, "Presets:Style")->SetInt(CFan::kStyleBest);
        Prop(fan, "Gusting:Frequency")->SetFloat(0.125f);
        Prop(fan, "Settings:Strength")->SetFloat(0.8f);
        Prop(fan, "Settings:Enabled")->SetBool(true);
        CSplineProperty* pDistance = Curve(fan, "Global Motion:Distance");
        pDistance->SetCurveValue(3.5f);
        pDistance->Changed();
        fan.SetRotation(ZelAxisAngle(0.0f, 0.0f, 1.0f, 30.0f));
    }
    // Each value differs from its partner in the A settings, for example a frequency of 0.5
    // against 0.125 and a rotation of 60 against 30 degrees. A property that an import skips or
    // wrongly overwrites therefore shows up.
    static void ApplySettingsB(CFan& fan)
    {
        Prop(fan, "Presets:Style")->SetInt(CFan::kStyleFast);
        Prop(fan, "Gusting:Frequency")->SetFloat(0.5f);
        Prop(fan, "Settings:Strength")->SetFloat(0.2f);
        Prop(fan, "Settings:Enabled")->SetBool(false);
        CSplineProperty* pDistance = Curve(fan, "Global Motion:Distance");
        pDistance->SetCurveValue(1.25f);
        pDistance->Changed();
        fan.SetRotation(ZelAxisAngle(0.0f, 0.0f, 1.0f, 60.0f));
    }

    // Runs the real export command with the fake dialog answering the path. The path is handed
    // back so that the caller can read the file at once.
    std::string Export(const std::string& strPath)
    {
        m_dialogs.m_strAnswer = strPath;
        Fan().ExportWindData();
        return strPath;
    }
    void Import(const std::string& strPath)
    {
        m_dialogs.m_strAnswer = strPath;
        Fan().ImportWindData();
        // Closes the undo step the import has opened, so that later edits do not fall into it and
        // a single Undo takes back the import alone.
        m_doc.EndUndoStep();
    }

    FakeFileDialogs m_dialogs;
    ZelTestScratchDir m_dir;
};
} // namespace

TEST_F(WindDataFiles, ExportWritesOnePlainFanElementWithoutTheWindSwitch)
{
    ApplySettingsA(Fan());
    const std::string strPath = Export(m_dir.File("a.vqd"));
    // Exactly one dialog may be asked for one export.
    EXPECT_EQ((std::vector<std::string>{std::string("save|Export Wind Data|") + kFilter}), m_dialogs.m_vAsked);

    const std::string strText = ZelTestScratchDir::Read(strPath);
    ASSERT_EQ(0u, strText.find("<?xml")) << "plain text, not compressed";
    EXPECT_EQ(std::string::npos, strText.find("<!--")) << "no comment";
    // The switch was turned on by the A settings, so its absence is not merely a default value
    // being skipped.
    EXPECT_EQ(std::string::npos, strText.find("Settings:Enabled"));
    EXPECT_NE(std::string::npos, strText.find("Gusting:Frequency"));
    EXPECT_NE(std::string::npos, strText.find("\n\t<Fan>")) << "tab-indented";
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(xml.LoadFile(strPath.c_str()));
    // The root's name carries the format version, and the fan must be its only child.
    EXPECT_EQ("VerdaxionWind_v6", xml.GetCurrentName());
    EXPECT_EQ((std::vector<std::string>{"Fan"}), ChildNames(xml));

    // Cancelled: nothing is written.
    m_dialogs.m_strAnswer.clear();
    Fan().ExportWindData();
    // The second entry shows that the dialog did come up again and that the export stopped at its
    // empty answer.
    EXPECT_EQ(2u, m_dialogs.m_vAsked.size());
}

TEST_F(WindDataFiles, ImportRestoresEverySavedPropertyButTheSwitchStrengthAndDirection)
{
    ApplySettingsA(Fan());
    // Taken while the A settings are in force; the import must lead back to this text apart from
    // the values it keeps.
    const std::string strExported = ElementText(m_doc);
    const std::string strPath = Export(m_dir.File("a.vqd"));
    ApplySettingsB(Fan());
    // The zero makes sure that the 0.125 checked later was put there by the import rebuilding the
    // wind parameters.
    Model().GetCompute().GetWindState().m_sParameters.m_fGustFrequency = 0.0f;
    // Drops the records of the edits above, so that the undo pushes and property bar refreshes
    // counted below belong to the import.
    m_app.ClearRecords();

    Import(strPath);
    EXPECT_EQ(std::string("open|Import Wind Data|") + kFilter, m_dialogs.m_vAsked.back());
    ASSERT_EQ(1u, m_app.UndoPushes().size());
    EXPECT_EQ("wind parameter import", m_app.UndoPushes()[0].m_strDescription);
    // The B settings left the switch off, the strength at 0.2 and the angle at 60 degrees. The A
    // values in force at the export were on, 0.8 and 30, so these three checks show what an import
    // leaves alone.
    EXPECT_FALSE(Fan().IsWindEnabled());
    EXPECT_FLOAT_EQ(0.2f, Float(Fan(), "Settings:Strength"));
    EXPECT_NEAR(60.0f, Fan().GetRotation().angle, 1e-4f);
    EXPECT_EQ(CFan::kStyleBest, Prop(Fan(), "Presets:Style")->GetInt());
    EXPECT_FLOAT_EQ(3.5f, Curve(Fan(), "Global Motion:Distance")->GetCurveValue());
    // The wind parameters follow the read settings, the direction stays.
    const WindSimulationState& state = Model().GetCompute().GetWindState();
    EXPECT_FLOAT_EQ(0.125f, state.m_sParameters.m_fGustFrequency);
    // A rotation of 60 degrees about z gives a direction with y = sin 60 = 0.866. Had the 30
    // degrees of the export come through, y would be 0.5.
    EXPECT_NEAR(std::sqrt(3.0f) / 2.0f, state.m_vTargetDirection.y, 1e-5f);
    EXPECT_FLOAT_EQ(0.2f, state.m_fTargetStrength);
    ASSERT_FALSE(m_app.PropertyBarRefreshes().empty());
    EXPECT_TRUE(m_app.PropertyBarRefreshes().back().m_bRebuild);

    // With the kept values put to the file's, the element is the file's.
    Prop(Fan(), "Settings:Strength")->SetFloat(0.8f);
    Fan().SetRotation(ZelAxisAngle(0.0f, 0.0f, 1.0f, 30.0f));
    // The wind switch still differs, on at the export and off now, so the texts can only be equal
    // because the element leaves it out.
    EXPECT_EQ(strExported, ElementText(m_doc));

    // One undo step brings the whole import back.
    Prop(Fan(), "Settings:Strength")->SetFloat(0.2f);
    Fan().SetRotation(ZelAxisAngle(0.0f, 0.0f, 1.0f, 60.0f));
    // The style and the distance curve return to their B values, Fast and 1.25, which were in
    // force when the import opened its step.
    m_doc.Undo();
    EXPECT_EQ(CFan::kStyleFast, Prop(Fan(), "Presets:Style")->GetInt());
    EXPECT_FLOAT_EQ(1.25f, Curve(Fan(), "Global Motion:Distance")->GetCurveValue());
}

TEST_F(WindDataFiles, GzipFilesImportUnderACommaLocale)
{
    ApplySettingsA(Fan());
    // Both files are written before the locale changes, so only the reading is put to the test
    // under the comma.
    const std::string strPlain = Export(m_dir.File("a.vqd"));
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(xml.LoadFile(strPlain.c_str()));
    const std::string strPacked = m_dir.File("packed.vqd");
    // The second argument asks for the compressed form.
    ASSERT_TRUE(xml.SaveFile(strPacked.c_str(), true));
    // A gzip stream starts with the byte 0x1f, so this confirms that the file really is packed
    // before the import relies on it.
    ASSERT_EQ('\x1f', ZelTestScratchDir::Read(strPacked)[0]);
    ApplySettingsB(Fan());

    // From here a number such as 0.125 would stop at the point if it were parsed with the locale's
    // own rules, and would arrive as 0.
    DecimalCommaLocale locale;
    if (!locale.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
    Import(strPacked);
    // Called with a null pointer, setlocale only reports the current name. It is copied into a
    // string at once because a later setlocale call may overwrite the returned buffer.
    const std::string strAfter = setlocale(LC_NUMERIC, nullptr);
    // Restored before the checks, so that they and the rest of the run no longer depend on the
    // comma locale.
    locale.Restore();
    EXPECT_EQ(locale.Name(), strAfter) << "the numeric locale is put back";
    EXPECT_FLOAT_EQ(0.125f, Float(Fan(), "Gusting:Frequency"));
    EXPECT_FLOAT_EQ(3.5f, Curve(Fan(), "Global Motion:Distance")->GetCurveValue());
}

TEST_F(WindDataFiles, FilesThatHoldNoWindAreRefusedAndChangeNothing)
{
    m_bErrorsExpected = true;
    ApplySettingsB(Fan());
    const std::string strBefore = ElementText(m_doc);
    const std::string strGarbage = m_dir.File("garbage.vqd");
    ZelTestScratchDir::Write(strGarbage, "not < xml at all");
    const std::string strNoFan = m_dir.File("nofan.vqd");
    ZelTestScratchDir::Write(strNoFan, "<?xml version=\"1.0\"?>\n<VerdaxionWind_v6><Light/></VerdaxionWind_v6>\n");
    const std::string strMissing = m_dir.File("missing.vqd");
    // Three ways to fail: text that does not parse, well-formed XML with the right root but no fan
    // in it, and a path with no file behind it. All of them must end in the same message.
    for (const std::string& strPath : {strGarbage, strNoFan, strMissing})
    {
        // The console text is compared as a whole, so the message of the previous file has to be
        // gone.
        m_app.ClearRecords();
        Import(strPath);
        EXPECT_EQ("<error>File [" + strPath + "] is not a wind data file.\n", m_app.ConsoleText());
        // Compares the whole element. The switch is not part of that text, which is why it gets a
        // check of its own.
        EXPECT_EQ(strBefore, ElementText(m_doc)) << strPath;
        EXPECT_FALSE(Fan().IsWindEnabled());
        EXPECT_NEAR(60.0f, Fan().GetRotation().angle, 1e-4f);
    }

    // A file that cannot be written is reported.
    m_app.ClearRecords();
    // The folders in this path were never created, so opening the file for writing fails.
    const std::string strUnwritable = m_dir.File("no/such/folder/a.vqd");
    Export(strUnwritable);
    EXPECT_EQ("<error>Could not write wind data file [" + strUnwritable + "]\n", m_app.ConsoleText());
}

TEST_F(WindDataFiles, ACancelledImportOnlyOpensItsUndoStep)
{
    ApplySettingsB(Fan());
    const std::string strBefore = ElementText(m_doc);
    m_app.ClearRecords();
    Import("");
    // The step is pushed whether or not a file is chosen, so a cancelled import still adds one
    // entry, and that entry holds no change.
    ASSERT_EQ(1u, m_app.UndoPushes().size());
    EXPECT_EQ("wind parameter import", m_app.UndoPushes()[0].m_strDescription);
    EXPECT_EQ(strBefore, ElementText(m_doc));
}

TEST_F(WindDataFiles, PasteIntoAnotherModelKeepsItsDirection)
{
    ApplySettingsA(Fan());
    // The clipboard belongs to the class and not to one fan, which is what lets a fan in another
    // document paste from it.
    Fan().CopyWindParameters();
    EXPECT_TRUE(CFan::HasWindClipboard());
    EXPECT_TRUE(Prop(Fan(), "Wind Commands:Paste")->IsEnabled()) << "paste becomes editable";
    ASSERT_FALSE(m_app.PropertyBarRefreshes().empty());
    EXPECT_TRUE(m_app.PropertyBarRefreshes().back().m_bRebuild);
    const std::string strCopied = ElementText(m_doc);

    UndoTestDocument other;
    // The app's document and its active display system are two separate pointers, and both must
    // name the target document for the paste to reach it.
    m_app.m_pDocument = &other;
    m_app.m_pActiveDisplaySystem = &other;
    CFan& target = *other.GetTreeModel().GetFan();
    // An angle that neither group of settings uses, so a direction taken from the clipboard would
    // be noticed.
    target.SetRotation(ZelAxisAngle(0.0f, 0.0f, 1.0f, -45.0f));
    m_app.ClearRecords();
    target.PasteWindParameters();
    other.EndUndoStep();

    ASSERT_EQ(1u, m_app.UndoPushes().size());
    EXPECT_EQ("wind parameter paste", m_app.UndoPushes()[0].m_strDescription);
    EXPECT_GE(m_app.RecomputeRequests(), 1);
    EXPECT_GE(m_app.ViewUpdateRequests(), 1);
    EXPECT_NEAR(-45.0f, target.GetRotation().angle, 1e-4f);
    // Here a paste differs from a file import, which keeps the target's own strength.
    EXPECT_FLOAT_EQ(0.8f, Float(target, "Settings:Strength")) << "the strength comes from the clipboard";
    EXPECT_FALSE(target.IsWindEnabled()) << "the switch is not carried";
    EXPECT_EQ(CFan::kStyleBest, Prop(target, "Presets:Style")->GetInt());
    // The kept angle of -45 degrees gives y = sin(-45) = -0.7071, so the target's wind state was
    // rebuilt from its own rotation.
    EXPECT_NEAR(-std::sqrt(0.5f), other.GetTreeModel().GetCompute().GetWindState().m_vTargetDirection.y, 1e-5f);

    // Apart from the direction, the target now writes what was copied.
    target.SetRotation(Fan().GetRotation());
    EXPECT_EQ(strCopied, ElementText(other));
    // A second paste reads the clipboard again from its root.
    Prop(target, "Gusting:Frequency")->SetFloat(0.75f);
    // Works only if the first paste did not leave the stored XML positioned on an inner element.
    target.PasteWindParameters();
    other.EndUndoStep();
    EXPECT_FLOAT_EQ(0.125f, Float(target, "Gusting:Frequency"));
    // Only the document pointer goes back here. The active display system stays on the other
    // document for now, which sets up the mismatch the next check needs.
    m_app.m_pDocument = &m_doc;

    // Pasting into a model that is not the active one reads nothing.
    Prop(Fan(), "Gusting:Frequency")->SetFloat(0.5f);
    Fan().PasteWindParameters();
    EXPECT_FLOAT_EQ(0.5f, Float(Fan(), "Gusting:Frequency"));
    // Must happen before the test ends, because the other document is a local and its pointer
    // would outlive it into TearDown.
    m_app.m_pActiveDisplaySystem = &m_doc;
}

TEST_F(WindDataFiles, WithoutAnActiveTreeDocumentNothingIsWrittenOrRead)
{
    // With no active display system the fan has no document to write through, so its element
    // cannot be produced.
    m_app.m_pActiveDisplaySystem = nullptr;
    ZelMasterXMLInterface xml;
    xml.New(CFan::kWindFileRoot);
    EXPECT_FALSE(Fan().WriteWindElement(xml));
    EXPECT_TRUE(ChildNames(xml).empty());
    // The file is still created and loads as valid XML, but its root stays empty.
    const std::string strPath = Export(m_dir.File("empty.vqd"));
    ZelMasterXMLInterface file;
    ASSERT_TRUE(file.LoadFile(strPath.c_str()));
    EXPECT_TRUE(ChildNames(file).empty()) << "only the root";
    EXPECT_FALSE(Fan().ReadWindElement(file));
}

TEST_F(WindDataFiles, PasteBeforeAnyCopyOnlyOpensItsUndoStep)
{
    // The clipboard lives as long as the process: a fresh process shows the
    // state before any copy.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs the test binary again for this statement instead of merely
    // forking, so a clipboard filled by an earlier test is not inherited. Expectations that fail
    // in the child process would not reach the parent, so the outcome is gathered into one bool
    // and passed on as the exit code.
    EXPECT_EXIT(
        {
            const std::string strBefore = ElementText(m_doc);
            const bool bEmpty = !CFan::HasWindClipboard();
            Fan().PasteWindParameters();
            const auto pushes = m_app.UndoPushes();
            const bool bOk = bEmpty && pushes.size() == 1 && pushes[0].m_strDescription == "wind parameter paste" &&
                             m_app.RecomputeRequests() == 0 && strBefore == ElementText(m_doc);
            _exit(bOk ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
