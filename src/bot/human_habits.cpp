/*
 * Adds two uniform draws to a fixed part, giving 0.18 to 0.6 s by default; a hesitation can
 * stretch that to 2.1 s.
 */
#include "src/bot/human_habits.hpp"

#include "engine/core/random.hpp"

namespace ink::game {

float ReactionSeconds(Random& random, const HumanHabits& habits) {
  const float half = habits.reactionSpread * 0.5f;
  float seconds = habits.reactionFastest + random.Range(0.0f, half) + random.Range(0.0f, half);
  if (random.Value() < habits.hesitationChance)
    seconds += random.Range(habits.hesitationShortest, habits.hesitationLongest);
  return seconds;
}

}  // namespace ink::game
