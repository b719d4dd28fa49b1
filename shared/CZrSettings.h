#pragma once

#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/OdString.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <type_traits>

// The typed key/value store every part of the program reads and writes its
// settings through. Keys and groups compare without regard to case; the file
// keeps the case a key was first written with. A key path is group + "/" + key.
class CZrSettings
{
public:
    // The small integers of GetValueKind.
    enum ValueKind : int
    {
        kNone = 0,
        kInt32 = 1,
        kInt64 = 2,
        kDouble = 3,
        kText = 4,
        kBytes = 5,
    };

    virtual ~CZrSettings() = default;

    virtual bool HasGroup(const QString& groupPath) const = 0;
    virtual bool HasKey(const QString& group, const QString& key) const = 0;
    virtual QStringList GetChildGroups(const QString& group) const = 0;
    virtual QStringList GetChildKeys(const QString& group) const = 0;
    virtual int GetValueKind(const QString& group, const QString& key) const = 0;
    virtual void RemoveKey(const QString& group, const QString& key) = 0;
    virtual void RemoveGroup(const QString& group) = 0;
    virtual bool IsEmpty() const = 0;
    virtual bool HasChildGroup(const QString& group, const QString& childName) const = 0;

    // Values as drawing-platform result buffers. A missing value, or one of a
    // type without a buffer form, gives a zero of the requested value kind
    // (kNone and unknown kinds: a buffer of type kRtNone). Setting a null buffer,
    // or one whose type has no stored form (points, names, ids), stores nothing.
    virtual OdResBufPtr GetResBuf(const QString& group, const QString& key, int requestedKind) const = 0;
    virtual void SetResBuf(const QString& group, const QString& key, OdResBufPtr buffer) = 0;

    // The stored variant itself; invalid when the key holds no value.
    virtual QVariant GetVariant(const QString& group, const QString& key) const = 0;
    virtual void SetVariant(const QString& group, const QString& key, const QVariant& value) = 0;

    template <typename T>
    void SetValue(const QString& group, const QString& key, const T& value)
    {
        SetVariant(group, key, ToStoredVariant(value));
    }

    // T's zero value when the key is missing or its value does not convert.
    template <typename T>
    T GetValue(const QString& group, const QString& key) const
    {
        if constexpr (std::is_same_v<T, OdString>)
            return OdString(GetValue<QString>(group, key));
        else if constexpr (std::is_same_v<T, OdGePoint2d>)
            return PointFromText(GetValue<QString>(group, key));
        else
            return GetConverted<T>(group, key);
    }

    // "x,y" (a third coordinate is ignored); (0, 0) when the text is not a point.
    static OdGePoint2d PointFromText(const QString& text)
    {
        const QStringList parts = text.split(QLatin1Char(','));
        if (parts.size() < 2 || parts.size() > 3)
            return {};
        bool xOk = false;
        bool yOk = false;
        const double x = parts[0].trimmed().toDouble(&xOk);
        const double y = parts[1].trimmed().toDouble(&yOk);
        return xOk && yOk ? OdGePoint2d(x, y) : OdGePoint2d();
    }

private:
    template <typename T>
    T GetConverted(const QString& group, const QString& key) const
    {
        QVariant value = GetVariant(group, key);
        if (!value.isValid())
            return T{};
        const QMetaType target = QMetaType::fromType<T>();
        if (value.metaType() == target)
            return value.value<T>();
        if (!value.canConvert(target) || !value.convert(target))
            return T{};
        return value.value<T>();
    }

    template <typename T>
    static QVariant ToStoredVariant(const T& value)
    {
        if constexpr (std::is_same_v<T, OdString>)
            return QVariant(value.toQString());
        else if constexpr (std::is_enum_v<T>)
            return QVariant(static_cast<int>(value));
        else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && sizeof(T) == 8) {
            // int64_t is "long" on this platform; the file names the 64-bit types qlonglong/qulonglong.
            if constexpr (std::is_signed_v<T>)
                return QVariant(static_cast<qlonglong>(value));
            else
                return QVariant(static_cast<qulonglong>(value));
        } else
            return QVariant::fromValue(value);
    }
};
