// A small static file server for the browser build (web/serve, tests/browser): GET and HEAD
// of the files under one folder, on the loopback address only, as a site should serve them:
//   types        the ones a browser needs (application/wasm lets it compile the game while
//                it downloads, application/manifest+json for the web app manifest)
//   compressed   a file's .br or .gz sibling (web/site.mjs writes them) to a browser that
//                takes that encoding, with Content-Encoding and Vary: Accept-Encoding
//   cached       an ETag for each file as sent, and Cache-Control: no-cache: a browser keeps
//                its copy and asks whether it is current, and gets 304 Not Modified
// `onRequest`, when given, hears of each answer: {method, path, status, encoding, bytes}.

import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.css': 'text/css; charset=utf-8',
};

// Brotli first: it packs the game tightest.
const kEncodings = [{name: 'br', extension: '.br'}, {name: 'gzip', extension: '.gz'}];

function accepted(request, encoding) {
  const header = String(request.headers['accept-encoding'] || '');
  return header.split(',').some((part) => {
    const [name, ...parameters] = part.trim().split(';');
    const q = parameters.find((p) => p.trim().startsWith('q='));
    return name.trim() === encoding && !(q && Number(q.trim().slice(2)) === 0);
  });
}

// The file as it goes out to this browser: the file itself or a compressed sibling.
function chooseVariant(request, file, info) {
  for (const {name, extension} of kEncodings) {
    if (!accepted(request, name)) continue;
    try {
      const packed = fs.statSync(file + extension);
      if (packed.isFile()) return {file: file + extension, info: packed, encoding: name};
    } catch {}
  }
  return {file, info, encoding: null};
}

// A strong ETag from the bytes sent, kept while the file's size and time stay the same.
const etags = new Map();
function etagOf(file, info) {
  const key = `${file}:${info.size}:${info.mtimeMs}`;
  if (!etags.has(key)) {
    const hash = crypto.createHash('sha256').update(fs.readFileSync(file)).digest('base64url');
    etags.set(key, `"${hash.slice(0, 27)}"`);
  }
  return etags.get(key);
}

// Resolves with the listening server; `server.address().port` is the port (0 picks a free one).
export function serveFolder(root, port = 0, host = '127.0.0.1', onRequest = null) {
  const base = path.resolve(root);
  const server = http.createServer((request, response) => {
    const answer = (status, headers, body, encoding = null) => {
      response.writeHead(status, headers);
      const bytes = request.method === 'HEAD' || !body ? 0 : Number(headers['Content-Length']);
      onRequest?.({method: request.method, path: request.url, status, encoding, bytes});
      return bytes ? body() : response.end();
    };
    const fail = (code, text) => {
      const body = Buffer.from(text + '\n');
      answer(code, {'Content-Type': 'text/plain; charset=utf-8', 'Content-Length': body.length},
             () => response.end(body));
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') return fail(405, 'GET or HEAD only');
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      return fail(400, 'bad address');
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(base, '.' + name);
    // Nothing outside the folder, whatever the address says.
    if (file !== base && !file.startsWith(base + path.sep)) return fail(403, 'outside the folder');
    fs.stat(file, (error, info) => {
      if (error || !info.isFile()) return fail(404, 'no such file');
      const sent = chooseVariant(request, file, info);
      const headers = {
        'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        'ETag': etagOf(sent.file, sent.info),
        'Vary': 'Accept-Encoding',
      };
      if (sent.encoding) headers['Content-Encoding'] = sent.encoding;
      const known = String(request.headers['if-none-match'] || '').split(',').map((t) => t.trim());
      if (known.includes(headers.ETag) || known.includes('*')) {
        return answer(304, headers, null, sent.encoding);
      }
      headers['Content-Length'] = sent.info.size;
      answer(200, headers, () => fs.createReadStream(sent.file).pipe(response), sent.encoding);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}
