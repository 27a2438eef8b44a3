/*
 * Keeps a stock of copies for each kind and moves them between a spare list and a handed-out list.
 * CreatePool fills the stock, Instantiate takes the first spare and RecicleObject puts a copy back
 * at the front, so the copy returned last goes out first. Both calls, and every frame, first check
 * for a scene load, so lost copies are replaced before the lists are used. The template list stays
 * in use after the build, because refills and replacements look their entry up in it by name.
 */
#include "game/world/ObjectPoolManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace {

const PoolObject* FindEntry(const std::vector<PoolObject>& list, PoolKind kind) {
  const std::string name = PoolKindName(kind);
  for (const PoolObject& entry : list) {
    if (entry.prefab.name == name) return &entry;
  }
  return nullptr;
}

// Room for every copy of the item in both lists, so that moving copies between them never
// allocates during a ride.
void ReserveFor(PoolItem& item) {
  // A copy moves from one list to the other, so neither can outgrow the sum. With 3 handed out and
  // 2 spare, both get room for 5.
  const std::size_t total = item.activeObjects.size() + item.inactiveObjects.size();
  item.activeObjects.reserve(total);
  item.inactiveObjects.reserve(total);
}

// The printed form of an instance in the pool's warnings: its name and type, or nothing.
std::string Printed(const eng::SceneObject* instance) {
  return instance ? instance->Name() + " (SceneObject)" : std::string();
}

}  // namespace

void ObjectPoolManager::OnCreated() {
  GetEngine().KeepAcrossLoads(Owner());
  CreatePool();
}

void ObjectPoolManager::OnFrame() { CheckForSceneLoad(); }

void ObjectPoolManager::CreatePool() {
  // Loads up to now are taken as seen, so the first check does not search a pool that has just
  // been built.
  sceneLoadsSeen_ = GetEngine().SceneLoadCount();
  pool.clear();
  for (const PoolObject& entry : objectList) {
    const std::optional<PoolKind> kind = PoolKindFromName(entry.prefab.name);
    if (!kind) {
      eng::Log::Warning("CreatePool :: template \"" + entry.prefab.name +
                        "\" names no pool kind; it is left out");
      continue;
    }
    // Tested before any copy is made, so a repeated entry leaves no stray objects under the pool.
    if (pool.count(static_cast<std::int32_t>(*kind)) != 0) {
      eng::Log::Warning("CreatePool :: kind " + entry.prefab.name +
                        " is listed twice; the second entry is left out");
      continue;
    }
    PoolItem item;
    // A start size of zero still registers the kind with an empty stock; its first hand-out then
    // goes through ExpandPool.
    for (std::int32_t i = 0; i < entry.poolStartSize; ++i) {
      item.inactiveObjects.push_back(eng::Ref(MakeSpare(entry)));
    }
    ReserveFor(item);
    pool.emplace(static_cast<std::int32_t>(*kind), std::move(item));
  }
}

eng::SceneObject& ObjectPoolManager::MakeSpare(const PoolObject& entry) {
  // The copy is switched off while it is built, so none of its components hears of it
  // until its first hand-out.
  const eng::Prefab& source = entry.prefab;
  // Wraps the template's own build step so that switching off comes last, after everything the
  // template adds. The lambda refers to the entry's prefab, which must outlive the Instantiate
  // call below.
  const eng::Prefab spare{source.name, [&source](eng::SceneObject& root) {
                            if (source.build) source.build(root);
                            root.SetActive(false);
                          }};
  return GetEngine().Instantiate(spare, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                 &Owner());
}

eng::SceneObject* ObjectPoolManager::Instantiate(PoolKind kind, const glm::vec3& position,
                                                 const glm::quat& rotation) {
  CheckForSceneLoad();
  auto found = pool.find(static_cast<std::int32_t>(kind));
  if (found == pool.end()) {
    eng::Log::Warning("Instantiate :: No Object Found!!! :: " + PoolKindName(kind));
    return nullptr;
  }
  PoolItem& item = found->second;
  // The stock grows only when no spare is left. With a poolStep of 2, two copies are made, one
  // goes out at once and one stays spare.
  if (item.inactiveObjects.empty() && !ExpandPool(item, kind)) return nullptr;

  eng::SceneObject* copy = item.inactiveObjects.front().Get();
  // Removed before the null test, so a dead reference is not met again by the next call.
  item.inactiveObjects.erase(item.inactiveObjects.begin());
  if (!copy) return nullptr;  // destroyed by someone else; forgotten
  item.activeObjects.push_back(eng::Ref(*copy));
  ++handOuts_;

  // Activated before it is moved: its enabled handlers run where the pool kept it.
  copy->SetParent(nullptr, true);
  copy->SetActive(true);
  copy->GetTransform().SetPosition(position);
  copy->GetTransform().SetRotation(rotation);
  return copy;
}

