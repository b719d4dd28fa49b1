/*
 * Times the writing of kept groups by the count of subclass markers passed on so far.
 */
#include "platform/drawing/db/KeptGroupsFiler.h"

#include "platform/drawing/db/DxfItemFiler.h"

void KeptGroupsFiler::flushUpTo(int marker)
{
    for (std::size_t i = 0; i < m_kept.size(); ++i) {
        if (!m_done[i] && m_kept[i].afterMarker <= marker) {
            dxfWriteItem(m_target, m_kept[i].item);
            m_done[i] = true;
        }
    }
}

void KeptGroupsFiler::wrSubclassMarker(const OdString& subClassName)
{
    // With one marker out, this writes the groups still waiting whose afterMarker is 0 or 1.
    flushUpTo(m_markers);
    ++m_markers;
    m_target->wrSubclassMarker(subClassName);
}

void KeptGroupsFiler::finish()
{
    flushUpTo(1 << 30);
}
