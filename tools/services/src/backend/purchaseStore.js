'use strict';
// The desktop's stand-in of the platform store that sells gold packs for money, under /store
// on the back end's own address. A client opens an order, the player pays or cancels it on
// the order's page, the client polls the order for its purchase token and hands the token to
// the back end ("/buyGold"), which verifies it here. The store takes no login token: the back
// end ties a paid order to an account by its payload, the purchase key of that account's
// "/buyGold". It answers loopback peers only (a reverse proxy's requests carry the player's
// address and are refused too): money is never taken from the internet by this stand-in.
const crypto = require('node:crypto');
const express = require('express');
const { KEY } = require('./purchaseKeys');

const ORDER_ID = /^[0-9a-f]{24}$/;
const TOKEN = /^[A-Za-z0-9_-]{16,128}$/;
const PRODUCT = /^goldPack-(\d{1,9})$/;
const AMOUNT = /^\d{1,10}$/;
// Orders not paid are forgotten after a day, and the store keeps at most this many.
const UNPAID_LIFETIME_SECONDS = 86400;
const MAX_ORDERS = 10000;

const productOf = (pack) => `goldPack-${pack.id}`;

function isLoopback(address) {
  const a = String(address || '');
  return a === '::1' || a.startsWith('127.') || a.startsWith('::ffff:127.');
}

// Only this host's own programs, and never through a proxy that forwards someone else's request.
function loopbackOnly(req, res, next) {
  const proxied = req.headers['x-forwarded-for'] !== undefined || req.headers.forwarded !== undefined;
  if (!isLoopback(req.socket.remoteAddress) || proxied) return res.status(403).type('text/plain').send('Forbidden');
  next();
}

const escapeHtml = (text) => String(text).replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]);

function page(title, body) {
  return `<!doctype html><html><head><meta charset="utf-8"><title>${escapeHtml(title)}</title></head><body>${body}</body></html>`;
}

class PurchaseStore {
  constructor({ db, catalog, clock }) {
    this.db = db;
    this.catalog = catalog;
    this.clock = clock;
    this.q = {
      put: db.prepare('INSERT INTO store_orders (id, product, amount, payload, state, created_at) VALUES (?, ?, ?, ?, \'pending\', ?)'),
      get: db.prepare('SELECT * FROM store_orders WHERE id = ?'),
      byToken: db.prepare('SELECT * FROM store_orders WHERE token = ?'),
      settle: db.prepare('UPDATE store_orders SET state = ?, token = ? WHERE id = ? AND state = \'pending\''),
      dropUnpaid: db.prepare('DELETE FROM store_orders WHERE created_at < ? AND state <> \'paid\''),
      count: db.prepare('SELECT COUNT(*) AS n FROM store_orders'),
      dropOldest: db.prepare('DELETE FROM store_orders WHERE id IN (SELECT id FROM store_orders ORDER BY created_at, rowid LIMIT ?)'),
    };
  }

  // The pack a product names, or null.
  packOf(product) {
    const m = typeof product === 'string' ? PRODUCT.exec(product) : null;
    return m ? this.catalog.goldPack(Number(m[1])) : null;
  }

  // A new pending order; throws a reason for a bad form.
  open({ product, amount, payload }) {
    const pack = this.packOf(product);
    if (!pack) throw new Error('no such product');
    if (typeof amount !== 'string' || !AMOUNT.test(amount) || Number(amount) > pack.p) throw new Error('amount must be a whole number up to the price');
    if (typeof payload !== 'string' || !KEY.test(payload)) throw new Error('payload must be 16 to 64 letters and digits');
    const id = crypto.randomBytes(12).toString('hex');
    this.db.transaction(() => {
      const now = this.clock.now();
      this.q.dropUnpaid.run(now - UNPAID_LIFETIME_SECONDS);
      const over = this.q.count.get().n - (MAX_ORDERS - 1);
      if (over > 0) this.q.dropOldest.run(over);
      this.q.put.run(id, productOf(pack), Number(amount), payload, now);
    }).immediate();
    return id;
  }

