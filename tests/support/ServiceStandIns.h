#pragma once
// The outside service stand-ins back to their defaults, and no main-thread task waiting:
// a clean slate for each services test and each fuzzed sequence.

#include "engine/core/MainThread.h"
#include "platform/ads/AdMediation.h"
#include "platform/app/ApplicationEvents.h"
#include "platform/attribution/AttributionAnalytics.h"
#include "platform/backend/CloudBackend.h"
#include "platform/backend/CrashReporting.h"
#include "platform/backend/GeneralAnalytics.h"
#include "platform/backend/RemoteConfigService.h"
#include "platform/overlay/ServiceOverlay.h"

namespace zxtest {

inline void ResetServiceStandIns() {
  eng::MainThread::Clear();
  plat::CloudBackend::ResetForTests();
  plat::RemoteConfigService::ResetForTests();
  plat::GeneralAnalytics::ResetForTests();
  plat::AttributionAnalytics::ResetForTests();
  plat::CrashReporting::ResetForTests();
  plat::ApplicationEvents::ResetForTests();
  plat::AdMediation::ResetForTests();
  plat::ServiceOverlay::Attach(nullptr, false);
}

}  // namespace zxtest
