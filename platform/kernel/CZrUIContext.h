#pragma once

class CZrUIItemDefinition;

// Runs command definitions: every menu entry, tool button and key ends here.
class CZrUIContext
{
public:
    virtual ~CZrUIContext() = default;
    virtual void RunDefinition(CZrUIItemDefinition* definition) = 0;
};
