// The commands the README gives a newcomer: each runs from a fresh clone, so
// it names only scripts and files of the clone or of the build it makes, and
// each example it starts is one the run script knows and this tree builds.
// The run script's checks that need no build are run for real.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
const std::filesystem::path kSource = SUITE_SOURCE_DIR;

// The lines of the README's command blocks: indented by four spaces.
std::vector<std::string> ReadmeCommands()
{
    std::ifstream readme(kSource / "README.md");
    std::vector<std::string> commands;
    for (std::string line; std::getline(readme, line);)
        if (line.rfind("    ", 0) == 0 && line.find_first_not_of(' ') != std::string::npos)
            commands.push_back(line.substr(line.find_first_not_of(' ')));
    return commands;
}

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// Exit code and output of a shell command line.
std::pair<int, std::string> RunShell(const std::string& command)
{
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return {-1, ""};
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
        output += buffer;
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(ReadmeCommands, NameOnlyWhatAFreshCloneHasAndExamplesItBuilds)
{
    const std::vector<std::string> commands = ReadmeCommands();
    ASSERT_FALSE(commands.empty());
    int nExamples = 0;
    for (const std::string& command : commands)
    {
        const std::vector<std::string> words = Words(command);
        for (const std::string& word : words)
        {
            EXPECT_NE(word.rfind("../", 0), 0u) << "reaches outside the clone: " << command;
        }
        if (words[0].rfind("scripts/", 0) == 0)
        {
            EXPECT_TRUE(std::filesystem::exists(kSource / words[0])) << command;
        }
        for (std::size_t i = 0; i + 1 < words.size(); ++i)
        {
            if (words[0] == "scripts/run.sh" && words[i] == "--example")
            {
                ++nExamples;
                EXPECT_TRUE(
                    std::filesystem::exists(std::filesystem::path(SUITE_OUTPUT_DIR) / words[i + 1]))
                    << "no such program is built: " << command;
            }
        }
    }
    EXPECT_EQ(nExamples, 3);
    EXPECT_TRUE(std::filesystem::exists(kSource / "resources/samples/CT-MONO2-16-ankle.dcm"));
}

TEST(ReadmeCommands, RunScriptRefusesWhatItCannotStartBeforeBuilding)
{
    const std::string script = (kSource / "scripts/run.sh").string();
    const auto [unknown, unknownSaid] = RunShell("'" + script + "' --example NoSuchProgram");
    EXPECT_EQ(unknown, 2);
    EXPECT_NE(unknownSaid.find("no example named NoSuchProgram"), std::string::npos);
    const auto [noDisplay, noDisplaySaid] =
        RunShell("env -u DISPLAY '" + script + "' --example ControlGallery");
    EXPECT_EQ(noDisplay, 1);
    EXPECT_NE(noDisplaySaid.find("ControlGallery needs an X display"), std::string::npos);
}

// A folder of stand-in commands put first on the search path.
class FakeCommands
{
public:
    FakeCommands()
        : m_dir(std::filesystem::temp_directory_path() / ("fake-bin-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(m_dir);
    }
    ~FakeCommands() { std::filesystem::remove_all(m_dir); }
    void Add(const std::string& name, const std::string& body) const
    {
        std::ofstream(m_dir / name) << "#!/bin/sh\n" << body;
        std::filesystem::permissions(m_dir / name, std::filesystem::perms::owner_all);
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    std::string Env() const
    {
        return "env PATH='" + m_dir.string() + ":" + std::getenv("PATH") + "' ";
    }

private:
    std::filesystem::path m_dir;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Another program holding the package manager's lock makes apt-get fail at
// once with the lock message; the set-up waits for it rather than stopping.
TEST(ReadmeCommands, BootstrapWaitsForThePackageManagersLock)
{
    struct Case
    {
        const char* pszRefusal;
        int nRefusals;
        int nExit;
        int nCalls;
    } cases[] = {
        {"E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)", 2,
         0, 4},
        {"E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 "
         "(unattended-upgr)",
         1, 0, 3},
        {"E: Unable to locate package nosuchpackage", 1, 1, 1},
    };
    for (const Case& test : cases)
    {
        FakeCommands fake;
        // Every package counts as missing.
        fake.Add("dpkg-query", "exit 1\n");
        fake.Add("sudo", "exec \"$@\"\n");
        fake.Add("apt-get", "echo \"$*\" >>'" + fake.Path("calls") + "'\n" + "n=$(wc -l <'" +
                                fake.Path("calls") + "')\n" + "if [ \"$n\" -le " +
                                std::to_string(test.nRefusals) + " ]; then echo '" +
                                test.pszRefusal + "' >&2; exit 100; fi\n");
        const auto [exit, said] =
            RunShell(fake.Env() + "'" + (kSource / "scripts/bootstrap.sh").string() + "'");
        EXPECT_EQ(exit, test.nExit) << test.pszRefusal << "\n" << said;
        std::istringstream calls(ReadFile(fake.Path("calls")));
        std::vector<std::string> lines;
        for (std::string line; std::getline(calls, line);)
            lines.push_back(line);
        ASSERT_EQ(lines.size(), std::size_t(test.nCalls)) << test.pszRefusal;
        if (test.nExit == 0)
        {
            EXPECT_NE(lines.front().find("update"), std::string::npos);
            EXPECT_NE(lines.back().find("install"), std::string::npos);
            EXPECT_NE(lines.back().find("libgtest-dev"), std::string::npos);
            EXPECT_NE(lines.back().find("DPkg::Lock::Timeout="), std::string::npos);
        }
    }
}

// The programs a backticked list in the README's one sentence holding `phrase`.
std::set<std::string> ReadmeProgramsSaid(const std::string& phrase)
{
    std::string readme = ReadFile((kSource / "README.md").string());
    for (char& c : readme)
        if (c == '\n')
            c = ' ';
    std::set<std::string> programs;
    const std::size_t at = readme.find(phrase);
    if (at == std::string::npos)
        return programs;
    const std::size_t start = readme.rfind(". ", at);
    const std::string sentence = readme.substr(start, readme.find(". ", at) - start);
    static const std::regex name("`(PelivoRun|ShowDicom|SingleViewHost|ControlGallery)`");
    for (std::sregex_iterator it(sentence.begin(), sentence.end(), name), end; it != end; ++it)
        programs.insert((*it)[1]);
    return programs;
}

// What the README says of each program without a display is what the run
// script does: it refuses the ones said to need a display and goes on to
// build the others (a stand-in cmake stops it there).
TEST(ReadmeCommands, ReadmeAndRunScriptAgreeOnProgramsWithoutADisplay)
{
    FakeCommands fake;
    fake.Add("cmake", "echo building; exit 97\n");
    std::set<std::string> refused;
    std::set<std::string> started;
    for (const std::string program : {"PelivoRun", "ShowDicom", "SingleViewHost", "ControlGallery"})
    {
        const std::string script = (kSource / "scripts/run.sh").string();
        const auto [exit, said] =
            RunShell("env -u DISPLAY " + fake.Env() + "'" + script + "' --example " + program);
        ASSERT_TRUE(exit == 1 || exit == 97) << program << ": " << said;
        (exit == 1 ? refused : started).insert(program);
    }
    EXPECT_EQ(ReadmeProgramsSaid("need an X display"), refused);
    EXPECT_EQ(ReadmeProgramsSaid("print what they show and end"), started);
}
} // namespace
