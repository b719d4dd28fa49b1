#include "platform/kernel/OpenSslLibrary.h"

#include <QLibrary>

#include <openssl/opensslv.h>

#include <memory>

namespace {

std::unique_ptr<OpenSslLibrary> Load()
{
    // Never unloaded: contexts and ciphers it made may live until the process ends.
    QLibrary library(QStringLiteral("crypto"), OPENSSL_VERSION_MAJOR);
    if (!library.load())
        return nullptr;
    auto functions = std::make_unique<OpenSslLibrary>();
    bool complete = true;
#define ORVEL_OPENSSL_RESOLVE(name)                                                                                    \
    functions->name = reinterpret_cast<decltype(&::name)>(library.resolve(#name));                                     \
    complete = complete && functions->name;
    ORVEL_OPENSSL_FUNCTIONS(ORVEL_OPENSSL_RESOLVE)
#undef ORVEL_OPENSSL_RESOLVE
    if (!complete)
        return nullptr;
    return functions;
}

} // namespace

const OpenSslLibrary* OpenSsl()
{
    static const std::unique_ptr<OpenSslLibrary> library = Load();
    return library.get();
}

void CipherContextFree::operator()(EVP_CIPHER_CTX* context) const
{
    // A context exists only when the library was loaded.
    if (context)
        OpenSsl()->EVP_CIPHER_CTX_free(context);
}
