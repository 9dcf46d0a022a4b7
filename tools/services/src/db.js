'use strict';
// The one SQLite database of the stand-in services. Every module adds its own tables
// through `migrate`, so later services can share the file.
const fs = require('node:fs');
const path = require('node:path');
const Database = require('better-sqlite3');

function open(file) {
  if (file !== ':memory:') fs.mkdirSync(path.dirname(path.resolve(file)), { recursive: true });
  const db = new Database(file);
  db.pragma('journal_mode = WAL');
  db.pragma('foreign_keys = ON');
  db.pragma('busy_timeout = 2000');
  db.exec('CREATE TABLE IF NOT EXISTS schema_versions (module TEXT PRIMARY KEY, version INTEGER NOT NULL)');
  return db;
}

// Runs the module's steps past its stored version, each in one transaction.
function migrate(db, module, steps) {
  const row = db.prepare('SELECT version FROM schema_versions WHERE module = ?').get(module);
  let version = row ? row.version : 0;
  for (; version < steps.length; version++) {
    db.transaction(() => {
      db.exec(steps[version]);
      db.prepare('INSERT INTO schema_versions (module, version) VALUES (?, ?) ' +
        'ON CONFLICT(module) DO UPDATE SET version = excluded.version').run(module, version + 1);
    })();
  }
}

module.exports = { open, migrate };
