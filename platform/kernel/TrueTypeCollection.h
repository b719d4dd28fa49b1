#pragma once

#include <QByteArray>

// One face of a TrueType collection (a ".ttc" file) as a font file of its
// own: its table directory with the tables it names copied after it. Empty
// when `collection` is not a collection, has no such face or is damaged.
QByteArray TrueTypeCollectionFace(const QByteArray& collection, int faceIndex);
