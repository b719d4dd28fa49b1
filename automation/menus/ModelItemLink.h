#pragma once

#include "platform/kernel/CZrUIReactor.h"

// Every link an automation object keeps to the customisation model. A client
// may hold an object longer than the model keeps what it stands for: when the
// model lets go of an item, or is read again from its files, the links to it
// are cut, and the object answers E_FAIL instead of reaching what is gone.
class ModelLinkBase
{
public:
    ModelLinkBase(const ModelLinkBase&) = delete;
    ModelLinkBase& operator=(const ModelLinkBase&) = delete;

    // Cuts every link to `target`; CutAll every link there is.
    static void Cut(const void* target);
    static void CutAll();

protected:
    ModelLinkBase();
    ~ModelLinkBase();
    const void* Target() const { return m_target; }
    void SetTarget(const void* target) { m_target = target; }

private:
    const void* m_target = nullptr;
};

class CZrUIGroup;
class CZrUIMenuItemCollection;
class CZrUIToolbarItemCollection;

// Whether a group, or a group's menu or tool-bar list, is still one of the
// customisation root's: a partial group can be removed on its own, which the
// root tells no one. Items are cut when they are released.
bool StillLoaded(const CZrUIGroup* group);
bool StillLoaded(const CZrUIMenuItemCollection* list);
bool StillLoaded(const CZrUIToolbarItemCollection* list);
template <class ModelItem>
bool StillLoaded(const ModelItem*)
{
    return true;
}

// The link a menu, menu entry, tool bar or button object keeps: the model item
// it stands for and the object it was reached from (no reference; forgotten
// when that object goes).
template <class ModelItem, class ParentObject>
class ModelItemLink : public ModelLinkBase
{
public:
    void Bind(ParentObject* parent, ModelItem* item)
    {
        m_parent = parent;
        SetTarget(item);
    }
    void ForgetParent() { m_parent = nullptr; }
    ModelItem* Item() const
    {
        auto* item = static_cast<ModelItem*>(const_cast<void*>(Target()));
        return item && StillLoaded(item) ? item : nullptr;
    }
    ParentObject* Parent() const { return m_parent; }

private:
    ParentObject* m_parent = nullptr;
};

// Hears the customisation root let go of items and read its files again, and
// cuts the automation objects' links to what went.
class ModelLinkCutter : public CZrUIReactor
{
public:
    void NotifyToolbarItemReleased(CZrUIToolbarItem* item) override;
    void NotifyMenuItemReleased(CZrUIMenuItem* item) override;
    void NotifyReloading() override { ModelLinkBase::CutAll(); }
};
