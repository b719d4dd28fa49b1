#pragma once

class CZrPropertyList;

// The rows of multiline text: its contents, style, height, width, rotation
// and background colour (category "Text") and its position (category
// "Geometry").
void AddMTextProperties(CZrPropertyList& list);
