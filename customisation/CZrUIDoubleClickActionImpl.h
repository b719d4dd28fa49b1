/*
 * Declares the double-click action and its collection, which add an object class to the shared
 * bound-item and binding-collection templates. The static tag and key functions, together with the
 * read, write and difference methods, describe one action's XML form.
 */
#pragma once

#include "customisation/CZrUIBindingItems.h"
#include "platform/kernel/CZrUIBindings.h"

// The command run when an object of a class (or "VNOTE", "ATTBLOCKREF",
// "XREF") is double-clicked.
class CZrUIDoubleClickActionImpl : public CZrUIBoundItem<CZrUIDoubleClickAction>
{
public:
    explicit CZrUIDoubleClickActionImpl(CZrUIImpl* root, const CZrString& className = CZrString())
        : CZrUIBoundItem(root), m_class(className)
    {}

    CZrString GetClass() const override { return m_class; }
    // Takes the other's definition, name and class.
    void Assign(const CZrUIDoubleClickActionImpl& other);

    static QString Tag() { return QStringLiteral("action"); }
    static QString KeyAttribute() { return QStringLiteral("id"); }
    // The uid serves as key and not the class, since the class is itself a value that a change may
    // replace.
    QString ChangeKey() const { return Q(m_uid); }
    void WriteXml(UIXmlNode& parent) const;
    void ReadXml(const UIXmlNode& element, CZrUIGroupImpl* group);
    bool WriteDifferences(UIXmlNode& change, const CZrUIDoubleClickActionImpl& base) const;
    void ApplyChanges(const UIXmlNode& change);
    bool ReadForeign(const UIXmlNode& element, CZrUIGroupImpl* group);

protected:
    bool AttachesDefinition() const override { return false; }

private:
    // May be empty, and FindByClass does not find the action while it is.
    CZrString m_class;
};

class CZrUIDoubleClickActionsCollectionImpl
    : public CZrUIBindingCollection<CZrUIDoubleClickActionsCollection, CZrUIDoubleClickAction,
                                    CZrUIDoubleClickActionImpl>
{
public:
    explicit CZrUIDoubleClickActionsCollectionImpl(CZrUIImpl* root);
    // Generated uids start with this, as in DCA_3 for the number 3.
    CZrString GetUidPrefix() const override { return CZrString("DCA"); }
    CZrUIDoubleClickAction* FindByClass(const CZrString& className) const override;
    bool ImportForeign(const UIXmlNode* element, CZrUIGroupImpl* group);
};
