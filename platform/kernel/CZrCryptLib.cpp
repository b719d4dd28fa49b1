/*
 * Seals and opens byte arrays with AES-256-GCM through OpenSSL. Encipher hashes the caller's key,
 * draws a random nonce and puts it in front of what SealWithNonce returns; Decipher cuts the nonce
 * off again and hands the rest to Open. Each result is built in a local array and reaches the
 * caller only after the last cipher step has succeeded.
 */
#include "platform/kernel/CZrCryptLib.h"
#include "platform/kernel/OpenSslLibrary.h"

#include <QCryptographicHash>

namespace {

constexpr int kNonceLength = 12;
constexpr int kTagLength = 16;
constexpr int kRawKeyLength = 32;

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
    const OpenSslLibrary* ssl = OpenSsl();
    // A refusal here leaves out untouched, while later failures leave it empty.
    if (!out || !ssl || rawKey.size() != kRawKeyLength || nonce.size() != kNonceLength)
        return false;
    out->clear();
    CipherContext context(ssl->EVP_CIPHER_CTX_new());
    // The cipher is chosen first without key or nonce, because the nonce length must be set before
    // the nonce is passed.
    if (!context || ssl->EVP_EncryptInit_ex(context.get(), ssl->EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        ssl->EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLength, nullptr) != 1 ||
        ssl->EVP_EncryptInit_ex(context.get(), nullptr, nullptr, bytes(rawKey), bytes(nonce)) != 1)
        return false;
    // GCM adds no padding, so five bytes of data need 5 + 16 = 21 bytes here.
    QByteArray sealed(data.size() + kTagLength, '\0');
    int written = 0;
    // Empty data skips the update, and the result is then the 16-byte tag alone.
    if (!data.isEmpty() &&
        ssl->EVP_EncryptUpdate(context.get(), bytes(sealed), &written, bytes(data), int(data.size())) != 1)
        return false;
    int finalWritten = 0;
    if (ssl->EVP_EncryptFinal_ex(context.get(), bytes(sealed) + written, &finalWritten) != 1)
        return false;
    written += finalWritten;
    if (ssl->EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagLength, bytes(sealed) + written) != 1)
        return false;
    sealed.resize(written + kTagLength);
    *out = sealed;
    return true;
}

bool CZrCryptLib::Open(const QByteArray& rawKey, const QByteArray& nonce, const QByteArray& sealed, QByteArray* out)
{
    const OpenSslLibrary* ssl = OpenSsl();
    if (!out || !ssl || rawKey.size() != kRawKeyLength || nonce.size() != kNonceLength || sealed.size() < kTagLength)
        return false;
    out->clear();
    // The size check above keeps this from going negative; zero means a sealed empty text.
    const qsizetype textLength = sealed.size() - kTagLength;
    QByteArray tag = sealed.right(kTagLength);
    CipherContext context(ssl->EVP_CIPHER_CTX_new());
    if (!context || ssl->EVP_DecryptInit_ex(context.get(), ssl->EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        ssl->EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLength, nullptr) != 1 ||
        ssl->EVP_DecryptInit_ex(context.get(), nullptr, nullptr, bytes(rawKey), bytes(nonce)) != 1)
        return false;
    QByteArray plain(textLength, '\0');
    int written = 0;
    if (textLength > 0 &&
        ssl->EVP_DecryptUpdate(context.get(), bytes(plain), &written, bytes(sealed), int(textLength)) != 1)
        return false;
    // The expected tag must be set before the final call, which compares it.
    if (ssl->EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagLength, bytes(tag)) != 1)
        return false;
    int finalWritten = 0;
    // The tag check: anything changed or written under another key ends here.
    if (ssl->EVP_DecryptFinal_ex(context.get(), bytes(plain) + written, &finalWritten) != 1)
        return false;
    plain.resize(written + finalWritten);
    *out = plain;
    return true;
}

bool CZrCryptLib::Encipher(const QByteArray& key, const QByteArray& data, QByteArray* out) const
{
    if (!out)
        return false;
    // Out must be a different array from key and data, since it is emptied before they are read.
    out->clear();
    const OpenSslLibrary* ssl = OpenSsl();
    // GCM must not repeat a nonce under one key, so each call draws a new one and fails if it
    // cannot.
    QByteArray nonce(kNonceLength, '\0');
    if (!ssl || ssl->RAND_bytes(bytes(nonce), kNonceLength) != 1)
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
    // The shortest valid input is 12 + 16 = 28 bytes, which deciphers to empty data.
    if (data.size() < kNonceLength + kTagLength)
        return false;
    return Open(rawKeyFrom(key), data.left(kNonceLength), data.mid(kNonceLength), out);
}

CZrCryptLib* GetCZrCryptLib()
{
    static CZrCryptLib library;
    return &library;
}