eng::SceneObject* ObjectPoolManager::Instantiate(PoolKind kind) {
  return Instantiate(kind, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

bool ObjectPoolManager::ExpandPool(PoolItem& item, PoolKind kind) {
  const PoolObject* entry = FindEntry(objectList, kind);
  if (!entry) {
    eng::Log::Warning("ExpandPool :: Nao achou o item no pool!!!!");
    return false;
  }
  item.inactiveObjects.clear();
  for (std::int32_t i = 0; i < entry->poolStep; ++i) {
    item.inactiveObjects.push_back(eng::Ref(MakeSpare(*entry)));
  }
  ReserveFor(item);
  // False when poolStep is zero or less, which makes Instantiate return nullptr instead of reading
  // the front of an empty list.
  return !item.inactiveObjects.empty();
}

void ObjectPoolManager::RecicleObject(PoolKind kind, eng::SceneObject* instance) {
  CheckForSceneLoad();
  auto found = pool.find(static_cast<std::int32_t>(kind));
  if (found != pool.end() && instance) {
    std::vector<eng::Ref<eng::SceneObject>>& active = found->second.activeObjects;
    const eng::Ref<eng::SceneObject> wanted(*instance);
    // Only copies now handed out under this kind are accepted. Returning the same copy twice, or
    // under another kind, finds no match and ends in the warning, so a copy cannot enter the
    // spares twice.
    auto it = std::find(active.begin(), active.end(), wanted);
    if (it != active.end()) {
      instance->SetParent(&Owner(), true);
      instance->SetActive(false);
      active.erase(it);
      std::vector<eng::Ref<eng::SceneObject>>& spares = found->second.inactiveObjects;
      // Uses the room set aside by ReserveFor. The front position makes this copy the next to go
      // out.
      spares.insert(spares.begin(), wanted);
      ++takeBacks_;
      return;
    }
  }
  eng::Log::Warning("RecicleObject :: No Object Found!!! :: " + PoolKindName(kind) +
                    " :: " + Printed(instance));
}

void ObjectPoolManager::CheckForSceneLoad() {
  const std::uint64_t loads = GetEngine().SceneLoadCount();
  // Comparing counts rather than reacting to an event lets whichever call comes first after a load
  // do the repair, and several loads in between are handled in one pass.
  if (loads == sceneLoadsSeen_) return;
  sceneLoadsSeen_ = loads;
  ForgetLostCopies();
}

// Restores each kind to its earlier size. If 3 handed-out copies and 1 spare are gone, both lists
// are purged and 4 new spares are added; surviving copies stay in their lists.
void ObjectPoolManager::ForgetLostCopies() {
  auto gone = [](const eng::Ref<eng::SceneObject>& ref) { return !ref; };
  for (auto& [value, item] : pool) {
    // Counted before the purge, because the number of replacements depends on it.
    const auto lostActive =
        std::count_if(item.activeObjects.begin(), item.activeObjects.end(), gone);
    const auto lostSpare =
        std::count_if(item.inactiveObjects.begin(), item.inactiveObjects.end(), gone);
    if (lostActive + lostSpare == 0) continue;
    for (auto* list : {&item.activeObjects, &item.inactiveObjects}) {
      list->erase(std::remove_if(list->begin(), list->end(), gone), list->end());
    }
    const PoolObject* entry = FindEntry(objectList, static_cast<PoolKind>(value));
    if (!entry) continue;
    for (auto i = lostActive + lostSpare; i > 0; --i) {
      item.inactiveObjects.push_back(eng::Ref(MakeSpare(*entry)));
    }
    ReserveFor(item);
  }
}

// The pointer leads into the map and is valid until CreatePool clears it.
const PoolItem* ObjectPoolManager::Item(PoolKind kind) const {
  auto found = pool.find(static_cast<std::int32_t>(kind));
  return found == pool.end() ? nullptr : &found->second;
}

// Counts list entries, so copies lost with a scene are included until the next load check.
std::size_t ObjectPoolManager::CopyCount() const {
  std::size_t count = 0;
  for (const auto& [value, item] : pool) {
    count += item.activeObjects.size() + item.inactiveObjects.size();
  }
  return count;
}

std::size_t ObjectPoolManager::HandedOutCount() const {
  std::size_t count = 0;
  for (const auto& [value, item] : pool) count += item.activeObjects.size();
  return count;
}
