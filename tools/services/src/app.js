'use strict';
// Builds the services on one database: the back end now, more services mount beside it.
const crypto = require('node:crypto');
const express = require('express');
const db = require('./db');
const { Catalog } = require('./backend/catalog');
const { createBackend } = require('./backend');
const { createAdmin, keyGuard } = require('./admin');
const { Control } = require('./control');
const { ServiceClock } = require('./clock');
const { createMultiplayer } = require('./multiplayer');
const { logBadRequest, reasonOf, statusOf } = require('./requestLog');

function createServices(settings) {
  const database = db.open(settings.db);
  const catalog = Catalog.load(settings.seed);
  const clock = new ServiceClock();
  const control = new Control();
  const backend = createBackend({ db: database, catalog, settings, clock, control });
  const multiplayer = createMultiplayer({ db: database, catalog, settings, clock, backend });

  const app = express();
  app.disable('x-powered-by');
  app.set('etag', false);
  // The services listen on loopback only: a peer there is this host, and a reverse proxy on
  // it names the player's address in X-Forwarded-For (what failed logins are counted by).
  app.set('trust proxy', 'loopback');
  app.use(backend.router);
  app.use(multiplayer.router);
  finish(app);

  // The test switches listen apart: their own loopback port, a key only the starter learns.
  let adminApp = null;
  const adminKey = settings.admin ? settings.adminKey || crypto.randomBytes(24).toString('base64url') : null;
  if (settings.admin) {
    adminApp = express();
    adminApp.disable('x-powered-by');
    adminApp.set('etag', false);
    adminApp.use(keyGuard(adminKey));
    adminApp.use(createAdmin({ control, clock, store: backend.store, tournaments: backend.backend.tournaments }));
    adminApp.use(multiplayer.adminRouter);
    finish(adminApp);
  }

  return { app, adminApp, adminKey, db: database, catalog, clock, control, backend, multiplayer };
}

// What no route answered, and a request no route could read (a broken or oversized body): a
// short answer and one log line, in place of the framework's page with the stack.
function finish(app) {
  app.use((req, res) => res.status(404).type('text/plain').send('Not found'));
  app.use((err, req, res, next) => {
    if (!err) return next();
    logBadRequest(req, err);
    if (res.headersSent) return res.destroy();
    const status = statusOf(err);
    res.status(status).type('application/json').send(JSON.stringify({ error: status < 500 ? reasonOf(err) : 'failed' }));
  });
}

function bind(app, port) {
  return new Promise((resolve, reject) => {
    const server = app.listen(port, '127.0.0.1');
    server.once('error', reject);
    server.once('listening', () => resolve(server));
  });
}

// Starts listening on loopback (the test switches on their own port, in services.adminPort);
// resolves with the game's bound port.
async function listen(services, settings) {
  if (services.adminApp) {
    services.adminServer = await bind(services.adminApp, settings.adminPort);
    services.adminPort = services.adminServer.address().port;
  }
  const server = await bind(services.app, settings.port);
  services.server = server;
  const port = server.address().port;
  await services.multiplayer.attach(server, port);
  return port;
}

async function close(services) {
  services.control.held = [];
  await services.multiplayer.close();
  for (const server of [services.server, services.adminServer]) {
    if (!server) continue;
    server.closeAllConnections();
    await new Promise((resolve) => server.close(() => resolve()));
  }
  services.db.close();
}

module.exports = { createServices, listen, close };
