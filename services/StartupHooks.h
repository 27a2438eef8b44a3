#pragma once
// The services layer's start-up hooks. The program calls RegisterStartupHooks() once at
// start-up, before the first scene loads; the engine then runs the hooks once per launch,
// after the first scene's objects have been created (eng::StartupHooks::RunOnce). Their
// order does not matter: everything that needs the backend goes through its gate.

namespace Vantorel {

// Registers: the backend start-up, the crash reporting note, the remote configuration
// start and the analytics count file path.
void RegisterStartupHooks();

}  // namespace Vantorel
