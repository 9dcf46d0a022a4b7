'use strict';
// The referee programs the services' tests start: the scripted stand-in, whose replay of a
// shot is what the test wrote into it, and the project's own program as the build made it.
const fs = require('node:fs');
const path = require('node:path');

const SCRIPTED_REFEREE = path.join(__dirname, 'scriptedReferee');

// POCKETLINE_SERVICES_REFEREE (tests/scripts/services.sh sets it), else the debug build's.
function realReferee() {
  const p = process.env.POCKETLINE_SERVICES_REFEREE || path.join(__dirname, '..', '..', '..', 'build', 'debug', 'referee');
  if (!fs.existsSync(p)) throw new Error(`no referee program at ${p}: build the target "referee" or set POCKETLINE_SERVICES_REFEREE`);
  return p;
}

module.exports = { SCRIPTED_REFEREE, realReferee };
