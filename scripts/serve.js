#!/usr/bin/env node
// A small static web server for the browser build: serves the files of one
// folder on 127.0.0.1 only, GET and HEAD, with the content types the page
// needs (the program as application/wasm, so the browser can compile it
// while it loads). scripts/web.sh --serve and the browser test use it.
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
};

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
      res.writeHead(200, {
        'Content-Type': types[path.extname(file).toLowerCase()] || 'application/octet-stream',
        'Content-Length': st.size,
        'Cache-Control': 'no-cache',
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
