#!/usr/bin/env python3
"""Watches the live page of a running match in headless Chromium and scores a goal.

  live_page.py BROWSER URL CONTROL_PORT PROFILE_DIR

Opens URL, reads the page's score line ("Tarvilo 0 - 0 Rival    cycle 57    play_on") twice a
second, and once it has seen the cycle advance, asks the simulator's control port (on 127.0.0.1)
to put the ball just before the right goal, rolling in. It passes when the page showed the cycle
advancing step by step and then the left team's score going up, without being reloaded.

The browser is driven over its DevTools protocol on a pipe (--remote-debugging-pipe: JSON
messages ending in a NUL, commands on descriptor 3, answers on descriptor 4), which needs nothing
beyond Python's standard library. Exit status 0 when the page did all that.
"""
import json
import os
import re
import socket
import subprocess
import sys
import time

SCORE = re.compile(r'^(\S+) (\d+) - (\d+) (\S+)\s+cycle (\d+)')


class Browser:
    def __init__(self, browser, profile):
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()

        def wire():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.proc = subprocess.Popen(
            [browser, '--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
             '--disable-component-update', '--no-first-run', '--disable-sync', '--user-data-dir=' + profile,
             '--window-size=1200,900', '--remote-debugging-pipe', 'about:blank'],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=open(os.path.join(profile, 'chromium.log'), 'w'),
            pass_fds=(3, 4), preexec_fn=wire)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.next_id = 0
        self.pending = b''

    def call(self, method, params=None, session=None, timeout=30):
        self.next_id += 1
        msg = {'id': self.next_id, 'method': method, 'params': params or {}}
        if session:
            msg['sessionId'] = session
        os.write(self.to_browser, json.dumps(msg).encode() + b'\0')
        end = time.time() + timeout
        while time.time() < end:
            while b'\0' in self.pending:
                raw, self.pending = self.pending.split(b'\0', 1)
                answer = json.loads(raw)
                if answer.get('id') == self.next_id:
                    if 'error' in answer:
                        raise RuntimeError('%s: %s' % (method, answer['error']))
                    return answer.get('result', {})
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise RuntimeError('the browser closed its pipe')
            self.pending += chunk
        raise RuntimeError('%s: no answer' % method)

    def close(self):
        try:
            self.call('Browser.close', timeout=5)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()


def main(argv):
    if len(argv) != 4:
        print(__doc__)
        return 2
    browser_path, url, control_port, profile = argv[0], argv[1], int(argv[2]), argv[3]
    browser = Browser(browser_path, profile)
    try:
        target = browser.call('Target.createTarget', {'url': url})['targetId']
        session = browser.call('Target.attachToTarget', {'targetId': target, 'flatten': True})['sessionId']
        seen = []          # (cycle, left score) as the page showed them
        goal_sent_at = None
        start = time.time()
        while time.time() - start < 120:
            time.sleep(0.5)
            value = browser.call('Runtime.evaluate', {
                'expression': "[document.getElementById('info').textContent,"
                              " document.body.getAttribute('data-live-steps')]",
                'returnByValue': True}, session)['result'].get('value') or ['', None]
            m = SCORE.match(value[0])
            if not m:
                continue
            cycle, left = int(m.group(5)), int(m.group(2))
            if not seen or seen[-1] != (cycle, left):
                seen.append((cycle, left))
                print('page: %s (live steps %s)' % (' '.join(value[0].split()), value[1]))
            cycles = sorted(set(c for c, _ in seen))
            if goal_sent_at is None and len(cycles) >= 3 and value[1] is not None:
                # The page follows the match: now a goal, from the control port.
                s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                for line in ('now play_mode play_on', 'now ball 50 0 3 0'):
                    s.sendto(line.encode() + b'\0', ('127.0.0.1', control_port))
                    s.settimeout(5)
                    print('control: %s -> %s' % (line, s.recv(100).rstrip(b'\0').decode()))
                goal_sent_at = len(seen)
                before = left
            if goal_sent_at is not None and left > before:
                print('the page showed the cycle advance (%d steps seen) and the goal' % len(cycles))
                return 0
        print('FAIL: the page showed %s' % seen)
        return 1
    finally:
        browser.close()


sys.exit(main(sys.argv[1:]))
