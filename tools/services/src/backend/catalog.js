'use strict';
// The seed file: the configuration and catalogues in both languages, and the game's rules.
const fs = require('node:fs');

const LANGUAGES = ['en', 'frs'];

// A value that is an object with one text per language becomes the text of `lang`.
function localise(value, lang) {
  if (Array.isArray(value)) return value.map((v) => localise(v, lang));
  if (value && typeof value === 'object') {
    const keys = Object.keys(value);
    if (keys.length > 0 && keys.every((k) => LANGUAGES.includes(k))) {
      return value[lang] !== undefined ? value[lang] : value.en;
    }
    const out = {};
    for (const k of keys) out[k] = localise(value[k], lang);
    return out;
  }
  return value;
}

function requireList(seed, key) {
  if (!Array.isArray(seed[key])) throw new Error(`seed: "${key}" must be a list`);
  return seed[key];
}

function requireNumbers(seed, key, names) {
  const o = seed[key];
  if (!o || typeof o !== 'object') throw new Error(`seed: "${key}" must be an object`);
  for (const n of names) if (!Number.isFinite(o[n])) throw new Error(`seed: "${key}.${n}" must be a number`);
  return o;
}

class Catalog {
  constructor(seed) {
    if (!seed || typeof seed !== 'object') throw new Error('seed: not an object');
    if (typeof seed.version !== 'number') throw new Error('seed: "version" must be a number');
    if (!seed.config || !Number.isInteger(seed.config.v) || seed.config.v <= 0) {
      throw new Error('seed: "config.v" must be a positive integer');
    }
    this.seed = seed;
    this.version = seed.version;
    this.configVersion = seed.config.v;
    this.standCues = requireList(seed.cues || {}, 'std');
    this.premCues = requireList(seed.cues || {}, 'prm');
    this.avatars = requireList(seed, 'avatars');
    this.chats = requireList(seed, 'chats');
    this.chatPacks = requireList(seed, 'chatPacks');
    this.energyPacks = requireList(seed, 'energyPacks');
    this.goldPacks = requireList(seed, 'goldPacks');
    this.honors = requireList(seed, 'honors');
    this.friendSlots = requireList(seed, 'friendSlots');
    this.news = requireList(seed, 'news').slice();
    this.discountCodes = requireList(seed, 'discountCodes');
    this.newAccount = requireNumbers(seed, 'newAccount', ['gold', 'energy', 'avatar', 'cue', 'chatPack', 'friendSlotPack']);
    this.rules = requireNumbers(seed, 'rules', ['freeEnergyAmount', 'freeEnergyIntervalSeconds', 'personalInfoEnergy',
      'usernameChangePrice', 'deviceAccountCooldownSeconds', 'telegramReward', 'xpPerLevel', 'pageSize']);
    this.tournament = requireNumbers(seed, 'tournament', ['anchor', 'period', 'leagueOffset', 'roundLength',
      'waitForOpponent', 'breakDuration', 'breakRound', 'maxPlayerTimeForMatch']);
    if (!Array.isArray(this.tournament.leagueCups) || this.tournament.leagueCups.length !== 3 ||
        !this.tournament.leagueCups.every(Number.isInteger)) {
      throw new Error('seed: "tournament.leagueCups" must be three whole numbers');
    }
    if (this.rules.pageSize < 1 || this.tournament.period <= 0) throw new Error('seed: page size and period must be positive');
    for (const list of [this.standCues, this.premCues, this.avatars, this.chats, this.chatPacks, this.energyPacks,
      this.goldPacks, this.honors, this.friendSlots]) {
      for (const item of list) {
        if (!item || !Number.isInteger(item.id)) throw new Error('seed: every catalogue entry needs a whole-number "id"');
      }
    }
    for (const p of this.chatPacks) if (!Array.isArray(p.cs)) throw new Error(`seed: chat pack ${p.id} needs "cs"`);
    for (const p of this.goldPacks) {
      if (!Number.isInteger(p.p) || p.p < 0 || !Number.isFinite(p.pr) || p.pr < 0) throw new Error(`seed: gold pack ${p.id} needs a price "p" and gold "pr"`);
    }
    // A discount is a share of the price: never negative, never more than all of it.
    for (const c of this.discountCodes) {
      if (!c || typeof c.code !== 'string' || !/^[A-Za-z0-9]{1,20}$/.test(c.code) || !Number.isFinite(c.amount) || c.amount < 0 || c.amount > 100) {
        throw new Error('seed: every discount code needs a "code" of 1 to 20 letters and digits and an "amount" from 0 to 100');
      }
    }
    for (const n of this.news) if (!n || !Number.isInteger(n.ts)) throw new Error('seed: every news item needs "ts"');
    this.news.sort((a, b) => b.ts - a.ts);
    this.cache = new Map();
  }

  static load(file) {
    return new Catalog(JSON.parse(fs.readFileSync(file, 'utf8')));
  }

  static language(code) {
    return LANGUAGES.includes(code) ? code : 'en';
  }

  // The configuration object answered by "/getConfig", in one language.
  config(lang) {
    lang = Catalog.language(lang);
    if (!this.cache.has(lang)) {
      const s = this.seed;
      const cfg = localise(s.config, lang);
      cfg.cues = { std: localise(s.cues.std, lang), prm: localise(s.cues.prm, lang) };
      cfg.a = localise(s.avatars, lang);
      cfg.ch = { c: localise(s.chats, lang), chp: localise(s.chatPacks, lang) };
      cfg.e = localise(s.energyPacks, lang);
      cfg.g = localise(s.goldPacks, lang);
      cfg.h = localise(s.honors, lang);
      cfg.frsp = localise(s.friendSlots, lang);
      this.cache.set(lang, cfg);
    }
    return this.cache.get(lang);
  }

  cue(id) {
    return this.standCues.find((c) => c.id === id) || this.premCues.find((c) => c.id === id) || null;
  }
  isStandardCue(id) { return this.standCues.some((c) => c.id === id); }
  isFirstCue(id) { return this.standCues.length > 0 && this.standCues[0].id === id; }
  avatar(id) { return this.avatars.find((a) => a.id === id) || null; }
  chatPack(id) { return this.chatPacks.find((p) => p.id === id) || null; }
  energyPack(id) { return this.energyPacks.find((p) => p.id === id) || null; }
  goldPack(id) { return this.goldPacks.find((p) => p.id === id) || null; }
  honor(id) { return this.honors.find((h) => h.id === id) || null; }
  friendSlot(id) { return this.friendSlots.find((p) => p.id === id) || null; }
}

module.exports = { Catalog, localise, LANGUAGES };
