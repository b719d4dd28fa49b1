#pragma once

#include "customisation/UIXmlNode.h"
#include "platform/kernel/CZrString.h"

class CZrUIGroupImpl;
class CZrUIImpl;

// The fields every customisation entry has: its uid within its collection, the
// group holding it, the obsolete mark and whether the model may destroy it.
// The root that made the item is kept so that its collections can hand their
// items back to the same factory.
template <class Interface>
class CZrUIItemImpl : public Interface
{
public:
    CZrUIItemImpl(CZrUIImpl* root, bool externallyOwned) : m_root(root), m_externallyOwned(externallyOwned) {}
    // A copy keeps the flags and the group and leaves the uid empty.
    CZrUIItemImpl(const CZrUIItemImpl& other)
        : Interface(), m_root(other.m_root), m_group(other.m_group), m_obsolete(other.m_obsolete),
          m_externallyOwned(other.m_externallyOwned)
    {}
    CZrUIItemImpl& operator=(const CZrUIItemImpl&) = delete;

    bool IsObsolete() const override { return m_obsolete; }
    void SetObsolete(bool obsolete) override { m_obsolete = obsolete; }
    bool IsExternallyOwned() const override { return m_externallyOwned; }
    virtual void SetGroup(CZrUIGroupImpl* group) { m_group = group; }
    // Some interfaces declare the uid's accessors and some do not, so these
    // override in one instantiation and are new in another.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winconsistent-missing-override"
#endif
    virtual CZrString GetUid() const
    {
        return m_uid;
    }
    virtual void SetUid(const CZrString& uid)
    {
        m_uid = uid;
    }
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    // The uid without a copy, for look-ups that scan whole collections.
    const CZrString& Uid() const
    {
        return m_uid;
    }

    CZrUIGroupImpl* Group() const
    {
        return m_group;
    }
    CZrUIImpl* Root() const
    {
        return m_root;
    }

protected:
    // The obsolete mark as the customisation files keep it: an attribute
    // "obsolete" of "true" (in any case), left out while the item is current.
    void WriteObsoleteMark(UIXmlNode& element) const
    {
        if (m_obsolete)
            element.SetAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
    }
    void ReadObsoleteMark(const UIXmlNode& element)
    {
        m_obsolete =
            element.Attribute(QStringLiteral("obsolete")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }

    CZrUIImpl* m_root = nullptr;
    CZrString m_uid;
    CZrUIGroupImpl* m_group = nullptr;
    bool m_obsolete = false;
    bool m_externallyOwned = false;
};
