// Look-up of every variable name in the case-insensitive system-variable
// dictionary, against a plain exact-key QHash of the same names measured in
// the same run: compare the ratio, not the absolute times.
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/OdSysVarInfo.h"

#include <QHash>
#include <QString>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The variable table's names, plus the one the dictionary keys differently.
std::vector<OdString> variableNames()
{
    std::vector<OdString> names{
#define SYSVAR(ID, NAME, ...) OdString(NAME),
#include "platform/tables/sysvar_table.def"
    };
    names.push_back(OdString(u"RE-INIT"));
    return names;
}

// Callers such as the add-on interface ask in upper case.
std::vector<OdString> upperCased(const std::vector<OdString>& names)
{
    std::vector<OdString> upper;
    for (const OdString& name : names)
        upper.push_back(name.toUpper());
    return upper;
}

void BM_QHashExactBaseline(benchmark::State& state)
{
    const std::vector<OdString> names = variableNames();
    QHash<QString, OdSysVarInfoPtr> hash;
    std::vector<QString> keys;
    for (const OdString& name : names) {
        hash.insert(name.toQString(), OdRxObjectImpl<OdSysVarInfo>::createObject());
        keys.push_back(name.toQString());
    }
    for (auto _ : state)
        for (const QString& key : keys)
            benchmark::DoNotOptimize(hash.value(key).get());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
}

void BM_CaseInsensitiveDictionary(benchmark::State& state)
{
    const std::vector<OdString> names = variableNames();
    OdRxDictionaryPtr dict = odrxCreateCaseInsensitiveRxDictionary();
    for (const OdString& name : names)
        dict->putAt(name, OdRxObjectImpl<OdSysVarInfo>::createObject().get());
    const std::vector<OdString> keys = upperCased(names);
    for (auto _ : state)
        for (const OdString& key : keys)
            benchmark::DoNotOptimize(dict->getAt(key).get());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
}

} // namespace

BENCHMARK(BM_QHashExactBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CaseInsensitiveDictionary)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
