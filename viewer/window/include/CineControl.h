// CineControl: plays the images of a view's current series one after the
// other in a cine pane (CineImage) laid over the view's hot pane. It keeps
// no timer: the host calls Next once per frame from its own loop. Both
// viewer libraries export it; each binds it to its own window (the grid
// viewer to its viewer window's hot view, the single-view library to its
// window's one view), and each names the handler that ends the cine when
// the view closes what it plays after its own fashion.
//
// The controller is a plain copyable class. Copies share the cine pane,
// which goes with the last of them, and each copy follows the view on its
// own: when the view is released or destroyed, or its panes are rebuilt, or
// the series under the controller is closed, left or loses images, the
// controller quits and lets go of the view, its series, its panes and the
// images, so nothing it held is used afterwards. While a controller plays,
// the view knows it is playing (CImageViewBase::IsCining).
#pragma once

#include "ViewerFlavour.h"

#include <memory>

VIEWER_NAMESPACE_BEGIN

class CImageViewBase;
class CineImage;
class Delegate;
class DelegateArgs;
class DelegateHandler;
class ImageShow;
class MedImage;
class SeriesShow;
#if defined(VIEWER_SINGLE_VIEW)
class CMiniWindow;
#endif

class VIEWER_HOST_API CineControl
{
public:
    enum CineDirection
    {
        enUp = 1,         // last to first
        enDown = 2,       // first to last
        enBounceUp = 4,   // to and fro, the backward run first
        enBounceDown = 8, // to and fro, the forward run first
    };
    // Sent to the view when cine ends (lParam 0).
    static constexpr unsigned CmdCineEnded = 2260;

    CineControl();
    CineControl(const CineControl& other);
    CineControl& operator=(const CineControl& other);
    // Lets go of the view and of this copy's share of the cine pane.
    ~CineControl();

#if defined(VIEWER_SINGLE_VIEW)
    // Attaches to the window's view, at index 0; nothing for a null window.
    void AttachMiniWindow(CMiniWindow* window);
    // The view closes what cine plays: the controller leaves its events and
    // quits without a word to the view.
    void OnViewClosed(const void* sender, DelegateArgs* args);
#else
    // Attaches to the viewer window's hot view; nothing for a null window.
    template <class Window> void AttachWindow(Window* window)
    {
        if (window != nullptr)
        {
            AttachView(window->GetHotView());
        }
    }
    // Paints the cine pane again.
    void CinePause();
    // Lets go of the view and of this copy's share of the cine pane.
    void Release();
    // The view closes what cine plays: the controller leaves its events and
    // quits, telling the view that cine ended.
    void OnViewReleasing(const void* sender, DelegateArgs* args);
#endif
    // Attaches to the view when its current series holds two images or
    // more: the cine pane is made over its hot pane and shows that pane's
    // image.
    void AttachView(CImageViewBase* view);
    // False without a pane.
    bool Prepare();
    // Shows the next image by the direction; false when there is nothing
    // to play.
    bool Next();
    void PlayUp();
    void PlayDown();
    void PlayBounce();
    void SetDirection(CineDirection direction)
    {
        m_enDirection = direction;
    }
    CineDirection GetDirection() const
    {
        return m_enDirection;
    }
    void SetIndex(int index)
    {
        m_nIndex = index;
    }
    int GetIndex() const
    {
        return m_nIndex;
    }
    // 0 without a series.
    int GetNbOfImage() const;
    bool IsValid() const
    {
        return m_pPane != nullptr && m_pView != nullptr;
    }
    // Stops; with notify the view pages to the last image shown. False
    // without a pane.
    bool Quit(bool notify);
    // The view goes: the controller only lets go.
    void OnViewDestroying(const void* sender, DelegateArgs* args);
    // The pane played over was laid out for a new size: the cine pane
    // covers it again and shows its frame as the pane would show its image.
    void OnPaneSized(const void* sender, DelegateArgs* args);

    CImageViewBase* GetView() const
    {
        return m_pView;
    }
    MedImage* GetPane() const
    {
        return m_pPane;
    }
    CineImage* GetCineWindow() const
    {
        return m_pCineWindow.get();
    }
    ImageShow* GetCurrentImage() const
    {
        return m_pCurrent;
    }

private:
    // Positions over the series: the forward cursor counts up and is past
    // the end at the count, the backward one counts down and is past the
    // start below 0.
    struct Cursor
    {
        int nIndex = 0;
    };

    void CopyFrom(const CineControl& other);
    // The handler the library ends the cine by when the view closes what it
    // plays, bound to this controller.
    DelegateHandler* MakeQuitHandler();
    void Subscribe();
    void Unsubscribe();
    // Each of the controller's handlers on the view's events, given to
    // change (to add or to remove).
    void ChangeSubscriptions(void (*change)(Delegate& event, DelegateHandler* handler));
    // Forgets the view, its series, its pane and the images, and drops this
    // copy's share of the cine pane.
    void Detach();
    // The view is told that cine plays while this controller plays.
    void SetPlaying(bool playing);
    // The cine pane painted again and the cursors re-armed.
    void Stop();
    // The view closed what cine plays: the controller leaves its events,
    // stops (telling the view when asked) and lets go.
    void EndOnViewClosed(bool tell);
    void RepaintCineWindow();
    // The cine pane takes the zoom, pan and fit of the pane played over,
    // without its overlays, ruler and target mark.
    void FitCineWindow();
    void Rearm(int forward, int backward);
    // The image at a position of the series, null outside it.
    ImageShow* ImageAt(int index) const;
    ImageShow* TakeForward();
    ImageShow* TakeBackward();
    ImageShow* TakeByDirection();

    int m_nIndex = 0;
    CImageViewBase* m_pView = nullptr;
    SeriesShow* m_pSeries = nullptr;
    MedImage* m_pPane = nullptr;
    std::shared_ptr<CineImage> m_pCineWindow;
    ImageShow* m_pCurrent = nullptr;
    Cursor m_Forward;
    Cursor m_Backward{-1};
    CineDirection m_enDirection = enDown;
    bool m_bPlaying = false;
};

VIEWER_NAMESPACE_END
