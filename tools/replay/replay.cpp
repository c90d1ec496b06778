// tarvilo_replay [--draw DRAWING_LOG]... GAME_LOG OUT.html
//
// Makes one self-contained HTML page from a game log of tarvilo_sim: the field, the players with
// their numbers and view directions, the ball, the play mode and the score, with play, pause, a
// speed choice and a slider over every step. The page needs no network and opens from a file.
// A fragment picks the first moment shown, paused: replay.html#cycle=120 or replay.html#step=400;
// "&draw=0" adds that the agents' drawings start hidden.
//
// Each --draw names an agent's drawing log; its lines and circles are drawn over the field at
// their cycles, so that what an agent believed and planned shows beside what happened. A switch
// on the page shows or hides them, and a choice picks one agent's drawings or all.
//
// The log's lines go into the page as they are, in a plain-text script block that the page's own
// code parses line by line. Every '<' becomes the JSON escape \u003c, so no line can end the block
// early; a line that is not valid JSON (a foreign or cut file) is skipped by the page.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "DrawingLog.h"

namespace {

const char *kHead = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Tarvilo replay</title>
<style>
body { margin: 0; background: #202830; color: #e8e8e8; font: 14px sans-serif; }
#field { display: block; }
#bar { padding: 6px 40px; display: flex; gap: 12px; align-items: center; width: 1050px; }
#slider { flex: 1; }
#info { min-width: 380px; font-variant-numeric: tabular-nums; }
</style></head>
<body>
<canvas id="field" width="1130" height="760"></canvas>
<div id="bar">
<button id="play">Play</button>
<input id="slider" type="range" min="0" max="0" value="0">
<select id="speed" title="speed">
<option value="100">1x</option><option value="50">2x</option><option value="20" selected>5x</option><option value="5">20x</option>
</select>
<label id="drawbox" hidden><input id="drawon" type="checkbox" checked> drawings</label>
<select id="drawwho" title="whose drawings" hidden></select>
<span id="info"></span>
</div>
<script type="text/plain" id="log">
)";

const char *kDrawHead = R"(</script>
<script type="application/json" id="draw">
)";

const char *kTail = R"(
</script>
<script>
(function () {
  'use strict';
  // Field geometry in metres; S pixels per metre, M pixels of margin around the field.
  var S = 10, M = 40, HL = 52.5, HW = 34;
  var frames = [], summary = null;
  document.getElementById('log').textContent.split('\n').forEach(function (line) {
    line = line.trim();
    if (!line) return;
    var o;
    try { o = JSON.parse(line); } catch (e) { return; }
    if (o && typeof o.step === 'number') frames.push(o);
    else if (o && o.result !== undefined) summary = o;
  });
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
  var names = [summary && summary.left ? summary.left : 'Left', summary && summary.right ? summary.right : 'Right'];
  var canvas = document.getElementById('field'), g = canvas.getContext('2d');
  var slider = document.getElementById('slider'), info = document.getElementById('info');
  var playBtn = document.getElementById('play'), speed = document.getElementById('speed');
  var cur = 0, timer = null;
  slider.max = Math.max(0, frames.length - 1);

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

  function drawPlayer(p) {
    var x = px(num(p.x)), y = py(num(p.y)), left = p.side === 'l';
    var body = num(p.body) * Math.PI / 180, head = (num(p.body) + num(p.neck)) * Math.PI / 180;
    var r = 10;
    // The view direction as a thin line, the body direction as a short thick tick on the rim.
    g.strokeStyle = 'rgba(20,20,40,0.6)';
    g.lineWidth = 1.5;
    g.beginPath(); g.moveTo(x + r * Math.cos(head), y + r * Math.sin(head));
    g.lineTo(x + (r + 22) * Math.cos(head), y + (r + 22) * Math.sin(head)); g.stroke();
    g.fillStyle = p.goalie ? (left ? '#b88f1c' : '#7a1f9c') : (left ? '#f2d04b' : '#4b8df2');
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
    g.fillText(String(num(p.unum)), x, y + 0.5);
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
      info.textContent = 'The game log holds no steps.';
      return;
    }
    cur = Math.max(0, Math.min(frames.length - 1, i));
    var f = frames[cur];
    drawField();
    (f.players || []).forEach(drawPlayer);
    var b = f.ball || {};
    g.fillStyle = '#ffffff';
    g.strokeStyle = '#000000';
    g.lineWidth = 1;
    g.beginPath(); g.arc(px(num(b.x)), py(num(b.y)), 5, 0, 2 * Math.PI); g.fill(); g.stroke();
    drawAgents(num(f.cycle));
    var score = f.score || [0, 0];
    var text = names[0] + ' ' + num(score[0]) + ' - ' + num(score[1]) + ' ' + names[1] + '    cycle ' + num(f.cycle) +
               '    ' + String(f.mode);
    g.fillStyle = '#e8e8e8';
    g.font = '16px sans-serif';
    g.textAlign = 'left';
    g.textBaseline = 'middle';
    g.fillText(text, M, M / 2);
    slider.value = cur;
    info.textContent = text + '    step ' + num(f.step) + ' of ' + (frames.length - 1);
  }

  function stop() {
    if (timer !== null) clearTimeout(timer);
    timer = null;
    playBtn.textContent = 'Play';
  }
  function tick() {
    if (cur >= frames.length - 1) { stop(); return; }
    show(cur + 1);
    timer = setTimeout(tick, Number(speed.value));
  }
  playBtn.addEventListener('click', function () {
    if (timer !== null) { stop(); return; }
    if (cur >= frames.length - 1) show(0);
    playBtn.textContent = 'Pause';
    timer = setTimeout(tick, Number(speed.value));
  });
  slider.addEventListener('input', function () { stop(); show(Number(slider.value)); });

  // Hovering over a player names it with its player type.
  canvas.addEventListener('mousemove', function (e) {
    var r = canvas.getBoundingClientRect(), f = frames[cur], tip = '';
    ((f && f.players) || []).forEach(function (p) {
      var dx = px(num(p.x)) - (e.clientX - r.left), dy = py(num(p.y)) - (e.clientY - r.top);
      if (dx * dx + dy * dy <= 100)
        tip = names[p.side === 'l' ? 0 : 1] + ' ' + num(p.unum) + (p.goalie ? ' (goalie)' : '') + ', player type ' + num(p.type);
    });
    canvas.title = tip;
  });

  drawOn.addEventListener('change', function () { show(cur); });
  drawWho.addEventListener('change', function () { show(cur); });
  window.addEventListener('keydown', function (e) {
    if (e.key === 'd' && draws.logs.length) { drawOn.checked = !drawOn.checked; show(cur); }
  });

  // #cycle=N shows the first step of cycle N, #step=N that step; &draw=0 hides the drawings.
  function fromHash() {
    if (/[#&]draw=0\b/.test(location.hash)) drawOn.checked = false;
    var m = /^#(cycle|step)=(\d+)/.exec(location.hash);
    if (!m) return 0;
    var n = Number(m[2]);
    for (var k = 0; k < frames.length; ++k)
      if ((m[1] === 'cycle' ? frames[k].cycle : frames[k].step) >= n) return k;
    return frames.length - 1;
  }
  window.addEventListener('hashchange', function () { stop(); show(fromHash()); });
  show(fromHash());
})();
</script>
</body></html>
)";

}  // namespace

