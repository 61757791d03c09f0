// Saves that survive a killed process: a child process saves the same file
// over and over with a rising version number and is killed (SIGKILL) at
// random moments. The kinds: the XML writer, the model file, the run-time
// file writer, a texture output, and a compile's atlas folder (its pages,
// run-time file and raw tree file put in place as one set beside a file the
// run did not write). After every kill the file must load and hold one whole
// version, the last one the child reported saved or the one it was writing,
// and once the child has completed a save no temporary file of an earlier,
// dead process may remain beside the target.

#include "RecordingSysApp.h"
#include "TgaImageWriter.h"
#include "ZelMasterXMLInterface.h"
#include "ZelSysApp.h"
#include "document/TreeDocument.h"
#include "export/StagedOutputFolder.h"
#include "generation/CGenerator.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "nodes/start/StartNode.h"
#include "vrt/VrtFileUtility.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <omp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace
{
namespace fs = std::filesystem;

const int kKills = 200;
// Kills must land inside saves often enough to mean something; a loaded
// machine lands fewer per kill, so the run goes on until it has these many.
const int kMidSaveKills = kKills / 10;
const int kMaxKills = 5 * kKills;
const int kSettingsEntries = 400;

// A fresh folder for the saved file, in memory where the system offers one:
// the kills test process death, not the disk, and the many saves stay fast.
class KillScratchDir
{
public:
    KillScratchDir()
    {
        std::error_code ec;
        const fs::path base = access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path(ec);
        std::string strPattern = (base / "verdaxion_kill_XXXXXX").string();
        if (mkdtemp(strPattern.data()) != nullptr)
            m_strPath = strPattern;
    }
    ~KillScratchDir()
    {
        std::error_code ec;
        if (!m_strPath.empty())
            fs::remove_all(m_strPath, ec);
    }
    std::string File(const std::string& strName) const { return m_strPath + "/" + strName; }

    // Names in the folder other than strKeep.
    std::vector<std::string> Others(const std::string& strKeep) const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(m_strPath, ec))
        {
            const std::string strName = entry.path().filename().string();
            if (strName != strKeep)
                names.push_back(strName);
        }
        return names;
    }

private:
    std::string m_strPath;
};

// One kind of file: how a version is saved and how it is read back.
class SavedFile
{
public:
    virtual ~SavedFile() = default;
    virtual bool Save(const std::string& strPath, int nVersion) = 0;
    // The version the file holds; -1 when it does not load or is not one
    // whole version.
    virtual int Load(const std::string& strPath) = 0;
    // The start of the names of the temporary files a process writes beside
    // strName; these writers give each process a name of its own.
    virtual std::string TempPrefix(const std::string& strName, pid_t pid) const
    {
        return strName + ".tmp" + std::to_string(pid) + "_";
    }
};

