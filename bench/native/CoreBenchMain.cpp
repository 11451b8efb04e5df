// Native benchmarks of the portable core (Google Benchmark).
#include <benchmark/benchmark.h>

#include <string>

#include "doubles/FakeFileSystem.h"
#include "doubles/MemoryRegistry.h"
#include "doubles/ScriptedPrompts.h"
#include "model/ETree.h"
#include "model/UndoStack.h"

namespace zelkora::bench {

namespace {

constexpr int kChainLength = 3000;

std::u16string Padded(int n) {
  std::u16string digits;
  for (int i = 0; i < 4; ++i, n /= 10) digits.insert(digits.begin(), static_cast<char16_t>(u'0' + n % 10));
  return digits;
}

// One scope in memory, validated without a probe cache: every Verify is a
// full tick.
class MemoryScope : public IPushInterface {
 public:
  void Push() override {}
  void Undo() override {}

  MemoryRegistry registry_;
  testing::FakeFileSystem fileSystem_;
  testing::ScriptedPrompts prompts_;
  TETree tree_{{registry_, fileSystem_, prompts_}, this};
};

// CH_0000=%CH_0001%, ..., the last one C:\Windows, or as many C:\Windows
// without references.
void Fill(MemoryScope& scope, bool chained) {
  scope.fileSystem_.AddDirectory(u"C:\\Windows");
  TETree::UpdateBatch batch(scope.tree_);
  for (int i = 0; i < kChainLength; ++i) {
    const std::u16string value =
        chained && i + 1 < kChainLength ? u"%CH_" + Padded(i + 1) + u"%" : std::u16string(u"C:\\Windows");
    scope.tree_.AddVariable(u"CH_" + Padded(i), value, TRegDataType::rdExpandString, false);
  }
}

void VerifyTick(benchmark::State& state, bool chained) {
  MemoryScope scope;
  Fill(scope, chained);
  for (auto _ : state) scope.tree_.Verify();
}

void BM_VerifyTickChain(benchmark::State& state) { VerifyTick(state, true); }
void BM_VerifyTickFlat(benchmark::State& state) { VerifyTick(state, false); }

}  // namespace

BENCHMARK(BM_VerifyTickChain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VerifyTickFlat)->Unit(benchmark::kMicrosecond);

}  // namespace zelkora::bench

BENCHMARK_MAIN();
