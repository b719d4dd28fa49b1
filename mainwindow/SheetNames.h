#pragma once

#include "platform/drawing/OdDbObjectId.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

class OdDbDatabase;

// The naming rules the sheet tabs and dialogs apply before they send a
// sheet command; the command itself decides the rest.
namespace SheetNames {

// "Layout<n+1>" or "Sheet<n+1>" after the highest number among the names
// that begin with those words ("Sheet0" when none does). Numbers are read in
// 64 bits; a number already at the largest value is not counted.
QString NewSheetName(const QStringList& layoutNames);

// A tab's text: names longer than 30 characters show their first 31 and "...".
QString TabText(const QString& layoutName);

// The key each layout gets in the tab order: the model layout 0, others their
// tab order (0 taken as 1), moved up past keys already taken. Input and result
// are in the layout dictionary's order.
std::vector<int> TabKeys(const std::vector<int>& tabOrders, const std::vector<bool>& isModel);

// The layouts of a drawing by their tab key (the model layout's is 0), so in
// the order the tabs show them; none without a drawing.
std::map<int, OdDbObjectId> LayoutsInTabOrder(OdDbDatabase* database);

// Why a name typed in the rename dialog is refused (the message's source
// text), or null when it may be sent. `exists` is whether some layout has it.
const char* RenameRefusal(const QString& name, const QString& oldName, bool exists);

} // namespace SheetNames
