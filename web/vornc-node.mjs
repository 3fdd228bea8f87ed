#!/usr/bin/env node
// vornc in WebAssembly, run by node as the terminal runs vornc: the current
// folder is copied into the module's in-memory file system, compiled there by
// the page's own module, and the folder is made what the run left there
// (written, and emptied of what the run deleted). Exits with the run's status.
//
//   node build-web/vornc-node.mjs PROGRAM [/turbo]     (the build copies it beside vornc.js)
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

const modulePath = path.join(path.dirname(new URL(import.meta.url).pathname), 'vornc.js');
const args = process.argv.slice(2);
const createVornc = createRequire(import.meta.url)(modulePath);
// This emscripten fetches the .wasm where node has fetch, which takes no file path: it is handed over.
const vornc = await createVornc({ wasmBinary: fs.readFileSync(modulePath.replace(/\.js$/, '.wasm')) });
const root = '/work';

function copyIn(from, to) {
    vornc.FS.mkdir(to);
    for (const entry of fs.readdirSync(from, { withFileTypes: true })) {
        const source = path.join(from, entry.name);
        if (entry.isDirectory()) copyIn(source, `${to}/${entry.name}`);
        else if (entry.isFile()) vornc.FS.writeFile(`${to}/${entry.name}`, fs.readFileSync(source));
    }
}

function copyOut(from, to) {
    const left = new Set(vornc.FS.readdir(from).filter((name) => name !== '.' && name !== '..'));
    for (const entry of fs.readdirSync(to, { withFileTypes: true }))
        if (!left.has(entry.name)) fs.rmSync(path.join(to, entry.name), { recursive: true });
    for (const name of left) {
        const source = `${from}/${name}`;
        const target = path.join(to, name);
        if (vornc.FS.isDir(vornc.FS.stat(source).mode)) {
            fs.mkdirSync(target, { recursive: true });
            copyOut(source, target);
        } else {
            fs.writeFileSync(target, vornc.FS.readFile(source));
        }
    }
}

copyIn(process.cwd(), root);
const variables = Object.fromEntries(Object.entries(process.env).filter(([, value]) => value !== ''));
const { status } = vornc.compile(root, args.join(' '), variables);
copyOut(root, process.cwd());
process.exitCode = status;
