#pragma once

#include <QByteArray>

// The kernel's small cipher for secrets the program keeps in its own files
// (the proxy user name). It is authenticated: text it did not write, or text
// changed since, does not decipher. The key is always the caller's.
class CZrCryptLib
{
public:
    // Nonce, cipher text and tag in one array; false only when the cipher
    // itself fails (out is then empty).
    bool Encipher(const QByteArray& key, const QByteArray& data, QByteArray* out) const;
    // False for anything Encipher did not produce with this key.
    bool Decipher(const QByteArray& key, const QByteArray& data, QByteArray* out) const;

    // The cipher's building block, with the nonce given: for the published
    // test vectors. Out is cipher text followed by the 16-byte tag.
    static bool SealWithNonce(const QByteArray& rawKey, const QByteArray& nonce, const QByteArray& data,
                              QByteArray* out);
    static bool Open(const QByteArray& rawKey, const QByteArray& nonce, const QByteArray& sealed, QByteArray* out);
};

CZrCryptLib* GetCZrCryptLib();
