#pragma once

#include "platform/kernel/CZrString.h"

#include <vector>

class CZrEdInputTracker;
class CZrTracker;
class OdGePlane;
class OdGePoint3d;
struct hrt_resbufW;

// What a request for one value offers beyond its prompt, by name; a field
// left as it is offers nothing.
template <class Value>
struct RequestOptions
{
    // The value an empty answer gives. Without one an empty answer ends the
    // request as a keyword answer (refused under kNoEmpty).
    const Value* defaultValue = nullptr;
    // Where relative coordinates and the rubber band start (points, distances, angles).
    const OdGePoint3d* basePoint = nullptr;
    // The lowest and the highest value taken (numbers and distances).
    const Value* range = nullptr;
    // The caller's tracker: it hears every cursor point of the wait.
    CZrEdInputTracker* tracker = nullptr;
    // What an answer of the wrong kind is told; empty for the engine's own message.
    CZrString refusal{};
    // The rubber band from the base point is drawn as a line.
    bool rubberBand = false;
    // Trackers shown beside the request's own.
    std::vector<CZrTracker*>* additional = nullptr;
    // A point of the working plane the request sets (points, corners, distances).
    const OdGePoint3d* workingPlane = nullptr;
    // The plane an angle lies in, made the working plane.
    const OdGePlane* anglePlane = nullptr;
};

// How the steps of an entity-selection request select, by name.
struct SelectionOptions
{
    // The prompts for adding entities and for removing them.
    CZrString entitiesPrompt{};
    CZrString removePrompt{};
    // Only entities the filter passes are taken; null for all.
    const hrt_resbufW* filter = nullptr;
    // The points of the selection, given and picked; null for none kept.
    std::vector<OdGePoint3d>* points = nullptr;
    // The selection keywords offered, as bits.
    int keywordBits = 0;
    // Nonzero: one pick ends the request.
    int single = 0;
    // What the set removes when the request ends, as the set's bits.
    int removeFlags = 0;
    // Trackers shown beside the request's own.
    std::vector<CZrTracker*>* additional = nullptr;
    // The selection made before the command (pick-first) may answer (a whole
    // selection request always lets it; its steps say so themselves).
    bool impliedAllowed = false;
};
