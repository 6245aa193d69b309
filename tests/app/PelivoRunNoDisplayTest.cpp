// The program started where no X display can be had, as a user may start it
// from a shell over ssh: a message naming the display and an error exit,
// never an abort.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace
{
struct ProgramRun
{
    bool bExited = false;
    int nCode = -1;
    std::string said;
};

ProgramRun RunProgram(const std::string& environment)
{
    const std::string command = "env -u DISPLAY -u PELIVO_DISPLAY ASAN_OPTIONS=detect_leaks=0 " +
                                environment + " '" + PELIVORUN_PROGRAM + "' 2>&1";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        run.said += buffer;
    const int status = pclose(pipe);
    run.bExited = WIFEXITED(status);
    run.nCode = run.bExited ? WEXITSTATUS(status) : -1;
    return run;
}
} // namespace

TEST(PelivoRunWithoutDisplay, SaysSoAndEndsWithAnError)
{
    // No display named, a display no server answers, and headless forced.
    for (const char* pszEnvironment : {"", "DISPLAY=:97", "PELIVO_DISPLAY=headless"})
    {
        SCOPED_TRACE(pszEnvironment);
        const ProgramRun run = RunProgram(pszEnvironment);
        EXPECT_TRUE(run.bExited) << run.said;
        EXPECT_EQ(run.nCode, 2);
        EXPECT_NE(run.said.find("PelivoRun needs an X display (set DISPLAY)"), std::string::npos)
            << run.said;
    }
}
