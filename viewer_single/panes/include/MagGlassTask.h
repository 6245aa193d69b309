// The single-view library's magnifier. While the button is held, a square
// window over the pane (MagGlass, a pane of its own, child of the pane)
// shows the image around the pointer at the pane's zoom times a factor,
// and the pointer itself is hidden. Keys change the factor (+ and -, up and
// down), the window's size (right and left), the glass's inversion (Tab) and
// its field-of-view scaling (Ctrl+Tab); the factor is shown as the pane's
// timed prompt. At the end the pane gets back its ruler, target mark and
// popup child, and the pointer comes back however the drag ended.
#pragma once

#include "AfxWin.h"
#include "HiddenCursorTask.h"
#include "MetaView.h"

#include <cstdint>
#include <memory>

namespace pelivo
{

class MedImage;

// Half the side of a new glass, in window pixels: a library setting, 80
// until set.
int GetMagnifierSize();
void SetMagnifierSize(int halfSide);

class MagGlass : public MetaView
{
public:
    static constexpr double StartFactor = 2.0;
    static constexpr double MinFactor = 1.5;
    static constexpr double MaxFactor = 4.0;
    static constexpr int MinSide = 64;
    static constexpr COLORREF OuterBorder = RGB(255, 255, 0);
    static constexpr COLORREF InnerBorder = RGB(0, 0, 0);

    MagGlass();
    ~MagGlass() override;

    // The glass, a square of side 2 x halfSide, over the pane centred on
    // the pane's point, showing a copy of the pane's image; false when the
    // pane shows none or the window cannot be made.
    bool Open(MedImage* pane, POINT point, int halfSide);
    void Close();
    // Centred on the pane's point again, with that point's picture under it.
    void PlaceAt(POINT point);
    // Clamped into MinFactor .. MaxFactor, shown at once and as the pane's
    // prompt "Factor : %2.2f".
    void SetFactor(double factor);
    double GetFactor() const { return m_dFactor; }
    // Every side moves out by (k - 1) x the width; the new size is kept only
    // when it is at least MinSide square and within the pane.
    void Resize(double k);
    // Tab and Ctrl+Tab: the glass's own inversion and field-of-view scaling.
    void ToggleInverted();
    void ToggleFieldOfViewScaling();
    bool IsInverted() const { return m_bInverted != 0; }
    POINT GetPoint() const { return m_ptPoint; }
    int GetBorderWidth() const { return m_nBorderX; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

    // The border: yellow on the client's edge, black one pixel inside; no
    // corner mark.
    void DrawDecorations(CDC* pDC, RECT* client) override;
    bool ShowCornerMark() override { return false; }

private:
    // Zoom and pan that put the pane's point under the same screen point.
    void ShowPoint();

    double m_dFactor = StartFactor;
    int m_nBorderX = 2;
    MedImage* m_pParent = nullptr;
    CPen m_YellowPen;
    CPen m_BlackPen;
    std::uint8_t m_bInverted = 0;
    std::unique_ptr<ImageShow> m_pGlassShow;
    POINT m_ptPoint = {0, 0};
};

class MagGlassTask : public HiddenCursorTask
{
public:
    // The factor's steps: one key press multiplies by it or divides by it.
    static constexpr double FactorStep = 1.1;
    static constexpr double GrowStep = 1.05;
    static constexpr double ShrinkStep = 0.95;

    MagGlassTask(int modifiers, MetaView* view);
    ~MagGlassTask() override;

    void OnBegin(int x, int y) override;
    void OnMove(int x, int y, int prevX, int prevY, int startX, int startY) override;
    void OnEnd(int x, int y, int prevX, int prevY, int startX, int startY) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;

    // The glass while it is shown, else null.
    MagGlass* GetGlass() const { return m_pGlass.get(); }

private:
    MedImage* Pane() const;
    void Restore();

    std::unique_ptr<MagGlass> m_pGlass;
    bool m_bRulerShown = false;
    bool m_bTargetShown = false;
    bool m_bBegun = false;
};

} // namespace pelivo
