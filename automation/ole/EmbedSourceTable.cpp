/*
 * Keeps storages in one process-wide map under random tokens, so clipboard bytes can name a
 * storage without containing it.
 */
#include "automation/ole/EmbedSourceTable.h"

#include <QRandomGenerator>

#include <map>

namespace {

std::map<QByteArray, CComPtr<IStorage>>& HeldStorages()
{
    static std::map<QByteArray, CComPtr<IStorage>> held;
    return held;
}

} // namespace

namespace EmbedSourceTable {

QByteArray Hold(IStorage* storage)
{
    if (!storage)
        return {};
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    // The 16 random bytes become 32 hexadecimal characters.
    const QByteArray token = QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
    HeldStorages()[token] = CComPtr<IStorage>(storage);
    return token;
}

IStorage* Find(const QByteArray& token)
{
    const auto found = HeldStorages().find(token);
    if (found == HeldStorages().end())
        return nullptr;
    // The caller's own reference keeps the storage usable after a later Clear.
    found->second->AddRef();
    return found->second.p;
}

void Clear()
{
    HeldStorages().clear();
}

} // namespace EmbedSourceTable
