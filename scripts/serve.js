#!/usr/bin/env node
// A small static web server for the browser build: serves the files of one
// folder on 127.0.0.1 only, GET and HEAD, with the content types the page
// needs (the program as application/wasm, so the browser can compile it
// while it loads). Every answer carries an ETag and a Last-Modified date,
// and a request that names the copy the browser holds (If-None-Match, else
// If-Modified-Since) is answered 304 with no body, so a reload downloads
// nothing that has not changed. The page's program files carry a content
// hash in their names (kosmora-web-0123456789abcdef.wasm): a changed file
// is a new name, so those are kept for a year without asking; the rest
// (index.html, the service worker, the manifest) are asked after each time.
// scripts/web.sh --serve and the browser test use it.
// Usage: node scripts/serve.js <folder> [port]   (port 0: any free one)
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
};

// The names the build gives the page's program files: a hash of the content.
const hashedName = /^kosmora-web-[0-9a-f]{16}\.(js|wasm|data)$/;

// A weak validator from the file's size and modification time, as most
// static servers make it: a rebuilt file gets a new one.
function entityTag(st) {
  return `W/"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`;
}

// Whether the browser's copy is the file as it is: If-None-Match decides
// when it is sent (a list of tags, or *); only without it If-Modified-Since.
function notModified(req, tag, modified) {
  const match = req.headers['if-none-match'];
  if (match !== undefined) {
    const weak = t => t.trim().replace(/^W\//, '');
    return match.trim() === '*' || match.split(',').some(t => weak(t) === weak(tag));
  }
  const since = Date.parse(req.headers['if-modified-since'] || '');
  return !Number.isNaN(since) && modified.getTime() <= since;
}

// Resolves to the listening server; its address() gives the port.
async function serve(folder, port = 0) {
  const root = await fs.promises.realpath(folder);
  const server = http.createServer((req, res) => {
    const fail = (code, text) => {
      res.writeHead(code, { 'Content-Type': 'text/plain; charset=utf-8' });
      res.end(req.method === 'HEAD' ? undefined : text + '\n');
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') return fail(405, 'method not allowed');
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      return fail(400, 'bad request');
    }
    if (name.endsWith('/')) name += 'index.html';
    // Only files inside the folder, by their real paths (no .., no links out).
    let file;
    try {
      file = fs.realpathSync(path.join(root, name));
    } catch {
      return fail(404, 'not found');
    }
    if (file !== root && !file.startsWith(root + path.sep)) return fail(404, 'not found');
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) return fail(404, 'not found');
      const tag = entityTag(st);
      const modified = new Date(Math.floor(st.mtimeMs / 1000) * 1000);
      const headers = {
        ETag: tag,
        'Last-Modified': modified.toUTCString(),
        'Cache-Control': hashedName.test(path.basename(file))
          ? 'public, max-age=31536000, immutable'
          : 'no-cache',
      };
      if (notModified(req, tag, modified)) {
        res.writeHead(304, headers);
        return res.end();
      }
      res.writeHead(200, {
        'Content-Type': types[path.extname(file).toLowerCase()] || 'application/octet-stream',
        'Content-Length': st.size,
        ...headers,
      });
      if (req.method === 'HEAD') return res.end();
      fs.createReadStream(file).on('error', () => res.destroy()).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const [folder, portText = '8000'] = process.argv.slice(2);
  const port = Number(portText);
  if (!folder || !/^\d+$/.test(portText) || port > 65535) {
    console.error('usage: serve.js <folder> [port]');
    process.exit(64);
  }
  serve(folder, port).then(
    server => {
      console.log(`Serving ${folder} at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
      const stop = () => {
        server.close(() => process.exit(0));
        server.closeAllConnections();
      };
      process.on('SIGINT', stop);
      process.on('SIGTERM', stop);
    },
    err => {
      console.error(`serve.js: ${err.message}`);
      process.exit(1);
    },
  );
}