std::string ReadBytes(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A run-time file through the exporter's file writer: the version in every
// word. Its temporary name is the same for every process.
class VrtFile : public SavedFile
{
public:
    bool Save(const std::string& strPath, int nVersion) override
    {
        Verdaxion::CVrtFileUtility file;
        if (!file.Open(strPath.c_str()))
            return false;
        for (int i = 0; i < kWords; ++i)
            file.PutInt(static_cast<uint32_t>(nVersion));
        return file.Close();
    }
    int Load(const std::string& strPath) override
    {
        const std::string strBytes = ReadBytes(strPath);
        if (strBytes.size() != static_cast<size_t>(kWords) * 4)
            return -1;
        uint32_t uiFirst = 0;
        std::memcpy(&uiFirst, strBytes.data(), 4);
        for (size_t i = 4; i < strBytes.size(); i += 4)
        {
            if (std::memcmp(strBytes.data() + i, &uiFirst, 4) != 0)
                return -1;
        }
        return static_cast<int>(uiFirst);
    }
    std::string TempPrefix(const std::string& strName, pid_t) const override { return strName + ".tmp"; }

private:
    static const int kWords = 1 << 16;
};

// A texture output: an opaque Targa image whose every pixel carries the
// version in its colour. Its temporary name is the same for every process.
class TextureFile : public SavedFile
{
public:
    bool Save(const std::string& strPath, int nVersion) override
    {
        QImage image(kSide, kSide, QImage::Format_RGBA8888);
        image.fill(QColor(nVersion & 0xFF, (nVersion >> 8) & 0xFF, (nVersion >> 16) & 0xFF));
        return WriteTgaImage(image, true, strPath);
    }
    int Load(const std::string& strPath) override
    {
        const std::string strBytes = ReadBytes(strPath);
        const size_t nHeader = 18;
        if (strBytes.size() != nHeader + static_cast<size_t>(kSide) * kSide * 3)
            return -1;
        // Stored B, G, R.
        const std::string strPixel = strBytes.substr(nHeader, 3);
        for (size_t i = nHeader; i < strBytes.size(); i += 3)
        {
            if (strBytes.compare(i, 3, strPixel) != 0)
                return -1;
        }
        const auto Byte = [&](int n) { return static_cast<int>(static_cast<unsigned char>(strPixel[n])); };
        return Byte(2) | (Byte(1) << 8) | (Byte(0) << 16);
    }
    std::string TempPrefix(const std::string& strName, pid_t) const override { return strName + ".partial"; }

private:
    static const int kSide = 256;
};

// A settings-style document written through the XML interface, plain and
// gzip-compressed in turn; every entry carries the version.
class SettingsFile : public SavedFile
{
public:
    bool Save(const std::string& strPath, int nVersion) override
    {
        ZelMasterXMLInterface xml;
        xml.New("Settings");
        xml.WriteInt("Version", nVersion);
        for (int i = 0; i < kSettingsEntries; ++i)
            xml.WriteString("Entry", Entry(nVersion, i));
        return xml.SaveFile(strPath.c_str(), nVersion % 2 == 1);
    }
    int Load(const std::string& strPath) override
    {
        ZelMasterXMLInterface xml;
        if (!xml.LoadFile(strPath.c_str()) || xml.GetCurrentName() != "Settings")
            return -1;
        const int nVersion = xml.ReadInt("Version", -1);
        int nEntries = 0;
        for (bool bMore = xml.ToFirstChild(); bMore; bMore = xml.ToNextSibling())
        {
            if (xml.GetCurrentName() != "Entry")
                continue;
            if (xml.GetCurrentText() != Entry(nVersion, nEntries))
                return -1;
            ++nEntries;
        }
        return nEntries == kSettingsEntries ? nVersion : -1;
    }

private:
    static std::string Entry(int nVersion, int i)
    {
        return "value " + std::to_string(nVersion) + " of entry " + std::to_string(i);
    }
};

// A model file: two generators, written at the start and near the end of
// the file, carry the version in their names.
class ModelFile : public SavedFile
{
public:
    bool Save(const std::string& strPath, int nVersion) override
    {
        if (!m_pDocument)
        {
            m_pDocument = std::make_unique<CTreeDocument>();
            CTreeModel& model = m_pDocument->GetTreeModel();
            for (int i = 0; i < 2; ++i)
            {
                CGenerator* pGenerator =
                    CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
                CreateLink(&model, model.GetTreeGenerator(), pGenerator);
                m_apGenerators[i] = pGenerator;
            }
        }
        m_apGenerators[0]->SetName(("First " + std::to_string(nVersion)).c_str());
        m_apGenerators[1]->SetName(("Last " + std::to_string(nVersion)).c_str());
        return m_pDocument->Save(strPath, false).Report(ZelSysApp::Instance());
    }
    int Load(const std::string& strPath) override
    {
        // One reader for every check: a load replaces the whole model.
        if (!m_pReader)
            m_pReader = std::make_unique<CTreeDocument>();
        if (!m_pReader->Load(strPath))
            return -1;
        int nFirst = -1;
        int nLast = -2;
        for (CGenerator* pGenerator : m_pReader->GetTreeModel().GetGenerators())
        {
            const std::string strName = pGenerator->GetName();
            if (strName.rfind("First ", 0) == 0)
                nFirst = std::atoi(strName.c_str() + 6);
            else if (strName.rfind("Last ", 0) == 0)
                nLast = std::atoi(strName.c_str() + 5);
        }
        return nFirst == nLast ? nFirst : -1;
    }

protected:
    std::unique_ptr<CTreeDocument> m_pDocument;

private:
    std::unique_ptr<CTreeDocument> m_pReader;
    CGenerator* m_apGenerators[2] = {nullptr, nullptr};
};

// The auto-save's backup: the same model written while the application
// answers that it is auto-saving (see SaveKillTest::SetUp). The document
// never takes the backup's name as its own.
class BackupFile : public ModelFile
{
public:
    bool Save(const std::string& strPath, int nVersion) override
    {
        return ModelFile::Save(strPath, nVersion) && m_pDocument->GetFileName().empty();
    }
};

// An atlas folder as a compile leaves it: a page, a run-time file and a raw
// tree file, each carrying the version, put in place together; and a file
// the compiles do not write, which every version keeps unchanged.
class AtlasFolder : public SavedFile
{
public:
    bool Save(const std::string& strPath, int nVersion) override
    {
        StagedOutputFolder folder(strPath);
        std::string strError;
        if (!folder.Begin(strError))
            return false;
        const std::string strStaged = folder.GetFolder();
        if (!m_page.Save(strStaged + "Atlas.tga", nVersion) || !m_runTime.Save(strStaged + "tree.vrt", nVersion) ||
            !m_raw.Save(strStaged + "tree.xml", nVersion) || !folder.Commit(strError))
            return false;
        if (!fs::exists(strPath + "/kept.txt"))
            std::ofstream(strPath + "/kept.txt") << kKept;
        return true;
    }
    int Load(const std::string& strPath) override
    {
        const int nVersion = m_page.Load(strPath + "/Atlas.tga");
        const bool bWhole = nVersion == m_runTime.Load(strPath + "/tree.vrt") &&
                            nVersion == m_raw.Load(strPath + "/tree.xml") && ReadBytes(strPath + "/kept.txt") == kKept;
        return bWhole ? nVersion : -1;
    }
    std::string TempPrefix(const std::string& strName, pid_t pid) const override
    {
        return StagedOutputFolder::StagingPrefix(strName) + std::to_string(pid) + "-";
    }

private:
    static constexpr const char* kKept = "a file the compile did not write";
    TextureFile m_page;
    VrtFile m_runTime;
    SettingsFile m_raw;
};

// The child: saves versions from nFirst on, reporting each completed save
// as one line on the pipe, until it is killed.
[[noreturn]] void SaveForever(SavedFile& file, const std::string& strPath, int nFirst, int nPipe)
{
    for (int nVersion = nFirst;; ++nVersion)
    {
        if (!file.Save(strPath, nVersion))
            _exit(3);
        const std::string strLine = std::to_string(nVersion) + "\n";
        if (write(nPipe, strLine.data(), strLine.size()) != static_cast<ssize_t>(strLine.size()))
            _exit(4);
    }
}

// The last complete line read from the pipe as a version; nLast when none.
int LastReported(const std::string& strOutput, int nLast)
{
    const size_t nEnd = strOutput.rfind('\n');
    if (nEnd == std::string::npos)
        return nLast;
    const size_t nStart = strOutput.rfind('\n', nEnd - 1);
    return std::atoi(strOutput.c_str() + (nStart == std::string::npos || nEnd == 0 ? 0 : nStart + 1));
}

struct KillCase
{
    const char* m_pName; // the file's extension
    std::unique_ptr<SavedFile> (*m_fnMake)();
    const char* m_pTestName;
};

void PrintTo(const KillCase& sCase, std::ostream* pStream)
{
    *pStream << sCase.m_pName;
}

class SaveKillTest : public ::testing::TestWithParam<KillCase>
{
protected:
    // No OpenMP worker threads: a fork copies only the calling thread, and a
    // child must not meet a thread pool it does not have.
    void SetUp() override
    {
        omp_set_num_threads(1);
        m_app.m_bAutoSaving = std::string(GetParam().m_pName) == "vbk";
    }

    RecordingSysApp m_app;
    KillScratchDir m_dir;
};

TEST_P(SaveKillTest, EveryKillLeavesOneWholeVersionAndNoStaleTemporaryFile)
{
    std::unique_ptr<SavedFile> pFile = GetParam().m_fnMake();
    const std::string strName = std::string("saved.") + GetParam().m_pName;
    const std::string strPath = m_dir.File(strName);

    // Version 0 from here; the time of a few saves sets the kill window.
    ASSERT_TRUE(pFile->Save(strPath, 0));
    const auto tStart = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(pFile->Save(strPath, 0));
    const auto tSave = (std::chrono::steady_clock::now() - tStart) / 3;
    ASSERT_EQ(0, pFile->Load(strPath));
    const long nWindowMicros = std::max<long>(
        200, 2 * std::chrono::duration_cast<std::chrono::microseconds>(tSave).count());

    const unsigned uiSeed = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(uiSeed));
    std::mt19937 random(uiSeed);
    int nVersion = 0;
    int nMidSave = 0;
    int nBeforeFirstSave = 0;
    int nKill = 0;
    for (; nKill < kMaxKills && (nKill < kKills || nMidSave < kMidSaveKills); ++nKill)
    {
        int anPipe[2];
        ASSERT_EQ(0, pipe(anPipe));
        const int nFirst = nVersion + 1;
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            close(anPipe[0]);
            SaveForever(*pFile, strPath, nFirst, anPipe[1]);
        }
        close(anPipe[1]);

        // Mostly after the child's first completed save, sometimes during it.
        std::string strOutput;
        const bool bWaitForFirst = random() % 4 != 0;
        char acBuffer[256];
        if (bWaitForFirst)
        {
            const ssize_t n = read(anPipe[0], acBuffer, sizeof(acBuffer));
            if (n > 0)
                strOutput.append(acBuffer, static_cast<size_t>(n));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % nWindowMicros));
        ASSERT_EQ(0, kill(pid, SIGKILL));
        int nStatus = 0;
        ASSERT_EQ(pid, waitpid(pid, &nStatus, 0));
        ASSERT_TRUE(WIFSIGNALED(nStatus)) << "the child stopped by itself, status " << nStatus;
        for (ssize_t n; (n = read(anPipe[0], acBuffer, sizeof(acBuffer))) > 0;)
            strOutput.append(acBuffer, static_cast<size_t>(n));
        close(anPipe[0]);

        const int nReported = LastReported(strOutput, nVersion);
        const int nOnDisk = pFile->Load(strPath);
        ASSERT_TRUE(nOnDisk == nReported || nOnDisk == nReported + 1)
            << "kill " << nKill << ": the file holds version " << nOnDisk << ", the child had saved " << nReported;

        // Temporary files: at most the killed child's own, and once it has
        // completed a save none of an earlier process.
        const std::string strChildTemp = pFile->TempPrefix(strName, pid);
        int nChildTemps = 0;
        for (const std::string& strLeft : m_dir.Others(strName))
        {
            if (strLeft.rfind(strChildTemp, 0) == 0)
                ++nChildTemps;
            else
                EXPECT_TRUE(nReported < nFirst) << "kill " << nKill << ": " << strLeft << " was left behind";
        }
        EXPECT_LE(nChildTemps, 1) << "kill " << nKill;
        nMidSave += nChildTemps;
        if (nReported < nFirst)
            ++nBeforeFirstSave;
        nVersion = nOnDisk;
    }

    // A later save from here removes what the last child left and succeeds.
    ASSERT_TRUE(pFile->Save(strPath, nVersion + 1));
    EXPECT_EQ(nVersion + 1, pFile->Load(strPath));
    EXPECT_EQ(std::vector<std::string>(), m_dir.Others(strName));

    std::printf("%s: %d kills, %d during a write (temporary file left), %d before the child's first save "
                "completed, %d versions saved\n",
                GetParam().m_pName, nKill, nMidSave, nBeforeFirstSave, nVersion);
    EXPECT_GE(nMidSave, kMidSaveKills);
}

INSTANTIATE_TEST_SUITE_P(
    FileKinds, SaveKillTest,
    ::testing::Values(
        KillCase{"settings", [] { return std::unique_ptr<SavedFile>(new SettingsFile); }, "SettingsFile"},
        KillCase{"vpm", [] { return std::unique_ptr<SavedFile>(new ModelFile); }, "ModelFile"},
        KillCase{"vbk", [] { return std::unique_ptr<SavedFile>(new BackupFile); }, "AutoSavedBackup"},
        KillCase{"vrt", [] { return std::unique_ptr<SavedFile>(new VrtFile); }, "RunTimeFile"},
        KillCase{"tga", [] { return std::unique_ptr<SavedFile>(new TextureFile); }, "TextureFile"},
        KillCase{"atlas", [] { return std::unique_ptr<SavedFile>(new AtlasFolder); }, "AtlasFolder"}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.m_pTestName); });
} // namespace
