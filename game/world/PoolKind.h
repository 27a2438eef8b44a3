#pragma once
// The kinds of traffic groups that the object pool keeps. The name of each kind is also the
// exact name its template must bear in the scene (kind 8 is "Pontet2back", lower-case t).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class PoolKind : std::int32_t {
  CidadeT2back = 0,    // city segment, type 2: back group
  CidadeT2frente = 1,  // city segment, type 2: front group
  CidadeT3back = 2,
  CidadeT3frente = 3,
  Desertoback = 4,
  Desertofrente = 5,
  PonteT1back = 6,
  PonteT1frente = 7,
  Pontet2back = 8,
  PonteT2frente = 9,
  LAST_OBJECT = 9999,  // end marker; never pooled
};

// The kind's name, or its number for a value that names no kind.
std::string PoolKindName(PoolKind kind);
// The kind with exactly this name (letter case counts), or none.
std::optional<PoolKind> PoolKindFromName(std::string_view name);
