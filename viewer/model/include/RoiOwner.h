// What an annotation asks of the image it belongs to and of the pane that
// shows that image. The image (ImageShow) answers for both, so an annotation
// never holds a pane of its own.
#pragma once

#include "Lettra.h"
#include "ViewerFlavour.h"
#include "WinGdi.h"
#include "WinTypes.h"

VIEWER_NAMESPACE_BEGIN

class ImagePane;

class VIEWER_API RoiOwner
{
public:
    virtual ~RoiOwner() = default;

    // Decoded pixels to measure.
    virtual bool HasImage() const = 0;
    // The pane currently showing the image; without one, nothing is drawn,
    // hit or measured.
    virtual bool HasPane() const = 0;
    virtual ImagePane* GetPane() const = 0;
    virtual SIZE GetImageSize() const = 0;
    // Millimetres per pixel across and down; 0 where the image has none.
    virtual void GetPixelSpacing(double& across, double& down) const = 0;
    // "mm" when the image has a pixel spacing, else empty.
    virtual Lettra GetUnitText() const = 0;
    // The stored value of a pixel; 0 off the image.
    virtual int GetPixelValue(int x, int y) const = 0;
    // What turns a stored value into the modality's (Hounsfield units for a
    // CT): stored x slope + intercept. Here 1 and 0: the stored values are
    // the modality's.
    virtual void GetModalityRescale(double& slope, double& intercept) const
    {
        slope = 1.0;
        intercept = 0.0;
    }
    // The number the next annotation takes (running per image).
    virtual int GetNextRoiNumber() const = 0;
    virtual POINT ImageToScreen(POINT point) const = 0;
    // Extent of a text whose lines are split at "\r", in the font given, on
    // the pane's device context.
    virtual SIZE GetMultiLineTextExtent(const char* text, const LOGFONTA& font) const = 0;
    // Takes the annotation off the image, which deletes it; false when the
    // image does not hold it.
    virtual bool RemoveAnnotation(ViewerRoi* roi) = 0;
};

VIEWER_NAMESPACE_END
