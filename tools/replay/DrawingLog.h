#ifndef TARVILO_REPLAY_DRAWINGLOG_H
#define TARVILO_REPLAY_DRAWINGLOG_H

// An agent's drawing log, as the replay overlays it: for each cycle the lines and circles the
// agent drew, in the viewer's frame (the left team's view, y upwards), with their colours.
//
// A drawing line is " CYCLE: " (the drawing logger's header), an optional "all", "_2D_", then
// commands such as "LINE col=ff0000 (x1,y1,x2,y2) ;" or "CIRCLE col=ffff00 (x,y,r) (x,y,r) ;".
// Every other line (the text log, when both went to one stream) is passed over, and so is any
// command or tuple that does not read whole.

#include <istream>
#include <map>
#include <string>
#include <vector>

struct DrawShape {
  int iColor;          // index into DrawingLog::colors
  bool bCircle;        // a circle (x, y, r) or a line (x1, y1, x2, y2)
  double d[4];
};

struct DrawingLog {
  std::string strName;
  std::vector<std::string> colors;  // six hexadecimal digits each
  std::map<int, std::vector<DrawShape>> cycles;
  long lLines = 0;     // drawing lines read
  long lSkipped = 0;   // commands or tuples passed over
};

// Reads every drawing line of is into log; returns the number of shapes found.
long readDrawingLog(std::istream &is, DrawingLog *log);

// One drawing line; false when it holds no drawing. Shapes go into log at the line's cycle.
bool readDrawingLine(const std::string &strLine, DrawingLog *log);

// The logs as one JSON object for the page: {"colors":[..],"logs":[{"name":..,"cycles":{"N":
// [[colour, x, y, r] or [colour, x1, y1, x2, y2], ..]}}]}, numbers with two decimals, with
// every '<' escaped so that the text can sit in a script block.
std::string drawingLogsToJson(const std::vector<DrawingLog> &logs);

#endif
