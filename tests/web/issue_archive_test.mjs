// What the page takes of an issue's archive (web/issue_archive.js): the issue
// found at the root or in its folder, and archives a stranger may make (names
// that climb, two files of one name, a bomb, damage, the DOS era's methods,
// too many members, no issue). The archives are written here, member by
// member, stored or deflated by node's zlib. Run by node:
//   node issue_archive_test.mjs PATH/TO/issue_archive.js
import { crc32, deflateRawSync } from 'node:zlib';
import { pathToFileURL } from 'node:url';

const { MAX_MEMBERS, unpackIssue } = await import(pathToFileURL(process.argv[2]).href);

let failures = 0;
function check(condition, what) {
  if (!condition) {
    failures += 1;
    console.error('FAIL: ' + what);
  }
}

// A ZIP archive of [{ name, data, method = 8, stated, raw, flags }]: `stated`
// overrides the stated size, `raw` the packed bytes.
function zip(members) {
  const locals = [];
  const centrals = [];
  let offset = 0;
  for (const { name, data = Buffer.from(name), method = 8, stated, raw, flags = 0 } of members) {
    const packed = raw ?? (method === 8 ? deflateRawSync(data) : data);
    const nameBytes = Buffer.from(name, 'latin1');
    const header = (size, signature) => {
      const b = Buffer.alloc(size);
      b.writeUInt32LE(signature, 0);
      return b;
    };
    const local = header(30, 0x04034B50);
    local.writeUInt16LE(20, 4);
    local.writeUInt16LE(flags, 6);
    local.writeUInt16LE(method, 8);
    local.writeUInt32LE(crc32(data), 14);
    local.writeUInt32LE(packed.length, 18);
    local.writeUInt32LE(stated ?? data.length, 22);
    local.writeUInt16LE(nameBytes.length, 26);
    const central = header(46, 0x02014B50);
    local.copy(central, 6, 4, 30);
    central.writeUInt16LE(0, 30);
    central.writeUInt32LE(offset, 42);
    locals.push(local, nameBytes, packed);
    centrals.push(central, nameBytes);
    offset += 30 + nameBytes.length + packed.length;
  }
  const directory = Buffer.concat(centrals);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054B50, 0);
  end.writeUInt16LE(members.length, 8);
  end.writeUInt16LE(members.length, 10);
  end.writeUInt32LE(directory.length, 12);
  end.writeUInt32LE(offset, 16);
  return new Uint8Array(Buffer.concat([...locals, directory, end]));
}

const issue = (prefix) => ['art.zip', 'GFX.DAT', 'Gfx.Fat'].map((name) => ({ name: prefix + name }));
const names = (result) => result.files.map(([name]) => name).join(',');

const cases = [
  { what: 'an issue at the root, stored and deflated', archive: zip([...issue(''), { name: 'NFO.COM', method: 0 }]),
    expect: (r) => r.problem === null && names(r) === 'art.zip,GFX.DAT,Gfx.Fat,NFO.COM' &&
      new TextDecoder().decode(r.files[0][1]) === 'art.zip' },
  { what: 'an issue in its folder, other folders left alone',
    archive: zip([...issue('Mag 12/'), { name: 'Mag 12/sub/x.txt' }, { name: 'other/readme.txt' }]),
    expect: (r) => r.problem === null && names(r) === 'art.zip,GFX.DAT,Gfx.Fat' },
  { what: 'a name that climbs out is not read',
    archive: zip([{ name: 'art.zip' }, { name: '../GFX.DAT' }, { name: 'gfx.fat' }]),
    expect: (r) => /GFX\.DAT is missing/.test(r.problem) },
  { what: 'two files of one name', archive: zip([...issue(''), { name: 'ART.ZIP' }]),
    expect: (r) => /two files named ART\.ZIP/.test(r.problem) },
  { what: 'a bomb stops at its stated size',
    archive: zip([...issue('').slice(0, 2), { name: 'gfx.fat', data: Buffer.alloc(1000), raw: deflateRawSync(Buffer.alloc(50e6)) }]),
    expect: (r) => /gfx\.fat is damaged/.test(r.problem) },
  { what: 'a stated size past the page\'s limit',
    archive: zip([...issue('').slice(0, 2), { name: 'gfx.fat', stated: 0xFFFFFFFF }]),
    expect: (r) => /the page reads at most 64\.0 MB/.test(r.problem) },
  { what: 'a damaged member', archive: zip([...issue('').slice(0, 2), { name: 'gfx.fat', method: 0, raw: Buffer.from('gfx.fau') }]),
    expect: (r) => /gfx\.fat is damaged/.test(r.problem) },
  { what: 'an imploded member', archive: zip([...issue('').slice(0, 2), { name: 'gfx.fat', method: 6, raw: Buffer.from('x') }]),
    expect: (r) => /method 6, which the page does not unpack/.test(r.problem) },
  { what: 'an encrypted member', archive: zip([...issue('').slice(0, 2), { name: 'gfx.fat', flags: 1 }]),
    expect: (r) => /gfx\.fat is encrypted/.test(r.problem) },
  { what: 'too many members',
    archive: zip(Array.from({ length: MAX_MEMBERS + 1 }, (_, i) => ({ name: `F${i}`, method: 0 }))),
    expect: (r) => /holds 4097 members/.test(r.problem) },
  { what: 'an issue packed twice', archive: zip([{ name: 'issue.zip', data: Buffer.from(zip(issue(''))), method: 0 }]),
    expect: (r) => /ART\.ZIP, GFX\.DAT and GFX\.FAT are missing/.test(r.problem) },
  { what: 'no ZIP at all', archive: new TextEncoder().encode('GIF89a'), expect: (r) => /no ZIP archive/.test(r.problem) },
  { what: 'a cut directory', archive: zip(issue('')).slice(0, -30), expect: (r) => r.problem !== null },
];
for (const { what, archive, expect } of cases) {
  let result;
  try {
    result = await unpackIssue(archive);
  } catch (error) {
    result = { problem: 'threw ' + error.message, files: [] };
  }
  check(expect(result) && (result.problem === null || result.files.length === 0),
    `${what}: ${result.problem} [${names(result)}]`);
}
if (failures > 0) process.exit(1);
console.log(`issue archive: all ${cases.length} cases passed`);
