#pragma once

#include "customisation/CZrUIBindingItems.h"
#include "platform/kernel/CZrUIBindings.h"

// A mouse or tablet button bound to a command definition.
class CZrUIButtonImpl : public CZrUIBoundItem<CZrUIButton>
{
public:
    explicit CZrUIButtonImpl(CZrUIImpl* root) : CZrUIBoundItem(root) {}

    int GetButtonNumber() const override { return m_number; }
    void SetButtonNumber(int number) { m_number = number; }

    static QString Tag() { return QStringLiteral("click"); }
    static QString KeyAttribute() { return QStringLiteral("button_number"); }
    QString ChangeKey() const { return QString::number(m_number); }
    void WriteXml(UIXmlNode& parent) const;
    void ReadXml(const UIXmlNode& element, CZrUIGroupImpl* group);
    bool WriteDifferences(UIXmlNode& change, const CZrUIButtonImpl& base) const;
    void ApplyChanges(const UIXmlNode& change);
    bool ReadForeign(const UIXmlNode& element, CZrUIGroupImpl* group, int number);

private:
    int m_number = 0;
};

class CZrUIButtonsCollectionImpl : public CZrUIBindingCollection<CZrUIButtonsCollection, CZrUIButton, CZrUIButtonImpl>
{
public:
    CZrUIButtonsCollectionImpl(CZrUIImpl* root); // not explicit: the group makes eight in one array
    CZrString GetUidPrefix() const override { return CZrString("MB"); }
    CZrUIButtonImpl* FindByButtonNumber(int number) const;
    void MoveToGroup(CZrUIGroupImpl* group);
    // A foreign "ButtonGroup": its aliases, then its buttons numbered from 2.
    bool ImportForeign(const UIXmlNode* element, CZrUIGroupImpl* group);
    const QStringList& Aliases() const { return m_aliases; }

private:
    QStringList m_aliases;
};
