#pragma once

// A windowless document whose add-on interface object holds a registry of
// selection sets and nothing else: automation sets made on it are bound the
// way the program binds them, without a program around them.
#include "addon_api/CHRTSelectionSets.h"
#include "addon_api/CZrAPIDefaults.h"
#include "tests/support/WindowlessDocument.h"

class RegistryDocument final : public WindowlessDocument
{
public:
    RegistryDocument() : WindowlessDocument(false) {}
    // The sets go before the document does.
    ~RegistryDocument() { m_interface.sets.Clear(); }

    CZrAPI* GetAPI() const override { return &m_interface; }
    CHRTSelectionSets& Sets() { return m_interface.sets; }

private:
    class RegistryInterface final : public CZrAPIDefaults
    {
    public:
        // Lives and dies with the document; nothing destroys it through here.
        CZrAPI* Destroy(unsigned) override { return this; }
        CHRTSelectionSets* GetSelectionSets() override { return &sets; }
        CHRTSelectionSets sets;
    };
    mutable RegistryInterface m_interface;
};
