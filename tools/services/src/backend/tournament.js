'use strict';
// Daily knockout tournaments of three leagues: 256 seats, 8 rounds, seats by cups.
const { codes, fail } = require('./codes');

const ROUNDS = 8;
const SEATS = 256;

function register(backend) {
  const { store, catalog, db } = backend;
  const t = catalog.tournament;
  const q = {
    entrants: db.prepare('SELECT e.seat, u.* FROM tournament_entrants e JOIN users u ON u.id = e.user_id ' +
      'WHERE e.league = ? AND e.edition = ? ORDER BY e.seat'),
    addEntrant: db.prepare('INSERT INTO tournament_entrants (league, edition, seat, user_id) VALUES (?, ?, ?, ?)'),
    matches: db.prepare('SELECT * FROM tournament_matches WHERE league = ? AND edition = ? ORDER BY round, idx'),
    addMatch: db.prepare('INSERT INTO tournament_matches (league, edition, round, idx, lid, rid, lo, ro, w) ' +
      'VALUES (@league, @edition, @round, @idx, @lid, @rid, 0, 0, -1)'),
    setMatch: db.prepare('UPDATE tournament_matches SET lid = @lid, rid = @rid, lo = @lo, ro = @ro, w = @w ' +
      'WHERE league = @league AND edition = @edition AND round = @round AND idx = @idx'),
    built: db.prepare('SELECT COUNT(*) AS n FROM tournament_matches WHERE league = ? AND edition = ?'),
  };

  // The league a player of these cups plays in: 1 legends, 2 champions, 3 professionals.
  const leagueOf = (cups) => {
    for (let i = 0; i < t.leagueCups.length; i++) if (cups >= t.leagueCups[i]) return i + 1;
    return t.leagueCups.length;
  };

  const roundsLength = () => ROUNDS * t.roundLength + t.breakDuration;
  const editionStart = (edition) => t.anchor + edition * t.period;
  const leagueStart = (edition, league) => editionStart(edition) + (league - 1) * t.leagueOffset;
  const roundStart = (edition, league, round) =>
    leagueStart(edition, league) + round * t.roundLength + (round >= t.breakRound - 1 ? t.breakDuration : 0);

  // The edition a player sees now: the running one until its last league is over, then the next.
  const currentEdition = (now) => {
    const e = Math.floor((now - t.anchor) / t.period);
    const end = leagueStart(e, 3) + roundsLength();
    return now >= end ? e + 1 : e;
  };

  // Unique per slot: edition, league and the slot's place in the whole bracket.
  const matchId = (edition, league, round, idx) =>
    (edition % 100000) * 10000 + league * 1000 + (SEATS - (SEATS >> round)) + idx + 1;

  function build(edition, league) {
    if (q.built.get(league, edition).n > 0) return;
    const players = db.prepare('SELECT id, cups FROM users WHERE banned_until <= ? ORDER BY cups DESC, id LIMIT ?')
      .all(store.now(), SEATS * 4).filter((u) => leagueOf(u.cups) === league).slice(0, SEATS);
    const seats = new Array(SEATS).fill(0);
    // Spread the players so that the strongest meet late.
    players.forEach((p, i) => { seats[(i % 2 === 0 ? i / 2 : SEATS - 1 - (i - 1) / 2)] = p.id; });
    seats.forEach((id, seat) => { if (id) q.addEntrant.run(league, edition, seat, id); });
    for (let round = 0; round < ROUNDS; round++) {
      const count = SEATS >> (round + 1);
      for (let idx = 0; idx < count; idx++) {
        q.addMatch.run({ league, edition, round, idx, lid: round === 0 ? seats[2 * idx] : -1, rid: round === 0 ? seats[2 * idx + 1] : -1 });
      }
    }
  }

  // Decides every match whose round is over, or that has an empty seat, and moves winners on.
  function settle(edition, league, now) {
    const rows = q.matches.all(league, edition);
    const byKey = new Map(rows.map((m) => [`${m.round}:${m.idx}`, m]));
    const cups = new Map(q.entrants.all(league, edition).map((u) => [u.id, u.cups]));
    for (const m of rows) {
      let changed = false;
      if (m.w === -1 && m.lid >= 0 && m.rid >= 0) {
        const over = now >= roundStart(edition, league, m.round) + t.roundLength;
        if (m.lid === 0 || m.rid === 0) { m.w = m.lid || m.rid; m.lo = m.lid === 0 ? 1 : 0; m.ro = m.rid === 0 ? 1 : 0; changed = true; }
        else if (over) {
          const l = cups.get(m.lid) || 0, r = cups.get(m.rid) || 0;
          m.w = l > r || (l === r && m.lid < m.rid) ? m.lid : m.rid;
          changed = true;
        }
      }
      if (changed) {
        q.setMatch.run({ ...m, league, edition });
        const next = byKey.get(`${m.round + 1}:${m.idx >> 1}`);
        if (next) {
          if (m.idx % 2 === 0) next.lid = m.w; else next.rid = m.w;
          q.setMatch.run({ ...next, league, edition });
        }
      }
    }
    return rows;
  }

  function answer(user, fields, whole) {
    const league = Number(fields.tl);
    if (![1, 2, 3].includes(league)) fail(codes.SOMETHING_WENT_WRONG);
    const now = store.now();
    const edition = currentEdition(now);
    const out = { t: now };
    if (now < leagueStart(edition, league)) {
      // Not started: no bracket yet.
      return out;
    }
    build(edition, league);
    const rows = settle(edition, league, now);
    let cr = 0;
    for (let r = 0; r < ROUNDS; r++) if (now >= roundStart(edition, league, r)) cr = r + 1;
    const over = now >= roundStart(edition, league, ROUNDS - 1) + t.roundLength;
    const td = [];
    for (const m of rows) {
      (td[m.round] = td[m.round] || []).push({ id: matchId(edition, league, m.round, m.idx), lid: m.lid, rid: m.rid, lo: !!m.lo, ro: !!m.ro, w: m.w });
    }
    if (whole || !over) out.td = td;
    if (!over) {
      out.cr = Math.max(1, cr);
      out.nrt = roundStart(edition, league, out.cr - 1);
      out.ml = rows.filter((m) => m.round === out.cr - 1 && m.w === -1).length;
      out.wot = t.waitForOpponent;
      out.bd = t.breakDuration;
      out.br = t.breakRound;
      out.mtm = t.maxPlayerTimeForMatch;
    }
    out.u = q.entrants.all(league, edition).map((u) => ({ id: u.id, u: u.username, cp: u.cups, a: u.avatar, i: u.seat }));
    return out;
  }

  // A match room's result: the winner (one of the two seats) and who stayed away. Answers
  // false for an unknown match, a decided one or a winner not seated in it.
  // The bracket slot of a match id, with its stored row.
  function slotOf(id) {
    if (!Number.isSafeInteger(id) || id <= 0) return null;
    const edition = Math.floor(id / 10000);
    const league = Math.floor((id % 10000) / 1000);
    const slot = (id % 1000) - 1;
    let round = 0;
    while (round < ROUNDS - 1 && slot >= SEATS - (SEATS >> (round + 1))) round++;
    const idx = slot - (SEATS - (SEATS >> round));
    const m = q.matches.all(league, edition).find((x) => x.round === round && x.idx === idx);
    return m ? { edition, league, round, idx, m } : null;
  }

  // The two seated players of a match (-1 for an empty seat) and its winner, or null.
  function matchPlayers(id) {
    const s = slotOf(id);
    return s ? { left: s.m.lid, right: s.m.rid, winner: s.m.w } : null;
  }

  function recordResult(id, winnerId, { leftOffline = false, rightOffline = false } = {}) {
    const s = slotOf(id);
    if (!s) return false;
    const { edition, league, round, idx, m } = s;
    if (m.w !== -1 || m.lid <= 0 || m.rid <= 0 || (winnerId !== m.lid && winnerId !== m.rid)) return false;
    q.setMatch.run({ ...m, league, edition, w: winnerId, lo: leftOffline ? 1 : 0, ro: rightOffline ? 1 : 0 });
    settle(edition, league, store.now());
    const next = q.matches.all(league, edition).find((x) => x.round === round + 1 && x.idx === idx >> 1);
    if (next) {
      if (idx % 2 === 0) next.lid = winnerId; else next.rid = winnerId;
      q.setMatch.run({ ...next, league, edition });
    }
    return true;
  }
  backend.tournaments = { recordResult, leagueOf, matchPlayers };

  backend.op('/getTournamentCrrData', { token: true }, ({ fields, user }) => answer(user, fields, false));
  backend.op('/getTournamentAllData', { token: true }, ({ fields, user }) => answer(user, fields, true));

  // The app-init keys: seconds to league 1's start, the league offset and the player's league.
  backend.tournamentInit = (user) => {
    const now = store.now();
    const edition = currentEdition(now);
    return { ttlo: t.leagueOffset, tt: leagueStart(edition, 1) - now, tl: leagueOf(user.cups) };
  };
}

module.exports = { register, ROUNDS, SEATS };
