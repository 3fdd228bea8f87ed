// Reads a .vsix (a zip file) as VS Code's installer does: each entry's name,
// contents and Unix mode (the high half of its external attributes).
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const CENTRAL_END = Buffer.from([0x50, 0x4b, 0x05, 0x06]);
const STORED = 0;
const DEFLATED = 8;

// The entries by name: { mode, data }.
function readZip(file) {
  const zip = fs.readFileSync(file);
  const end = zip.lastIndexOf(CENTRAL_END);
  assert.ok(end >= 0, `${file} is not a zip file`);
  const count = zip.readUInt16LE(end + 10);
  let at = zip.readUInt32LE(end + 16);
  const entries = new Map();
  for (let i = 0; i < count; i++) {
    assert.strictEqual(zip.readUInt32LE(at), 0x02014b50, 'damaged central directory');
    const method = zip.readUInt16LE(at + 10);
    const compressedSize = zip.readUInt32LE(at + 20);
    const nameLength = zip.readUInt16LE(at + 28);
    const local = zip.readUInt32LE(at + 42);
    assert.strictEqual(zip.readUInt32LE(local), 0x04034b50, 'damaged local header');
    const start = local + 30 + zip.readUInt16LE(local + 26) + zip.readUInt16LE(local + 28);
    const stored = zip.subarray(start, start + compressedSize);
    assert.ok(method === STORED || method === DEFLATED, `compression method ${method}`);
    entries.set(zip.toString('utf8', at + 46, at + 46 + nameLength), {
      mode: zip.readUInt32LE(at + 38) >>> 16,
      data: method === DEFLATED ? zlib.inflateRawSync(stored) : stored,
    });
    at += 46 + nameLength + zip.readUInt16LE(at + 30) + zip.readUInt16LE(at + 32);
  }
  return entries;
}

// Writes the entries below `folder` with their permissions, as an installed extension.
function extract(entries, folder) {
  for (const [name, { mode, data }] of entries) {
    const file = path.join(folder, name);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, data);
    fs.chmodSync(file, (mode & 0o777) || 0o644);
  }
}

module.exports = { readZip, extract };
