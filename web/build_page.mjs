// Builds the page into one self-contained HTML file:
//
//     node build_page.mjs --template T --style S --module M --worker W --entry E --examples DIR
//                         --default-example NAME --version V --zopfli ZOPFLI --output OUT
//
// esbuild bundles the page's modules from E, and the worker W after the module M, with what they
// import from node_modules. The page's bundle, its style sheet, the bundled examples (every
// DIR/*.txt) and the worker's source all go inside OUT, so the page loads nothing: it works from
// any static server and from a file:// URL, where a browser refuses to load a worker script or a
// module from a file but runs a worker made from a blob. Everything is minified (esbuild), and
// the module's WebAssembly gzipped by the program ZOPFLI, since the page has a bar of 300 KB
// gzipped to keep.

import * as esbuild from 'esbuild';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {parseArgs} from 'node:util';

// FDPRESERVE_UNMINIFIED=1 keeps the names, for a profile that can be read.
const MINIFY = process.env.FDPRESERVE_UNMINIFIED !== '1';
const OPTIONS = ['template', 'style', 'module', 'worker', 'entry', 'examples', 'default-example', 'version', 'zopfli', 'output'];

function fail(message) {
  process.stderr.write(`build_page.mjs: ${message}\n`);
  process.exit(1);
}

// `value` as a JavaScript literal that is safe inside a <script> element: JSON is JavaScript, and
// inside its strings (the only place "<" can appear) it may be written \u003c, so no "</script"
// or "<!--" can appear.
function jsLiteral(value) {
  return JSON.stringify(value).replace(/</g, '\\u003c');
}

function checkInline(label, text, forbidden) {
  for (const pattern of forbidden) {
    if (pattern.test(text)) {
      fail(`${label} contains ${pattern}, which would end or confuse its element inside the page`);
    }
  }
}

function readExamples(folder, defaultExample) {
  const examples = fs.readdirSync(folder).filter((file) => file.endsWith('.txt')).sort().map((file) => {
    const bytes = fs.readFileSync(path.join(folder, file));
    let text;
    try {
      text = new TextDecoder('utf-8', {fatal: true}).decode(bytes);
    } catch {
      fail(`${file} is not UTF-8; the editor could not show it`);
    }
    if (text.includes('\r')) {
      fail(`${file} holds a carriage return, which the editor turns into a line feed`);
    }
    return {name: file.slice(0, -'.txt'.length), text};
  });
  if (!examples.some((example) => example.name === defaultExample)) {
    fail(`no example ${JSON.stringify(defaultExample)} in ${folder}`);
  }
  return examples;
}

// `bytes` gzipped by zopfli (at `zopfli`), whose deflate finds shorter encodings than zlib's at its
// best, in the same format, which the worker's DecompressionStream unpacks: the module's
// WebAssembly packs about 5% smaller (8 KB).
function gzipped(bytes, zopfli) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'fdpreserve-page-'));
  try {
    const file = path.join(folder, 'module.wasm');
    fs.writeFileSync(file, bytes);
    return execFileSync(zopfli, ['-c', file], {maxBuffer: 64 * 1024 * 1024});
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

// One script, minified, with the modules it imports; `assets` become the module
// 'fdpreserve:assets'.
async function bundle(entry, assets) {
  const result = await esbuild.build({
    entryPoints: [entry],
    bundle: true,
    format: 'iife',
    minify: MINIFY,
    target: ['es2022'],
    write: false,
    legalComments: 'none',
    plugins: [{
      name: 'fdpreserve-assets',
      setup(build) {
        build.onResolve({filter: /^fdpreserve:assets$/}, () => ({path: 'assets', namespace: 'fdpreserve'}));
        build.onLoad({filter: /.*/, namespace: 'fdpreserve'}, () => ({
          loader: 'js',
          contents: Object.entries(assets).map(([name, value]) => `export const ${name} = ${jsLiteral(value)};`).join('\n'),
        }));
      },
    }],
  });
  return result.outputFiles[0].text;
}

async function main() {
  const {values} = parseArgs({options: Object.fromEntries(OPTIONS.map((name) => [name, {type: 'string'}]))});
  for (const name of OPTIONS) {
    if (values[name] === undefined) {
      fail(`--${name} is required`);
    }
  }
  const examples = readExamples(values.examples, values['default-example']);
  // The module carries its WebAssembly as base64 of the raw bytes, which gzip packs poorly; the
  // page carries base64 of the bytes gzipped instead (about 40 KB less once the page is gzipped),
  // in a global that the worker unpacks and hands to the module. The module keeps an empty data URI, which
  // it never reads once it is given the bytes.
  const moduleSource = fs.readFileSync(values.module, 'utf8');
  const dataUri = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/g;
  const embedded = [...moduleSource.matchAll(dataUri)];
  if (embedded.length !== 1) {
    fail(`${values.module} must hold its WebAssembly as one base64 data URI, not ${embedded.length}`);
  }
  const packed = gzipped(Buffer.from(embedded[0][1], 'base64'), values.zopfli).toString('base64');
  const worker = await bundle(values.worker, {});
  // The module's code is Emscripten's with its blanks taken out; esbuild shortens its names too.
  const moduleCode = (await esbuild.transform(moduleSource.replace(dataUri, () => 'data:application/octet-stream;base64,'),
                                              {minify: MINIFY, target: ['es2022'], legalComments: 'none'})).code;
  const workerSource = moduleCode +
    `\nconst FDPRESERVE_WASM_GZIP_BASE64 = ${jsLiteral(packed)};\n` + worker;
  const script = await bundle(values.entry, {
    BUNDLED_EXAMPLES: examples,
    DEFAULT_EXAMPLE: values['default-example'],
    WORKER_SOURCE: workerSource,
  });
  checkInline('the bundle', script, [/<\/script/i, /<!--/]);
  const style = (await esbuild.transform(fs.readFileSync(values.style, 'utf8'), {loader: 'css', minify: MINIFY})).code;
  checkInline(values.style, style, [/<\/style/i]);

  let page = fs.readFileSync(values.template, 'utf8');
  for (const [placeholder, value] of [['{{STYLE}}', style], ['{{SCRIPT}}', script], ['{{VERSION}}', values.version]]) {
    if (page.split(placeholder).length !== 2) {
      fail(`the template must hold ${placeholder} once`);
    }
    // A function, so that "$" in the value is taken as it is.
    page = page.replace(placeholder, () => value);
  }
  fs.mkdirSync(path.dirname(values.output), {recursive: true});
  fs.writeFileSync(values.output, page);
}

await main();
