/*
 * Builds the whole replay page as one HTML text: a fixed head with the styles, the canvas and the
 * controls, the game JSON in a script block with id "game", the drawing JSON in one with id
 * "draw", and a fixed script that reads both blocks and runs the viewer. The two JSON texts go in
 * unchanged, so they must hold no "</script"; jsonString's escaping of '<' keeps them so. The
 * script parses each block inside try, so a block that is not JSON leaves an empty game or no
 * drawings instead of a broken page.
 */
#include "Page.h"

namespace {

// The canvas is the field at 10 pixels a metre plus a 40-pixel margin each side: 105 * 10 + 80 =
// 1130 wide, 68 * 10 + 80 = 760 high. Each speed option's value is the delay in milliseconds
// between steps, so 1x waits 100 ms and 20x waits 5 ms. The Live button and the drawing controls
// start hidden; the script shows them only for a live game or when drawing logs exist. The text
// ends right after the opening tag of the game block.
const char *kHead = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Tarvilo replay</title>
<style>
body { margin: 0; background: #202830; color: #e8e8e8; font: 14px sans-serif; }
#field { display: block; }
#bar { padding: 6px 40px; display: flex; gap: 12px; align-items: center; width: 1050px; }
#slider { flex: 1; }
#info { min-width: 380px; font-variant-numeric: tabular-nums; }
#note { padding: 0 40px 6px; color: #ffb0a0; width: 1050px; }
</style></head>
<body>
<canvas id="field" width="1130" height="760"></canvas>
<div id="bar">
<button id="play">Play</button>
<button id="live" title="follow the match as it is played" hidden>Live</button>
<input id="slider" type="range" min="0" max="0" value="0">
<select id="speed" title="speed">
<option value="100">1x</option><option value="50">2x</option><option value="20" selected>5x</option><option value="5">20x</option>
</select>
<label id="drawbox" hidden><input id="drawon" type="checkbox" checked> drawings</label>
<select id="drawwho" title="whose drawings" hidden></select>
<span id="info"></span>
</div>
<div id="note"></div>
<script type="application/json" id="game">
)";

// Ends the game block and opens the drawing block. When strDrawJson is empty this block holds only
// line breaks, JSON.parse throws, and the script keeps its default of no colors and no logs, so
// the drawing controls stay hidden.
const char *kDrawHead = R"(
</script>
<script type="application/json" id="draw">
)";

