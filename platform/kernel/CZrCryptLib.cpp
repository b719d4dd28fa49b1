#include "platform/kernel/CZrCryptLib.h"

#include <QCryptographicHash>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {

constexpr int kNonceLength = 12;
constexpr int kTagLength = 16;
constexpr int kRawKeyLength = 32;

struct CipherContextFree
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// Any key text gives a 256-bit key; the text itself is never used as the key.
QByteArray rawKeyFrom(const QByteArray& key)
{
    return QCryptographicHash::hash(key, QCryptographicHash::Sha256);
}

unsigned char* bytes(QByteArray& array)
{
    return reinterpret_cast<unsigned char*>(array.data());
}

const unsigned char* bytes(const QByteArray& array)
{
    return reinterpret_cast<const unsigned char*>(array.constData());
}

} // namespace

bool CZrCryptLib::SealWithNonce(const QByteArray& rawKey, const QByteArray& nonce, const QByteArray& data,
                                QByteArray* out)
{
    if (!out || rawKey.size() != kRawKeyLength || nonce.size() != kNonceLength)
        return false;
    out->clear();
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLength, nullptr) != 1 ||
        EVP_EncryptInit_ex(context.get(), nullptr, nullptr, bytes(rawKey), bytes(nonce)) != 1)
        return false;
    QByteArray sealed(data.size() + kTagLength, '\0');
    int written = 0;
    if (!data.isEmpty() &&
        EVP_EncryptUpdate(context.get(), bytes(sealed), &written, bytes(data), int(data.size())) != 1)
        return false;
    int finalWritten = 0;
    if (EVP_EncryptFinal_ex(context.get(), bytes(sealed) + written, &finalWritten) != 1)
        return false;
    written += finalWritten;
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagLength, bytes(sealed) + written) != 1)
        return false;
    sealed.resize(written + kTagLength);
    *out = sealed;
    return true;
}

bool CZrCryptLib::Open(const QByteArray& rawKey, const QByteArray& nonce, const QByteArray& sealed, QByteArray* out)
{
    if (!out || rawKey.size() != kRawKeyLength || nonce.size() != kNonceLength || sealed.size() < kTagLength)
        return false;
    out->clear();
    const qsizetype textLength = sealed.size() - kTagLength;
    QByteArray tag = sealed.right(kTagLength);
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLength, nullptr) != 1 ||
        EVP_DecryptInit_ex(context.get(), nullptr, nullptr, bytes(rawKey), bytes(nonce)) != 1)
        return false;
    QByteArray plain(textLength, '\0');
    int written = 0;
    if (textLength > 0 && EVP_DecryptUpdate(context.get(), bytes(plain), &written, bytes(sealed), int(textLength)) != 1)
        return false;
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagLength, bytes(tag)) != 1)
        return false;
    int finalWritten = 0;
    // The tag check: anything changed or written under another key ends here.
    if (EVP_DecryptFinal_ex(context.get(), bytes(plain) + written, &finalWritten) != 1)
        return false;
    plain.resize(written + finalWritten);
    *out = plain;
    return true;
}

bool CZrCryptLib::Encipher(const QByteArray& key, const QByteArray& data, QByteArray* out) const
{
    if (!out)
        return false;
    out->clear();
    QByteArray nonce(kNonceLength, '\0');
    if (RAND_bytes(bytes(nonce), kNonceLength) != 1)
        return false;
    QByteArray sealed;
    if (!SealWithNonce(rawKeyFrom(key), nonce, data, &sealed))
        return false;
    *out = nonce + sealed;
    return true;
}

bool CZrCryptLib::Decipher(const QByteArray& key, const QByteArray& data, QByteArray* out) const
{
    if (!out)
        return false;
    out->clear();
    if (data.size() < kNonceLength + kTagLength)
        return false;
    return Open(rawKeyFrom(key), data.left(kNonceLength), data.mid(kNonceLength), out);
}

CZrCryptLib* GetCZrCryptLib()
{
    static CZrCryptLib library;
    return &library;
}
