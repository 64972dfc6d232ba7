#pragma once

namespace zappling {

class Game;

void B_Reload_Click(Game& game);
void Bild1_Click(Game& game);
void Bild2_Click(Game& game);
void Bild3_Click(Game& game);
void Form_Click(Game& game);
void Killed_Click(Game& game);

} // namespace zappling
