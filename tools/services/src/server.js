'use strict';
// Entry point: node src/server.js [--port N] [--db PATH] [--seed FILE] [--admin] [--admin-port N] [--port-file FILE]
const fs = require('node:fs');
const { parseArgs } = require('./settings');
const { createServices, listen, close } = require('./app');

// A parent may stop reading once it has the first line; later output must not end the service.
process.stdout.on('error', () => {});
process.stderr.on('error', () => {});

async function main() {
  let settings;
  try {
    settings = parseArgs(process.argv.slice(2), process.env);
  } catch (e) {
    console.error(`services: ${e.message}`);
    process.exit(2);
  }
  // The database holds account data: readable by this user only.
  process.umask(0o077);
  const services = createServices(settings);
  const port = await listen(services, settings);
  if (settings.portFile) {
    const tmp = `${settings.portFile}.tmp`;
    fs.writeFileSync(tmp, `${port}\n`);
    fs.renameSync(tmp, settings.portFile);
  }
  console.log(`services listening on http://127.0.0.1:${port}/`);
  // Only the starter reads this, on its own pipe: where the test switches are, and their key.
  if (services.adminServer) console.log(`test switches on http://127.0.0.1:${services.adminPort}/ key ${services.adminKey}`);

  let stopping = false;
  const stop = async () => {
    if (stopping) return;
    stopping = true;
    await close(services);
    process.exit(0);
  };
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
  if (settings.exitWithStdin) {
    process.stdin.on('end', stop);
    process.stdin.on('close', stop);
    process.stdin.resume();
  }
}

main().catch((e) => {
  console.error(`services: ${e.message}`);
  process.exit(1);
});
