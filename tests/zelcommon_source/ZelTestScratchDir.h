/*
 * Ties a directory's lifetime to an object: the constructor creates it and the destructor deletes
 * it. Tests build paths with File and hand them to the static Write and Read, which accept any
 * path. If creation fails, the stored path stays empty and nothing is deleted.
 */
#pragma once

// A fresh folder under the system temp folder for one test, removed with
// everything in it when the test ends; plus small file helpers.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

class ZelTestScratchDir
{
public:
    ZelTestScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zeltest_XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the string must be writable and holds the
        // real name afterwards.
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~ZelTestScratchDir()
    {
        // Takes the error of a failed removal, since an exception leaving a destructor would end
        // the program.
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    // A copy would delete the folder while the other object still used it.
    ZelTestScratchDir(const ZelTestScratchDir&) = delete;
    ZelTestScratchDir& operator=(const ZelTestScratchDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

    static void Write(const std::string& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Names of the entries in the folder, sorted.
    std::string Listing() const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(m_path, ec))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified; sorting makes the result comparable, for example "a;b;".
        std::sort(names.begin(), names.end());
        std::string joined;
        for (const std::string& name : names)
            joined += name + ";";
        return joined;
    }

private:
    std::string m_path;
};
