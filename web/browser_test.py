#!/usr/bin/python3
"""Plays the browser build in headless Chromium: first frame, WebGL 2, a touch tap starts the heroine, a stored
exit solution reaches the exit, and the pass is still in the save after a reload. Exit code 0 when all hold."""
import argparse
import json
import os
import shutil
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve  # noqa: E402

from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402

WORLD, STAGE, SCENE = 1, 0, 'Stage_1_0'
WIDTH, HEIGHT = 1280, 720


class Failure(Exception):
    pass


def start_browser(profile, extra=()):
    o = webdriver.ChromeOptions()
    o.binary_location = shutil.which('chromium') or '/usr/bin/chromium'
    for flag in ('--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync', '--user-data-dir=' + profile,
                 f'--window-size={WIDTH},{HEIGHT}',
                 # Software WebGL 2 (SwiftShader) for this trusted local page; without the flag Chromium warns.
                 '--enable-unsafe-swiftshader'):
        o.add_argument(flag)
    for flag in extra:
        o.add_argument(flag)
    if os.geteuid() == 0:
        o.add_argument('--no-sandbox')  # Chromium refuses to run as root with its sandbox
    o.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    driver = webdriver.Chrome(service=Service(shutil.which('chromedriver') or '/usr/bin/chromedriver'), options=o)
    # A phone: touch points present before the page asks, so the game picks its touch flavour.
    driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
    return driver


class Page:
    def __init__(self, driver, base):
        self.d = driver
        self.base = base
        self.console = []

    def open(self, query):
        self.d.get(self.base + '/ozla.html' + query)

    def js(self, script):
        return self.d.execute_script(script)

    def drain_console(self):
        entries = self.d.get_log('browser')
        self.console.extend(entries)
        return entries

    def probe(self):
        text = self.js("return (window.Module && Module.calledRun && Module._ozla_web_probe) ?"
                       " Module.UTF8ToString(Module._ozla_web_probe()) : null")
        return json.loads(text) if text else None

    def passed(self):
        return self.js("return (window.Module && Module._ozla_web_stage_passed) ?"
                       f" Module._ozla_web_stage_passed({WORLD}, {STAGE}) : null")

    def wait(self, what, check, timeout):
        end = time.time() + timeout
        last = None
        while time.time() < end:
            last = check()
            if last:
                return last
            time.sleep(0.1)
        self.drain_console()
        raise Failure(f'timed out after {timeout} s waiting for {what} (last: {last})')

    def tap(self, x, y):
        # Real touch events through the browser's input pipeline, as a finger makes them.
        point = [{'x': x, 'y': y, 'id': 1, 'radiusX': 4, 'radiusY': 4, 'force': 1}]
        self.d.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': point})
        time.sleep(0.08)
        self.d.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})


# Share of the canvas that is not near black, and the number of distinct colours, on a 64 x 36 sample. Taken in
# an animation frame after the game's own, before the browser presents (and clears) the drawing buffer.
CANVAS_SAMPLE = """
var done = arguments[arguments.length - 1];
requestAnimationFrame(function () {
var c = document.getElementById('canvas'), s = document.createElement('canvas');
s.width = 64; s.height = 36;
var x = s.getContext('2d'); x.drawImage(c, 0, 0, 64, 36);
var d = x.getImageData(0, 0, 64, 36).data, lit = 0, colours = {};
for (var i = 0; i < d.length; i += 4) {
  if (d[i] + d[i + 1] + d[i + 2] > 60) lit++;
  colours[(d[i] >> 4) + ',' + (d[i + 1] >> 4) + ',' + (d[i + 2] >> 4)] = 1;
}
done([lit / (64 * 36), Object.keys(colours).length]);
});
"""


def first_frame(page):
    page.wait('the game to run', lambda: (page.probe() or {}).get('frame', 0) >= 3, 90)

    # A drawn stage: most of the canvas lit (the background), in many colours.
    def drawn():
        lit, colours = page.d.execute_async_script(CANVAS_SAMPLE)
        return (lit, colours) if lit > 0.5 and colours > 20 else None
    lit, colours = page.wait('a drawn frame with the stage background', drawn, 30)
    return f'{lit:.0%} of the canvas lit, {colours} colours'


def check_webgl2(page):
    info = page.js("var g = Module.ctx || (window.GLctx);"
                   "return g ? [g instanceof WebGL2RenderingContext, g.getParameter(g.VERSION)] : null")
    if not info or not info[0] or 'WebGL 2' not in info[1]:
        raise Failure(f'the game is not drawing with WebGL 2 ({info})')
    return info[1]


