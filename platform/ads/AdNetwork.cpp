// Which ad network the program installed; apart from the network itself, so that a program
// that installs none links none of it.
#include "platform/ads/AdMediation.h"

#include "platform/StandInReset.h"

namespace plat {
namespace {

const AdNetwork*& Installed() {
  static const AdNetwork* network = nullptr;
  return network;
}

// Back to the start in plat::ResetStandIns().
const StandInReset kReset{[] { Installed() = nullptr; }};

}  // namespace

const AdNetwork* InstalledAdNetwork() { return Installed(); }

void InstallAdNetwork(const AdNetwork* network) { Installed() = network; }

}  // namespace plat
