'use strict';
// Rules again on every shot report of a corpus of device rulings (one JSON
// file per match: the first turn record and, per shot, the record in force,
// the pocket called, the report and what followed) with the room's referee,
// and names every place where the two part ways. Exits 1 on any difference.
const fs = require('fs');
const path = require('path');
const { EightBallRules } = require('../src/multiplayer/rules');

function same(a, b) { return JSON.stringify(a) === JSON.stringify(b); }

function compareRecord(where, device, room, out) {
  for (const key of Object.keys(device)) {
    if (!same(device[key], room[key])) out.push(`${where}: "${key}" device ${JSON.stringify(device[key])}, room ${JSON.stringify(room[key])}`);
  }
}

const dir = process.argv[2];
if (!dir) {
  console.error('usage: referee_agreement.js CORPUS_DIR');
  process.exit(2);
}
const files = fs.readdirSync(dir).filter((f) => f.endsWith('.json')).sort();
if (files.length === 0) {
  console.error(`referee_agreement: no corpus in ${dir}`);
  process.exit(1);
}
const problems = [];
let shots = 0;
for (const f of files) {
  const match = JSON.parse(fs.readFileSync(path.join(dir, f), 'utf8'));
  const rules = new EightBallRules([0, 0]);
  rules.start();
  compareRecord(`${f} first turn`, match.first, rules.turnRecord(), problems);
  match.rulings.forEach((r, i) => {
    const where = `${f} shot ${i + 1}`;
    compareRecord(`${where} before`, r.before, rules.turnRecord(), problems);
    if (r.pocket !== null && r.pocket !== undefined) rules.pocketSelected(r.pocket);
    if (!rules.shotEnd(r.report)) problems.push(`${where}: the room refused the report`);
    shots += 1;
    if (r.after === null) {
      if (!rules.match.isOver) problems.push(`${where}: the device ended the match, the room did not`);
      else if (rules.winner !== r.winner) problems.push(`${where}: winner device ${r.winner}, room ${rules.winner}`);
    } else {
      if (rules.match.isOver) problems.push(`${where}: the room ended the match, the device did not`);
      else compareRecord(`${where} after`, r.after, rules.turnRecord(), problems);
    }
  });
}
for (const p of problems) console.error(p);
console.log(`referee_agreement: ${files.length} matches, ${shots} shot reports, ${problems.length} differences`);
process.exit(problems.length ? 1 : 0);
