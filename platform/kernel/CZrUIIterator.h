#pragma once

// Walks one of the customisation model's name-keyed maps (groups, command
// definitions, workspaces) in key order. Whoever asks for one deletes it.
template <class T>
class CZrUIIterator
{
public:
    virtual ~CZrUIIterator() = default;
    virtual bool IsDone() const = 0;
    virtual void Next() = 0;
    virtual void First() = 0;
    virtual T* Current() const = 0;
};
