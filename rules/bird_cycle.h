#pragma once

namespace zappling {

class Game;

void Ti_Bild1_Timer(Game& game);
void Ti_Bild2_Timer(Game& game);
void Ti_Bild3_Timer(Game& game);
void Timer1_Timer(Game& game);

} // namespace zappling
