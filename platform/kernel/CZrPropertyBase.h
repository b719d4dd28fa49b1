#pragma once

#include "platform/drawing/OdResult.h"
#include "platform/kernel/CZrString.h"
#include "platform/kernel/CZrVariant.h"

#include <QIcon>

#include <functional>
#include <memory>
#include <vector>

class OdDbObject;
class OdRxClass;

// The declared type of a property and the identifier other code finds it by
// (empty for a property nobody treats specially).
struct CZrPropertyDescription
{
    int type = CZrVariant::kNone;
    CZrString guid;
};

// One property of one object class: read from and written to real objects.
class CZrProperty
{
public:
    static constexpr int kWriteRefused = 5101;

    virtual ~CZrProperty() = default;
    virtual CZrString GetDisplayName() const = 0;
    virtual CZrString GetCategoryName() const = 0;
    virtual const CZrPropertyDescription& GetDescription() const = 0;
    // `index` picks the element of an indexed property (a vertex); none for others.
    virtual CZrVariant GetValue(const OdDbObject* object, const CZrVariant& index) const = 0;
    // A value that differs between two objects exactly when their values
    // differ; a list answers its current choice alone, which is much cheaper
    // than the whole list when many objects are compared.
    virtual CZrVariant GetComparable(const OdDbObject* object) const { return GetValue(object, CZrVariant()); }
    // OdRoadResult::kNormal when the object took the value; the object must be open for writing.
    virtual int SetValue(OdDbObject* object, const CZrVariant& value, const CZrVariant& index) const = 0;
    virtual bool IsReadOnly(const OdDbObject* object) const = 0;
    // The picture the palette shows beside or instead of the name; null for none.
    virtual QIcon GetIcon() const { return QIcon(); }
};

// The properties of one class in an object's drawing, and their categories
// in display order (each a name and how many properties belong to it).
class CZrPropertyList
{
public:
    struct Category
    {
        CZrString name;
        int count = 0;
    };

    virtual ~CZrPropertyList() = default;
    int GetCount() const { return static_cast<int>(m_properties.size()); }
    const CZrProperty* GetAt(int index) const;
    const std::vector<Category>& GetCategories() const { return m_categories; }
    // Appends the property, counting it in its category (made when new).
    void Add(std::unique_ptr<CZrProperty> property);

private:
    std::vector<std::unique_ptr<CZrProperty>> m_properties;
    std::vector<Category> m_categories;
};

// The property protocol of an object: its class's display name, the list of
// properties for a class, and values read by type identifier.
class CZrPropertyBase
{
public:
    virtual ~CZrPropertyBase() = default;
    // The property protocol of the object's class; null for no object.
    static const CZrPropertyBase* cast(const OdDbObject* object);

    virtual CZrString GetClassDisplayName(const OdDbObject* object) const = 0;
    // The properties shown for objects of `cls` (a base class of the object
    // gives only what that base has); owned by the caller.
    virtual CZrPropertyList* BuildList(const OdDbObject* object, const OdRxClass* cls) const = 0;
    // The value of the property with that identifier; none when the object has none.
    virtual CZrVariant GetValue(const OdDbObject* object, const CZrString& guid, const CZrVariant& index) const = 0;
};
