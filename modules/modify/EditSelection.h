#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGePoint3d.h"

#include <QString>

#include <optional>
#include <vector>

class DraftingSession;
class OdDbEntity;

// The entities an editing command works on: the pick-first selection when
// PICKFIRST is 1 and the user selected before the command, else those the
// user selects now (picks, windows, ALL, ... through the shell's request).
std::vector<OdDbObjectId> SelectForEditing(const DraftingSession& session, const QString& prompt = QString());

// An integer or real system variable, `fallback` when it cannot be read.
int IntVariable(const DraftingSession& session, const char16_t* name, int fallback);
double RealVariable(const DraftingSession& session, const char16_t* name, double fallback);

// A point, or nothing when the user answered with Enter alone. Keywords
// leave as the input engine's keyword exception.
std::optional<OdGePoint3d> AskPointOrEnter(const DraftingSession& session, const QString& prompt,
                                           const QString& keywords = QString());

// "a line", "a block reference": how messages name an entity's kind.
QString EntityKindName(const OdDbEntity* entity);
// "A block reference cannot be offset.": the refusal for `verb` ("offset").
QString CannotBe(const OdDbEntity* entity, const QString& verb);
