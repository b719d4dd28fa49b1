/*
 * Keeps each accelerator's key in step with live CZrShortcut objects on the root's host windows. A
 * key set directly or read from a group file, a change set or a foreign file goes through
 * SetKeySequence, which creates the new live shortcuts and then withdraws those of the old key.
 * Live shortcuts are found again by object name, the key's portable text, so whoever creates or
 * looks for one must build that text the same way. The collection restores the predefined
 * shortcuts after a removal or a load.
 */
#include "customisation/CZrUIAcceleratorImpl.h"

#include "customisation/CZrShortcut.h"
#include "customisation/CZrUIGroupImpl.h"

#include <QShortcut>
#include <QWidget>

namespace {
QString PortableText(const QKeySequence& key)
{
    return key.toString(QKeySequence::PortableText);
}

// Matches a QShortcut of any class, whereas RemoveLiveShortcuts takes only CZrShortcut objects.
// findChildren returns a separate list, so deleting children during the loop does not disturb it.
void DeleteShortcutNamed(QWidget* window, const QString& name)
{
    for (QShortcut* shortcut : window->findChildren<QShortcut*>(name, Qt::FindDirectChildrenOnly)) {
        shortcut->disconnect();
        delete shortcut;
    }
}
} // namespace

CZrUIAcceleratorImpl::~CZrUIAcceleratorImpl()
{
    // Live shortcuts hold a plain pointer to the definition, so they go before the base destructor
    // releases its use.
    RemoveLiveShortcuts(m_key);
}

void CZrUIAcceleratorImpl::RemoveLiveShortcuts(const QKeySequence& key) const
{
    if (key.isEmpty() || !m_root)
        return;
    const QString name = PortableText(key);
    // Another accelerator that binds the key takes the live shortcuts over.
    const CZrUIAcceleratorImpl* other = m_root->FindAcceleratorForKey(key, this);
    for (QWidget* window : m_root->ShortcutHostWindows()) {
        // Only live shortcuts go; a predefined key brought back meanwhile stays.
        for (CZrShortcut* shortcut : window->findChildren<CZrShortcut*>(name, Qt::FindDirectChildrenOnly)) {
            shortcut->disconnect();
            delete shortcut;
        }
        if (other)
            new CZrShortcut(m_root, other->Definition(), key, window);
    }
}

void CZrUIAcceleratorImpl::SetKeySequence(const QKeySequence& key)
{
    // Changing F3 to F4 puts F4 on each window, stores F4, then deletes the F3 shortcuts or hands
    // them to another accelerator bound to F3.
    const QKeySequence previous = m_key;
    // An empty key has no live form and takes no other shortcut's place.
    if (m_root && !key.isEmpty()) {
        const QString name = PortableText(key);
        for (QWidget* window : m_root->ShortcutHostWindows()) {
            // Also clears this accelerator's own shortcut when the same key is set again, so a
            // window does not collect duplicates.
            DeleteShortcutNamed(window, name);
            if (!m_obsolete)
                new CZrShortcut(m_root, m_definition, key, window);
        }
    }
    m_key = key;
    // The old key runs nothing of ours any more; a function key gets its own meaning back.
    if (!previous.isEmpty() && previous != key) {
        RemoveLiveShortcuts(previous);
        if (m_root)
            m_root->RestorePredefinedShortcuts();
    }
}

void CZrUIAcceleratorImpl::WriteXml(UIXmlNode& parent) const
{
    UIXmlNode& element = parent.AppendChild(Tag());
    element.SetAttribute(QStringLiteral("uid"), Q(m_uid));
    element.SetAttribute(QStringLiteral("definition_ref"), DefinitionId());
    element.SetAttribute(QStringLiteral("name"), Q(m_name));
    element.SetAttribute(QStringLiteral("accelerator"), PortableText(m_key));
    WriteObsoleteMark(element);
}

