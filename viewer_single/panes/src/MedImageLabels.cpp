// The labels of the single-view pane: the corner lists from the image-tag
// items of the image's modality (or the default texts), the information
// labels, the brief lines, the copy a preview takes, and their placement.
#include "MedImage.h"

#include "AgeFromDate.h"
#include "DICOMImage.h"
#include "DefaultLabels.h"
#include "ImageShow.h"

#include <algorithm>
#include <vector>

namespace pelivo
{

namespace
{

// The numbers the information labels are made with.
constexpr int SizeLabelNumber = 50;
constexpr int RatioLabelNumber = 100;
constexpr int WindowLevelLabelNumber = 200;

// Pixels between the ruler and the labels beside it.
constexpr int RulerClearance = 3;

constexpr int CornerPositions[] = {ViewLabel::enTopLeft, ViewLabel::enTopRight,
                                   ViewLabel::enBottomLeft, ViewLabel::enBottomRight};

// The text of an image-tag item: the patient's age for an "AGE" item,
// else prefix, the element's text and postfix.
Lettra ItemText(const DICOMVRSet& set, const ImageTag::TagMetaItem& item)
{
    if (item.strType.Compare("AGE") == 0)
    {
        const Lettra age = set.GetLettra(0x0010, 0x1010).Trim();
        return !age.IsEmpty() ? age
                              : AgeFromDate(set.GetLettra(0x0008, 0x0020).Trim().constBuffer(),
                                            set.GetLettra(0x0010, 0x0030).Trim().constBuffer());
    }
    return item.strPrefix + set.GetLettra(item.nGroup, item.nElement) + item.strPostfix;
}

Lettra SizeText(SIZE size)
{
    Lettra text;
    text.Format("%dx%d", int(size.cx), int(size.cy));
    return text;
}

// A list's shown labels with their extents, in list order.
struct Measured
{
    ViewLabel* label;
    CSize extent;
};

std::vector<Measured> Measure(CDC* pDC, Array<ViewLabel*>& labels)
{
    std::vector<Measured> measured;
    for (auto* node = labels.GetHead(); node != nullptr; node = node->next)
    {
        if (node->item->IsVisible())
        {
            measured.push_back({node->item, node->item->GetTextExtent(pDC)});
        }
    }
    return measured;
}

int TotalHeight(const std::vector<Measured>& labels)
{
    int height = 0;
    for (const Measured& m : labels)
    {
        height += m.extent.cy;
    }
    return height;
}

// The rectangles of a list stacked from y, downward or upward; each label
// starts at x, or ends there when alignRight is set.
std::vector<CRect> Stack(const std::vector<Measured>& labels, int x, bool alignRight, int y,
                         bool downward)
{
    std::vector<CRect> rects;
    for (const Measured& m : labels)
    {
        const int left = alignRight ? x - m.extent.cx : x;
        const int top = downward ? y : y - m.extent.cy;
        rects.emplace_back(left, top, left + m.extent.cx, top + m.extent.cy);
        y += downward ? m.extent.cy : -m.extent.cy;
    }
    return rects;
}

// Whether two corner lists of one edge, rows counted from that edge, meet
// on some row.
bool CornersMeet(const std::vector<Measured>& left, const std::vector<Measured>& right, int width)
{
    for (std::size_t row = 0; row < std::min(left.size(), right.size()); ++row)
    {
        if (left[row].extent.cx + right[row].extent.cx > width)
        {
            return true;
        }
    }
    return false;
}

// Which way a stacked list moves to stand clear of what it meets.
enum class Away
{
    Down,
    Up,
    Left
};

// Moves a stacked list away from the rectangles placed before until it
// meets none of them.
void Settle(std::vector<CRect>& rects, const std::vector<CRect>& placed, Away away)
{
    for (std::size_t pass = 0; pass <= placed.size(); ++pass)
    {
        int shift = 0;
        for (const CRect& rect : rects)
        {
            for (const CRect& other : placed)
            {
                CRect common;
                if (!common.IntersectRect(&rect, &other))
                {
                    continue;
                }
                switch (away)
                {
                case Away::Down:
                    shift = std::max(shift, int(other.bottom - rect.top));
                    break;
                case Away::Up:
                    shift = std::min(shift, int(other.top - rect.bottom));
                    break;
                case Away::Left:
                    shift = std::min(shift, int(other.left - rect.right));
                    break;
                }
            }
        }
        if (shift == 0)
        {
            return;
        }
        for (CRect& rect : rects)
        {
            rect.OffsetRect(away == Away::Left ? shift : 0, away == Away::Left ? 0 : shift);
        }
    }
}

void DrawPlaced(CDC* pDC, const std::vector<Measured>& labels, const std::vector<CRect>& rects)
{
    for (std::size_t i = 0; i < labels.size(); ++i)
    {
        const CRect& rect = rects[i];
        labels[i].label->SetRect(rect.left, rect.top, rect.right, rect.bottom);
        labels[i].label->Draw(pDC, rect);
    }
}

// The eight lists of a view port: each one's shown labels and the
// rectangles they take.
struct PlacedLists
{
    std::vector<Measured> lists[ViewLabel::enPositionCount];
    std::vector<CRect> rects[ViewLabel::enPositionCount];
};

// The eight lists of a view port placed in the client area, measured in its
// label font; the lists at the right edge stand left of the ruler's parts
// where they meet them.
PlacedLists PlaceLabelLists(CViewPort& view, CDC* pDC, const CRect& area, std::vector<CRect> ruler)
{
    PlacedLists placed;
    auto& lists = placed.lists;
    auto& rects = placed.rects;
    CFont* oldFont = pDC->SelectObject(view.GetLabelFont());
    for (int position = 0; position < ViewLabel::enPositionCount; ++position)
    {
        lists[position] = Measure(pDC, view.GetLabels(position));
    }
    pDC->SelectObject(oldFont);
    const auto& topLeft = lists[ViewLabel::enTopLeft];
    const auto& topRight = lists[ViewLabel::enTopRight];
    const auto& bottomLeft = lists[ViewLabel::enBottomLeft];
    const auto& bottomRight = lists[ViewLabel::enBottomRight];
    rects[ViewLabel::enTopLeft] = Stack(topLeft, area.left, false, area.top, true);
    rects[ViewLabel::enTopRight] = Stack(
        topRight, area.right, true,
        area.top + (CornersMeet(topLeft, topRight, area.Width()) ? TotalHeight(topLeft) : 0), true);
    rects[ViewLabel::enBottomLeft] = Stack(bottomLeft, area.left, false, area.bottom, false);
    rects[ViewLabel::enBottomRight] = Stack(
        bottomRight, area.right, true,
        area.bottom -
            (CornersMeet(bottomLeft, bottomRight, area.Width()) ? TotalHeight(bottomLeft) : 0),
        false);
    for (CRect& part : ruler)
    {
        part.InflateRect(RulerClearance, 0);
    }
    Settle(rects[ViewLabel::enTopRight], ruler, Away::Left);
    Settle(rects[ViewLabel::enBottomRight], ruler, Away::Left);
    std::vector<CRect> corners;
    for (int position : CornerPositions)
    {
        corners.insert(corners.end(), rects[position].begin(), rects[position].end());
    }
    const int middleX = area.left + area.Width() / 2;
    const int middleY = area.top + area.Height() / 2;
    // Side lists: downward from the middle of their side (the bottom one
    // upward from the bottom edge), clear of the corners.
    rects[ViewLabel::enLeft] = Stack(lists[ViewLabel::enLeft], area.left, false, middleY, true);
    rects[ViewLabel::enRight] = Stack(lists[ViewLabel::enRight], area.right, true, middleY, true);
    rects[ViewLabel::enTop] = Stack(lists[ViewLabel::enTop], middleX, false, area.top, true);
    rects[ViewLabel::enBottom] =
        Stack(lists[ViewLabel::enBottom], middleX, false, area.bottom, false);
    Settle(rects[ViewLabel::enRight], ruler, Away::Left);
    Settle(rects[ViewLabel::enTop], corners, Away::Down);
    Settle(rects[ViewLabel::enBottom], corners, Away::Up);
    Settle(rects[ViewLabel::enLeft], corners, Away::Up);
    Settle(rects[ViewLabel::enRight], corners, Away::Up);
    return placed;
}

// The eight lists of a view port placed and drawn.
void DrawLabelLists(CViewPort& view, CDC* pDC, RECT* client, std::vector<CRect> ruler)
{
    const PlacedLists placed = PlaceLabelLists(view, pDC, *client, std::move(ruler));
    CFont* oldFont = pDC->SelectObject(view.GetLabelFont());
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(view.GetTextColor());
    for (int position = 0; position < ViewLabel::enPositionCount; ++position)
    {
        DrawPlaced(pDC, placed.lists[position], placed.rects[position]);
    }
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
}

} // namespace

ViewLabel* MedImage::AppendLabel(int position, const char* text, int number)
{
    ViewLabel* label = AddLabel(position, text);
    label->SetTag(number);
    return label;
}

void MedImage::SetLabelLine(int position, const char* text, int line)
{
    Array<ViewLabel*>& labels = GetLabels(position);
    while (labels.GetCount() <= line)
    {
        AddLabel(position, "");
    }
    ViewLabel* label = labels.GetAt(line);
    const Lettra held = label->GetText();
    // An empty text adds nothing, not even a separator.
    if (text == nullptr || text[0] == 0)
    {
        return;
    }
    label->SetText(held.IsEmpty() ? Lettra(text) : held + ", " + text);
}

void MedImage::BuildImageLabels(ImageShow* show)
{
    for (int position : CornerPositions)
    {
        ClearLabels(position);
    }
    for (int slot : {enSizeLabel, enRatioLabel, enWindowLevelLabel})
    {
        SetSpecialLabel(slot, nullptr);
    }
    DICOMImage* set = show != nullptr ? show->GetDicomImage() : nullptr;
    if (set != nullptr &&
        (m_pImageTag == nullptr || m_pImageTag->IsEmpty() || !BuildModalityLabels(set)))
    {
        AddDefaultCornerLabels(*this, *show);
    }
    ShowInfoLabels(true);
}

bool MedImage::BuildModalityLabels(DICOMVRSet* set)
{
    if (set == nullptr || m_pImageTag == nullptr)
    {
        return false;
    }
    const ImageTag::ModalityItems* items =
        m_pImageTag->GetModalityItems(set->GetLettra(0x0008, 0x0060).constBuffer());
    if (items == nullptr)
    {
        return false;
    }
    for (int corner = 0; corner < ImageTag::CornerCount; ++corner)
    {
        for (auto* node = items->items[corner].GetHead(); node != nullptr; node = node->next)
        {
            SetLabelLine(CornerPositions[corner], ItemText(*set, node->item),
                         std::max(node->item.nLine - 1, 0));
        }
    }
    const ImageShow* show = GetShow();
    if (show != nullptr && show->GetNbOfFrames() > 1)
    {
        Lettra frame;
        frame.Format("Fm:%d", show->GetFrameIndex() + 1);
        AddLabel(ViewLabel::enTopLeft, frame);
    }
    return true;
}

void MedImage::BuildBriefLabels()
{
    const DICOMImage* set = GetShow() != nullptr ? GetShow()->GetDicomImage() : nullptr;
    if (set == nullptr)
    {
        return;
    }
    m_BriefLabels.clear();
    const Lettra lines[] = {set->GetLettra(0x0010, 0x0010).Trim(),
                            "Se:" + set->GetLettra(0x0020, 0x0011).Trim(),
                            "Im:" + set->GetLettra(0x0020, 0x0013).Trim()};
    for (const Lettra& line : lines)
    {
        m_BriefLabels.push_back(std::make_unique<ViewLabel>(ViewLabel::enTopLeft, line));
    }
}

void MedImage::RemoveInfoLabel(int slot)
{
    ViewLabel* label = GetSpecialLabel(slot);
    Array<ViewLabel*>& labels = GetLabels(ViewLabel::enTopLeft);
    if (label == nullptr || labels.IndexOf(label) < 0)
    {
        return;
    }
    labels.Remove(label);
    delete label;
    SetSpecialLabel(slot, nullptr);
}

void MedImage::ShowInfoLabels(bool show)
{
    m_bShowInfo = show;
    if (show)
    {
        for (int slot : {enSizeLabel, enRatioLabel, enWindowLevelLabel})
        {
            RemoveInfoLabel(slot);
        }
        ViewLabel* size = AppendLabel(ViewLabel::enTopLeft, "", SizeLabelNumber);
        SetSpecialLabel(enSizeLabel, size);
        SetSpecialLabel(enRatioLabel, AppendLabel(ViewLabel::enTopLeft, "比率:", RatioLabelNumber));
        SetSpecialLabel(enWindowLevelLabel,
                        AppendLabel(ViewLabel::enTopLeft, "WW/WL:", WindowLevelLabelNumber));
        if (GetShow() != nullptr && GetShow()->HasImage())
        {
            size->SetText(SizeText(GetShow()->GetImageSize()));
        }
    }
    else
    {
        RemoveInfoLabel(enSizeLabel);
        RemoveInfoLabel(enRatioLabel);
    }
    UpdateZoomText();
}

void MedImage::UpdateZoomText()
{
    ViewLabel* ratio = GetSpecialLabel(enRatioLabel);
    const Lettra caption = ratio != nullptr ? ratio->GetText() : Lettra();
    MetaView::UpdateZoomText();
    if (ratio != nullptr && GetZoom() <= 0.0)
    {
        ratio->SetText(caption);
    }
    WriteSizeLabel(*this);
}

void MedImage::WriteSizeLabel(CViewPort& view)
{
    ViewLabel* size = view.GetSpecialLabel(enSizeLabel);
    SIZE imageSize;
    GetImageSize(&imageSize);
    if (size != nullptr && imageSize.cx > 0)
    {
        size->SetText(SizeText(imageSize));
    }
}

void MedImage::UpdatePreviewZoomText(MetaView& preview, double zoom)
{
    MetaView::UpdatePreviewZoomText(preview, zoom);
    WriteSizeLabel(preview);
}

void MedImage::CopyLabelsTo(MetaView* target) const
{
    if (target == nullptr)
    {
        return;
    }
    for (int position : CornerPositions)
    {
        target->ClearLabels(position);
    }
    const ViewLabel* info[] = {GetSpecialLabel(enSizeLabel), GetSpecialLabel(enRatioLabel),
                               GetSpecialLabel(enWindowLevelLabel)};
    Lettra infoTexts[3];
    auto& self = const_cast<MedImage&>(*this);
    for (int position : CornerPositions)
    {
        for (auto* node = self.GetLabels(position).GetHead(); node != nullptr; node = node->next)
        {
            const auto found = std::find(std::begin(info), std::end(info), node->item);
            if (found != std::end(info))
            {
                infoTexts[found - std::begin(info)] = node->item->GetText();
                continue;
            }
            target->AddLabel(position, node->item->GetText());
        }
    }
    const int slots[] = {enSizeLabel, enRatioLabel, enWindowLevelLabel};
    for (int i = 0; i < 3; ++i)
    {
        target->SetSpecialLabel(slots[i], target->AddLabel(ViewLabel::enTopLeft, infoTexts[i]));
    }
}

void MedImage::DrawLabels(CDC* pDC, RECT* client)
{
    DrawLabelLists(*this, pDC, client, GetRulerParts(pDC));
}

void MedImage::DrawPreviewLabels(MetaView& preview, double zoom, CDC* pDC, RECT* client)
{
    DrawLabelLists(preview, pDC, client, GetRulerParts(preview, pDC, zoom));
}

std::vector<CRect> MedImage::GetReservedAreas()
{
    CDC* dc = GetClientDC();
    if (dc == nullptr || IsEmpty() || m_bBriefMode)
    {
        return {};
    }
    std::vector<CRect> areas = GetRulerParts(dc);
    if (AreLabelsVisible())
    {
        CRect client;
        GetClientRect(&client);
        const PlacedLists placed = PlaceLabelLists(*this, dc, client, areas);
        for (const std::vector<CRect>& rects : placed.rects)
        {
            std::copy_if(rects.begin(), rects.end(), std::back_inserter(areas),
                         [](const CRect& rect) { return !rect.IsRectEmpty(); });
        }
    }
    return areas;
}

void MedImage::DrawBriefLabels(CDC* pDC, RECT* rect)
{
    CFont* oldFont = pDC->SelectObject(GetLabelFont());
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(GetTextColor());
    int y = rect->top;
    for (const std::unique_ptr<ViewLabel>& label : m_BriefLabels)
    {
        const CSize extent = label->GetTextExtent(pDC);
        const CRect place(rect->left, y, rect->left + extent.cx, y + extent.cy);
        label->SetRect(place.left, place.top, place.right, place.bottom);
        label->Draw(pDC, place);
        y += extent.cy;
    }
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
}

} // namespace pelivo