  order(id) { return typeof id === 'string' && ORDER_ID.test(id) ? this.q.get.get(id) || null : null; }

  // Pays or cancels a pending order; answers the order as it then stands.
  settle(id, action) {
    return this.db.transaction(() => {
      const order = this.order(id);
      if (!order || order.state !== 'pending') return order;
      const token = action === 'pay' ? crypto.randomBytes(24).toString('base64url') : null;
      this.q.settle.run(action === 'pay' ? 'paid' : 'cancelled', token, id);
      return this.order(id);
    }).immediate();
  }

  // The paid order a purchase token belongs to, or null. Run inside the caller's transaction.
  paidOrder(token) {
    if (typeof token !== 'string' || !TOKEN.test(token)) return null;
    const order = this.q.byToken.get(token);
    return order && order.state === 'paid' ? order : null;
  }

  router() {
    const router = express.Router();
    const form = express.urlencoded({ extended: false, limit: 4096, parameterLimit: 10 });
    router.use('/store', loopbackOnly);

    router.post('/store/orders', form, (req, res) => {
      const body = req.body || {};
      let id;
      try {
        id = this.open({ product: body.product, amount: body.amount, payload: body.payload });
      } catch (e) {
        return res.status(400).json({ error: e.message });
      }
      const host = req.socket.localAddress.includes(':') ? `[${req.socket.localAddress}]` : req.socket.localAddress;
      res.json({ order: id, page: `http://${host}:${req.socket.localPort}/store/pay/${id}` });
    });

    router.get('/store/orders/:order', (req, res) => {
      const order = this.order(req.params.order);
      if (!order) return res.status(404).json({ error: 'no such order' });
      res.json(order.state === 'paid' ? { state: order.state, token: order.token } : { state: order.state });
    });

    const describe = (order) => {
      const pack = this.packOf(order.product);
      const gold = pack ? Math.floor(pack.pr) : 0;
      return `<p>${escapeHtml(gold)} gold (${escapeHtml(order.product)})</p><p>Price: ${escapeHtml(order.amount)} Toman</p>`;
    };

    router.get('/store/pay/:order', (req, res) => {
      res.type('text/html; charset=utf-8');
      const order = this.order(req.params.order);
      if (!order) return res.status(404).send(page('Not found', '<p>There is no such order.</p>'));
      if (order.state !== 'pending') {
        return res.send(page('Order', `${describe(order)}<p>This order is ${escapeHtml(order.state)}.</p>`));
      }
      const action = `/store/pay/${escapeHtml(order.id)}`;
      res.send(page('Pay for your order', `<h1>Pay for your order</h1>${describe(order)}` +
        `<form method="post" action="${action}"><input type="hidden" name="action" value="pay"><button type="submit">Pay</button></form>` +
        `<form method="post" action="${action}"><input type="hidden" name="action" value="cancel"><button type="submit">Cancel</button></form>`));
    });

    router.post('/store/pay/:order', form, (req, res) => {
      res.type('text/html; charset=utf-8');
      const action = req.body && req.body.action;
      if (action !== 'pay' && action !== 'cancel') return res.status(400).send(page('Order', '<p>Choose to pay or to cancel.</p>'));
      const order = this.settle(req.params.order, action);
      if (!order) return res.status(404).send(page('Not found', '<p>There is no such order.</p>'));
      const wanted = action === 'pay' ? 'paid' : 'cancelled';
      if (order.state !== wanted) return res.status(409).send(page('Order', `<p>This order is ${escapeHtml(order.state)} already.</p>`));
      res.send(page('Order', `${describe(order)}<p>${order.state === 'paid' ? 'Paid. You can go back to the game.' : 'Cancelled.'}</p>`));
    });

    // A form the reader refused (too large, bad encoding).
    router.use('/store', (err, req, res, next) => {
      if (!err) return next();
      res.status(400).json({ error: 'unreadable request' });
    });
    return router;
  }
}

module.exports = { PurchaseStore, productOf, isLoopback, loopbackOnly, TOKEN };
