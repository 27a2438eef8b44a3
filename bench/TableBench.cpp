// Reading the built-in tables the way the game does during a ride: a row found by name,
// a cell found by column id, the cell turned into a number.

#include <benchmark/benchmark.h>

#include "game/data/English.h"
#include "game/data/MotoBalanceamento.h"
#include "game/data/NumberRules.h"

namespace {

void BM_BalancingRowByNameCellDecimal(benchmark::State& state) {
  const MotoBalanceamento& table = MotoBalanceamento::Instance();
  for (auto _ : state) {
    const MotoBalanceamentoRow* row = table.GetRow("pointpricemulti");
    const auto value = NumberRules::ReadDecimal(row->GetStringData("BRAKING"));
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_BalancingRowByNameCellDecimal);

void BM_BalancingRowByIdCellInteger(benchmark::State& state) {
  const MotoBalanceamento& table = MotoBalanceamento::Instance();
  for (auto _ : state) {
    const MotoBalanceamentoRow* row = table.GetRow(MotoBalanceamento::rowIds::combo);
    const auto value = NumberRules::ReadInteger(row->GetStringData("BRAKING LIMIT"));
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_BalancingRowByIdCellInteger);

void BM_TextRowByName(benchmark::State& state) {
  const English& table = English::Instance();
  for (auto _ : state) {
    const EnglishRow* row = table.GetRow("TXT_TopSpeed");
    benchmark::DoNotOptimize(row->GetStringData("TEXT"));
  }
}
BENCHMARK(BM_TextRowByName);

// Texts of the table's form take the short path; the long ones need exact arithmetic.
void BM_ReadDecimal(benchmark::State& state, const char* text) {
  for (auto _ : state) {
    const auto value = NumberRules::ReadDecimal(text);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK_CAPTURE(BM_ReadDecimal, table_cell, "1.500");
BENCHMARK_CAPTURE(BM_ReadDecimal, price, "34,000");
BENCHMARK_CAPTURE(BM_ReadDecimal, many_digits, "3.14159265358979323846264338327950288");
BENCHMARK_CAPTURE(BM_ReadDecimal, subnormal, "1.4012984643e-45");

}  // namespace
