// A small PNG reader for the test's screenshots: 8-bit RGB or RGBA, not interlaced. Gives RGBA.
import fs from 'node:fs';
import zlib from 'node:zlib';

export const PNG = {
  read(file) {
    const buf = fs.readFileSync(file);
    if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error(file + ' is not a PNG');
    let at = 8, width = 0, height = 0, type = 0;
    const idat = [];
    while (at < buf.length) {
      const len = buf.readUInt32BE(at), kind = buf.toString('latin1', at + 4, at + 8);
      const body = buf.subarray(at + 8, at + 8 + len);
      if (kind === 'IHDR') {
        width = body.readUInt32BE(0); height = body.readUInt32BE(4);
        if (body[8] !== 8 || body[12] !== 0) throw new Error(file + ': only 8-bit, non-interlaced PNGs');
        type = body[9];
        if (type !== 2 && type !== 6) throw new Error(file + ': only RGB or RGBA PNGs');
      } else if (kind === 'IDAT') idat.push(body);
      else if (kind === 'IEND') break;
      at += 12 + len;
    }
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const bpp = type === 6 ? 4 : 3, stride = width * bpp;
    const data = new Uint8Array(width * height * 4);
    let prev = new Uint8Array(stride), cur = new Uint8Array(stride);
    for (let y = 0; y < height; y++) {
      const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
      for (let i = 0; i < stride; i++) {
        const a = i >= bpp ? cur[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
        let v = line[i];
        if (f === 1) v += a;
        else if (f === 2) v += b;
        else if (f === 3) v += (a + b) >> 1;
        else if (f === 4) {
          const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
          v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        }
        cur[i] = v & 255;
      }
      for (let x = 0; x < width; x++) {
        const o = (y * width + x) * 4;
        data[o] = cur[x * bpp]; data[o + 1] = cur[x * bpp + 1]; data[o + 2] = cur[x * bpp + 2];
        data[o + 3] = bpp === 4 ? cur[x * bpp + 3] : 255;
      }
      [prev, cur] = [cur, prev];
    }
    return { width, height, data };
  },
};
