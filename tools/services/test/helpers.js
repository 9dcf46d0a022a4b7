'use strict';
// Starts a server on a free loopback port with an in-memory database, and talks to it.
const { createServices, listen, close } = require('../src/app');
const { parseArgs } = require('../src/settings');
const { scramble } = require('../src/backend/secrets');
const { SCRIPTED_REFEREE } = require('./referees');

async function start(extra = {}) {
  const settings = { ...parseArgs(['--port', '0', '--admin', '--referee', SCRIPTED_REFEREE], {}), ...extra };
  const services = createServices(settings);
  const port = await listen(services, settings);
  const base = `http://127.0.0.1:${port}/`;
  let device = 0;
  const api = {
    services, settings, base, port,
    // Posts one operation; answers the parsed envelope (or the raw text when it is none).
    async post(path, fields = {}) {
      const res = await fetch(`${base}api${path}`, {
        method: 'POST',
        headers: { 'content-type': 'application/x-www-form-urlencoded' },
        body: new URLSearchParams(fields).toString(),
      });
      const text = await res.text();
      let body;
      try { body = JSON.parse(text); } catch { return { status: res.status, text }; }
      // The HTTP status rides along without taking part in comparisons.
      if (body && typeof body === 'object') Object.defineProperty(body, 'httpStatus', { value: res.status });
      return body;
    },
    // A test switch, on the switches' own port with their key.
    async admin(path, body = {}) {
      if (!services.adminPort) return { status: 404, body: null };
      const res = await fetch(`http://127.0.0.1:${services.adminPort}/admin${path}`, {
        method: 'POST',
        headers: { 'content-type': 'application/json', authorization: `Bearer ${services.adminKey}` },
        body: JSON.stringify(body),
      });
      return { status: res.status, body: await res.json().catch(() => null) };
    },
    scramble: (p) => scramble(p, settings.passwordKey),
    nextDevice: () => `device-${++device}-${Math.random().toString(36).slice(2)}`,
    async register(name, password = 'secret1') {
      const r = await api.post('/registerUser', { u: name, p: api.scramble(password), d: '0', i: api.nextDevice() });
      if (!r.d) throw new Error(`register ${name}: ${JSON.stringify(r)}`);
      return r.d.t;
    },
    async guest() {
      const r = await api.post('/registerGuest', { d: '0', i: api.nextDevice() });
      if (!r.d) throw new Error(`guest: ${JSON.stringify(r)}`);
      return r.d.t;
    },
    async me(tkn) { return (await api.post('/getUserPrivateProfile', { tkn })).d; },
    close: () => close(services),
  };
  return api;
}

const codesOf = (answer) => (answer.err || []).map((e) => e.id);

module.exports = { start, codesOf };