def run(base, profile, log):
    driver = start_browser(profile)
    page = Page(driver, base)
    results = []
    try:
        # 1. A stage, touch flavour: the first frame, WebGL 2, and a tap on the jump half starts her.
        page.open(f'?stage={WORLD},{STAGE}')
        results.append('first frame rendered: ' + first_frame(page))
        results.append('renderer: ' + check_webgl2(page))
        if page.js("return document.getElementById('canvas').style.touchAction || getComputedStyle(document.getElementById('canvas')).touchAction") != 'none':
            raise Failure('the canvas lets the browser handle touches')
        page.wait('the heroine', lambda: (page.probe() or {}).get('heroine'), 60)
        if page.passed() == 1:
            raise Failure('the stage counts as passed before it was played (the profile was not fresh)')

        def tapped_into_running():
            page.tap(WIDTH * 0.8, HEIGHT * 0.5)
            # Without more taps she runs into the first gap soon, so look often.
            end = time.time() + 1.5
            while time.time() < end:
                if (page.probe() or {}).get('running'):
                    return True
                time.sleep(0.03)
            return False
        page.wait('the heroine to start running after a tap', tapped_into_running, 30)
        results.append('a touch tap started the heroine')

        # 1b. The desktop flavour: the space key starts her.
        page.open(f'?stage={WORLD},{STAGE}&standalone')
        page.wait('the heroine (desktop flavour)', lambda: (page.probe() or {}).get('heroine'), 90)
        if '--standalone' not in page.js("return Module.arguments.join(' ')"):
            raise Failure('?standalone did not choose the desktop flavour')

        def key_into_running():
            for kind in ('keyDown', 'keyUp'):
                page.d.execute_cdp_cmd('Input.dispatchKeyEvent', {'type': kind, 'key': ' ', 'code': 'Space',
                                                                  'windowsVirtualKeyCode': 32, 'text': ' ' if kind == 'keyDown' else ''})
                time.sleep(0.08)
            end = time.time() + 1.5
            while time.time() < end:
                if (page.probe() or {}).get('running'):
                    return True
                time.sleep(0.03)
            return False
        page.wait('the heroine to start running after the space key', key_into_running, 30)
        results.append('the space key started the heroine (desktop flavour)')

        # 2. The stored exit solution, played back in the browser, reaches the exit; the pass is flushed to IndexedDB.
        page.open(f'?stage={WORLD},{STAGE}&replay={SCENE}.exit')
        page.wait('the game to run', lambda: (page.probe() or {}).get('frame', 0) >= 3, 90)
        started = time.time()
        page.wait('the stored exit solution to reach the exit', lambda: page.passed() == 1, 180)
        results.append(f'the stored exit solution of {SCENE} reached the exit '
                       f'({time.time() - started:.1f} s, frame {page.probe()["frame"]})')
        # The pass is written with the stage's exit; wait until that write is in IndexedDB too.
        written = page.js('return Module.saveWrites')
        if not written:
            raise Failure('the game passed the stage without writing its save')
        page.wait('the save to reach IndexedDB', lambda: page.js('return Module.saveWritesStored') >= written, 30)

        # 3. After a reload the save (read back from IndexedDB before the start) holds the pass.
        page.open(f'?stage={WORLD},{STAGE}')
        page.wait('the save to load', lambda: (page.probe() or {}).get('saveLoaded'), 90)
        if page.passed() != 1:
            raise Failure(f'after a reload the save does not hold the pass ({page.passed()})')
        results.append('after a reload the save holds the pass')

        page.drain_console()
        errors = [e for e in page.console if e.get('level') == 'SEVERE']
        if errors:
            raise Failure('console errors:\n  ' + '\n  '.join(e['message'] for e in errors[:20]))
        results.append(f'no console errors ({len(page.console)} console lines)')
        return results
    finally:
        try:
            page.drain_console()
        except Exception:  # the browser may be gone already
            pass
        with open(log, 'w') as f:
            for e in page.console:
                f.write(f"{e.get('level')} {e.get('message')}\n")
        driver.quit()


def check_without_webgl2(base, profile):
    """Without WebGL 2 the page says so plainly instead of starting a game that cannot draw."""
    driver = start_browser(profile, ('--disable-webgl', '--disable-webgl2'))
    try:
        driver.get(base + '/ozla.html')
        end = time.time() + 60
        while time.time() < end:
            text = driver.execute_script(
                "var f = document.getElementById('failure');"
                "return f && !f.classList.contains('hidden') ? f.textContent : null")
            if text:
                if 'WebGL 2' not in text:
                    raise Failure(f'the message without WebGL 2 does not name it: {text}')
                time.sleep(1)
                frames = driver.execute_script(
                    "return window.Module && Module._ozla_web_probe ?"
                    " JSON.parse(Module.UTF8ToString(Module._ozla_web_probe())).frame : 0")
                if frames:
                    raise Failure('the game started without WebGL 2')
                return 'without WebGL 2 the page says so and does not start the game'
            time.sleep(0.2)
        raise Failure('no message without WebGL 2')
    finally:
        driver.quit()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('root', help='the folder with ozla.html')
    parser.add_argument('--log', default='build/web/browser-test-console.log')
    a = parser.parse_args()
    server = serve.make_server(a.root, '127.0.0.1', 0)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f'http://127.0.0.1:{server.server_address[1]}'
    profile = tempfile.mkdtemp(prefix='ozla-chromium-')
    started = time.time()
    try:
        for line in run(base, profile, a.log):
            print('  ok  ' + line, flush=True)
        print('  ok  ' + check_without_webgl2(base, tempfile.mkdtemp(prefix='ozla-chromium-', dir=profile)), flush=True)
    except Failure as f:
        print(f'test-web: FAILED: {f}\n  (console in {a.log})', flush=True)
        return 1
    finally:
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print(f'test-web: passed in {time.time() - started:.1f} s')
    return 0


if __name__ == '__main__':
    sys.exit(main())
