// A small static server for the built page, on loopback only: the right MIME types (wasm must be
// application/wasm to be compiled while it downloads), the brotli or gzip copy made at build time
// when the browser takes it, validators on every answer, the files named by their content kept by
// the browser for good and the others checked each time, and nothing outside the folder served.
// With a services address (scripts/web gives the local stand-in's), the page is told it in a meta
// element, as the desktop game is told with --services.
//   node tools/webserve/serve.mjs [FOLDER] [PORT] [SERVICES]     (PORT 0: any free port)
import { createServer } from 'node:http';
import { createReadStream, existsSync, readFileSync, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.later': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// The services address must be a loopback http address: it is put into the page as it is.
function checkedServices(address) {
  if (!address) return '';
  const url = new URL(address);
  if (url.protocol !== 'http:' || !['127.0.0.1', 'localhost', '[::1]'].includes(url.hostname) || url.pathname !== '/' ||
      url.search || url.username)
    throw new Error(`not a loopback service address: ${address}`);
  return url.origin;
}

export function serve(folder, port = 0, { services = '' } = {}) {
  const root = resolve(folder);
  const servicesAddress = checkedServices(services);
  const server = createServer((request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    let stat;
    try {
      stat = statSync(file);
      if (!stat.isFile()) throw new Error('not a file');
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    if (servicesAddress && file === join(root, 'index.html')) {
      const page = readFileSync(file, 'utf8')
        .replace('<meta charset="utf-8">', `<meta charset="utf-8">\n  <meta name="tolvu-services" content="${servicesAddress}">`);
      response.writeHead(200, { 'Content-Type': TYPES['.html'], 'Content-Length': Buffer.byteLength(page),
                                'Cache-Control': 'no-cache' });
      response.end(request.method === 'HEAD' ? undefined : page);
      return;
    }
    const accepted = String(request.headers['accept-encoding'] || '');
    let sent = file, encoding = null;
    for (const [name, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
      if (new RegExp(`(^|[ ,])${name}(?![^,]*q=0(\\.0*)?(,|$))`).test(accepted) && existsSync(file + suffix)) {
        sent = file + suffix;
        encoding = name;
        stat = statSync(sent);
        break;
      }
    }
    const headers = {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Content-Length': stat.size,
      'Cache-Control': /\.[0-9a-f]{12}\.[a-z]+$/.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
      'ETag': `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${encoding ? '-' + encoding : ''}"`,
      'Last-Modified': stat.mtime.toUTCString(),
      'Vary': 'Accept-Encoding',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    const tags = String(request.headers['if-none-match'] || '').split(',').map((tag) => tag.trim().replace(/^W\//, ''));
    if (tags.includes(headers.ETag)) {
      delete headers['Content-Length'];
      response.writeHead(304, headers).end();
      return;
    }
    response.writeHead(200, headers);
    if (request.method === 'HEAD') response.end();
    else createReadStream(sent).pipe(response);
  });
  return new Promise((done, failed) => {
    server.once('error', failed);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2] || 'build/web';
  const server = await serve(folder, Number(process.argv[3] || 8080), { services: process.argv[4] || '' });
  console.log(`tolvu: the page is at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}
