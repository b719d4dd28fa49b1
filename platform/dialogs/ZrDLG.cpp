/*
 * Set-up calls are logged as text telling a null pointer from a set one; of the pointers passed
 * in, just the document's is kept. Objects come from CreateHRTDialogs and go back through
 * DeleteHRTDialogs, which pairs the new with its delete.
 */
#include "platform/dialogs/ZrDLG.h"
#include "platform/drawing/OdResult.h"

namespace {

const char* State(const void* pointer)
{
    return pointer ? "set" : "null";
}

} // namespace

void ZrDLGDialogs::SetDocument(CZrDocument* document)
{
    m_document = document;
    m_calls.push_back(std::string("document ") + State(document));
}

void ZrDLGDialogs::SetLispData(void* data)
{
    m_calls.push_back(std::string("lisp ") + State(data));
}

void ZrDLGDialogs::SetInterface(CZrAPI* api)
{
    m_calls.push_back(std::string("interface ") + State(api));
}

void ZrDLGDialogs::SetImages(CZrImages* images)
{
    m_calls.push_back(std::string("images ") + State(images));
}

int ZrDLGDialogs::Forward(int, const void* const*, int)
{
    return OdRoadResult::kError;
}

CZrHRTDialogs* CreateHRTDialogs()
{
    return new ZrDLGDialogs;
}

void DeleteHRTDialogs(CZrHRTDialogs* dialogs)
{
    delete dialogs;
}
