#pragma once

// The colour numbers a drawing stores that name no colour of their own: 256
// follows the entity's layer, 0 the block it is inserted with.
namespace ColourIndexes {
constexpr int kByLayer = 256;
constexpr int kByBlock = 0;
} // namespace ColourIndexes