// The script turns the role changes into one entry a step in roleAt, copying the type and goalie
// arrays only at a step where something changes, so steps in between share one array. Metres map
// to pixels as px(x) = 40 + (x + 52.5) * 10, so x = -52.5 is pixel 40 and the centre is pixel 565.
// Drawings are looked up by a frame's cycle, not its step, so steps of one cycle show the same
// shapes. A live message is taken only when its index equals the number of frames held, so
// repeated or skipped steps are dropped.
const char *kTail = R"(
</script>
<script>
(function () {
  'use strict';
  // Field geometry in metres; S pixels per metre, M pixels of margin around the field.
  var S = 10, M = 40, HL = 52.5, HW = 34;
  var game = { frames: [], modes: [], types: [], roles: [] };
  try { game = JSON.parse(document.getElementById('game').textContent); } catch (e) {}
  var frames = game.frames || [];
  var names = [game.left || 'Left', game.right || 'Right'];

  // A frame: [cycle, mode, scoreL, scoreR, ballX, ballY, players]; a player: 0 when absent, else
  // [x, y, body, neck, stamina], slot 0 to 10 the left team's 1 to 11, 11 to 21 the right's.
  // Player types and goalkeepers come as changes: [frame, slot, type, goalie].
  var roleAt = [], type = [], goalie = [], r = 0, roles = game.roles || [];
  for (var s = 0; s < 22; ++s) { type.push(-1); goalie.push(0); }
  // The roles of the frames that have none yet (a live page adds frames as they come).
  function addRoles() {
    for (var k = roleAt.length; k < frames.length; ++k) {
      var changed = false;
      while (r < roles.length && roles[r][0] <= k) {
        if (!changed) { type = type.slice(); goalie = goalie.slice(); changed = true; }
        type[roles[r][1]] = roles[r][2]; goalie[roles[r][1]] = roles[r][3]; ++r;
      }
      roleAt.push({ type: type, goalie: goalie });
    }
  }
  addRoles();

  var draws = { colors: [], logs: [] };
  try { draws = JSON.parse(document.getElementById('draw').textContent); } catch (e) {}
  var drawOn = document.getElementById('drawon'), drawWho = document.getElementById('drawwho');
  if (draws.logs.length) {
    document.getElementById('drawbox').hidden = false;
    if (draws.logs.length > 1) {
      drawWho.hidden = false;
      drawWho.add(new Option('all agents', 'all'));
    }
    draws.logs.forEach(function (l, i) { drawWho.add(new Option(l.name, String(i))); });
  }

  var canvas = document.getElementById('field'), g = canvas.getContext('2d');
  var slider = document.getElementById('slider'), info = document.getElementById('info');
  var playBtn = document.getElementById('play'), speed = document.getElementById('speed');
  var cur = 0, timer = null;
  slider.max = Math.max(0, frames.length - 1);
  if (game.problem) {
    document.getElementById('note').textContent = 'The game log could not be read whole: ' +
      game.problem + (game.problemLines > 1 ? ' (and ' + (game.problemLines - 1) + ' more lines)' : '') +
      '. Shown: the ' + frames.length + ' steps that were read.';
  }

  function px(x) { return M + (x + HL) * S; }
  function py(y) { return M + (y + HW) * S; }
  function num(v) { return typeof v === 'number' && isFinite(v) ? v : 0; }

  function drawField() {
    g.fillStyle = '#1a5c24';
    g.fillRect(0, 0, canvas.width, canvas.height);
    g.fillStyle = '#237a30';
    g.fillRect(px(-HL), py(-HW), 105 * S, 68 * S);
    g.strokeStyle = 'rgba(255,255,255,0.7)';
    g.lineWidth = 2;
    g.strokeRect(px(-HL), py(-HW), 105 * S, 68 * S);
    g.beginPath(); g.moveTo(px(0), py(-HW)); g.lineTo(px(0), py(HW)); g.stroke();
    g.beginPath(); g.arc(px(0), py(0), 9.15 * S, 0, 2 * Math.PI); g.stroke();
    [-1, 1].forEach(function (s) {
      var gx = s < 0 ? px(-HL) : px(HL);
      g.strokeRect(Math.min(gx, gx - s * 16.5 * S), py(-20.16), 16.5 * S, 40.32 * S);
      g.strokeRect(Math.min(gx, gx - s * 5.5 * S), py(-9.16), 5.5 * S, 18.32 * S);
      g.fillStyle = '#c8c8c8';
      g.fillRect(Math.min(gx, gx + s * 2 * S), py(-7.01), 2 * S, 14.02 * S);
    });
  }

  function drawPlayer(p, slot, isGoalie) {
    var x = px(num(p[0])), y = py(num(p[1])), left = slot < 11;
    var body = num(p[2]) * Math.PI / 180, head = (num(p[2]) + num(p[3])) * Math.PI / 180;
    var r = 10;
    // The view direction as a thin line, the body direction as a short thick tick on the rim.
    g.strokeStyle = 'rgba(20,20,40,0.6)';
    g.lineWidth = 1.5;
    g.beginPath(); g.moveTo(x + r * Math.cos(head), y + r * Math.sin(head));
    g.lineTo(x + (r + 22) * Math.cos(head), y + (r + 22) * Math.sin(head)); g.stroke();
    g.fillStyle = isGoalie ? (left ? '#b88f1c' : '#7a1f9c') : (left ? '#f2d04b' : '#4b8df2');
    g.beginPath(); g.arc(x, y, r, 0, 2 * Math.PI); g.fill();
    g.strokeStyle = '#101820';
    g.lineWidth = 1;
    g.stroke();
    g.lineWidth = 4;
    g.beginPath(); g.moveTo(x + (r - 3) * Math.cos(body), y + (r - 3) * Math.sin(body));
    g.lineTo(x + (r + 4) * Math.cos(body), y + (r + 4) * Math.sin(body)); g.stroke();
    g.fillStyle = '#101820';
    g.font = 'bold 11px sans-serif';
    g.textAlign = 'center';
    g.textBaseline = 'middle';
    g.fillText(String(slot % 11 + 1), x, y + 0.5);
  }

  // An agent draws in the left team's view with y upwards; the field here has y downwards.
  function drawAgents(cycle) {
    if (!drawOn.checked) return;
    g.lineWidth = 1.5;
    draws.logs.forEach(function (l, i) {
      if (drawWho.value !== 'all' && drawWho.value !== String(i)) return;
      (l.cycles[cycle] || []).forEach(function (s) {
        g.strokeStyle = '#' + (draws.colors[s[0]] || 'ffffff');
        g.beginPath();
        if (s.length === 4) g.arc(px(s[1]), py(-s[2]), Math.max(0.5, s[3] * S), 0, 2 * Math.PI);
        else { g.moveTo(px(s[1]), py(-s[2])); g.lineTo(px(s[3]), py(-s[4])); }
        g.stroke();
      });
    });
  }

  function show(i) {
    if (!frames.length) {
      drawField();
      info.textContent = game.live ? 'Waiting for the match...' : 'The game log holds no steps.';
      return;
    }
    cur = Math.max(0, Math.min(frames.length - 1, i));
    var f = frames[cur], role = roleAt[cur], ps = f[6] || [];
    drawField();
    for (var s = 0; s < 22; ++s) if (ps[s]) drawPlayer(ps[s], s, role.goalie[s]);
    g.fillStyle = '#ffffff';
    g.strokeStyle = '#000000';
    g.lineWidth = 1;
    g.beginPath(); g.arc(px(num(f[4])), py(num(f[5])), 5, 0, 2 * Math.PI); g.fill(); g.stroke();
    drawAgents(num(f[0]));
    var text = names[0] + ' ' + num(f[2]) + ' - ' + num(f[3]) + ' ' + names[1] + '    cycle ' + num(f[0]) +
               '    ' + String((game.modes || [])[f[1]] || '');
    g.fillStyle = '#e8e8e8';
    g.font = '16px sans-serif';
    g.textAlign = 'left';
    g.textBaseline = 'middle';
    g.fillText(text, M, M / 2);
    slider.value = cur;
    info.textContent = text + '    step ' + cur + ' of ' + (frames.length - 1);
  }

  function stop() {
    if (timer !== null) clearTimeout(timer);
    timer = null;
    playBtn.textContent = 'Play';
  }
  var follow = false;  // a live page shows each new step as it comes
  function tick() {
    if (cur >= frames.length - 1) { stop(); follow = !!game.live; return; }
    show(cur + 1);
    timer = setTimeout(tick, Number(speed.value));
  }
  playBtn.addEventListener('click', function () {
    follow = false;
    if (timer !== null) { stop(); return; }
    if (cur >= frames.length - 1) show(0);
    playBtn.textContent = 'Pause';
    timer = setTimeout(tick, Number(speed.value));
  });
  slider.addEventListener('input', function () {
    stop();
    follow = !!game.live && Number(slider.value) >= frames.length - 1;
    show(Number(slider.value));
  });
  drawOn.addEventListener('change', function () { show(cur); });
  drawWho.addEventListener('change', function () { show(cur); });
  window.addEventListener('keydown', function (e) {
    if (e.key === 'd' && draws.logs.length) { drawOn.checked = !drawOn.checked; show(cur); }
  });

  // Hovering over a player names it with its player type and stamina.
  canvas.addEventListener('mousemove', function (e) {
    var b = canvas.getBoundingClientRect(), f = frames[cur], tip = '';
    if (f) {
      (f[6] || []).forEach(function (p, s) {
        if (!p) return;
        var dx = px(num(p[0])) - (e.clientX - b.left), dy = py(num(p[1])) - (e.clientY - b.top);
        if (dx * dx + dy * dy > 100) return;
        var t = roleAt[cur].type[s], about = (game.types || [])[t];
        tip = names[s < 11 ? 0 : 1] + ' ' + (s % 11 + 1) + (roleAt[cur].goalie[s] ? ' (goalie)' : '') +
              ', player type ' + (t >= 0 ? t : 'unknown') + (about ? ' (' + about + ')' : '') +
              ', stamina ' + (p[4] >= 0 ? p[4] : 'unknown');
      });
    }
    canvas.title = tip;
  });

  // #cycle=N shows the first step of cycle N, #step=N that step; &draw=0 hides the drawings.
  function fromHash() {
    if (/[#&]draw=0\b/.test(location.hash)) drawOn.checked = false;
    var m = /^#(cycle|step)=(\d+)/.exec(location.hash);
    if (!m) return 0;
    var n = Number(m[2]);
    if (m[1] === 'step') return n;
    for (var k = 0; k < frames.length; ++k)
      if (frames[k][0] >= n) return k;
    return frames.length - 1;
  }
  window.addEventListener('hashchange', function () { stop(); follow = false; show(fromHash()); });

  // Live: the steps after the page's last one come as server-sent events, one a step:
  // {"i": index, "f": frame, "r": [[slot, type, goalie], ...] changed roles} and, when they
  // change, "left", "right", "modes" and "types". A feed that breaks is taken up again by the
  // browser from the last step it had.
  if (game.live) {
    var liveBtn = document.getElementById('live'), note = document.getElementById('note');
    liveBtn.hidden = false;
    liveBtn.addEventListener('click', function () { stop(); follow = true; show(frames.length - 1); });
    follow = !/^#(cycle|step)=/.test(location.hash);
    var feed = new EventSource(game.live + '?from=' + frames.length);
    feed.onmessage = function (e) {
      var m;
      try { m = JSON.parse(e.data); } catch (err) { return; }
      if (typeof m.left === 'string') names[0] = m.left || 'Left';
      if (typeof m.right === 'string') names[1] = m.right || 'Right';
      if (m.modes) game.modes = m.modes;
      if (m.types) game.types = m.types;
      if (m.i !== frames.length || !m.f) return;
      frames.push(m.f);
      (m.r || []).forEach(function (x) { roles.push([m.i, x[0], x[1], x[2]]); });
      addRoles();
      slider.max = frames.length - 1;
      note.textContent = '';
      if (follow) show(frames.length - 1);
      document.body.setAttribute('data-live-steps', String(frames.length));
    };
    feed.onerror = function () { note.textContent = 'Live: no word from the match (it may be over); trying again.'; };
  }
  show(game.live && follow ? frames.length - 1 : fromHash());
  // When the page was ready, for measuring how fast a replay opens.
  document.body.setAttribute('data-ready-ms', String(Math.round(performance.now())));
})();
</script>
</body></html>
)";

}  // namespace

// Joins the pieces in page order; neither JSON text is checked or escaped here, so the callers'
// text alone decides whether the blocks parse.
std::string replayPage(const std::string &strGameJson, const std::string &strDrawJson) {
  // kHead is a const char *, so the first + makes a std::string from it and each later + appends
  // to that string.
  return kHead + strGameJson + kDrawHead + strDrawJson + kTail;
}
