#pragma once
// Attaches a low-memory note to the crash reporting service's log, once the cloud
// backend is ready.

namespace Vantorel {

class BackendInitializer;

class CrashReportingInitializer {
 public:
  CrashReportingInitializer() = delete;

  // Start-up hook: queues the low-memory subscription through the backend gate.
  static void RuntimeInitialize();
  static void RuntimeInitialize(BackendInitializer& backend);

  // Handler of the application's low-memory event: writes "Warning: Low memory!" to the
  // crash reporting log.
  static void OnLowMemory();
};

}  // namespace Vantorel
