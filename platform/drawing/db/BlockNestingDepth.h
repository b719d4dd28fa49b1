#pragma once

// How deep the drawing's blocks nest: a block that holds a reference of a
// block that holds a reference of another, and so on. The walks into
// references (measures, drawing, picking, selection) each stop at a bound of
// their own; a drawing nested deeper than any of them follows is refused
// where it is read, so no walk ever meets such a chain.
#include <cstddef>

class OdDbDatabase;

// More levels of blocks in blocks than a drawing is read with.
constexpr std::size_t kMostBlockNesting = 512;

// The number of levels of the deepest chain of block definitions in `db`
// (a block holding no reference is one level), counted no further than
// `limit` + 1. A chain that comes back to a block it passed through ends
// there; a cycle longer than `limit` counts as deeper than it. Model and
// paper spaces are not blocks anything references, and are not walked.
std::size_t DeepestBlockNesting(const OdDbDatabase& db, std::size_t limit);
