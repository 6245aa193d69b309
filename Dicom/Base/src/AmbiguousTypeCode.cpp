#include "AmbiguousTypeCode.h"

#include "DICOMVRSet.h"
#include "VR.h"
#include "VRCode.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace
{

// Tags as group << 16 | element, in ascending order: pixel values and
// padding, the lookup-table descriptors, and the bounds of histograms and
// real-world value mappings.
constexpr std::uint32_t UsOrSsTags[] = {
    0x00189810, 0x00221452, 0x00280071, 0x00280104, 0x00280105, 0x00280106, 0x00280107,
    0x00280108, 0x00280109, 0x00280110, 0x00280111, 0x00280120, 0x00280121, 0x00281100,
    0x00281101, 0x00281102, 0x00281103, 0x00281111, 0x00281112, 0x00281113, 0x00283002,
    0x00409211, 0x00409216, 0x00603004, 0x00603006,
};
// Channel minimum and maximum, padding value and waveform data.
constexpr std::uint32_t WaveformTags[] = {0x54000110, 0x54000112, 0x5400100A, 0x54001010};

template <std::size_t Count> bool Holds(const std::uint32_t (&tags)[Count], std::uint32_t tag)
{
    return std::binary_search(std::begin(tags), std::end(tags), tag);
}

// The value of the nearest element of the tag that holds one.
std::optional<std::uint16_t> FindNearest(const DataSetCoding::EnclosingSets* sets,
                                         std::uint16_t group, std::uint16_t element)
{
    for (; sets != nullptr; sets = sets->outer)
    {
        const VR* found = sets->set != nullptr ? sets->set->GetVR(group, element) : nullptr;
        if (found != nullptr && found->GetLength() >= 2)
        {
            return static_cast<unsigned short>(*found);
        }
    }
    return std::nullopt;
}

} // namespace

std::uint16_t DataSetCoding::ResolveAmbiguousTypeCode(std::uint16_t group, std::uint16_t element,
                                                      std::uint16_t code, const EnclosingSets& sets)
{
    const std::uint32_t tag = static_cast<std::uint32_t>(group) << 16 | element;
    if ((code == VRCode::US || code == VRCode::SS) && Holds(UsOrSsTags, tag))
    {
        const std::optional<std::uint16_t> representation = FindNearest(&sets, 0x0028, 0x0103);
        if (representation.has_value())
        {
            return *representation == 0 ? VRCode::US : VRCode::SS;
        }
    }
    if ((code == VRCode::OB || code == VRCode::OW) && Holds(WaveformTags, tag))
    {
        const std::optional<std::uint16_t> bits = FindNearest(&sets, 0x5400, 0x1004);
        if (bits == 8 || bits == 16)
        {
            return bits == 8 ? VRCode::OB : VRCode::OW;
        }
    }
    return code;
}