void CZrUIAcceleratorImpl::ReadXml(const UIXmlNode& element, CZrUIGroupImpl* group)
{
    m_uid = CZrString(element.Attribute(QStringLiteral("uid")));
    m_name = CZrString(element.Attribute(QStringLiteral("name")));
    const QString definition = element.Attribute(QStringLiteral("definition_ref"));
    // The mark and the definition both come before the key, because SetKeySequence creates live
    // shortcuts at once: it skips them for an obsolete entry and passes m_definition as it stands
    // then.
    ReadObsoleteMark(element);
    BindDefinitionById(definition, group);
    SetKeySequence(QKeySequence(element.Attribute(QStringLiteral("accelerator")), QKeySequence::PortableText));
}

bool CZrUIAcceleratorImpl::WriteDifferences(UIXmlNode& change, const CZrUIAcceleratorImpl& base) const
{
    bool any = WriteNameAndDefinitionDifferences(change, base);
    if (m_key != base.m_key) {
        change.SetAttribute(QStringLiteral("accelerator"), PortableText(m_key));
        any = true;
    }
    return any;
}

void CZrUIAcceleratorImpl::ApplyChanges(const UIXmlNode& change)
{
    ApplyNameAndDefinitionChanges(change);
    if (change.HasAttribute(QStringLiteral("accelerator")))
        SetKeySequence(QKeySequence(change.Attribute(QStringLiteral("accelerator")), QKeySequence::PortableText));
}

bool CZrUIAcceleratorImpl::ReadForeign(const UIXmlNode& element, CZrUIGroupImpl* group)
{
    const UIXmlNode* accelerator = element.FirstDescendant(QStringLiteral("Accelerator"));
    if (!accelerator || !group || !TakeForeignDefinition(group->ForeignMenuItemDefinition(*accelerator)))
        return false;
    const UIXmlNode* combo = accelerator->FirstDescendant(QStringLiteral("KeyCombo"));
    const QString keys = combo ? combo->Attribute(QStringLiteral("accKeys")) : QString();
    const QString character = combo ? combo->Attribute(QStringLiteral("AccelChar")) : QString();
    // With accKeys "Ctrl+Shift" and AccelChar "K" the text parsed is "Ctrl+Shift+K".
    SetKeySequence(QKeySequence(keys + QLatin1Char('+') + character, QKeySequence::PortableText));
    return true;
}

// ---------------------------------------------------------------------------

CZrUIAcceleratorsCollectionImpl::CZrUIAcceleratorsCollectionImpl(CZrUIImpl* root)
    : CZrUIBindingCollection(root, CZrUIGroupImpl::AcceleratorCounter)
{}

bool CZrUIAcceleratorsCollectionImpl::FindKeySequence(const CZrUIItemDefinition* definition, QKeySequence& key) const
{
    for (CZrUIAcceleratorImpl* accelerator : m_items) {
        if (accelerator->GetDefinition() == definition) {
            key = accelerator->GetKeySequence();
            return true;
        }
    }
    // The caller's key is left untouched when no accelerator matches.
    return false;
}

bool CZrUIAcceleratorsCollectionImpl::ImportForeign(const UIXmlNode* element, CZrUIGroupImpl* group)
{
    if (!element)
        return true;
    bool ok = true;
    for (const UIXmlNode* child : element->ChildElements(QStringLiteral("MenuAccelerator"))) {
        auto* accelerator = NewItem();
        ok = accelerator->ReadForeign(*child, group);
        // An entry that was not read or not added belongs to no collection, so it is deleted here.
        if (!ok || !Add(accelerator))
            delete accelerator;
    }
    return ok;
}

void CZrUIAcceleratorsCollectionImpl::AfterRemove(CZrUIAcceleratorImpl& accelerator)
{
    // Remove has already unbound the definition, but the key is still set and names the shortcuts
    // to delete. They go first, so that the predefined ones are restored once the key is free or
    // taken over.
    accelerator.RemoveLiveShortcuts(accelerator.GetKeySequence());
    if (m_root)
        m_root->RestorePredefinedShortcuts();
}

void CZrUIAcceleratorsCollectionImpl::AfterLoad()
{
    if (m_root)
        m_root->RestorePredefinedShortcuts();
}
