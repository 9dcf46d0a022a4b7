'use strict';
// The desktop's push service: devices register for a player id and a token, tag their
// record, and post notifications to be delivered later. Nothing is delivered; the service
// keeps what it was given (bounded) for the test switches to read. Every field is checked:
// any request may come from a modified client.
const crypto = require('node:crypto');
const express = require('express');

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/;
const TAG_KEY = /^[a-z_]{1,32}$/;
const MAX_TAG_VALUE = 128;
const MAX_TAGS = 16;
const MAX_TEXT = 512;
const MAX_DEVICES = 4096;
const MAX_POSTS = 256;
const MAX_DELAY_SECONDS = 30 * 24 * 3600;

class PushRecords {
  constructor() { this.clear(); }
  clear() {
    this.devices = new Map(); // player id → { app, token, tags }
    this.posts = []; // the notifications accepted, oldest first
  }
}

function createPush({ clock }) {
  const records = new PushRecords();
  const router = express.Router();
  router.use('/push', express.json({ limit: 16 * 1024 }));

  const refuse = (res, why) => res.status(400).json({ errors: [why] });
  const appOf = (body) => (body && typeof body.app_id === 'string' && UUID.test(body.app_id) ? body.app_id : null);

  router.post('/push/players', (req, res) => {
    const app = appOf(req.body);
    if (!app) return refuse(res, 'app_id must be an application identifier');
    if (records.devices.size >= MAX_DEVICES) records.devices.delete(records.devices.keys().next().value);
    const id = crypto.randomUUID();
    const token = crypto.randomBytes(16).toString('hex');
    records.devices.set(id, { app, token, tags: {} });
    res.json({ id, token });
  });

  router.post('/push/players/:id/tags', (req, res) => {
    const app = appOf(req.body);
    const device = records.devices.get(req.params.id);
    if (!app || !device || device.app !== app) return refuse(res, 'no such device');
    const tags = req.body.tags;
    if (!tags || typeof tags !== 'object' || Array.isArray(tags)) return refuse(res, 'tags must be an object');
    const entries = Object.entries(tags);
    if (entries.length === 0) return refuse(res, 'no tags');
    for (const [k, v] of entries) {
      if (!TAG_KEY.test(k) || typeof v !== 'string' || v.length > MAX_TAG_VALUE) return refuse(res, `bad tag "${k.slice(0, 32)}"`);
    }
    const merged = { ...device.tags, ...tags };
    if (Object.keys(merged).length > MAX_TAGS) return refuse(res, 'too many tags');
    device.tags = merged;
    res.json({ success: true });
  });

  const textObject = (o) => o && typeof o === 'object' && !Array.isArray(o) &&
    Object.keys(o).length > 0 && Object.entries(o).every(([k, v]) => /^[a-z]{2,3}$/.test(k) && typeof v === 'string' && v.length <= MAX_TEXT);

  router.post('/push/notifications', (req, res) => {
    const app = appOf(req.body);
    const n = req.body && req.body.notification;
    if (!app || !n || typeof n !== 'object') return refuse(res, 'app_id and notification are needed');
    const ids = n.include_player_ids;
    if (!Array.isArray(ids) || ids.length !== 1 || typeof ids[0] !== 'string') return refuse(res, 'one player id is needed');
    const device = records.devices.get(ids[0]);
    if (!device || device.app !== app) return refuse(res, 'no such player');
    if (!textObject(n.headings) || !textObject(n.contents)) return refuse(res, 'headings and contents must be texts');
    const at = typeof n.send_after === 'string' && n.send_after.length <= 64 ? Date.parse(n.send_after) : NaN;
    const now = clock.now();
    if (!Number.isFinite(at) || at / 1000 > now + MAX_DELAY_SECONDS) return refuse(res, 'send_after must be a time');
    const id = crypto.randomUUID();
    records.posts.push({
      id, app, player: ids[0], headings: n.headings, contents: n.contents,
      sendAfter: Math.floor(at / 1000), smallIcon: typeof n.small_icon === 'string' ? n.small_icon.slice(0, 64) : null,
      largeIcon: typeof n.large_icon === 'string' ? n.large_icon.slice(0, 64) : null, postedAt: now,
    });
    if (records.posts.length > MAX_POSTS) records.posts.shift();
    res.json({ id, recipients: 1 });
  });

  // A body that is not JSON, or too large.
  router.use('/push', (err, req, res, next) => {
    if (!err) return next();
    refuse(res, 'unreadable body');
  });

  // What the test switch shows: every device with its tags, and the posts.
  const snapshot = () => ({
    devices: [...records.devices].map(([id, d]) => ({ id, app: d.app, tags: d.tags })),
    posts: records.posts,
  });
  return { router, records, snapshot };
}

module.exports = { createPush };
