// The commands the README gives a newcomer: each runs from a fresh clone, so
// it names only scripts and files of the clone or of the build it makes, and
// each example it starts is one the run script knows and this tree builds.
// The run script's checks that need no build are run for real.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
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
} // namespace
