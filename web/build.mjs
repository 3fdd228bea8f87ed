// Bundles the page into a build folder: vorn-page.js (the page's script with
// its editor, the grammar of editors/vscode and the examples of examples/),
// index.html and the service worker beside vornc.js and vornc.wasm.
//
//   node web/build.mjs BUILD_FOLDER
import fs from 'node:fs';
import path from 'node:path';
import * as esbuild from 'esbuild';

const web = path.dirname(new URL(import.meta.url).pathname);
const top = path.join(web, '..');
const out = path.resolve(process.argv[2] ?? path.join(top, 'build-web'));

// The examples, as a module of their own: [{name, text}] in name order.
const examplesModule = {
    name: 'examples',
    setup(build) {
        build.onResolve({ filter: /^vorn:examples$/ }, () => ({ path: 'examples', namespace: 'vorn' }));
        build.onLoad({ filter: /.*/, namespace: 'vorn' }, () => {
            const folder = path.join(top, 'examples');
            const names = fs.readdirSync(folder).filter((name) => name.endsWith('.hll')).sort();
            const examples = names.map((name) => ({ name: name.slice(0, -4), text: fs.readFileSync(path.join(folder, name), 'latin1') }));
            return { contents: JSON.stringify(examples), loader: 'json', watchFiles: names.map((name) => path.join(folder, name)) };
        });
    },
};

await esbuild.build({
    entryPoints: [path.join(web, 'src', 'page.js')],
    bundle: true, minify: true, format: 'iife', target: 'es2022', legalComments: 'none',
    outfile: path.join(out, 'vorn-page.js'), plugins: [examplesModule], logLevel: 'warning',
});
for (const file of ['index.html', 'sw.js']) fs.copyFileSync(path.join(web, file), path.join(out, file));
