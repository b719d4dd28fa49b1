#pragma once

#include "platform/drawing/OdDbObjectId.h"

#include <QString>

#include <cstdint>

class OdDbDatabase;
class OdDbEntity;
class OdDbUserIO;
class OdEdCommandContext;

// What a drafting command works with: the drawing of the command's document
// and the document's input engine, through which every road (typed, menu,
// script, LISP, add-on, client) answers the same prompts.
class DraftingSession
{
public:
    // Throws OdError(eNotInitializedYet) when the command runs without a
    // drawing or without an input engine that asks for points.
    explicit DraftingSession(OdEdCommandContext* context);

    OdDbDatabase& database() const { return *m_database; }
    OdDbUserIO& io() const { return *m_io; }

    // Adds a new entity to the space the user works in (model space or the
    // current layout), with the current layer, colour, linetype, linetype
    // scale and lineweight, and answers its id.
    OdDbObjectId addEntity(OdDbEntity* entity) const;

    // One line on the command line.
    void message(const QString& text) const;

    // Half the pick box's size in drawing units (PICKBOX pixels at the
    // view's scale; a unit a pixel without a view): how near a pick must
    // come to an entity to pick it.
    double pickAperture() const;

    // A system variable's value, or `fallback` where it cannot be read.
    double realVariable(const char16_t* name, double fallback) const;
    int integerVariable(const char16_t* name, int fallback) const;
    // Keeps a value a command remembers for its next run (CIRCLERAD,
    // POLYSIDES); one the variable refuses is left unkept.
    void keepVariable(const char16_t* name, double value) const;
    void keepVariable(const char16_t* name, std::int16_t value) const;

private:
    OdDbDatabase* m_database = nullptr;
    OdDbUserIO* m_io = nullptr;
};
