#include "mainwindow/CommandLineText.h"

#include <map>

namespace {

// One record per document that is not on screen, keyed by the document's address.
std::map<CZrDocument*, CommandLineText>& StoredRecords()
{
    static std::map<CZrDocument*, CommandLineText> records;
    return records;
}

} // namespace

CommandLineText GetCommandLineText(CZrDocument* document)
{
    return StoredRecords()[document];
}

void SaveCommandLineText(CZrDocument* document, const CommandLineText& text)
{
    StoredRecords()[document] = text;
}

void ForgetCommandLineText(CZrDocument* document)
{
    StoredRecords().erase(document);
}

bool HasCommandLineText(CZrDocument* document)
{
    return StoredRecords().count(document) != 0;
}
