/*
 * Builds, copies and reads a tagged value. The factories set the type and the one field it uses;
 * the getters switch on that type and convert, giving zero or empty text where no conversion
 * applies. A list value owns a collection whose elements are values again, so copying, comparing
 * and reading text go down through nested lists.
 */
#include "platform/kernel/CZrVariant.h"

#include <QString>

CZrVariant::CZrVariant(const CZrVariant& other)
    : m_type(other.m_type), m_real(other.m_real), m_integer(other.m_integer), m_string(other.m_string),
      m_list(other.m_list ? std::make_unique<CZrVariantCollection>(*other.m_list) : nullptr)
{}

CZrVariant& CZrVariant::operator=(const CZrVariant& other)
{
    // The copy is complete before it is moved in, so a copy that throws leaves this value
    // unchanged, and a value taken from this value's own list is read before that list goes.
    if (this != &other)
        *this = CZrVariant(other);
    return *this;
}

CZrVariant::~CZrVariant() = default;

CZrVariant CZrVariant::FromReal(double value)
{
    CZrVariant v;
    v.m_type = kReal;
    v.m_real = value;
    return v;
}

CZrVariant CZrVariant::FromString(const CZrString& value)
{
    CZrVariant v;
    v.m_type = kString;
    v.m_string = value;
    return v;
}

CZrVariant CZrVariant::FromInteger(int value)
{
    CZrVariant v;
    v.m_type = kInteger;
    v.m_integer = value;
    return v;
}

CZrVariant CZrVariant::FromColor(int colorIndex)
{
    CZrVariant v;
    v.m_type = kColor;
    v.m_integer = colorIndex;
    return v;
}

CZrVariant CZrVariant::FromList(const CZrVariantCollection& list)
{
    CZrVariant v;
    v.m_type = kList;
    v.m_list = std::make_unique<CZrVariantCollection>(list);
    return v;
}

double CZrVariant::GetReal() const
{
    switch (m_type) {
    case kReal:
        return m_real;
    case kInteger:
    case kColor:
        return m_integer;
    default:
        return 0.0;
    }
}

int CZrVariant::GetInteger() const
{
    switch (m_type) {
    case kReal:
        // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<int>(m_real);
    case kInteger:
    case kColor:
        return m_integer;
    default:
        return 0;
    }
}

CZrString CZrVariant::GetString() const
{
    switch (m_type) {
    case kReal:
        return CZrString(QString::number(m_real, 'g', 15));
    case kString:
        return m_string;
    case kInteger:
    case kColor:
        return CZrString(QString::number(m_integer));
    case kList: {
        // With no current element the index is -1, GetAt answers null and the text is empty.
        const CZrVariantCollectionElement* current = m_list ? m_list->GetAt(m_list->GetCurrentIndex()) : nullptr;
        return current ? current->GetValue().GetString() : CZrString();
    }
    default:
        return CZrString();
    }
}

bool CZrVariant::SameText(const CZrVariant& other) const
{
    // Both types are equal here, as operator== checked them, so two values of type none fall to
    // the default and are equal.
    switch (m_type) {
    case kString:
        return m_string == other.m_string;
    case kList:
        return m_list && other.m_list ? *m_list == *other.m_list : m_list == other.m_list;
    default:
        return true;
    }
}

const CZrVariantCollectionElement* CZrVariantCollection::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? &m_elements[static_cast<std::size_t>(index)] : nullptr;
}

bool CZrVariantCollection::SetCurrentIndex(int index)
{
    // This refuses -1 too, so a list with a choice cannot be set back to none here.
    if (index < 0 || index >= GetCount())
        return false;
    m_current = index;
    return true;
}

int CZrVariantCollection::Find(const CZrString& text) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_elements[static_cast<std::size_t>(i)].GetValue().GetString() == text)
            return i;
    return -1;
}
