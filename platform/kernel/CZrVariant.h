#pragma once

#include "platform/kernel/CZrString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CZrVariantCollection;

// A property value as the properties palette reads and writes it. The type
// numbers are fixed: 0 none, 2 real, 3 string, 4 integer, 5 colour (an index
// colour), 6 a list of choices with a current one. 1 is never produced.
class CZrVariant
{
public:
    enum Type
    {
        kNone = 0,
        kReal = 2,
        kString = 3,
        kInteger = 4,
        kColor = 5,
        kList = 6,
    };

    CZrVariant() = default;
    CZrVariant(const CZrVariant& other);
    CZrVariant& operator=(const CZrVariant& other);
    CZrVariant(CZrVariant&&) noexcept = default;
    CZrVariant& operator=(CZrVariant&&) noexcept = default;
    ~CZrVariant();
    static CZrVariant FromReal(double value);
    static CZrVariant FromString(const CZrString& value);
    static CZrVariant FromInteger(int value);
    static CZrVariant FromColor(int colorIndex);
    static CZrVariant FromList(const CZrVariantCollection& list);

    int GetType() const { return m_type; }
    bool IsNone() const { return m_type == kNone; }
    double GetReal() const;
    int GetInteger() const;
    int GetColorIndex() const { return m_type == kColor ? m_integer : 0; }
    // The value's own text: a real with up to 15 significant digits, a
    // list's current element, nothing for none.
    CZrString GetString() const;
    // Null unless the value is a list.
    const CZrVariantCollection* GetCollection() const { return m_list.get(); }
    CZrVariantCollection* GetCollection() { return m_list.get(); }

    // Numbers compare here, without a call: the palette compares thousands
    // of objects' values this way.
    bool operator==(const CZrVariant& other) const
    {
        if (m_type != other.m_type)
            return false;
        if (m_type == kReal)
            return m_real == other.m_real;
        if (m_type == kInteger || m_type == kColor)
            return m_integer == other.m_integer;
        return SameText(other);
    }
    bool operator!=(const CZrVariant& other) const { return !(*this == other); }

private:
    // Equality of values of the same type other than numbers.
    bool SameText(const CZrVariant& other) const;

    int m_type = kNone;
    double m_real = 0.0;
    int m_integer = 0;
    CZrString m_string;
    // Copies share nothing: a list is copied with the value.
    std::unique_ptr<CZrVariantCollection> m_list;
};

// One choice of a list value.
class CZrVariantCollectionElement
{
public:
    CZrVariantCollectionElement() = default;
    explicit CZrVariantCollectionElement(const CZrVariant& value) : m_value(value) {}
    const CZrVariant& GetValue() const { return m_value; }
    void SetValue(const CZrVariant& value) { m_value = value; }
    bool operator==(const CZrVariantCollectionElement& other) const { return m_value == other.m_value; }

private:
    CZrVariant m_value;
};

// The choices of a list value and which of them is current (-1 for none).
class CZrVariantCollection
{
public:
    int GetCount() const { return static_cast<int>(m_elements.size()); }
    const CZrVariantCollectionElement* GetAt(int index) const;
    void Append(const CZrVariant& value) { m_elements.emplace_back(value); }
    int GetCurrentIndex() const { return m_current; }
    // False (and nothing changes) for an index outside the list.
    bool SetCurrentIndex(int index);
    // The index of the first element whose text is `text`, -1 when none.
    int Find(const CZrString& text) const;
    bool operator==(const CZrVariantCollection& other) const
    {
        return m_current == other.m_current && m_elements == other.m_elements;
    }

private:
    std::vector<CZrVariantCollectionElement> m_elements;
    int m_current = -1;
};
