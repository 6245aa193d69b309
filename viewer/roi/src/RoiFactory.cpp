#include "RoiFactory.h"

#include "DICOMVRSet.h"
#include "ImageShow.h"
#include "ORoiAngle.h"
#include "ORoiArrow.h"
#include "ORoiCOBBAngle.h"
#include "ORoiCalliper.h"
#include "QuillonLog.h"
#include "RoiXMLUnknown.h"
#include "VR.h"

using namespace RoiFactory;

namespace
{

// The class tags a stored measurement is created from, in the order they are
// tried.
enum enRoiKind
{
    enCalliper,
    enAngle,
    enCobbAngle,
    enArrow,
    enKinds
};

constexpr const char* kClassTags[enKinds] = {"ORoiCalliper", "ORoiAngle", "ORoiCOBBAngle",
                                             "ORoiArrow"};

// The kind whose tag matches regardless of case, enKinds for none. Stored
// tags are nearly always written exactly, and a tag equal to one of them
// matches no other, so the exact comparisons come first.
int KindOfTag(const Lettra& tag)
{
    for (int kind = 0; kind < enKinds; ++kind)
    {
        if (tag.Compare(kClassTags[kind]) == 0)
            return kind;
    }
    for (int kind = 0; kind < enKinds; ++kind)
    {
        if (tag.CompareNoCase(kClassTags[kind]) == 0)
            return kind;
    }
    return enKinds;
}

} // namespace

ORoi* CreateRoiByClassTag(ImageShow* owner, const DICOMVRSet& item)
{
    const Lettra tag = item.GetLettra(Group, ROIType).Trim();
    const Lettra document = item.GetLettra(Group, PostItText);
    ORoi* roi = nullptr;
    switch (KindOfTag(tag))
    {
    case enCalliper:
        roi = new ORoiCalliper(owner);
        break;
    case enAngle:
        roi = new ORoiAngle(owner);
        break;
    case enCobbAngle:
        roi = new ORoiCOBBAngle(owner);
        break;
    case enArrow:
        roi = new ORoiArrow(owner);
        break;
    default:
        roi = new RoiXMLUnknown(owner, tag, document);
        roi->SetHitEnabled(true);
        break;
    }
    if (!roi->XmlDeserialize(document))
    {
        delete roi;
        return nullptr;
    }
    roi->PlaceLabel();
    return roi;
}

int TryLoadOverlays(ImageShow* owner, const VR& sequence)
{
    int added = 0;
    const ArrayOfPtr<DICOMVRSet*>* items = sequence.GetSQArray();
    try
    {
        for (auto* node = items != nullptr ? items->GetHead() : nullptr; node != nullptr;
             node = node->next)
        {
            if (node->item == nullptr)
            {
                continue;
            }
            const Lettra type = node->item->GetLettra(Group, OverlayType).Trim();
            if (type.Compare("XML") != 0)
            {
                quillon::_error("TryLoadOverlays, skip old Overlay type of %s", type.constBuffer());
                continue;
            }
            if (ORoi* roi = CreateRoiByClassTag(owner, *node->item); roi != nullptr)
            {
                owner->AddAnnotation(roi);
                roi->Update();
                ++added;
            }
        }
    }
    catch (...)
    {
        quillon::_debug("Exception catched at LoadOVerlays");
    }
    return added;
}

bool LoadStoredMeasurements(ImageShow* owner, const DICOMVRSet* set)
{
    if (owner == nullptr || set == nullptr)
    {
        return false;
    }
    const VR* sequence = set->GetVR(Group, OverlaySequence);
    if (sequence == nullptr || sequence->GetSQArray() == nullptr)
    {
        return true;
    }
    const bool modified = owner->IsModified();
    TryLoadOverlays(owner, *sequence);
    owner->SetModified(modified);
    return true;
}
