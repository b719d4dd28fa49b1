// 100,000 SETVAR command strings through the command runner in one document,
// against the same sets made directly through the platform's variable
// dictionary on the same drawing, both measured in the same run. The figure
// that matters is the ratio.

#include "documents/CZrDocumentImpl.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "documents/CommandRunner.h"
#include "platform/commands/ShellCommands.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdInitialize.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int kSets = 100000;

void SetVarThroughRunner(benchmark::State& state)
{
  odInitialize(nullptr);
  RegisterShellCommands(odedRegCmds());
  OdStaticRxObject<OdDbHostAppServices> services;

  DocumentEnvironment environment;
  environment.createDatabase = [&services](bool) { return OdRxObjectPtr(services.createDatabase(true).get()); };
  CZrDocumentManagerImpl manager(std::move(environment));
  CZrDocument* document = manager.NewDocument(CZrString(), CZrNewDocumentRequest{}, OdString(), CZrString());
  auto* drawing = dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get());

  std::vector<std::u16string> commands;
  for (int i = 0; i < kSets; ++i)
    commands.push_back(u"SETVAR CVPORT " + QString::number(2 + i % 50).toStdU16String() + u"\n");

  using Clock = std::chrono::steady_clock;
  double runnerSeconds = 0.0;
  double directSeconds = 0.0;
  for (auto _ : state) {
    const Clock::time_point runnerStart = Clock::now();
    int refused = 0;
    for (const std::u16string& command : commands) {
      OdResBufPtr result =
        RunExpressionArgs(true, document, nullptr, OdResBuf::kDxfText, command.c_str(), RunResult::kDone);
      if (result.isNull() || result->restype() != RunResult::kDone)
        ++refused;
    }
    runnerSeconds += std::chrono::duration<double>(Clock::now() - runnerStart).count();
    // A runner that refused the commands would be timed doing nothing.
    if (refused != 0 || drawing->getCVPORT() != 2 + (kSets - 1) % 50) {
      state.SkipWithError("SETVAR through the runner did not set the variable");
      break;
    }

    const Clock::time_point directStart = Clock::now();
    for (int i = 0; i < kSets; ++i) {
      OdSysVarInfoPtr entry = OdSysVarInfo::cast(odrxSysVarDictionary()->getAt(OdString(u"CVPORT")).get());
      OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtInt16, static_cast<std::int16_t>(2 + i % 50));
      entry->setter(drawing, value.get());
    }
    directSeconds += std::chrono::duration<double>(Clock::now() - directStart).count();
    benchmark::DoNotOptimize(drawing->getCVPORT());
  }
  state.counters["runner_s"] = runnerSeconds;
  state.counters["dictionary_s"] = directSeconds;
  state.counters["runner_per_dictionary"] = directSeconds > 0.0 ? runnerSeconds / directSeconds : 0.0;

  manager.CloseAllDocuments();
  UnregisterShellCommands(odedRegCmds());
  odUninitialize();
}

BENCHMARK(SetVarThroughRunner)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
