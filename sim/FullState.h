#pragma once
#include <string>

class World;
struct Player;

// The version 8-12 fullstate message for one receiver: the whole field in global coordinates.
void appendFullState(const World &world, const Player &receiver, std::string *out);
