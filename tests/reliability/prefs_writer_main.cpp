// The writer child of the kill test: opens the preference store in the folder it is given
// and saves a new generation of its keys every frame, as the game does, until it is killed
// (or its parent is gone). It says "saved" on stdout after its first save.
//
// usage: prefs_writer <folder>

#include <unistd.h>

#include <cstdio>

#include "engine/prefs/Preferences.h"
#include "tests/reliability/PrefsGeneration.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: prefs_writer <folder>\n");
    return 2;
  }
  const pid_t parent = ::getppid();
  eng::Preferences store;
  if (!store.OpenFolder(argv[1])) return 3;
  int generation = store.GetInt("generation");
  for (bool first = true; ::getppid() == parent; first = false) {
    zxreliability::WriteGeneration(store, ++generation);
    if (!store.Flush()) return 4;
    if (first) {
      std::fputs("saved\n", stdout);
      std::fflush(stdout);
    }
  }
  return 0;
}
