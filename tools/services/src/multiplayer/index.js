'use strict';
// The multiplayer service: rooms on the Colyseus engine, the object store and the
// game-request inbox, in the services' process and on their database. With a Redis address
// several processes share the rooms (each announces its own address to the clients).
const express = require('express');
const { Server, matchMaker } = require('@colyseus/core');
const { WebSocketTransport } = require('@colyseus/ws-transport');
const { identify, bearer, parseUserId, IdentityError } = require('./identity');
const { Storage, StorageError } = require('./storage');
const { RealTimers, ManualTimers } = require('./timers');
const { ctx } = require('./rooms/base');
const { QuickLobby } = require('./rooms/QuickLobby');
const { QuickMatch, FriendlyMatch, TournamentMatch } = require('./rooms/MatchRoom');
const { ChatRoom } = require('./rooms/ChatRoom');
const { RoomSwitches, mountSwitches } = require('./switches');
const { MAX_BODY } = require('../settings');

const ROOM_TYPES = { QuickLobby, QuickMatch, FriendlyMatch, TournamentMatch, Chat: ChatRoom };

// The engine's matchmaking route gathers a request's whole body before it looks at it. This
// puts a bound in front of it: a body declared or found larger than MAX_BODY is answered 413
// and its connection closed before more of it is read. The test is the engine's own.
function boundMatchmakingBodies(httpServer) {
  const listeners = httpServer.listeners('request').slice();
  httpServer.removeAllListeners('request');
  httpServer.on('request', (req, res) => {
    if (req.url.indexOf(`/${matchMaker.controller.matchmakeRoute}`) !== -1) {
      const refuse = () => {
        if (!res.headersSent) res.writeHead(413, { 'content-type': 'application/json', connection: 'close' });
        res.end(JSON.stringify({ error: 'body too large' }));
        req.destroy();
      };
      const declared = Number(req.headers['content-length']);
      if (declared > MAX_BODY) return refuse();
      let seen = 0;
      req.on('data', (chunk) => {
        seen += chunk.length;
        if (seen > MAX_BODY) refuse();
      });
    }
    for (const l of listeners) l.call(httpServer, req, res);
  });
}

function createMultiplayer({ db, catalog, settings, clock, backend }) {
  const store = backend.store;
  const storage = new Storage(db, clock);
  const timers = settings.admin && settings.manualRoomClock ? new ManualTimers() : new RealTimers();
  const switches = new RoomSwitches();
  switches.recording = Boolean(settings.admin);
  const svc = {
    db, store, storage, timers, catalog, clock, switches, tournaments: backend.backend.tournaments, friends: backend.backend.friends,
  };
  let gameServer = null;

  const router = express.Router();
  router.use('/mp', express.json({ limit: MAX_BODY }));

  // Every call: the caller's account from its token and claimed id ("u0" reaches nothing).
  const route = (path, fn, { allowGuest = false } = {}) => router.post(`/mp${path}`, (req, res) => {
    try {
      const body = req.body && typeof req.body === 'object' && !Array.isArray(req.body) ? req.body : {};
      const user = identify(store, bearer(req.headers.authorization), body.userId, { allowGuest });
      res.json(fn(user, body) ?? { ok: true });
    } catch (e) {
      if (e instanceof IdentityError || e instanceof StorageError) return res.status(e.status).json({ error: e.message });
      console.error(`multiplayer ${path}: ${e.message}`);
      res.status(500).json({ error: 'failed' });
    }
  });

  route('/auth', (user, body) => ({ userId: body.userId }), { allowGuest: true });
  route('/db/load', (user, b) => ({ objects: storage.load(user, b.table, b.keys) }), { allowGuest: true });
  route('/db/create', (user, b) => storage.write(user, b.table, b.key, b.object, { create: true }), { allowGuest: true });
  route('/db/save', (user, b) => storage.write(user, b.table, b.key, b.object, { create: false }), { allowGuest: true });
  route('/db/delete', (user, b) => storage.remove(user, b.table, b.keys), { allowGuest: true });
  route('/requests/refresh', (user) => ({ requests: storage.inbox(user) }), { allowGuest: true });
  route('/requests/delete', (user, b) => storage.deleteRequests(user, b.ids), { allowGuest: true });
  route('/requests/send', (user, b) => {
    if (!user) throw new StorageError(403, 'log in first');
    if (!Array.isArray(b.requests) || b.requests.length === 0 || b.requests.length > 50) {
      throw new StorageError(400, 'requests must be a list of 1 to 50');
    }
    const checked = b.requests.map((r) => {
      const to = r && parseUserId(r.recipient);
      if (!to || !store.user(to)) throw new StorageError(400, 'unknown recipient');
      return { to, type: r.type, data: r.data };
    });
    db.transaction(() => { for (const r of checked) storage.sendAs(user.id, r.to, r.type, r.data); }).immediate();
  }, { allowGuest: true });

  // Test switches, on the switches' own server (behind its key).
  const adminRouter = express.Router();
  if (settings.admin) {
    adminRouter.use('/admin', express.json({ limit: MAX_BODY }));
    adminRouter.post('/admin/rooms/advance', (req, res) => {
      const ms = req.body && req.body.ms;
      if (!(timers instanceof ManualTimers)) return res.status(400).json({ error: 'room clock is not manual' });
      if (!Number.isFinite(ms) || ms < 0 || ms > 86400000) return res.status(400).json({ error: '"ms" must be 0 to 86400000' });
      timers.advance(ms);
      res.json({ now: timers.now() });
    });
    adminRouter.post('/admin/rooms/list', async (req, res) => {
      const rooms = await matchMaker.query({});
      res.json({ rooms: rooms.map((r) => ({ roomId: r.roomId, name: r.name, clients: r.clients, processId: r.processId })) });
    });
    mountSwitches(adminRouter, svc);
  }

  // Starts the room engine on the listening HTTP server of the services.
  async function attach(httpServer, port) {
    let presence;
    let driver;
    if (settings.redis) {
      const { RedisPresence } = require('@colyseus/redis-presence');
      const { RedisDriver } = require('@colyseus/redis-driver');
      presence = new RedisPresence(settings.redis);
      driver = new RedisDriver(settings.redis);
      // A Redis that cannot be reached stops the start with a reason instead of a silent wait.
      try {
        await new Promise((resolve, reject) => {
          if (presence.pub.status === 'ready') return resolve();
          presence.pub.once('ready', resolve);
          presence.pub.once('error', (e) => reject(new Error(`cannot reach Redis at ${settings.redis}: ${e.message}`)));
        });
      } catch (e) {
        presence.shutdown();
        await driver.shutdown().catch(() => {});
        throw e;
      }
    }
    const transport = new WebSocketTransport({ server: httpServer, maxPayload: 96 * 1024, pingInterval: 0 });
    ctx.current = svc;
    gameServer = new Server({
      transport, presence, driver, greet: false, gracefullyShutdown: false,
      publicAddress: `127.0.0.1:${port}`,
    });
    boundMatchmakingBodies(httpServer);
    for (const [name, klass] of Object.entries(ROOM_TYPES)) gameServer.define(name, klass).filterBy(['roomKey']);
    await matchMaker.accept();
  }

  async function close() {
    if (!gameServer) return;
    const server = gameServer;
    gameServer = null;
    try {
      await server.gracefullyShutdown(false);
    } catch (e) {
      console.error(`multiplayer shutdown: ${e.message || e}`);
    }
  }

  return { router, adminRouter, attach, close, storage, timers, switches };
}

module.exports = { createMultiplayer, ROOM_TYPES };
