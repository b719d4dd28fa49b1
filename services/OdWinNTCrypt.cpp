/*
 * Derives a key from a drawing password and runs RC4 over the caller's buffers, and registers this
 * as a service of the drawing platform. initialize stores the key obtained through PasswordDigest;
 * encryptData and decryptData refuse until it has succeeded, then share the Rc4 routine. The
 * cipher is fetched once per process and shared by the instances. The class description g_pDesc
 * marks whether registration has happened, and desc, isA and cast depend on it.
 */
#include "services/OdWinNTCrypt.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/kernel/OpenSslLibrary.h"

#include <QCryptographicHash>

#include <algorithm>
#include <memory>

namespace {

constexpr char16_t kClassName[] = u"OdWinNTCrypt";
constexpr char16_t kServiceName[] = u"OdCrypt";
// The key length the base provider uses when the parameters give none.
constexpr std::uint32_t kDefaultKeyBits = 40;
// Also the upper limit of the key, which is cut from one digest: 16 bytes, or 128 bits.
constexpr std::uint32_t kMd5Bytes = 16;

// RC4 lives in OpenSSL's legacy provider. It is loaded into a library
// context of its own, so the process's default context keeps only the
// default algorithms.
class LegacyCiphers
{
public:
    LegacyCiphers() : m_ssl(OpenSsl())
    {
        // Each step needs the one before it. If OpenSSL, the context or the legacy provider is
        // missing, m_rc4 stays null and initialize refuses.
        if (!m_ssl)
            return;
        m_context = m_ssl->OSSL_LIB_CTX_new();
        if (!m_context)
            return;
        m_legacy = m_ssl->OSSL_PROVIDER_load(m_context, "legacy");
        if (m_legacy)
            m_rc4 = m_ssl->EVP_CIPHER_fetch(m_context, "RC4", nullptr);
    }
    ~LegacyCiphers()
    {
        if (!m_ssl)
            return;
        // Released in reverse order of creation, since the cipher comes from the provider and the
        // provider lives in the context. OpenSSL's two free functions accept null, so a half-built
        // object needs no further checks.
        m_ssl->EVP_CIPHER_free(m_rc4);
        if (m_legacy)
            m_ssl->OSSL_PROVIDER_unload(m_legacy);
        m_ssl->OSSL_LIB_CTX_free(m_context);
    }
    LegacyCiphers(const LegacyCiphers&) = delete;
    LegacyCiphers& operator=(const LegacyCiphers&) = delete;

    const EVP_CIPHER* Rc4() const { return m_rc4; }

private:
    const OpenSslLibrary* m_ssl;
    OSSL_LIB_CTX* m_context = nullptr;
    OSSL_PROVIDER* m_legacy = nullptr;
    EVP_CIPHER* m_rc4 = nullptr;
};

const EVP_CIPHER* rc4Cipher()
{
    // Built on the first call and kept until the process ends, so a failed load is not tried
    // again.
    static LegacyCiphers ciphers;
    return ciphers.Rc4();
}

OdRxObjectPtr constructCrypt()
{
    return OdRxObjectImpl<OdWinNTCrypt, OdRxObject>::createObject();
}

} // namespace

OdRxClass* OdWinNTCrypt::g_pDesc = nullptr;

OdRxClass* OdWinNTCrypt::desc()
{
    return g_pDesc;
}

OdRxClass* OdWinNTCrypt::isA() const
{
    return g_pDesc;
}

OdSmartPtr<OdWinNTCrypt> OdWinNTCrypt::cast(const OdRxObject* object)
{
    if (!object || !g_pDesc)
        return OdSmartPtr<OdWinNTCrypt>();
    return OdSmartPtr<OdWinNTCrypt>(static_cast<OdWinNTCrypt*>(object->queryX(g_pDesc)), kOdRxObjAttach);
}

OdRxObjectPtr OdWinNTCrypt::pseudoConstructor()
{
    return constructCrypt();
}

void OdWinNTCrypt::rxInit()
{
    if (g_pDesc)
        throw OdError(eExtendedError);
    g_pDesc = ::newOdRxClass(OdString(kClassName), OdCrypt::desc(), &constructCrypt);
}

void OdWinNTCrypt::rxUninit()
{
    if (!g_pDesc)
        throw OdError(eNotInitializedYet);
    // The service entry goes before the class description it points to; the other order would
    // leave the dictionary with a dangling pointer.
    odrxServiceDictionary()->remove(OdString(kServiceName));
    ::deleteOdRxClass(g_pDesc);
    g_pDesc = nullptr;
}

