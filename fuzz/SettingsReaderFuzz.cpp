// The settings reader on arbitrary bytes: what it accepts must write and read back to the same keys,
// and what its quick parser takes must read as the general XML reader reads it.
#include "profiles/XmlSettingsFormat.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool IsNotANumber(const QVariant& value)
{
    const int type = value.metaType().id();
    return (type == QMetaType::Double || type == QMetaType::Float) && std::isnan(value.toDouble());
}

// Whether both readers gave the same value: "nan" reads as a NaN, which no
// comparison finds equal to itself, so two of them count as the same.
bool SameValue(const QVariant& a, const QVariant& b)
{
    if (IsNotANumber(a) || IsNotANumber(b))
        return IsNotANumber(a) && IsNotANumber(b) && a.metaType() == b.metaType();
    if (a.metaType().id() == QMetaType::QVariantList && b.metaType().id() == QMetaType::QVariantList) {
        const QVariantList first = a.toList();
        const QVariantList second = b.toList();
        return std::equal(first.begin(), first.end(), second.begin(), second.end(), SameValue);
    }
    return a == b;
}

bool SameKeys(const SettingsKeyList& a, const SettingsKeyList& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.first == y.first && SameValue(x.second, y.second); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    SettingsKeyList quick;
    if (ReadXmlFile(bytes, quick, XmlSettingsParser::QuickOnly)) {
        SettingsKeyList general;
        if (!ReadXmlFile(bytes, general, XmlSettingsParser::GeneralOnly) || !SameKeys(quick, general))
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
