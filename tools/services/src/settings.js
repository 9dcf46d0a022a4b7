'use strict';
// Reads the service's settings from command-line flags and the environment.
const path = require('node:path');

const DEFAULT_SEED = path.join(__dirname, '..', 'seed', 'seed.json');
// The key of the password scrambler; it must equal the client's build setting.
const DEFAULT_PASSWORD_KEY = 'q3mw8rtk5hjv2pxe';
// The largest request body any route reads (bytes), the matchmaker's included.
const MAX_BODY = 64 * 1024;

function parseArgs(argv, env) {
  const s = {
    host: '127.0.0.1',
    port: env.POCKETLINE_SERVICES_PORT !== undefined ? Number(env.POCKETLINE_SERVICES_PORT) : 8180,
    db: env.POCKETLINE_SERVICES_DB || ':memory:',
    seed: env.POCKETLINE_SERVICES_SEED || DEFAULT_SEED,
    admin: env.POCKETLINE_SERVICES_ADMIN === '1',
    adminPort: env.POCKETLINE_SERVICES_ADMIN_PORT !== undefined ? Number(env.POCKETLINE_SERVICES_ADMIN_PORT) : 0,
    adminKey: env.POCKETLINE_SERVICES_ADMIN_KEY || null,
    portFile: env.POCKETLINE_SERVICES_PORT_FILE || null,
    passwordKey: env.POCKETLINE_PASSWORD_KEY || DEFAULT_PASSWORD_KEY,
    exitWithStdin: false,
    redis: env.POCKETLINE_SERVICES_REDIS || null,
    manualRoomClock: env.POCKETLINE_SERVICES_ROOM_CLOCK === 'manual',
    referee: env.POCKETLINE_SERVICES_REFEREE || null,
    refereeProcesses: env.POCKETLINE_SERVICES_REFEREE_PROCESSES !== undefined ? Number(env.POCKETLINE_SERVICES_REFEREE_PROCESSES) : 1,
  };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    const next = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    switch (a) {
      case '--port': s.port = Number(next()); break;
      case '--db': s.db = next(); break;
      case '--seed': s.seed = next(); break;
      case '--admin': s.admin = true; break;
      case '--admin-port': s.adminPort = Number(next()); break;
      case '--port-file': s.portFile = next(); break;
      case '--exit-with-stdin': s.exitWithStdin = true; break;
      case '--redis': s.redis = next(); break;
      case '--manual-room-clock': s.manualRoomClock = true; break;
      case '--referee': s.referee = next(); break;
      case '--referee-processes': s.refereeProcesses = Number(next()); break;
      default: throw new Error(`unknown argument ${a}`);
    }
  }
  if (!Number.isInteger(s.port) || s.port < 0 || s.port > 65535) throw new Error('bad port');
  if (!Number.isInteger(s.adminPort) || s.adminPort < 0 || s.adminPort > 65535) throw new Error('bad admin port');
  if (s.adminKey !== null && s.adminKey.length < 16) throw new Error('the admin key needs at least 16 characters');
  if (!s.passwordKey) throw new Error('empty password key');
  if (!Number.isInteger(s.refereeProcesses) || s.refereeProcesses < 1 || s.refereeProcesses > 16) throw new Error('bad referee process count');
  return s;
}

module.exports = { parseArgs, DEFAULT_SEED, DEFAULT_PASSWORD_KEY, MAX_BODY };
