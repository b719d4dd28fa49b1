// DIESEL on arbitrary text, as a menu label or MODEMACRO hands it over: a
// result or one of the error markers, never a crash, a hang or a leak.
#include "documents/CZrDIESELParser.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Without a document and a running platform GETVAR has no variables to read;
    // everything else DIESEL does is reached.
    CZrDIESELParser parser(nullptr, true);
    parser.Evaluate(CZrString(text));
    return 0;
}
