#pragma once

// The link a menu, menu entry, tool bar or button object keeps: the model item
// it stands for and the object it was reached from (no reference; forgotten
// when that object goes).
template <class ModelItem, class ParentObject>
class ModelItemLink
{
public:
    void Bind(ParentObject* parent, ModelItem* item)
    {
        m_parent = parent;
        m_item = item;
    }
    void ForgetParent() { m_parent = nullptr; }
    ModelItem* Item() const { return m_item; }
    ParentObject* Parent() const { return m_parent; }

private:
    ParentObject* m_parent = nullptr;
    ModelItem* m_item = nullptr;
};
