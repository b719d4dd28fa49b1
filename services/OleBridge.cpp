#include "services/OleBridge.h"

#include <algorithm>
#include <array>

namespace {

// Every compound file starts with this signature and a 512-byte header.
constexpr std::array<std::uint8_t, 8> kCompoundFileSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t kCompoundFileHeaderBytes = 512;

} // namespace

HRESULT LoadOleObjectForEditing(const std::vector<std::uint8_t>& compoundDocument)
{
    if (compoundDocument.size() < kCompoundFileHeaderBytes
        || !std::equal(kCompoundFileSignature.begin(), kCompoundFileSignature.end(), compoundDocument.begin()))
        return STG_E_INVALIDHEADER;
    return REGDB_E_CLASSNOTREG;
}
