#include "documents/DocumentDatabaseReactor.h"

#include "documents/CZrDocumentImpl.h"

void DocumentDatabaseReactor::headerSysVarChanged(const OdDbDatabase*, const OdString& name)
{
  m_document.OnHeaderSysVarChanged(name);
}
