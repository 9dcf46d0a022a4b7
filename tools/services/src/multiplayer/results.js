'use strict';
// A finished match written to both accounts in one transaction: cups, experience and
// levels, games and wins, gold of the reward box with a shard of the current cue, honors,
// the charge the match used of each current cue and the standard cues the new level and shards
// reach. Answers each player's result record.

const CUPS_WIN = 10;
const CUPS_LOSS = 5;
const XP_WIN = 30;
const XP_LOSS = 10;
const BOX_GOLD = 20;
const HONOR_FIRST_WIN = 1;

// Adds shards of a cue to an account (a cue it does not own keeps them unowned).
function addShards(db, userId, cueId, shards) {
  db.prepare('INSERT INTO user_cues (user_id, cue_id, owned, charge, shards) VALUES (?, ?, 0, 0, ?) ' +
    'ON CONFLICT(user_id, cue_id) DO UPDATE SET shards = shards + excluded.shards').run(userId, cueId, shards);
  const row = db.prepare('SELECT shards FROM user_cues WHERE user_id = ? AND cue_id = ?').get(userId, cueId);
  return { cid: cueId, sd: shards, s: row.shards };
}

// matchType: 1 quick, 2 friendly, 3 tournament, 4 quick of the stronger mode.
function writeResults({ db, store, catalog, switches }, { players, winner, matchType }) {
  const results = new Map();
  db.transaction(() => {
    players.forEach((id, i) => {
      const user = store.user(id);
      if (!user) return;
      const won = i === winner;
      const cupsBefore = user.cups;
      const cups = matchType === 2 ? cupsBefore
        : won ? cupsBefore + CUPS_WIN : Math.max(0, cupsBefore - CUPS_LOSS);
      let xp = user.xp + (won ? XP_WIN : XP_LOSS);
      let level = user.level;
      let leveledUp = false;
      while (xp >= store.xpForLevel(level)) {
        xp -= store.xpForLevel(level);
        level += 1;
        leveledUp = true;
      }
      const values = { cups, xp, level, games_played: user.games_played + 1, wins: user.wins + (won ? 1 : 0) };
      let box = null;
      const seeded = switches ? switches.takeBox(id) : null;
      if (won && !seeded) {
        values.gold = user.gold + BOX_GOLD;
        box = { gd: BOX_GOLD };
        const cue = db.prepare('SELECT cue_id, shards FROM user_cues WHERE user_id = ? AND cue_id = ?').get(id, user.cue_current);
        if (cue) {
          db.prepare('UPDATE user_cues SET shards = shards + 1 WHERE user_id = ? AND cue_id = ?').run(id, cue.cue_id);
          box.s = [{ cid: cue.cue_id, sd: 1, s: cue.shards + 1 }];
        }
      }
      if (seeded) {
        // A box the test switches set for this account's next result, won or lost, in place
        // of the winner's own.
        values.gold = user.gold + seeded.gd;
        box = { gd: seeded.gd };
        if (seeded.s.length > 0) box.s = seeded.s.map(({ cid, sd }) => addShards(db, id, cid, sd));
      }
      db.prepare('UPDATE user_cues SET charge = MAX(charge - 1, 0) WHERE user_id = ? AND cue_id = ? AND owned = 1')
        .run(id, user.cue_current);
      store.update(id, values);
      store.earnReachedCues(id);
      const honors = [];
      if (won && user.wins === 0 && catalog.honor(HONOR_FIRST_WIN)) {
        store.grantHonor(id, HONOR_FIRST_WIN, { announced: true });
        honors.push(HONOR_FIRST_WIN);
      }
      const record = {
        ud: store.privateUser(store.user(id)),
        iw: won,
        il: leveledUp,
        xd: won ? XP_WIN : XP_LOSS,
        cd: cups - cupsBefore,
        h: honors,
      };
      if (box) record.b = box;
      results.set(id, record);
    });
  }).immediate();
  return results;
}

module.exports = { writeResults, CUPS_WIN, CUPS_LOSS, XP_WIN, XP_LOSS, BOX_GOLD };
