#pragma once

#include "platform/drawing/OdDbObjectId.h"

#include <QString>

#include <vector>

class DraftingSession;

// The entities a command works on: the pick-first selection when there is
// one, else those the user selects at `prompt` (Enter: none).
std::vector<OdDbObjectId> SelectEntities(const DraftingSession& session, const QString& prompt);

// The layers of those entities, each once, in the order first met.
std::vector<OdDbObjectId> LayersOf(const std::vector<OdDbObjectId>& entities);