OdWinNTCrypt::~OdWinNTCrypt()
{
    Release();
}

void OdWinNTCrypt::Release()
{
    // Zeroes the bytes while the array still owns them; after clear() they could no longer be
    // reached.
    m_key.fill('\0');
    m_key.clear();
    m_haveKey = false;
}

QByteArray OdWinNTCrypt::Md5(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}

QByteArray OdWinNTCrypt::PasswordDigest(const OdString& password)
{
    QByteArray units;
    units.reserve(password.getLength() * 2);
    // Splits each unit low byte first whatever the machine's byte order: "AB" becomes 41 00 42 00.
    // An empty password hashes no bytes and still yields a full digest.
    for (int index = 0; index < password.getLength(); ++index) {
        const char16_t unit = password.getAt(index);
        units.append(char(unit & 0xFF));
        units.append(char(unit >> 8));
    }
    return Md5(units);
}

bool OdWinNTCrypt::Rc4(const QByteArray& key, std::uint8_t* buffer, std::uint32_t length)
{
    // A null buffer is accepted only with length 0; the loop below then does nothing and the call
    // succeeds if the cipher is available.
    if (key.isEmpty() || (!buffer && length > 0))
        return false;
    const EVP_CIPHER* cipher = rc4Cipher();
    const OpenSslLibrary* ssl = OpenSsl(); // there whenever the cipher is
    CipherContext context(cipher ? ssl->EVP_CIPHER_CTX_new() : nullptr);
    // The cipher is set first without a key, then the key length, then the key itself. RC4 in
    // OpenSSL expects 16 key bytes by default, so handing over a 5-byte key before setting its
    // length would read past its end.
    if (!cipher || !context || ssl->EVP_CipherInit_ex(context.get(), cipher, nullptr, nullptr, nullptr, 1) != 1 ||
        ssl->EVP_CIPHER_CTX_set_key_length(context.get(), int(key.size())) != 1 ||
        ssl->EVP_CipherInit_ex(context.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                               nullptr, 1) != 1)
        return false;
    // A stream cipher: the same operation both ways.
    std::uint32_t done = 0;
    // EVP_CipherUpdate takes its length as an int, so large buffers go in pieces of at most 2^30
    // bytes; 2^31 bytes take two rounds. The context carries the key stream from one piece to the
    // next. A failure midway leaves the earlier pieces already changed.
    while (done < length) {
        const int chunk = int(std::min<std::uint32_t>(length - done, 1u << 30));
        int written = 0;
        if (ssl->EVP_CipherUpdate(context.get(), buffer + done, &written, buffer + done, chunk) != 1 ||
            written != chunk)
            return false;
        done += std::uint32_t(chunk);
    }
    return true;
}

bool OdWinNTCrypt::initialize(const OdSecurityParams& params)
{
    // Initialising again starts over: the earlier key is gone even when this
    // derivation fails.
    Release();
    // Asking for the cipher here makes a missing legacy provider show at initialisation, not at
    // the first encryption.
    if (params.nAlgId != kAlgorithmRc4 || !rc4Cipher())
        return false;
    const std::uint32_t keyBits = params.nKeyLength ? params.nKeyLength : kDefaultKeyBits;
    // Accepts whole bytes from 40 to 128 bits: 40 gives a 5-byte key and 128 the whole digest,
    // while 32, 44 and 136 are refused.
    if (keyBits % 8 != 0 || keyBits / 8 > kMd5Bytes || keyBits < kDefaultKeyBits)
        return false;
    // No salt: the key is the digest's first bytes.
    const QByteArray digest = PasswordDigest(params.password);
    if (digest.size() != int(kMd5Bytes))
        return false;
    m_key = digest.left(int(keyBits / 8));
    m_haveKey = true;
    return true;
}

bool OdWinNTCrypt::encryptData(std::uint8_t* buffer, std::uint32_t length)
{
    // Since the key stream restarts with each call, data must be decrypted in the same pieces it
    // was encrypted in.
    return m_haveKey && Rc4(m_key, buffer, length);
}

bool OdWinNTCrypt::decryptData(std::uint8_t* buffer, std::uint32_t length)
{
    return m_haveKey && Rc4(m_key, buffer, length);
}

void RegisterDrawingCrypt()
{
    // The class must exist first, as desc() is null until rxInit has run. A second registration
    // throws here, before the service dictionary is touched.
    OdWinNTCrypt::rxInit();
    odrxServiceDictionary()->putAt(OdString(kServiceName), OdWinNTCrypt::desc());
}

void UnregisterDrawingCrypt()
{
    OdWinNTCrypt::rxUninit();
}
