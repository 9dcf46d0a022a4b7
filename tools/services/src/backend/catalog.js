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
    this.news = requireList(seed, 'news').slice().sort((a, b) => b.ts - a.ts);
    this.discountCodes = requireList(seed, 'discountCodes');
    this.newAccount = seed.newAccount;
    this.rules = seed.rules;
    this.tournament = seed.tournament;
    for (const [key, v] of Object.entries(this.rules)) {
      if (!Number.isFinite(v)) throw new Error(`seed: rule "${key}" must be a number`);
    }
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
  isFirstCue(id) { return this.standCues.length > 0 && this.standCues[0].id === id; }
  avatar(id) { return this.avatars.find((a) => a.id === id) || null; }
  chatPack(id) { return this.chatPacks.find((p) => p.id === id) || null; }
  energyPack(id) { return this.energyPacks.find((p) => p.id === id) || null; }
  honor(id) { return this.honors.find((h) => h.id === id) || null; }
  friendSlot(id) { return this.friendSlots.find((p) => p.id === id) || null; }
}

module.exports = { Catalog, localise, LANGUAGES };
