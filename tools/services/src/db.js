'use strict';
// The one SQLite database of the stand-in services. Every module adds its own tables
// through `migrate`, so later services can share the file.
const fs = require('node:fs');
const path = require('node:path');
const Database = require('better-sqlite3');

const BUSY_TIMEOUT_MS = 5000;

function open(file) {
  if (file !== ':memory:') fs.mkdirSync(path.dirname(path.resolve(file)), { recursive: true });
  const db = new Database(file);
  // Several service processes may share the file. A write waits for another process's write
  // (up to BUSY_TIMEOUT_MS) instead of failing with "database is locked"; that wait only
  // helps a transaction that takes the write lock as it begins, so every transaction here is
  // run with .immediate(): a deferred one that read first would fail at its first write when
  // another process wrote meanwhile, whatever the timeout.
  db.pragma(`busy_timeout = ${BUSY_TIMEOUT_MS}`);
  db.pragma('journal_mode = WAL');
  db.pragma('foreign_keys = ON');
  db.exec('CREATE TABLE IF NOT EXISTS schema_versions (module TEXT PRIMARY KEY, version INTEGER NOT NULL)');
  return db;
}

// Runs the module's steps past its stored version, each in one transaction; the version is
// read again inside it, so processes starting together run each step once.
function migrate(db, module, steps) {
  const stored = db.prepare('SELECT version FROM schema_versions WHERE module = ?');
  for (let version = 0; version < steps.length; version++) {
    db.transaction(() => {
      const row = stored.get(module);
      if ((row ? row.version : 0) > version) return;
      db.exec(steps[version]);
      db.prepare('INSERT INTO schema_versions (module, version) VALUES (?, ?) ' +
        'ON CONFLICT(module) DO UPDATE SET version = excluded.version').run(module, version + 1);
    }).immediate();
  }
}

module.exports = { open, migrate, BUSY_TIMEOUT_MS };
