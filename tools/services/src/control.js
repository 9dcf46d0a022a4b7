'use strict';
// Test switches: faults per path, requests held unanswered, the envelope's version and the
// captured requests. Only the admin routes change them.
const crypto = require('node:crypto');

// applyThenDrop: the request is answered in full (a purchase is made), then the connection is
// cut in place of the answer, as a network failure after the server's work would.
const MODES = ['hang', 'drop', 'status', 'body', 'err', 'applyThenDrop'];
// Form fields that hold a login token or a (scrambled) password: captured only as a keyed
// digest, which tells a test whether two requests sent the same value and nothing more.
const SECRET_FIELDS = ['tkn', 'p', 'op'];

class Control {
  constructor() {
    this.digestKey = crypto.randomBytes(32);
    this.clear();
  }

  hidden(value) {
    return `hidden:${crypto.createHmac('sha256', this.digestKey).update(value, 'utf8').digest('hex').slice(0, 24)}`;
  }

  clear() {
    this.faults = [];
    this.held = [];
    this.version = null;
    this.captured = [];
    this.capturing = true;
  }

  addFault({ path, mode, count, body, codes }) {
    if (typeof path !== 'string' || !(path === '*' || path.startsWith('/'))) throw new Error('path must be "*" or start with "/"');
    if (!MODES.includes(mode)) throw new Error(`mode must be one of ${MODES.join(', ')}`);
    if (count !== undefined && count !== null && !(Number.isInteger(count) && count > 0)) throw new Error('count must be a positive integer');
    if (mode === 'body' && typeof body !== 'string') throw new Error('"body" needs a text');
    if (mode === 'err' && !(Array.isArray(codes) && codes.every(Number.isInteger))) throw new Error('"err" needs a list of integer codes');
    this.faults.push({ path, mode, left: count || null, body, codes });
  }

  // The fault that applies to this request, used up by one.
  takeFault(path) {
    const f = this.faults.find((x) => x.path === path || x.path === '*');
    if (!f) return null;
    if (f.left !== null && --f.left === 0) this.faults.splice(this.faults.indexOf(f), 1);
    return f;
  }

  hold(run) { this.held.push(run); }

  release() {
    this.faults = this.faults.filter((f) => f.mode !== 'hang');
    const held = this.held;
    this.held = [];
    for (const run of held) run();
    return held.length;
  }

  capture(path, fields) {
    const kept = { ...fields };
    for (const k of SECRET_FIELDS) if (typeof kept[k] === 'string') kept[k] = this.hidden(kept[k]);
    if (this.capturing) this.captured.push({ path, fields: kept });
    if (this.captured.length > 10000) this.captured.shift();
  }
}

module.exports = { Control, MODES };
