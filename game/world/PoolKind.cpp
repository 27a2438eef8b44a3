/*
 * Converts between kinds and names through one table, so both directions agree.
 */
#include "game/world/PoolKind.h"

#include <array>
#include <utility>

namespace {

// The size must match the number of entries: too many fail to compile, while too few leave
// zero-valued pairs at the end.
constexpr std::array<std::pair<PoolKind, std::string_view>, 11> kNames{{
    {PoolKind::CidadeT2back, "CidadeT2back"},
    {PoolKind::CidadeT2frente, "CidadeT2frente"},
    {PoolKind::CidadeT3back, "CidadeT3back"},
    {PoolKind::CidadeT3frente, "CidadeT3frente"},
    {PoolKind::Desertoback, "Desertoback"},
    {PoolKind::Desertofrente, "Desertofrente"},
    {PoolKind::PonteT1back, "PonteT1back"},
    {PoolKind::PonteT1frente, "PonteT1frente"},
    {PoolKind::Pontet2back, "Pontet2back"},
    {PoolKind::PonteT2frente, "PonteT2frente"},
    {PoolKind::LAST_OBJECT, "LAST_OBJECT"},
}};

}  // namespace

std::string PoolKindName(PoolKind kind) {
  for (const auto& [k, name] : kNames) {
    if (k == kind) return std::string(name);
  }
  // A value of 42 gives "42", which PoolKindFromName does not turn back into a kind.
  return std::to_string(static_cast<std::int32_t>(kind));
}

std::optional<PoolKind> PoolKindFromName(std::string_view name) {
  for (const auto& [k, n] : kNames) {
    if (n == name) return k;
  }
  return std::nullopt;
}
