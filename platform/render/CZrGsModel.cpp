#include "platform/render/CZrGsModel.h"

#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbObject.h"

#include <unordered_map>

namespace {

const std::string kMarksKey = "CZrGsModelMarks";

class DrawingMarks : public OdRxObject
{
public:
  std::unordered_map<OdDbObjectId, int> marks;
};

DrawingMarks* MarksOf(OdDbDatabase* database, bool create)
{
  if (!database)
    return nullptr;
  if (OdRxObject* kept = database->attachment(kMarksKey))
    return static_cast<DrawingMarks*>(kept);
  if (!create)
    return nullptr;
  OdSmartPtr<DrawingMarks> made = OdRxObjectImpl<DrawingMarks>::createObject();
  database->setAttachment(kMarksKey, OdRxObjectPtr(made.get()));
  return made.get();
}

} // namespace

void CZrGsModel::RedrawEntity(const OdDbObject* object, int add, int remove, int)
{
  if (!object)
    return;
  const OdDbObjectId id = object->objectId();
  DrawingMarks* marks = MarksOf(id.database(), true);
  if (!marks)
    return;
  const int now = (marks->marks[id] | add) & ~remove;
  if (now)
    marks->marks[id] = now;
  else
    marks->marks.erase(id);
}

int CZrGsModel::GetMarks(const OdDbObjectId& id)
{
  DrawingMarks* marks = MarksOf(id.database(), false);
  if (!marks)
    return 0;
  const auto it = marks->marks.find(id);
  return it == marks->marks.end() ? 0 : it->second;
}
