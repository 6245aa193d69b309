// A desktop of the test's own: the folders where the desktop's applications
// and their associations are looked up (XDG_DATA_HOME, XDG_DATA_DIRS,
// XDG_CONFIG_HOME, XDG_CONFIG_DIRS) made under a temporary folder and
// holding only the test's applications, so no test depends on what the
// machine has installed. The machine's MIME database and icon themes are
// lent through links, so content types and icons stay as they are. Each
// application is a script that appends the paths it is given, one a line,
// to a file of its own: a test sees that it ran and with what.
//
// The desktop's libraries read these folders once per process, at their
// first use: a test program sets them before its first test (see
// CTestDesktopEnvironment), a program started by a test gets them in its
// environment.
#pragma once

#include "base/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class CTestDesktop : public CTempFolder
{
public:
    CTestDesktop()
    {
        for (const char* pszFolder : {"data-home", "data/applications", "config", "config-dirs"})
            std::filesystem::create_directories(GetPath(pszFolder));
        for (const char* pszShared : {"mime", "icons"})
            std::filesystem::create_directory_symlink(std::string("/usr/share/") + pszShared,
                                                      GetPath("data/") + pszShared);
    }

    // An application named name for the content types ("a/b;c/d;"), the
    // default one for each of them when bDefault is set.
    void AddApplication(const std::string& id, const std::string& name, const std::string& types,
                        bool bDefault)
    {
        const std::string program = WriteFile(
            "bin/" + id, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" + GetRunFile(id) + "\"\n");
        chmod(program.c_str(), 0755);
        WriteFile("data/applications/" + id + ".desktop",
                  "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=\"" + program +
                      "\" %F\nMimeType=" + types + "\n");
        // Installed applications are found by type through the cache that
        // the desktop's tools keep beside them.
        for (const std::string& type : TypesOf(types))
        {
            m_byType[type] += id + ".desktop;";
            if (bDefault)
                m_defaults += type + "=" + id + ".desktop\n";
        }
        std::string cache = "[MIME Cache]\n";
        for (const auto& [type, ids] : m_byType)
            cache += type + "=" + ids + "\n";
        WriteFile("data/applications/mimeinfo.cache", cache);
        WriteFile("config/mimeapps.list", "[Default Applications]\n" + m_defaults);
    }

    std::string GetRunFile(const std::string& id) const { return GetPath("ran-" + id); }

    // What the application was given, once it has run; empty when it has
    // not within the time.
    std::string WaitForRun(const std::string& id, int nTimeoutMs = 10000) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
        while (!std::filesystem::exists(GetRunFile(id)) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The script may still be writing its line.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return ReadFile("ran-" + id);
    }

    // The variables ("NAME=value") that point a program at this desktop.
    // No session bus is reached, so nothing of the machine's desktop
    // starts either.
    std::vector<std::string> GetEnvironment() const
    {
        return {"XDG_DATA_HOME=" + GetPath("data-home"), "XDG_DATA_DIRS=" + GetPath("data"),
                "XDG_CONFIG_HOME=" + GetPath("config"), "XDG_CONFIG_DIRS=" + GetPath("config-dirs"),
                "DBUS_SESSION_BUS_ADDRESS=unix:path=" + GetPath("no-bus")};
    }
    void Apply() const
    {
        for (const std::string& entry : GetEnvironment())
        {
            const std::size_t nEqual = entry.find('=');
            setenv(entry.substr(0, nEqual).c_str(), entry.substr(nEqual + 1).c_str(), 1);
        }
    }

private:
    static std::vector<std::string> TypesOf(const std::string& types)
    {
        std::vector<std::string> list;
        std::size_t nStart = 0;
        while (nStart < types.size())
        {
            std::size_t nEnd = types.find(';', nStart);
            if (nEnd == std::string::npos)
                nEnd = types.size();
            if (nEnd > nStart)
                list.push_back(types.substr(nStart, nEnd - nStart));
            nStart = nEnd + 1;
        }
        return list;
    }

    std::map<std::string, std::string> m_byType;
    std::string m_defaults;
};

// The applications of the tests: "Test Viewer", the default for folders
// and text, and "Test Editor", for folders too.
inline void AddTestApplications(CTestDesktop& desktop)
{
    desktop.AddApplication("test-viewer", "Test Viewer", "inode/directory;text/plain;", true);
    desktop.AddApplication("test-editor", "Test Editor", "inode/directory;", false);
}

// The test program's desktop, made and set before its first test.
class CTestDesktopEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        m_pDesktop = std::make_unique<CTestDesktop>();
        AddTestApplications(*m_pDesktop);
        m_pDesktop->Apply();
    }
    void TearDown() override { m_pDesktop.reset(); }

    static CTestDesktop& Desktop() { return *Instance().m_pDesktop; }
    static CTestDesktopEnvironment& Instance()
    {
        static auto* pEnvironment = static_cast<CTestDesktopEnvironment*>(
            testing::AddGlobalTestEnvironment(new CTestDesktopEnvironment));
        return *pEnvironment;
    }

private:
    std::unique_ptr<CTestDesktop> m_pDesktop;
};