int main(int argc, char **argv) {
  const char *usage = "usage: tarvilo_replay [--draw DRAWING_LOG]... GAME_LOG OUT.html\n";
  std::vector<std::string> files, drawFiles;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--draw") {
      if (i + 1 >= argc) {
        std::cerr << usage;
        return 2;
      }
      drawFiles.push_back(argv[++i]);
    } else if (arg == "-h" || arg == "--help") {
      std::cout << usage;
      return 0;
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) {
    std::cerr << usage;
    return 2;
  }
  std::vector<DrawingLog> drawings;
  for (const std::string &strFile : drawFiles) {
    std::ifstream is(strFile);
    if (!is) {
      std::cerr << "(replay) cannot read drawing log " << strFile << "\n";
      return 1;
    }
    DrawingLog log;
    // The folder names the team when match.sh wrote it: Tarvilo/draw_7.log.
    std::size_t iSlash = strFile.find_last_of('/');
    std::size_t iDir = iSlash == std::string::npos || iSlash == 0
                           ? std::string::npos
                           : strFile.find_last_of('/', iSlash - 1);
    log.strName = iDir == std::string::npos ? strFile : strFile.substr(iDir + 1);
    long lShapes = readDrawingLog(is, &log);
    if (is.bad()) {
      std::cerr << "(replay) error reading drawing log " << strFile << "\n";
      return 1;
    }
    std::cout << "drawing log " << strFile << ": " << lShapes << " shapes in "
              << log.cycles.size() << " cycles";
    if (log.lSkipped > 0) std::cout << ", " << log.lSkipped << " unreadable commands passed over";
    std::cout << "\n";
    drawings.push_back(std::move(log));
  }

  std::ifstream in(files[0]);
  if (!in) {
    std::cerr << "(replay) cannot read " << files[0] << "\n";
    return 1;
  }
  std::ofstream out(files[1], std::ios::out | std::ios::trunc);
  if (!out) {
    std::cerr << "(replay) cannot write " << files[1] << "\n";
    return 1;
  }
  out << kHead;
  std::string line, safe;
  long lines = 0;
  while (std::getline(in, line)) {
    safe.clear();
    for (char c : line) {
      if (c == '<') safe += "\\u003c";
      else if (c != '\r') safe += c;
    }
    out << safe << '\n';
    ++lines;
  }
  if (in.bad()) {
    std::cerr << "(replay) error reading " << files[0] << "\n";
    return 1;
  }
  out << kDrawHead << drawingLogsToJson(drawings) << kTail;
  out.close();
  if (!out) {
    std::cerr << "(replay) error writing " << files[1] << "\n";
    return 1;
  }
  std::cout << "replay of " << lines << " lines: " << files[1] << "\n";
  return 0;
}
