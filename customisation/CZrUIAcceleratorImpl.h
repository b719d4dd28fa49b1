#pragma once

#include "customisation/CZrUIBindingItems.h"
#include "platform/kernel/CZrUIBindings.h"

// A shortcut key. Setting its key makes it live at once on every window that
// carries shortcuts; the key that was set last owns a key on each window.
class CZrUIAcceleratorImpl : public CZrUIBoundItem<CZrUIAccelerator>
{
public:
    explicit CZrUIAcceleratorImpl(CZrUIImpl* root) : CZrUIBoundItem(root) {}
    ~CZrUIAcceleratorImpl() override;

    QKeySequence GetKeySequence() const override { return m_key; }
    void SetKeySequence(const QKeySequence& key) override;

    static QString Tag() { return QStringLiteral("shortcut"); }
    static QString KeyAttribute() { return QStringLiteral("id"); }
    QString ChangeKey() const { return Q(m_uid); }
    void WriteXml(UIXmlNode& parent) const;
    void ReadXml(const UIXmlNode& element, CZrUIGroupImpl* group);
    bool WriteDifferences(UIXmlNode& change, const CZrUIAcceleratorImpl& base) const;
    void ApplyChanges(const UIXmlNode& change);
    bool ReadForeign(const UIXmlNode& element, CZrUIGroupImpl* group);

    // Deletes the live shortcuts of the key on every host window; when
    // another accelerator binds the key, its shortcuts take their place.
    void RemoveLiveShortcuts(const QKeySequence& key) const;

private:
    QKeySequence m_key;
};

class CZrUIAcceleratorsCollectionImpl
    : public CZrUIBindingCollection<CZrUIAcceleratorsCollection, CZrUIAccelerator, CZrUIAcceleratorImpl>
{
public:
    explicit CZrUIAcceleratorsCollectionImpl(CZrUIImpl* root);
    CZrString GetUidPrefix() const override { return CZrString("MA"); }
    // The key of the first accelerator bound to the definition.
    bool FindKeySequence(const CZrUIItemDefinition* definition, QKeySequence& key) const;
    bool ImportForeign(const UIXmlNode* element, CZrUIGroupImpl* group);

protected:
    void AfterRemove(CZrUIAcceleratorImpl& accelerator) override;
    void AfterLoad() override;
};
