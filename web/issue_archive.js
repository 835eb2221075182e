// An issue as archive sites hand it out, one ZIP archive, unpacked in the
// page: the central directory read with every bound checked, the folder that
// holds ART.ZIP, GFX.DAT and GFX.FAT (at the root or in one folder, names in
// any case), and its files unpacked into memory under the page's own limits.
// The page unpacks stored and deflated members (the browser inflates); an
// archive of the DOS era's other methods is refused in plain words, and the
// programs for the desktop read it (src/issue_archive).
import { MAX_DROP_BYTES, formatSize } from './drop_rules.js';

export const MAX_MEMBERS = 4096;
// Everything unpacked stays in the page's memory, as a drop does.
export const MAX_UNPACKED_BYTES = MAX_DROP_BYTES;
const ISSUE_FILES = ['ART.ZIP', 'GFX.DAT', 'GFX.FAT'];
const STORED = 0;
const DEFLATED = 8;
const ENCRYPTED = 0x0001;

// A file offered as an issue's archive: a ZIP by its name, other than the
// magazine's own ART.ZIP.
export const isArchiveName = (name) => /\.zip$/i.test(name) && name.toUpperCase() !== 'ART.ZIP';

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let crc = 0xFFFFFFFF;
  for (const byte of bytes) crc = CRC_TABLE[(crc ^ byte) & 0xFF] ^ (crc >>> 8);
  return (crc ^ 0xFFFFFFFF) >>> 0;
}

const joined = (words) => words.length < 2 ? words.join('')
  : `${words.slice(0, -1).join(', ')} and ${words[words.length - 1]}`;

function readDirectory(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const fits = (at, size) => at >= 0 && at + size <= bytes.length;
  let end = -1;
  for (let at = bytes.length - 22; at >= Math.max(0, bytes.length - 22 - 0xFFFF); at -= 1) {
    if (view.getUint32(at, true) === 0x06054B50) {
      end = at;
      break;
    }
  }
  if (end < 0) return { problem: 'It is no ZIP archive.' };
  const count = view.getUint16(end + 10, true);
  if (count > MAX_MEMBERS) {
    return { problem: `It holds ${count} members; an issue's archive may hold at most ${MAX_MEMBERS}.` };
  }
  const members = [];
  let at = view.getUint32(end + 16, true);
  for (let i = 0; i < count; i += 1) {
    if (!fits(at, 46) || view.getUint32(at, true) !== 0x02014B50) return { problem: 'It is damaged.' };
    const nameLength = view.getUint16(at + 28, true);
    if (!fits(at + 46, nameLength)) return { problem: 'It is damaged.' };
    members.push({
      name: new TextDecoder('latin1').decode(bytes.subarray(at + 46, at + 46 + nameLength)),
      flags: view.getUint16(at + 8, true),
      method: view.getUint16(at + 10, true),
      crc: view.getUint32(at + 16, true),
      packed: view.getUint32(at + 20, true),
      size: view.getUint32(at + 24, true),
      offset: view.getUint32(at + 42, true),
    });
    at += 46 + nameLength + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
  }
  return { members, view, fits };
}

// The member's path with "/" between its parts, or null when it is no plain
// name below the archive's root.
function plainPath(name) {
  const path = name.replace(/\\/g, '/').replace(/\/$/, '');
  if (path === '' || path.startsWith('/') || path.includes(':') || /[\x00-\x1f\x7f]/.test(path)) return null;
  return path.split('/').some((part) => part === '' || part === '.' || part === '..') ? null : path;
}

// Up to `limit` + 1 bytes of the deflated data, so that more than stated shows.
async function inflate(data, limit) {
  const reader = new Blob([data]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const chunks = [];
  let total = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value);
    total += value.length;
    if (total > limit) {
      await reader.cancel();
      break;
    }
  }
  const out = new Uint8Array(total);
  let at = 0;
  for (const chunk of chunks) {
    out.set(chunk, at);
    at += chunk.length;
  }
  return out;
}

async function unpackMember(bytes, directory, member) {
  const { view, fits } = directory;
  if (member.flags & ENCRYPTED) return 'is encrypted';
  if (!fits(member.offset, 30) || view.getUint32(member.offset, true) !== 0x04034B50) return 'is damaged';
  const start = member.offset + 30 + view.getUint16(member.offset + 26, true) +
    view.getUint16(member.offset + 28, true);
  if (!fits(start, member.packed)) return 'runs past the end of the archive';
  const data = bytes.subarray(start, start + member.packed);
  let out;
  if (member.method === STORED) {
    out = data.slice();
  } else if (member.method === DEFLATED) {
    try {
      out = await inflate(data, member.size);
    } catch (error) {
      return 'is damaged';
    }
  } else {
    return `is packed by method ${member.method}, which the page does not unpack (the reader for the desktop does)`;
  }
  if (out.length !== member.size || crc32(out) !== member.crc) return 'is damaged';
  return out;
}

// Unpacks the issue in the archive `bytes` (a Uint8Array). Resolves to
// { files: [[name, bytes]], problem }: the files of the issue's folder, and
// why there are none, in plain words (null when there is no problem).
export async function unpackIssue(bytes) {
  if (bytes.length > MAX_UNPACKED_BYTES) {
    return { files: [], problem: `It is ${formatSize(bytes.length)}; the page reads at most ${formatSize(MAX_UNPACKED_BYTES)}.` };
  }
  const directory = readDirectory(bytes);
  if (directory.problem) return { files: [], problem: directory.problem };
  const files = new Map();  // upper-case path: member
  const found = new Map();  // folder: the issue's files in it
  for (const member of directory.members) {
    const path = plainPath(member.name);
    if (path === null || /[\\/]$/.test(member.name)) continue;
    const upper = path.toUpperCase();
    if (files.has(upper)) {
      return { files: [], problem: `It holds two files named ${upper}, and which is the issue's cannot be told.` };
    }
    files.set(upper, { ...member, path });
    const slash = path.lastIndexOf('/') + 1;
    if (ISSUE_FILES.includes(upper.slice(slash))) {
      const folder = path.slice(0, slash);
      found.set(folder, [...(found.get(folder) ?? []), upper.slice(slash)]);
    }
  }
  const complete = [...found].filter(([, names]) => names.length === ISSUE_FILES.length);
  if (complete.length > 1) return { files: [], problem: 'It holds more than one issue.' };
  if (complete.length === 0) {
    const best = [...found.values()].sort((a, b) => b.length - a.length)[0] ?? [];
    const missing = ISSUE_FILES.filter((name) => !best.includes(name));
    return { files: [], problem: `It holds no issue: ${joined(missing)} ${missing.length === 1 ? 'is' : 'are'} missing.` };
  }
  const folder = complete[0][0];
  // The files of the issue's own folder: the reader reads no other.
  const members = [...files.values()].filter((member) =>
    member.path.toUpperCase().startsWith(folder.toUpperCase()) && !member.path.slice(folder.length).includes('/'));
  const total = members.reduce((sum, member) => sum + member.size, 0);
  if (total > MAX_UNPACKED_BYTES) {
    return { files: [], problem: `It unpacks to ${formatSize(total)}; the page reads at most ${formatSize(MAX_UNPACKED_BYTES)}.` };
  }
  const out = [];
  for (const member of members) {
    const unpacked = await unpackMember(bytes, directory, member);
    if (typeof unpacked === 'string') return { files: [], problem: `Its file ${member.path} ${unpacked}.` };
    out.push([member.path.slice(folder.length), unpacked]);
  }
  return { files: out, problem: null };
}
