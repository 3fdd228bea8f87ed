// The page's state in the address: the files, the TURBO switch and the
// expansion count as JSON, deflated and written as base64url after "#", so that
// the address bar is the share link and nothing of the program reaches a server.
async function transformed(bytes, stream) {
    return new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(stream)).arrayBuffer());
}

function base64url(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
}

function fromBase64url(text) {
    const binary = atob(text.replaceAll('-', '+').replaceAll('_', '/'));
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

export async function encodeState(state) {
    const json = new TextEncoder().encode(JSON.stringify(state));
    return base64url(await transformed(json, new CompressionStream('deflate-raw')));
}

// The state an address's fragment holds; null for one that holds none or is damaged.
export async function decodeState(fragment) {
    if (!fragment) return null;
    try {
        const json = await transformed(fromBase64url(fragment), new DecompressionStream('deflate-raw'));
        const state = JSON.parse(new TextDecoder().decode(json));
        const sound = Array.isArray(state.files) && state.files.length > 0 &&
            state.files.every((file) => typeof file.name === 'string' && typeof file.text === 'string');
        return sound ? state : null;
    } catch {
        return null;
    }
}
