#pragma once

#include "platform/drawing/OdRxObject.h"

#include <cstdint>

// What a password-protected drawing is enciphered with: the drawing's own
// protection settings (platform/drawing/db/OdSecurityParams.h). The drawing
// format fixes the values; the host's crypt service only follows them.
struct OdSecurityParams;

// The crypt service the host program provides for password-protected
// drawings; the platform creates instances through the class registered as
// the service "OdCrypt".
class OdCrypt : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdCrypt);

public:
    // Derives the key from the parameters; false when that fails.
    virtual bool initialize(const OdSecurityParams& params) = 0;
    // Both change the buffer in place; false without a key or on failure.
    virtual bool encryptData(std::uint8_t* buffer, std::uint32_t length) = 0;
    virtual bool decryptData(std::uint8_t* buffer, std::uint32_t length) = 0;
};

using OdCryptPtr = OdSmartPtr<OdCrypt>;
