// PelivoRun [file]: the stand-alone viewer. A DICOMDIR named on the command
// line opens the DICOMDIR browser; any other file is shown.
#include "DisplayBackend.h"
#include "PelivoRunApp.h"
#include "PelivoWebView.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Off screen the viewer's message loop would wait for input that never
    // comes: a user who started it without a display is told so instead.
    if (!ChooseDisplayBackend().IsInteractive())
    {
        std::fprintf(stderr, "PelivoRun needs an X display (set DISPLAY)\n");
        return 2;
    }
    CPelivoRunApp app(std::vector<std::string>(argv, argv + argc), RUNTIME_CLASS(CPelivoWebView));
    return AfxWinMain(nullptr, nullptr, nullptr, SW_SHOWMAXIMIZED);
}
