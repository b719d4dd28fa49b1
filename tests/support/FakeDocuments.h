#pragma once

#include <QtGlobal>

class CZrDocument;

// A distinct document pointer for widgets that only keep and compare
// documents, never call them.
inline CZrDocument* FakeDocument(int n)
{
    return reinterpret_cast<CZrDocument*>(quintptr(0x1000 * n));
}
