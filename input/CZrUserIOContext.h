#pragma once

#include "platform/drawing/OdResBuf.h"
#include "platform/render/CZrInputContext.h"

class CZrSelectionSet;
class CZrUserIOImpl;

// One active request of a document's input engine: the option bits that hold
// for it and, for entity selection, its flags, set and pick callback.
class CZrUserIOContext : public CZrInputContext
{
public:
    using PickCallback = bool (*)(const OdResBufPtr& answer, int& code, CZrUserIOImpl* engine);

    explicit CZrUserIOContext(CZrDocument* document) : CZrInputContext(document) {}

    // What a selection request's pick callback gathered from list answers.
    struct SelectionRecord
    {
        CZrSelectionSet* selectionSet = nullptr;
        double point[3] = {0.0, 0.0, 0.0};
        bool selectionArrived = false;
        bool pointArrived = false;
    };

    int m_reserved[2] = {0, 0};
    int m_options = 0;
    bool m_selectingEntities = false;
    bool m_singlePick = false;
    bool m_nestedPick = false;
    bool m_polygonEntry = false;
    CZrSelectionSet* m_selectionSet = nullptr;
    PickCallback m_pickCallback = nullptr;
    void* m_pickCallbackData = nullptr;
    SelectionRecord m_selectionRecord;
};
