// Linked into the test programs that run under node (cmake/Web.cmake): emscripten gives a
// program a made-up environment (HOME=/home/web_user, no TMPDIR); hand it node's instead,
// so temporary folders, data folders and GTEST_* settings behave as in the native build.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  Object.assign(ENV, process.env);
});
