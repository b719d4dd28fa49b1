// A customisation file of arbitrary bytes read into a group as the program
// reads its main file: refused or read, never a crash, however deep it nests.
#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIImpl.h"
#include "fuzz/OffscreenApplication.h"
#include "customisation/UIXmlNode.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    EnsureOffscreenApplication();
    QBuffer input;
    input.setData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    input.open(QIODevice::ReadOnly);
    UIXmlNode document;
    UIXmlError error;
    if (!ParseUIXml(input, document, error))
        return 0;
    CZrUIImpl root;
    std::unique_ptr<CZrUIGroupImpl> group(static_cast<CZrUIGroupImpl*>(root.CreateGroup({}, {})));
    group->ReadXml(document);
    group->ImportForeignXml(document);
    UIXmlNode written(QStringLiteral("ui"));
    group->WriteXml(written);
    WriteUIXml(written);
    return 0;
}
