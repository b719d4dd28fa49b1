#pragma once

#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbObject.h"
#include "platform/kernel/CZrPropertyBase.h"
#include "platform/kernel/PropertyIcons.h"

#include <QCoreApplication>

#include <functional>
#include <utility>

// What the property lists of the classes the platform knows are built of.
namespace property_rows {

// The object as class T, or null. The class dictionary answers faster than a
// dynamic cast, which matters when thousands of objects are compared.
template <class T>
const T* As(const OdDbObject* object)
{
    return object && object->isKindOf(T::desc()) ? static_cast<const T*>(object) : nullptr;
}

template <class T>
T* As(OdDbObject* object)
{
    return object && object->isKindOf(T::desc()) ? static_cast<T*>(object) : nullptr;
}

// A property made of a reader and, when it can be changed, a writer.
class FunctionProperty : public CZrProperty
{
public:
    using Getter = std::function<CZrVariant(const OdDbObject*, const CZrVariant&)>;
    // Answers whether the object took the value.
    using Setter = std::function<bool(OdDbObject*, const CZrVariant&, const CZrVariant&)>;

    // `name` and `category` are untranslated ("property_names"); without
    // `comparable` objects are compared by their whole value.
    FunctionProperty(const char* name, const char* category, int type, const char* guid, Getter get, Setter set,
                     Getter comparable = nullptr)
        : m_name(QCoreApplication::translate("property_names", name)),
          m_category(QCoreApplication::translate("property_names", category)), m_get(std::move(get)),
          m_set(std::move(set)), m_comparable(std::move(comparable))
    {
        m_description.type = type;
        if (guid)
            m_description.guid = CZrString(QString::fromLatin1(guid));
    }

    CZrString GetDisplayName() const override { return m_name; }
    CZrString GetCategoryName() const override { return m_category; }
    const CZrPropertyDescription& GetDescription() const override { return m_description; }
    CZrVariant GetValue(const OdDbObject* object, const CZrVariant& index) const override
    {
        return object ? m_get(object, index) : CZrVariant();
    }
    int SetValue(OdDbObject* object, const CZrVariant& value, const CZrVariant& index) const override
    {
        if (!object || !m_set || value.IsNone())
            return kWriteRefused;
        try {
            return m_set(object, value, index) ? OdRoadResult::kNormal : kWriteRefused;
        } catch (const OdError&) {
            // The object refused the value (a radius that is not positive).
            return kWriteRefused;
        }
    }
    bool IsReadOnly(const OdDbObject*) const override { return !m_set; }
    QIcon GetIcon() const override { return PropertyIcons::Draw(m_icon); }
    void SetIcon(PropertyIcons::Kind icon) { m_icon = icon; }
    CZrVariant GetComparable(const OdDbObject* object) const override
    {
        return m_comparable ? (object ? m_comparable(object, CZrVariant()) : CZrVariant())
                            : GetValue(object, CZrVariant());
    }

private:
    CZrString m_name;
    CZrString m_category;
    CZrPropertyDescription m_description;
    Getter m_get;
    Setter m_set;
    Getter m_comparable;
    PropertyIcons::Kind m_icon = PropertyIcons::Kind::None;
};

} // namespace property_rows
