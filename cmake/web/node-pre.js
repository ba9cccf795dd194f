// The node program reads node's environment, as a native program reads its own:
// ORVEX_DRIVER, ORVEX_INPUT, ORVEX_FRAME_HASHES and the rest.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var name in process.env) ENV[name] = process.env[name];
});
