#pragma once
// How a person's eye and finger lag behind the game: the bot is meant to play like a decent
// first-time player, not like a machine. It waits a reaction time before each stroke (now and
// then much longer, when it hesitates), draws at a finger's pace, and some strokes go wrong: the
// finger lifts before the stroke spends the ink a weapon needs, or the shape comes out smaller
// than meant.

namespace ink {
class Random;
}

namespace ink::game {

struct HumanHabits {
  // Seconds from seeing that a weapon is needed to touching the band: the sum of a fixed part
  // and two uniform draws, which peaks in the middle as reaction times do.
  float reactionFastest = 0.18f;
  float reactionSpread = 0.42f;
  float hesitationChance = 0.1f;    // a stroke is started only after a long look
  float hesitationShortest = 0.4f;  // seconds added by a hesitation
  float hesitationLongest = 1.5f;
  // A stroke takes this long from touch to lift, a small one toward the short end.
  float strokeShortest = 0.3f;
  float strokeLongest = 1.0f;
  float liftedEarlyChance = 0.08f;  // the finger lifts after a sliver of a line
  float drawnSmallChance = 0.12f;   // the shape comes out at about half its size
  float pauseChance = 0.15f;        // the finger rests at a corner for a moment
};

// Seconds to wait before the next stroke starts.
float ReactionSeconds(Random& random, const HumanHabits& habits);

}  // namespace ink::game
