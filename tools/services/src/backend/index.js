'use strict';
// The back end: one POST per operation under /api, answered in the envelope {d, err, v}.
const express = require('express');
const { migrate } = require('../db');
const { ApiError, codes } = require('./codes');
const { Store } = require('./store');
const { PurchaseKeys } = require('./purchaseKeys');
const { PurchaseStore } = require('./purchaseStore');
const { newsPicture } = require('./pictures');
const { MAX_BODY } = require('../settings');
const { logBadRequest, statusOf } = require('../requestLog');

const MODULES = [require('./accounts'), require('./shop'), require('./friends'), require('./tournament'), require('./general')];

function createBackend({ db, catalog, settings, clock, control }) {
  migrate(db, 'backend', require('./schema'));
  const store = new Store(db, catalog, clock);
  const purchaseKeys = new PurchaseKeys(db);
  const purchaseStore = new PurchaseStore({ db, catalog, clock });
  seedDiscountCodes(db, catalog);

  const ops = new Map();
  const backend = {
    db, catalog, settings, store, control, purchaseStore,
    op(path, options, handler) {
      if (ops.has(path)) throw new Error(`operation ${path} twice`);
      ops.set(path, { ...options, handler });
    },
  };
  for (const m of MODULES) m.register(backend);

  const envelopeVersion = () => (control.version !== null ? control.version : catalog.version);
  const send = (res, body, status = 200) => {
    if (res.headersSent || res.destroyed) return;
    res.status(status).type('application/json').send(JSON.stringify(body));
  };
  const sendError = (res, entries, status = 200) => send(res, { err: entries, v: envelopeVersion() }, status);

  // Runs one operation in one transaction and answers it. An operation's `prepare` step
  // (password hashing) runs first, off the transaction and the event loop; its result reaches
  // the handler as `before`. A purchase's key is applied in the same transaction
  // (purchaseKeys.js). `dropAnswer`: the connection is cut in place of the answer.
  async function answer(req, res, path, fields, { dropAnswer = false } = {}) {
    const op = ops.get(path);
    if (!op) return sendError(res, [{ id: codes.SOMETHING_WENT_WRONG }], 404);
    try {
      const before = op.prepare ? await op.prepare({ fields, address: req.ip }) : undefined;
      const data = db.transaction(() => {
        const token = typeof fields.tkn === 'string' ? fields.tkn : '';
        const user = token ? store.userByToken(token) : null;
        if ((op.token || op.needsUser) && !user) throw new ApiError(codes.NOT_LOGGED_IN);
        if (user) store.renewToken(token, path === '/getAppInit');
        // A banned player can still sign out (the ban popup offers it).
        if (user && (op.token || op.needsUser) && !op.allowBanned) {
          const left = user.banned_until - store.now();
          if (left > 0) throw new ApiError({ id: codes.BANNED, t: left, txt: user.ban_text || '' });
        }
        const baseUrl = `http://${req.socket.localAddress.includes(':') ? `[${req.socket.localAddress}]` : req.socket.localAddress}:${req.socket.localPort}/`;
        const run = () => op.handler({ fields, user, token, baseUrl, before });
        if (!op.purchase) return run();
        const key = PurchaseKeys.keyOf(fields);
        if (key === null && op.keyRequired) throw new ApiError(codes.SOMETHING_WENT_WRONG);
        return key === null ? run() : purchaseKeys.apply(user.id, key, path, fields, run);
      }).immediate();
      if (dropAnswer) return req.socket.destroy();
      send(res, { d: data, v: envelopeVersion() });
    } catch (e) {
      if (!(e instanceof ApiError)) console.error(`operation ${path} failed: ${e && e.message}`);
      if (dropAnswer) return req.socket.destroy();
      if (e instanceof ApiError) return sendError(res, e.entries);
      sendError(res, [{ id: codes.SOMETHING_WENT_WRONG }], 500);
    }
  }

  function applyFault(fault, req, res, path, fields) {
    switch (fault.mode) {
      case 'hang': control.hold(() => answer(req, res, path, fields)); return;
      case 'drop': req.socket.destroy(); return;
      case 'applyThenDrop': answer(req, res, path, fields, { dropAnswer: true }); return;
      case 'status': res.status(500).type('text/plain').send('Internal Server Error'); return;
      case 'body': res.status(200).type('application/json').send(fault.body); return;
      case 'err': sendError(res, fault.codes.map((id) => ({ id }))); return;
    }
  }

  const router = express.Router();
  const form = express.urlencoded({ extended: false, limit: MAX_BODY, parameterLimit: 100 });
  router.post('/api/*path', form, (req, res) => {
    const path = req.path.slice('/api'.length);
    const fields = {};
    for (const [k, v] of Object.entries(req.body || {})) if (typeof v === 'string') fields[k] = v;
    if (settings.admin) control.capture(path, fields);
    const fault = control.takeFault(path);
    if (fault) return applyFault(fault, req, res, path, fields);
    answer(req, res, path, fields);
  });

  // The Telegram join page: the login token is the last part of the path.
  router.get('/jointelegram/:token', (req, res) => {
    const user = store.userByToken(req.params.token);
    res.type('text/html; charset=utf-8');
    if (!user) return res.status(404).send('<!doctype html><title>Not found</title><p>This link is not valid.</p>');
    if (user.telegram_state === 0) store.update(user.id, { telegram_state: 1 });
    res.send('<!doctype html><title>Telegram</title><p>Thanks for joining! Your reward waits for you in the game.</p>');
  });

  router.use(purchaseStore.router());

  router.get('/news/:n.png', (req, res) => {
    const n = Number(req.params.n);
    if (!Number.isInteger(n) || n < 1 || n > 64) return res.status(404).end();
    res.type('image/png').send(newsPicture(n));
  });

  // A body the form reader refused (too large, bad encoding) still gets an envelope.
  router.use((err, req, res, next) => {
    if (!err) return next();
    logBadRequest(req, err);
    sendError(res, [{ id: codes.SOMETHING_WENT_WRONG }], statusOf(err));
  });

  return { router, store, ops, backend };
}

function seedDiscountCodes(db, catalog) {
  const put = db.prepare('INSERT OR IGNORE INTO discount_codes (code, amount, expires_at, max_uses, uses) VALUES (?, ?, ?, ?, ?)');
  for (const c of catalog.discountCodes) put.run(c.code, c.amount, c.expiresAt ?? null, c.maxUses ?? null, c.uses ?? 0);
}

module.exports = { createBackend };
