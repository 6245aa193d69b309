// Elements whose VR the standard leaves to the data set they are in: "US or
// SS" by the pixel representation, and the waveform values' "OB or OW" by
// the waveform's bits allocated. The dictionary holds one choice for them
// (US, OW); the coders label each element with the one its data set calls
// for, its bytes unchanged.
#pragma once

#include <cstdint>

class DICOMVRSet;

namespace DataSetCoding
{

// The set an element is coded in and the sets that enclose it, nearest
// first: an item without a pixel representation of its own is in the one of
// the data set around it.
struct EnclosingSets
{
    const DICOMVRSet* set;
    const EnclosingSets* outer;
};

// The VR to label the element with: for a "US or SS" element held as US or
// SS, SS when the nearest Pixel Representation (0028,0103) is signed and US
// when it is 0; for a waveform value held as OB or OW, OB when the nearest
// Waveform Bits Allocated (5400,1004) is 8 and OW when it is 16. Any other
// element, or one whose sets do not tell, keeps the VR it has.
std::uint16_t ResolveAmbiguousTypeCode(std::uint16_t group, std::uint16_t element,
                                       std::uint16_t code, const EnclosingSets& sets);

} // namespace DataSetCoding
