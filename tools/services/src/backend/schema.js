'use strict';
// Tables of the back end.
module.exports = [
  `
  CREATE TABLE users (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    username TEXT NOT NULL UNIQUE COLLATE NOCASE,
    pass_hash TEXT,
    guest INTEGER NOT NULL DEFAULT 0,
    device_id TEXT NOT NULL DEFAULT '',
    device_ios INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL,
    lang TEXT NOT NULL DEFAULT 'en',
    avatar INTEGER NOT NULL DEFAULT 0,
    level INTEGER NOT NULL DEFAULT 1,
    xp INTEGER NOT NULL DEFAULT 0,
    cups INTEGER NOT NULL DEFAULT 0,
    games_played INTEGER NOT NULL DEFAULT 0,
    wins INTEGER NOT NULL DEFAULT 0,
    gold INTEGER NOT NULL DEFAULT 0,
    energy INTEGER NOT NULL DEFAULT 0,
    cue_current INTEGER NOT NULL DEFAULT -1,
    email TEXT UNIQUE COLLATE NOCASE,
    first_name TEXT,
    last_name TEXT,
    phone TEXT,
    free_energy_at INTEGER,
    username_changes INTEGER NOT NULL DEFAULT 0,
    friend_slot_pack INTEGER NOT NULL DEFAULT 0,
    friends_ts INTEGER NOT NULL DEFAULT 1,
    telegram_state INTEGER NOT NULL DEFAULT 0,
    unlimited_energy_until INTEGER NOT NULL DEFAULT 0,
    banned_until INTEGER NOT NULL DEFAULT 0,
    ban_text TEXT
  );
  CREATE INDEX users_device ON users(device_id, created_at);
  CREATE INDEX users_cups ON users(cups DESC, id);
  CREATE TABLE tokens (
    hash TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    created_at INTEGER NOT NULL
  );
  CREATE INDEX tokens_user ON tokens(user_id);
  CREATE TABLE user_cues (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    cue_id INTEGER NOT NULL,
    owned INTEGER NOT NULL DEFAULT 0,
    charge INTEGER NOT NULL DEFAULT 0,
    shards INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (user_id, cue_id)
  );
  CREATE TABLE user_avatars (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    avatar_id INTEGER NOT NULL,
    PRIMARY KEY (user_id, avatar_id)
  );
  CREATE TABLE user_chat_packs (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    pack_id INTEGER NOT NULL,
    seq INTEGER NOT NULL,
    PRIMARY KEY (user_id, pack_id)
  );
  CREATE TABLE user_honors (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    honor_id INTEGER NOT NULL,
    count INTEGER NOT NULL DEFAULT 1,
    announced INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (user_id, honor_id)
  );
  CREATE TABLE friends (
    a INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    b INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    since INTEGER NOT NULL,
    PRIMARY KEY (a, b)
  );
  CREATE TABLE friend_requests (
    from_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    to_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    pending INTEGER NOT NULL DEFAULT 0,
    declines INTEGER NOT NULL DEFAULT 0,
    seq INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (from_id, to_id)
  );
  CREATE TABLE discount_codes (
    code TEXT PRIMARY KEY COLLATE NOCASE,
    amount REAL NOT NULL,
    expires_at INTEGER,
    max_uses INTEGER,
    uses INTEGER NOT NULL DEFAULT 0
  );
  CREATE TABLE discount_uses (
    code TEXT NOT NULL REFERENCES discount_codes(code) ON DELETE CASCADE,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    PRIMARY KEY (code, user_id)
  );
  CREATE TABLE tournament_matches (
    league INTEGER NOT NULL,
    edition INTEGER NOT NULL,
    round INTEGER NOT NULL,
    idx INTEGER NOT NULL,
    lid INTEGER NOT NULL,
    rid INTEGER NOT NULL,
    lo INTEGER NOT NULL DEFAULT 0,
    ro INTEGER NOT NULL DEFAULT 0,
    w INTEGER NOT NULL DEFAULT -1,
    PRIMARY KEY (league, edition, round, idx)
  );
  CREATE TABLE tournament_entrants (
    league INTEGER NOT NULL,
    edition INTEGER NOT NULL,
    seat INTEGER NOT NULL,
    user_id INTEGER NOT NULL,
    PRIMARY KEY (league, edition, seat)
  );
  `,
  // In-match honors: what a player said it earned and what the match rooms saw, each kept
  // until the other comes or it is too old to pair.
  `
  CREATE TABLE honor_evidence (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    honor_id INTEGER NOT NULL,
    kind TEXT NOT NULL,
    at INTEGER NOT NULL,
    PRIMARY KEY (user_id, honor_id, kind)
  );
  `,
  // Login tokens lapse unless renewed; the ones held when this came in start afresh.
  `
  ALTER TABLE tokens ADD COLUMN renewed_at INTEGER NOT NULL DEFAULT 0;
  UPDATE tokens SET renewed_at = CAST(strftime('%s', 'now') AS INTEGER);
  `,
  // Tournaments: who came to each match room, and the entrants the service plays itself
  // (1: their matches are decided by the service, 2: a service player plays their side).
  `
  ALTER TABLE tournament_matches ADD COLUMN la INTEGER NOT NULL DEFAULT 0;
  ALTER TABLE tournament_matches ADD COLUMN ra INTEGER NOT NULL DEFAULT 0;
  ALTER TABLE tournament_entrants ADD COLUMN scripted INTEGER NOT NULL DEFAULT 0;
  `,
  // Purchases: the keys applied (with the answer given, for a repeat), the store's orders and
  // the store tokens credited (each once).
  `
  CREATE TABLE purchase_keys (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    pk TEXT NOT NULL,
    path TEXT NOT NULL,
    fields TEXT NOT NULL,
    answer TEXT NOT NULL,
    seq INTEGER NOT NULL,
    PRIMARY KEY (user_id, pk)
  );
  CREATE INDEX purchase_keys_seq ON purchase_keys(user_id, seq);
  CREATE TABLE store_orders (
    id TEXT PRIMARY KEY,
    product TEXT NOT NULL,
    amount INTEGER NOT NULL,
    payload TEXT NOT NULL,
    state TEXT NOT NULL DEFAULT 'pending',
    token TEXT UNIQUE,
    created_at INTEGER NOT NULL
  );
  CREATE INDEX store_orders_age ON store_orders(created_at);
  CREATE TABLE gold_credits (
    token TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL,
    pack_id INTEGER NOT NULL,
    gold INTEGER NOT NULL,
    at INTEGER NOT NULL
  );
  `,
];
