#pragma once

#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <memory>

// The OpenSSL functions the program's ciphers use. libcrypto is loaded the first time one of
// them is needed, not with the program: most sessions never encipher anything, and a library
// loaded at start costs every start its relocations and its share of memory.
#define ORVEL_OPENSSL_FUNCTIONS(X)                                                                                     \
    X(EVP_CIPHER_CTX_new)                                                                                              \
    X(EVP_CIPHER_CTX_free)                                                                                             \
    X(EVP_CIPHER_CTX_ctrl)                                                                                             \
    X(EVP_CIPHER_CTX_set_key_length)                                                                                   \
    X(EVP_CIPHER_fetch)                                                                                                \
    X(EVP_CIPHER_free)                                                                                                 \
    X(EVP_CipherInit_ex)                                                                                               \
    X(EVP_CipherUpdate)                                                                                                \
    X(EVP_EncryptInit_ex)                                                                                              \
    X(EVP_EncryptUpdate)                                                                                               \
    X(EVP_EncryptFinal_ex)                                                                                             \
    X(EVP_DecryptInit_ex)                                                                                              \
    X(EVP_DecryptUpdate)                                                                                               \
    X(EVP_DecryptFinal_ex)                                                                                             \
    X(EVP_aes_256_gcm)                                                                                                 \
    X(OSSL_LIB_CTX_new)                                                                                                \
    X(OSSL_LIB_CTX_free)                                                                                               \
    X(OSSL_PROVIDER_load)                                                                                              \
    X(OSSL_PROVIDER_unload)                                                                                            \
    X(RAND_bytes)

struct OpenSslLibrary
{
#define ORVEL_OPENSSL_MEMBER(name) decltype(&::name) name = nullptr;
    ORVEL_OPENSSL_FUNCTIONS(ORVEL_OPENSSL_MEMBER)
#undef ORVEL_OPENSSL_MEMBER
};

// The functions, loaded on the first call; null when libcrypto (of the major version the
// program was built against) cannot be loaded or lacks one of them: every cipher then fails.
const OpenSslLibrary* OpenSsl();

// A cipher context freed through the loaded library.
struct CipherContextFree
{
    void operator()(EVP_CIPHER_CTX* context) const;
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;
