// The messages of both local channels on arbitrary bytes: an automation frame's
// JSON with its values turned into VARIANTs and back (as a call's arguments
// are), and a second start's argument text split into its arguments. Decoded or
// refused, never a crash.
#include "automation/module/AutomationChannel.h"
#include "shared/InstanceArguments.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>

namespace {

// A peer that holds no objects: every handle is unknown.
class NoHandles final : public ChannelValues
{
public:
    uint32_t HandleFor(IUnknown*) override { return 0; }
    IUnknown* ObjectFor(uint32_t) const override { return nullptr; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    SplitInstanceArguments(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2));
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return 0;
    NoHandles values;
    for (const QJsonValue& argument : document.object().value(QStringLiteral("args")).toArray()) {
        VARIANT value;
        VariantInit(&value);
        if (SUCCEEDED(values.FromJson(argument.toObject(), &value)))
            values.ToJson(value);
        VariantClear(&value);
    }
    return 0;
}
