#pragma once

#include "platform/kernel/CZrString.h"

#include <vector>

// What add-ons may do with the tool bars of the customisation model and the
// Tool Matrix. A tool bar is named by its name or its UID (case ignored);
// operations that act on every match answer kNormal when one matched, else
// kError. The customisation root provides it.
class CZrAddOnToolbars
{
public:
    struct Entry
    {
        CZrString uid;
        CZrString name;
        CZrString group;
    };

    virtual ~CZrAddOnToolbars() = default;
    // Every top-level tool bar of every group in group-name order, or only
    // those placed in the Tool Matrix.
    virtual std::vector<Entry> ListToolbars(bool matrixOnly) = 0;
    virtual int LoadCustomizationGroup(const CZrString& file) = 0;
    virtual int RemoveToolbar(const CZrString& name) = 0;
    virtual int SetToolbarVisibleByName(const CZrString& name, bool show) = 0;
    virtual int AddToolbarToMatrix(const CZrString& name, int index) = 0;
    virtual int RemoveToolbarFromMatrix(const CZrString& name) = 0;
    virtual int IsMatrixToolbarExpanded(const CZrString& name, int& expanded) = 0;
    virtual int ExpandMatrixToolbar(const CZrString& name, bool expand) = 0;
    // Codes: -1 none or hidden, 0 floating, 1 left, 2 right, 3 top, 4 bottom,
    // 5 in the Tool Matrix.
    virtual int GetToolbarPlacement(const CZrString& name, int& code) = 0;
    virtual int PlaceToolbar(const CZrString& name, int code, int x, int y) = 0;
    virtual int GetMatrixPlacement(int& code) = 0;
    virtual int PlaceMatrix(int code) = 0;
    virtual int ShowAllToolbars(bool show) = 0;
    virtual int ToolbarExists(const CZrString& name, bool& exists) = 0;
};
