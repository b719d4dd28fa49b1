// The macro parser reading arbitrary menu macros into tokens: its "$M="
// section through DIESEL, its control tokens and LISP parts. Tokens are only
// read here, never run: without a drawing there is nothing to run them in.
#include "documents/CZrMacroParser.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CZrMacroParser parser(nullptr, OdResBuf::newRb(OdResBuf::kDxfText, OdString(text.toStdU16String())));
    OdResBufPtr token;
    while (parser.GetToken(token))
        token = nullptr;
    return 0;
}
