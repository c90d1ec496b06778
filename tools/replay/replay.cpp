// tarvilo_replay [--draw DRAWING_LOG]... GAME_LOG OUT.html
//
// Makes one self-contained HTML page from a game log: tarvilo_sim's JSON lines, or the real
// server's text game log (versions 5 and 6), told apart by their first bytes. The page shows the
// field, the players with their numbers, body and view directions, the ball, the play mode, the
// team names and the score, with play, pause, a speed choice and a slider over every step;
// hovering over a player names it with its player type and stamina. It needs no network and
// opens from a file. A fragment picks the first moment shown, paused: replay.html#cycle=120 or
// replay.html#step=400; "&draw=0" adds that the agents' drawings start hidden.
//
// A log cut in the middle of a line, or with lines that cannot be read, still makes a page of
// everything read; the page and the tool's error stream name the first line that was not.
//
// Each --draw names an agent's drawing log; its lines and circles are drawn over the field at
// their cycles, so that what an agent believed and planned shows beside what happened. A switch
// on the page shows or hides them, and a choice picks one agent's drawings or all.
//
// The game goes into the page as compact JSON (one array a step, fixed precision, no repeated
// keys) inside script blocks; every '<' in it is escaped, so no text can end a block early.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "DrawingLog.h"
#include "GameLog.h"
#include "Page.h"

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

  std::ifstream in(files[0], std::ios::in | std::ios::binary);
  if (!in) {
    std::cerr << "(replay) cannot read " << files[0] << "\n";
    return 1;
  }
  Replay replay;
  if (!readGameLog(in, &replay)) {
    std::cerr << "(replay) " << files[0] << ": " << replay.strProblem << "\n";
    return 1;
  }
  if (in.bad()) {
    std::cerr << "(replay) error reading " << files[0] << "\n";
    return 1;
  }
  if (!replay.strProblem.empty()) {
    std::cerr << "(replay) " << files[0] << ": could not read " << replay.lProblemLines
              << (replay.lProblemLines == 1 ? " line" : " lines") << ", the first " << replay.strProblem
              << "\n";
  }

  std::ofstream out(files[1], std::ios::out | std::ios::trunc | std::ios::binary);
  if (!out) {
    std::cerr << "(replay) cannot write " << files[1] << "\n";
    return 1;
  }
  out << replayPage(replayToJson(replay), drawingLogsToJson(drawings));
  out.close();
  if (!out) {
    std::cerr << "(replay) error writing " << files[1] << "\n";
    return 1;
  }
  std::cout << "replay of " << replay.frames.size() << " steps (" << replay.strFormat
            << "): " << files[1] << "\n";
  return 0;
}
