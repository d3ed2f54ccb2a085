// A stand-in for the program with the same factory and host calls, for the
// key tests: it records every byte the page hands over in
// globalThis.stubKeys, writes a line per batch, beeps on 'b', and ends on
// kitty's Esc report.
export default async function createShuntcalc() {
    const host = globalThis.shuntcalcHost;
    const encoder = new TextEncoder();
    globalThis.stubKeys = '';
    host.write(encoder.encode('\x1b[0;38;2;255;255;85;48;2;0;0;170m\x1b[H\x1b[2Jstub ready\r\n'));
    (async () => {
        for (;;) {
            const bytes = await host.readKeys(-1);
            globalThis.stubKeys += bytes;
            host.write(encoder.encode(JSON.stringify(bytes) + '\r\n'));
            if (bytes.includes('\x1b[98;;98u')) host.bell();
            if (bytes.includes('\x1b[27u')) {
                host.exit(0);
                return;
            }
        }
    })();
    return {};
}
