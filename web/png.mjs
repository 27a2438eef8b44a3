// PNG reading and writing with node's zlib, for the build and the browser tests: 8-bit grey,
// grey with alpha, RGB and RGBA images, not interlaced. encodePng writes an image as small as
// a filter and zlib's best deflate make it (stb's own deflate leaves a third more).

import zlib from 'node:zlib';

const kSignature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
const kChannels = {0: 1, 2: 3, 4: 2, 6: 4};  // by PNG colour type

// The predictor of each filter type from the byte to the left (a), above (b), above left (c).
function predict(filter, a, b, c) {
  if (filter === 1) return a;
  if (filter === 2) return b;
  if (filter === 3) return (a + b) >> 1;
  if (filter === 4) {
    const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
  }
  return 0;
}

// {width, height, channels, pixels}: pixels rows from the top, `channels` bytes a pixel.
export function decodePng(bytes) {
  if (!bytes.subarray(0, 8).equals(kSignature)) throw new Error('not a PNG');
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      channels = kChannels[colour] || 0;
      if (depth !== 8 || !channels || interlace !== 0) {
        throw new Error(`unexpected PNG format (depth ${depth}, colour ${colour})`);
      }
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      pixels[y * stride + x] = (line[x] + predict(filter, a, b, c)) & 0xff;
    }
  }
  return {width, height, channels, pixels};
}

const crcTable = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, body) {
  const typed = Buffer.concat([Buffer.from(type, 'latin1'), body]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(body.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(typed));
  return Buffer.concat([length, typed, crc]);
}

// The image's rows, each after its filter byte, all with one filter.
function filtered({width, height, channels, pixels}, filter) {
  const stride = width * channels;
  const out = Buffer.alloc(height * (stride + 1));
  for (let y = 0; y < height; ++y) {
    out[y * (stride + 1)] = filter;
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      out[y * (stride + 1) + 1 + x] = (pixels[y * stride + x] - predict(filter, a, b, c)) & 0xff;
    }
  }
  return out;
}

// The smallest PNG of the image of the five filters, each tried over the whole image.
export function encodePng(image) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(image.width, 0);
  header.writeUInt32BE(image.height, 4);
  header[8] = 8;
  header[9] = Number(Object.keys(kChannels).find((type) => kChannels[type] === image.channels));
  let best = null;
  for (let filter = 0; filter <= 4; ++filter) {
    const data = zlib.deflateSync(filtered(image, filter), {level: 9, memLevel: 9});
    if (!best || data.length < best.length) best = data;
  }
  return Buffer.concat([kSignature, chunk('IHDR', header), chunk('IDAT', best),
                        chunk('IEND', Buffer.alloc(0))]);
}
