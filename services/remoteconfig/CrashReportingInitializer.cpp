/*
 * Works in two steps: the start-up hook hands SubscribeToLowMemory to the backend gate, and only
 * when the gate runs it does OnLowMemory become the event's handler, so no note is written before
 * then.
 */
#include "services/remoteconfig/CrashReportingInitializer.h"

#include "platform/app/ApplicationEvents.h"
#include "platform/backend/CrashReporting.h"
#include "services/remoteconfig/BackendInitializer.h"

namespace Vantorel {
namespace {

void SubscribeToLowMemory() {
  plat::ApplicationEvents::OnLowMemory(&CrashReportingInitializer::OnLowMemory);
}

}  // namespace

void CrashReportingInitializer::RuntimeInitialize() {
  RuntimeInitialize(BackendInitializer::Instance());
}

void CrashReportingInitializer::RuntimeInitialize(BackendInitializer& backend) {
  backend.RunOnInitialized(&SubscribeToLowMemory);
}

void CrashReportingInitializer::OnLowMemory() { plat::CrashReporting::Log("Warning: Low memory!"); }

}  // namespace Vantorel
