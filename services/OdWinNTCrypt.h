#pragma once

#include "platform/drawing/OdCrypt.h"
#include "platform/drawing/db/OdSecurityParams.h"

#include <QByteArray>

// The crypt service for password-protected drawings: the key is the MD5
// digest of the password's UTF-16 code units, cut to the key length with no
// salt, and the cipher is RC4, as the drawing format dictates. Each encrypt
// or decrypt call starts the key stream afresh. Any other algorithm is
// refused.
class OdWinNTCrypt : public OdCrypt
{
    ODRX_DECLARE_MEMBERS(OdWinNTCrypt);

public:
    // The algorithm ids of the parameters this service knows.
    static constexpr std::uint32_t kAlgorithmRc4 = 0x6801;
    static constexpr std::uint32_t kAlgorithmMd5 = 0x8003;

    OdWinNTCrypt() = default;
    ~OdWinNTCrypt() override;

    bool initialize(const OdSecurityParams& params) override;
    bool encryptData(std::uint8_t* buffer, std::uint32_t length) override;
    bool decryptData(std::uint8_t* buffer, std::uint32_t length) override;

    // The building blocks, open for the published test vectors.
    static QByteArray Md5(const QByteArray& bytes);
    // The digest of the password's UTF-16 code units in memory order
    // (little-endian), without a terminator.
    static QByteArray PasswordDigest(const OdString& password);
    // RC4 over the buffer in place, the key stream starting afresh.
    static bool Rc4(const QByteArray& key, std::uint8_t* buffer, std::uint32_t length);

private:
    void Release();

    QByteArray m_key;
    bool m_haveKey = false;
};

// Registers the class "OdWinNTCrypt" and publishes it as the service
// "OdCrypt"; a second registration throws OdError with code 313.
void RegisterDrawingCrypt();
// Removes the service and the class; without a registration it throws
// OdError with code 254.
void UnregisterDrawingCrypt();
