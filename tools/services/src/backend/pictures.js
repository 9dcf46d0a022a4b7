'use strict';
// News pictures drawn here: a felt-green band with diagonal stripes, tinted per item.
const zlib = require('node:zlib');

const CRC = new Int32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c;
});
function crc32(buf) {
  let c = -1;
  for (const b of buf) c = CRC[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ -1) >>> 0;
}
function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([len, body, crc]);
}

const cache = new Map();

function newsPicture(n, width = 480, height = 200) {
  const key = `${n}:${width}x${height}`;
  if (cache.has(key)) return cache.get(key);
  const tint = [[20, 110, 60], [30, 70, 140], [140, 50, 40], [90, 40, 120]][n % 4];
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++) {
    const row = y * (width * 3 + 1);
    raw[row] = 0;
    for (let x = 0; x < width; x++) {
      const stripe = ((x + y) >> 4) % 2 === 0 ? 1 : 0.8;
      const shade = 0.7 + 0.3 * (1 - y / height);
      for (let c = 0; c < 3; c++) raw[row + 1 + x * 3 + c] = Math.round(tint[c] * stripe * shade + 40 * (x / width));
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; header[9] = 2; header[10] = 0; header[11] = 0; header[12] = 0;
  const png = Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0)),
  ]);
  cache.set(key, png);
  return png;
}

module.exports = { newsPicture };
