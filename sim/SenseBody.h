#pragma once
#include <string>

struct Player;

// The version-11 sense_body message: exactly its fields, in its order.
void appendSenseBody(const Player &p, int time, std::string *out);
