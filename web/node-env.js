// The headless tests under node: they see the settings of the shell that runs them (the folder
// of the game's data, above all, and the test runner's share of the tests), and the running executable is the .js file that node runs,
// so that the data folder beside it is found as natively.
Module.preRun = (Module.preRun || []).concat(function () {
  for (const name of Object.keys(process.env)) if (/^(TESSARINE|GTEST)_/.test(name)) ENV[name] = process.env[name];
  const readlink = FS.readlink;
  const exe = require('path').resolve(process.argv[1]);
  FS.readlink = function (path) { return path === '/proc/self/exe' ? exe : readlink.apply(FS, arguments); };
});
