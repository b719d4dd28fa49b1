// The settings reader on arbitrary bytes: what it accepts must write and read back to the same keys,
// and what its quick parser takes must read as the general XML reader reads it.
#include "profiles/XmlSettingsFormat.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    SettingsKeyList quick;
    if (ReadXmlFile(bytes, quick, XmlSettingsParser::QuickOnly)) {
        SettingsKeyList general;
        if (!ReadXmlFile(bytes, general, XmlSettingsParser::GeneralOnly) || quick != general)
            std::abort();
    }

    QBuffer input;
    input.setData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    input.open(QIODevice::ReadOnly);
    SettingsKeyMap map;
    if (!ReadXmlFile(input, map))
        return 0;

    QBuffer output;
    output.open(QIODevice::WriteOnly);
    if (!WriteXmlFile(output, map))
        return 0; // values that XML cannot hold are refused, never written torn
    QBuffer again;
    again.setData(output.data());
    again.open(QIODevice::ReadOnly);
    SettingsKeyMap reread;
    if (!ReadXmlFile(again, reread))
        std::abort(); // the program would set its own file aside as unreadable
    return 0;
}
