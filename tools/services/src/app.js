'use strict';
// Builds the services on one database: the back end now, more services mount beside it.
const express = require('express');
const db = require('./db');
const { Catalog } = require('./backend/catalog');
const { createBackend } = require('./backend');
const { createAdmin } = require('./admin');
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
  if (settings.admin) app.use(createAdmin({ control, clock, store: backend.store }));
  app.use(backend.router);
  app.use(multiplayer.router);
  app.use((req, res) => res.status(404).type('text/plain').send('Not found'));
  // A request no route could read (a broken or oversized body): a short JSON answer and one
  // log line, in place of the framework's page with the stack.
  app.use((err, req, res, next) => {
    if (!err) return next();
    logBadRequest(req, err);
    if (res.headersSent) return res.destroy();
    const status = statusOf(err);
    res.status(status).type('application/json').send(JSON.stringify({ error: status < 500 ? reasonOf(err) : 'failed' }));
  });

  return { app, db: database, catalog, clock, control, backend, multiplayer };
}

// Starts listening on loopback; resolves with the bound port.
function listen(services, settings) {
  return new Promise((resolve, reject) => {
    const server = services.app.listen(settings.port, '127.0.0.1');
    server.once('error', reject);
    server.once('listening', () => {
      services.server = server;
      const port = server.address().port;
      services.multiplayer.attach(server, port).then(() => resolve(port), reject);
    });
  });
}

async function close(services) {
  services.control.held = [];
  await services.multiplayer.close();
  if (services.server) {
    services.server.closeAllConnections();
    await new Promise((resolve) => services.server.close(() => resolve()));
  }
  services.db.close();
}

module.exports = { createServices, listen, close };
