// 100,000 SETVAR command strings through the command runner in one document,
// against the same sets made directly through the variable dictionary, both
// measured in the same run. The figure that matters is the ratio.

#include "documents/CZrDocumentImpl.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "documents/CommandRunner.h"
#include "platform/commands/ShellCommands.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/OdSysVarInfo.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

constexpr int kSets = 100000;
double g_value = 0.0;

OdResBufPtr GetValue(const OdDbDatabase*) { return OdResBuf::newRb(OdResBuf::kRtDouble, g_value); }
void SetValue(OdDbDatabase*, const OdResBuf* value) { g_value = value->getDouble(); }

class Drawing : public OdRxObject
{
};

void SetVarThroughRunner(benchmark::State& state)
{
  OdRxDictionaryPtr variables = odrxCreateSysVarDictionary();
  OdSmartPtr<OdSysVarInfo> entry = OdRxObjectImpl<OdSysVarInfo>::createObject();
  entry->getter = GetValue;
  entry->setter = SetValue;
  variables->putAt(OdString(u"CIRCLERAD"), entry.get());
  RegisterShellCommands(odedRegCmds());

  DocumentEnvironment environment;
  environment.createDatabase = [](bool) {
    return OdRxObjectPtr(OdRxObjectImpl<Drawing>::createObject().get());
  };
  CZrDocumentManagerImpl manager(std::move(environment));
  CZrDocument* document = manager.NewDocument(CZrString(), CZrNewDocumentRequest{}, OdString(), CZrString());

  std::vector<std::u16string> commands;
  for (int i = 0; i < kSets; ++i)
    commands.push_back(u"SETVAR CIRCLERAD " + QString::number(1.0 + i % 100).toStdU16String() + u"\n");

  using Clock = std::chrono::steady_clock;
  double runnerSeconds = 0.0;
  double directSeconds = 0.0;
  for (auto _ : state) {
    const Clock::time_point runnerStart = Clock::now();
    for (const std::u16string& command : commands)
      RunExpressionArgs(true, document, nullptr, OdResBuf::kDxfText, command.c_str(), RunResult::kDone);
    runnerSeconds += std::chrono::duration<double>(Clock::now() - runnerStart).count();

    const Clock::time_point directStart = Clock::now();
    for (int i = 0; i < kSets; ++i) {
      OdSysVarInfoPtr found = OdSysVarInfo::cast(odrxSysVarDictionary()->getAt(OdString(u"CIRCLERAD")).get());
      OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtDouble, 1.0 + i % 100);
      found->setter(nullptr, value.get());
    }
    directSeconds += std::chrono::duration<double>(Clock::now() - directStart).count();
    benchmark::DoNotOptimize(g_value);
  }
  state.counters["runner_s"] = runnerSeconds;
  state.counters["dictionary_s"] = directSeconds;
  state.counters["runner_per_dictionary"] = directSeconds > 0.0 ? runnerSeconds / directSeconds : 0.0;

  manager.CloseAllDocuments();
  UnregisterShellCommands(odedRegCmds());
}

BENCHMARK(SetVarThroughRunner)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
