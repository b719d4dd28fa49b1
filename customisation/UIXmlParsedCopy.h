#pragma once

#include <QString>
#include <QStringList>

#include <memory>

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

// Customisation files parsed on a thread of their own while the program
// starts, each as ParseUIXmlFileKeepingParsedCopy parses it (its parsed copy
// read, or the file parsed and the copy made); the window's thread takes the
// tree when it loads the file. The thread reads files and writes the copies
// alone, nothing of the program's objects or widgets.
class UIXmlFilesParsedAhead
{
public:
    // Starts the thread on `paths`; `folder` is the parsed copies' folder.
    UIXmlFilesParsedAhead(const QStringList& paths, const QString& folder);
    // Waits for the thread; what was not taken goes.
    ~UIXmlFilesParsedAhead();
    UIXmlFilesParsedAhead(const UIXmlFilesParsedAhead&) = delete;
    UIXmlFilesParsedAhead& operator=(const UIXmlFilesParsedAhead&) = delete;

    // Until the thread is done with every file.
    void Wait();
    // The tree of `path` as the thread parsed it, once the thread is done, and
    // only once, while the file is still as it was then (its size, times and
    // inode). False when the thread did not parse that path, the file changed
    // since or did not parse: the caller parses it itself, and says what is
    // wrong (a file that failed is left where it was for that).
    bool Take(const QString& path, UIXmlNode& root);

private:
    struct Files;
    std::unique_ptr<Files> m_files;
};
