#pragma once

#include <QString>

class UIXmlNode;
struct UIXmlError;

// A customisation file's tree kept in a compact form of its own, so that a
// start whose file has not changed reads the tree without parsing the XML
// again. The copy lies in `folder` under a name made from the file's path and
// holds the file's size, times and inode: a file changed, replaced or moved in
// any way is parsed again and its copy made afresh. A copy that cannot be read
// or written is passed over; the file is parsed as without one.
//
// Parses `path` as ParseUIXmlFile does, from its parsed copy where that copy
// is current; without a folder it is ParseUIXmlFile.
bool ParseUIXmlFileKeepingParsedCopy(const QString& path, const QString& folder, UIXmlNode& root, UIXmlError& error);
