'use strict';
// The service as a process: the first line names the port, the port file agrees, and it
// stops when its standard input closes.
const test = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const SERVER = path.join(__dirname, '..', 'src', 'server.js');

function firstLine(stream) {
  return new Promise((resolve, reject) => {
    let text = '';
    stream.on('data', (chunk) => {
      text += chunk;
      const nl = text.indexOf('\n');
      if (nl >= 0) resolve(text.slice(0, nl));
    });
    stream.on('end', () => reject(new Error(`no line: ${text}`)));
  });
}

// The time-outs only keep a broken build from hanging the run; nothing waits on them.
const FAILSAFE = { timeout: 300000 };

test('started as a process it announces its port and stops with its input', FAILSAFE, async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'services-proc-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const portFile = path.join(dir, 'port');
  const db = path.join(dir, 'db', 'services.sqlite');
  const child = spawn(process.execPath, [SERVER, '--port', '0', '--db', db, '--port-file', portFile, '--exit-with-stdin'],
    { stdio: ['pipe', 'pipe', 'inherit'] });
  const exited = new Promise((resolve) => child.once('exit', (code) => resolve(code)));
  t.after(() => child.kill());
  const line = await firstLine(child.stdout);
  const m = /^services listening on http:\/\/127\.0\.0\.1:(\d+)\/$/.exec(line);
  assert.ok(m, line);
  assert.equal(fs.readFileSync(portFile, 'utf8'), `${m[1]}\n`);
  const r = await (await fetch(`http://127.0.0.1:${m[1]}/api/getTime`, { method: 'POST' })).json();
  assert.ok(r.d.t > 0);
  assert.equal(fs.statSync(db).mode & 0o077, 0, 'the database is the owner\'s only');
  // Closing the read side of its output first must not matter.
  child.stdout.destroy();
  child.stdin.end();
  assert.equal(await exited, 0);
});

test('bad arguments stop it with a reason', FAILSAFE, async () => {
  for (const args of [['--port', 'x'], ['--nope'], ['--db']]) {
    const child = spawn(process.execPath, [SERVER, ...args], { stdio: ['ignore', 'ignore', 'pipe'] });
    let err = '';
    child.stderr.on('data', (c) => { err += c; });
    const code = await new Promise((resolve) => child.once('exit', resolve));
    assert.equal(code, 2, args.join(' '));
    assert.match(err, /^services: /);
  }
});
