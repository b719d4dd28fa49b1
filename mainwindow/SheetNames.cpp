/*
 * Works out sheet names, tab captions and tab order without changing the drawing. The naming
 * functions work on plain strings and numbers, with the caller passing in names and whether a name
 * exists. LayoutsInTabOrder is the one that reads the drawing: it gathers ids, tab orders and
 * model flags into parallel vectors, hands the last two to TabKeys, and files each id under the
 * key at the same index. No state is kept between calls.
 */
#include "mainwindow/SheetNames.h"

#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/SheetNameCharacters.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <set>

namespace SheetNames {

namespace {

// The C library's reading of a number after the word: leading blanks, a sign,
// digits; anything else ends it and no digits count as 0. Read into 64 bits.
long long NumberAfter(const QString& rest, bool& atLimit)
{
    const QByteArray text = rest.toUtf8();
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would otherwise read as ERANGE.
    errno = 0;
    const long long value = std::strtoll(text.constData(), nullptr, 10);
    atLimit = errno == ERANGE || value == LLONG_MAX;
    return value;
}

} // namespace

QString NewSheetName(const QStringList& layoutNames)
{
    // Starting at -1 lets an empty list give "Sheet0", while a bare "Sheet" counts as 0 and gives
    // "Sheet1".
    long long maxLayout = -1;
    long long maxSheet = -1;
    for (const QString& name : layoutNames) {
        bool atLimit = false;
        if (name.startsWith(QLatin1String("Layout"))) {
            const long long n = NumberAfter(name.mid(6), atLimit);
            if (!atLimit)
                maxLayout = std::max(maxLayout, n);
        } else if (name.startsWith(QLatin1String("Sheet"))) {
            const long long n = NumberAfter(name.mid(5), atLimit);
            if (!atLimit)
                maxSheet = std::max(maxSheet, n);
        }
    }
    // A tie goes to "Sheet": Layout2 with Sheet2 gives Sheet3, while Layout3 with Sheet2 gives
    // Layout4.
    if (maxLayout > maxSheet)
        return QStringLiteral("Layout%1").arg(maxLayout + 1);
    return QStringLiteral("Sheet%1").arg(maxSheet + 1);
}

QString TabText(const QString& layoutName)
{
    if (layoutName.size() > 30)
        return layoutName.left(31) + QStringLiteral("...");
    return layoutName;
}

std::vector<int> TabKeys(const std::vector<int>& tabOrders, const std::vector<bool>& isModel)
{
    std::vector<int> keys;
    std::set<int> taken;
    for (std::size_t i = 0; i < tabOrders.size(); ++i) {
        int key = 0;
        if (!isModel[i]) {
            // Orders {0, 0, 1} with the first as model give keys {0, 1, 2}: the second layout's 0
            // becomes 1, so the third moves up to 2.
            key = tabOrders[i] == 0 ? 1 : tabOrders[i];
            while (taken.count(key))
                ++key;
        }
        taken.insert(key);
        keys.push_back(key);
    }
    return keys;
}

const char* RenameRefusal(const QString& name, const QString& oldName, bool exists)
{
    if (name.isEmpty() || name.size() > 255)
        return "Invalid name.";
    if (SheetNameCharacters::HasInvalidCharacter(name))
        return SheetNameCharacters::kRefusal;
    if (exists && name != oldName)
        return "Name already exists.";
    return nullptr;
}

std::map<int, OdDbObjectId> LayoutsInTabOrder(OdDbDatabase* database)
{
    std::map<int, OdDbObjectId> ordered;
    if (!database)
        return ordered;
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(database->getLayoutDictionaryId(true).openObject().get());
    if (layouts.isNull())
        return ordered;
    std::vector<OdDbObjectId> ids;
    std::vector<int> orders;
    std::vector<bool> model;
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
        OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject().get());
        // Skipping before any of the three pushes keeps the vectors the same length and their
        // indexes matched.
        if (layout.isNull())
            continue;
        ids.push_back(it->objectId());
        orders.push_back(layout->getTabOrder());
        model.push_back(layout->getBlockTableRecordId() == database->getModelSpaceId());
    }
    const std::vector<int> keys = SheetNames::TabKeys(orders, model);
    for (std::size_t i = 0; i < ids.size(); ++i)
        ordered[keys[i]] = ids[i];
    return ordered;
}

} // namespace SheetNames
