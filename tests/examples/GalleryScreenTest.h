// The fixture of the tests that run the control gallery on a private Xvfb:
// the gallery started and waited for until its controls have drawn.
#pragma once

#include "GalleryPictures.h"
#include "ScreenProgramTest.h"

class GalleryScreenTest : public ScreenProgramTest
{
protected:
    // The gallery's window once it shows, its controls drawn (many colours,
    // waited for up to 20 s); 0 when it does not show.
    Window StartDrawnGallery()
    {
        Start("ControlGallery", {});
        const Window gallery = WaitForWindow();
        if (gallery == 0)
            return 0;
        XWindowAttributes attributes{};
        XGetWindowAttributes(m_pDisplay, gallery, &attributes);
        WindowPicture shot;
        WaitForPicture(
            m_pDisplay, gallery, attributes.width, attributes.height,
            [](const WindowPicture& picture) { return CountColours(picture) > 200; }, shot, 20000);
        return gallery;
    }
};
