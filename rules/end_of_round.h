#pragma once

namespace zappling {

class Game;

// Ends a round after its tenth kill: the score, and the question whether to play on.
void GameOver(Game& game);

} // namespace zappling
